// Daily and weekly quests: the fixed templates scaled from the daily load
// norm, the bounds of their periods and the quests made from them.
import { addDaysKey, dayKeyOf, pad2, uid, weekStartKey } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { questTitle } from "@/lib/texts";
import type { Quest, QuestKind, QuestScope } from "@/types/records";

import { roundHalfUp } from "./round";

export interface QuestTemplate {
  scope: QuestScope;
  kind: QuestKind;
  target: number;
  bonusXp: number;
  bonusCoins: number;
}

export interface QuestPeriods {
  dayStart: string;
  dayEnd: string;
  weekStart: string;
  weekEnd: string;
}

/** The same three daily and two weekly quests every period, targets scaled from the norm. */
export function questTemplates(dailyNormWeight: number): { daily: QuestTemplate[]; weekly: QuestTemplate[] } {
  const a = dailyNormWeight;
  const c = Math.max(1, roundHalfUp(a / 5));
  const h = Math.max(10, 5 * roundHalfUp((4 * a) / 5));
  const w = Math.max(50, 10 * roundHalfUp((7 * h * 0.95) / 10));
  return {
    daily: [
      { scope: "daily", kind: "closeTasks", target: c, bonusXp: 20, bonusCoins: 4 },
      { scope: "daily", kind: "earnXp", target: h, bonusXp: 15, bonusCoins: 3 },
      { scope: "daily", kind: "checkAllHabits", target: 1, bonusXp: 15, bonusCoins: 3 },
    ],
    weekly: [
      { scope: "weekly", kind: "noOverdueWeek", target: 1, bonusXp: 80, bonusCoins: 16 },
      { scope: "weekly", kind: "earnXp", target: w, bonusXp: 60, bonusCoins: 12 },
    ],
  };
}

/** Period bounds as local wall-clock texts: day key + "T" + day start hour + ":00:00". */
export function questPeriods(now: Date | number, dayStartHour: number): QuestPeriods {
  const suffix = `T${pad2(dayStartHour)}:00:00`;
  const day = dayKeyOf(now, dayStartHour);
  const week = weekStartKey(day);
  return {
    dayStart: day + suffix,
    dayEnd: addDaysKey(day, 1) + suffix,
    weekStart: week + suffix,
    weekEnd: addDaysKey(week, 7) + suffix,
  };
}

/** A period text carries no zone, so it is read as the device's local time. */
export function periodMs(text: string): number {
  return new Date(text).getTime();
}

/** Only the date part is compared, so quests made under another day start hour still count. */
export function periodCovered(quests: readonly Quest[], scope: QuestScope, start: string): boolean {
  const date = start.slice(0, 10);
  return quests.some((q) => q.scope === scope && q.periodStart.slice(0, 10) === date);
}

/** Made by `init`: only `createdAt`; the row gets `updatedAt` when it is written. */
export function makeQuests(templates: readonly QuestTemplate[], start: string, end: string, locale: Locale, createdAt: string): Quest[] {
  return templates.map(
    (t) =>
      ({
        id: uid(),
        scope: t.scope,
        title: questTitle({ kind: t.kind, target: t.target, scope: t.scope, title: "" }, locale),
        kind: t.kind,
        target: t.target,
        bonusXp: t.bonusXp,
        bonusCoins: t.bonusCoins,
        status: "active",
        periodStart: start,
        periodEnd: end,
        rewardClaimed: false,
        createdAt,
      }) as Omit<Quest, "deletedAt" | "syncedAt" | "dirty" | "userId"> as Quest,
  );
}
