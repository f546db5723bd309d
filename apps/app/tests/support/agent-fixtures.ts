// Planner records for the agent's tests: each factory fills every field from
// the shared fixtures and takes only what a case is about.
import { DEFAULT_SETTINGS } from "@/lib/domain";
import type { Block, Goal, Habit, LedgerEntry, Plan, Settings, Stage, Task } from "@/types/records";

import { recordFixtures } from "./record-fixtures";

const base = recordFixtures("fixture");
const fresh = { deletedAt: null, syncedAt: null, dirty: true, userId: null };

export const settingsWith = (over: Partial<Settings> = {}): Settings => ({ ...base.settings, ...DEFAULT_SETTINGS, ...fresh, id: "settings", ...over }) as Settings;

export const taskWith = (over: Partial<Task> & { id: string }): Task => ({
  ...base.tasks,
  ...fresh,
  title: over.id,
  status: "open",
  deadline: null,
  scheduledStart: null,
  estimatedMinutes: null,
  parentTaskId: null,
  goalId: null,
  stageId: null,
  sphereId: null,
  subtasks: [],
  difficulty: "medium",
  ...over,
});

export const blockWith = (over: Partial<Block> & { id: string; start: string; end: string }): Block =>
  ({
    ...base.blocks,
    ...fresh,
    title: over.id,
    type: "focus",
    isRecurring: false,
    recurrenceRule: null,
    seriesId: null,
    originalStart: null,
    allDay: false,
    timeZone: null,
    ...over,
  }) as Block;

export const goalWith = (over: Partial<Goal> & { id: string }): Goal => ({ ...base.goals, ...fresh, title: over.id, status: "active", deadline: null, ...over });
export const planWith = (over: Partial<Plan> & { id: string; goalId: string }): Plan => ({ ...base.plans, ...fresh, title: over.id, status: "active", ...over });
export const stageWith = (over: Partial<Stage> & { id: string; planId: string }): Stage => ({ ...base.stages, ...fresh, title: over.id, status: "active", order: 0, ...over });
export const habitWith = (over: Partial<Habit> & { id: string }): Habit => ({ ...base.habits, ...fresh, title: over.id, isArchived: false, ...over });
export const entryWith = (over: Partial<LedgerEntry> & { id: string }): LedgerEntry => ({
  ...base.ledger,
  ...fresh,
  status: "paid",
  xpDelta: 0,
  coinDelta: 0,
  releaseOf: null,
  note: null,
  ...over,
});

/** Runs `body` with the process in another time zone, then restores the one before. */
export function inZone<T>(zone: string, body: () => T): T {
  const before = process.env.TZ;
  process.env.TZ = zone;
  try {
    return body();
  } finally {
    if (before === undefined) delete process.env.TZ;
    else process.env.TZ = before;
  }
}
