// The heavy planner as an import document: 10,000 tasks over 2,000 goals
// with their plans and stages, 500 habits and 50,000 ledger entries.
import { SPHERE_IDS, GOALS, HABITS, LEDGER, TASKS, entryAt, goalAt, habitAt, planAt, sphereAt, stageAt, taskAt } from "../../bench/store-data";

function list<T>(count: number, make: (i: number) => T): T[] {
  return Array.from({ length: count }, (_, i) => make(i));
}

export function heavyPlannerText(): string {
  return JSON.stringify({
    schemaVersion: 1,
    profile: { name: "Heavy", createdAt: "2026-12-01T08:00:00.000Z" },
    // The spheres its goals, tasks and habits are in: an import refuses records that name missing ones.
    spheres: SPHERE_IDS.map(sphereAt),
    goals: list(GOALS, goalAt),
    plans: list(GOALS, planAt),
    stages: list(GOALS, stageAt),
    tasks: list(TASKS, taskAt),
    habits: list(HABITS, habitAt),
    ledger: list(LEDGER, entryAt),
  });
}
