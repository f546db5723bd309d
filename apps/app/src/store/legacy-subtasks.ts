// Subtasks of older versions lived as a list of {title, done} items on their
// parent; they are tasks of their own now. Loading turns each item into a
// child task.
import { uid } from "@/lib/day";
import type { Task } from "@/types/records";

import { asRecord } from "./context";

/** The tasks whose legacy list is not empty. */
export function legacyParents(tasks: readonly Task[]): Task[] {
  return tasks.filter((t) => Array.isArray(t.subtasks) && t.subtasks.length > 0);
}

/** One child task per legacy item, parent by parent and item by item. */
export function legacyChildren(parents: readonly Task[], now: string): Task[] {
  const children: Task[] = [];
  for (const parent of parents) {
    for (const item of parent.subtasks) {
      children.push(
        asRecord<Task>({
          id: uid(),
          title: item.title,
          notes: null,
          kind: "single",
          stageId: parent.stageId ?? null,
          goalId: parent.goalId ?? null,
          sphereId: parent.sphereId ?? null,
          parentTaskId: parent.id,
          difficulty: "trivial",
          xp: 0,
          deadline: null,
          scheduledStart: null,
          estimatedMinutes: null,
          priority: null,
          status: item.done ? "done" : "open",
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
          createdAt: now,
          updatedAt: now,
        }),
      );
    }
  }
  return children;
}
