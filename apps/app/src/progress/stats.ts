// The statistics screen's figures. Each reads the store's arrays as given and
// the logical day of a time; nothing here is stored.
import { addDaysKey, isoAt } from "@/lib/day";
import { DIFFICULTY_LABELS, DIFFICULTY_LEVELS, DIFFICULTY_WEIGHT, type DifficultyLevel } from "@/lib/domain";
import type { Locale } from "@/lib/languages";
import { xpBySphere, type LedgerLike } from "@/rules/ledger";
import { roundHalfUp } from "@/rules/round";
import type { Goal, LifeSphere, Task } from "@/types/records";

export type StatsPeriod = "7d" | "30d";

/** The instant the logical day begins (its day-start hour on its own date), as a UTC ISO text. */
function logicalDayStart(dayKey: string, dayStartHour: number): string {
  return isoAt(dayKey, dayStartHour, 0, dayStartHour);
}

/**
 * Stored times are UTC ISO texts with milliseconds ("2026-12-17T08:30:00.000Z"),
 * whose text order is their time order; anything else is parsed first. The
 * shape is checked by its fixed characters: this runs once per ledger entry.
 */
function isCanonical(t: string): boolean {
  return (
    t.length === 24 &&
    t.charCodeAt(4) === 45 && // -
    t.charCodeAt(7) === 45 &&
    t.charCodeAt(10) === 84 && // T
    t.charCodeAt(13) === 58 && // :
    t.charCodeAt(16) === 58 &&
    t.charCodeAt(19) === 46 && // .
    t.charCodeAt(23) === 90 // Z
  );
}

/** The time as a canonical UTC ISO text, comparable as text with the day starts; null when it is no time. */
function canonical(instant: string | null | undefined): string | null {
  if (!instant) return null;
  if (isCanonical(instant)) return instant;
  const t = Date.parse(instant);
  return Number.isNaN(t) ? null : new Date(t).toISOString();
}

/**
 * The logical day of a time among consecutive day keys, as `dayKeyOf` gives
 * it, or "" outside them. The screens map tens of thousands of ledger times
 * to days on every change; reading each one's local calendar date costs far
 * more than comparing it with the days' start instants.
 */
export function logicalDayFinder(days: readonly string[], dayStartHour: number): (instant: string) => string {
  if (days.length === 0) return () => "";
  const starts = days.map((d) => logicalDayStart(d, dayStartHour));
  const end = logicalDayStart(addDaysKey(days[days.length - 1], 1), dayStartHour);
  return (instant) => {
    const t = canonical(instant);
    if (t === null || t < starts[0] || t >= end) return "";
    let lo = 0;
    let hi = starts.length - 1;
    while (lo < hi) {
      const mid = (lo + hi + 1) >> 1;
      if (starts[mid] <= t) lo = mid;
      else hi = mid - 1;
    }
    return days[lo];
  };
}

/** Whether a time's logical day is the given day or later. */
function onOrAfter(dayKey: string, dayStartHour: number): (instant: string | null | undefined) => boolean {
  const start = logicalDayStart(dayKey, dayStartHour);
  return (instant) => {
    const t = canonical(instant);
    return t !== null && t >= start;
  };
}

/** The 30 logical days up to today, oldest first. */
export function last30Days(today: string): string[] {
  return Array.from({ length: 30 }, (_, i) => addDaysKey(today, i - 29));
}

export function periodDays(today: string, period: StatsPeriod): string[] {
  const all = last30Days(today);
  return period === "7d" ? all.slice(-7) : all;
}

export interface SphereBalance {
  rows: { sphereId: string; xp: number }[];
  /** The first row's XP (the bars are drawn against it). */
  maximum: number;
  /** Spheres of an active goal that earned nothing in the 30 days, in store order. */
  untouched: string[];
}

/**
 * XP per sphere over the last 30 logical days, whatever the period shown. The
 * untouched lines only make sense next to some XP, so without any there are none.
 */
export function sphereBalance(
  ledger: readonly LedgerLike[],
  spheres: readonly Pick<LifeSphere, "id">[],
  goals: readonly Pick<Goal, "status" | "primarySphereId">[],
  today: string,
  dayStartHour: number,
): SphereBalance {
  const inWindow = onOrAfter(addDaysKey(today, -29), dayStartHour);
  const sums = xpBySphere(ledger, inWindow);
  const rows = spheres
    .map((s) => ({ sphereId: s.id, xp: sums[s.id] ?? 0 }))
    .filter((r) => r.xp > 0)
    .sort((a, b) => b.xp - a.xp);
  if (rows.length === 0) return { rows, maximum: 0, untouched: [] };
  const active = new Set(goals.filter((g) => g.status === "active").map((g) => g.primarySphereId));
  const untouched = spheres.filter((s) => !((sums[s.id] ?? 0) > 0) && active.has(s.id)).map((s) => s.id);
  return { rows, maximum: rows[0].xp, untouched };
}

export interface DeadlineStats {
  onTime: number;
  late: number;
  total: number;
  percent: number;
}

/** Finished tasks with a deadline, over all time. Both times are UTC ISO texts of one format, so text order is time order. */
export function deadlineStats(tasks: readonly Pick<Task, "status" | "deadline" | "completedAt">[]): DeadlineStats {
  let onTime = 0;
  let late = 0;
  for (const t of tasks) {
    if (t.status !== "done" || !t.deadline || !t.completedAt) continue;
    if (t.completedAt <= t.deadline) onTime++;
    else late++;
  }
  const total = onTime + late;
  return { onTime, late, total, percent: total ? roundHalfUp((onTime / total) * 100) : 0 };
}

/** The difficulty whose weight is nearest the mean; a tie keeps the lighter one; no mean reads as medium. */
export function nearestDifficulty(mean: number): DifficultyLevel {
  if (!Number.isFinite(mean)) return "medium";
  let best: DifficultyLevel = DIFFICULTY_LEVELS[0];
  let bestDistance = Infinity;
  for (const level of DIFFICULTY_LEVELS) {
    const distance = Math.abs(DIFFICULTY_WEIGHT[level] - mean);
    if (distance < bestDistance) {
      best = level;
      bestDistance = distance;
    }
  }
  return best;
}

export function nearestDifficultyLabel(mean: number, locale: Locale): string {
  return DIFFICULTY_LABELS[locale][nearestDifficulty(mean)];
}

export interface TaskStats {
  created: number;
  done: number;
  /** Done as a percentage of created; null without created tasks. It may exceed 100. */
  ratio: number | null;
  /** Mean difficulty weight of the done tasks; null without any, NaN when one has an unknown difficulty. */
  meanWeight: number | null;
}

/** Tasks created and finished since the period's first day (no upper bound), subtasks included. */
export function taskStats(tasks: readonly Pick<Task, "status" | "createdAt" | "completedAt" | "difficulty">[], periodStart: string, dayStartHour: number): TaskStats {
  const inPeriod = onOrAfter(periodStart, dayStartHour);
  const created = tasks.filter((t) => inPeriod(t.createdAt)).length;
  const doneTasks = tasks.filter((t) => t.status === "done" && inPeriod(t.completedAt));
  const done = doneTasks.length;
  const weights = doneTasks.map((t) => (DIFFICULTY_WEIGHT as Record<string, number | undefined>)[t.difficulty] ?? Number.NaN);
  return {
    created,
    done,
    ratio: created > 0 ? roundHalfUp((done / created) * 100) : null,
    meanWeight: done > 0 ? weights.reduce((a, b) => a + b, 0) / done : null,
  };
}

export interface QualityStats {
  rough: number;
  ok: number;
  great: number;
  total: number;
  roughShare: number;
}

export function qualityStats(tasks: readonly Pick<Task, "status" | "quality">[]): QualityStats {
  const counts = { rough: 0, ok: 0, great: 0 };
  for (const t of tasks) if (t.status === "done" && t.quality && t.quality in counts) counts[t.quality]++;
  const total = counts.rough + counts.ok + counts.great;
  return { ...counts, total, roughShare: total ? roundHalfUp((counts.rough / total) * 100) : 0 };
}
