// What the habit screens show, derived from the store's records: the list's
// sections and summary, each row's 30-day strip and streak, the detail
// screen's progress figure, and the habit form's fields and payload.
import { addDaysKey, dateFromKey, dayKeyOf, keyOfLocalDate, weekStartKey } from "@/lib/day";
import { habitDueOnDay, habitStreakState } from "@/rules/habits";
import type { AddHabitInput } from "@/store";
import type { Habit, HabitCadence, LifeSphere, PauseRange } from "@/types/records";

export const HISTORY_DAYS = 30;

export type ListHabit = Pick<Habit, "id" | "polarity" | "cadence" | "checkIns" | "isArchived">;

export interface HabitListView<H extends ListHabit> {
  /** The store holds no habit at all, archived ones included. */
  empty: boolean;
  positive: H[];
  negative: H[];
  dueToday: number;
  doneToday: number;
}

export function habitListView<H extends ListHabit>(habits: readonly H[], today: string): HabitListView<H> {
  const live = habits.filter((h) => !h.isArchived);
  const positive = live.filter((h) => h.polarity === "positive");
  const negative = live.filter((h) => h.polarity === "negative");
  let dueToday = 0;
  let doneToday = 0;
  for (const h of positive) {
    if (!habitDueOnDay(h, today)) continue;
    dueToday++;
    if ((h.checkIns ?? []).includes(today)) doneToday++;
  }
  return { empty: habits.length === 0, positive, negative, dueToday, doneToday };
}

export interface DayCell {
  key: string;
  checked: boolean;
  due: boolean;
  today: boolean;
}

/** The last 30 logical days up to today, oldest first. */
export function historyCells(habit: Pick<Habit, "cadence" | "checkIns">, today: string, days = HISTORY_DAYS): DayCell[] {
  const checkIns = habit.checkIns ?? [];
  const checked = new Set(checkIns);
  const cadence = habit.cadence;
  const first = addDaysKey(today, -(days - 1));
  // An x-per-week day is due while the week's other check-ins are fewer than
  // n; counted once per week here instead of once per cell.
  const perWeek = new Map<string, number>();
  const occurrences = new Map<string, number>();
  if (cadence?.type === "xPerWeek") {
    const from = weekStartKey(first);
    for (const k of checkIns) {
      if (k < from) continue;
      const week = weekStartKey(k);
      perWeek.set(week, (perWeek.get(week) ?? 0) + 1);
      occurrences.set(k, (occurrences.get(k) ?? 0) + 1);
    }
  }
  const cells: DayCell[] = [];
  const day = dateFromKey(first);
  let week = weekStartKey(first);
  for (let i = 0; i < days; i++, day.setDate(day.getDate() + 1)) {
    const key = keyOfLocalDate(day);
    const weekday = (day.getDay() + 6) % 7;
    if (weekday === 0) week = key;
    let due: boolean;
    if (cadence?.type === "xPerWeek") due = (perWeek.get(week) ?? 0) - (occurrences.get(key) ?? 0) < cadence.n;
    else due = habitDueOnDay(habit, key);
    cells.push({ key, checked: checked.has(key), due, today: i === days - 1 });
  }
  return cells;
}

export interface RowStreak {
  streak: number;
  freezesLeft: number;
  /** The stored best streak can lag behind the run computed today. */
  record: number;
}

export function rowStreak(habit: Pick<Habit, "cadence" | "checkIns" | "bestStreak">, today: string, pauseRanges: readonly PauseRange[]): RowStreak {
  const { streak, freezesLeft } = habitStreakState(habit, habit.checkIns ?? [], today, pauseRanges ?? []);
  return { streak, freezesLeft, record: Math.max(habit.bestStreak ?? 0, streak) };
}

export interface DetailProgress {
  target: number;
  done: number;
  percent: number;
  /** The weekly quota of an x-per-week habit; null for the day cadences. */
  perWeek: number | null;
}

/** Target, done and percent over the 30 days, counting only the days since the habit existed. */
export function detailProgress(habit: Pick<Habit, "cadence" | "checkIns" | "createdAt">, today: string, dayStartHour: number): DetailProgress {
  const created = dayKeyOf(habit.createdAt, dayStartHour);
  const counted = historyCells(habit, today).filter((c) => c.key >= created);
  const perWeek = habit.cadence?.type === "xPerWeek" ? habit.cadence.n : null;
  let target: number;
  let done: number;
  if (perWeek !== null) {
    target = Math.max(1, Math.round((counted.length * perWeek) / 7));
    done = counted.filter((c) => c.checked).length;
  } else {
    target = counted.filter((c) => c.due).length;
    done = counted.filter((c) => c.due && c.checked).length;
  }
  const percent = target > 0 ? Math.min(100, Math.round((done / target) * 100)) : 0;
  return { target, done, percent, perWeek };
}

// ---- the habit form ----

export type CadenceKind = "daily" | "weekdays" | "xPerWeek" | "custom";

export interface HabitFormValues {
  name: string;
  description: string;
  sphereId: string | null;
  polarity: "positive" | "negative";
  cadenceKind: CadenceKind;
  timesPerWeek: string;
  customDays: readonly number[];
  xp: string;
  penalty: string;
}

export const DEFAULT_TIMES_PER_WEEK = 3;
export const DEFAULT_FORM_XP = 5;
export const DEFAULT_FORM_PENALTY = 10;
const WORKDAYS = [0, 1, 2, 3, 4] as const;

export function emptyHabitForm(): HabitFormValues {
  return {
    name: "",
    description: "",
    sphereId: null,
    polarity: "positive",
    cadenceKind: "daily",
    timesPerWeek: String(DEFAULT_TIMES_PER_WEEK),
    customDays: WORKDAYS,
    xp: String(DEFAULT_FORM_XP),
    penalty: String(DEFAULT_FORM_PENALTY),
  };
}

export function habitForm(habit: Pick<Habit, "title" | "description" | "sphereId" | "polarity" | "cadence" | "xpPerCheckIn" | "coinPenalty">): HabitFormValues {
  const cadence: HabitCadence | undefined = habit.cadence;
  const kind: CadenceKind = cadence?.type === "weekdays" || cadence?.type === "xPerWeek" || cadence?.type === "custom" ? cadence.type : "daily";
  return {
    name: habit.title ?? "",
    description: habit.description ?? "",
    sphereId: habit.sphereId ?? null,
    polarity: habit.polarity === "negative" ? "negative" : "positive",
    cadenceKind: kind,
    timesPerWeek: cadence?.type === "xPerWeek" ? String(cadence.n) : String(DEFAULT_TIMES_PER_WEEK),
    customDays: cadence?.type === "custom" && Array.isArray(cadence.days) ? [...cadence.days] : WORKDAYS,
    xp: String(habit.xpPerCheckIn ?? DEFAULT_FORM_XP),
    penalty: String(habit.coinPenalty ?? DEFAULT_FORM_PENALTY),
  };
}

/**
 * The whole number a field starts with: leading blanks, an optional sign and
 * the digits after it; "12.7" reads 12, "15xp" reads 15, "" or "abc" nothing.
 */
export function readWholeNumber(text: string): number | null {
  const m = /^\s*([+-]?)(\d+)/.exec(text);
  if (!m) return null;
  const n = Number(m[2]);
  return m[1] === "-" ? -n : n;
}

/**
 * A reward or a penalty per habit: an amount below zero would turn a check-in
 * into a loss and a slip into a gain, so it counts as unreadable.
 */
function amountOr(text: string, fallback: number): number {
  const n = readWholeNumber(text);
  return n === null || n <= 0 ? fallback : n;
}

export function toggleDay(days: readonly number[], day: number): number[] {
  return days.includes(day) ? days.filter((d) => d !== day) : [...days, day];
}

export function cadenceOf(values: Pick<HabitFormValues, "cadenceKind" | "timesPerWeek" | "customDays">): HabitCadence {
  switch (values.cadenceKind) {
    case "weekdays":
      return { type: "weekdays" };
    case "xPerWeek": {
      const read = readWholeNumber(values.timesPerWeek);
      const n = read === null || read === 0 ? DEFAULT_TIMES_PER_WEEK : read;
      return { type: "xPerWeek", n: Math.min(7, Math.max(1, n)) };
    }
    case "custom": {
      const days = [...new Set(values.customDays)].filter((d) => Number.isInteger(d) && d >= 0 && d <= 6).sort((a, b) => a - b);
      return { type: "custom", days: days.length ? days : [0] };
    }
    default:
      return { type: "daily" };
  }
}

type PickSphere = Pick<LifeSphere, "id" | "isArchived">;

/** The chosen sphere, else the first one the picker offers, else none. */
export function sphereInEffect(selected: string | null, pickable: readonly PickSphere[]): string | null {
  return selected ?? pickable[0]?.id ?? null;
}

/** The payload to save, or null while the form cannot save (blank name, no sphere). */
export function habitPayload(values: HabitFormValues, pickable: readonly PickSphere[]): AddHabitInput | null {
  const title = values.name.trim();
  const sphereId = sphereInEffect(values.sphereId, pickable);
  if (!title || !sphereId) return null;
  const description = values.description.trim();
  const payload: AddHabitInput = {
    title,
    sphereId,
    polarity: values.polarity,
    cadence: cadenceOf(values),
    xpPerCheckIn: amountOr(values.xp, DEFAULT_FORM_XP),
    coinPenalty: amountOr(values.penalty, DEFAULT_FORM_PENALTY),
  };
  if (description) payload.description = description;
  return payload;
}

/** Only a typed name or description is worth a question before it is dropped. */
export function hasEnteredText(values: Pick<HabitFormValues, "name" | "description">): boolean {
  return values.name.trim() !== "" || values.description.trim() !== "";
}

// ---- what a press leads to ----

export type SlipOutcome = { kind: "penalties-off" } | { kind: "none" } | { kind: "charged"; coins: number; entryId: string } | { kind: "nothing-charged" };

/** What "Mark a slip" says, given whether penalties are on and what the store charged. */
export function slipOutcome(penaltiesEnabled: boolean, result: { coins: number; entryId?: string } | null): SlipOutcome {
  if (!penaltiesEnabled) return { kind: "penalties-off" };
  if (result === null) return { kind: "none" };
  if (result.coins > 0 && result.entryId) return { kind: "charged", coins: result.coins, entryId: result.entryId };
  return { kind: "nothing-charged" };
}

/**
 * Why a slip took fewer coins than the habit asks, or null when it took them
 * all: the day's penalty allowance cuts the amount first, then the balance
 * floor (without hardcore balance) cuts what is left.
 */
export function slipShortfall(asked: number, allowance: number, charged: number): "allowance" | "balance" | null {
  if (charged >= asked) return null;
  return charged < Math.min(asked, allowance) ? "balance" : "allowance";
}
