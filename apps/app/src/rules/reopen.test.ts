import { describe, expect, it } from "vitest";

import type { LedgerEntry } from "@/types/records";

import { reopenBooking } from "./reopen";

type E = Partial<LedgerEntry> & { id: string };
const entry = (e: E) => ({ sourceType: "task", sourceId: "t", status: "paid", xpDelta: 0, coinDelta: 0, note: null, occurredAt: "2025-03-12T09:00:00.000Z", ...e }) as LedgerEntry;
const reversal = (of: string) => entry({ id: `r-${of}`, sourceType: "reversal", note: `reversal:${of}` });

describe("reopenBooking", () => {
  it.each([
    { name: "the paid entry and the held one beside it", ledger: [entry({ id: "p" }), entry({ id: "h", status: "held" })], paid: "p", held: "h" },
    {
      name: "the latest unreversed completion, not an earlier one",
      ledger: [entry({ id: "p1", occurredAt: "A" }), reversal("p1"), entry({ id: "p2", occurredAt: "B" }), entry({ id: "h2", status: "held", occurredAt: "B" })],
      paid: "p2",
      held: "h2",
    },
    {
      name: "a held entry of another completion stays",
      ledger: [entry({ id: "h1", status: "held", occurredAt: "A" }), entry({ id: "p2", occurredAt: "B" })],
      paid: "p2",
      held: undefined,
    },
    { name: "other tasks' entries are never taken", ledger: [entry({ id: "x", sourceId: "other" })], paid: undefined, held: undefined },
    { name: "every paid entry reversed: nothing to take back", ledger: [entry({ id: "p" }), reversal("p")], paid: undefined, held: undefined },
  ])("$name", ({ ledger, paid, held }) => {
    const b = reopenBooking(ledger, "t");
    expect([b.paid?.id, b.held?.id]).toEqual([paid, held]);
  });

  const release = (id: string, occurredAt: string) => entry({ id, sourceType: "escrow_release", occurredAt });
  it.each([
    {
      name: "the held part released by a stage close since",
      ledger: [entry({ id: "p", occurredAt: "2025-03-12T09:00:00Z" }), release("rel", "2025-03-12T10:00:00Z")],
      release: "rel",
    },
    { name: "a release from before this completion", ledger: [release("old", "2025-03-11T10:00:00Z"), entry({ id: "p", occurredAt: "2025-03-12T09:00:00Z" })], release: undefined },
    {
      name: "a release already reversed",
      ledger: [entry({ id: "p", occurredAt: "2025-03-12T09:00:00Z" }), release("rel", "2025-03-12T10:00:00Z"), reversal("rel")],
      release: undefined,
    },
    {
      name: "no release while the held entry is still there",
      ledger: [entry({ id: "p" }), entry({ id: "h", status: "held" }), release("rel", "2025-03-12T10:00:00Z")],
      release: undefined,
    },
  ])("release taken back: $name → $release", ({ ledger, release: want }) => {
    expect(reopenBooking(ledger, "t").release?.id).toBe(want);
  });
});
