// The large planner of the store benchmarks: tasks spread over goal stages,
// two in five of them done, and a long ledger of paid task entries.
import type { Goal, Habit, LedgerEntry, LifeSphere, Plan, Stage, Task } from "@/types/records";

import { recordFixtures } from "../tests/support/record-fixtures";

export const TASKS = 10_000;
export const GOALS = 2_000; // and as many plans and stages
export const HABITS = 500;
export const LEDGER = 50_000;

const at = "2026-12-01T08:00:00.000Z";

/** The spheres the records below name. */
export const SPHERE_IDS = ["sp-health", "sp-growth", "sp-rest"] as const;
export function sphereAt(id: string, order: number): LifeSphere {
  const key = id.slice(3);
  return { ...recordFixtures(id).spheres, name: key[0].toUpperCase() + key.slice(1), colorKey: key, isArchived: false, order };
}

export function goalAt(i: number): Goal {
  return { ...recordFixtures(`goal-${i}`).goals, status: "active", completedAt: null };
}
export function planAt(i: number): Plan {
  return { ...recordFixtures(`plan-${i}`).plans, goalId: `goal-${i}`, status: "active" };
}
export function stageAt(i: number): Stage {
  return { ...recordFixtures(`stage-${i}`).stages, planId: `plan-${i}`, order: 0, status: "active" };
}
export function taskAt(i: number): Task {
  const done = i % 5 < 2;
  return {
    ...recordFixtures(`task-${i}`).tasks,
    title: `Task ${i}`,
    kind: "single",
    stageId: `stage-${i % GOALS}`,
    goalId: null,
    parentTaskId: null,
    xp: 5 + (i % 50),
    status: done ? "done" : "open",
    completedAt: done ? at : null,
    subtasks: [],
    recurrenceRule: null,
    deletedAt: null,
  };
}
export function habitAt(i: number): Habit {
  return { ...recordFixtures(`habit-${i}`).habits, goalId: null, deletedAt: null };
}
export function entryAt(i: number): LedgerEntry {
  return {
    ...recordFixtures(`entry-${i}`).ledger,
    sourceType: "task",
    sourceId: `task-${i % TASKS}`,
    status: "paid",
    note: null,
    releaseOf: null,
    xpDelta: i % 40,
    coinDelta: i % 8,
    occurredAt: at,
  };
}
