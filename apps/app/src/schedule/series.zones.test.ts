import fc from "fast-check";
import { describe, expect, it } from "vitest";
import type { Block } from "@/types/records";
import { planOccurrenceDelete, planOccurrenceEdit, type OccurrencePatch } from "./plans";
import { allDaySpan, expandBlocks, isSeriesRow, seriesOccurrences, type OccurrenceRef, type OccurrenceScope } from "./series";
import { applyPlan, idMaker, makeBlock } from "../../tests/support/schedule";
import { wallAt, wallToMs } from "./wall-time";

const local = (y: number, m: number, d: number, h = 0, mi = 0) => new Date(y, m - 1, d, h, mi).toISOString();
const NOW = "2026-06-01T12:00:00.000Z";
const HOUR = 3_600_000;
const DAY = 86_400_000;

function refOf(row: Block): OccurrenceRef {
  return { seriesId: row.seriesId ?? row.id, originalStart: row.originalStart!, start: row.start, end: row.end };
}

describe("expandBlocks", () => {
  const weekly = makeBlock({
    id: "wk",
    title: "Standup",
    isRecurring: true,
    recurrenceRule: "RRULE:FREQ=WEEKLY;BYDAY=MO",
    start: local(2026, 3, 2, 9),
    end: local(2026, 3, 2, 9, 30),
  });
  const from = Date.parse(local(2026, 3, 1));
  const to = Date.parse(local(2026, 3, 31));

  it("shows an override in place of the occurrence it replaces", () => {
    const override = makeBlock({
      id: "ov",
      title: "Late standup",
      seriesId: "wk",
      originalStart: local(2026, 3, 9, 9),
      start: local(2026, 3, 9, 14),
      end: local(2026, 3, 9, 14, 30),
    });
    const plain = makeBlock({ id: "far", start: "2030-01-01T09:00:00.000Z", end: "2030-01-01T10:00:00.000Z" });
    const out = expandBlocks([plain, weekly, override], from, to);
    expect(out.map((b) => [b.id, b.start, b.originalStart])).toEqual([
      ["far", plain.start, null],
      ["wk", local(2026, 3, 2, 9), local(2026, 3, 2, 9)],
      ["wk", local(2026, 3, 16, 9), local(2026, 3, 16, 9)],
      ["wk", local(2026, 3, 23, 9), local(2026, 3, 23, 9)],
      ["wk", local(2026, 3, 30, 9), local(2026, 3, 30, 9)],
      ["ov", local(2026, 3, 9, 14), local(2026, 3, 9, 9)],
    ]);
    expect(out[1]).toMatchObject({ title: "Standup", end: local(2026, 3, 2, 9, 30), recurrenceRule: weekly.recurrenceRule });
  });

  it("shows an override whose series is gone as a plain block", () => {
    const orphan = makeBlock({ id: "o", seriesId: "gone", originalStart: local(2026, 3, 9, 9), start: local(2026, 3, 9, 9), end: local(2026, 3, 9, 10) });
    const [out] = expandBlocks([orphan], from, to);
    expect(out).toEqual({ ...orphan, seriesId: null, originalStart: null });
    expect(isSeriesRow(orphan, [orphan])).toBe(false);
    expect(isSeriesRow(orphan, [orphan, weekly, makeBlock({ id: "gone", start: "x", end: "y" })])).toBe(true);
  });

  it.each([
    ["an unsupported rule without an instance list shows its master once", "RRULE:FREQ=DAILY;BYHOUR=9", [local(2026, 3, 2, 9)]],
    ["an unreadable start shows its master once", "RRULE:FREQ=DAILY", ["not a time"]],
  ])("%s", (_name, rule, starts) => {
    const b = { ...weekly, recurrenceRule: rule, start: starts[0] };
    expect(expandBlocks([b], from, to).map((x) => x.start)).toEqual(starts);
  });

  it("shows the instance list of an unsupported rule", () => {
    const rule = "RRULE:FREQ=DAILY;BYHOUR=9\nX-MORVANITH-INSTANCES;WINDOW-END=20270101T000000Z:" + ["20260303T080000Z", "20260310T080000Z", "20260401T080000Z"].join(",");
    const b = { ...weekly, recurrenceRule: rule, timeZone: "UTC", start: "2026-03-02T08:00:00.000Z", end: "2026-03-02T08:30:00.000Z" };
    expect(expandBlocks([b], from, to).map((x) => [x.start, x.end])).toEqual([
      ["2026-03-03T08:00:00.000Z", "2026-03-03T08:30:00.000Z"],
      ["2026-03-10T08:00:00.000Z", "2026-03-10T08:30:00.000Z"],
    ]);
  });

  it("drops every occurrence on the date of a date-only EXDATE and adds RDATEs", () => {
    const b = makeBlock({
      isRecurring: true,
      timeZone: "UTC",
      start: "2026-03-02T08:00:00.000Z",
      end: "2026-03-02T09:00:00.000Z",
      recurrenceRule: "RRULE:FREQ=DAILY;COUNT=4\nEXDATE;VALUE=DATE:20260303\nRDATE:20260303T150000Z,20260310\nEXDATE:20260304T080000Z",
    });
    expect(seriesOccurrences(b, from, to)?.map((o) => o.originalStart)).toEqual(["2026-03-02T08:00:00.000Z", "2026-03-05T08:00:00.000Z", "2026-03-10T08:00:00.000Z"]);
  });

  it.each([
    ["an instant key skips that occurrence", false, ["2026-03-03T08:00:00.000Z"], ["02", "04"]],
    ["a day key skips every occurrence of a timed series on that date", false, ["2026-03-04"], ["02", "03"]],
    ["a day key skips that all-day occurrence", true, ["2026-03-03"], ["02", "04"]],
    ["an instant key never matches an all-day occurrence", true, ["2026-03-03T00:00:00.000Z"], ["02", "03", "04"]],
    // Keys match as texts: another spelling of the same instant or date skips nothing.
    ["a key without milliseconds skips nothing", false, ["2026-03-03T08:00:00Z"], ["02", "03", "04"]],
    ["an offset spelling skips nothing", false, ["2026-03-03T09:00:00.000+01:00"], ["02", "03", "04"]],
    ["an unpadded date skips nothing", true, ["2026-3-3", "20260303", "junk"], ["02", "03", "04"]],
  ])("%s", (_name, allDay, keys, days) => {
    const b = makeBlock({
      isRecurring: true,
      timeZone: "UTC",
      allDay,
      recurrenceRule: "RRULE:FREQ=DAILY;COUNT=3",
      start: allDay ? "2026-03-02T00:00:00.000Z" : "2026-03-02T08:00:00.000Z",
      end: allDay ? "2026-03-03T00:00:00.000Z" : "2026-03-02T09:00:00.000Z",
    });
    expect(seriesOccurrences(b, from, to, keys)?.map((o) => o.start.slice(8, 10))).toEqual(days);
  });

  it("expands an all-day series by UTC dates with its length in days", () => {
    const b = makeBlock({
      isRecurring: true,
      allDay: true,
      timeZone: "Asia/Tokyo",
      recurrenceRule: "RRULE:FREQ=WEEKLY;COUNT=3",
      start: "2026-03-06T00:00:00.000Z",
      end: "2026-03-08T00:00:00.000Z",
    });
    // A window that begins inside the first occurrence still shows it.
    const occ = seriesOccurrences(b, Date.parse("2026-03-07T12:00:00Z"), Date.parse("2026-04-01T00:00:00Z"));
    expect(occ).toEqual([
      { start: "2026-03-06T00:00:00.000Z", end: "2026-03-08T00:00:00.000Z", originalStart: "2026-03-06" },
      { start: "2026-03-13T00:00:00.000Z", end: "2026-03-15T00:00:00.000Z", originalStart: "2026-03-13" },
      { start: "2026-03-20T00:00:00.000Z", end: "2026-03-22T00:00:00.000Z", originalStart: "2026-03-20" },
    ]);
    expect(allDaySpan(b)).toEqual({ first: "2026-03-06", last: "2026-03-07" });
    expect(allDaySpan({ start: "2026-03-06T00:00:00.000Z", end: "2026-03-06T00:00:00.000Z" })).toEqual({ first: "2026-03-06", last: "2026-03-06" });
  });

  it("ends a timed series at a date-only UNTIL's last second in the series zone", () => {
    const b = makeBlock({
      isRecurring: true,
      timeZone: "America/New_York",
      recurrenceRule: "RRULE:FREQ=DAILY;UNTIL=20260304",
      start: "2026-03-02T23:00:00.000Z",
      end: "2026-03-02T23:30:00.000Z", // 18:00 in New York
    });
    expect(seriesOccurrences(b, from, to)?.map((o) => o.start)).toEqual(["2026-03-02T23:00:00.000Z", "2026-03-03T23:00:00.000Z", "2026-03-04T23:00:00.000Z"]);
  });
});

// ---------------------------------------------------------------------------
// Edit and delete scopes

// A daily series over the week of 2–8 March 2026, and optionally a stored
// occurrence for the 4th. Each expected view lists the week day by day:
// timed "HHT" (local hour and title initial), all-day "T", "-" for nothing.
type Op = "edit" | "delete";

function scenario(allDay: boolean, withOverride: boolean) {
  const master = allDay
    ? makeBlock({ id: "s", title: "S", isRecurring: true, allDay: true, recurrenceRule: "daily", start: "2026-03-02T00:00:00.000Z", end: "2026-03-03T00:00:00.000Z" })
    : makeBlock({ id: "s", title: "S", isRecurring: true, recurrenceRule: "daily", start: local(2026, 3, 2, 9), end: local(2026, 3, 2, 10) });
  const blocks = [master];
  if (withOverride) {
    blocks.push(
      allDay
        ? makeBlock({ id: "o", title: "O", allDay: true, seriesId: "s", originalStart: "2026-03-04", start: "2026-03-04T00:00:00.000Z", end: "2026-03-05T00:00:00.000Z" })
        : makeBlock({ id: "o", title: "O", seriesId: "s", originalStart: local(2026, 3, 4, 9), start: local(2026, 3, 4, 11), end: local(2026, 3, 4, 12) }),
    );
  }
  return blocks;
}

const WEEK: [number, number] = [Date.parse(local(2026, 3, 2)), Date.parse(local(2026, 3, 9))];
const WEEK_UTC: [number, number] = [Date.parse("2026-03-02T00:00:00Z"), Date.parse("2026-03-09T00:00:00Z")];

function view(blocks: readonly Block[], allDay: boolean): string {
  const [from, to] = allDay ? WEEK_UTC : WEEK;
  const byDay: string[][] = Array.from({ length: 7 }, () => []);
  for (const b of expandBlocks(blocks, from, to)) {
    const t = Date.parse(b.start);
    const day = allDay ? Math.floor((t - from) / DAY) : new Date(t).getDate() - 2;
    const h = String(new Date(t).getHours()).padStart(2, "0");
    byDay[day].push((allDay ? "" : h) + (b.title ?? "?"));
  }
  return byDay.map((d) => (d.length ? d.sort().join("+") : "-")).join(" ");
}

function run(blocks: Block[], allDay: boolean, op: Op, scope: OccurrenceScope, at: "first" | "mid"): Block[] {
  const [from, to] = allDay ? WEEK_UTC : WEEK;
  const shown = expandBlocks(blocks, from, to).sort((a, b) => Date.parse(a.start) - Date.parse(b.start));
  const target = shown[at === "first" ? 0 : 2];
  const ref = refOf(target);
  let plan;
  if (op === "delete") plan = planOccurrenceDelete(blocks, ref, scope, NOW);
  else {
    const patch: OccurrencePatch = { title: "X" };
    if (!allDay) {
      patch.start = new Date(Date.parse(ref.start) + HOUR).toISOString();
      patch.end = new Date(Date.parse(ref.end) + HOUR).toISOString();
    }
    plan = planOccurrenceEdit(blocks, ref, scope, patch, NOW, idMaker());
  }
  return applyPlan(blocks, plan);
}

describe("occurrence edits and deletions", () => {
  it.each<[Op, OccurrenceScope, "first" | "mid", boolean, string, string]>([
    // op, scope, occurrence, stored occurrence, timed view, all-day view
    ["edit", "this", "first", false, "10X 09S 09S 09S 09S 09S 09S", "X S S S S S S"],
    ["edit", "this", "first", true, "10X 09S 11O 09S 09S 09S 09S", "X S O S S S S"],
    ["edit", "this", "mid", false, "09S 09S 10X 09S 09S 09S 09S", "S S X S S S S"],
    ["edit", "this", "mid", true, "09S 09S 12X 09S 09S 09S 09S", "S S X S S S S"],
    ["edit", "following", "first", false, "10X 10X 10X 10X 10X 10X 10X", "X X X X X X X"],
    ["edit", "following", "first", true, "10X 10X 11O 10X 10X 10X 10X", "X X O X X X X"],
    ["edit", "following", "mid", false, "09S 09S 10X 10X 10X 10X 10X", "S S X X X X X"],
    ["edit", "following", "mid", true, "09S 09S 10X 10X 10X 10X 10X", "S S X X X X X"],
    ["edit", "all", "first", false, "10X 10X 10X 10X 10X 10X 10X", "X X X X X X X"],
    ["edit", "all", "first", true, "10X 10X 11O 10X 10X 10X 10X", "X X O X X X X"],
    ["edit", "all", "mid", false, "10X 10X 10X 10X 10X 10X 10X", "X X X X X X X"],
    ["edit", "all", "mid", true, "10X 10X 11O 10X 10X 10X 10X", "X X O X X X X"],
    ["delete", "this", "first", false, "- 09S 09S 09S 09S 09S 09S", "- S S S S S S"],
    ["delete", "this", "first", true, "- 09S 11O 09S 09S 09S 09S", "- S O S S S S"],
    ["delete", "this", "mid", false, "09S 09S - 09S 09S 09S 09S", "S S - S S S S"],
    ["delete", "this", "mid", true, "09S 09S - 09S 09S 09S 09S", "S S - S S S S"],
    ["delete", "following", "first", false, "- - - - - - -", "- - - - - - -"],
    ["delete", "following", "first", true, "- - - - - - -", "- - - - - - -"],
    ["delete", "following", "mid", false, "09S 09S - - - - -", "S S - - - - -"],
    ["delete", "following", "mid", true, "09S 09S - - - - -", "S S - - - - -"],
    ["delete", "all", "first", true, "- - - - - - -", "- - - - - - -"],
    ["delete", "all", "mid", false, "- - - - - - -", "- - - - - - -"],
  ])("%s %s on the %s occurrence (stored occurrence: %s)", (op, scope, at, withOverride, timed, allDay) => {
    expect(view(run(scenario(false, withOverride), false, op, scope, at), false)).toBe(timed);
    expect(view(run(scenario(true, withOverride), true, op, scope, at), true)).toBe(allDay);
  });

  it("returns the empty plan for a series that no longer exists", () => {
    const ref = { seriesId: "gone", originalStart: local(2026, 3, 4, 9), start: local(2026, 3, 4, 9), end: local(2026, 3, 4, 10) };
    const empty = { insert: [], update: [], remove: [] };
    for (const scope of ["this", "following", "all"] as const) {
      expect(planOccurrenceEdit(scenario(false, true), ref, scope, { title: "X" }, NOW, idMaker())).toEqual(empty);
      expect(planOccurrenceDelete(scenario(false, true), ref, scope, NOW)).toEqual(empty);
    }
  });

  it("stores a new occurrence copied from its series", () => {
    const [master] = scenario(false, false);
    const full = { ...master, type: "rest" as const, taskId: "t", habitId: "h", calendarId: "c", timeZone: "Europe/Berlin", googleEventId: "g" };
    const ref = { seriesId: "s", originalStart: local(2026, 3, 4, 9), start: local(2026, 3, 4, 9), end: local(2026, 3, 4, 10) };
    const plan = planOccurrenceEdit([full], ref, "this", { end: local(2026, 3, 4, 11) }, NOW, idMaker("n"));
    expect(plan.update).toEqual([]);
    expect(plan.insert).toEqual([
      expect.objectContaining({
        id: "n1",
        type: "rest",
        taskId: "t",
        habitId: "h",
        calendarId: "c",
        allDay: false,
        title: "S",
        isRecurring: false,
        recurrenceRule: null,
        googleEventId: null,
        seriesId: "s",
        originalStart: ref.originalStart,
        start: ref.start,
        end: local(2026, 3, 4, 11),
        createdAt: NOW,
        updatedAt: NOW,
      }),
    ]);
  });

  it("deletes the same occurrence twice with one EXDATE line", () => {
    const blocks = scenario(false, false);
    const ref = refOf(expandBlocks(blocks, ...WEEK)[2]);
    const once = applyPlan(blocks, planOccurrenceDelete(blocks, ref, "this", NOW));
    const twice = applyPlan(once, planOccurrenceDelete(once, ref, "this", NOW));
    expect(twice[0].recurrenceRule).toBe(once[0].recurrenceRule);
    expect(once[0].recurrenceRule?.split("\n")).toHaveLength(2);
  });

  it("splits a COUNT series at its third occurrence", () => {
    const master = makeBlock({
      id: "s",
      isRecurring: true,
      timeZone: "UTC",
      recurrenceRule: "RRULE:FREQ=DAILY;COUNT=5",
      start: "2026-03-02T09:00:00.000Z",
      end: "2026-03-02T10:00:00.000Z",
    });
    const ref = { seriesId: "s", originalStart: "2026-03-04T09:00:00.000Z", start: "2026-03-04T09:00:00.000Z", end: "2026-03-04T10:00:00.000Z" };
    const plan = planOccurrenceEdit([master], ref, "following", { title: "Later" }, NOW, idMaker());
    expect(plan.update).toEqual([{ id: "s", patch: { recurrenceRule: "RRULE:FREQ=DAILY;UNTIL=20260304T085959Z", updatedAt: NOW } }]);
    expect(plan.insert[0]).toMatchObject({ recurrenceRule: "RRULE:FREQ=DAILY;COUNT=3", start: ref.start, end: ref.end, title: "Later", isRecurring: true, timeZone: "UTC" });
    const after = applyPlan([master], plan);
    expect(expandBlocks(after, 0, 4e12).map((b) => `${b.start.slice(5, 10)} ${b.title}`)).toEqual(["03-02 null", "03-03 null", "03-04 Later", "03-05 Later", "03-06 Later"]);
  });

  it("moves a weekly Monday series by a day and half an hour", () => {
    const master = makeBlock({
      id: "s",
      isRecurring: true,
      timeZone: "UTC",
      start: "2026-03-02T09:00:00.000Z",
      end: "2026-03-02T10:00:00.000Z",
      recurrenceRule: "RRULE:FREQ=WEEKLY;BYDAY=MO\nEXDATE:20260316T090000Z\nEXDATE;VALUE=DATE:20260323",
    });
    const override = makeBlock({ id: "o", seriesId: "s", originalStart: "2026-03-09T09:00:00.000Z", start: "2026-03-09T15:00:00.000Z", end: "2026-03-09T16:00:00.000Z" });
    const ref = { seriesId: "s", originalStart: "2026-03-30T09:00:00.000Z", start: "2026-03-30T09:00:00.000Z", end: "2026-03-30T10:00:00.000Z" };
    const plan = planOccurrenceEdit([master, override], ref, "all", { start: "2026-03-31T09:30:00.000Z", end: "2026-03-31T10:30:00.000Z" }, NOW, idMaker());
    expect(plan).toEqual({
      insert: [],
      remove: [],
      update: [
        {
          id: "s",
          patch: {
            updatedAt: NOW,
            start: "2026-03-03T09:30:00.000Z",
            end: "2026-03-03T10:30:00.000Z",
            recurrenceRule: "RRULE:FREQ=WEEKLY;BYDAY=TU\nEXDATE:20260317T093000Z\nEXDATE;VALUE=DATE:20260323",
          },
        },
        { id: "o", patch: { originalStart: "2026-03-10T09:30:00.000Z", updatedAt: NOW } },
      ],
    });
  });

  it("keeps an all-day series' dates when following or all moves it", () => {
    const blocks = scenario(true, false);
    const ref = refOf(expandBlocks(blocks, ...WEEK_UTC)[2]);
    const patch = { title: "X", start: "2026-03-06T00:00:00.000Z", end: "2026-03-07T00:00:00.000Z" };
    const all = planOccurrenceEdit(blocks, ref, "all", patch, NOW, idMaker());
    expect(all.update).toEqual([{ id: "s", patch: { updatedAt: NOW, title: "X" } }]);
    const following = planOccurrenceEdit(blocks, ref, "following", patch, NOW, idMaker());
    expect(following.insert[0]).toMatchObject({ start: ref.start, end: ref.end, recurrenceRule: "RRULE:FREQ=DAILY" });
    expect(following.update[0].patch.recurrenceRule).toBe("RRULE:FREQ=DAILY;UNTIL=20260303");
  });
});

// ---------------------------------------------------------------------------
// Daylight-saving changes and whole-series moves

describe("moving a series across a daylight-saving change", () => {
  // Weekly on Saturdays at 09:00 in the zone, with a stored occurrence on the
  // Saturday before the spring change and an excluded Saturday before the
  // autumn change. Moved by a day, both must land on Sundays at 09:00.
  it.each([
    ["Europe/Berlin", [2026, 3, 28], [2026, 10, 24], [2026, 3, 14]],
    ["America/New_York", [2026, 3, 7], [2026, 10, 31], [2026, 2, 28]],
  ] as const)("%s", (zone, springSat, autumnSat, midSat) => {
    const at = (y: number, m: number, d: number, h: number) => new Date(wallToMs({ y, m, d, h, mi: 0, s: 0 }, zone)).toISOString();
    const master = makeBlock({
      id: "s",
      title: "S",
      isRecurring: true,
      timeZone: zone,
      recurrenceRule: "RRULE:FREQ=WEEKLY;BYDAY=SA",
      start: at(2026, 2, 21, 9),
      end: at(2026, 2, 21, 10),
    });
    const override = makeBlock({
      id: "o",
      title: "O",
      seriesId: "s",
      originalStart: at(springSat[0], springSat[1], springSat[2], 9),
      start: at(springSat[0], springSat[1], springSat[2], 12),
      end: at(springSat[0], springSat[1], springSat[2], 13),
    });
    let blocks = [master, override];
    const autumnKey = at(autumnSat[0], autumnSat[1], autumnSat[2], 9);
    blocks = applyPlan(blocks, planOccurrenceDelete(blocks, { seriesId: "s", originalStart: autumnKey, start: autumnKey, end: autumnKey }, "this", NOW));

    const check = (moved: Block[], fromFirst: boolean) => {
      const shown = expandBlocks(moved, Date.parse("2026-02-01T00:00:00Z"), Date.parse("2026-12-01T00:00:00Z"));
      const byDate = new Map<string, string[]>();
      for (const b of shown) {
        const w = wallAt(Date.parse(b.start), zone);
        const key = `${w.m}-${w.d}`;
        byDate.set(key, [...(byDate.get(key) ?? []), `${w.h}${b.title}`]);
      }
      const springSun = `${springSat[1]}-${springSat[2] + 1}`;
      const autumnSun = `${autumnSat[1]}-${autumnSat[2] + 1}`;
      expect(byDate.get(autumnSun)).toBeUndefined();
      if (fromFirst) {
        expect(byDate.get(springSun)).toBeUndefined();
        expect(byDate.get(`${springSat[1]}-${springSat[2]}`)).toEqual(["12O"]);
      }
      for (const [date, items] of byDate) {
        if (items[0] !== "12O") expect(items, date).toEqual([`9${fromFirst ? "S" : "X"}`]);
      }
    };

    // Whole series, from its first occurrence: one day later.
    const first = { seriesId: "s", originalStart: master.start, start: master.start, end: master.end };
    const day = (iso: string) => new Date(Date.parse(iso) + DAY).toISOString();
    check(applyPlan(blocks, planOccurrenceEdit(blocks, first, "all", { start: day(master.start), end: day(master.end) }, NOW, idMaker())), true);

    // Following, from a middle occurrence before either change.
    const midKey = at(midSat[0], midSat[1], midSat[2], 9);
    const mid = { seriesId: "s", originalStart: midKey, start: midKey, end: new Date(Date.parse(midKey) + HOUR).toISOString() };
    const following = applyPlan(blocks, planOccurrenceEdit(blocks, mid, "following", { title: "X", start: day(mid.start), end: day(mid.end) }, NOW, idMaker()));
    check(
      following.filter((b) => b.id !== "s" && b.id !== "o"),
      false,
    );
  });
  // Moving one occurrence by a day at the same clock time moves the whole
  // series by a day, whether the move or the series' start crosses a change.
  it.each([
    ["Europe/Berlin", [2026, 3, 28], [2026, 7, 4]],
    ["Europe/Berlin", [2026, 2, 21], [2026, 3, 28]],
    ["America/New_York", [2026, 3, 7], [2026, 7, 4]],
    ["America/New_York", [2026, 2, 28], [2026, 3, 7]],
    ["America/New_York", [2026, 10, 31], [2026, 11, 28]],
  ] as const)("%s: series from %j, occurrence of %j moved to the Sunday", (zone, first, moved) => {
    const at = ([y, m, d]: readonly number[], h: number) => new Date(wallToMs({ y, m, d, h, mi: 0, s: 0 }, zone)).toISOString();
    const next = ([y, m, d]: readonly number[]) => [y, m, d + 1];
    const master = makeBlock({ id: "s", isRecurring: true, timeZone: zone, recurrenceRule: "RRULE:FREQ=WEEKLY;BYDAY=SA", start: at(first, 9), end: at(first, 10) });
    const ref = { seriesId: "s", originalStart: at(moved, 9), start: at(moved, 9), end: at(moved, 10) };
    const plan = planOccurrenceEdit([master], ref, "all", { start: at(next(moved), 9), end: at(next(moved), 10) }, NOW, idMaker());
    const shown = expandBlocks(applyPlan([master], plan), Date.parse("2026-01-01T00:00:00Z"), Date.parse("2027-01-01T00:00:00Z"));
    expect(shown[0].start).toBe(at(next(first), 9));
    for (const b of shown) {
      const w = wallAt(Date.parse(b.start), zone);
      expect([new Date(Date.UTC(w.y, w.m - 1, w.d)).getUTCDay(), w.h, w.mi], b.start).toEqual([0, 9, 0]);
      expect(Date.parse(b.end) - Date.parse(b.start)).toBe(HOUR);
    }
  });
});

// ---------------------------------------------------------------------------
// Properties

const seriesArb = fc.record({
  rule: fc.constantFrom(
    "daily",
    "weekdays",
    "mon,thu",
    "monthly:31",
    "monthly:last",
    "RRULE:FREQ=DAILY;INTERVAL=2;COUNT=20",
    "RRULE:FREQ=WEEKLY;BYDAY=TU,SA;COUNT=15",
    "RRULE:FREQ=MONTHLY;BYDAY=2TU",
    "RRULE:FREQ=DAILY;UNTIL=20260420T235959Z",
    "RRULE:FREQ=DAILY;UNTIL=20260415",
  ),
  day: fc.integer({ min: 1, max: 60 }),
  hour: fc.integer({ min: 4, max: 22 }),
  allDay: fc.boolean(),
  zone: fc.constantFrom(undefined, "UTC", "Europe/Berlin", "America/New_York"),
  pick: fc.nat(),
});

const PROP_FROM = Date.parse("2026-01-01T00:00:00Z");
const PROP_TO = Date.parse("2026-07-01T00:00:00Z");

interface SeriesShape {
  rule: string;
  day: number;
  hour: number;
  allDay: boolean;
  zone: string | undefined;
}

function seriesOf(s: SeriesShape): Block {
  const d = new Date(Date.UTC(2026, 2, s.day));
  if (s.allDay) {
    const start = d.toISOString();
    return makeBlock({ id: "s", title: "S", isRecurring: true, allDay: true, recurrenceRule: s.rule, start, end: new Date(d.getTime() + DAY).toISOString() });
  }
  const t = wallToMs({ y: d.getUTCFullYear(), m: d.getUTCMonth() + 1, d: d.getUTCDate(), h: s.hour, mi: 15, s: 0 }, s.zone);
  return makeBlock({
    id: "s",
    title: "S",
    isRecurring: true,
    timeZone: s.zone ?? null,
    recurrenceRule: s.rule,
    start: new Date(t).toISOString(),
    end: new Date(t + 45 * 60_000).toISOString(),
  });
}

const starts = (blocks: readonly Block[]) =>
  expandBlocks(blocks, PROP_FROM, PROP_TO)
    .map((b) => `${b.start}|${b.end}|${b.title}`)
    .sort();

describe("series properties", () => {
  it("deleting this occurrence removes exactly that occurrence", () => {
    fc.assert(
      fc.property(seriesArb, (s) => {
        const blocks = [seriesOf(s)];
        const shown = expandBlocks(blocks, PROP_FROM, PROP_TO);
        const target = shown[s.pick % shown.length];
        const after = applyPlan(blocks, planOccurrenceDelete(blocks, refOf(target), "this", NOW));
        const expected = starts(blocks).filter((x) => x !== `${target.start}|${target.end}|${target.title}`);
        expect(starts(after)).toEqual(expected);
      }),
      { numRuns: 200 },
    );
  }, 30_000);

  it("an unshifted following split keeps every occurrence", () => {
    fc.assert(
      fc.property(seriesArb, (s) => {
        const blocks = [seriesOf(s)];
        const shown = expandBlocks(blocks, PROP_FROM, PROP_TO);
        const target = shown[s.pick % shown.length];
        const after = applyPlan(blocks, planOccurrenceEdit(blocks, refOf(target), "following", {}, NOW, idMaker()));
        expect(starts(after)).toEqual(starts(blocks));
      }),
      { numRuns: 200 },
    );
  }, 30_000);
});

describe("a series in an hour the clocks show twice", () => {
  // Each row: zone, the series' start (the second pass of the doubled hour,
  // or the first), and the starts of its first three daily occurrences.
  it.each([
    ["Europe/Berlin", "2026-10-25T01:30:00.000Z", ["2026-10-25T01:30:00.000Z", "2026-10-26T01:30:00.000Z", "2026-10-27T01:30:00.000Z"]],
    ["Europe/Berlin", "2026-10-25T00:30:00.000Z", ["2026-10-25T00:30:00.000Z", "2026-10-26T01:30:00.000Z", "2026-10-27T01:30:00.000Z"]],
    ["America/New_York", "2026-11-01T06:30:00.000Z", ["2026-11-01T06:30:00.000Z", "2026-11-02T06:30:00.000Z", "2026-11-03T06:30:00.000Z"]],
    ["Australia/Lord_Howe", "2026-04-04T15:15:00.000Z", ["2026-04-04T15:15:00.000Z", "2026-04-05T15:15:00.000Z", "2026-04-06T15:15:00.000Z"]],
  ])("%s from %s starts at its own start, in every device zone", (zone, start, starts) => {
    const series = makeBlock({ id: "s", isRecurring: true, recurrenceRule: "RRULE:FREQ=DAILY", timeZone: zone, start, end: new Date(Date.parse(start) + HOUR).toISOString() });
    const out = seriesOccurrences(series, Date.parse(start) - DAY, Date.parse(start) + 2.5 * DAY)!;
    expect(out.map((o) => o.start)).toEqual(starts);
    expect(out.map((o) => o.originalStart)).toEqual(starts);

    // "This and following" on the first occurrence removes the whole series.
    const plan = planOccurrenceDelete([series], { seriesId: "s", originalStart: out[0].originalStart, start: out[0].start, end: out[0].end }, "following", NOW);
    expect(plan.remove.map((b) => b.id)).toEqual(["s"]);
    expect(expandBlocks(applyPlan([series], plan), Date.parse(start) - DAY, Date.parse(start) + 3 * DAY)).toEqual([]);
  });

  it.each([
    ["Europe/Berlin", "2026-10-24T00:30:00.000Z", "2026-10-25T00:30:00.000Z"],
    ["America/New_York", "2026-10-31T05:30:00.000Z", "2026-11-01T05:30:00.000Z"],
  ])("%s: a daily series reaches the doubled wall time at its first instant on every device", (zone, start, doubled) => {
    const series = makeBlock({ id: "s", isRecurring: true, recurrenceRule: "RRULE:FREQ=DAILY", timeZone: zone, start, end: new Date(Date.parse(start) + HOUR).toISOString() });
    const out = seriesOccurrences(series, Date.parse(start), Date.parse(start) + 1.5 * DAY)!;
    expect(out.map((o) => o.start)).toEqual([start, doubled]);
  });
});
