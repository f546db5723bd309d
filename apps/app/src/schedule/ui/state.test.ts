import { describe, expect, it } from "vitest";

import { dayKeyOf, isoAt } from "@/lib/day";
import { initialAnchorDay, rolloverAnchor } from "@/schedule/views";
import { moveWrite } from "./moves";
import { gridDays, initialViewMode, loadSummary, parseHourHeight, periodTitle, shownViewFor, visibleBlocks, visibleRange, weekBadge } from "./state";

describe("initial view", () => {
  it.each([
    // route view, stored view, phone layout (window below 768 px) → view
    [null, null, true, "day"],
    [null, null, false, "week"],
    ["month", "day", false, "month"],
    ["fortnight", "3day", false, "3day"],
    ["fortnight", "nonsense", true, "day"],
    [null, "year", true, "year"],
  ] as const)("route %s, stored %s, phone %s → %s", (route, stored, mobile, view) => {
    expect(initialViewMode(route, stored, mobile)).toBe(view);
  });
});

describe("visible range", () => {
  it.each([
    // view, anchor → first day, end (exclusive), grid days
    ["month", "2026-02-10", "2026-01-26", "2026-03-09", 0],
    ["year", "2026-02-10", "2026-01-26", "2026-03-09", 0],
    ["week", "2026-02-13", "2026-02-09", "2026-02-16", 7],
    ["week", "2026-02-15", "2026-02-09", "2026-02-16", 7],
    ["3day", "2026-02-13", "2026-02-13", "2026-02-16", 3],
    ["day", "2026-02-13", "2026-02-13", "2026-02-14", 1],
  ] as const)("%s around %s starts on %s", (view, anchor, first, end, days) => {
    const r = visibleRange(view, anchor);
    expect(r).toEqual({ first, end, days });
    expect(gridDays(r)).toHaveLength(days);
  });
});

describe("hour height from storage", () => {
  it.each([
    ["60", 60],
    ["200", 160],
    ["10", 24],
    ["44.6", 45],
    ["abc", null],
    ["0", null],
    ["-5", null],
    ["", null],
    [null, null],
  ] as const)("%s → %s", (text, px) => {
    expect(parseHourHeight(text)).toBe(px);
  });
});

describe("anchor day", () => {
  it("the day start moves an anchor on the old today to the new one and leaves others", () => {
    const before = new Date(2026, 2, 11, 3, 59);
    const after = new Date(2026, 2, 11, 4, 0);
    const t1 = dayKeyOf(before, 4);
    const t2 = dayKeyOf(after, 4);
    expect([t1, t2]).toEqual(["2026-03-10", "2026-03-11"]);
    expect(rolloverAnchor(t1, t1, t2)).toBe(t2);
    expect(rolloverAnchor("2026-03-07", t1, t2)).toBe("2026-03-07");
  });

  it("reopens on the remembered day within the same logical day only", () => {
    expect(initialAnchorDay(null, "2026-03-10", { day: "2026-03-13", today: "2026-03-10" })).toBe("2026-03-13");
    expect(initialAnchorDay(null, "2026-03-11", { day: "2026-03-13", today: "2026-03-10" })).toBe("2026-03-11");
    expect(initialAnchorDay("2026-02-10", "2026-03-10", { day: "2026-03-13", today: "2026-03-10" })).toBe("2026-02-10");
  });
});

describe("what the screen shows", () => {
  it("a guided-tour step shows a grid instead of month and year", () => {
    expect(shownViewFor("month", "schedule.slot", false)).toBe("week");
    expect(shownViewFor("year", "schedule.block", true)).toBe("day");
    expect(shownViewFor("month", "today.quickAdd", false)).toBe("month");
    expect(shownViewFor("3day", "schedule.slot", false)).toBe("3day");
  });

  it("the week badge needs a full week and a 1280 px window", () => {
    const week = gridDays(visibleRange("week", "2026-01-07"));
    expect(weekBadge(week, true)).toBe(2);
    expect(weekBadge(week, false)).toBeNull();
    expect(weekBadge(week.slice(0, 4), true)).toBeNull();
  });

  it("hidden calendars hide their blocks, not blocks without one or of a calendar gone", () => {
    const blocks = [
      { id: "a", calendarId: null },
      { id: "b", calendarId: "work" },
      { id: "c", calendarId: "home" },
      { id: "d", calendarId: "gone" },
    ];
    expect(visibleBlocks(blocks, ["work", "home"], ["work", "gone"]).map((b) => b.id)).toEqual(["a", "c", "d"]);
    expect(visibleBlocks(blocks, [], ["work"]).map((b) => b.id)).toEqual(["a", "b", "c", "d"]);
  });

  it("the load adds the days up and caps the percentage", () => {
    const day = (weight: number, norm: number, state: string) => ({ load: { weight, norm, state } });
    expect(loadSummary([day(3, 5, "normal"), day(9, 5, "over")])).toEqual({ weight: 12, norm: 10, over: true, pct: 100 });
    expect(loadSummary([day(1, 0, "over")])).toEqual({ weight: 1, norm: 0, over: true, pct: 100 });
    expect(loadSummary([day(2, 8, "under")])).toEqual({ weight: 2, norm: 8, over: false, pct: 25 });
  });

  it.each([
    ["year", "2026-03-04", undefined, "2026"],
    ["day", "2026-03-04", undefined, "March 2026"],
    ["week", "2026-03-04", 2026, "March"],
    ["month", "2027-03-04", 2026, "March 2027"],
  ] as const)("the title of %s on %s (this year %s) is %s", (view, anchor, year, title) => {
    const months = ["January", "February", "March"];
    expect(periodTitle(view, anchor, (m) => months[m], year)).toBe(title);
  });
});

describe("grid moves written to the store", () => {
  const day = "2026-03-10";
  const at = (h: number, m = 0) => isoAt(day, h, m, 4);
  it.each([
    ["a block gets its new start and end", { blockId: "b1", taskId: "t1" }, [at(9), at(10)], [at(14), at(15)], { kind: "block", id: "b1", patch: { start: at(14), end: at(15) } }],
    ["a moved task keeps its estimate", { taskId: "t1" }, [at(9), at(10)], [at(14), at(15)], { kind: "task", id: "t1", patch: { scheduledStart: at(14) } }],
    ["a resized task gets a new estimate", { taskId: "t1" }, [at(9), at(10)], [at(9), at(10, 45)], { kind: "task", id: "t1", patch: { scheduledStart: at(9), estimatedMinutes: 105 } }],
  ] as const)("%s", (_name, ids, [s0, e0], [s1, e1], write) => {
    expect(moveWrite({ ...ids, startIso: s0, endIso: e0 }, s1, e1)).toEqual(write);
  });

  it("an item with neither a block nor a task writes nothing", () => {
    expect(moveWrite({ startIso: at(9), endIso: at(10) }, at(10), at(11))).toBeNull();
  });
});
