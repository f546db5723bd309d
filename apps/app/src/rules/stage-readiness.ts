// Whether a completion leaves a stage — and with it its plan and goal — ready
// to be closed, so the screen can offer the closing dialogs.
import type { Goal, LedgerEntry, Plan, Stage, Task } from "@/types/records";

import { stageNote } from "./ledger";

export interface StageReadiness {
  stageReadyToComplete?: { stage: Stage; heldToRelease: number };
  planReadyToComplete?: Plan;
  goalReadyToComplete?: Goal;
}

export interface ReadinessState {
  stages: readonly Stage[];
  plans: readonly Plan[];
  goals: readonly Goal[];
  ledger: readonly LedgerEntry[];
}

/**
 * `tasks` is the task list after the completion, `newEntries` what it books:
 * the XP it holds for the stage counts toward what closing would release.
 */
export function stageReadiness(state: ReadinessState, tasks: readonly Task[], stage: Stage | undefined, newEntries: readonly LedgerEntry[]): StageReadiness {
  if (!stage || stage.status === "completed") return {};
  const inStage = tasks.filter((t) => t.stageId === stage.id && t.status !== "archived" && t.kind !== "recurring");
  if (inStage.some((t) => t.status !== "done" && t.status !== "skipped")) return {};
  const note = stageNote(stage.id);
  let held = 0;
  for (const e of state.ledger) if (e.status === "held" && e.note === note) held += e.xpDelta;
  for (const e of newEntries) if (e.status === "held" && e.note === note) held += e.xpDelta;
  const result: StageReadiness = { stageReadyToComplete: { stage, heldToRelease: held } };
  const plan = state.plans.find((p) => p.id === stage.planId);
  if (!plan) return result;
  const otherStages = state.stages.filter((s) => s.planId === plan.id && s.id !== stage.id);
  if (otherStages.some((s) => s.status !== "completed")) return result;
  const otherIds = new Set(otherStages.map((s) => s.id));
  if (tasks.some((t) => t.stageId && otherIds.has(t.stageId) && t.kind !== "recurring" && t.status === "open")) {
    return result;
  }
  if (plan.status === "active") result.planReadyToComplete = plan;
  const goal = state.goals.find((g) => g.id === plan.goalId);
  if (goal && goal.status === "active" && state.plans.filter((p) => p.goalId === goal.id && p.status === "active").length === 1) {
    result.goalReadyToComplete = goal;
  }
  return result;
}
