// Quests in the store: their measured progress and the claim of a bonus.
// Templates and periods are rules (`@/rules/quests`).
import * as T from "@/db/schema";
import { addDaysKey, nowIso, todayKey } from "@/lib/day";
import { memoLast, summedFromChanges } from "@/lib/memo";
import type { PageTurns } from "@/lib/page-turns";
import { habitDueOnDay } from "@/rules/habits";
import { makeEntry, reversalNote } from "@/rules/ledger";
import { periodMs } from "@/rules/quests";
import type { LedgerEntry, Task } from "@/types/records";

import { write } from "./commit";
import type { StoreContext } from "./context";
import { selectTaskSections } from "./selectors";
import type { AppData, QuestWithProgress } from "./types";

/** The notes of the reversals in the ledger; an entry is reversed when its `reversalNote` is among them. */
function reversalNotes(ledger: readonly LedgerEntry[]): Set<string> {
  const notes = new Set<string>();
  for (const e of ledger) if (e.sourceType === "reversal" && e.note) notes.add(e.note);
  return notes;
}

type ProgressState = Pick<AppData, "quests" | "tasks" | "ledger" | "habits" | "settings">;

/** Tasks done within a period ("start|end" in ms), counted from the change rather than over every task again. */
const closedBetween = summedFromChanges((t: Task, period: string): number => {
  if (t.status !== "done" || !t.completedAt) return 0;
  const bar = period.indexOf("|");
  const at = Date.parse(t.completedAt);
  return at >= Number(period.slice(0, bar)) && at < Number(period.slice(bar + 1)) ? 1 : 0;
});

/**
 * What an "earn XP" quest has counted so far: the ledger it read, how far it
 * read it, the notes of every reversal in it, and the XP counted per entry's
 * reversal note.
 */
type Earned = { ledger: readonly LedgerEntry[]; read: number; reversed: Set<string>; counted: Map<string, number>; current: number };
const earned = new WeakMap<object, Earned>();

function startsWith(list: readonly LedgerEntry[], prefix: readonly LedgerEntry[]): boolean {
  for (let i = 0; i < prefix.length; i++) if (list[i] !== prefix[i]) return false;
  return true;
}

/**
 * The paid XP of the period that no reversal took back. The ledger grows at
 * its end after nearly every action and holds hundreds of thousands of rows
 * after years of use, while the quest reads it again after each one: when the
 * ledger starts with every entry of the one read last time, only the entries
 * not read yet are read — their reversals first, which take back what they
 * name, then the rest. `upTo` stops the reading early (the start reads a long
 * ledger in turns); the reversals are known for the whole ledger from the
 * first reading on, so where it stops does not change the figure it reaches.
 */
function earnedXp(quest: object, ledger: readonly LedgerEntry[], start: number, end: number, allReversed: () => Set<string>, upTo = ledger.length): number {
  let state = earned.get(quest);
  let from = 0;
  if (state && state.ledger.length <= ledger.length && (state.ledger === ledger || startsWith(ledger, state.ledger))) {
    from = state.read;
    for (let i = Math.max(from, state.ledger.length); i < ledger.length; i++) {
      const e = ledger[i];
      if (e.sourceType !== "reversal" || !e.note || state.reversed.has(e.note)) continue;
      state.reversed.add(e.note);
      const xp = state.counted.get(e.note);
      if (xp !== undefined) {
        state.current -= xp;
        state.counted.delete(e.note);
      }
    }
  } else {
    state = { ledger, read: 0, reversed: new Set(allReversed()), counted: new Map(), current: 0 };
  }
  const to = Math.max(from, Math.min(upTo, ledger.length));
  for (let i = from; i < to; i++) {
    const e = ledger[i];
    if (e.status !== "paid" || !(e.xpDelta > 0)) continue;
    const note = reversalNote(e.id);
    if (state.reversed.has(note)) continue;
    const at = Date.parse(e.occurredAt);
    if (!(at >= start && at < end)) continue;
    state.current += e.xpDelta;
    state.counted.set(note, (state.counted.get(note) ?? 0) + e.xpDelta);
  }
  state.ledger = ledger;
  state.read = to;
  earned.set(quest, state);
  return state.current;
}

/** How many entries, or tasks, the reading ahead takes between two looks at the clock. */
const ENTRY_STEP = 2_000;
const TASK_STEP = 5_000;

/**
 * Works out the quests' progress ahead of the first screen, in turns: the
 * figures the first frame asks for are then found remembered, and the first
 * frame does not hold the page while it reads years of ledger. The same
 * functions read the same arrays, so the figures are the ones a reading in
 * one go gives.
 */
export async function measureQuestsAhead(state: ProgressState, turns: PageTurns, entryStep = ENTRY_STEP): Promise<void> {
  const { quests, ledger, tasks } = state;
  let reversed: Set<string> | null = null;
  for (const quest of quests) {
    const start = periodMs(quest.periodStart);
    const end = periodMs(quest.periodEnd);
    if (quest.kind === "earnXp") {
      for (let upTo = entryStep; ; upTo += entryStep) {
        earnedXp(quest, ledger, start, end, () => (reversed ??= reversalNotes(ledger)), upTo);
        if (upTo >= ledger.length) break;
        if (turns.due()) await turns.pause();
      }
    } else if (quest.kind === "closeTasks" && quest.status === "active") {
      // The count is kept up to date from the change: a longer list that
      // starts with the last one adds only its tail. It remembers a few
      // periods only, so past quests' counts are left to the screens.
      for (let upTo = TASK_STEP; ; upTo += TASK_STEP) {
        closedBetween(upTo >= tasks.length ? tasks : tasks.slice(0, upTo), `${start}|${end}`);
        if (upTo >= tasks.length) break;
        if (turns.due()) await turns.pause();
      }
    }
    if (turns.due()) await turns.pause();
  }
  // With every quest's reading done, the figures of the whole list are remembered for the screens.
  selectQuestsWithProgress(state);
}

export function selectQuestsWithProgress(state: ProgressState): QuestWithProgress[] {
  const now = Date.now();
  const hour = state.settings.dayStartHour;
  const measured = measureQuests(state.quests, state.tasks, state.ledger, state.habits, hour, todayKey(hour));
  return state.quests.map((quest, i) => {
    const { target, current } = measured[i];
    const end = periodMs(quest.periodEnd);
    let status: QuestWithProgress["status"] = quest.status;
    // Expiry is tested first, so a target reached too late shows expired.
    if (quest.status === "active" && !(end > now)) status = "expired";
    else if (quest.status === "active" && current >= target) status = "done";
    return { ...quest, target, current, status };
  });
}

/**
 * Each quest's target and progress: passes over the whole ledger and task
 * list, worked out once per change of the arrays (or of the logical day)
 * however many screens ask. Expiry depends on the clock and is left to the
 * caller.
 */
const measureQuests = memoLast(
  (
    quests: ProgressState["quests"],
    tasks: ProgressState["tasks"],
    ledger: ProgressState["ledger"],
    habits: ProgressState["habits"],
    hour: number,
    today: string,
  ): { target: number; current: number }[] => {
    let reversed: Set<string> | null = null;
    let overdueNone: boolean | null = null;
    return quests.map((quest) => {
      const start = periodMs(quest.periodStart);
      const end = periodMs(quest.periodEnd);
      const d = quest.periodStart.slice(0, 10);
      let current = 0;
      let target = quest.target;
      switch (quest.kind) {
        case "closeTasks":
          current = closedBetween(tasks, `${start}|${end}`);
          break;
        case "earnXp":
          current = earnedXp(quest, ledger, start, end, () => (reversed ??= reversalNotes(ledger)));
          break;
        case "checkAllHabits": {
          const due = habits.filter((h) => !h.isArchived && h.polarity === "positive" && habitDueOnDay(h, d));
          // With no habit due the stored target stays, so the quest cannot be done that day.
          if (due.length > 0) {
            target = due.length;
            current = due.filter((h) => h.checkIns.includes(d)).length;
          }
          break;
        }
        case "noOverdueWeek":
          if (today === addDaysKey(d, 6)) {
            overdueNone ??= selectTaskSections({ tasks, settings: { dayStartHour: hour } }).overdue.length === 0;
            current = overdueNone ? 1 : 0;
          }
          break;
        default:
          current = 0;
      }
      return { target, current };
    });
  },
);

export interface QuestActions {
  claimQuest(id: string): { xp: number; coins: number } | null;
}

export function questActions(ctx: StoreContext): QuestActions {
  return {
    claimQuest(id: string): { xp: number; coins: number } | null {
      const state = ctx.get();
      const shown = selectQuestsWithProgress(state).find((q) => q.id === id);
      if (!shown || shown.status !== "done" || shown.rewardClaimed) return null;
      const quest = state.quests.find((q) => q.id === id)!;
      const at = nowIso();
      const entry = makeEntry({ sourceType: "quest", sourceId: id, xpDelta: quest.bonusXp, coinDelta: quest.bonusCoins }, at);
      ctx.commit(
        {
          quests: state.quests.map((q) => (q.id === id ? { ...q, rewardClaimed: true, updatedAt: at } : q)),
          ledger: [...state.ledger, entry],
        },
        [write.patch(T.quests, id, { rewardClaimed: true, updatedAt: at }), write.insert(T.ledger, entry)],
      );
      return { xp: quest.bonusXp, coins: quest.bonusCoins };
    },
  };
}
