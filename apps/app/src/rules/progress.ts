// Progress of stages, plans and goals, the links a new task may take, which
// archived goals and plans may come back, and what a deletion takes with it.

import { DIFFICULTY_WEIGHT } from "@/lib/domain";
import type { Locale } from "@/lib/languages";
import { plural } from "@/lib/texts";
import type { Goal, Habit, LedgerEntry, Plan, Stage, Task } from "@/types/records";
import { roundHalfUp } from "@/rules/round";
import { stageOfNote } from "@/rules/ledger";

export type ProgressSource = "plan" | "tasks" | "manual" | "none";

export interface Progress {
  percent: number;
  doneCount: number;
  totalCount: number;
  unit: string;
  source?: ProgressSource;
}

const TASK_FORMS: Readonly<Record<Locale, readonly string[]>> = {
  en: ["task", "tasks"],
  ru: ["задача", "задачи", "задач"],
  uk: ["завдання", "завдання", "завдань"],
  ro: ["sarcină", "sarcini"],
  de: ["Aufgabe", "Aufgaben"],
  fr: ["tâche", "tâches"],
  es: ["tarea", "tareas"],
};

const STAGE_FORMS: Readonly<Record<Locale, readonly string[]>> = {
  en: ["stage", "stages"],
  ru: ["этап", "этапа", "этапов"],
  uk: ["етап", "етапи", "етапів"],
  ro: ["etapă", "etape"],
  de: ["Etappe", "Etappen"],
  fr: ["étape", "étapes"],
  es: ["etapa", "etapas"],
};

function unitWord(forms: Readonly<Record<Locale, readonly string[]>>, count: number, language: Locale): string {
  return plural(count, language, forms[language] ?? forms.en);
}

export function clampPercent(x: unknown): number {
  if (typeof x !== "number" || Number.isNaN(x)) return 0;
  return Math.min(100, Math.max(0, x));
}

type WeightedTask = Pick<Task, "kind" | "status" | "difficulty" | "targetCount" | "currentCount">;

export function taskWeightMax(task: Pick<Task, "difficulty">): number {
  return DIFFICULTY_WEIGHT[task.difficulty];
}

/** The weight times the share done; a streak task earns its weight as check-ins come. */
export function taskWeight(task: WeightedTask): number {
  const max = taskWeightMax(task);
  const target = task.targetCount ?? 0;
  if (task.kind === "streak" && target > 0) return max * Math.min(1, (task.currentCount ?? 0) / target);
  return task.status === "done" || task.status === "skipped" ? max : 0;
}

function weightedShare(tasks: readonly WeightedTask[]): number {
  let earned = 0;
  let max = 0;
  for (const t of tasks) {
    earned += taskWeight(t);
    max += taskWeightMax(t);
  }
  return max === 0 ? 0 : earned / max;
}

/** A recurring task stands for its next occurrence and never counts. */
function counted<T extends Pick<Task, "kind">>(tasks: readonly T[]): T[] {
  return tasks.filter((t) => t.kind !== "recurring");
}

export function tasksProgress(tasks: readonly WeightedTask[], language: Locale, unit?: string): Progress | null {
  const list = counted(tasks);
  if (list.length === 0) return null;
  return {
    percent: roundHalfUp(100 * weightedShare(list)),
    doneCount: list.filter((t) => t.status === "done" || t.status === "skipped").length,
    totalCount: list.length,
    unit: unit ?? unitWord(TASK_FORMS, list.length, language),
  };
}

type StageTask = WeightedTask & Pick<Task, "stageId">;

export function stageProgress(stage: Pick<Stage, "id">, tasks: readonly StageTask[], language: Locale): Progress | null {
  return tasksProgress(
    tasks.filter((t) => t.stageId === stage.id && t.status !== "archived"),
    language,
  );
}

function stagesProgress(stages: readonly Pick<Stage, "id" | "status">[], tasks: readonly StageTask[], completeWhenEmpty: boolean, language: Locale): Progress | null {
  if (stages.length === 0) return null;
  const values = stages.map((s) => {
    if (s.status === "completed") return 1;
    const own = counted(tasks.filter((t) => t.stageId === s.id && t.status !== "archived"));
    if (own.length > 0) return weightedShare(own);
    return completeWhenEmpty ? 1 : 0;
  });
  const mean = values.reduce((a, b) => a + b, 0) / values.length;
  return {
    percent: roundHalfUp(100 * mean),
    doneCount: stages.filter((s) => s.status === "completed").length,
    totalCount: stages.length,
    unit: unitWord(STAGE_FORMS, stages.length, language),
  };
}

export function planProgress(
  plan: Pick<Plan, "id" | "status">,
  stages: readonly Pick<Stage, "id" | "planId" | "status">[],
  tasks: readonly StageTask[],
  language: Locale,
): Progress | null {
  return stagesProgress(
    stages.filter((s) => s.planId === plan.id),
    tasks,
    plan.status === "completed",
    language,
  );
}

export function goalProgress(
  goal: Pick<Goal, "id" | "status" | "progressMode" | "manualProgress">,
  plans: readonly Pick<Plan, "id" | "goalId" | "status">[],
  stages: readonly Pick<Stage, "id" | "planId" | "status">[],
  tasks: readonly (StageTask & Pick<Task, "goalId">)[],
  language: Locale,
): Progress {
  const ownPlans = plans.filter((p) => p.goalId === goal.id && p.status !== "archived");
  const planIds = new Set(ownPlans.map((p) => p.id));
  const flag = goal.status === "completed" || ownPlans.every((p) => p.status === "completed");
  const byPlan = stagesProgress(
    stages.filter((s) => planIds.has(s.planId)),
    tasks,
    flag,
    language,
  );
  if (byPlan) return { ...byPlan, source: "plan" };

  const byTasks = tasksProgress(
    tasks.filter((t) => t.goalId === goal.id && !t.stageId && t.status !== "archived"),
    language,
  );
  if (byTasks) return { ...byTasks, source: "tasks" };

  if (goal.progressMode === "manual" && goal.manualProgress !== null && goal.manualProgress !== undefined) {
    return { percent: goal.manualProgress, doneCount: 0, totalCount: 0, unit: "", source: "manual" };
  }
  return { percent: goal.status === "completed" ? 100 : 0, doneCount: 0, totalCount: 0, unit: "", source: "none" };
}

/** Sequential stages open one after another, in `order`. */
export function isStageUnlocked(stage: Pick<Stage, "id" | "planId" | "gating">, allStages: readonly Pick<Stage, "id" | "planId" | "order" | "status">[]): boolean {
  if (stage.gating === "parallel") return true;
  const siblings = allStages.filter((s) => s.planId === stage.planId).sort((a, b) => a.order - b.order);
  const i = siblings.findIndex((s) => s.id === stage.id);
  if (i <= 0) return true;
  return siblings[i - 1].status === "completed";
}

// ---- links ----

export function findStageInGoal<S extends Pick<Stage, "id" | "planId">>(
  stages: readonly S[],
  plans: readonly Pick<Plan, "id" | "goalId">[],
  goalId: string,
  stageId: string,
): S | null {
  const stage = stages.find((s) => s.id === stageId);
  if (!stage) return null;
  const plan = plans.find((p) => p.id === stage.planId);
  return plan && plan.goalId === goalId ? stage : null;
}

export function openGoalLink(goals: readonly Pick<Goal, "id" | "status">[], goalId: string): string | undefined {
  const goal = goals.find((g) => g.id === goalId);
  return goal && goal.status === "active" ? `goal:${goalId}` : undefined;
}

export function openStageLink(
  stages: readonly Pick<Stage, "id" | "planId" | "status">[],
  plans: readonly Pick<Plan, "id" | "goalId" | "status">[],
  goals: readonly Pick<Goal, "id" | "status">[],
  stageId: string,
): string | undefined {
  const stage = stages.find((s) => s.id === stageId);
  if (!stage || stage.status === "completed") return undefined;
  const plan = plans.find((p) => p.id === stage.planId);
  if (!plan || plan.status !== "active") return undefined;
  const goal = goals.find((g) => g.id === plan.goalId);
  if (!goal || goal.status !== "active") return undefined;
  return `stage:${stageId}`;
}

// ---- restore ----

export function canRestoreGoal(goal: Pick<Goal, "status">): boolean {
  return goal.status === "archived" || goal.status === "abandoned";
}

export function canRestorePlan(plan: Pick<Plan, "status">, goal: Pick<Goal, "status"> | null | undefined): boolean {
  return plan.status === "archived" && !!goal && goal.status !== "completed";
}

// ---- deletion and repair ----

export interface DeletionScope {
  planIds: string[];
  stageIds: string[];
  taskIds: string[];
}

export type DeletionTarget = { goalId: string } | { planId: string };

export function deletionScope(
  state: {
    plans: readonly Pick<Plan, "id" | "goalId">[];
    stages: readonly Pick<Stage, "id" | "planId">[];
    tasks: readonly Pick<Task, "id" | "stageId" | "goalId">[];
  },
  target: DeletionTarget,
): DeletionScope {
  const goalId = "goalId" in target ? target.goalId : undefined;
  const planIds = goalId !== undefined ? state.plans.filter((p) => p.goalId === goalId).map((p) => p.id) : [(target as { planId: string }).planId];
  const planSet = new Set(planIds);
  const stageIds = state.stages.filter((s) => planSet.has(s.planId)).map((s) => s.id);
  const stageSet = new Set(stageIds);
  const taskIds = state.tasks
    .filter((t) => (t.stageId !== null && t.stageId !== undefined && stageSet.has(t.stageId)) || (goalId !== undefined && t.goalId === goalId))
    .map((t) => t.id);
  return { planIds, stageIds, taskIds };
}

export interface OrphanRepair {
  tasks: { id: string; stageId: string | null; goalId: string | null }[];
  habitIds: string[];
  heldEntryIds: string[];
}

/**
 * What to repair after goals, plans or stages were deleted elsewhere (another
 * device) while records here still point at them.
 */
export function findOrphans(
  state: {
    goals: readonly Pick<Goal, "id">[];
    plans: readonly Pick<Plan, "id" | "goalId">[];
    stages: readonly Pick<Stage, "id" | "planId">[];
    tasks: readonly Pick<Task, "id" | "stageId" | "goalId">[];
    habits: readonly Pick<Habit, "id" | "goalId">[];
    ledger: readonly Pick<LedgerEntry, "id" | "status" | "note">[];
  },
  deleted: {
    goals: readonly Pick<Goal, "id">[];
    plans: readonly Pick<Plan, "id" | "goalId">[];
    stages: readonly Pick<Stage, "id" | "planId">[];
  },
): OrphanRepair {
  const goneGoals = new Set(deleted.goals.map((g) => g.id));
  const liveGoals = new Set(state.goals.map((g) => g.id).filter((id) => !goneGoals.has(id)));
  const planGoal = new Map<string, string>();
  for (const p of [...state.plans, ...deleted.plans]) if (!planGoal.has(p.id)) planGoal.set(p.id, p.goalId);
  const stagePlan = new Map<string, string>();
  for (const s of [...state.stages, ...deleted.stages]) if (!stagePlan.has(s.id)) stagePlan.set(s.id, s.planId);

  const deletedPlans = new Set(deleted.plans.map((p) => p.id));
  const deletedStages = new Set(deleted.stages.map((s) => s.id));
  const planGone = (planId: string): boolean => {
    if (deletedPlans.has(planId)) return true;
    const goalId = planGoal.get(planId);
    return goalId !== undefined && goneGoals.has(goalId);
  };
  const stageGone = (stageId: string): boolean => {
    if (deletedStages.has(stageId)) return true;
    const planId = stagePlan.get(stageId);
    return planId !== undefined && planGone(planId);
  };

  const tasks: OrphanRepair["tasks"] = [];
  for (const t of state.tasks) {
    let stageId = t.stageId ?? null;
    let goalId = t.goalId ?? null;
    if (stageId !== null && stageGone(stageId)) {
      // The task stays with the goal its stage belonged to, when that goal lives on.
      const planId = stagePlan.get(stageId);
      const stageGoal = planId !== undefined ? planGoal.get(planId) : undefined;
      if (stageGoal !== undefined && liveGoals.has(stageGoal)) goalId = stageGoal;
      stageId = null;
    }
    if (goalId !== null && goneGoals.has(goalId)) goalId = null;
    if (stageId !== (t.stageId ?? null) || goalId !== (t.goalId ?? null)) tasks.push({ id: t.id, stageId, goalId });
  }

  const habitIds = state.habits.filter((h) => h.goalId !== null && h.goalId !== undefined && goneGoals.has(h.goalId)).map((h) => h.id);
  const heldEntryIds = state.ledger
    .filter((e) => {
      if (e.status !== "held") return false;
      const stageId = stageOfNote(e.note);
      return stageId !== null && stageGone(stageId);
    })
    .map((e) => e.id);
  return { tasks, habitIds, heldEntryIds };
}
