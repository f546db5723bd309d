// Task actions on the real database: payouts with escrow, readiness of the
// stage, plan and goal, recurring copies, the undo window, streak check-ins
// and deletion. Every case ends with memory and disk in agreement.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { flushDb } from "@/db/persist";

import type { AppStore } from "./create";
import { openHarness, reloadSides, type StoreHarness } from "../../tests/support/store-harness";

// Every case runs on the real database through its own process: room for a busy machine.
vi.setConfig({ testTimeout: 30_000, hookTimeout: 30_000 });

let harness: StoreHarness;
let store: AppStore;

beforeEach(async () => {
  // Only the clock is faked; the database harness keeps its real timers.
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(2025, 2, 12, 10, 0)); // Wednesday 12 March 2025, 10:00 local
  harness = await openHarness();
  store = harness.newStore("en");
  await store.getState().hydrate();
});

afterEach(async () => {
  vi.useRealTimers();
  await harness.close();
});

async function expectMemoryOnDisk(): Promise<void> {
  const { memory, disk } = await reloadSides(harness, store);
  expect(disk).toEqual(memory);
}

async function setEscrow(enabled: boolean, payoutPercent = 50): Promise<void> {
  const escrow = { enabled, payoutPercent };
  store.setState({ settings: { ...store.getState().settings, escrow } });
  await harness.execute("UPDATE settings SET escrow = ?", [JSON.stringify(escrow)]);
}

function sphereId(colorKey = "career"): string {
  return store.getState().spheres.find((s) => s.colorKey === colorKey)!.id;
}

/** Goal "Run" with one plan of the given stages. */
function goalWithStages(titles: string[]) {
  const s = store.getState();
  const goal = s.addGoal({ title: "Run", primarySphereId: sphereId("health"), difficulty: "hard", createPlan: true, planStages: titles });
  const plan = store.getState().plans.find((p) => p.goalId === goal.id)!;
  const stages = store.getState().stages.filter((st) => st.planId === plan.id);
  return { goal, plan, stages };
}

function entriesOf(taskId: string) {
  return store.getState().ledger.filter((e) => e.sourceId === taskId);
}

describe("completeTask payouts", () => {
  it.each([
    { name: "25 XP in a stage, escrow 50 %", xp: 25, inStage: true, escrow: true, paid: [13, 5], held: 12 },
    { name: "0 XP in a stage, escrow on", xp: 0, inStage: true, escrow: true, paid: [0, 0], held: 0 },
    { name: "25 XP outside any stage, escrow on", xp: 25, inStage: false, escrow: true, paid: [25, 5], held: 0 },
    { name: "25 XP in a stage, escrow off", xp: 25, inStage: true, escrow: false, paid: [25, 5], held: 0 },
  ])("$name", async ({ xp, inStage, escrow, paid, held }) => {
    await setEscrow(escrow);
    const { goal, stages } = goalWithStages(["S"]);
    const task = store.getState().addTask({ title: "t", difficulty: "medium", xp, stageId: inStage ? stages[0].id : null });
    const result = store.getState().completeTask(task.id, "great")!;
    expect([result.xpPaid, result.coinsPaid, result.xpHeld]).toEqual([paid[0], paid[1], held]);
    const entries = entriesOf(task.id);
    expect(entries.map((e) => [e.status, e.xpDelta, e.coinDelta])).toEqual(
      held > 0
        ? [
            ["paid", paid[0], paid[1]],
            ["held", held, 0],
          ]
        : [["paid", paid[0], paid[1]]],
    );
    for (const e of entries) {
      expect(e.note).toBe(inStage ? `stage:${stages[0].id}` : null);
      // Without a sphere of its own, a task in a stage counts for the goal and its primary sphere.
      expect([e.goalId, e.sphereId]).toEqual(inStage ? [goal.id, goal.primarySphereId] : [null, null]);
    }
    expect(store.getState().tasks.find((t) => t.id === task.id)).toMatchObject({ status: "done", quality: "great" });
    await expectMemoryOnDisk();
  });

  it("reports a level-up and a second completion does not apply", () => {
    const task = store.getState().addTask({ title: "big", difficulty: "epic", xp: 500 });
    const result = store.getState().completeTask(task.id)!;
    expect(result).toMatchObject({ levelBefore: 1, levelAfter: 2, leveledUp: true, streakJustCompleted: false });
    expect(store.getState().completeTask(task.id)).toBeNull();
    expect(store.getState().completeTask("missing")).toBeNull();
  });
});

describe("readiness after a completion", () => {
  it("reports the stage with all held XP, then the plan and the goal when they can close", async () => {
    await setEscrow(true);
    const { goal, plan, stages } = goalWithStages(["S"]);
    const a = store.getState().addTask({ title: "a", difficulty: "medium", stageId: stages[0].id });
    const b = store.getState().addTask({ title: "b", difficulty: "medium", stageId: stages[0].id });
    const skipped = store.getState().addTask({ title: "c", difficulty: "easy", stageId: stages[0].id });
    store.getState().updateTask(skipped.id, { status: "skipped" });
    store.getState().addTask({ title: "repeats", difficulty: "easy", stageId: stages[0].id, kind: "recurring", recurrenceRule: "daily" });

    const first = store.getState().completeTask(a.id)!;
    expect(first.stageReadyToComplete).toBeUndefined();
    const last = store.getState().completeTask(b.id)!;
    expect(last.stageReadyToComplete?.stage.id).toBe(stages[0].id);
    expect(last.stageReadyToComplete?.heldToRelease).toBe(24); // 12 earlier + 12 from this very completion
    expect(last.planReadyToComplete?.id).toBe(plan.id);
    expect(last.goalReadyToComplete?.id).toBe(goal.id);
    await expectMemoryOnDisk();
  });

  it("reports no goal while it has another active plan, and no plan while another stage is open", () => {
    const { goal, stages } = goalWithStages(["S", "T"]);
    store.getState().addPlan({ goalId: goal.id, title: "second" });
    const task = store.getState().addTask({ title: "a", difficulty: "easy", stageId: stages[0].id });
    const result = store.getState().completeTask(task.id)!;
    expect(result.stageReadyToComplete?.stage.id).toBe(stages[0].id);
    expect(result.planReadyToComplete).toBeUndefined();
    expect(result.goalReadyToComplete).toBeUndefined();
  });
});

describe("recurring tasks", () => {
  it("makes the next occurrence once, also after an undo and a second completion", async () => {
    const friday = new Date(2025, 2, 14, 18, 0).toISOString();
    const task = store.getState().addTask({ title: "Standup notes", difficulty: "easy", kind: "recurring", recurrenceRule: "weekdays", deadline: friday });
    expect(task.deadline).toBe(friday);
    store.getState().completeTask(task.id);
    const monday = new Date(2025, 2, 17, 18, 0).toISOString();
    const copies = () => store.getState().tasks.filter((t) => t.id !== task.id && t.title === "Standup notes");
    expect(copies().map((c) => [c.deadline, c.status])).toEqual([[monday, "open"]]);

    expect(store.getState().reopenTask(task.id)).toEqual({ reversed: true });
    store.getState().completeTask(task.id);
    expect(copies()).toHaveLength(1);
    expect(store.getState().tasks.find((t) => t.id === task.id)!.status).toBe("done");
    await expectMemoryOnDisk();
  });

  it("aligns a new recurring task without dates to the rule's first day at 23:59", () => {
    vi.setSystemTime(new Date(2025, 2, 15, 10, 0)); // Saturday
    const task = store.getState().addTask({ title: "r", difficulty: "easy", kind: "recurring", recurrenceRule: "weekdays" });
    expect(task.deadline).toBe(new Date(2025, 2, 17, 23, 59).toISOString());
  });
});

describe("reopenTask", () => {
  it.each([
    { after: 23 * 3_600_000, reversed: true },
    { after: 86_400_000, reversed: true },
    { after: 25 * 3_600_000, reversed: false },
  ])("reopened $after ms after completion: reversed $reversed", async ({ after, reversed }) => {
    await setEscrow(true);
    const { stages } = goalWithStages(["S"]);
    const task = store.getState().addTask({ title: "t", difficulty: "medium", stageId: stages[0].id });
    store.getState().completeTask(task.id);
    vi.setSystemTime(Date.now() + after);
    expect(store.getState().reopenTask(task.id)).toEqual({ reversed });
    const entries = entriesOf(task.id);
    if (reversed) {
      expect(entries.map((e) => [e.sourceType, e.status, e.xpDelta, e.coinDelta])).toEqual([
        ["task", "paid", 13, 5],
        ["reversal", "paid", -13, -5],
      ]);
      await flushDb();
      expect(await harness.query("SELECT count(*) FROM ledger WHERE deleted_at IS NOT NULL")).toEqual([[1]]);
    } else {
      expect(entries.map((e) => e.status)).toEqual(["paid", "held"]);
    }
    expect(store.getState().tasks.find((t) => t.id === task.id)).toMatchObject({ status: "open", completedAt: null });
    expect(store.getState().reopenTask(task.id)).toBeNull();
    await expectMemoryOnDisk();
  });

  it("undoes a streak task's completing payout, not its first check-in", async () => {
    const task = store.getState().addTask({ title: "Run 3 days", difficulty: "medium", kind: "streak", targetCount: 3 });
    const day1 = store.getState().checkInStreak(task.id)!;
    expect(day1).toMatchObject({ xpPaid: 4, coinsPaid: 0, streakJustCompleted: false });
    expect(store.getState().checkInStreak(task.id)).toBeNull(); // same logical day
    vi.setSystemTime(new Date(2025, 2, 13, 10, 0));
    store.getState().checkInStreak(task.id);
    vi.setSystemTime(new Date(2025, 2, 14, 10, 0));
    const done = store.getState().checkInStreak(task.id)!;
    expect(done).toMatchObject({ xpPaid: 25, coinsPaid: 5, streakJustCompleted: true });
    expect(entriesOf(task.id).map((e) => e.xpDelta)).toEqual([4, 4, 25]);

    store.getState().reopenTask(task.id);
    expect(entriesOf(task.id).map((e) => [e.sourceType, e.xpDelta])).toEqual([
      ["task", 4],
      ["task", 4],
      ["task", 25],
      ["reversal", -25],
    ]);
    // The next check-in completes the task again and pays it once in all.
    vi.setSystemTime(new Date(2025, 2, 15, 10, 0));
    store.getState().checkInStreak(task.id);
    const net = entriesOf(task.id).reduce((sum, e) => sum + e.xpDelta, 0);
    expect(net).toBe(4 + 4 + 25);
    await expectMemoryOnDisk();
  });
});

describe("deleteTask and updateTask", () => {
  it("tombstones the task and its subtasks, frees its block and keeps the ledger", async () => {
    const parent = store.getState().addTask({ title: "parent", difficulty: "easy" });
    store.getState().addTask({ title: "sub 1", difficulty: "trivial", parentTaskId: parent.id });
    store.getState().addTask({ title: "sub 2", difficulty: "trivial", parentTaskId: parent.id });
    const other = store.getState().addTask({ title: "other", difficulty: "easy" });
    store.getState().completeTask(parent.id);
    await flushDb();
    const at = new Date().toISOString();
    await harness.execute("INSERT INTO blocks (id, start, end, type, task_id, is_recurring, created_at, updated_at) VALUES ('b1', ?, ?, 'task', ?, 0, ?, ?)", [
      at,
      at,
      parent.id,
      at,
      at,
    ]);
    await store.getState().hydrate();
    const ledgerBefore = store.getState().ledger;

    store.getState().deleteTask(parent.id);
    expect(store.getState().tasks.map((t) => t.id)).toEqual([other.id]);
    expect(store.getState().blocks[0]).toMatchObject({ id: "b1", taskId: null, type: "free" });
    expect(store.getState().ledger).toBe(ledgerBefore);
    await flushDb();
    expect(await harness.query("SELECT count(*) FROM tasks WHERE deleted_at IS NOT NULL")).toEqual([[3]]);
    await expectMemoryOnDisk();
  });

  it("stores NULL for a cleared deadline", async () => {
    const task = store.getState().addTask({ title: "t", difficulty: "easy", deadline: new Date().toISOString() });
    store.getState().updateTask(task.id, { deadline: undefined });
    await flushDb();
    expect(await harness.query("SELECT deadline FROM tasks WHERE id = ?", [task.id])).toEqual([[null]]);
    await expectMemoryOnDisk();
  });
});

describe("escrow, stage close and undo", () => {
  const totalXp = () => store.getState().ledger.reduce((sum, e) => sum + (e.status === "held" ? 0 : e.xpDelta), 0);

  it("undoing a completion whose held XP a stage close released takes back the release too", async () => {
    await setEscrow(true);
    const { stages } = goalWithStages(["S"]);
    const task = store.getState().addTask({ title: "a", difficulty: "medium", stageId: stages[0].id });
    const before = totalXp();
    store.getState().completeTask(task.id); // 13 paid, 12 held
    expect(store.getState().completeStage(stages[0].id)?.escrowReleased).toBe(12);
    expect(totalXp() - before).toBe(25);
    expect(store.getState().reopenTask(task.id)).toEqual({ reversed: true });
    expect(totalXp()).toBe(before);
    await expectMemoryOnDisk();
  });

  it("a task completed inside a closed stage pays all its XP at once", async () => {
    await setEscrow(true);
    const { stages } = goalWithStages(["S"]);
    const task = store.getState().addTask({ title: "a", difficulty: "medium", stageId: stages[0].id });
    store.getState().completeTask(task.id);
    store.getState().completeStage(stages[0].id);
    store.getState().reopenTask(task.id);
    const again = store.getState().completeTask(task.id)!;
    expect([again.xpPaid, again.xpHeld]).toEqual([25, 0]);
    expect(store.getState().ledger.filter((e) => e.status === "held")).toEqual([]);
    await expectMemoryOnDisk();
  });

  it("the stage a completion made ready carries its new time in memory as on disk", async () => {
    const { stages } = goalWithStages(["S"]);
    const task = store.getState().addTask({ title: "a", difficulty: "easy", stageId: stages[0].id });
    vi.setSystemTime(new Date(2025, 2, 12, 11, 0));
    const result = store.getState().completeTask(task.id)!;
    const at = new Date(2025, 2, 12, 11, 0).toISOString();
    expect(store.getState().stages.find((s) => s.id === stages[0].id)!.updatedAt).toBe(at);
    expect(result.stageReadyToComplete?.stage.updatedAt).toBe(at);
    await expectMemoryOnDisk();
  });
});

describe("the next occurrence after undo and redo", () => {
  it.each([
    { name: "the original renamed", edit: (orig: string) => store.getState().updateTask(orig, { title: "Standup (renamed)" }) },
    { name: "the copy renamed", edit: (_: string, copy: string) => store.getState().updateTask(copy, { title: "Standup (copy)" }) },
    { name: "the copy moved a day", edit: (_: string, copy: string) => store.getState().updateTask(copy, { deadline: new Date(2025, 2, 18, 18, 0).toISOString() }) },
  ])("makes no second copy with $name in between, also on a third completion", async ({ edit }) => {
    const friday = new Date(2025, 2, 14, 18, 0).toISOString();
    const task = store.getState().addTask({ title: "Standup", difficulty: "easy", kind: "recurring", recurrenceRule: "weekdays", deadline: friday });
    store.getState().completeTask(task.id);
    const copy = store.getState().tasks.find((t) => t.id !== task.id)!;
    store.getState().reopenTask(task.id);
    edit(task.id, copy.id);
    vi.setSystemTime(new Date(2025, 2, 12, 10, 5));
    store.getState().completeTask(task.id);
    store.getState().reopenTask(task.id);
    vi.setSystemTime(new Date(2025, 2, 12, 10, 10));
    store.getState().completeTask(task.id);
    expect(
      store
        .getState()
        .tasks.filter((t) => t.id !== task.id)
        .map((t) => t.id),
    ).toEqual([copy.id]);
    await expectMemoryOnDisk();
  });
});
