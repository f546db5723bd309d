// The line under a task card's title that says when the task is due, or
// that its time slot passed. Pure: the card supplies today and the formats.
import { dayKeyOf, daysBetweenKeys, formatTime, isEndOfLogicalDay, type TimeFormat } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { formatDayKeyAbbr, plural } from "@/lib/texts";
import type { Task } from "@/types/records";

import { TASK_CARD_TEXT } from "./texts";

export type DeadlineLine = { text: string; tone: "danger" | "neutral" } | null;

const DAY_WORDS: Readonly<Record<Locale, readonly string[]>> = {
  en: ["day", "days"],
  ru: ["день", "дня", "дней"],
  uk: ["день", "дні", "днів"],
  ro: ["zi", "zile"],
  de: ["Tag", "Tage"],
  fr: ["jour", "jours"],
  es: ["día", "días"],
};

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
  if (task.status === "open" && d < 0) return { text: t.overdue(-d, plural(-d, locale, DAY_WORDS[locale])), tone: "danger" };
  if (d === 0) return { text: isEndOfLogicalDay(task.deadline, dayStartHour) ? t.today : t.due(formatTime(task.deadline, timeFormat)), tone: "neutral" };
  if (d === 1) return { text: t.tomorrow, tone: "neutral" };
  if (d === -1) return { text: t.yesterday, tone: "neutral" };
  // The calendar date of the deadline itself, not of its logical day.
  return { text: t.due(`${formatDayKeyAbbr(dayKeyOf(task.deadline, 0), locale)}, ${formatTime(task.deadline, timeFormat)}`), tone: "neutral" };
}
