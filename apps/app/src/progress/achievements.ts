// The eight achievements, derived from the store each time and never stored:
// one whose rule stops holding (coins spent, a goal reopened) shows as not
// earned again.
import { ledgerTotals, type LedgerLike } from "@/rules/ledger";
import type { Goal, Habit, Plan, Stage, Task } from "@/types/records";

/** A task closed before this local clock hour counts as early. */
export const EARLY_BIRD_HOUR = 9;

export type AchievementId = "first-goal" | "marathoner" | "early-bird" | "perfectionist" | "strategist" | "collector" | "iron-will" | "master-of-focus";

export const ACHIEVEMENT_IDS: readonly AchievementId[] = ["first-goal", "marathoner", "early-bird", "perfectionist", "strategist", "collector", "iron-will", "master-of-focus"];

export const ACHIEVEMENT_TARGETS: Readonly<Record<AchievementId, number>> = {
  "first-goal": 1,
  marathoner: 30,
  "early-bird": 20,
  perfectionist: 50,
  strategist: 5,
  collector: 1000,
  "iron-will": 100,
  "master-of-focus": 10,
};

export interface Achievement {
  id: AchievementId;
  earned: boolean;
  /** The value held within 0 … target. */
  progress: number;
  target: number;
}

export interface AchievementInput {
  goals: readonly Pick<Goal, "status">[];
  plans: readonly Pick<Plan, "id">[];
  stages: readonly Pick<Stage, "id" | "planId" | "status">[];
  tasks: readonly Pick<Task, "id" | "status" | "completedAt" | "quality" | "stageId">[];
  habits: readonly Pick<Habit, "bestStreak">[];
  ledger: readonly LedgerLike[];
}

function isEarly(completedAt: string | null | undefined): boolean {
  if (!completedAt) return false;
  const at = new Date(completedAt);
  return !Number.isNaN(at.getTime()) && at.getHours() < EARLY_BIRD_HOUR;
}

function largestPlan(plans: AchievementInput["plans"], stages: AchievementInput["stages"]): number {
  const perPlan = new Map<string, number>(plans.map((p) => [p.id, 0]));
  for (const s of stages) {
    const n = perPlan.get(s.planId);
    if (n !== undefined) perPlan.set(s.planId, n + 1);
  }
  return Math.max(0, ...perPlan.values());
}

/** Tasks whose held XP an escrow release paid out. */
function releasedTaskIds(ledger: readonly LedgerLike[]): Set<string> {
  const released = new Set<string>();
  for (const e of ledger) if (e.sourceType === "escrow_release" && e.sourceId) released.add(e.sourceId);
  return released;
}

function stagesClosedWithHeldXp(input: AchievementInput, released: ReadonlySet<string>): number {
  const stagesWithRelease = new Set<string>();
  for (const t of input.tasks) if (t.stageId && released.has(t.id)) stagesWithRelease.add(t.stageId);
  return input.stages.filter((s) => s.status === "completed" && stagesWithRelease.has(s.id)).length;
}

/**
 * The eight achievements in list order. `known` may carry what a caller has
 * already read from the same ledger, so that the ledger is not read again.
 */
export function deriveAchievements(input: AchievementInput, known: { releasedTaskIds?: ReadonlySet<string> } = {}): Achievement[] {
  const bestStreak = Math.max(0, ...input.habits.map((h) => h.bestStreak || 0));
  const done = input.tasks.filter((t) => t.status === "done");
  const values: Record<AchievementId, number> = {
    "first-goal": input.goals.filter((g) => g.status === "completed").length,
    marathoner: bestStreak,
    "early-bird": done.filter((t) => isEarly(t.completedAt)).length,
    perfectionist: done.filter((t) => t.quality === "great").length,
    strategist: largestPlan(input.plans, input.stages),
    collector: ledgerTotals(input.ledger).coinBalance,
    "iron-will": bestStreak,
    "master-of-focus": stagesClosedWithHeldXp(input, known.releasedTaskIds ?? releasedTaskIds(input.ledger)),
  };
  return ACHIEVEMENT_IDS.map((id) => {
    const target = ACHIEVEMENT_TARGETS[id];
    const value = values[id];
    return { id, earned: value >= target, progress: Math.max(0, Math.min(value, target)), target };
  });
}

/** Earned ones first; the list's own order within each group. */
export function sortAchievements(list: readonly Achievement[]): Achievement[] {
  return [...list.filter((a) => a.earned), ...list.filter((a) => !a.earned)];
}
