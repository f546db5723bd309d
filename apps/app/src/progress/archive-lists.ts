// What the archive lists, and in which order. Times are UTC ISO texts of one
// format, so comparing the texts orders them in time.
import type { Goal, Plan, Task } from "@/types/records";

export type ArchiveTab = "goals" | "plans" | "tasks";

/** Only the latest finished tasks are listed; older ones stay reachable from the task screens. */
export const ARCHIVE_TASK_LIMIT = 50;

const newestFirst = (a: string, b: string) => (a < b ? 1 : a > b ? -1 : 0);

export function archivedGoals<G extends Pick<Goal, "status" | "completedAt" | "updatedAt">>(goals: readonly G[]): G[] {
  const when = (g: G) => g.completedAt || g.updatedAt || "";
  return goals.filter((g) => g.status === "completed" || g.status === "archived" || g.status === "abandoned").sort((a, b) => newestFirst(when(a), when(b)));
}

export function archivedPlans<P extends Pick<Plan, "status" | "updatedAt">>(plans: readonly P[]): P[] {
  return plans.filter((p) => p.status === "completed" || p.status === "archived").sort((a, b) => newestFirst(a.updatedAt || "", b.updatedAt || ""));
}

export function finishedTasks<T extends Pick<Task, "status" | "parentTaskId" | "completedAt">>(tasks: readonly T[]): T[] {
  return tasks
    .filter((t) => t.status === "done" && !t.parentTaskId && !!t.completedAt)
    .sort((a, b) => newestFirst(a.completedAt!, b.completedAt!))
    .slice(0, ARCHIVE_TASK_LIMIT);
}

/**
 * A goal that was completed once and then archived or abandoned paid its
 * bonus; restoring it takes the bonus back, so the user is asked first.
 */
export function restoreNeedsConfirmation(goal: Pick<Goal, "status" | "completedAt"> | null | undefined): boolean {
  return !!goal && goal.status !== "active" && !!goal.completedAt;
}
