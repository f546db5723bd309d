// The writing tools on the real encrypted database, over the realistic seed
// planner: what each call returns or refuses, what it changes in the store
// and on disk, the summaries the user approves, and that a refused call
// leaves everything as it was.
import fc from "fast-check";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";

import { flushDb } from "@/db/persist";
import { addDaysKey, todayKey } from "@/lib/day";
import { DEFAULT_SETTINGS, DIFFICULTY_XP } from "@/lib/domain";
import type { AppStore } from "@/store/create";
import { IMPORT_TABLE_KEYS } from "@/db/import-data";

import { SEED, realisticPlannerText } from "../../../tests/support/seed";
import { openHarness, type StoreHarness } from "../../../tests/support/store-harness";
import { executeToolCall } from "../loop";
import type { ConfirmRequest, ToolResult } from "../types";
import { makeConfirmWriteTools } from "./confirm";
import { makeSafeWriteTools } from "./write";

let h: StoreHarness;
let app: AppStore;
const tools = [...makeSafeWriteTools(() => app.getState()), ...makeConfirmWriteTools(() => app.getState())];
const today = () => todayKey(app.getState().settings.dayStartHour);

beforeAll(async () => {
  h = await openHarness();
  app = h.newStore("en");
  await app.getState().hydrate();
});
afterAll(async () => {
  await h.close();
});
beforeEach(async () => {
  const { uiScale: _memoryOnly, ...settings } = structuredClone(DEFAULT_SETTINGS);
  app.getState().updateSettings(settings);
  expect(await app.getState().importState(realisticPlannerText({ today: todayKey(app.getState().settings.dayStartHour) }))).toBe("ok");
});

type Called = { result: ToolResult; asked: ConfirmRequest | null };

async function call(name: string, args: unknown, answer = true): Promise<Called> {
  let asked: ConfirmRequest | null = null;
  const done = await executeToolCall(
    name,
    JSON.stringify(args),
    { applied: 0 },
    {
      tools,
      confirm: async (request) => {
        asked = request;
        return answer;
      },
    },
  );
  return { result: done.result, asked };
}

const s = () => app.getState();
const task = (id: string) => s().tasks.find((t) => t.id === id);
const DATA_KEYS = [...IMPORT_TABLE_KEYS, "settings", "profile"] as const;
const snapshot = () => JSON.stringify(DATA_KEYS.map((k) => s()[k]));

describe("refusals", () => {
  it.each([
    ["update_task", { id: "missing", sphereId: "no-such-sphere" }, "no task with id missing"],
    ["create_task", { title: "Plan", difficulty: "easy", sphereId: "no-such-sphere" }, "no sphere with id no-such-sphere"],
    ["create_goal", { title: "G", difficulty: "easy", primarySphereId: SEED.spheres.health, secondarySphereIds: [SEED.spheres.growth, "x"] }, "no sphere with id x"],
    ["create_task", { title: "   ", difficulty: "easy" }, "title must not be empty"],
    ["create_task", { title: "Plan", difficulty: "easy", deadline: "2026-02-30T10:00" }, "deadline must be an ISO timestamp"],
    ["create_task", { title: "Plan", difficulty: "easy", deadline: "next friday" }, "deadline must be an ISO timestamp"],
    ["create_task", { title: "Plan", difficulty: "easy", scheduledStart: "2026-05-01" }, "scheduledStart must be an ISO timestamp"],
    ["update_goal", { id: SEED.goals.marathon, deadline: "2026-13-01T10:00:00Z" }, "deadline must be an ISO timestamp"],
    [
      "update_task",
      { id: SEED.tasks.doneRun, title: "Renamed", scheduledStart: "2026-05-01T10:00" },
      "task task-easy-run-done is not open (status: done), cannot set scheduledStart",
    ],
    ["update_task", { id: SEED.tasks.vocab, estimatedMinutes: 12.5 }, "estimatedMinutes must be a whole number"],
    ["update_goal", { id: SEED.goals.marathon, manualProgress: 33.3 }, "manualProgress must be a whole number"],
    ["update_stage", { id: SEED.stages.taper, order: 0.5 }, "order must be a whole number"],
    ["complete_task", { id: SEED.tasks.doneRun }, "task is not open, nothing to complete"],
    ["reopen_task", { id: SEED.tasks.vocab }, "task is not done, nothing to reopen"],
    ["check_in_streak", { id: SEED.tasks.vocab }, "task is not an open streak task with a target, or already checked in today"],
    ["complete_goal", { id: SEED.goals.reading }, "goal is not active, nothing to complete"],
    ["create_plan", { goalId: SEED.goals.spanish, title: "Plan", stageTitles: ["Basics", " "] }, "stageTitles[1] must not be empty"],
    ["create_habit", { title: "Run", sphereId: SEED.spheres.health, cadence: { type: "xPerWeek" } }, "cadence.n is required for xPerWeek"],
    ["create_habit", { title: "Run", sphereId: SEED.spheres.health, cadence: { type: "xPerWeek", n: 2.5 } }, "cadence.n must be a whole number"],
    ["create_habit", { title: "Run", sphereId: SEED.spheres.health, cadence: { type: "xPerWeek", n: 8 } }, "cadence.n must be at most 7"],
    ["update_habit", { id: SEED.habits.read, cadence: { type: "custom" } }, "cadence.days is required for custom"],
    ["update_habit", { id: SEED.habits.read, cadence: { type: "custom", days: [1.5] } }, "cadence.days must be whole numbers"],
    ["update_habit", { id: SEED.habits.read, xpPerCheckIn: 2.5 }, "xpPerCheckIn must be a whole number"],
    ["check_in_habit", { id: SEED.habits.phone }, "habit is negative-polarity, or already checked in today"],
    ["uncheck_habit", { id: SEED.habits.water, dayKey: "2020-01-01" }, "habit was not checked in on 2020-01-01"],
    ["create_block", { start: "2026-05-01T10:00", end: "2026-05-01T09:00", type: "free" }, "end must be after start"],
    ["create_block", { start: "2026-02-30T10:00:00Z", end: "2026-03-01T10:00:00Z", type: "free" }, "start must be an ISO timestamp"],
    ["update_block", { id: "block-morning", title: "Later" }, "a repeating event is changed from the Schedule screen"],
    ["update_block", { id: "block-lunch", end: "2000-01-01T00:00:00Z" }, "end must be after start"],
    ["schedule_task", { taskId: SEED.tasks.doneRun, dayKey: "2026-05-01", startTime: "07:00" }, "task task-easy-run-done is not open (status: done)"],
    ["schedule_task", { taskId: SEED.tasks.vocab, dayKey: "2026-02-30", startTime: "07:00" }, "dayKey must be YYYY-MM-DD"],
    ["schedule_task", { taskId: SEED.tasks.vocab, dayKey: "2026-05-01", startTime: "24:00" }, "startTime must be HH:MM"],
    ["schedule_task", { taskId: SEED.tasks.vocab, dayKey: "2026-05-01", startTime: " 7:05" }, "startTime must be HH:MM"],
    ["create_reward", { title: "Book", category: "bonus", cost: 12.5 }, "cost must be a whole number"],
    ["create_sphere", { name: "  career ", colorKey: "career" }, "a sphere with this name and color already exists (id sph-career), use it"],
    ["create_sphere", { name: " ", colorKey: "growth" }, "name must not be empty"],
    ["claim_quest", { id: "q-none" }, "no quest with id q-none"],
    ["delete_block", { id: "block-morning" }, "a repeating event is deleted from the Schedule screen"],
    ["abandon_goal", { id: SEED.goals.reading }, "goal is completed, not active, cannot abandon it"],
    ["delete_plan", { id: "nope", mode: "unlink" }, "no plan with id nope"],
    ["apply_manual_penalty", { coins: 2.5 }, "coins must be a whole number"],
    ["update_settings", {}, "the patch must not be empty"],
    ["update_settings", { escrow: { enabled: true, payoutPercent: 60 } }, "escrow.payoutPercent must be 50 or 70"],
    ["update_settings", { dayStartHour: 4.5 }, "dayStartHour must be a whole number"],
    ["update_task", { id: SEED.tasks.vocab, notes: null }, "notes must be a string"],
  ])("%s %j → %s, and nothing changes", async (name, args, error) => {
    const before = snapshot();
    const { result } = await call(name, args);
    expect(result.ok).toBe(false);
    if (!result.ok) expect(result.error).toContain(error);
    expect(snapshot()).toBe(before);
  });

  it("a refused call of any tool, with any arguments, leaves the store as it was", async () => {
    const ids = [
      ...Object.values(SEED.tasks),
      ...Object.values(SEED.goals),
      SEED.plan,
      ...Object.values(SEED.stages),
      ...Object.values(SEED.habits),
      "block-morning",
      "block-lunch",
      "missing",
    ];
    const value = fc.oneof(
      fc.constantFrom(...ids),
      fc.constantFrom("", " ", "2026-02-30T10:00", "2026-05-01T10:00", "tomorrow", "25:00", "07:30", "2026-05-01"),
      fc.constantFrom(-1, 0, 0.5, 3, 4.5, 60, 101, 1e9),
      fc.boolean(),
      fc.constant(null),
      fc.array(fc.constantFrom(...ids, 1, 0.5), { maxLength: 3 }),
      fc.record({ type: fc.constantFrom("daily", "xPerWeek", "custom", "weird"), n: fc.constantFrom(0, 2, 2.5, 9) }, { requiredKeys: ["type"] }),
    );
    const calls = fc.tuple(
      fc.constantFrom(...tools.map((t) => t.name)),
      fc.dictionary(
        fc.constantFrom("id", "title", "name", "taskId", "dayKey", "startTime", "deadline", "start", "end", "cost", "order", "cadence", "sphereId", "mode", "coins", "items"),
        value,
      ),
    );
    await fc.assert(
      fc.asyncProperty(calls, async ([name, args]) => {
        const before = snapshot();
        const { result } = await call(name, args);
        if (!result.ok) expect(snapshot(), `${name} ${JSON.stringify(args)}: ${result.error}`).toBe(before);
        else await app.getState().importState(realisticPlannerText({ today: today() }));
      }),
      { numRuns: 150, seed: 20261217 },
    );
  });
});

describe("changes", () => {
  it("tasks, goals, plans and stages change through the store and reach the database", async () => {
    const created = await call("create_task", { title: "Stretch", difficulty: "easy", goalId: "no-such-goal", scheduledStart: "2026-05-01T07:30" });
    expect(created.result.ok).toBe(true);
    const id = (created.result as { data: { id: string } }).data.id;
    expect(task(id)).toMatchObject({ goalId: "no-such-goal", xp: DIFFICULTY_XP.easy, status: "open", kind: "single", scheduledStart: new Date(2026, 4, 1, 7, 30).toISOString() });

    expect((await call("complete_task", { id, quality: "great" })).result).toMatchObject({ ok: true, data: { xpPaid: expect.any(Number) } });
    expect((await call("complete_task", { id })).result).toEqual({ ok: false, error: "task is not open, nothing to complete" });
    expect((await call("reopen_task", { id })).result).toEqual({ ok: true, data: { reversed: true } });

    expect((await call("update_goal", { id: SEED.goals.marathon, clearDeadline: true, deadline: "garbage" })).result.ok).toBe(true);
    expect(s().goals.find((g) => g.id === SEED.goals.marathon)?.deadline).toBeNull();
    expect((await call("archive_goal", { id: SEED.goals.reading })).result.ok).toBe(true);

    const plan = await call("create_plan", { goalId: SEED.goals.spanish, title: "Course", stageTitles: ["A1", "A2", "B1"] });
    const planId = (plan.result as { data: { id: string } }).data.id;
    expect(
      s()
        .stages.filter((x) => x.planId === planId)
        .map((x) => [x.title, x.order, x.status]),
    ).toEqual([
      ["A1", 0, "active"],
      ["A2", 1, "pending"],
      ["B1", 2, "pending"],
    ]);
    const stage = await call("create_stage", { planId: SEED.plan, title: "Race week" });
    expect(stage.result).toMatchObject({ ok: true, data: { order: 3, status: "pending", gating: "parallel" } });
    expect((await call("complete_stage", { id: SEED.stages.base })).result.ok).toBe(true);
    expect((await call("complete_stage", { id: SEED.stages.base })).result).toEqual({ ok: false, error: "stage is already completed" });

    await flushDb();
    expect(await h.query("SELECT goal_id, xp FROM tasks WHERE id = ?", [id])).toEqual([["no-such-goal", DIFFICULTY_XP.easy]]);
    expect(await h.query("SELECT deadline FROM goals WHERE id = ?", [SEED.goals.marathon])).toEqual([[null]]);
    expect(await h.query("SELECT COUNT(*) FROM stages WHERE plan_id = ?", [planId])).toEqual([[3]]);
  });

  it("habits, the schedule, routines, rewards and spheres", async () => {
    const habit = await call("create_habit", { title: "Yoga", sphereId: SEED.spheres.health, cadence: { type: "custom", days: [4, 1, 4], n: 3 } });
    expect(habit.result).toMatchObject({ ok: true, data: { cadence: { type: "custom", days: [1, 4] }, xpPerCheckIn: 5, coinPenalty: 10 } });

    const day = today();
    expect((await call("check_in_habit", { id: SEED.habits.water })).result.ok).toBe(true);
    expect((await call("check_in_habit", { id: SEED.habits.water })).result.ok).toBe(false);
    expect((await call("uncheck_habit", { id: SEED.habits.water, dayKey: day })).asked).toBeNull();
    expect((await call("uncheck_habit", { id: SEED.habits.water, dayKey: day })).result).toEqual({ ok: false, error: `habit was not checked in on ${day}` });

    // A past day cannot be checked in again once undone: the user is asked.
    const yesterday = addDaysKey(day, -1);
    const declined = await call("uncheck_habit", { id: SEED.habits.water, dayKey: yesterday }, false);
    expect(declined.asked?.summary).toBe(`Undo the check-in of "Drink 2 litres of water" on ${yesterday}`);
    expect(declined.result).toEqual({ ok: false, error: "user declined" });
    expect(s().habits.find((x) => x.id === SEED.habits.water)?.checkIns).toContain(yesterday);

    const placed = await call("schedule_task", { taskId: SEED.tasks.vocab, dayKey: "2026-05-01", startTime: "7:05", estimatedMinutes: 25 });
    expect(placed.result).toEqual({ ok: true, data: { id: SEED.tasks.vocab, scheduledStart: new Date(2026, 4, 1, 7, 5).toISOString() } });
    expect(task(SEED.tasks.vocab)?.estimatedMinutes).toBe(25);
    expect((await call("unschedule_task", { taskId: SEED.tasks.doneRun })).result.ok).toBe(true);

    const before = task(SEED.tasks.tutor)?.scheduledStart;
    const failed = await call("schedule_tasks", {
      items: [
        { taskId: SEED.tasks.tutor, dayKey: "2026-05-02", startTime: "09:00" },
        { taskId: SEED.tasks.doneBudget, dayKey: "2026-05-02", startTime: "10:00" },
        { taskId: SEED.tasks.budget, dayKey: "2026-05-02", startTime: "11:00" },
      ],
    });
    expect(failed.result).toEqual({ ok: false, error: `task ${SEED.tasks.doneBudget} is not open` });
    expect(task(SEED.tasks.tutor)?.scheduledStart).toBe(before);
    expect((await call("schedule_tasks", { items: [] })).result).toEqual({ ok: true, data: { scheduled: [] } });

    const applied = await call("apply_routine_to_day", { routineId: SEED.routine, dayKey: "2026-02-30" });
    const blocks = (applied.result as { data: { title: string; start: string; end: string }[] }).data;
    expect(blocks.map((b) => [b.title, b.start, b.end])).toEqual([
      ["Sleep", new Date(2026, 2, 2, 23, 0).toISOString(), new Date(2026, 2, 3, 7, 0).toISOString()],
      ["Focus time", new Date(2026, 2, 2, 9, 0).toISOString(), new Date(2026, 2, 2, 12, 0).toISOString()],
      ["Lunch", new Date(2026, 2, 2, 12, 30).toISOString(), new Date(2026, 2, 2, 13, 30).toISOString()],
    ]);

    expect((await call("create_reward", { title: "Spa", category: "recovery", cost: 50 })).result).toMatchObject({ ok: true, data: { cost: 0, icon: "gift", isRepeatable: true } });
    expect((await call("create_sphere", { name: "Career", colorKey: "growth" })).result.ok).toBe(true);
    expect((await call("create_sphere", { name: "Side project", colorKey: "career" })).result.ok).toBe(true);
    expect((await call("update_sphere", { id: SEED.spheres.career, name: " side PROJECT" })).result).toEqual({
      ok: false,
      error: "another sphere already has this name and color",
    });
    const pricey = await call("create_reward", { title: "Trip", category: "bonus", cost: 1_000_000 });
    expect((await call("redeem_reward", { id: (pricey.result as { data: { id: string } }).data.id })).result).toEqual({ ok: false, error: "not-enough-coins" });
    expect((await call("update_sphere", { id: SEED.spheres.health, name: "  HEALTH " })).result.ok).toBe(true);
    const sphereBefore = s().spheres.find((x) => x.id === SEED.spheres.rest);
    expect((await call("update_sphere", { id: SEED.spheres.rest })).result.ok).toBe(true);
    expect(s().spheres.find((x) => x.id === SEED.spheres.rest)).toBe(sphereBefore);

    await flushDb();
    expect(await h.query("SELECT COUNT(*) FROM blocks WHERE start = ?", [new Date(2026, 2, 2, 9, 0).toISOString()])).toEqual([[1]]);
  });
});

describe("what the user is asked", () => {
  it("applying a routine says how many blocks it adds", () => {
    const apply = tools.find((t) => t.name === "apply_routine_to_day")!;
    expect(apply.summarize!({ routineId: SEED.routine, dayKey: "2026-05-04" })).toBe('Apply routine "Workday" to 2026-05-04: adds 3 blocks');
  });

  it.each([
    // Without a title, the block's local time says which one goes.
    ["delete_block", { id: "block-long-run" }, () => `Delete untitled schedule block (${today()} 07:00 – 08:15)`],
    ["delete_goal", { id: SEED.goals.marathon, mode: "unlink" }, 'Delete goal "Run a half marathon" (its 4 tasks stay)'],
    ["delete_plan", { id: "nope", mode: "delete" }, "Delete plan nope"],
    ["delete_goal", { id: SEED.goals.marathon, mode: "delete" }, 'Delete goal "Run a half marathon" and its 4 tasks with it'],
    ["delete_plan", { id: SEED.plan, mode: "delete" }, 'Delete plan "16-week training plan" and its 4 tasks with it'],
    ["delete_stage", { id: SEED.stages.base, mode: "unlink" }, 'Delete stage "Base building" (its 4 tasks stay)'],
    ["restore_goal", { id: SEED.goals.reading }, 'Restore goal "Read 12 books this year" (takes back its +100 XP bonus and coins)'],
    ["restore_goal", { id: SEED.goals.spanish }, 'Restore goal "Hold a conversation in Spanish"'],
    ["redeem_reward", { id: SEED.rewards.cinema }, 'Redeem "Cinema evening" for 150 coins'],
    ["apply_manual_penalty", { coins: 7 }, "Charge 7 coins"],
    ["update_settings", { dayStartHour: 5, penaltiesEnabled: true }, "Change settings: penaltiesEnabled: false -> true; dayStartHour: 4 -> 5"],
    ["update_settings", { escrow: { payoutPercent: 60, enabled: true } }, 'Change settings: escrow: {"enabled":false,"payoutPercent":50} -> {"enabled":true,"payoutPercent":60}'],
    ["update_settings", {}, "Change settings: "],
  ])("%s %j asks: %s", async (name, args, summary) => {
    const { asked } = await call(name, args, false);
    expect(asked?.summary).toBe(typeof summary === "function" ? summary() : summary);
  });

  it("a slip's summary counts the coins today's cap still allows", async () => {
    app.getState().updateSettings({ penaltiesEnabled: true, penaltyDailyCap: 15 });
    expect((await call("slip_habit", { id: SEED.habits.phone }, false)).asked?.summary).toBe('Record a slip on "Phone in bed after 23:00" (costs 10 coins)');
    expect((await call("slip_habit", { id: SEED.habits.phone })).result).toEqual({ ok: true, data: { coins: 10 } });
    expect((await call("slip_habit", { id: SEED.habits.phone }, false)).asked?.summary).toBe('Record a slip on "Phone in bed after 23:00" (costs 5 coins)');
  });

  it("deleting a goal counts its plans, stages and tasks, and approved it removes them", async () => {
    const tool = tools.find((t) => t.name === "delete_goal")!;
    // The goal, its plan, three stages and the four tasks of the first stage.
    expect(tool.affects!({ id: SEED.goals.marathon, mode: "delete" })).toBe(9);
    expect(tools.find((t) => t.name === "delete_plan")!.affects!({ id: "nope", mode: "delete" })).toBe(0);
    expect((await call("delete_goal", { id: SEED.goals.marathon, mode: "delete" })).result).toEqual({ ok: true, data: { deleted: SEED.goals.marathon, mode: "delete" } });
    expect(s().goals.some((g) => g.id === SEED.goals.marathon)).toBe(false);
    expect(task(SEED.tasks.longRun)).toBeUndefined();
  });

  it("a block in a calendar asks before any change and names the calendar event", async () => {
    const calendar = app.getState().addCalendar({ name: "Work", colorKey: "career", googleCalendarId: "work@example.test" });
    const block = app.getState().addBlock({ start: new Date(2026, 4, 1, 8).toISOString(), end: new Date(2026, 4, 1, 9).toISOString(), type: "free", calendarId: calendar.id });
    // The model sends local time; the card shows it as the user reads a clock, not as the UTC text stored.
    const { asked, result } = await call("update_block", { id: block.id, title: "Stand-up", start: "2026-05-01T08:15" });
    expect(asked?.summary).toBe('Update untitled Google Calendar event: title -> "Stand-up", start -> 2026-05-01 08:15');
    expect(result.ok).toBe(true);
    // Outside a calendar the same summary appears only when a bulk rule asks.
    expect(tools.find((t) => t.name === "update_block")!.summarize!({ id: "block-lunch" })).toBe('Update block "Lunch": no changes');
    expect(s().blocks.find((b) => b.id === block.id)).toMatchObject({ title: "Stand-up", start: new Date(2026, 4, 1, 8, 15).toISOString() });
  });
});
