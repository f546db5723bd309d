// Daily and weekly quests: the fixed templates scaled from the daily load
// norm, their periods, their measured progress and the claim of a bonus.
import { persistInsert, persistPatch } from "@/db/persist";
import * as T from "@/db/schema";
import { addDaysKey, dayKeyOf, nowIso, pad2, todayKey, uid, weekStartKey } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { questTitle } from "@/lib/texts";
import { habitDueOnDay } from "@/rules/habits";
import { makeEntry, reversalNote } from "@/rules/ledger";
import { roundHalfUp } from "@/rules/round";
import type { LedgerEntry, Quest, QuestKind, QuestScope } from "@/types/records";

import { asRecord, type StoreContext } from "./context";
import { selectTaskSections } from "./selectors";
import type { AppData, QuestWithProgress } from "./types";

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

export function makeQuests(
  templates: readonly QuestTemplate[],
  start: string,
  end: string,
  locale: Locale,
  createdAt: string,
): Quest[] {
  return templates.map((t) =>
    // Made by `init`: only `createdAt`; the row gets `updatedAt` when it is written.
    asRecord<Quest>({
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
    } as Omit<Quest, "deletedAt" | "syncedAt" | "dirty" | "userId">),
  );
}

/** The notes of the reversals in the ledger; an entry is reversed when its `reversalNote` is among them. */
function reversalNotes(ledger: readonly LedgerEntry[]): Set<string> {
  const notes = new Set<string>();
  for (const e of ledger) if (e.sourceType === "reversal" && e.note) notes.add(e.note);
  return notes;
}

type ProgressState = Pick<AppData, "quests" | "tasks" | "ledger" | "habits" | "settings">;

export function selectQuestsWithProgress(state: ProgressState): QuestWithProgress[] {
  const now = Date.now();
  const hour = state.settings.dayStartHour;
  let reversed: Set<string> | null = null;
  let overdueNone: boolean | null = null;
  return state.quests.map((quest) => {
    const start = periodMs(quest.periodStart);
    const end = periodMs(quest.periodEnd);
    const d = quest.periodStart.slice(0, 10);
    let current = 0;
    let target = quest.target;
    switch (quest.kind) {
      case "closeTasks":
        for (const t of state.tasks) {
          if (t.status !== "done" || !t.completedAt) continue;
          const at = Date.parse(t.completedAt);
          if (at >= start && at < end) current++;
        }
        break;
      case "earnXp":
        reversed ??= reversalNotes(state.ledger);
        for (const e of state.ledger) {
          if (e.status !== "paid" || !(e.xpDelta > 0) || reversed.has(reversalNote(e.id))) continue;
          const at = Date.parse(e.occurredAt);
          if (at >= start && at < end) current += e.xpDelta;
        }
        break;
      case "checkAllHabits": {
        const due = state.habits.filter((h) => !h.isArchived && h.polarity === "positive" && habitDueOnDay(h, d));
        // With no habit due the stored target stays, so the quest cannot be done that day.
        if (due.length > 0) {
          target = due.length;
          current = due.filter((h) => h.checkIns.includes(d)).length;
        }
        break;
      }
      case "noOverdueWeek":
        if (todayKey(hour) === addDaysKey(d, 6)) {
          overdueNone ??= selectTaskSections(state).overdue.length === 0;
          current = overdueNone ? 1 : 0;
        }
        break;
      default:
        current = 0;
    }
    let status: QuestWithProgress["status"] = quest.status;
    // Expiry is tested first, so a target reached too late shows expired.
    if (quest.status === "active" && !(end > now)) status = "expired";
    else if (quest.status === "active" && current >= target) status = "done";
    return { ...quest, target, current, status };
  });
}

export function questActions(ctx: StoreContext) {
  return {
    claimQuest(id: string): { xp: number; coins: number } | null {
      const state = ctx.get();
      const shown = selectQuestsWithProgress(state).find((q) => q.id === id);
      if (!shown || shown.status !== "done" || shown.rewardClaimed) return null;
      const quest = state.quests.find((q) => q.id === id)!;
      const at = nowIso();
      const entry = makeEntry(
        { sourceType: "quest", sourceId: id, xpDelta: quest.bonusXp, coinDelta: quest.bonusCoins },
        at,
      );
      ctx.set({
        quests: state.quests.map((q) => (q.id === id ? { ...q, rewardClaimed: true, updatedAt: at } : q)),
        ledger: [...state.ledger, entry],
      });
      persistPatch(T.quests, id, { rewardClaimed: true, updatedAt: at });
      persistInsert(T.ledger, entry);
      return { xp: quest.bonusXp, coins: quest.bonusCoins };
    },
  };
}
