// The today screen's own figures: the day's progress, the order of its
// lists, what quick add writes, and where the evening rest block goes.
import { dayKeyOf, isoAt } from "@/lib/day";
import { summedFromChanges } from "@/lib/memo";
import { habitDueOnDay } from "@/rules/habits";
import type { QuestWithProgress, TaskSections } from "@/store/types";
import type { Block, Habit, Task } from "@/types/records";

export type TodayProgress = { done: number; planned: number; xpLeft: number };

// A logical day lies within two calendar days of its date in any time zone
// (offsets reach 14 h, the day start 23 h); three days either side of its
// noon leaves room to spare.
const NEAR_DAY_MS = 3 * 86_400_000;

export function todayProgress(tasks: readonly Task[], sections: Pick<TaskSections, "overdue" | "today">, dayStartHour: number, today: string): TodayProgress {
  // The day key of an instant depends on the device's time zone as well.
  const zone = Intl.DateTimeFormat().resolvedOptions().timeZone ?? "";
  const done = doneOnDay(tasks, `${today}|${dayStartHour}|${zone}`);
  let xpLeft = 0;
  for (const t of sections.overdue) xpLeft += t.xp;
  for (const t of sections.today) xpLeft += t.xp;
  return { done, planned: done + sections.overdue.length + sections.today.length, xpLeft };
}

// Counted from the change: a completion replaces one task of a hundred
// thousand, and the count must not cost a pass over years of done tasks.
const doneOnDay = summedFromChanges((t: Task, key: string): number => {
  if (t.status !== "done" || t.parentTaskId || !t.completedAt) return 0;
  const [today, hour] = key.split("|");
  // A number comparison passes over tasks done far from today before a day
  // key, the costly step, is worked out. A time that does not parse is left
  // to the day key.
  const noon = Date.parse(`${today}T12:00:00Z`);
  const at = Date.parse(t.completedAt);
  if (at < noon - NEAR_DAY_MS || at > noon + NEAR_DAY_MS) return 0;
  return dayKeyOf(t.completedAt, Number(hour)) === today ? 1 : 0;
});

export const TOAST_TITLE_MAX = 40;

/** A title cut to fit a toast, counted in code points so that an emoji is one character and never split. */
export function toastTitle(title: string, max = TOAST_TITLE_MAX): string {
  const points = Array.from(title);
  return points.length > max ? points.slice(0, max - 1).join("") + "..." : title;
}

export const EVENING_REST_HOURS = { start: 19, end: 23 } as const;

/**
 * The evening rest block of a logical day: 19:00 inside that day and four
 * hours long. Taking 19:00 of the calendar date instead would, with a day
 * start after 19, fall on the day before, so the button would never see its
 * block and every press would add another one to yesterday.
 */
export function eveningRest(today: string, dayStartHour: number): { start: string; end: string } {
  const start = isoAt(today, EVENING_REST_HOURS.start, 0, dayStartHour);
  const end = new Date(Date.parse(start) + (EVENING_REST_HOURS.end - EVENING_REST_HOURS.start) * 3_600_000).toISOString();
  return { start, end };
}

export function restPlannedOn(blocks: readonly Pick<Block, "type" | "start">[], today: string, dayStartHour: number): boolean {
  return blocks.some((b) => b.type === "rest" && dayKeyOf(b.start, dayStartHour) === today);
}

/** Positive, live habits due on the day, in store order. */
export function habitsDue(habits: readonly Habit[], today: string): Habit[] {
  return habits.filter((h) => h.polarity === "positive" && !h.isArchived && habitDueOnDay(h, today));
}

/** Today's quests that are not expired; "check every habit" only on a day with a habit due. */
export function shownQuests(quests: readonly QuestWithProgress[], habitsDueCount: number): QuestWithProgress[] {
  return quests.filter((q) => q.scope === "daily" && q.status !== "expired" && (q.kind !== "checkAllHabits" || habitsDueCount > 0));
}

/** A quest's bar, full once the target is met. */
export function questPercent(q: Pick<QuestWithProgress, "current" | "target">): number {
  if (q.target <= 0) return 100;
  return Math.min(100, Math.round((q.current / q.target) * 100));
}
