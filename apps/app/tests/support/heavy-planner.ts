// The heavy planner as an import document: 10,000 tasks over 2,000 goals
// with their plans and stages, 500 habits and 50,000 ledger entries — or the
// same shape scaled to another number of tasks.
import { SPHERE_IDS, GOALS, HABITS, LEDGER, TASKS, entryAt, goalAt, habitAt, planAt, sphereAt, stageAt, taskAt } from "../../bench/store-data";

function list<T>(count: number, make: (i: number) => T): T[] {
  return Array.from({ length: count }, (_, i) => make(i));
}

export function heavyPlannerText(tasks = TASKS): string {
  const scale = (n: number) => Math.max(1, Math.round((n * tasks) / TASKS));
  const goals = scale(GOALS);
  return JSON.stringify({
    schemaVersion: 1,
    profile: { name: "Heavy", createdAt: "2026-12-01T08:00:00.000Z" },
    // The spheres its goals, tasks and habits are in: an import refuses records that name missing ones.
    spheres: SPHERE_IDS.map(sphereAt),
    goals: list(goals, goalAt),
    plans: list(goals, planAt),
    stages: list(goals, stageAt),
    tasks: list(tasks, (i) => ({ ...taskAt(i), stageId: `stage-${i % goals}` })),
    habits: list(scale(HABITS), habitAt),
    ledger: list(scale(LEDGER), (i) => ({ ...entryAt(i), sourceId: `task-${i % tasks}` })),
  });
}
