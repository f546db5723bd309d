// What the task detail writes for a changed date: both dates in one patch, a
// recurring task's kept on its rule so it can never be left without a date.
import { alignToRule } from "@/rules/task-recurrence";
import type { Task } from "@/types/records";

import { readDateTime } from "./date-text";

export function datePatch(
  task: Pick<Task, "kind" | "recurrenceRule" | "deadline" | "scheduledStart">,
  field: "deadline" | "scheduledStart",
  text: string,
  now: number = Date.now(),
): Pick<Task, "deadline" | "scheduledStart"> {
  let dates = { deadline: task.deadline ?? null, scheduledStart: task.scheduledStart ?? null, [field]: readDateTime(text) };
  if (task.kind === "recurring" && task.recurrenceRule) {
    const aligned = alignToRule(task.recurrenceRule, dates, now);
    dates = { deadline: aligned.deadline ?? null, scheduledStart: aligned.scheduledStart ?? null };
  }
  return dates;
}

/** The scheduled end: start plus the estimate, or an hour without one. */
export function scheduledEnd(task: Pick<Task, "scheduledStart" | "estimatedMinutes">): string | null {
  if (!task.scheduledStart) return null;
  return new Date(Date.parse(task.scheduledStart) + (task.estimatedMinutes ?? 60) * 60_000).toISOString();
}
