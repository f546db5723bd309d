// The date field's text (local DD.MM.YYYY HH:MM) to and from stored instants.
import { pad2 } from "@/lib/day";

const DATE_TIME = /^(\d{2})\.(\d{2})\.(\d{4})\s*(?:,|\s)\s*(\d{2}):(\d{2})$/;

/**
 * The instant of a typed local date and time, or null. Out-of-range parts
 * carry into the next unit the way the calendar does (31.02.2026 is 3 March),
 * so text the field accepted is never silently dropped.
 */
export function readDateTime(text: string): string | null {
  const m = DATE_TIME.exec(text.trim());
  if (!m) return null;
  const at = new Date(Number(m[3]), Number(m[2]) - 1, Number(m[1]), Number(m[4]), Number(m[5]), 0, 0);
  return Number.isNaN(at.getTime()) ? null : at.toISOString();
}

/** The field's text of an instant in local time; empty for none. */
export function writeDateTime(instant: string | null | undefined): string {
  if (!instant) return "";
  const d = new Date(instant);
  if (Number.isNaN(d.getTime())) return "";
  return `${pad2(d.getDate())}.${pad2(d.getMonth() + 1)}.${d.getFullYear()} ${pad2(d.getHours())}:${pad2(d.getMinutes())}`;
}

/** A title typed or pasted over several lines, as one line. */
export function oneLineTitle(text: string): string {
  return text.replace(/\s*[\r\n]+\s*/g, " ");
}

/** The leading whole number of a text (sign allowed), as a leading-integer parse reads it; null when none. */
export function leadingInt(text: string): number | null {
  const m = /^\s*([+-]?\d+)/.exec(text);
  return m ? Number.parseInt(m[1], 10) : null;
}

/** XP typed into a field: its leading whole number, never below 0. */
export function readXp(text: string): number {
  return Math.max(0, leadingInt(text) ?? 0);
}
