// What the date and time inputs do with each keystroke: keep the digits,
// put the separators in, and say when a complete value has been typed.
import { addMonthsKey, clampHm, joinHm12, parseTypedDate, splitHm12, type TimeFormat } from "@/lib/day";

/** Digits of a typed date as "DD", "DD.M", "DD.MM.Y…" (at most eight digits). */
export function formatTypedDate(raw: string): string {
  const digits = raw.replace(/\D/g, "").slice(0, 8);
  let out = digits.slice(0, 2);
  if (digits.length > 2) out += `.${digits.slice(2, 4)}`;
  if (digits.length > 4) out += `.${digits.slice(4)}`;
  return out;
}

export type TypedDateStep = { text: string; pick: string | null; invalid: boolean; changed: boolean };

/**
 * One change of the typed-date input. A valid date is picked only while the
 * user types forward, so deleting back from a complete date picks nothing.
 */
export function typedDateStep(previous: string, raw: string): TypedDateStep {
  const text = formatTypedDate(raw);
  if (text === previous) return { text, pick: null, invalid: isInvalidTypedDate(text), changed: false };
  const key = parseTypedDate(text);
  return { text, pick: key && raw.startsWith(previous) ? key : null, invalid: isInvalidTypedDate(text), changed: true };
}

/** A complete ten-character date that names no day (31.02.2026) is shown red. */
export function isInvalidTypedDate(text: string): boolean {
  return text.length === 10 && parseTypedDate(text) === null;
}

/** A keystroke in the time input: at most four digits, with the colon where the format puts it. */
export function formatTypedTime(raw: string, format: TimeFormat): string {
  if (format === "12h" && /^\d{1,2}:\d{0,2}$/.test(raw)) return raw;
  const digits = raw.replace(/\D/g, "").slice(0, 4);
  if (format === "24h") return digits.length > 2 ? `${digits.slice(0, 2)}:${digits.slice(2)}` : digits;
  return digits.length > 2 ? `${digits.slice(0, -2)}:${digits.slice(-2)}` : digits;
}

/** The "HH:MM" a typed time stands for once it is complete, or null. */
export function completeTime(text: string, format: TimeFormat, pm: boolean): string | null {
  if (format === "24h") return /^\d{2}:\d{2}$/.test(text) ? clampHm(text) : null;
  return joinHm12(text, pm);
}

/** What the time input holds: the text as typed and, for 12-hour times, the PM flag. */
export type TimeState = { text: string; pm: boolean };

/** The input's state for a stored "HH:MM" (or none). An empty 12-hour time starts on PM. */
export function timeStateOf(hm: string, format: TimeFormat): TimeState {
  if (!hm) return { text: "", pm: true };
  if (format === "24h") return { text: hm, pm: false };
  return splitHm12(hm);
}

/** The time a picked day takes: the typed one when it reads as a time, else noon. */
export function currentTime(state: TimeState, format: TimeFormat): string {
  if (format === "12h") return joinHm12(state.text, state.pm) ?? "12:00";
  return clampHm(state.text);
}

/** Leaving the input: the complete typed time, else the stored one, else nothing. */
export function settledTimeState(state: TimeState, storedHm: string, format: TimeFormat): TimeState {
  const typed = completeTime(state.text, format, state.pm);
  if (typed) return timeStateOf(typed, format);
  if (storedHm) return timeStateOf(storedHm, format);
  return { text: "", pm: state.pm };
}

// ---- the month calendar's pages ----

export type CalendarMode = "days" | "months" | "years";

/** Twelve years per page; opened from a year, the page starts four years before it. */
export const YEARS_PER_PAGE = 12;
export function yearPageStartFor(year: number): number {
  return year - 4;
}

/** The 1st of the key's month. */
export function firstOfMonth(key: string): string {
  return `${key.slice(0, 8)}01`;
}

/** The anchor after a header arrow: a month in the days page, a year in the months page. */
export function steppedAnchor(anchor: string, mode: "days" | "months", dir: -1 | 1): string {
  return addMonthsKey(firstOfMonth(anchor), mode === "days" ? dir : 12 * dir);
}

/** The anchor on the 1st of a month of the anchor's year (0-based month). */
export function anchorInMonth(anchor: string, monthIndex: number): string {
  return `${anchor.slice(0, 4)}-${String(monthIndex + 1).padStart(2, "0")}-01`;
}

/** The anchor in another year, same month, day 1. */
export function anchorInYear(anchor: string, year: number): string {
  return `${String(year).padStart(4, "0")}-${anchor.slice(5, 7)}-01`;
}
