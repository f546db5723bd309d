// What the task screen shows beside the title changes with every field of the
// task except the title and the instant of the last change, which its own
// parts read (the title field, the "Updated" row). Selecting the task through
// this keeps the same record while only those two move, so typing in the title
// does not re-render the rest of the screen.
import { useRef } from "react";

import { useAppStore } from "@/store";
import type { Task } from "@/types/records";

const OWN_READERS: ReadonlySet<string> = new Set<keyof Task>(["title", "updatedAt"]);

/** True when the two records differ at most in the title and the instant of the last change. */
export function sameBesideTitle(a: Task, b: Task): boolean {
  if (a === b) return true;
  const keys = Object.keys(a);
  if (keys.length !== Object.keys(b).length) return false;
  for (const key of keys) {
    if (OWN_READERS.has(key)) continue;
    if (!(key in b)) return false;
    if (!Object.is(a[key as keyof Task], b[key as keyof Task])) return false;
  }
  return true;
}

/**
 * The task with this id, or undefined; the record returned stays the one
 * returned before while the task changed only in its title or its last-change
 * instant. Read those two through their own selections, never from this record.
 */
export function useTaskBesideTitle(id: string | undefined): Task | undefined {
  const kept = useRef<Task | undefined>(undefined);
  return useAppStore((s) => {
    const task = id === undefined ? undefined : s.tasks.find((t) => t.id === id);
    const before = kept.current;
    if (task && before && sameBesideTitle(before, task)) return before;
    kept.current = task;
    return task;
  });
}
