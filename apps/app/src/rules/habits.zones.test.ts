// Habit cadences, streaks with the monthly freeze, streak tasks and pause
// ranges. Check-ins are day keys; the weekday of a key and the logical day of
// a check-in time must not depend on the zone the suite runs under.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Habit, HabitCadence, PauseRange, Task } from "@/types/records";
import { checkInHabit, checkInStreakTask, habitDueOnDay, habitStreakState, STREAK_CHECKIN_XP, streakSegments, uncheckHabit } from "@/rules/habits";
import { isPausedOn, mergePauseRanges, setPaused } from "@/rules/pause-ranges";
import { makeTask } from "../../tests/support/task";

// July 2025: Monday the 7th, 14th, 21st, 28th.
const daily: HabitCadence = { type: "daily" };
const d = (day: number, month = 7, year = 2025) => `${year}-${String(month).padStart(2, "0")}-${String(day).padStart(2, "0")}`;

function habit(partial: Partial<Habit> = {}): Habit {
  return {
    id: "h1",
    title: "Read",
    description: null,
    sphereId: "s",
    goalId: null,
    polarity: "positive",
    cadence: daily,
    xpPerCheckIn: 5,
    coinPenalty: 10,
    currentStreak: 0,
    bestStreak: 0,
    freezesLeft: 1,
    checkIns: [],
    isArchived: false,
    createdAt: "2025-01-01T00:00:00.000Z",
    updatedAt: "2025-01-01T00:00:00.000Z",
    deletedAt: null,
    syncedAt: null,
    dirty: false,
    userId: null,
    ...partial,
  };
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2025, 6, 20, 10, 0));
});
afterEach(() => vi.useRealTimers());

describe("habitDueOnDay", () => {
  it.each([
    ["daily on a Sunday", daily, [], d(13), true],
    ["weekdays on a Friday", { type: "weekdays" }, [], d(11), true],
    ["weekdays on a Saturday", { type: "weekdays" }, [], d(12), false],
    ["custom Mon/Wed on a Wednesday", { type: "custom", days: [0, 2] }, [], d(9), true],
    ["custom Mon/Wed on a Thursday", { type: "custom", days: [0, 2] }, [], d(10), false],
    ["custom Sunday (index 6)", { type: "custom", days: [6] }, [], d(13), true],
    ["2 per week, one other day checked", { type: "xPerWeek", n: 2 }, [d(7)], d(8), true],
    ["2 per week, quota filled by other days", { type: "xPerWeek", n: 2 }, [d(7), d(8)], d(9), false],
    ["2 per week, stays due on a checked day", { type: "xPerWeek", n: 2 }, [d(7), d(8)], d(8), true],
    ["2 per week, last week's check-ins do not count", { type: "xPerWeek", n: 2 }, [d(5), d(6)], d(7), true],
    ["unknown cadence", { type: "hourly" } as unknown as HabitCadence, [], d(7), false],
  ] as [string, HabitCadence, string[], string, boolean][])("%s", (_, cadence, checkIns, day, due) => {
    expect(habitDueOnDay({ cadence, checkIns }, day)).toBe(due);
  });
});

describe("habitStreakState", () => {
  it.each([
    // case, cadence, check-ins, reference day, pause ranges, streak, freezesLeft
    ["no check-ins", daily, [], d(11), [], 0, 1],
    ["check-ins after the reference day are ignored", daily, [d(12)], d(11), [], 0, 1],
    ["Wednesday miss spends the month's freeze", daily, [d(7), d(8), d(10)], d(11), [], 3, 0],
    ["Friday miss with the freeze spent breaks the run", daily, [d(7), d(8), d(10)], d(12), [], 0, 0],
    ["two misses in a row give the freeze back", daily, [d(7), d(8)], d(11), [], 0, 1],
    ["the returned freeze bridges a later miss", daily, [d(7), d(8), d(14), d(15)], d(17), [], 2, 0],
    ["misses on 31 January and 1 February are both bridged", daily, ["2025-01-29", "2025-01-30", "2025-02-02"], "2025-02-02", [], 3, 0],
    ["the open day never breaks a run", daily, [d(7), d(8), d(9)], d(10), [], 3, 1],
    ["a paused unchecked day neither breaks nor extends", daily, [d(7), d(8), d(10)], d(10), [{ from: d(9), to: d(10) }], 3, 1],
    ["a paused day with a check-in counts", daily, [d(7), d(8), d(9), d(10)], d(10), [{ from: d(9), to: d(10) }], 4, 1],
    ["an open pause range covers up to today", daily, [d(7), d(8)], d(12), [{ from: d(9), to: null }], 2, 1],
    ["a Saturday check-in of a weekdays habit counts for nothing", { type: "weekdays" }, [d(11), d(12), d(14)], d(14), [], 2, 1],
    ["only a Saturday check-in: the run has not begun", { type: "weekdays" }, [d(12)], d(14), [], 0, 1],
    ["custom days skip the others", { type: "custom", days: [0, 3] }, [d(7), d(10), d(14)], d(17), [], 3, 1],
  ] as [string, HabitCadence, string[], string, PauseRange[], number, number][])("%s", (_, cadence, checkIns, ref, ranges, streak, freezesLeft) => {
    expect(habitStreakState({ cadence }, checkIns, ref, ranges)).toEqual({ streak, freezesLeft });
  });

  describe("N per week", () => {
    const three: HabitCadence = { type: "xPerWeek", n: 3 };

    it.each([
      // First check-in on Thursday the 10th: that week needs ceil(3·4/7) = 2.
      ["a first partial week with 2 of 2 is met", [d(10), d(11), d(14), d(15), d(16)], d(21), [], 5, 1],
      // Nothing to bridge yet: an unmet first week only starts the run at 0.
      ["a first partial week with 1 of 2 is missed without a freeze", [d(10), d(14), d(15), d(16)], d(21), [], 3, 1],
      ["a later full week with 2 of 3 spends the freeze", [d(10), d(11), d(14), d(15)], d(21), [], 4, 0],
      // Two paused days leave 5 eligible: ceil(3·5/7) = 3 still.
      ["two paused days still need 3", [d(10), d(11), d(16), d(17)], d(21), [{ from: d(14), to: d(16) }], 4, 0],
      // Four paused days leave 3 eligible: ceil(3·3/7) = 2.
      ["four paused days need 2", [d(10), d(11), d(18), d(19)], d(21), [{ from: d(14), to: d(18) }], 4, 1],
      ["the current week never breaks a run", [d(10), d(11), d(14), d(15), d(16)], d(22), [], 5, 1],
      ["a fully paused week without check-ins is passed over", [d(10), d(11), d(21)], d(21), [{ from: d(14), to: d(21) }], 3, 1],
    ] as [string, string[], string, PauseRange[], number, number][])("%s", (_, checkIns, ref, ranges, streak, freezesLeft) => {
      expect(habitStreakState({ cadence: three }, checkIns, ref, ranges)).toEqual({ streak, freezesLeft });
    });

    it("a week spends the freeze of the month its Sunday falls in", () => {
      // Week 30 June – 6 July misses (1 of 3) and belongs to July.
      const state = habitStreakState({ cadence: three }, ["2025-06-23", "2025-06-24", "2025-06-25", "2025-06-30"], d(7));
      expect(state).toEqual({ streak: 4, freezesLeft: 0 });
      // The same miss seen from June's end: June's freeze is untouched.
      expect(habitStreakState({ cadence: three }, ["2025-06-23", "2025-06-24", "2025-06-25", "2025-06-30"], "2025-06-30").freezesLeft).toBe(1);
    });
  });
});

describe("checkInHabit and uncheckHabit", () => {
  it("adds the day in order and recomputes the streak", () => {
    const h = habit({ checkIns: [d(7), d(9)], currentStreak: 1, bestStreak: 1, xpPerCheckIn: 13 });
    const r = checkInHabit(h, d(8));
    expect(r).not.toBeNull();
    expect(r!.habit.checkIns).toEqual([d(7), d(8), d(9)]);
    // The checked day is the reference: Mon and Tue, with Wed ahead of it ignored.
    expect(r!.habit).toMatchObject({ currentStreak: 2, bestStreak: 2, freezesLeft: 1, updatedAt: new Date().toISOString() });
    expect(r).toMatchObject({ xpDelta: 13, coinDelta: 3, streakIncreased: true });
    expect(h.checkIns).toEqual([d(7), d(9)]);
  });

  it("refuses a negative habit and a day already checked", () => {
    expect(checkInHabit(habit({ polarity: "negative" }), d(8))).toBeNull();
    expect(checkInHabit(habit({ checkIns: [d(8)] }), d(8))).toBeNull();
  });

  it("a check-in on a paused-through streak continues it", () => {
    const r = checkInHabit(habit({ checkIns: [d(7), d(8)], currentStreak: 2, bestStreak: 5 }), d(12), [{ from: d(9), to: d(12) }]);
    expect(r!.habit).toMatchObject({ currentStreak: 3, bestStreak: 5, freezesLeft: 1 });
  });

  it("unchecking recomputes for the reference day and keeps the best streak", () => {
    const h = habit({ checkIns: [d(7), d(8), d(9), d(10)], currentStreak: 4, bestStreak: 4, freezesLeft: 1 });
    const after = uncheckHabit(h, d(9), d(10));
    expect(after).toMatchObject({ checkIns: [d(7), d(8), d(10)], currentStreak: 3, freezesLeft: 0, bestStreak: 4 });
    expect(uncheckHabit(h, d(10))).toMatchObject({ currentStreak: 3, freezesLeft: 1 });
  });
});

describe("checkInStreakTask", () => {
  function streakTask(partial: Partial<Task> = {}): Task {
    return makeTask({
      title: "Run",
      kind: "streak",
      targetCount: 5,
      streakMode: "consecutive",
      createdAt: "2025-07-01T00:00:00.000Z",
      updatedAt: "2025-07-01T00:00:00.000Z",
      ...partial,
    });
  }
  const at = (day: number, h = 10, mi = 0) => new Date(2025, 6, day, h, mi).getTime();

  function run(task: Task, days: number[], ranges: PauseRange[] = []): Task {
    let t = task;
    for (const day of days) {
      const r = checkInStreakTask(t, at(day), 4, ranges);
      expect(r).not.toBeNull();
      t = r!.task;
    }
    return t;
  }

  it.each([
    ["consecutive: a missed Wednesday restarts on Thursday", "consecutive", [], 1, [d(10)]],
    ["consecutive: a paused Wednesday keeps the run", "consecutive", [{ from: d(9), to: d(10) }], 3, [d(7), d(8), d(10)]],
    ["cumulative: gaps do not matter", "cumulative", [], 3, [d(7), d(8), d(10)]],
    ["any other mode behaves as cumulative", null, [], 3, [d(7), d(8), d(10)]],
  ] as [string, Task["streakMode"], PauseRange[], number, string[]][])("%s", (_, mode, ranges, count, checkIns) => {
    const t = run(streakTask({ streakMode: mode }), [7, 8, 10], ranges);
    expect(t).toMatchObject({ currentCount: count, checkIns, status: "open", completedAt: null });
  });

  it("completes on reaching the target and stamps the time", () => {
    const first = run(streakTask({ targetCount: 3 }), [7, 8]);
    const r = checkInStreakTask(first, at(9, 21, 15), 4);
    expect(r).toMatchObject({ completed: true, xpPerCheckIn: STREAK_CHECKIN_XP });
    expect(r!.task).toMatchObject({ status: "done", currentCount: 3, completedAt: new Date(at(9, 21, 15)).toISOString() });
  });

  it("a check-in after midnight but before the day start belongs to the evening before", () => {
    const t = run(streakTask(), [7]);
    const r = checkInStreakTask(t, at(8, 3, 30), 4);
    expect(r).toBeNull();
    const next = checkInStreakTask(t, at(8, 4, 0), 4);
    expect(next!.task.checkIns).toEqual([d(7), d(8)]);
  });

  it.each([
    ["not a streak task", { kind: "single" }],
    ["done already", { status: "done" }],
    ["no target", { targetCount: null }],
    ["a target of 0", { targetCount: 0 }],
    ["today already checked", { checkIns: [d(20)], currentCount: 1 }],
  ] as [string, Partial<Task>][])("nothing when %s", (_, partial) => {
    expect(checkInStreakTask(streakTask(partial), at(20), 4)).toBeNull();
  });

  it.each([
    [3, 7, 4],
    [0, 5, 0],
    [7, 7, 10],
    [1, 20, 1], // 0.5 rounds up
    [2, 0, 0],
  ])("streakSegments: %d of %d fills %d", (current, target, filled) => {
    const segments = streakSegments({ currentCount: current, targetCount: target });
    expect(segments).toHaveLength(10);
    expect(segments.filter(Boolean)).toHaveLength(filled);
    expect(segments.slice(0, filled).every(Boolean)).toBe(true);
  });
});

describe("pause ranges", () => {
  it("on, on, off on the same day leaves no range", () => {
    let ranges: PauseRange[] = [];
    ranges = setPaused(ranges, true, d(8));
    const again = setPaused(ranges, true, d(8));
    expect(again).toBe(ranges);
    expect(setPaused(again, false, d(8))).toEqual([]);
  });

  it("closes a pause at today, reopens one closed today, and appends otherwise", () => {
    const open = setPaused([{ from: d(1), to: d(3) }], true, d(8));
    expect(open).toEqual([
      { from: d(1), to: d(3) },
      { from: d(8), to: null },
    ]);
    const closed = setPaused(open, false, d(10));
    expect(closed).toEqual([
      { from: d(1), to: d(3) },
      { from: d(8), to: d(10) },
    ]);
    expect(setPaused(closed, true, d(10))).toEqual([
      { from: d(1), to: d(3) },
      { from: d(8), to: null },
    ]);
    expect(setPaused(closed, true, d(11))).toEqual([...closed, { from: d(11), to: null }]);
  });

  it("returns the same list when nothing changes", () => {
    const closed: PauseRange[] = [{ from: d(1), to: d(3) }];
    expect(setPaused(closed, false, d(8))).toBe(closed);
    const empty: PauseRange[] = [];
    expect(setPaused(empty, false, d(8))).toBe(empty);
  });

  it.each([
    [d(1), false],
    [d(2), true],
    [d(4), true],
    [d(5), false],
    [d(9), true],
    ["2030-01-01", true],
  ])("isPausedOn %s", (day, paused) => {
    expect(
      isPausedOn(
        [
          { from: d(2), to: d(5) },
          { from: d(9), to: null },
        ],
        day,
      ),
    ).toBe(paused);
  });

  it("merges incoming ranges with the closed local ranges they do not know", () => {
    const incoming: PauseRange[] = [
      { from: d(5), to: d(7) },
      { from: d(20), to: null },
    ];
    expect(
      mergePauseRanges(
        [
          { from: d(5), to: d(6) },
          { from: d(20), to: null },
        ],
        incoming,
      ),
    ).toBe(incoming);
    expect(
      mergePauseRanges(
        [
          { from: d(1), to: d(3) },
          { from: d(10), to: d(12) },
          { from: d(25), to: null },
        ],
        incoming,
      ),
    ).toEqual([
      { from: d(1), to: d(3) },
      { from: d(5), to: d(7) },
      { from: d(10), to: d(12) },
      { from: d(20), to: null },
    ]);
  });
});
