// What the profile reads from the ledger, gathered in one pass over it and
// remembered per ledger array: the store hands out a new array on every
// change, so a profile opened again over the same ledger, or switched
// between 7 and 30 days, reads none of its tens of thousands of entries.
import { addDaysKey } from "@/lib/day";
import { memoPerRecord } from "@/lib/memo";
import { xpByDay as chartedXpByDay, xpBySphere as chartedXpBySphere, type LedgerLike } from "@/rules/ledger";

import { logicalDayFinder } from "./stats";

/** The longest range of the growth chart; the shorter one is its end. */
export const GROWTH_DAYS = 30;

export interface ProfileLedgerFigures {
  /** The last `GROWTH_DAYS` logical days up to today, oldest first. */
  days: readonly string[];
  /** Charted XP on each of those days: a reversal lowers the day of what it reverses, never below zero. */
  xpByDay: readonly number[];
  /** Charted XP per sphere id (netted, never below zero), keys in the order each sphere's first counted entry stands. */
  xpBySphere: Readonly<Record<string, number>>;
  /** Tasks whose held XP an escrow release paid out (the release names the task). */
  releasedTaskIds: ReadonlySet<string>;
}

export const profileLedgerFigures: (ledger: readonly LedgerLike[], today: string, dayStartHour: number) => ProfileLedgerFigures = memoPerRecord(
  (ledger: readonly LedgerLike[], today: string, dayStartHour: number): ProfileLedgerFigures => {
    const days = Array.from({ length: GROWTH_DAYS }, (_, i) => addDaysKey(today, i - (GROWTH_DAYS - 1)));
    const dayOf = logicalDayFinder(days, dayStartHour);
    const releasedTaskIds = new Set<string>();
    for (const e of ledger) if (e.sourceType === "escrow_release" && e.sourceId) releasedTaskIds.add(e.sourceId);
    const xpByDay = chartedXpByDay(ledger, days, dayOf);
    const xpBySphere = chartedXpBySphere(ledger);
    return { days, xpByDay, xpBySphere, releasedTaskIds };
  },
);
