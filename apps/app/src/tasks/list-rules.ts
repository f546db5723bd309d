// The task list's own rules over the store's sections: filters, the four
// date sections as the list shows them, and the Done list.
import { memoLast } from "@/lib/memo";
import type { TaskSections } from "@/store/types";
import type { DifficultyLevel, Plan, Stage, Task, TaskPriority } from "@/types/records";

import { byDue } from "./sort";

export type StatusView = "all" | "open" | "done";

export type TaskFilters = {
  sphereId: string | null;
  goalId: string | null;
  difficulty: DifficultyLevel | null;
  priority: TaskPriority | null;
};

export const NO_FILTERS: TaskFilters = Object.freeze({ sphereId: null, goalId: null, difficulty: null, priority: null });

export function anyFilter(f: TaskFilters): boolean {
  return f.sphereId !== null || f.goalId !== null || f.difficulty !== null || f.priority !== null;
}

/** Stage id → the goal of its plan. */
export function stageGoals(stages: readonly Pick<Stage, "id" | "planId">[], plans: readonly Pick<Plan, "id" | "goalId">[]): Map<string, string> {
  const planGoal = new Map(plans.map((p) => [p.id, p.goalId]));
  const out = new Map<string, string>();
  for (const s of stages) {
    const goal = planGoal.get(s.planId);
    if (goal) out.set(s.id, goal);
  }
  return out;
}

type Filterable = Pick<Task, "sphereId" | "goalId" | "stageId" | "difficulty" | "priority">;

/**
 * Whether a task passes the filters. The sphere is the task's own (a sphere
 * inherited from its goal does not count); the goal is its own or its
 * stage's; a missing priority is normal.
 */
export function passesFilters(task: Filterable, f: TaskFilters, stageGoal: ReadonlyMap<string, string>): boolean {
  if (f.sphereId !== null && task.sphereId !== f.sphereId) return false;
  if (f.goalId !== null && task.goalId !== f.goalId && !(task.stageId && stageGoal.get(task.stageId) === f.goalId)) return false;
  if (f.difficulty !== null && task.difficulty !== f.difficulty) return false;
  if (f.priority !== null && (task.priority ?? "normal") !== f.priority) return false;
  return true;
}

function keep(list: readonly Task[], f: TaskFilters, stageGoal: ReadonlyMap<string, string>): Task[] {
  return byDue(list.filter((t) => passesFilters(t, f, stageGoal)));
}

// One remembered result per section: a change of the tasks leaves most of the
// store's sections as they were (a completion touches one), and those are not
// filtered and sorted again.
const keptOverdue = memoLast(keep);
const keptUpcoming = memoLast(keep);
const keptToday = memoLast((today: readonly Task[], noDate: readonly Task[], f: TaskFilters, stageGoal: ReadonlyMap<string, string>) =>
  keep([...today, ...noDate.filter((t) => t.kind === "streak")], f, stageGoal),
);
const keptNoDate = memoLast((noDate: readonly Task[], f: TaskFilters, stageGoal: ReadonlyMap<string, string>) =>
  keep(
    noDate.filter((t) => t.kind !== "streak"),
    f,
    stageGoal,
  ),
);

/** The four sections as the list shows them: every open streak task in Today, each filtered and sorted. */
export function listSections(sections: TaskSections, f: TaskFilters, stageGoal: ReadonlyMap<string, string>): TaskSections {
  return {
    overdue: keptOverdue(sections.overdue, f, stageGoal),
    today: keptToday(sections.today, sections.noDate, f, stageGoal),
    upcoming: keptUpcoming(sections.upcoming, f, stageGoal),
    noDate: keptNoDate(sections.noDate, f, stageGoal),
  };
}

/** Done top-level tasks that pass the filters, newest completion first, undated last. */
export function doneList(tasks: readonly Task[], f: TaskFilters, stageGoal: ReadonlyMap<string, string>): Task[] {
  return tasks
    .filter((t) => t.status === "done" && !t.parentTaskId && passesFilters(t, f, stageGoal))
    .map((t, i) => ({ t, i }))
    .sort((a, b) => {
      const x = a.t.completedAt ?? "";
      const y = b.t.completedAt ?? "";
      if (x === y) return a.i - b.i;
      if (!x) return 1;
      if (!y) return -1;
      return x < y ? 1 : -1;
    })
    .map(({ t }) => t);
}
