// The stage, goal and sphere a task's payout counts for.
import type { Goal, Plan, Stage, Task } from "@/types/records";

export interface TaskLinks {
  stage: Stage | undefined;
  goalId: string | null;
  sphereId: string | null;
}

/** The task's own links first; a missing goal comes from its stage's plan, a missing sphere from that goal. */
export function resolveTaskLinks(
  state: { stages: readonly Stage[]; plans: readonly Plan[]; goals: readonly Goal[] },
  task: Pick<Task, "stageId" | "goalId" | "sphereId">,
): TaskLinks {
  const stage = task.stageId ? state.stages.find((s) => s.id === task.stageId) : undefined;
  let goalId = task.goalId ?? null;
  if (!goalId && stage) goalId = state.plans.find((p) => p.id === stage.planId)?.goalId ?? null;
  let sphereId = task.sphereId ?? null;
  if (!sphereId && goalId) sphereId = state.goals.find((g) => g.id === goalId)?.primarySphereId ?? null;
  return { stage, goalId, sphereId };
}
