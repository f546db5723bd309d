// A task record with every field at its plain default (an open single task
// with nothing set); callers name only the fields their case is about.
import type { Task } from "@/types/records";

export function makeTask(fields: Partial<Task> = {}): Task {
  return {
    id: "t1",
    title: "Task",
    notes: null,
    kind: "single",
    stageId: null,
    goalId: null,
    sphereId: null,
    parentTaskId: null,
    difficulty: "easy",
    xp: 15,
    deadline: null,
    scheduledStart: null,
    estimatedMinutes: null,
    priority: null,
    status: "open",
    completedAt: null,
    actualMinutes: null,
    quality: null,
    subtasks: [],
    recurrenceRule: null,
    lastOccurrenceAt: null,
    targetCount: null,
    windowStart: null,
    windowEnd: null,
    streakMode: null,
    currentCount: 0,
    checkIns: [],
    createdAt: "2026-01-01T00:00:00.000Z",
    updatedAt: "2026-01-01T00:00:00.000Z",
    deletedAt: null,
    syncedAt: null,
    dirty: false,
    userId: null,
    ...fields,
  };
}
