// The phone's task sheet: its chosen day and start, the typed start, the
// 15-minute stepper and the AM/PM halves, and the instants it schedules.
import { isoAt, joinHm12, pad2, splitHm12, type TimeFormat } from "@/lib/day";
import { maskTimeDigits, typedMinutes } from "@/schedule/time-text";

export const STEP_MINUTES = 15;

export type SheetState = {
  taskId: string | null;
  day: string;
  /** Minute of the day, 0–1439. */
  start: number;
  touched: boolean;
  /** The masked text while the start is being typed. */
  typing: string | null;
  typedPm: boolean;
};

export function initialSheet(dayKey: string, startHour: number): SheetState {
  return { taskId: null, day: dayKey, start: 60 * startHour, touched: false, typing: null, typedPm: false };
}

/** "HH:MM" of a minute of the day. */
export function minuteText(m: number): string {
  return `${pad2(Math.floor(m / 60) % 24)}:${pad2(m % 60)}`;
}

export function typedStart(s: SheetState, format: TimeFormat): number | null {
  if (s.typing === null) return null;
  if (format !== "12h") return typedMinutes(s.typing);
  const hm = joinHm12(maskTimeDigits(s.typing), s.typedPm);
  return hm ? typedMinutes(hm) : null;
}

export function effectiveStart(s: SheetState, format: TimeFormat): number {
  return typedStart(s, format) ?? s.start;
}

export function pmShown(s: SheetState, format: TimeFormat): boolean {
  return s.typing !== null ? s.typedPm : effectiveStart(s, format) >= 720;
}

/** Minus or plus: typing ends and the start wraps around midnight. */
export function stepStart(s: SheetState, delta: number, format: TimeFormat): SheetState {
  return { ...s, typing: null, touched: true, start: (effectiveStart(s, format) + delta + 1440) % 1440 };
}

export function beginTyping(s: SheetState, format: TimeFormat): SheetState {
  const text = minuteText(s.start);
  if (format !== "12h") return { ...s, typing: text };
  const half = splitHm12(text);
  return { ...s, typing: half.text, typedPm: half.pm };
}

export function typeText(s: SheetState, text: string): SheetState {
  return { ...s, typing: maskTimeDigits(text) };
}

/** Blur or submit: a valid time becomes the start; anything else is dropped. */
export function endTyping(s: SheetState, format: TimeFormat): SheetState {
  const m = typedStart(s, format);
  return m === null ? { ...s, typing: null } : { ...s, typing: null, start: m, touched: true };
}

export function chooseHalf(s: SheetState, pm: boolean, format: TimeFormat): SheetState {
  if (s.typing !== null) return { ...s, typedPm: pm };
  if (pm === pmShown(s, format)) return s;
  return { ...s, start: (s.start + 720) % 1440, touched: true };
}

/** Another day moves an untouched start to that day's suggestion. */
export function pickDay(s: SheetState, day: string, startHourFor: (day: string) => number): SheetState {
  return s.touched ? { ...s, day } : { ...s, day, start: 60 * startHourFor(day) };
}

export function sheetTimes(s: SheetState, duration: number, dayStartHour: number, format: TimeFormat): { startIso: string; endIso: string; start: number; end: number } {
  const start = effectiveStart(s, format);
  const startIso = isoAt(s.day, Math.floor(start / 60), start % 60, dayStartHour);
  return { startIso, endIso: new Date(Date.parse(startIso) + duration * 60_000).toISOString(), start, end: (start + duration) % 1440 };
}
