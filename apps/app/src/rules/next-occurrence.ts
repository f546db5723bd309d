// The open copy that completing a recurring task makes for its next date.
import { uid } from "@/lib/day";
import type { Task } from "@/types/records";

import { nextOccurrence } from "./task-recurrence";

/**
 * The copy, or null when the task makes none. A task completed before (it
 * carries `lastOccurrenceAt`) and then reopened already made its copy; when
 * that copy is still there, completing the task again must not make a second.
 */
export function nextOccurrenceOf(tasks: readonly Task[], task: Task, at: string): Task | null {
  if (task.kind !== "recurring" || !task.recurrenceRule) return null;
  if (!task.deadline && !task.scheduledStart) return null;
  const rule = task.recurrenceRule;
  const deadline = task.deadline ? nextOccurrence(task.deadline, rule) : task.deadline;
  const scheduledStart = task.scheduledStart ? nextOccurrence(task.scheduledStart, rule) : task.scheduledStart;
  if (task.lastOccurrenceAt) {
    const made = tasks.some(
      (t) =>
        t.id !== task.id &&
        t.kind === "recurring" &&
        t.recurrenceRule === rule &&
        t.title === task.title &&
        (t.deadline ?? null) === (deadline ?? null) &&
        (t.scheduledStart ?? null) === (scheduledStart ?? null),
    );
    if (made) return null;
  }
  const { dirty: _dirty, syncedAt: _syncedAt, ...rest } = task;
  return {
    ...rest,
    id: uid(),
    status: "open",
    completedAt: null,
    quality: null,
    actualMinutes: null,
    lastOccurrenceAt: null,
    subtasks: (task.subtasks ?? []).map((s) => ({ ...s, done: false })),
    deadline,
    scheduledStart,
    createdAt: at,
    updatedAt: at,
  } as Task;
}
