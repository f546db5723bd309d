import { describe, expect, it } from "vitest";

import { isoAt } from "@/lib/day";
import type { Block } from "@/types/records";
import { makeBlock } from "../../../tests/support/schedule";
import { canAdd, draftTimes, draftWrite, openDraft, rangeOpening, repeatOptions, restOverlap, slotOpening, type BlockDraft, type DraftContext } from "./block-draft";
import { BLOCK_DIALOG_TEXT } from "./block-texts";
import { pairOf, reportOf } from "./TimeField";

const ctx = (c: Partial<DraftContext> = {}): DraftContext => ({ placingTaskId: null, restPlacing: false, tourStep: null, unscheduledIds: ["t1", "t2"], activeCalendarId: null, calendarIds: [], ...c });
const DAY = "2026-03-10"; // a Tuesday
const draft = (d: Partial<BlockDraft> = {}): BlockDraft => ({ ...openDraft(slotOpening(DAY, 9), ctx()), ...d });

describe("opening the dialog", () => {
  it.each([
    // name, given type, context → type, task
    ["a slot opens a task with the first unscheduled one", undefined, {}, "task", "t1"],
    ["the task being placed wins", undefined, { placingTaskId: "t2" }, "task", "t2"],
    ["rest being placed opens a rest block", undefined, { restPlacing: true }, "rest", null],
    ["the tour's slot step opens a busy block", undefined, { tourStep: "schedule.slot" }, "free", null],
    ["a given type wins over everything", "free", { placingTaskId: "t2" }, "free", null],
    ["no unscheduled task leaves the task empty", undefined, { unscheduledIds: [] }, "task", null],
  ] as const)("%s", (_n, type, c, wantType, wantTask) => {
    const d = openDraft({ ...slotOpening(DAY, 9), type }, ctx(c));
    expect([d.type, d.taskId]).toEqual([wantType, wantTask]);
  });

  it("preselects the active calendar only while it exists", () => {
    expect(openDraft(slotOpening(DAY, 9), ctx({ activeCalendarId: "c1", calendarIds: ["c1"] })).calendarId).toBe("c1");
    expect(openDraft(slotOpening(DAY, 9), ctx({ activeCalendarId: "c1", calendarIds: ["c2"] })).calendarId).toBeNull();
  });

  it.each([
    [slotOpening(DAY, 23), "23:00", "00:00", false],
    [slotOpening(DAY, 9), "09:00", "10:00", false],
    [rangeOpening(DAY, 300, 390, 4), "09:00", "10:30", true],
    [rangeOpening(DAY, 1320, 1395, 4), "02:00", "03:15", true],
  ])("%o gives %s to %s", (at, from, to, ranged) => {
    expect([at.from, at.to, at.ranged]).toEqual([from, to, ranged]);
  });
});

describe("times", () => {
  it.each([
    // from, to, minutes, start (day key, hour), end
    ["23:00", "00:00", 60, isoAt(DAY, 23, 0, 4), "2026-03-11", 0],
    ["22:00", "01:00", 180, isoAt(DAY, 22, 0, 4), "2026-03-11", 1],
    ["02:00", "03:00", 60, isoAt("2026-03-10", 2, 0, 4), "2026-03-11", 3],
    ["9:05", "10:00", 55, isoAt(DAY, 9, 5, 4), DAY, 10],
  ])("%s to %s is %i minutes", (from, to, minutes, start, endDate, endHour) => {
    const t = draftTimes({ from, to, slotDayKey: DAY }, 4)!;
    expect(t.minutes).toBe(minutes);
    expect(t.start).toBe(start);
    const end = new Date(t.end);
    expect([`${end.getFullYear()}-${String(end.getMonth() + 1).padStart(2, "0")}-${String(end.getDate()).padStart(2, "0")}`, end.getHours()]).toEqual([endDate, endHour]);
  });

  it("a 02:00 start with day start 4 lies on the next date and the weekly option names its weekday", () => {
    const d = draft({ type: "free", from: "02:00", to: "03:00" });
    expect(new Date(draftTimes(d, 4)!.start).getDate()).toBe(11);
    const weekly = repeatOptions(d, 4, DAY, "en", BLOCK_DIALOG_TEXT.en).find((r) => r.kind === "weekly")!;
    expect(weekly).toEqual({ kind: "weekly", rule: "RRULE:FREQ=WEEKLY;BYDAY=WE", label: "Every week on Wed" });
  });

  it("a start on the 31st repeats monthly on day 31", () => {
    const d = draft({ type: "free", slotDayKey: "2026-03-31" });
    expect(repeatOptions(d, 4, DAY, "en", BLOCK_DIALOG_TEXT.en).at(-1)).toEqual({ kind: "monthly", rule: "RRULE:FREQ=MONTHLY;BYMONTHDAY=31", label: "Every month on day 31" });
  });

  it.each([
    ["10:00", "10:00", false],
    ["24:00", "10:00", false],
    ["9:5", "10:00", false],
    ["9:05", "10:00", true],
  ])("%s to %s can be added: %s", (from, to, ok) => {
    expect(canAdd(draft({ type: "free", from, to }), 4)).toBe(ok);
  });

  it("a task or a habit must be chosen", () => {
    expect(canAdd(draft({ type: "task", taskId: null }), 4)).toBe(false);
    expect(canAdd(draft({ type: "habit", habitId: null }), 4)).toBe(false);
    expect(canAdd(draft({ type: "habit", habitId: "h1" }), 4)).toBe(true);
  });
});

describe("adding", () => {
  const names = { rest: "Rest", busy: "Busy" };
  it.each([
    ["a busy block with no name is called Busy", { type: "free" as const, title: "  " }, "Busy"],
    ["a rest name is trimmed", { type: "rest" as const, title: "  Walk  " }, "Walk"],
    ["a habit block has no title", { type: "habit" as const, habitId: "h1", title: "x" }, null],
  ])("%s", (_n, d, title) => {
    const w = draftWrite(draft(d), 4, names, null);
    expect(w?.kind === "block" && w.input.title).toBe(title);
  });

  it("only a busy block keeps its repeat rule", () => {
    const rule = "RRULE:FREQ=DAILY";
    const busy = draftWrite(draft({ type: "free" }), 4, names, rule);
    const rest = draftWrite(draft({ type: "rest" }), 4, names, rule);
    expect(busy?.kind === "block" && busy.input.recurrenceRule).toBe(rule);
    expect(rest?.kind === "block" && rest.input.recurrenceRule).toBeNull();
  });

  it("a task from a range gets its estimate, from a slot only its start", () => {
    const ranged = draftWrite({ ...openDraft(rangeOpening(DAY, 300, 390, 4), ctx()) }, 4, names, null);
    expect(ranged).toEqual({ kind: "task", id: "t1", patch: { scheduledStart: isoAt(DAY, 9, 0, 4), estimatedMinutes: 90 } });
    expect(draftWrite(draft(), 4, names, null)).toEqual({ kind: "task", id: "t1", patch: { scheduledStart: isoAt(DAY, 9, 0, 4) } });
  });

  it("warns about a stored rest block, never for a rest block itself", () => {
    const rest: Block[] = [makeBlock({ type: "rest", start: isoAt(DAY, 18, 30, 4), end: isoAt(DAY, 22, 0, 4) })];
    expect(restOverlap(draft({ type: "free", from: "18:00", to: "19:00" }), rest, 4)).toBe(true);
    expect(restOverlap(draft({ type: "rest", from: "18:00", to: "19:00" }), rest, 4)).toBe(false);
    expect(restOverlap(draft({ type: "free", from: "17:00", to: "18:30" }), rest, 4)).toBe(false);
  });
});

describe("12-hour time field", () => {
  it.each([
    [{ text: "7:30", pm: true }, "19:30"],
    [{ text: "13:00", pm: false }, "13:00"],
    [{ text: "7", pm: true }, "7"],
    [{ text: "12:15", pm: false }, "00:15"],
  ])("%o reports %s", (pair, text) => {
    expect(reportOf(pair)).toBe(text);
  });

  it("takes its pair from a 24-hour value and keeps other text in the morning", () => {
    expect(pairOf("18:00")).toEqual({ text: "6:00", pm: true });
    expect(pairOf("7")).toEqual({ text: "7", pm: false });
  });
});
