import { describe, expect, it } from "vitest";

import { reopenBooking } from "@/rules/reopen";
import type { LedgerEntry } from "@/types/records";

import { carryLedgerBySource, ledgerOfSource } from "./ledger-by-source";
import { seededRandom } from "../../tests/support/seeded-random";

const SOURCES = ["t1", "t2", "t3", "t4", "h1"];
const TYPES = ["task", "task", "task", "reversal", "escrow_release", "habit"] as const;
const STATUSES = ["paid", "paid", "held"] as const;

/** Ledgers made the ways the store makes them, with a few earlier arrays kept to be asked again. */
function session(seed: number) {
  const next = seededRandom(seed);
  const pick = <T>(xs: readonly T[]): T => xs[Math.floor(next() * xs.length)];
  let n = 0;
  const entry = (): LedgerEntry => {
    const id = `e${n++}`;
    const sourceType = pick(TYPES);
    // Reversals name an entry of their source, as a real one does.
    return {
      id,
      sourceType,
      sourceId: pick(SOURCES),
      status: pick(STATUSES),
      occurredAt: new Date(Date.UTC(2025, 2, 10, 9, Math.floor(n / 3))).toISOString(),
      xpDelta: 1,
      coinDelta: 0,
      note: sourceType === "reversal" && n > 1 ? `reversal:e${Math.floor(next() * (n - 1))}` : null,
    } as LedgerEntry;
  };
  return { next, pick, entry };
}

function expectSameAsFromScratch(ledger: readonly LedgerEntry[]) {
  for (const id of [...SOURCES, "nobody"]) {
    const reference = ledger.filter((e) => e.sourceId === id);
    expect(ledgerOfSource(ledger, id)).toEqual(reference);
    expect(reopenBooking(ledgerOfSource(ledger, id), id)).toEqual(reopenBooking(ledger, id));
  }
}

describe("ledgerOfSource", () => {
  it.each([1, 2, 3, 4, 5, 6, 7, 8])("equals a pass over the whole ledger through appends, removals, replacements and old arrays asked again (seed %i)", (seed) => {
    const { next, pick, entry } = session(seed);
    let ledger: LedgerEntry[] = [];
    const earlier: LedgerEntry[][] = [];
    for (let step = 0; step < 300; step++) {
      const prev = ledger;
      const roll = next();
      if (roll < 0.5) {
        const added = Array.from({ length: 1 + Math.floor(next() * 3) }, entry);
        ledger = prev.concat(added);
        carryLedgerBySource(prev, ledger, added);
      } else if (roll < 0.8 && prev.length) {
        // An undo: one entry out, up to two appended.
        const gone = pick(prev);
        const added = Array.from({ length: Math.floor(next() * 3) }, entry);
        ledger = prev.filter((e) => e !== gone).concat(added);
        carryLedgerBySource(prev, ledger, added, [gone]);
      } else if (roll < 0.9) {
        // A ledger made some other way (a load, a sync): no carry.
        ledger = prev.filter(() => next() < 0.9).concat([entry()]);
      } else if (earlier.length) {
        // A rollback to an array whose groups were handed over meanwhile.
        ledger = pick(earlier);
      }
      if (next() < 0.3) earlier.push(ledger);
      if (next() < 0.6) expectSameAsFromScratch(ledger);
    }
    expectSameAsFromScratch(ledger);
    for (const old of earlier) expectSameAsFromScratch(old);
  });
});
