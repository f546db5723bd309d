// The short rules of recurring tasks ("daily", "weekdays", "mon,wed,fri",
// "monthly:15", "monthly:last") and the dates they lead to. All dates are the
// device's local calendar dates; an occurrence keeps the local time of day of
// the one before it, also across a daylight-saving change.

import { dayKeyOf, toDate, type InstantInput } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { weekdayShort } from "@/lib/texts";
import type { Task } from "@/types/records";

const WEEKDAY_TOKENS = ["mon", "tue", "wed", "thu", "fri", "sat", "sun"] as const;

export type MonthlyDay = number | "last";

export function monthlyRule(day: MonthlyDay): string {
  return `monthly:${day}`;
}

export function parseMonthlyRule(rule: string | null | undefined): MonthlyDay | null {
  const match = /^monthly:(last|\d{1,2})$/.exec(String(rule ?? "").trim());
  if (!match) return null;
  if (match[1] === "last") return "last";
  const day = Number(match[1]);
  return day >= 1 && day <= 31 ? day : null;
}

/** Weekday indexes (0 = Monday) the rule allows, or null for every day. */
function weekdaySet(rule: string): Set<number> | null {
  const text = rule.trim();
  if (text === "daily") return null;
  if (text === "weekdays") return new Set([0, 1, 2, 3, 4]);
  const days = new Set<number>();
  for (const token of text.split(",")) {
    const i = (WEEKDAY_TOKENS as readonly string[]).indexOf(token.trim());
    if (i >= 0) days.add(i);
  }
  return days.size > 0 ? days : null;
}

function daysInMonth(year: number, monthIndex: number): number {
  return new Date(year, monthIndex + 1, 0, 12).getDate();
}

function targetDay(monthly: MonthlyDay, year: number, monthIndex: number): number {
  const length = daysInMonth(year, monthIndex);
  return monthly === "last" ? length : Math.min(monthly, length);
}

/** `d`'s local time of day placed on another local date (the Date constructor rolls month/year over). */
function atSameTime(d: Date, year: number, monthIndex: number, day: number): Date {
  return new Date(year, monthIndex, day, d.getHours(), d.getMinutes(), d.getSeconds(), d.getMilliseconds());
}

function weekdayOf(d: Date): number {
  return (d.getDay() + 6) % 7;
}

/** The next occurrence strictly after the instant, at the same local time of day. */
export function nextOccurrence(instant: InstantInput, rule: string): string {
  const d = toDate(instant);
  const y = d.getFullYear();
  const m = d.getMonth();
  const monthly = parseMonthlyRule(rule);
  if (monthly !== null) {
    // The target day is taken afresh in every month, so monthly:31 does not
    // drift to the 28th after February.
    const here = targetDay(monthly, y, m);
    if (here > d.getDate()) return atSameTime(d, y, m, here).toISOString();
    const ny = m === 11 ? y + 1 : y;
    const nm = (m + 1) % 12;
    return atSameTime(d, ny, nm, targetDay(monthly, ny, nm)).toISOString();
  }
  const set = weekdaySet(rule);
  for (let i = 1; i <= 7; i++) {
    const candidate = atSameTime(d, y, m, d.getDate() + i);
    if (set === null || set.has(weekdayOf(candidate))) return candidate.toISOString();
  }
  return atSameTime(d, y, m, d.getDate() + 1).toISOString();
}

function matchesRule(d: Date, rule: string): boolean {
  const monthly = parseMonthlyRule(rule);
  if (monthly !== null) return d.getDate() === targetDay(monthly, d.getFullYear(), d.getMonth());
  const set = weekdaySet(rule);
  return set === null || set.has(weekdayOf(d));
}

export function firstOccurrenceOnOrAfter(rule: string, instant: InstantInput): string {
  const d = toDate(instant);
  return matchesRule(d, rule) ? d.toISOString() : nextOccurrence(d, rule);
}

export interface RuleDates {
  deadline?: string | null;
  scheduledStart?: string | null;
}

/** The dates of a new recurring task moved onto its rule. */
export function alignToRule(rule: string, dates: RuleDates, now: InstantInput = Date.now()): RuleDates {
  const { deadline, scheduledStart } = dates;
  if (!deadline && !scheduledStart) {
    const n = toDate(now);
    const endOfToday = new Date(n.getFullYear(), n.getMonth(), n.getDate(), 23, 59, 0, 0);
    return { deadline: firstOccurrenceOnOrAfter(rule, endOfToday), scheduledStart };
  }
  return {
    deadline: deadline ? firstOccurrenceOnOrAfter(rule, deadline) : deadline,
    scheduledStart: scheduledStart ? firstOccurrenceOnOrAfter(rule, scheduledStart) : scheduledStart,
  };
}

const MAX_STEPS = 8;

/** The start of an open recurring task's occurrence on a later logical day, or null. */
export function recurringOccurrenceOn(task: Pick<Task, "kind" | "status" | "recurrenceRule" | "scheduledStart" | "deadline">, dayKey: string, dayStartHour: number): string | null {
  const anchorText = task.scheduledStart || task.deadline;
  if (task.kind !== "recurring" || task.status !== "open" || !task.recurrenceRule || !anchorText) return null;
  const anchor = toDate(anchorText);
  if (Number.isNaN(anchor.getTime())) return null;
  if (!(dayKey > dayKeyOf(anchor, dayStartHour))) return null;

  // Step from shortly before the asked day instead of from the anchor, which
  // may lie months back.
  const [y, m, d] = dayKey.split("-").map(Number);
  const near = atSameTime(anchor, y, m - 1, d - 2);
  let cursor = near.getTime() > anchor.getTime() ? near : anchor;
  for (let i = 0; i < MAX_STEPS; i++) {
    const next = nextOccurrence(cursor, task.recurrenceRule);
    const key = dayKeyOf(next, dayStartHour);
    if (key === dayKey) return next;
    if (key > dayKey) return null;
    cursor = new Date(next);
  }
  return null;
}

const ORDINAL_EN = (n: number): string => {
  const h = n % 100;
  if (h >= 11 && h <= 13) return `${n}th`;
  switch (n % 10) {
    case 1:
      return `${n}st`;
    case 2:
      return `${n}nd`;
    case 3:
      return `${n}rd`;
    default:
      return `${n}th`;
  }
};

interface RecurrenceTexts {
  daily: string;
  weekdays: string;
  onDay: (n: number) => string;
  lastDay: string;
}

const RECURRENCE_TEXTS: Readonly<Record<Locale, RecurrenceTexts>> = {
  en: { daily: "Daily", weekdays: "Weekdays", onDay: (n) => `Monthly on the ${ORDINAL_EN(n)}`, lastDay: "Monthly on the last day" },
  ru: { daily: "Ежедневно", weekdays: "По будням", onDay: (n) => `Ежемесячно, ${n}-го числа`, lastDay: "Ежемесячно, в последний день месяца" },
  uk: { daily: "Щодня", weekdays: "У будні", onDay: (n) => `Щомісяця, ${n}-го числа`, lastDay: "Щомісяця, в останній день місяця" },
  ro: { daily: "Zilnic", weekdays: "Zile lucrătoare", onDay: (n) => `Lunar, pe ${n}`, lastDay: "Lunar, în ultima zi" },
  de: { daily: "Täglich", weekdays: "Werktags", onDay: (n) => `Monatlich am ${n}.`, lastDay: "Monatlich am letzten Tag" },
  fr: { daily: "Tous les jours", weekdays: "En semaine", onDay: (n) => `Tous les mois, le ${n === 1 ? "1er" : n}`, lastDay: "Tous les mois, le dernier jour" },
  es: { daily: "Cada día", weekdays: "Entre semana", onDay: (n) => `Cada mes, el día ${n}`, lastDay: "Cada mes, el último día" },
};

export function describeRecurrence(rule: string, language: Locale): string {
  const texts = RECURRENCE_TEXTS[language] ?? RECURRENCE_TEXTS.en;
  const monthly = parseMonthlyRule(rule);
  if (monthly === "last") return texts.lastDay;
  if (monthly !== null) return texts.onDay(monthly);
  const text = String(rule ?? "").trim();
  if (text === "weekdays") return texts.weekdays;
  // Weekday names in the rule's own order.
  const days = text
    .split(",")
    .map((token) => (WEEKDAY_TOKENS as readonly string[]).indexOf(token.trim()))
    .filter((i) => i >= 0);
  if (days.length === 0) return texts.daily;
  return days.map((i) => weekdayShort(i, language)).join(", ");
}
