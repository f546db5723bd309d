// The open copy that completing a recurring task makes for its next date.
import { uid } from "@/lib/day";
import type { Task } from "@/types/records";

import { nextOccurrence } from "./task-recurrence";

/**
 * The copy an earlier completion of the task made, when it is still there. It
 * is known by what no edit changes: it was created at the very instant the
 * task last occurred. Title, rule and dates may all have been edited since.
 */
export function earlierCopyOf(tasks: readonly Task[], task: Task): Task | undefined {
  const made = task.lastOccurrenceAt;
  if (task.kind !== "recurring" || !made) return undefined;
  return tasks.find((t) => t.id !== task.id && t.kind === "recurring" && t.createdAt === made);
}

/**
 * The copy, or null when the task makes none. A task completed before and
 * then reopened already made its copy; when that copy is still there,
 * completing the task again must not make a second.
 */
export function nextOccurrenceOf(tasks: readonly Task[], task: Task, at: string): Task | null {
  if (task.kind !== "recurring" || !task.recurrenceRule) return null;
  if (!task.deadline && !task.scheduledStart) return null;
  const rule = task.recurrenceRule;
  const deadline = task.deadline ? nextOccurrence(task.deadline, rule) : task.deadline;
  const scheduledStart = task.scheduledStart ? nextOccurrence(task.scheduledStart, rule) : task.scheduledStart;
  if (earlierCopyOf(tasks, task)) return null;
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
