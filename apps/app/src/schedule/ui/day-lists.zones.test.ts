// The schedule's day lists (series expanded once per window, records indexed
// by day, day keys remembered by text) must show on every day exactly what
// the plain day functions give over the whole planner, and the load what the
// rest rules give; checked on random planners in each test zone.
import fc from "fast-check";
import { afterEach, beforeEach, describe, expect, it } from "vitest";

import { addDaysKey, isoAt } from "@/lib/day";
import { rangeOverview } from "@/rules/rest";
import { allDayBlocksForDay, allDayForDay, allDayItemsForDay, itemsForDay, type DayItemsContext } from "@/schedule/day-items";
import { expandBlocks } from "@/schedule/series";
import type { Block, Habit, Task } from "@/types/records";
import { Sphere } from "@/theme/palettes";
import { recordFixtures } from "../../../tests/support/record-fixtures";
import { makeBlock } from "../../../tests/support/schedule";
import { makeTask } from "../../../tests/support/task";
import { dayListsFor, dayLoads, deadlinesOn, type DayListsInput } from "./day-lists";
import { expansionWindow, gridDays, visibleRange } from "./state";

// Around the spring clock change in Europe and North America.
const FIRST_DAY = "2026-03-02";
const DAYS = 40;
const IDS = ["a", "b", "c", "d", "e", "f"];

const dayArb = fc.integer({ min: 0, max: DAYS - 1 }).map((n) => addDaysKey(FIRST_DAY, n));
const instantArb = fc.tuple(dayArb, fc.integer({ min: 0, max: 23 }), fc.constantFrom(0, 30, 45)).map(([d, h, m]) => isoAt(d, h, m, 0));
// Times shared by many records, and texts that do not parse.
const startArb = fc.oneof(instantArb, fc.constantFrom("2026-03-16T07:00:00.000Z", "2026-03-29T01:30:00.000Z", "not a time", ""));

const taskArb = fc
  .record({
    id: fc.constantFrom(...IDS),
    status: fc.constantFrom("open", "open", "done"),
    kind: fc.constantFrom("single", "single", "recurring", "streak"),
    recurrenceRule: fc.constantFrom(null, "FREQ=DAILY", "FREQ=WEEKLY;BYDAY=MO,TH"),
    parentTaskId: fc.constantFrom(null, null, "a"),
    scheduledStart: fc.option(startArb, { nil: null }),
    deadline: fc.option(fc.oneof(dayArb, instantArb), { nil: null }),
    difficulty: fc.constantFrom("easy", "medium", "hard", "epic"),
    estimatedMinutes: fc.constantFrom(null, 15, 90),
    sphereId: fc.constantFrom(null, "sp-health", "sp-none"),
  })
  .map((f) => makeTask(f as Partial<Task>));

const blockArb = fc
  .record({
    id: fc.constantFrom("b1", "b2", "b3", "b4", "b5", "b6"),
    start: startArb,
    minutes: fc.constantFrom(15, 60, 600),
    type: fc.constantFrom("free", "rest", "task", "habit"),
    taskId: fc.constantFrom(null, null, ...IDS),
    habitId: fc.constantFrom(null, "h1", "h2"),
    allDay: fc.boolean(),
    rule: fc.constantFrom(null, null, "RRULE:FREQ=DAILY", "RRULE:FREQ=WEEKLY;BYDAY=TU,SA", "weekdays"),
    seriesOf: fc.constantFrom(null, null, "b1", "b2"),
  })
  .map((f) => {
    const t = Date.parse(f.start);
    const start = f.allDay && Number.isFinite(t) ? `${f.start.slice(0, 10)}T00:00:00.000Z` : f.start;
    const end = Number.isFinite(t) ? new Date(Date.parse(start) + (f.allDay ? 86_400_000 : f.minutes * 60_000)).toISOString() : f.start;
    const override = !f.rule && f.seriesOf && Number.isFinite(t) ? { seriesId: f.seriesOf, originalStart: start } : {};
    return makeBlock({
      id: f.id,
      start,
      end,
      type: f.type as Block["type"],
      taskId: f.taskId,
      habitId: f.habitId,
      allDay: f.allDay,
      isRecurring: !!f.rule,
      recurrenceRule: f.rule,
      ...override,
    });
  });

const habitArb = fc
  .record({
    id: fc.constantFrom("h1", "h2", "h3"),
    polarity: fc.constantFrom("positive", "negative"),
    isArchived: fc.boolean(),
    createdAt: instantArb,
    cadence: fc.constantFrom({ type: "daily" }, { type: "xPerWeek", n: 2 }, { type: "custom", days: [0, 3] }),
    checkIns: fc.array(dayArb, { maxLength: 4 }),
  })
  .map((f) => ({ ...recordFixtures(f.id).habits, ...f }) as Habit);

const planArb = fc.record({
  tasks: fc.array(taskArb, { maxLength: 14 }),
  blocks: fc.array(blockArb, { maxLength: 10 }),
  habits: fc.array(habitArb, { maxLength: 3 }),
  dayStartHour: fc.constantFrom(0, 4, 23),
  view: fc.constantFrom("day", "3day", "week", "month"),
  anchor: dayArb,
  today: dayArb,
});

const spheres = [{ ...recordFixtures("sp-health").spheres, id: "sp-health", colorKey: "health" }];

type Planner = { tasks: Task[]; blocks: Block[]; habits: Habit[]; dayStartHour: number; view: string; anchor: string; today: string };

/** The day lists, deadlines and loads of a planner equal the plain day functions over the whole planner. */
function checkAgainstWhole(p: Planner, tasks: Task[]): void {
  const input: DayListsInput = {
    tasks,
    blocks: p.blocks,
    habits: p.habits,
    spheres,
    texts: { rest: "Rest", busy: "Busy" },
    accent: "#123456",
    dayStartHour: p.dayStartHour,
    todayKey: p.today,
  };
  const range = visibleRange(p.view as "week", p.anchor);
  const lists = dayListsFor(input, range);
  const w = expansionWindow(range);
  const whole: DayItemsContext = {
    tasks,
    blocks: expandBlocks(p.blocks, w.fromMs, w.toMs),
    habits: p.habits,
    texts: input.texts,
    sphereColor: (id) => (id === "sp-health" ? Sphere.health : undefined),
    accent: input.accent,
    dayStartHour: p.dayStartHour,
    todayKey: p.today,
  };
  const days = range.days > 0 ? gridDays(range) : Array.from({ length: 42 }, (_, i) => addDaysKey(range.first, i));
  for (const day of days) {
    expect(lists.items(day), `items of ${day}`).toEqual(itemsForDay(day, whole));
    expect(lists.allDay(day), `all-day row of ${day}`).toEqual(allDayForDay(day, whole));
    expect(lists.allDayBlocks(day), `all-day blocks of ${day}`).toEqual(allDayBlocksForDay(day, whole));
  }
  expect(deadlinesOn(tasks, p.anchor, p.dayStartHour)).toEqual(allDayItemsForDay(tasks, p.anchor, p.dayStartHour));
  expect(dayLoads(days, tasks, p.blocks, 6, p.dayStartHour)).toEqual(rangeOverview(days[0], days.length, tasks, p.blocks, 6, p.dayStartHour));
}

describe("day lists", () => {
  it("show on every day what the day functions give over the whole planner, and the rules' load, before and after a change", () => {
    fc.assert(
      fc.property(planArb, fc.array(fc.tuple(fc.nat(), taskArb), { maxLength: 3 }), (p, changes) => {
        checkAgainstWhole(p, p.tasks);
        // A change replaces a few tasks of the list in place, as the store's actions do.
        if (p.tasks.length === 0) return;
        const changed = p.tasks.slice();
        for (const [at, next] of changes) changed[at % changed.length] = next;
        checkAgainstWhole(p, changed);
      }),
      { numRuns: 300 },
    );
  });

  describe("after the device moves to another zone while the program runs", () => {
    let saved: string | undefined;
    beforeEach(() => {
      saved = process.env.TZ;
    });
    afterEach(() => {
      if (saved === undefined) delete process.env.TZ;
      else process.env.TZ = saved;
    });

    it.each([
      // The same offset in winter, not after the spring change.
      ["America/New_York", "America/Cancun"],
      ["Europe/Berlin", "America/New_York"],
    ])("from %s to %s show the new zone's days", (from, to) => {
      fc.assert(
        fc.property(planArb, (p) => {
          process.env.TZ = from;
          checkAgainstWhole(p, p.tasks);
          process.env.TZ = to;
          checkAgainstWhole(p, p.tasks);
        }),
        { numRuns: 60 },
      );
    });
  });
});
