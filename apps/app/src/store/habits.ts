// Habit actions: create, edit and delete habits, check in and uncheck days
// (streaks and freezes recomputed, XP and coins through the ledger), and the
// slips of negative habits with their undo.
import { editablePatch } from "@/db/persist";
import * as T from "@/db/schema";
import { dayKeyOf, nowIso, todayKey, uid } from "@/lib/day";
import { checkInHabit as checkInRule, uncheckHabit as uncheckRule } from "@/rules/habits";
import { makeEntry, makeReversalEntry, reversalNote, suggestCoins } from "@/rules/ledger";
import type { Habit, LedgerEntry } from "@/types/records";
import { wellFormed } from "@/lib/well-formed";

import { write, type Write } from "./commit";
import { pushChangedBlocks } from "./google-push";
import { asRecord, type StoreContext } from "./context";
import { coinsToTake } from "./penalties";
import type { AddHabitInput } from "./types";

export const DEFAULT_XP_PER_CHECK_IN = 5;
export const DEFAULT_COIN_PENALTY = 10;

// A form or the agent can send a negative amount; a check-in that takes XP
// or a slip that pays coins would turn the habit upside down, so a negative
// (or missing) amount means the default.
function amountOr(value: number | null | undefined, fallback: number): number {
  return typeof value === "number" && Number.isFinite(value) && value >= 0 ? value : fallback;
}

export function xpPerCheckInOf(habit: Pick<Habit, "xpPerCheckIn">): number {
  return amountOr(habit.xpPerCheckIn, DEFAULT_XP_PER_CHECK_IN);
}

export function coinPenaltyOf(habit: Pick<Habit, "coinPenalty">): number {
  return amountOr(habit.coinPenalty, DEFAULT_COIN_PENALTY);
}

/** The fields a check-in or an uncheck changes on the habit row. */
function streakPatch(habit: Habit) {
  return {
    currentStreak: habit.currentStreak,
    bestStreak: habit.bestStreak,
    freezesLeft: habit.freezesLeft,
    checkIns: habit.checkIns,
    updatedAt: habit.updatedAt,
  };
}

/** The unreversed paid check-in entry of the habit on that logical day, the latest one. */
/**
 * The payment of that day's check-in still standing, or "reversed" when every
 * payment of that day was already taken back (the day came back through sync
 * after an un-check elsewhere, say), or null when the ledger holds none.
 */
function checkInEntryOn(ledger: readonly LedgerEntry[], habitId: string, dayKey: string, dayStartHour: number): LedgerEntry | "reversed" | null {
  const reversed = new Set<string>();
  for (const e of ledger) if (e.sourceType === "reversal" && e.sourceId === habitId && e.note) reversed.add(e.note);
  let found: "reversed" | null = null;
  for (let i = ledger.length - 1; i >= 0; i--) {
    const e = ledger[i];
    if (e.sourceType !== "habit" || e.sourceId !== habitId || e.status !== "paid") continue;
    if (dayKeyOf(e.occurredAt, dayStartHour) !== dayKey) continue;
    if (!reversed.has(reversalNote(e.id))) return e;
    found = "reversed";
  }
  return found;
}

export interface HabitActions {
  addHabit(input: AddHabitInput): Habit;
  updateHabit(id: string, patch: Partial<Habit>): void;
  checkInHabit(id: string): { xp: number; streak: number } | null;
  uncheckHabit(id: string, dayKey: string): void;
  slipHabit(id: string): { coins: number; entryId?: string } | null;
  undoSlip(entryId: string): boolean;
  deleteHabit(id: string): void;
}

/** The habit row's streak fields and the ledger entry a check-in or uncheck books. */
function bookingWrites(habit: Habit, entry: LedgerEntry): Write[] {
  return [write.patch(T.habits, habit.id, streakPatch(habit)), write.insert(T.ledger, entry)];
}

export function habitActions(ctx: StoreContext): HabitActions {
  return {
    addHabit(input: AddHabitInput): Habit {
      const at = nowIso();
      const habit = asRecord<Habit>({
        id: uid(),
        title: input.title,
        description: input.description ?? null,
        sphereId: input.sphereId,
        goalId: input.goalId ?? null,
        polarity: input.polarity ?? "positive",
        cadence: input.cadence ?? { type: "daily" },
        xpPerCheckIn: amountOr(input.xpPerCheckIn, DEFAULT_XP_PER_CHECK_IN),
        coinPenalty: amountOr(input.coinPenalty, DEFAULT_COIN_PENALTY),
        currentStreak: 0,
        bestStreak: 0,
        freezesLeft: 1,
        checkIns: [],
        isArchived: false,
        createdAt: at,
        updatedAt: at,
      });
      ctx.commit({ habits: [...ctx.get().habits, habit] }, [write.insert(T.habits, habit)]);
      return habit;
    },

    updateHabit(id: string, patch: Partial<Habit>): void {
      const at = nowIso();
      // What the row cannot hold never reaches memory either.
      const fixed: Partial<Habit> = { ...editablePatch(T.habits, patch), updatedAt: at };
      if ("xpPerCheckIn" in patch) fixed.xpPerCheckIn = amountOr(patch.xpPerCheckIn, DEFAULT_XP_PER_CHECK_IN);
      if ("coinPenalty" in patch) fixed.coinPenalty = amountOr(patch.coinPenalty, DEFAULT_COIN_PENALTY);
      const state = ctx.get();
      ctx.commit({ habits: state.habits.map((h) => (h.id === id ? { ...h, ...fixed } : h)) }, [write.patch(T.habits, id, fixed)]);
    },

    checkInHabit(id: string): { xp: number; streak: number } | null {
      const state = ctx.get();
      const habit = state.habits.find((h) => h.id === id);
      if (!habit) return null;
      const settings = state.settings;
      const xp = xpPerCheckInOf(habit);
      const checked = checkInRule({ ...habit, xpPerCheckIn: xp }, todayKey(settings.dayStartHour), settings.pauseRanges ?? []);
      if (!checked) return null;
      const updated: Habit = { ...checked.habit, xpPerCheckIn: habit.xpPerCheckIn };
      const entry = makeEntry({ sourceType: "habit", sourceId: id, xpDelta: xp, coinDelta: suggestCoins(xp), sphereId: habit.sphereId ?? null }, updated.updatedAt);
      ctx.commit({ habits: state.habits.map((h) => (h.id === id ? updated : h)), ledger: [...state.ledger, entry] }, bookingWrites(updated, entry));
      return { xp, streak: updated.currentStreak };
    },

    uncheckHabit(id: string, dayKey: string): void {
      const state = ctx.get();
      const habit = state.habits.find((h) => h.id === id);
      if (!habit || !(habit.checkIns ?? []).includes(dayKey)) return;
      const settings = state.settings;
      const updated = uncheckRule(habit, dayKey, todayKey(settings.dayStartHour), settings.pauseRanges ?? []);
      // Take back what that day's check-in paid, whatever the habit pays now;
      // the reversal note also keeps quests from counting the check-in.
      const paid = checkInEntryOn(state.ledger, id, dayKey, settings.dayStartHour);
      if (paid === "reversed") {
        // What that day paid was taken back already; only the day goes.
        ctx.commit({ habits: state.habits.map((h) => (h.id === id ? updated : h)) }, [write.patch(T.habits, id, streakPatch(updated))]);
        return;
      }
      let entry: LedgerEntry;
      if (paid) entry = makeReversalEntry(paid, updated.updatedAt);
      else {
        const xp = xpPerCheckInOf(habit);
        entry = makeEntry({ sourceType: "reversal", sourceId: id, xpDelta: -xp, coinDelta: -suggestCoins(xp), sphereId: habit.sphereId ?? null }, updated.updatedAt);
      }
      ctx.commit({ habits: state.habits.map((h) => (h.id === id ? updated : h)), ledger: [...state.ledger, entry] }, bookingWrites(updated, entry));
    },

    slipHabit(id: string): { coins: number; entryId?: string } | null {
      const state = ctx.get();
      const habit = state.habits.find((h) => h.id === id);
      if (!habit || habit.polarity !== "negative" || !state.settings.penaltiesEnabled) return null;
      const taken = coinsToTake(state, coinPenaltyOf(habit));
      if (taken <= 0) return { coins: 0 };
      const entry = makeEntry({ sourceType: "penalty", sourceId: id, coinDelta: -taken, sphereId: habit.sphereId ?? null, note: wellFormed(`slip:${habit.title}`) }, nowIso());
      ctx.commit({ ledger: [...state.ledger, entry] }, [write.insert(T.ledger, entry)]);
      return { coins: taken, entryId: entry.id };
    },

    undoSlip(entryId: string): boolean {
      const state = ctx.get();
      const penalty = state.ledger.find((e) => e.id === entryId && e.sourceType === "penalty");
      if (!penalty) return false;
      const note = reversalNote(penalty.id);
      if (state.ledger.some((e) => e.sourceType === "reversal" && e.note === note)) return false;
      const entry = makeReversalEntry(penalty, nowIso());
      ctx.commit({ ledger: [...state.ledger, entry] }, [write.insert(T.ledger, entry)]);
      return true;
    },

    deleteHabit(id: string): void {
      const state = ctx.get();
      const at = nowIso();
      const freed: string[] = [];
      const blocks = state.blocks.map((b) => {
        if (b.habitId !== id) return b;
        freed.push(b.id);
        return { ...b, habitId: null, type: "free" as const, updatedAt: at };
      });
      ctx.commit({ habits: state.habits.filter((h) => h.id !== id), blocks }, [
        write.delete(T.habits, id),
        write.patchMany(T.blocks, freed, { habitId: null, type: "free", updatedAt: at }),
      ]);
      pushChangedBlocks(ctx, freed);
    },
  };
}
