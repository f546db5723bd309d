import { describe, expect, it } from "vitest";
import type { Goal, Habit, LedgerEntry, Plan, Stage, Task } from "@/types/records";
import {
  canRestoreGoal,
  canRestorePlan,
  clampPercent,
  deletionScope,
  findOrphans,
  findStageInGoal,
  goalProgress,
  isStageUnlocked,
  openGoalLink,
  openStageLink,
  planProgress,
  stageProgress,
  taskWeight,
  tasksProgress,
} from "@/rules/progress";

type T = Pick<Task, "id" | "kind" | "status" | "difficulty" | "targetCount" | "currentCount" | "stageId" | "goalId">;
const task = (partial: Partial<T>): T => ({
  id: "t",
  kind: "single",
  status: "open",
  difficulty: "medium",
  targetCount: null,
  currentCount: 0,
  stageId: null,
  goalId: null,
  ...partial,
});
type S = Pick<Stage, "id" | "planId" | "order" | "status" | "gating">;
const stage = (partial: Partial<S>): S => ({ id: "s", planId: "p", order: 0, status: "pending", gating: "parallel", ...partial });
type P = Pick<Plan, "id" | "goalId" | "status">;
const plan = (partial: Partial<P>): P => ({ id: "p", goalId: "g", status: "active", ...partial });
type G = Pick<Goal, "id" | "status" | "progressMode" | "manualProgress">;
const goal = (partial: Partial<G> = {}): G => ({ id: "g", status: "active", progressMode: "auto", manualProgress: null, ...partial });

describe("task weights and task progress", () => {
  it.each([
    ["open medium", task({}), 0],
    ["done medium", task({ status: "done" }), 3],
    ["skipped epic", task({ status: "skipped", difficulty: "epic" }), 8],
    ["streak easy at 3 of 4", task({ kind: "streak", difficulty: "easy", targetCount: 4, currentCount: 3 }), 1.5],
    ["streak beyond its target", task({ kind: "streak", difficulty: "easy", targetCount: 4, currentCount: 9 }), 2],
    ["streak without target, done", task({ kind: "streak", difficulty: "easy", targetCount: 0, status: "done" }), 2],
  ])("%s weighs %d", (_, t, w) => expect(taskWeight(t)).toBe(w));

  it("weights 3 and 5 with the 5 done give 63 % (62.5 rounded up)", () => {
    const p = tasksProgress([task({ difficulty: "medium" }), task({ difficulty: "hard", status: "done" })], "en");
    expect(p).toEqual({ percent: 63, doneCount: 1, totalCount: 2, unit: "tasks" });
  });

  it("leaves recurring tasks out and counts a streak task done only once done", () => {
    const p = tasksProgress([task({ kind: "recurring", status: "done" }), task({ kind: "streak", difficulty: "easy", targetCount: 4, currentCount: 2 })], "ru");
    expect(p).toEqual({ percent: 50, doneCount: 0, totalCount: 1, unit: "задача" });
    expect(tasksProgress([task({ kind: "recurring" })], "en")).toBeNull();
    expect(tasksProgress([], "en", "x")).toBeNull();
    expect(tasksProgress([task({})], "en", "items")?.unit).toBe("items");
  });

  it.each([
    [Number.NaN, 0],
    ["50", 0],
    [-3, 0],
    [140, 100],
    [42.5, 42.5],
  ])("clampPercent(%s) = %d", (x, out) => expect(clampPercent(x)).toBe(out));
});

describe("stage, plan and goal progress", () => {
  it("stage progress ignores archived tasks and other stages", () => {
    const tasks = [
      task({ stageId: "s1", status: "done" }),
      task({ stageId: "s1", status: "archived", difficulty: "epic" }),
      task({ stageId: "s2", difficulty: "epic" }),
      task({ stageId: "s1" }),
    ];
    expect(stageProgress({ id: "s1" }, tasks, "en")).toEqual({ percent: 50, doneCount: 1, totalCount: 2, unit: "tasks" });
  });

  it("a stage of recurring tasks only has no task progress and counts 0, or 1 once the plan is completed", () => {
    const stages = [stage({ id: "s1" }), stage({ id: "s2", status: "completed" })];
    const tasks = [task({ stageId: "s1", kind: "recurring" })];
    expect(stageProgress({ id: "s1" }, tasks, "en")).toBeNull();
    expect(planProgress(plan({}), stages, tasks, "en")).toEqual({ percent: 50, doneCount: 1, totalCount: 2, unit: "stages" });
    expect(planProgress(plan({ status: "completed" }), stages, tasks, "en")?.percent).toBe(100);
    expect(planProgress(plan({ id: "other" }), stages, tasks, "en")).toBeNull();
  });

  it.each([
    // description, goal, plans, stages, tasks, percent, done, total, unit, source
    [
      "one active plan of three stages, one completed, two empty",
      goal(),
      [plan({})],
      [stage({ id: "a", status: "completed" }), stage({ id: "b" }), stage({ id: "c" })],
      [],
      33,
      1,
      3,
      "stages",
      "plan",
    ],
    [
      "stages of an archived plan do not count; the goal's own tasks do",
      goal(),
      [plan({ status: "archived" })],
      [stage({ id: "a" })],
      [task({ goalId: "g", status: "done" }), task({ goalId: "g", stageId: "a" }), task({ goalId: "g", status: "archived" })],
      100,
      1,
      1,
      "task",
      "tasks",
    ],
    ["all plans completed: empty stages count as done", goal(), [plan({ status: "completed" })], [stage({ id: "a" }), stage({ id: "b" })], [], 100, 0, 2, "stages", "plan"],
    ["plans all archived, no tasks, manual progress", goal({ progressMode: "manual", manualProgress: 40 }), [plan({ status: "archived" })], [], [], 40, 0, 0, "", "manual"],
    ["manual mode without a value", goal({ progressMode: "manual" }), [], [], [], 0, 0, 0, "", "none"],
    ["a completed goal with nothing", goal({ status: "completed" }), [], [], [], 100, 0, 0, "", "none"],
    ["an active goal with nothing", goal(), [], [], [], 0, 0, 0, "", "none"],
  ] as [string, G, P[], S[], T[], number, number, number, string, string][])("%s", (_, g, plans, stages, tasks, percent, doneCount, totalCount, unit, source) => {
    expect(goalProgress(g, plans, stages, tasks, "en")).toEqual({ percent, doneCount, totalCount, unit, source });
  });

  it("uses the language's plural forms", () => {
    const stages = [stage({ id: "a" }), stage({ id: "b" }), stage({ id: "c" }), stage({ id: "d" }), stage({ id: "e" })];
    expect(goalProgress(goal(), [plan({})], stages, [], "ru").unit).toBe("этапов");
    expect(goalProgress(goal(), [plan({})], stages.slice(0, 2), [], "uk").unit).toBe("етапи");
  });
});

describe("stage gating", () => {
  const stages = [
    stage({ id: "b", order: 2, gating: "sequential" }),
    stage({ id: "a", order: 1, gating: "sequential" }),
    stage({ id: "c", order: 3, gating: "parallel" }),
    stage({ id: "x", planId: "other", order: 0, status: "pending" }),
  ];
  it("opens sequential stages one after another by order", () => {
    expect(isStageUnlocked(stages[1], stages)).toBe(true);
    expect(isStageUnlocked(stages[0], stages)).toBe(false);
    expect(isStageUnlocked(stages[2], stages)).toBe(true);
    const done = stages.map((s) => (s.id === "a" ? { ...s, status: "completed" as const } : s));
    expect(isStageUnlocked(done[0], done)).toBe(true);
    expect(isStageUnlocked(stage({ id: "lost", gating: "sequential" }), stages)).toBe(true);
  });
});

describe("links and restore", () => {
  const goals = [goal({ id: "g" }), goal({ id: "arch", status: "archived" })];
  const plans = [plan({ id: "p", goalId: "g" }), plan({ id: "pa", goalId: "arch" }), plan({ id: "pc", goalId: "g", status: "completed" })];
  const stages = [stage({ id: "s", planId: "p" }), stage({ id: "sc", planId: "p", status: "completed" }), stage({ id: "sa", planId: "pa" }), stage({ id: "sp", planId: "pc" })];

  it.each([
    ["s", "stage:s"],
    ["sc", undefined],
    ["sa", undefined],
    ["sp", undefined],
    ["missing", undefined],
  ])("openStageLink(%s)", (id, link) => expect(openStageLink(stages, plans, goals, id)).toBe(link));

  it("goal links and stages within a goal", () => {
    expect(openGoalLink(goals, "g")).toBe("goal:g");
    expect(openGoalLink(goals, "arch")).toBeUndefined();
    expect(openGoalLink(goals, "none")).toBeUndefined();
    expect(findStageInGoal(stages, plans, "g", "s")?.id).toBe("s");
    expect(findStageInGoal(stages, plans, "arch", "s")).toBeNull();
  });

  it.each([
    ["archived", true],
    ["abandoned", true],
    ["active", false],
    ["completed", false],
  ] as const)("canRestoreGoal of a %s goal", (status, ok) => expect(canRestoreGoal({ status })).toBe(ok));

  it("restores a plan only under a goal that is not completed", () => {
    expect(canRestorePlan({ status: "archived" }, { status: "active" })).toBe(true);
    expect(canRestorePlan({ status: "archived" }, { status: "archived" })).toBe(true);
    expect(canRestorePlan({ status: "archived" }, { status: "completed" })).toBe(false);
    expect(canRestorePlan({ status: "archived" }, undefined)).toBe(false);
    expect(canRestorePlan({ status: "active" }, { status: "active" })).toBe(false);
  });
});

describe("deletion and orphan repair", () => {
  const state = {
    goals: [{ id: "g1" }, { id: "g2" }],
    plans: [
      { id: "p1", goalId: "g1" },
      { id: "p2", goalId: "g1" },
      { id: "p3", goalId: "g2" },
    ],
    stages: [
      { id: "s1", planId: "p1" },
      { id: "s2", planId: "p2" },
      { id: "s3", planId: "p3" },
    ],
    tasks: [
      { id: "t1", stageId: "s1", goalId: null },
      { id: "t2", stageId: "s2", goalId: "g1" },
      { id: "t3", stageId: null, goalId: "g1" },
      { id: "t4", stageId: "s3", goalId: null },
      { id: "t5", stageId: null, goalId: null },
    ],
  };

  it("a goal takes its plans, their stages, their tasks and its own tasks", () => {
    expect(deletionScope(state, { goalId: "g1" })).toEqual({ planIds: ["p1", "p2"], stageIds: ["s1", "s2"], taskIds: ["t1", "t2", "t3"] });
  });

  it("a plan takes its stages and their tasks only", () => {
    expect(deletionScope(state, { planId: "p2" })).toEqual({ planIds: ["p2"], stageIds: ["s2"], taskIds: ["t2"] });
  });

  const held = (id: string, note: string | null, status: LedgerEntry["status"] = "held") => ({ id, status, note });

  it("after a plan is deleted elsewhere, its tasks keep or gain the plan's goal and its held escrow goes", () => {
    const live = {
      ...state,
      plans: state.plans.filter((p) => p.id !== "p1"),
      habits: [{ id: "h1", goalId: "g1" }] as Pick<Habit, "id" | "goalId">[],
      ledger: [held("e1", "stage:s1"), held("e2", "stage:s2"), held("e3", "stage:s1", "paid"), held("e4", null)],
    };
    const repair = findOrphans(live, { goals: [], plans: [{ id: "p1", goalId: "g1" }], stages: [] });
    expect(repair).toEqual({ tasks: [{ id: "t1", stageId: null, goalId: "g1" }], habitIds: [], heldEntryIds: ["e1"] });
  });

  it("after a goal is deleted elsewhere, everything under it lets go and habits detach", () => {
    const live = {
      goals: [{ id: "g2" }],
      plans: state.plans,
      stages: state.stages,
      tasks: state.tasks,
      habits: [
        { id: "h1", goalId: "g1" },
        { id: "h2", goalId: "g2" },
        { id: "h3", goalId: null },
      ],
      ledger: [held("e1", "stage:s1"), held("e3", "stage:s3")],
    };
    const repair = findOrphans(live, { goals: [{ id: "g1" }], plans: [], stages: [] });
    expect(repair).toEqual({
      tasks: [
        { id: "t1", stageId: null, goalId: null },
        { id: "t2", stageId: null, goalId: null },
        { id: "t3", stageId: null, goalId: null },
      ],
      habitIds: ["h1"],
      heldEntryIds: ["e1"],
    });
  });

  it("a deleted stage's task moves to the stage's live goal; a task pointing nowhere known is left alone", () => {
    const live = {
      ...state,
      stages: state.stages.filter((s) => s.id !== "s3"),
      tasks: [...state.tasks, { id: "t6", stageId: "ghost", goalId: null }],
      habits: [],
      ledger: [],
    };
    const repair = findOrphans(live, { goals: [], plans: [], stages: [{ id: "s3", planId: "p3" }] });
    expect(repair.tasks).toEqual([{ id: "t4", stageId: null, goalId: "g2" }]);
  });
});
