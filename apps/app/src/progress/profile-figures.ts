// What the profile reads from the ledger, gathered in one pass over it and
// remembered per ledger array: the store hands out a new array on every
// change, so a profile opened again over the same ledger, or switched
// between 7 and 30 days, reads none of its tens of thousands of entries.
import { addDaysKey } from "@/lib/day";
import { memoPerRecord } from "@/lib/memo";
import { isPaid, type LedgerLike } from "@/rules/ledger";

import { logicalDayFinder } from "./stats";

/** The longest range of the growth chart; the shorter one is its end. */
export const GROWTH_DAYS = 30;

export interface ProfileLedgerFigures {
  /** The last `GROWTH_DAYS` logical days up to today, oldest first. */
  days: readonly string[];
  /** Paid positive XP on each of those days. */
  xpByDay: readonly number[];
  /** Paid positive XP per sphere id, keys in the order each sphere's first counted entry stands. */
  xpBySphere: Readonly<Record<string, number>>;
  /** Tasks whose held XP an escrow release paid out (the release names the task). */
  releasedTaskIds: ReadonlySet<string>;
}

export const profileLedgerFigures: (ledger: readonly LedgerLike[], today: string, dayStartHour: number) => ProfileLedgerFigures = memoPerRecord(
  (ledger: readonly LedgerLike[], today: string, dayStartHour: number): ProfileLedgerFigures => {
    const days = Array.from({ length: GROWTH_DAYS }, (_, i) => addDaysKey(today, i - (GROWTH_DAYS - 1)));
    const dayOf = logicalDayFinder(days, dayStartHour);
    const index = new Map(days.map((d, i) => [d, i]));
    const xpByDay = days.map(() => 0);
    // Keyed by id without a prototype: an id such as "constructor" must start at nothing.
    const xpBySphere: Record<string, number> = Object.create(null) as Record<string, number>;
    const releasedTaskIds = new Set<string>();
    for (const e of ledger) {
      if (e.sourceType === "escrow_release" && e.sourceId) releasedTaskIds.add(e.sourceId);
      if (!isPaid(e) || !(e.xpDelta > 0)) continue;
      if (e.sphereId) xpBySphere[e.sphereId] = (xpBySphere[e.sphereId] ?? 0) + e.xpDelta;
      const i = index.get(dayOf(e.occurredAt));
      if (i !== undefined) xpByDay[i] += e.xpDelta;
    }
    return { days, xpByDay, xpBySphere, releasedTaskIds };
  },
);
