// What the schedule's dialogs write: the edit dialog's Save and Delete for
// each kind of item, the template editor's usable entries, the phone task
// sheet's start, and the side panel's load of a range.
import { describe, expect, it } from "vitest";

import { isoAt } from "@/lib/day";
import type { ScheduleItem } from "@/schedule/day-items";
import { makeBlock } from "../../../tests/support/schedule";
import { editDelete, editFlags, editSave, fixedTimeLine, occurrenceOf, openEdit, type BlockEdit } from "./block-edit";
import { routineDraft, usableBlock, type RoutineEntry } from "./routine-form";
import { rangeLoad } from "./SchedulePanel";
import { beginTyping, chooseHalf, endTyping, initialSheet, pickDay, sheetTimes, stepStart, typeText, type SheetState } from "./task-sheet";

const DAY = "2026-03-10";
const DSH = 4;
const at = (h: number, m = 0, day = DAY) => isoAt(day, h, m, DSH);

const master = makeBlock({ id: "series", start: at(9), end: at(10), title: "Standup", isRecurring: true, recurrenceRule: "RRULE:FREQ=WEEKLY;BYDAY=TU" });
const google = makeBlock({ id: "gseries", start: at(9), end: at(10), isRecurring: true, recurrenceRule: "RRULE:FREQ=WEEKLY;BYDAY=TU;BYHOUR=9" });
const plain = makeBlock({ id: "busy", start: at(13), end: at(14), title: "Errands", calendarId: "cal" });
const allDay = makeBlock({ id: "trip", start: "2026-03-03T00:00:00.000Z", end: "2026-03-06T00:00:00.000Z", allDay: true, title: "Trip" });
const stored = [master, google, plain, allDay];

const item = (i: Partial<ScheduleItem>): ScheduleItem => ({ key: "k", kind: "free", startIso: at(9), endIso: at(10), title: "Standup", color: "#000", ...i });
const occurrence = item({ blockId: "series", seriesId: "series", originalStart: at(9), recurring: true });
const edited = (i: ScheduleItem, e: Partial<BlockEdit> = {}): BlockEdit => ({ ...openEdit(i, stored), ...e });

describe("edit dialog: Save", () => {
  it.each([
    [
      "a series occurrence asks for the scope with new times and name",
      edited(occurrence, { from: "10:00", to: "11:30", title: " Sync " }),
      { kind: "scope", choice: { action: "save", scope: "this", patch: { start: at(10), end: at(11, 30), title: "Sync" } } },
    ],
    [
      "an all-day occurrence asks with the name only",
      edited(item({ ...occurrence, allDay: true, kind: "rest", title: "Off" }), { title: "" }),
      { kind: "scope", choice: { action: "save", scope: "this", patch: { title: "Off" } } },
    ],
    [
      "a block gets times, calendar and name; a cleared name keeps the old title",
      edited(item({ blockId: "busy", kind: "free", startIso: at(13), endIso: at(14), title: "Errands" }), { from: "15:00", to: "16:00", title: "  " }),
      { kind: "block", id: "busy", patch: { start: at(15), end: at(16), calendarId: "cal", title: "Errands" } },
    ],
    [
      "a habit block gets no title",
      edited(item({ blockId: "busy", kind: "habit", title: "Read" }), { from: "09:30" }),
      { kind: "block", id: "busy", patch: { start: at(9, 30), end: at(10), calendarId: "cal" } },
    ],
    [
      "a placed task gets its start only",
      edited(item({ kind: "task", taskId: "t1", title: "Write" }), { from: "11:00", to: "12:00" }),
      { kind: "task", id: "t1", patch: { scheduledStart: at(11) } },
    ],
    [
      "an all-day block keeps its days and gets calendar and name",
      edited(item({ blockId: "trip", kind: "free", allDay: true, startIso: allDay.start, endIso: allDay.end, title: "Trip" }), { calendarId: null, title: "" }),
      { kind: "block", id: "trip", patch: { calendarId: null, title: "Trip" } },
    ],
    [
      "a 02:00 start stays on the item's logical day (the next date)",
      edited(item({ blockId: "busy", kind: "rest", title: "Nap" }), { from: "02:00", to: "03:00" }),
      { kind: "block", id: "busy", patch: { start: at(2), end: at(3), calendarId: "cal", title: "Nap" } },
    ],
    ["equal times save nothing", edited(item({ blockId: "busy" }), { from: "10:00", to: "10:00" }), null],
    ["a Google series the app cannot expand saves nothing", edited(item({ blockId: "gseries", seriesId: "gseries" })), null],
  ] as const)("%s", (_name, e, want) => {
    expect(editSave(e, stored, DSH)).toEqual(want);
  });
});

describe("edit dialog: Delete and what it shows", () => {
  it.each([
    ["a series occurrence asks for the scope", occurrence, { kind: "scope", choice: { action: "delete", scope: "this" } }],
    ["a block is deleted", item({ blockId: "busy" }), { kind: "block", id: "busy" }],
    ["a placed task is taken off the schedule", item({ kind: "task", taskId: "t1" }), { kind: "unschedule", taskId: "t1" }],
    ["a read-only series offers no delete", item({ blockId: "gseries", seriesId: "gseries" }), null],
    ["an occurrence whose series is gone is read-only", item({ blockId: "x", seriesId: "gone" }), null],
  ] as const)("%s", (_name, i, want) => {
    expect(editDelete(openEdit(i, stored), stored)).toEqual(want);
  });

  it("only rest and busy blocks outside read-only series have an editable name; a bare task's end follows its estimate", () => {
    const flags = (i: ScheduleItem) => editFlags(openEdit(i, stored), stored);
    expect(flags(item({ blockId: "busy", kind: "rest" })).titleEditable).toBe(true);
    expect(flags(item({ blockId: "busy", kind: "habit" })).titleEditable).toBe(false);
    expect(flags(item({ kind: "free" })).titleEditable).toBe(false);
    expect(flags(item({ blockId: "gseries", seriesId: "gseries" }))).toMatchObject({ readOnly: true, titleEditable: false });
    expect(flags(item({ kind: "task", taskId: "t1" })).bareTask).toBe(true);
    expect(flags(item({ kind: "task", taskId: "t1", blockId: "busy" })).bareTask).toBe(false);
  });

  it("an all-day span of 3 to 5 March reads as a range; a read-only timed series as its day and times", () => {
    const fmt = { day: (k: string) => k, time: (iso: string) => new Date(iso).toISOString().slice(11, 16) };
    expect(fixedTimeLine(openEdit(item({ allDay: true, startIso: allDay.start, endIso: allDay.end }), stored), DSH, { allDay: "All day" }, fmt)).toBe(
      "All day, 2026-03-03 - 2026-03-05",
    );
    expect(fixedTimeLine(openEdit(item({ allDay: true, startIso: "2026-03-03T00:00:00.000Z", endIso: "2026-03-04T00:00:00.000Z" }), stored), DSH, { allDay: "All day" }, fmt)).toBe(
      "All day, 2026-03-03",
    );
    const line = fixedTimeLine(openEdit(item({ startIso: at(2), endIso: at(3) }), stored), DSH, { allDay: "All day" }, fmt);
    expect(line.startsWith(`${DAY}, `)).toBe(true);
  });

  it("the scope's occurrence is the item's key with its shown times", () => {
    expect(occurrenceOf({ ...occurrence, startIso: at(9), endIso: at(10) })).toEqual({ seriesId: "series", originalStart: at(9), start: at(9), end: at(10) });
    expect(occurrenceOf(item({ blockId: "busy" }))).toBeNull();
  });
});

describe("day-template editor", () => {
  const entry = (e: Partial<RoutineEntry>): RoutineEntry => ({ id: "b", title: "Work", type: "free", start: "09:00", end: "18:00", ...e });
  it.each([
    ["a usable entry, spaces trimmed", entry({ title: " Work ", start: " 9:00 " }), { title: "Work", type: "free", startMinute: 540, endMinute: 1080 }],
    [
      "23:00 to 07:00 is kept as it is (it ends the next day)",
      entry({ title: "Sleep", type: "rest", start: "23:00", end: "07:00" }),
      { title: "Sleep", type: "rest", startMinute: 1380, endMinute: 420 },
    ],
    ["an empty title is left out", entry({ title: "  " }), null],
    ["25:00 is left out", entry({ start: "25:00" }), null],
    ["9:5 is left out", entry({ end: "9:5" }), null],
  ] as const)("%s", (_name, e, want) => {
    expect(usableBlock(e)).toEqual(want);
  });

  it("Create needs a name and one usable entry, and saves only the usable ones in order", () => {
    const list = [entry({ title: "" }), entry({ title: "Sleep", start: "23:00", end: "07:00", type: "rest" }), entry({ title: "Gym", start: "18:00", end: "19:00" })];
    expect(routineDraft("  ", list)).toBeNull();
    expect(routineDraft("Workday", [entry({ title: "" })])).toBeNull();
    expect(routineDraft(" Workday ", list)).toEqual({
      title: "Workday",
      blocks: [
        { title: "Sleep", type: "rest", startMinute: 1380, endMinute: 420 },
        { title: "Gym", type: "free", startMinute: 1080, endMinute: 1140 },
      ],
    });
  });
});

describe("phone task sheet", () => {
  const s0 = (start: number): SheetState => ({ ...initialSheet(DAY, 9), taskId: "t", start });
  it("the stepper wraps around midnight both ways and marks the start touched", () => {
    expect(stepStart(s0(0), -15, "24h")).toMatchObject({ start: 1425, touched: true });
    expect(stepStart(s0(1425), 15, "24h").start).toBe(0);
    expect(sheetTimes(s0(23 * 60 + 30), 60, DSH, "24h").end).toBe(30);
  });

  it.each([
    // typed, format, pm → start after blur (540 = unchanged)
    ["930", "24h", false, 570],
    ["2460", "24h", false, 540],
    ["93", "24h", false, 540],
    ["930", "12h", true, 1290],
    ["1215", "12h", false, 15],
  ] as const)("typing %s (%s, pm %s) gives minute %i", (typed, format, pm, want) => {
    let s = beginTyping(s0(540), format);
    s = typeText({ ...s, typedPm: pm }, typed);
    expect(endTyping(s, format).start).toBe(want);
    expect(endTyping(s, format).typing).toBeNull();
  });

  it("the halves move the start by 12 hours unless typing, where only the flag changes", () => {
    expect(chooseHalf(s0(540), true, "12h")).toMatchObject({ start: 1260, touched: true });
    expect(chooseHalf(s0(540), false, "12h").start).toBe(540);
    const typing = beginTyping(s0(540), "12h");
    expect(chooseHalf(typing, true, "12h")).toMatchObject({ start: 540, typedPm: true });
  });

  it("another day moves the start to its suggestion until the start was touched", () => {
    const hourFor = () => 14;
    expect(pickDay(s0(540), "2026-03-11", hourFor)).toMatchObject({ day: "2026-03-11", start: 840 });
    expect(pickDay(stepStart(s0(540), 15, "24h"), "2026-03-11", hourFor)).toMatchObject({ day: "2026-03-11", start: 555 });
  });

  it("02:00 with the day starting at 4 is on the next calendar date; the end follows the estimate", () => {
    const t = sheetTimes(s0(120), 90, DSH, "24h");
    expect(t.startIso).toBe(at(2));
    expect(new Date(t.startIso).getDate()).toBe(11);
    expect(Date.parse(t.endIso) - Date.parse(t.startIso)).toBe(90 * 60_000);
  });
});

describe("side panel load", () => {
  const day = (weight: number, norm = 15) => ({ load: { weight, norm, state: weight > norm ? "over" : "normal" } });
  it.each([
    ["a week over its norm", [120, 0, 0, 0, 0, 0, 0].map((w) => day(w)), { weight: 120, norm: 105, pct: 100, over: true }],
    ["under the total but one day over", [16, 10, 0, 0, 0, 0, 0].map((w) => day(w)), { weight: 26, norm: 105, pct: 25, over: true }],
    ["a norm of 0 divides by 1", [day(3, 0)], { weight: 3, norm: 0, pct: 100, over: true }],
  ] as const)("%s", (_name, days, want) => {
    expect(rangeLoad(days)).toEqual(want);
  });
});
