import { describe, expect, it } from "vitest";
import type { Habit, Task } from "@/types/records";
import { allDayForDay, firstFreeHour, itemsForDay, monthCellsFor, type DayItemsContext, type ScheduleItem } from "./day-items";
import { assignLanes, chipBox, gridMinuteOf, hmAtGridMinute, isoAtGridMinute, itemAtPoint, isDraggable } from "./grid";
import { expandBlocks } from "./series";
import { makeBlock } from "../../tests/support/schedule";
import { makeTask } from "../../tests/support/task";

const local = (y: number, m: number, d: number, h = 0, mi = 0) => new Date(y, m - 1, d, h, mi).toISOString();
const span = (from: [number, number], to: [number, number], day = 2) => ({
  startIso: local(2026, 3, day, ...from),
  endIso: local(2026, 3, day, ...to),
});

describe("grid minutes", () => {
  it("places a time before the day start at the end of the previous day's column", () => {
    expect(gridMinuteOf(local(2026, 3, 3, 2, 30), 4)).toBe(1350);
    expect(hmAtGridMinute(1350, 4)).toBe("02:30");
    expect(isoAtGridMinute("2026-03-02", 1350, 4)).toBe(local(2026, 3, 3, 2, 30));
    expect(isoAtGridMinute("2026-03-02", 0, 4)).toBe(local(2026, 3, 2, 4));
  });

  it("ends the last row at the next logical day's start, after the day's own start", () => {
    expect(isoAtGridMinute("2026-03-02", 1440, 4)).toBe(local(2026, 3, 3, 4));
    expect(isoAtGridMinute("2026-03-02", 1440, 0)).toBe(local(2026, 3, 3, 0));
    expect(hmAtGridMinute(1440, 4)).toBe("04:00");
  });
});

describe("chip boxes and lanes", () => {
  it.each([
    ["a 10-minute block at 44 px/h", span([9, 0], [9, 10]), 44, { top: 220, height: 40 }],
    ["a 10-minute block at 24 px/h", span([9, 0], [9, 10]), 24, { top: 120, height: 24 }],
    ["a block past the grid's end", span([2, 0], [6, 0], 3), 44, { top: 22 * 44, height: 88 }],
    ["a long block", span([6, 0], [8, 30]), 40, { top: 80, height: 100 }],
  ])("%s", (_name, item, hh, box) => {
    expect(chipBox(item, 4, hh)).toEqual(box);
  });

  it("shares lanes within an overlap cluster", () => {
    const h = (x: number) => x * 60;
    const lanes = assignLanes([
      { key: "c", start: h(10.5), end: h(12) },
      { key: "a", start: h(9), end: h(11) },
      { key: "b", start: h(9.5), end: h(10) },
      { key: "d", start: h(12), end: h(13) },
      { key: "e", start: h(9), end: h(9.25) },
    ]);
    expect(Object.fromEntries(lanes)).toEqual({
      a: { lane: 0, lanes: 2 },
      e: { lane: 1, lanes: 2 },
      b: { lane: 1, lanes: 2 },
      c: { lane: 1, lanes: 2 },
      d: { lane: 0, lanes: 1 },
    });
  });

  it("finds the item under a point, the last drawn winning", () => {
    const items = [
      { key: "a", ...span([9, 0], [11, 0]) },
      { key: "b", ...span([9, 30], [10, 0]) },
      { key: "c", ...span([12, 0], [13, 0]) },
      { key: "d", ...span([12, 0], [13, 0]) },
    ];
    const y = (h: number) => (h - 4) * 44;
    expect(itemAtPoint(items, 0.25, y(9.75), 4, 44)?.key).toBe("a");
    expect(itemAtPoint(items, 0.75, y(9.75), 4, 44)?.key).toBe("b");
    expect(itemAtPoint(items, 0.75, y(10.5), 4, 44)).toBeNull();
    expect(itemAtPoint(items, 0.9, y(12.5), 4, 44)?.key).toBe("d");
    expect(itemAtPoint(items, 0.5, y(3), 4, 44)).toBeNull();
  });
});

// ---------------------------------------------------------------------------
// Items of a day

let n = 0;
function task(fields: Partial<Task>): Task {
  return makeTask({ id: `t${++n}`, ...fields });
}

function habit(fields: Partial<Habit>): Habit {
  return {
    id: `h${++n}`,
    title: "Habit",
    description: null,
    sphereId: "health",
    goalId: null,
    polarity: "positive",
    cadence: { type: "daily" },
    xpPerCheckIn: 5,
    coinPenalty: 0,
    currentStreak: 0,
    bestStreak: 0,
    freezesLeft: 1,
    checkIns: [],
    isArchived: false,
    createdAt: "2026-01-01T00:00:00.000Z",
    updatedAt: "2026-01-01T00:00:00.000Z",
    deletedAt: null,
    syncedAt: null,
    dirty: false,
    userId: null,
    ...fields,
  } as Habit;
}

function context(fields: Partial<DayItemsContext>): DayItemsContext {
  return {
    tasks: [],
    blocks: [],
    habits: [],
    texts: { rest: "Rest", busy: "Busy" },
    sphereColor: (id) => ({ health: "green", career: "blue" })[id],
    accent: "accent",
    dayStartHour: 4,
    todayKey: "2026-03-02",
    ...fields,
  };
}

describe("itemsForDay", () => {
  it("lists scheduled and projected tasks, then blocks, by start", () => {
    const scheduled = task({ id: "sch", title: "Write", sphereId: "career", scheduledStart: local(2026, 3, 3, 10), estimatedMinutes: 30 });
    const carried = task({ id: "car", title: "Carried", scheduledStart: local(2026, 3, 3, 8) });
    const late = task({ id: "late", scheduledStart: local(2026, 3, 4, 1) }); // 01:00 belongs to the 3rd
    const daily = task({ id: "rec", title: "Daily", kind: "recurring", recurrenceRule: "daily", scheduledStart: local(2026, 3, 1, 7) });
    const done = task({ status: "done", scheduledStart: local(2026, 3, 3, 9) });
    const gym = habit({ id: "gym", title: "Gym" });
    const master = makeBlock({ id: "m", isRecurring: true, recurrenceRule: "daily", type: "rest", start: local(2026, 3, 1, 12), end: local(2026, 3, 1, 13) });
    const blocks = expandBlocks(
      [
        master,
        makeBlock({ id: "k", taskId: "car", type: "task", start: local(2026, 3, 3, 8), end: local(2026, 3, 3, 9) }),
        makeBlock({ id: "g", habitId: "gym", type: "habit", start: local(2026, 3, 3, 18), end: local(2026, 3, 3, 19), googleEventId: "ev", googleUpdatedAt: "2026-03-01T00:00:00.000Z" }),
        makeBlock({ id: "busy", start: local(2026, 3, 3, 15), end: local(2026, 3, 3, 16) }),
        makeBlock({ id: "allday", allDay: true, start: "2026-03-03T00:00:00.000Z", end: "2026-03-04T00:00:00.000Z" }),
      ],
      Date.parse(local(2026, 3, 1)),
      Date.parse(local(2026, 3, 6)),
    );
    const ctx = context({ tasks: [scheduled, carried, late, daily, done], habits: [gym], blocks });
    const items = itemsForDay("2026-03-03", ctx);
    expect(items.map((i) => [i.key, i.kind, i.title, i.color])).toEqual([
      ["r-rec", "task", "Daily", "accent"],
      ["b-k", "task", "Carried", "accent"],
      ["t-sch", "task", "Write", "blue"],
      [`b-m@${local(2026, 3, 3, 12)}`, "rest", "Rest", "accent"],
      ["b-busy", "free", "Busy", "accent"],
      ["b-g", "habit", "Gym", "green"],
      ["t-late", "task", "Task", "accent"],
    ]);
    expect(items[0]).toMatchObject({ projected: true, recurring: true, taskId: "rec", startIso: local(2026, 3, 3, 7), endIso: local(2026, 3, 3, 8) });
    expect(items[2]).toMatchObject({ projected: false, endIso: local(2026, 3, 3, 10, 30) });
    expect(items[3]).toMatchObject({ recurring: true, seriesId: "m", originalStart: local(2026, 3, 3, 12), blockId: "m" });
    expect(items[5]).toMatchObject({ fromGoogle: true, blockId: "g" });
    // Past days show no projections.
    expect(itemsForDay("2026-03-03", { ...ctx, todayKey: "2026-03-04" }).map((i) => i.key)).not.toContain("r-rec");
  });

  it("ends each task after its own estimate, also among tasks planned at one time", () => {
    const at9 = local(2026, 3, 3, 9);
    const tasks = [
      task({ id: "a", scheduledStart: at9, estimatedMinutes: 30 }),
      task({ id: "b", scheduledStart: at9, estimatedMinutes: 30 }),
      task({ id: "c", scheduledStart: at9, estimatedMinutes: 90 }),
      task({ id: "d", scheduledStart: at9 }),
      task({ id: "e", scheduledStart: local(2026, 3, 3, 11), estimatedMinutes: 90 }),
    ];
    const ends = Object.fromEntries(itemsForDay("2026-03-03", context({ tasks })).map((i) => [i.key, i.endIso]));
    expect(ends).toEqual({
      "t-a": local(2026, 3, 3, 9, 30),
      "t-b": local(2026, 3, 3, 9, 30),
      "t-c": local(2026, 3, 3, 10, 30),
      "t-d": local(2026, 3, 3, 10),
      "t-e": local(2026, 3, 3, 12, 30),
    });
  });

  it("leaves series rows, projections, all-day and habit items undraggable", () => {
    const base: Partial<ScheduleItem> = { blockId: "b" };
    expect([
      isDraggable(base),
      isDraggable({ taskId: "t" }),
      isDraggable({ ...base, seriesId: "s" }),
      isDraggable({ taskId: "t", projected: true }),
      isDraggable({ ...base, allDay: true }),
      isDraggable({ ...base, kind: "habit" }),
      isDraggable({}),
    ]).toEqual([true, true, false, false, false, false, false]);
  });
});

describe("allDayForDay", () => {
  it("lists all-day blocks, tasks due, projections and due habits, unchecked first", () => {
    const due = task({ id: "due", title: "Due", deadline: local(2026, 3, 4, 3, 59) });
    const dueEarly = task({ id: "early", title: "Early", deadline: local(2026, 3, 3, 9) });
    const sub = task({ parentTaskId: "due", deadline: local(2026, 3, 3, 9) });
    const timed = task({ scheduledStart: local(2026, 3, 3, 9), deadline: local(2026, 3, 3, 9) });
    const weekly = task({ id: "wk", title: "Weekly", kind: "recurring", recurrenceRule: "tue", deadline: local(2026, 2, 24, 12) });
    const checked = habit({ id: "checked", checkIns: ["2026-03-03"] });
    const open = habit({ id: "open" });
    const blocked = habit({ id: "blocked" });
    const negative = habit({ polarity: "negative" });
    const archived = habit({ isArchived: true });
    const newer = habit({ id: "newer", createdAt: local(2026, 3, 4, 12) });
    const ctx = context({
      tasks: [due, dueEarly, sub, timed, weekly],
      habits: [checked, open, blocked, negative, archived, newer],
      blocks: [
        makeBlock({ id: "trip", title: "Trip", allDay: true, start: "2026-03-02T00:00:00.000Z", end: "2026-03-05T00:00:00.000Z" }),
        makeBlock({ id: "hb", habitId: "blocked", type: "habit", start: local(2026, 3, 3, 7), end: local(2026, 3, 3, 8) }),
      ],
    });
    expect(allDayForDay("2026-03-03", ctx).map((i) => [i.key, "done" in i ? i.done : undefined])).toEqual([
      ["b-trip", undefined],
      ["t-early", undefined],
      ["t-due", undefined],
      ["r-wk", undefined],
      ["h-open", false],
      ["h-checked", true],
    ]);
    expect(allDayForDay("2026-03-05", ctx).map((i) => i.key)).toEqual(["h-checked", "h-open", "h-blocked", "h-newer"]);
  });
});

describe("month grid and free hours", () => {
  it("builds six weeks around the month", () => {
    const cells = monthCellsFor("2026-03-15", (key) => [key]);
    expect(cells).toHaveLength(42);
    expect(cells[0]).toEqual({ key: "2026-02-23", inCurrentMonth: false, items: ["2026-02-23"] });
    expect(cells[6].inCurrentMonth).toBe(true);
  });

  it("finds the first hour clear of items, each at least an hour long", () => {
    const items = [span([9, 0], [9, 15]), span([10, 30], [11, 0])];
    expect(firstFreeHour(items, "2026-03-02", 9, 4)).toBe(12);
    expect(firstFreeHour(items, "2026-03-02", 8, 4)).toBe(8);
    const allDay = [{ startIso: local(2026, 3, 2, 4), endIso: local(2026, 3, 3, 4) }];
    expect(firstFreeHour(allDay, "2026-03-02", 9, 4)).toBe(9);
  });
});
