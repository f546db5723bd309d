// Coin penalties: how much a penalty may take today (the daily cap and the
// balance floor), and the manual penalty the settings screen and the agent
// apply.
import * as T from "@/db/schema";
import { nowIso } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { coinsAfterPenalty, ledgerTotals, makeEntry, penaltyAllowance } from "@/rules/ledger";
import { wellFormed } from "@/lib/well-formed";
import { write } from "./commit";
import type { StoreContext } from "./context";
import type { AppData } from "./types";

export const MANUAL_PENALTY_NOTE: Readonly<Record<Locale, string>> = {
  en: "manual penalty",
  ru: "ручной штраф",
  uk: "ручний штраф",
  ro: "penalizare manuală",
  de: "manuelle Strafe",
  fr: "pénalité manuelle",
  es: "penalización manual",
};

/**
 * The coins a penalty of `coins` takes now: at most what today's cap still
 * allows, and, without hardcore balance, no more than the balance holds.
 * 0 when penalties are off.
 */
export function coinsToTake(state: Pick<AppData, "settings" | "ledger">, coins: number): number {
  const settings = state.settings;
  if (!settings.penaltiesEnabled) return 0;
  const allowance = penaltyAllowance(state.ledger, settings.penaltyDailyCap, settings.dayStartHour);
  const amount = Math.min(coins, allowance);
  if (!(amount > 0)) return 0;
  const balance = ledgerTotals(state.ledger).coinBalance;
  return balance - coinsAfterPenalty(balance, amount, !!settings.hardcoreBalance);
}

export interface PenaltyActions {
  applyManualPenalty(coins: number, note?: string): { applied: number };
}

export function penaltyActions(ctx: StoreContext): PenaltyActions {
  return {
    applyManualPenalty(coins: number, note?: string): { applied: number } {
      const state = ctx.get();
      const taken = coinsToTake(state, coins);
      if (taken <= 0) return { applied: 0 };
      const entry = makeEntry({ sourceType: "penalty", sourceId: "manual", coinDelta: -taken, note: wellFormed(note || MANUAL_PENALTY_NOTE[state.locale]) }, nowIso());
      ctx.commit({ ledger: [...state.ledger, entry] }, [write.insert(T.ledger, entry)]);
      return { applied: taken };
    },
  };
}
