// Goal, plan and stage actions on the real database: bonuses paid once,
// escrow released when a stage closes, restores, and the deletion cascades.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { flushDb } from "@/db/persist";

import type { AppStore } from "./create";
import { openHarness, reloadSides, type StoreHarness } from "../../tests/support/store-harness";

// Every case runs on the real database through its own process: room for a busy machine.
vi.setConfig({ testTimeout: 30_000, hookTimeout: 30_000 });

let harness: StoreHarness;
let store: AppStore;

beforeEach(async () => {
  harness = await openHarness();
  store = harness.newStore("en");
  await store.getState().hydrate();
});

afterEach(async () => {
  await harness.close();
});

async function expectMemoryOnDisk(): Promise<void> {
  const { memory, disk } = await reloadSides(harness, store);
  expect(disk).toEqual(memory);
}

const s = () => store.getState();
const sphere = () => s().spheres[0].id;

function goalWithPlan(stageTitles: string[], bonusXp = 0) {
  const goal = s().addGoal({ title: "Run", primarySphereId: sphere(), difficulty: "hard", bonusXp, createPlan: true, planStages: stageTitles });
  const plan = s().plans.find((p) => p.goalId === goal.id)!;
  const stages = s().stages.filter((st) => st.planId === plan.id);
  return { goal, plan, stages };
}

async function withEscrow(): Promise<void> {
  const escrow = { enabled: true, payoutPercent: 50 };
  store.setState({ settings: { ...s().settings, escrow } });
  await harness.execute("UPDATE settings SET escrow = ?", [JSON.stringify(escrow)]);
}

const stageStatus = (id: string) => s().stages.find((st) => st.id === id)?.status;

describe("adding", () => {
  it.each([
    { locale: "en" as const, title: "Plan: Run" },
    { locale: "fr" as const, title: "Plan : Run" },
  ])("makes the automatic plan and its ordered stages ($locale)", async ({ locale, title }) => {
    store.setState({ locale });
    const { plan, stages } = goalWithPlan(["A", "B", "C"]);
    expect(plan.title).toBe(title);
    expect(stages.map((st) => [st.title, st.order, st.status, st.gating])).toEqual([
      ["A", 0, "active", "parallel"],
      ["B", 1, "pending", "parallel"],
      ["C", 2, "pending", "parallel"],
    ]);
    const added = s().addStage({ planId: plan.id, title: "D", bonusXp: 10 });
    expect([added.order, added.status]).toEqual([3, "pending"]);
    await expectMemoryOnDisk();
  });
});

describe("completeStage", () => {
  it("releases the stage's escrow, pays its bonus and opens the next pending stage", async () => {
    await withEscrow();
    const { stages } = goalWithPlan(["A", "B", "C"]);
    const [a, b, c] = stages;
    s().updateStage(a.id, { bonusXp: 40 });
    const task = s().addTask({ title: "t", difficulty: "medium", stageId: a.id });
    s().completeTask(task.id);
    const held = s().ledger.find((e) => e.status === "held")!;
    expect(held.xpDelta).toBe(12);

    const result = s().completeStage(a.id)!;
    expect(result).toMatchObject({ bonusXp: 40, escrowReleased: 12 });
    expect(result.planReadyToComplete).toBeUndefined();
    const tail = s().ledger.slice(-2);
    expect(tail.map((e) => [e.sourceType, e.sourceId, e.xpDelta, e.coinDelta, e.releaseOf, e.status])).toEqual([
      ["escrow_release", task.id, 12, 0, held.id, "paid"],
      ["stage", a.id, 40, 8, null, "paid"],
    ]);
    expect(s().ledger.some((e) => e.id === held.id)).toBe(false);
    expect([stageStatus(a.id), stageStatus(b.id), stageStatus(c.id)]).toEqual(["completed", "active", "pending"]);
    expect(s().completeStage(a.id)).toBeNull();
    await flushDb();
    expect(await harness.query("SELECT deleted_at IS NOT NULL FROM ledger WHERE id = ?", [held.id])).toEqual([[1]]);
    await expectMemoryOnDisk();
  });

  it("completing a pending stage while an earlier one is active opens nothing", () => {
    const { stages } = goalWithPlan(["A", "B", "C"]);
    s().completeStage(stages[1].id);
    expect(stages.map((st) => stageStatus(st.id))).toEqual(["active", "completed", "pending"]);
  });

  it("reports the plan when its last stage closes", () => {
    const { plan, stages } = goalWithPlan(["A"]);
    expect(s().completeStage(stages[0].id)!.planReadyToComplete?.id).toBe(plan.id);
  });
});

describe("closing and restoring plans and goals", () => {
  it("completePlan closes open stages and pays its bonus once", async () => {
    const { plan, stages } = goalWithPlan(["A", "B", "C"]);
    s().updatePlan(plan.id, { bonusXp: 50 });
    expect(s().completePlan(plan.id)).toEqual({ bonusXp: 50 });
    expect(stages.map((st) => stageStatus(st.id))).toEqual(["completed", "completed", "completed"]);
    expect(s().completePlan(plan.id)).toEqual({ bonusXp: 0 });
    expect(
      s()
        .ledger.filter((e) => e.sourceType === "plan")
        .map((e) => [e.xpDelta, e.coinDelta]),
    ).toEqual([[50, 10]]);
    await expectMemoryOnDisk();
  });

  it("complete, restore, complete: the bonus is reversed and paid again, plans closed with the goal reopen", async () => {
    const { goal, plan } = goalWithPlan(["A"], 100);
    const own = s().addPlan({ goalId: goal.id, title: "own bonus", bonusXp: 20 });
    s().completePlan(own.id);
    expect(s().completeGoal(goal.id)).toEqual({ bonusXp: 100, levelAfter: 1 });
    expect(s().plans.find((p) => p.id === plan.id)!.status).toBe("completed");

    s().restoreGoal(goal.id);
    expect(s().goals.find((g) => g.id === goal.id)).toMatchObject({ status: "active", completedAt: null });
    expect(s().plans.find((p) => p.id === plan.id)!.status).toBe("active");
    expect(s().plans.find((p) => p.id === own.id)!.status).toBe("completed");
    expect(s().completeGoal(goal.id).bonusXp).toBe(100);
    const goalEntries = s().ledger.filter((e) => e.sourceId === goal.id);
    expect(goalEntries.map((e) => [e.sourceType, e.xpDelta, e.coinDelta, e.sphereId])).toEqual([
      ["goal", 100, 20, goal.primarySphereId],
      ["reversal", -100, -20, goal.primarySphereId],
      ["goal", 100, 20, goal.primarySphereId],
    ]);
    expect(s().completeGoal(goal.id).bonusXp).toBe(0);
    await expectMemoryOnDisk();
  });

  it.each([
    { closer: "plan" as const, stagesAfter: ["completed", "completed"] },
    { closer: "goal" as const, stagesAfter: ["active", "pending"] },
  ])("closing the $closer releases the escrow its open stages hold, without their bonus", async ({ closer, stagesAfter }) => {
    await withEscrow();
    const { goal, plan, stages } = goalWithPlan(["A", "B"]);
    s().updateStage(stages[0].id, { bonusXp: 30 });
    const task = s().addTask({ title: "t", difficulty: "medium", stageId: stages[0].id });
    s().completeTask(task.id);
    const held = s().ledger.find((e) => e.status === "held")!;
    const before = s().ledger.length;

    if (closer === "plan") s().completePlan(plan.id);
    else s().completeGoal(goal.id);

    expect(s().ledger.some((e) => e.status === "held")).toBe(false);
    const added = s().ledger.slice(before - 1);
    expect(added.filter((e) => e.sourceType === "escrow_release").map((e) => [e.xpDelta, e.coinDelta, e.releaseOf, e.sourceId])).toEqual([[12, 0, held.id, task.id]]);
    expect(s().ledger.some((e) => e.sourceType === "stage")).toBe(false);
    expect(stages.map((st) => stageStatus(st.id))).toEqual(stagesAfter);
    // Nothing is held any more, so a later close of the stage releases nothing twice.
    if (closer === "goal") {
      s().restoreGoal(goal.id);
      expect(s().completeStage(stages[0].id)).toMatchObject({ escrowReleased: 0, bonusXp: 30 });
    }
    await flushDb();
    expect(await harness.query("SELECT deleted_at IS NOT NULL FROM ledger WHERE id = ?", [held.id])).toEqual([[1]]);
    await expectMemoryOnDisk();
  });

  it("restorePlan refuses a plan that is not archived or whose goal is completed", () => {
    const { goal, plan } = goalWithPlan([]);
    expect(s().restorePlan(plan.id)).toBe(false);
    s().archivePlan(plan.id);
    s().completeGoal(goal.id);
    expect(s().restorePlan(plan.id)).toBe(false);
    expect(s().plans.find((p) => p.id === plan.id)!.status).toBe("archived");
  });

  it("restorePlan of an archived plan reopens its archived goal", async () => {
    const { goal, plan } = goalWithPlan([]);
    s().archivePlan(plan.id);
    s().archiveGoal(goal.id);
    expect(s().restorePlan(plan.id)).toBe(true);
    expect([s().plans[0].status, s().goals[0].status]).toEqual(["active", "active"]);
    await expectMemoryOnDisk();
  });
});

describe("escrow of stages that can no longer close", () => {
  const heldXp = () => s().ledger.filter((e) => e.status === "held").reduce((sum, e) => sum + e.xpDelta, 0);
  const paidXp = () => s().ledger.filter((e) => e.status !== "held").reduce((sum, e) => sum + e.xpDelta, 0);

  it.each([
    { name: "the goal archived", close: (goal: string) => s().archiveGoal(goal) },
    { name: "the goal abandoned", close: (goal: string) => s().abandonGoal(goal) },
    { name: "the plan archived", close: (_goal: string, plan: string) => s().archivePlan(plan) },
  ])("with $name: what the stages held is paid out, and later tasks are paid in full", async ({ close }) => {
    await withEscrow();
    const { goal, plan, stages } = goalWithPlan(["A", "B"]);
    const first = s().addTask({ title: "t1", difficulty: "medium", stageId: stages[0].id });
    s().completeTask(first.id);
    expect(heldXp()).toBe(12);
    close(goal.id, plan.id);
    expect(heldXp()).toBe(0);
    expect(paidXp()).toBe(25);
    const later = s().addTask({ title: "t2", difficulty: "medium", stageId: stages[1].id });
    expect(s().completeTask(later.id)).toMatchObject({ xpHeld: 0 });
    expect([heldXp(), paidXp()]).toEqual([0, 50]);
    await flushDb();
    await expectMemoryOnDisk();
  });
});

describe("deletion cascades", () => {
  async function layout() {
    await withEscrow();
    const { goal, plan, stages } = goalWithPlan(["A", "B"], 30);
    const inStage = s().addTask({ title: "in stage", difficulty: "medium", stageId: stages[0].id });
    const sub = s().addTask({ title: "sub", difficulty: "trivial", parentTaskId: inStage.id });
    const onGoal = s().addTask({ title: "on goal", difficulty: "easy", goalId: goal.id });
    const loose = s().addTask({ title: "loose", difficulty: "easy" });
    s().completeTask(inStage.id); // leaves a held entry for stage A
    s().completeGoal(goal.id);
    s().restoreGoal(goal.id);
    await flushDb();
    const at = new Date().toISOString();
    await harness.execute("INSERT INTO blocks (id, start, end, type, task_id, is_recurring, created_at, updated_at) VALUES ('blk', ?, ?, 'task', ?, 0, ?, ?)", [
      at,
      at,
      inStage.id,
      at,
      at,
    ]);
    await harness.execute(
      "INSERT INTO habits (id, title, sphere_id, goal_id, polarity, cadence, xp_per_check_in, coin_penalty, current_streak, best_streak, freezes_left, check_ins, is_archived, created_at, updated_at) VALUES ('hab', 'Stretch', ?, ?, 'positive', '{\"type\":\"daily\"}', 5, 0, 0, 0, 1, '[]', 0, ?, ?)",
      [sphere(), goal.id, at, at],
    );
    await s().hydrate();
    return { goal, plan, stages, inStage, sub, onGoal, loose };
  }

  const task = (id: string) => s().tasks.find((t) => t.id === id);
  const paidXp = () =>
    s()
      .ledger.filter((e) => e.status === "paid")
      .reduce((sum, e) => sum + e.xpDelta, 0);

  it("deletePlan unlink: the tasks keep the plan's goal and lose their stage; held XP is burned", async () => {
    const { goal, plan, inStage, sub } = await layout();
    const before = paidXp();
    s().deletePlan(plan.id, "unlink");
    expect(s().plans.some((p) => p.id === plan.id)).toBe(false);
    expect(s().stages).toEqual([]);
    expect(task(inStage.id)).toMatchObject({ stageId: null, goalId: goal.id });
    expect(task(sub.id)).toBeDefined();
    expect(s().ledger.some((e) => e.status === "held")).toBe(false);
    expect(paidXp()).toBe(before);
    await expectMemoryOnDisk();
  });

  it("deletePlan delete: the tasks and their subtasks go, their blocks become free", async () => {
    const { plan, inStage, sub, onGoal } = await layout();
    s().deletePlan(plan.id, "delete");
    expect(task(inStage.id)).toBeUndefined();
    expect(task(sub.id)).toBeUndefined();
    expect(task(onGoal.id)).toBeDefined();
    expect(s().blocks[0]).toMatchObject({ taskId: null, type: "free" });
    await flushDb();
    expect(await harness.query("SELECT count(*) FROM tasks WHERE deleted_at IS NOT NULL")).toEqual([[2]]);
    await expectMemoryOnDisk();
  });

  it("deleteGoal unlink: tasks and habits lose the goal, earned bonuses stay", async () => {
    const { goal, inStage, onGoal, loose } = await layout();
    const before = paidXp();
    s().deleteGoal(goal.id, "unlink");
    expect(s().goals).toEqual([]);
    expect(s().plans).toEqual([]);
    expect([task(inStage.id)?.goalId, task(inStage.id)?.stageId, task(onGoal.id)?.goalId]).toEqual([null, null, null]);
    expect(task(loose.id)).toBeDefined();
    expect(s().habits[0].goalId).toBeNull();
    expect(paidXp()).toBe(before);
    expect(s().ledger.filter((e) => e.sourceId === goal.id)).toHaveLength(2);
    await expectMemoryOnDisk();
  });

  it("deleteStage delete: the stage's tasks go, their subtasks and blocks stay as they are", async () => {
    const { stages, inStage, sub } = await layout();
    s().deleteStage(stages[0].id, "delete");
    expect(task(inStage.id)).toBeUndefined();
    expect(task(sub.id)).toMatchObject({ parentTaskId: inStage.id });
    expect(s().blocks[0]).toMatchObject({ taskId: inStage.id, type: "task" });
    expect(s().ledger.some((e) => e.status === "held")).toBe(false);
    expect(stageStatus(stages[1].id)).toBe("pending");
    await expectMemoryOnDisk();
  });
});
