// Habit cadences, due days, streaks with the monthly freeze, check-ins, and
// the check-in of streak tasks. Day keys are logical days and compare as text.

import {
  addDaysKey,
  DAY_START_HOUR_DEFAULT,
  dateFromKey,
  daysBetweenKeys,
  dayKeyOf,
  keyOfLocalDate,
  nowIso,
  toDate,
  weekdayOfKey,
  weekStartKey,
  type InstantInput,
} from "@/lib/day";
import type { DayKey, Habit, HabitCadence, PauseRange, Task } from "@/types/records";
import { isPausedOn } from "@/rules/pause-ranges";
import { roundHalfUp } from "@/rules/round";

/** XP of a streak-task check-in that does not complete the task. */
export const STREAK_CHECKIN_XP = 4;

/** XP per check-in a new habit starts with, and the span the habit form suggests. */
export const NEW_HABIT_XP = 5;
export const HABIT_XP_USUAL: readonly [number, number] = [3, 10];

type HabitLike = Pick<Habit, "cadence" | "checkIns">;

/** Due by the weekday (0 = Monday) alone; xPerWeek is never due here (it depends on the week's check-ins). */
function dueOnWeekday(cadence: HabitCadence, weekday: number): boolean {
  switch (cadence?.type) {
    case "daily":
      return true;
    case "weekdays":
      return weekday < 5;
    case "custom":
      return Array.isArray(cadence.days) && cadence.days.includes(weekday);
    default:
      return false;
  }
}

function dueByWeekday(cadence: HabitCadence, dayKey: string): boolean {
  return dueOnWeekday(cadence, weekdayOfKey(dayKey));
}

export function habitDueOnDay(habit: HabitLike, dayKey: string): boolean {
  const cadence = habit.cadence;
  if (cadence?.type === "xPerWeek") {
    // Still due on a day already checked, unless the week's other days fill the quota.
    const start = weekStartKey(dayKey);
    const end = addDaysKey(start, 6);
    const others = (habit.checkIns ?? []).filter((k) => k >= start && k <= end && k !== dayKey).length;
    return others < cadence.n;
  }
  return dueByWeekday(cadence, dayKey);
}

export function habitCheckedOn(habit: Pick<Habit, "checkIns">, dayKey: string): boolean {
  return (habit.checkIns ?? []).includes(dayKey);
}

/** One unit a streak is made of: a due day, or a week for xPerWeek habits. */
interface Period {
  count: number;
  met: boolean;
  /** The reference day's own period: never breaks a run, never spends a freeze. */
  open: boolean;
  /** YYYY-MM whose freeze this period may spend. */
  month: string;
}

function habitPeriods(cadence: HabitCadence, checkIns: readonly string[], ref: string, ranges: readonly PauseRange[]): Period[] {
  const kept = checkIns.filter((k) => k <= ref).sort();
  if (kept.length === 0) return [];
  const first = kept[0];
  const periods: Period[] = [];
  // Days are walked with one local-noon Date rather than by parsing each key:
  // a habit with years of check-ins walks a thousand days per call.
  const day = dateFromKey(first);
  const step = () => day.setDate(day.getDate() + 1);

  if (cadence?.type === "xPerWeek") {
    const n = cadence.n;
    const refWeek = weekStartKey(ref);
    day.setTime(dateFromKey(weekStartKey(first)).getTime());
    let next = 0;
    for (;;) {
      const start = keyOfLocalDate(day);
      if (start > refWeek) break;
      let eligible = 0;
      let last = start;
      for (let i = 0; i < 7; i++, step()) {
        last = keyOfLocalDate(day);
        if (last >= first && !isPausedOn(ranges, last)) eligible++;
      }
      let count = 0;
      while (next < kept.length && kept[next] <= last) {
        if (kept[next] >= start) count++;
        next++;
      }
      if (eligible === 0 && count === 0) continue;
      // Quota scaled to the days that could be worked: ceil(n · eligible / 7).
      const needed = Math.ceil((n * eligible) / 7);
      periods.push({ count, met: count >= needed, open: start === refWeek, month: last.slice(0, 7) });
    }
    return periods;
  }

  const checked = new Set(kept);
  const span = daysBetweenKeys(first, ref);
  for (let i = 0; i <= span; i++, step()) {
    if (!dueOnWeekday(cadence, (day.getDay() + 6) % 7)) continue;
    const key = keyOfLocalDate(day);
    const isChecked = checked.has(key);
    if (!isChecked && isPausedOn(ranges, key)) continue;
    periods.push({ count: isChecked ? 1 : 0, met: isChecked, open: key === ref, month: key.slice(0, 7) });
  }
  return periods;
}

export interface StreakState {
  streak: number;
  freezesLeft: number;
}

/**
 * The streak as of `referenceDay`. Each calendar month can bridge one missed
 * period; the freeze comes back when the run it bridged breaks before another
 * period is met. The streak counts check-ins, not periods.
 */
export function habitStreakState(habit: Pick<Habit, "cadence">, checkIns: readonly string[], referenceDay: string, pauseRanges: readonly PauseRange[] = []): StreakState {
  const periods = habitPeriods(habit.cadence, checkIns ?? [], referenceDay, pauseRanges ?? []);
  let streak = 0;
  const spent = new Set<string>();
  let pending: string[] = [];
  for (const p of periods) {
    if (p.met || p.open) {
      streak += p.count;
      if (p.met) pending = [];
    } else if (streak > 0 && !spent.has(p.month)) {
      spent.add(p.month);
      pending.push(p.month);
      streak += p.count;
    } else {
      for (const m of pending) spent.delete(m);
      pending = [];
      streak = 0;
    }
  }
  return { streak, freezesLeft: spent.has(referenceDay.slice(0, 7)) ? 0 : 1 };
}

export function habitStreak(habit: Pick<Habit, "cadence">, checkIns: readonly string[], referenceDay: string, pauseRanges: readonly PauseRange[] = []): number {
  return habitStreakState(habit, checkIns, referenceDay, pauseRanges).streak;
}

export interface HabitCheckIn<H> {
  habit: H;
  xpDelta: number;
  coinDelta: number;
  streakIncreased: boolean;
}

type CheckableHabit = Pick<Habit, "polarity" | "cadence" | "checkIns" | "xpPerCheckIn" | "currentStreak" | "bestStreak" | "freezesLeft" | "updatedAt">;

/** Null for a negative habit (it is only ever slipped) or a day already checked. */
export function checkInHabit<H extends CheckableHabit>(habit: H, dayKey: string, pauseRanges: readonly PauseRange[] = []): HabitCheckIn<H> | null {
  if (habit.polarity === "negative") return null;
  if (habitCheckedOn(habit, dayKey)) return null;
  const checkIns = [...(habit.checkIns ?? []), dayKey].sort();
  const state = habitStreakState(habit, checkIns, dayKey, pauseRanges);
  return {
    habit: {
      ...habit,
      checkIns,
      currentStreak: state.streak,
      freezesLeft: state.freezesLeft,
      bestStreak: Math.max(habit.bestStreak ?? 0, state.streak),
      updatedAt: nowIso(),
    },
    xpDelta: habit.xpPerCheckIn,
    coinDelta: roundHalfUp(habit.xpPerCheckIn / 5),
    streakIncreased: state.streak > (habit.currentStreak ?? 0),
  };
}

/** The habit without that check-in; the best streak is left as it was. */
export function uncheckHabit<H extends CheckableHabit>(habit: H, dayKey: string, referenceDay: string = dayKey, pauseRanges: readonly PauseRange[] = []): H {
  const checkIns = (habit.checkIns ?? []).filter((k) => k !== dayKey);
  const state = habitStreakState(habit, checkIns, referenceDay, pauseRanges);
  return { ...habit, checkIns, currentStreak: state.streak, freezesLeft: state.freezesLeft, updatedAt: nowIso() };
}

// ---- streak tasks ----

type StreakTaskLike = Pick<Task, "kind" | "status" | "targetCount" | "streakMode" | "currentCount" | "checkIns" | "completedAt" | "updatedAt">;

export interface StreakCheckIn<T> {
  task: T;
  completed: boolean;
  xpPerCheckIn: number;
}

export function checkInStreakTask<T extends StreakTaskLike>(
  task: T,
  now: InstantInput = Date.now(),
  dayStartHour: number = DAY_START_HOUR_DEFAULT,
  pauseRanges: readonly PauseRange[] = [],
): StreakCheckIn<T> | null {
  if (task.kind !== "streak" || task.status !== "open") return null;
  const target = task.targetCount ?? 0;
  if (!(target > 0)) return null;
  const day = dayKeyOf(now, dayStartHour);
  const old = task.checkIns ?? [];
  if (old.includes(day)) return null;
  let checkIns = [...old, day];

  if (task.streakMode === "consecutive" && checkIns.length >= 2 && (task.currentCount ?? 0) > 0) {
    const previous = [...checkIns].sort().reverse()[1];
    const gap = daysBetweenKeys(previous, day);
    for (let i = 1; i < gap; i++) {
      if (!isPausedOn(pauseRanges, addDaysKey(previous, i))) {
        checkIns = [day];
        break;
      }
    }
  }

  const count = checkIns.length;
  const completed = count >= target;
  const at = toDate(now).toISOString();
  return {
    task: {
      ...task,
      checkIns,
      currentCount: count,
      status: completed ? "done" : "open",
      completedAt: completed ? at : task.completedAt,
      updatedAt: at,
    },
    completed,
    xpPerCheckIn: STREAK_CHECKIN_XP,
  };
}

/** Filled segments of a progress bar of n segments. */
export function streakSegments(task: Pick<Task, "targetCount" | "currentCount">, n = 10): boolean[] {
  const target = task.targetCount ?? 0;
  if (!(target > 0)) return Array.from({ length: n }, () => false);
  const filled = roundHalfUp(((task.currentCount ?? 0) / target) * n);
  return Array.from({ length: n }, (_, i) => i < filled);
}

// ---- two versions of one habit ----

type MergeableHabit = Pick<Habit, "cadence" | "checkIns" | "bestStreak">;

const daysOf = (list: unknown): DayKey[] => (Array.isArray(list) ? list.filter((day): day is DayKey => typeof day === "string") : []);

/**
 * The winning version of a habit with the check-in days merged from two
 * versions made apart on two devices (the sync layer decides which days, day
 * by day). The streak and the freeze follow from those days, as of the latest
 * day either version holds; the best streak is the best either side has seen.
 * Null when the winner already holds exactly those days.
 */
export function mergedCheckIns(
  winner: MergeableHabit,
  other: Pick<Habit, "checkIns" | "bestStreak">,
  days: readonly string[],
  pauseRanges: readonly PauseRange[] = [],
): Pick<Habit, "checkIns" | "currentStreak" | "bestStreak" | "freezesLeft"> | null {
  const own = new Set(daysOf(winner.checkIns));
  const checkIns = [...new Set(days)].sort() as DayKey[];
  if (checkIns.length === own.size && checkIns.every((day) => own.has(day))) return null;
  const all = [...new Set([...own, ...daysOf(other.checkIns), ...checkIns])].sort();
  const state = habitStreakState(winner, checkIns, all[all.length - 1], pauseRanges);
  return {
    checkIns,
    currentStreak: state.streak,
    freezesLeft: state.freezesLeft,
    bestStreak: Math.max(winner.bestStreak ?? 0, other.bestStreak ?? 0, state.streak),
  };
}
