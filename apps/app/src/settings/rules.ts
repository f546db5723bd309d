// What the settings screen makes of typed text and of outcomes: the day
// start and whole-number fields, reminder times in both clock formats, the
// interface scale steps, the export file name and the import notices. Pure,
// so the screen's parts only wire them to controls.
import { dayKeyOf, formatHm, joinHm12, pad2, splitHm12, type TimeFormat } from "@/lib/day";
import { normalizeHm } from "@/lib/prefs";
import { clampUiScale, UiScale } from "@/theme/tokens";

/** The day-start hour as the field shows it: 04:00, or 4:00 AM in 12-hour format. */
export function formatDayStart(hour: number, format: TimeFormat): string {
  return formatHm(`${pad2(hour)}:00`, format);
}

/**
 * The hour a typed day start stands for, or null when nothing may be saved.
 * Only the leading one or two digits count; in 12-hour format the first
 * "am" or "pm" anywhere decides the half, else the half of the current hour.
 */
export function parseDayStart(text: string, format: TimeFormat, currentHour: number): number | null {
  const match = /^\d{1,2}/.exec(text);
  if (!match) return null;
  let hour = Number(match[0]);
  if (format === "12h") {
    const half = /am|pm/i.exec(text);
    const pm = half ? half[0].toLowerCase() === "pm" : currentHour >= 12;
    if (hour >= 1 && hour <= 12) hour = (hour % 12) + (pm ? 12 : 0);
  }
  return hour >= 0 && hour <= 23 ? hour : null;
}

/** The decimal integer at the start of the text (after blanks and a sign), or null: "20kg" → 20, "1.5" → 1. */
export function parseWholeNumber(text: string): number | null {
  const match = /^\s*([+-]?\d+)/.exec(text);
  return match ? Number(match[1]) : null;
}

/** A positive whole number from the text, or null. */
export function parsePositive(text: string): number | null {
  const n = parseWholeNumber(text);
  return n !== null && n > 0 ? n : null;
}

/** The scale after a press of "+" (1) or "−" (−1); at either end it stays. */
export function stepUiScale(scale: number | undefined, direction: 1 | -1): number {
  return clampUiScale((scale ?? UiScale.default) + direction * UiScale.step);
}

/** The scale as a whole percentage. */
export function scalePercent(scale: number | undefined): number {
  return Math.round(100 * (scale ?? UiScale.default));
}

/** The file name proposed for an export made at `now`: the logical day counts, not the calendar day. */
export function exportFileName(now: Date, dayStartHour: number, protectedExport: boolean): string {
  return `morvanith-export-${dayKeyOf(now, dayStartHour)}${protectedExport ? ".morvanith.json" : ".json"}`;
}

export type ImportNotice =
  | "imported"
  | "importWriteFailed"
  | "importStorageFull"
  | "rollbackFailed"
  | "signOutFirst"
  | "invalidFile"
  | "importTooLarge"
  | "importNewerVersion"
  | "importBrokenLinks";

/** The notice an import result shows. */
export function importNotice(result: string): ImportNotice {
  switch (result) {
    case "ok":
      return "imported";
    case "write-failed":
      // The previous data is in memory and on disk again: nothing is unsaved.
      return "importWriteFailed";
    case "storage-full":
      return "importStorageFull";
    case "rollback-failed":
      return "rollbackFailed";
    case "signed-in":
      // The store refuses a signed-in import itself when the account signs in after the press.
      return "signOutFirst";
    case "too-large":
      return "importTooLarge";
    case "newer-version":
      return "importNewerVersion";
    case "broken-links":
      return "importBrokenLinks";
    default:
      return "invalidFile";
  }
}

/** What a reminder time field shows for a stored time, and the AM/PM half in 12-hour format. */
export function reminderDisplay(value: string, format: TimeFormat): { text: string; pm: boolean } {
  if (format === "12h") return splitHm12(value);
  return { text: value, pm: Number(value.slice(0, 2)) >= 12 };
}

/**
 * The stored time a typed reminder time stands for, or the stored value when
 * the entry is rejected: 3 or 4 digits in 24-hour format (930 → 09:30,
 * 2460 → 23:59), h:mm with the AM/PM half in 12-hour format (0 and 13–23
 * are 24-hour hours whatever the half).
 */
export function commitReminderEntry(typed: string, pm: boolean, format: TimeFormat, stored: string): string {
  if (format === "12h") return joinHm12(typed, pm) ?? stored;
  return normalizeHm(typed, stored);
}
