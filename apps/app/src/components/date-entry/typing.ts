// What the date and time inputs do with each keystroke: keep the digits,
// put the separators in, and say when a complete value has been typed.
import { clampHm, joinHm12, parseTypedDate, type TimeFormat } from "@/lib/day";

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
