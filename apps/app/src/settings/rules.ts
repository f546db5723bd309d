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
 * The hour a typed day start stands for, or null when the text is not a whole
 * hour: "5", "05", "05:00", and in 12-hour format "4 pm" or "4:00 PM". Without
 * "am" or "pm" a 12-hour entry keeps the half of the current hour. Text with
 * anything more ("25:99", "05:30", "5x") is refused as a whole, never read
 * from its first digits.
 */
export function parseDayStart(text: string, format: TimeFormat, currentHour: number): number | null {
  const match = /^\s*(\d{1,2})(?::(\d{2}))?\s*(am|pm)?\s*$/i.exec(text);
  if (!match || (match[2] !== undefined && match[2] !== "00")) return null;
  let hour = Number(match[1]);
  if (format === "12h") {
    const half = match[3];
    const pm = half ? half.toLowerCase() === "pm" : currentHour >= 12;
    if (hour >= 1 && hour <= 12) hour = (hour % 12) + (pm ? 12 : 0);
    else if (half) return null;
  } else if (match[3]) {
    return null;
  }
  return hour >= 0 && hour <= 23 ? hour : null;
}

/**
 * Whether a typed day start is finished as it stands: the full hour and
 * minutes (and in 12-hour format the half), so that it is not the first
 * keystrokes of a longer entry ("2" of "25:99").
 */
export function isCompleteDayStart(text: string, format: TimeFormat): boolean {
  return format === "12h" ? /^\s*\d{1,2}:\d{2}\s*(am|pm)\s*$/i.test(text) : /^\s*\d{2}:\d{2}\s*$/.test(text);
}

/** The whole text as a decimal integer (blanks and a sign allowed), or null: "20" → 20; "20kg", "1.5" and "1e3" are refused. */
export function parseWholeNumber(text: string): number | null {
  const match = /^\s*([+-]?\d+)\s*$/.exec(text);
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
  "imported" | "importWriteFailed" | "importStorageFull" | "rollbackFailed" | "signOutFirst" | "invalidFile" | "importTooLarge" | "importNewerVersion" | "importBrokenLinks";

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
