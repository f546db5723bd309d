import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { initialData } from "@/store/create";

import { blockWith, entryWith, goalWith, habitWith, planWith, settingsWith, stageWith, taskWith } from "../../../tests/support/agent-fixtures";
import { recordFixtures } from "../../../tests/support/record-fixtures";
import { executeToolCall, serializeToolResult } from "../loop";
import type { ToolResult } from "../types";
import { makeReadTools, type ReadState } from "./read";

let state: ReadState;
const tools = makeReadTools(() => state);

async function call(name: string, args: Record<string, unknown> = {}): Promise<ToolResult> {
  const done = await executeToolCall(name, JSON.stringify(args), { applied: 0 }, { tools, confirm: async () => false });
  return done.result;
}
async function data<T = { items: { id: string }[]; total: number }>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  const result = await call(name, args);
  if (!result.ok) throw new Error(`${name} failed: ${result.error}`);
  return result.data as T;
}
const ids = (page: { items: { id: string }[] }) => page.items.map((i) => i.id);

beforeEach(() => {
  const base = initialData("en");
  state = { ...base, settings: settingsWith({ dayStartHour: 4 }) };
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-10-05T12:00:00"));
});
afterEach(() => {
  vi.useRealTimers();
});

it("lists the fifteen tools in their order, each safe and never writing", () => {
  expect(tools.map((t) => t.name)).toEqual([
    "list_tasks",
    "get_task",
    "list_goals",
    "get_goal",
    "list_habits",
    "get_habit",
    "list_schedule",
    "get_day_load",
    "list_free_slots",
    "list_rewards",
    "list_routines",
    "list_quests",
    "list_spheres",
    "get_stats",
    "get_settings",
  ]);
  expect(tools.every((t) => t.risk === "safe" && !t.affects && !t.needsConfirm && !t.endsTurn)).toBe(true);
});

describe("limit and total", () => {
  beforeEach(() => {
    state.tasks = Array.from({ length: 73 }, (_, i) => taskWith({ id: `t${i}` }));
  });
  it.each([
    [{}, 50],
    [{ limit: 200 }, 73],
    [{ limit: 2.5 }, 2],
  ])("%j returns %i of 73", async (args, count) => {
    const page = await data("list_tasks", args);
    expect(page.items).toHaveLength(count);
    expect(page.total).toBe(73);
  });
  it.each([
    [0, "limit must be >= 1"],
    [201, "limit must be <= 200"],
    ["5", "limit must be a number"],
  ])("refuses limit %j", async (limit, error) => {
    expect(await call("list_tasks", { limit })).toEqual({ ok: false, error });
  });
});

describe("list_tasks", () => {
  beforeEach(() => {
    state.tasks = [
      // 01:30 on 5 October before a day start of 4 belongs to 4 October.
      taskWith({ id: "night", title: "Night Shift", scheduledStart: "2026-10-05T01:30:00" }),
      taskWith({ id: "scheduled-in", deadline: "2026-10-20T12:00:00.000Z", scheduledStart: "2026-10-06T09:00:00" }),
      taskWith({ id: "undated", status: "done" }),
    ].map((t) => ({ ...t, scheduledStart: t.scheduledStart ? new Date(t.scheduledStart).toISOString() : null }));
  });
  it.each([
    [{ fromDayKey: "2026-10-04" }, ["night"]],
    [{ fromDayKey: "2026-10-05" }, []],
    [{ fromDayKey: "2026-10-06", toDayKey: "2026-10-07" }, ["scheduled-in"]],
    [{ fromDayKey: "2026-10-07", toDayKey: "2026-10-01" }, []],
    [{ fromDayKey: "2026-01-01", toDayKey: "2026-12-31" }, ["night", "scheduled-in"]],
    [{ toDayKey: "2026-10-04" }, ["night", "scheduled-in", "undated"]],
    [{ query: "SHIFT" }, ["night"]],
    [{ status: "done" }, ["undated"]],
    [{ goalId: "" }, ["night", "scheduled-in", "undated"]],
  ])("%j lists %j", async (args, expected) => {
    expect(ids(await data("list_tasks", args))).toEqual(expected);
  });
  it.each([
    [{ fromDayKey: "2026-02-30" }, "fromDayKey must be YYYY-MM-DD"],
    [{ fromDayKey: "tomorrow", toDayKey: "nope" }, "fromDayKey must be YYYY-MM-DD"],
    [{ fromDayKey: "2026-10-01", toDayKey: "2026-13-01" }, "toDayKey must be YYYY-MM-DD"],
    [{ toDayKey: "10/04/2026" }, "toDayKey must be YYYY-MM-DD"],
  ])("%j fails with %j", async (args, error) => {
    expect(await call("list_tasks", args)).toEqual({ ok: false, error });
  });
});

describe("lookups by id", () => {
  it("gives a task with the live tasks that name it as parent, in store order", async () => {
    state.tasks = [
      taskWith({ id: "b", parentTaskId: "p" }),
      taskWith({ id: "p", subtasks: [] }),
      taskWith({ id: "other", parentTaskId: "q" }),
      taskWith({ id: "a", parentTaskId: "p", status: "done" }),
      taskWith({ id: "gone", parentTaskId: "p", deletedAt: "2026-10-01T00:00:00.000Z" }),
    ];
    const task = await data<{ id: string; subtasks: { id: string }[] }>("get_task", { id: "p" });
    expect(task.id).toBe("p");
    expect(task.subtasks.map((s) => s.id)).toEqual(["b", "a"]);
  });
  it.each([
    ["get_task", "no task with id x-1 "],
    ["get_goal", "no goal with id x-1 "],
    ["get_habit", "no habit with id x-1 "],
  ])("%s fails for an unknown id", async (name, error) => {
    expect(await call(name, { id: "x-1 " })).toEqual({ ok: false, error });
  });
  it("gives a goal with all its plans and their stages interleaved by order", async () => {
    state.goals = [goalWith({ id: "g" })];
    state.plans = [planWith({ id: "p1", goalId: "g", status: "archived" }), planWith({ id: "x", goalId: "other" }), planWith({ id: "p2", goalId: "g" })];
    state.stages = [
      stageWith({ id: "p2-1", planId: "p2", order: 1 }),
      stageWith({ id: "p1-2", planId: "p1", order: 2 }),
      stageWith({ id: "x-0", planId: "x", order: 0 }),
      stageWith({ id: "p1-1", planId: "p1", order: 1 }),
    ];
    const goal = await data<{ plans: { id: string }[]; stages: { id: string }[] }>("get_goal", { id: "g" });
    expect(goal.plans.map((p) => p.id)).toEqual(["p1", "p2"]);
    expect(goal.stages.map((s) => s.id)).toEqual(["p2-1", "p1-1", "p1-2"]);
  });
});

describe("habits", () => {
  it("lists only archived habits when asked, each with today's streak instead of the stored one", async () => {
    const daily = { type: "daily" } as const;
    state.habits = [
      habitWith({ id: "active", cadence: daily as never, checkIns: ["2026-10-03", "2026-10-04", "2026-10-05"], currentStreak: 99 }),
      habitWith({ id: "old", isArchived: true, cadence: daily as never, checkIns: ["2026-10-04", "2026-10-05"], currentStreak: 99 }),
    ];
    const archived = await data<{ items: { id: string; currentStreak: number }[] }>("list_habits", { archived: true });
    expect(archived.items.map((h) => [h.id, h.currentStreak])).toEqual([["old", 2]]);
    const habit = await data<{ currentStreak: number }>("get_habit", { id: "active" });
    expect(habit.currentStreak).toBe(3);
    expect(state.habits[0].currentStreak).toBe(99);
  });
});

describe("list_schedule", () => {
  beforeEach(() => {
    state.blocks = [
      blockWith({ id: "later", start: new Date("2026-10-05T18:00:00").toISOString(), end: new Date("2026-10-05T19:00:00").toISOString() }),
      blockWith({
        id: "series",
        isRecurring: true,
        recurrenceRule: "FREQ=DAILY",
        start: new Date("2026-09-28T07:00:00").toISOString(),
        end: new Date("2026-09-28T08:00:00").toISOString(),
      }),
      blockWith({ id: "all-day", allDay: true, start: "2026-10-05T00:00:00.000Z", end: "2026-10-06T00:00:00.000Z" }),
    ];
  });
  it("lists a day's series occurrence with the series id, the all-day block of that date, earliest first", async () => {
    const page = await data<{ items: { id: string; start: string }[]; total: number }>("list_schedule", { fromDayKey: "2026-10-05" });
    expect(page.items.map((b) => b.id)).toEqual(["all-day", "series", "later"]);
    expect(new Date(page.items[1].start).getHours()).toBe(7);
  });
  it("lists each day of a range once per occurrence", async () => {
    const page = await data("list_schedule", { fromDayKey: "2026-10-05", toDayKey: "2026-10-07" });
    expect(ids(page).filter((id) => id === "series")).toHaveLength(3);
  });
  it("lists nothing, and does not fail, for a key that is not a date", async () => {
    expect(await data("list_schedule", { fromDayKey: "tomorrow" })).toEqual({ items: [], total: 0 });
  });
});

describe("ranges of day loads and free slots", () => {
  it.each([
    ["get_day_load", { fromDayKey: "2026-10-01", toDayKey: "2026-11-30" }, "range too wide: 61 days, max 60"],
    ["list_free_slots", { fromDayKey: "2026-10-01", toDayKey: "2026-11-30", minutes: 30 }, "range too wide: 61 days, max 60"],
    ["get_day_load", { fromDayKey: "2026-10-05", toDayKey: "2026-10-04" }, "toDayKey must not be before fromDayKey"],
    ["list_free_slots", { fromDayKey: "2026-10-05", toDayKey: "x", minutes: 30 }, "toDayKey must be YYYY-MM-DD"],
  ])("%s %j fails with %j", async (name, args, error) => {
    expect(await call(name, args)).toEqual({ ok: false, error });
  });
  it("gives one load per day and no total", async () => {
    state.tasks = [taskWith({ id: "t", difficulty: "hard", scheduledStart: new Date("2026-10-05T10:00:00").toISOString() })];
    const one = await data<{ items: unknown[] }>("get_day_load", { fromDayKey: "2026-10-05" });
    expect(one).toEqual({ items: [{ dayKey: "2026-10-05", weight: 5, norm: state.settings.dailyNormWeight, state: "under", taskCount: 1, restPresent: false }] });
    const sixty = await data<{ items: unknown[] }>("get_day_load", { fromDayKey: "2026-10-01", toDayKey: "2026-11-29" });
    expect(sixty.items).toHaveLength(60);
  });
});

describe("list_free_slots", () => {
  const local = (hhmm: string) => new Date(`2026-10-05T${hhmm}:00`).toISOString();
  beforeEach(() => {
    state.tasks = [taskWith({ id: "t", scheduledStart: local("10:00"), estimatedMinutes: null })];
    state.blocks = [blockWith({ id: "rest", type: "rest", start: local("13:00"), end: local("14:00") })];
  });
  const slots = async (args: Record<string, unknown>) =>
    (await data<{ items: { start: string; end: string; minutes: number }[] }>("list_free_slots", { fromDayKey: "2026-10-05", minutes: 30, ...args })).items.map(
      (s) => `${new Date(s.start).toTimeString().slice(0, 5)}-${new Date(s.end).toTimeString().slice(0, 5)}`,
    );
  it.each([
    [{ earliestHour: 2, latestHour: 16 }, ["04:00-10:00", "11:00-13:00", "14:00-16:00"]],
    [{ earliestHour: 9, latestHour: 16, avoidRest: false }, ["09:00-10:00", "11:00-16:00"]],
    [{ earliestHour: 12, latestHour: 12 }, []],
    [{ earliestHour: 4, latestHour: 3 }, []],
  ])("%j gives %j", async (args, expected) => {
    expect(await slots(args)).toEqual(expected);
  });
  it("treats each occurrence of a daily series as busy", async () => {
    state.blocks = [
      blockWith({
        id: "s",
        isRecurring: true,
        recurrenceRule: "FREQ=DAILY",
        start: new Date("2026-09-01T15:00:00").toISOString(),
        end: new Date("2026-09-01T16:00:00").toISOString(),
      }),
    ];
    expect(await slots({ earliestHour: 14, latestHour: 18 })).toEqual(["14:00-15:00", "16:00-18:00"]);
  });
});

describe("the other lists", () => {
  it("filters rewards, routines, spheres and quests", async () => {
    const f = recordFixtures("x");
    state.rewards = [
      { ...f.rewards, id: "r1", category: "bonus" },
      { ...f.rewards, id: "r2", category: "recovery" },
    ];
    state.routines = [
      { ...f.routines, id: "w", title: "Workday" },
      { ...f.routines, id: "s", title: "Sunday" },
    ];
    state.spheres = [
      { ...f.spheres, id: "a", isArchived: false },
      { ...f.spheres, id: "z", isArchived: true },
    ];
    expect(ids(await data("list_rewards", { category: "recovery" }))).toEqual(["r2"]);
    expect(ids(await data("list_routines", { query: "workD" }))).toEqual(["w"]);
    expect(ids(await data("list_spheres"))).toEqual(["a"]);
    expect(ids(await data("list_spheres", { archived: true }))).toEqual(["z"]);
  });
});

describe("get_stats and get_settings", () => {
  beforeEach(() => {
    state.ledger = [
      entryWith({ id: "1", occurredAt: "2026-01-01T10:00:00.000Z", xpDelta: 600, coinDelta: 60 }),
      entryWith({ id: "2", occurredAt: "2026-06-01T10:00:00.000Z", xpDelta: 50, coinDelta: -20 }),
      entryWith({ id: "3", occurredAt: "2026-06-02T10:00:00.000Z", xpDelta: 30, coinDelta: 0, status: "held" }),
    ];
  });
  it("gives window figures equal to lifetime ones without bounds", async () => {
    expect(await data("get_stats")).toEqual({ totalXp: 650, totalCoinsEarned: 60, coinsSpent: 20, coinsInWindow: 40, heldXp: 30, level: 2, coinBalanceTotal: 40 });
  });
  it("keeps level and balance lifetime inside a window", async () => {
    expect(await data("get_stats", { fromIso: "2026-05-01T00:00:00.000Z", toIso: "2026-06-02T10:00:00.000Z" })).toEqual({
      totalXp: 50,
      totalCoinsEarned: 0,
      coinsSpent: 20,
      coinsInWindow: -20,
      heldXp: 0,
      level: 2,
      coinBalanceTotal: 40,
    });
  });
  it("shows the locale beside the settings' own fields", async () => {
    state.locale = "uk";
    const settings = await data<Record<string, unknown>>("get_settings");
    expect(settings).toMatchObject({ locale: "uk", dayStartHour: 4, dailyNormWeight: state.settings.dailyNormWeight });
  });
});

it("lets no secret the app holds reach any tool result", async () => {
  const f = recordFixtures("secret");
  // Every list filled, with a Google link, a sync session and an agent key lying around in the state as well.
  const leaky = state as ReadState & Record<string, unknown>;
  Object.assign(leaky, {
    googleLinks: [f.googleLinks],
    syncState: { session: "sync-session-secret", dek: "data-key-secret" },
    agentKey: "sk-or-v1-agent-key-secret",
    tasks: [taskWith({ id: "t", deadline: "2026-10-05T10:00:00.000Z", scheduledStart: "2026-10-05T10:00:00.000Z" })],
    goals: [goalWith({ id: "g" })],
    habits: [habitWith({ id: "h" })],
    blocks: [blockWith({ id: "b", start: "2026-10-05T10:00:00.000Z", end: "2026-10-05T11:00:00.000Z" })],
    rewards: [f.rewards],
    routines: [f.routines],
    spheres: [{ ...f.spheres, isArchived: false }],
    quests: [f.quests],
    ledger: [f.ledger],
  });
  const args: Record<string, Record<string, unknown>> = {
    get_task: { id: "t" },
    get_goal: { id: "g" },
    get_habit: { id: "h" },
    list_schedule: { fromDayKey: "2026-10-05" },
    get_day_load: { fromDayKey: "2026-10-05" },
    list_free_slots: { fromDayKey: "2026-10-05", minutes: 15 },
  };
  for (const tool of tools) {
    const result = await call(tool.name, args[tool.name] ?? {});
    expect(result.ok, tool.name).toBe(true);
    const text = serializeToolResult(result);
    for (const secret of [f.googleLinks.refreshToken, "sync-session-secret", "data-key-secret", "sk-or-v1-agent-key-secret"]) {
      expect(text, tool.name).not.toContain(secret);
    }
  }
});
