// The order task lists share: by due text, earliest first.
import type { Task } from "@/types/records";

/** The text a list sorts by: deadline, else scheduled start, else creation time. */
export function dueText(task: Pick<Task, "deadline" | "scheduledStart" | "createdAt">): string {
  return task.deadline || task.scheduledStart || task.createdAt;
}

/** Ascending by due text; ties keep the given order. */
export function byDue<T extends Pick<Task, "deadline" | "scheduledStart" | "createdAt">>(list: readonly T[]): T[] {
  return [...list].sort((a, b) => {
    const x = dueText(a);
    const y = dueText(b);
    return x < y ? -1 : x > y ? 1 : 0;
  });
}
