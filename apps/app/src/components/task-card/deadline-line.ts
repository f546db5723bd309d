// The line under a task card's title that says when the task is due, or
// that its time slot passed. Pure: the card supplies today and the formats.
import { dayKeyOf, daysBetweenKeys, endOfLogicalDay, formatTime, type TimeFormat } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { dayWord, formatDayKeyAbbr } from "@/lib/texts";
import type { Task } from "@/types/records";

import { TASK_CARD_TEXT } from "./texts";

export type DeadlineLine = { text: string; tone: "danger" | "neutral" } | null;

export function deadlineLine(
  task: Pick<Task, "status" | "kind" | "deadline" | "scheduledStart">,
  today: string,
  dayStartHour: number,
  locale: Locale,
  timeFormat: TimeFormat,
): DeadlineLine {
  const t = TASK_CARD_TEXT[locale];
  if (!task.deadline) {
    if (!task.scheduledStart || task.status !== "open" || task.kind === "streak") return null;
    const day = dayKeyOf(task.scheduledStart, dayStartHour);
    if (daysBetweenKeys(today, day) >= 0) return null;
    return { text: t.missedSlot(`${formatDayKeyAbbr(day, locale)} ${formatTime(task.scheduledStart, timeFormat)}`), tone: "danger" };
  }
  const d = daysBetweenKeys(today, dayKeyOf(task.deadline, dayStartHour));
  if (task.status === "open" && d < 0) return { text: t.overdue(-d, dayWord(-d, locale)), tone: "danger" };
  if (d === 0) return { text: inLastMinuteOfDay(task.deadline, dayStartHour) ? t.today : t.due(formatTime(task.deadline, timeFormat)), tone: "neutral" };
  if (d === 1) return { text: t.tomorrow, tone: "neutral" };
  if (d === -1) return { text: t.yesterday, tone: "neutral" };
  // The calendar date of the deadline itself, not of its logical day.
  return { text: t.due(`${formatDayKeyAbbr(dayKeyOf(task.deadline, 0), locale)}, ${formatTime(task.deadline, timeFormat)}`), tone: "neutral" };
}

/**
 * Whether a deadline falls in the last minute of its logical day, which the
 * line calls "Today" rather than "Due 03:59". Compared as instants, not as the
 * canonical text: the same end comes back from storage, an import or another
 * device without its milliseconds or with its seconds.
 */
function inLastMinuteOfDay(deadline: string, dayStartHour: number): boolean {
  const at = Date.parse(deadline);
  const end = Date.parse(endOfLogicalDay(dayKeyOf(deadline, dayStartHour), dayStartHour));
  return at >= end && at < end + 60_000;
}
