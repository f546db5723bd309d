// The reminder plan on a fixed clock, in whatever zone the suite runs under:
// expectations are written as local wall times, so days on which the clocks
// change are covered by the zones that change them.
import { describe, expect, it } from "vitest";

import { DEFAULT_NOTIFICATION_PREFS, type NotificationPrefs } from "@/lib/prefs";
import type { Block, Goal, Habit, Plan, Stage, Task } from "@/types/records";

import { recordFixtures } from "../../tests/support/record-fixtures";
import { planKey, planNotifications, type PlannerInput, type Reminder } from "./planner";

const local = (y: number, m: number, d: number, h = 0, mi = 0) => new Date(y, m - 1, d, h, mi).getTime();
const iso = (ms: number) => new Date(ms).toISOString();
const NOW = local(2026, 3, 2, 7, 0);

const off = { enabled: false, time: "10:00" };
function prefs(over: Partial<NotificationPrefs> = {}): NotificationPrefs {
  return {
    ...structuredClone(DEFAULT_NOTIFICATION_PREFS),
    enabled: true,
    task: { before: false, beforeMinutes: 10, atStart: false },
    deadline: off,
    streak: off,
    dailyPlan: off,
    dailyReview: off,
    finishLine: off,
    comeback: { enabled: false },
    ...over,
  };
}

function task(id: string, over: Partial<Task> = {}): Task {
  return {
    ...recordFixtures(id).tasks,
    id,
    title: id,
    kind: "single",
    status: "open",
    parentTaskId: null,
    stageId: null,
    goalId: null,
    deadline: null,
    scheduledStart: null,
    completedAt: null,
    checkIns: [],
    windowStart: null,
    windowEnd: null,
    deletedAt: null,
    ...over,
  };
}

function input(over: Partial<PlannerInput> = {}): PlannerInput {
  return { tasks: [], blocks: [], habits: [], goals: [], stages: [], plans: [], dayStartHour: 4, locale: "en", timeFormat: "24h", paused: false, lastOpenedAt: null, ...over };
}

const view = (plan: Reminder[]) => plan.map((r) => [r.kind, r.id.slice(r.kind.length + 1, r.id.length - r.at.length - 1), r.at, r.title, r.body]);

describe("task and block starts", () => {
  it.each([
    ["starting in 5 minutes with a 10-minute lead: only the start", NOW + 5 * 60_000, ["taskStart"]],
    ["starting 7 days and 5 minutes from now: only the lead", NOW + 7 * 86_400_000 + 5 * 60_000, ["taskBefore"]],
    ["starting in an hour: both", NOW + 3_600_000, ["taskBefore", "taskStart"]],
  ])("a task %s", (_name, start, kinds) => {
    const plan = planNotifications(input({ tasks: [task("run", { scheduledStart: iso(start) })] }), prefs({ task: { before: true, beforeMinutes: 10, atStart: true } }), NOW);
    expect(plan.map((r) => r.kind)).toEqual(kinds);
  });

  it("a block on its task's own start adds nothing; a block of a done task none; a plain block its type's name", () => {
    const start = iso(NOW + 3_600_000);
    const block = (id: string, over: Partial<Block>): Block => ({
      ...recordFixtures(id).blocks,
      id,
      start,
      end: iso(NOW + 7_200_000),
      isRecurring: false,
      recurrenceRule: null,
      seriesId: null,
      allDay: null,
      title: null,
      taskId: null,
      habitId: null,
      type: "free",
      deletedAt: null,
      ...over,
    });
    const plan = planNotifications(
      input({
        tasks: [task("run", { scheduledStart: start }), task("done", { status: "done" })],
        blocks: [
          block("b1", { taskId: "run", type: "task" }),
          block("b2", { taskId: "done", type: "task" }),
          block("b3", { start: iso(NOW + 2 * 3_600_000), end: iso(NOW + 3 * 3_600_000) }),
        ],
      }),
      prefs({ task: { before: true, beforeMinutes: 10, atStart: true } }),
      NOW,
    );
    expect(view(plan)).toEqual([
      ["taskBefore", "task:run", iso(NOW + 50 * 60_000), "In 10 min: run", "Starts at 08:00"],
      ["taskStart", "task:run", start, "run", "Time to start"],
      ["taskBefore", "block:b3", iso(NOW + 110 * 60_000), "In 10 min: Free time", "Starts at 09:00"],
      ["taskStart", "block:b3", iso(NOW + 2 * 3_600_000), "Free time", "Time to start"],
    ]);
  });
});

describe("deadlines", () => {
  it("a task due today at 09:00 gets no reminder at 10:00; a goal due today does", () => {
    const goal: Goal = { ...recordFixtures("g").goals, id: "g", title: "Marathon", status: "active", deadline: iso(local(2026, 3, 2, 12)), deletedAt: null };
    const plan = planNotifications(
      input({ tasks: [task("report", { deadline: iso(local(2026, 3, 2, 9)) })], goals: [goal] }),
      prefs({ deadline: { enabled: true, time: "10:00" } }),
      NOW,
    );
    expect(view(plan)).toEqual([["deadline", "goal:g", iso(local(2026, 3, 2, 10)), "Due today: Marathon", "Goal deadline"]]);
  });
});

describe("daily reminders", () => {
  it("the morning plan counts and shortens; an empty day draws from its pool; a review at 01:00 lands on the next date", () => {
    const day3 = (h: number) => iso(local(2026, 3, 3, h));
    const tasks = [task("Write report", { deadline: day3(12) }), task("Call the bank", { scheduledStart: day3(14) }), task("Pay rent", { deadline: day3(18) })];
    const plan = planNotifications(input({ tasks }), prefs({ dailyPlan: { enabled: true, time: "08:00" }, dailyReview: { enabled: true, time: "01:00" } }), NOW);
    const morning = plan.filter((r) => r.kind === "dailyPlan");
    // Today's 08:00 is still ahead; the eighth day's lies past the horizon, or on it where the clocks sprang forward that week.
    const inWindow = Array.from({ length: 8 }, (_, i) => local(2026, 3, 2 + i, 8)).filter((t) => t > NOW && t <= NOW + 7 * 86_400_000);
    expect(morning.map((r) => r.at)).toEqual(inWindow.map(iso));
    expect(morning.find((r) => r.at === day3(8))?.body).toBe("3 tasks: Write report, Call the bank, +1");
    const review = plan.filter((r) => r.kind === "dailyReview");
    expect(review.map((r) => new Date(r.at).getDate()).slice(0, 6)).toEqual([3, 4, 5, 6, 7, 8]);
    expect(review.every((r) => new Date(r.at).getHours() === 1)).toBe(true);
  });

  it("keeps the wall-clock time across the days the clocks change", () => {
    const plan = planNotifications(input(), prefs({ dailyPlan: { enabled: true, time: "08:00" } }), local(2026, 3, 26, 9));
    expect(plan.map((r) => [new Date(r.at).getHours(), new Date(r.at).getMinutes()])).toEqual(Array.from({ length: 7 }, () => [8, 0]));
  });

  it("comebacks follow the last opening by two and five days, and need one", () => {
    const p = prefs({ comeback: { enabled: true }, dailyPlan: { enabled: false, time: "08:00" } });
    expect(planNotifications(input(), p, NOW)).toEqual([]);
    const plan = planNotifications(input({ lastOpenedAt: iso(local(2026, 3, 1, 20)) }), p, NOW);
    expect(plan.map((r) => [r.id.split(":")[1], r.at])).toEqual([
      ["after2", iso(local(2026, 3, 3, 12))],
      ["after5", iso(local(2026, 3, 6, 12))],
    ]);
  });
});

describe("finish line", () => {
  it("two stages at 90 % active on the same day: the smaller id wins both days; their goal is no candidate", () => {
    const goal: Goal = { ...recordFixtures("g").goals, id: "g", status: "active", progressMode: "auto", deletedAt: null };
    const plan: Plan = { ...recordFixtures("p").plans, id: "p", goalId: "g", status: "active", deletedAt: null };
    const touched = iso(local(2026, 3, 1, 15));
    const stage = (id: string, order: number): Stage => ({
      ...recordFixtures(id).stages,
      id,
      title: `Stage ${id}`,
      planId: "p",
      order,
      status: "active",
      gating: "parallel",
      updatedAt: touched,
      deletedAt: null,
    });
    const tasks = ["a", "b"].flatMap((s) => Array.from({ length: 10 }, (_, i) => task(`${s}${i}`, { stageId: `s-${s}`, status: i < 9 ? "done" : "open", updatedAt: touched })));
    const result = planNotifications(
      input({ goals: [goal], plans: [plan], stages: [stage("s-b", 1), stage("s-a", 0)], tasks }),
      prefs({ finishLine: { enabled: true, time: "18:00" } }),
      NOW,
    );
    expect(result.map((r) => [r.id.split(":").slice(1, 3).join(":"), r.at])).toEqual([
      ["stage:s-a", iso(local(2026, 3, 2, 18))],
      ["stage:s-a", iso(local(2026, 3, 4, 18))],
    ]);
    expect(result[0].body).toContain('"Stage s-a"');
    expect(result[0].body).toContain("90%");
  });
});

describe("the whole plan", () => {
  it("is empty while paused, keeps the 60 earliest with ids in order on ties, and re-plans to the same text", () => {
    const p = prefs({ task: { before: false, beforeMinutes: 10, atStart: true } });
    const tasks = Array.from({ length: 70 }, (_, i) => task(`t${String(i).padStart(2, "0")}`, { scheduledStart: iso(NOW + (1 + (i % 35)) * 3_600_000) }));
    expect(planNotifications(input({ tasks, paused: true }), p, NOW)).toEqual([]);
    const plan = planNotifications(input({ tasks }), p, NOW);
    expect(plan).toHaveLength(60);
    expect(plan.slice(0, 2).map((r) => r.id.split(":")[2])).toEqual(["t00", "t35"]);
    expect(plan.at(-1)!.at).toBe(iso(NOW + 30 * 3_600_000));
    expect(planKey(planNotifications(input({ tasks }), p, NOW + 1_000))).toBe(planKey(plan));
  });

  it("streaks list due, unchecked habits and open streak tasks inside their window", () => {
    const habit = (id: string, over: Partial<Habit>): Habit => ({
      ...recordFixtures(id).habits,
      id,
      title: id,
      isArchived: false,
      polarity: "positive",
      cadence: { type: "daily" },
      checkIns: [],
      deletedAt: null,
      ...over,
    });
    const plan = planNotifications(
      input({
        habits: [
          habit("Read", {}),
          habit("Walk", {}),
          habit("Stretch", { checkIns: ["2026-03-02"] }),
          habit("Smoke", { polarity: "negative" }),
          habit("Old", { isArchived: true }),
        ],
        tasks: [task("Plank", { kind: "streak", windowStart: "2026-03-01", windowEnd: "2026-03-02" }), task("Later", { kind: "streak", windowStart: "2026-03-05" })],
      }),
      prefs({ streak: { enabled: true, time: "21:00" } }),
      NOW,
    );
    expect(plan.slice(0, 3).map((r) => [r.at, r.body])).toEqual([
      [iso(local(2026, 3, 2, 21)), "Read, Walk, Plank"],
      [iso(local(2026, 3, 3, 21)), "Read, Walk, Stretch"],
      [iso(local(2026, 3, 4, 21)), "Read, Walk, Stretch"],
    ]);
    expect(plan[3].body).toBe("Read, Walk, Stretch, +1");
  });
});
