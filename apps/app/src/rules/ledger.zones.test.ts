// Penalty allowance by logical day, in the zone the suite runs under.
import { describe, expect, it } from "vitest";
import type { LedgerEntry } from "@/types/records";
import { makeEntry, makeReversalEntry, penaltyAllowance, reversalWindowOpen } from "@/rules/ledger";

/** A local wall-clock time as an instant text. */
function local(y: number, mo: number, d: number, h = 0, mi = 0): string {
  return new Date(y, mo - 1, d, h, mi).toISOString();
}

function penalty(coins: number, at: string): LedgerEntry {
  return makeEntry({ sourceType: "penalty", sourceId: "manual", coinDelta: -coins }, at);
}

describe("penaltyAllowance across the day start", () => {
  const cap = 100;

  it.each([
    // what happened, entries, now, day start hour, allowance
    ["a penalty at the day start counts for the new day", () => [penalty(30, local(2025, 7, 8, 4, 0))], local(2025, 7, 8, 12), 4, 70],
    ["a penalty a minute before the day start belongs to yesterday", () => [penalty(30, local(2025, 7, 8, 3, 59))], local(2025, 7, 8, 12), 4, 100],
    ["after midnight, before the day start, it is still yesterday", () => [penalty(30, local(2025, 7, 8, 22, 0))], local(2025, 7, 9, 3, 30), 4, 70],
    ["at the day start the allowance is whole again", () => [penalty(30, local(2025, 7, 8, 22, 0))], local(2025, 7, 9, 4, 0), 4, 100],
    ["with day start 0 the calendar date decides", () => [penalty(30, local(2025, 7, 8, 23, 59))], local(2025, 7, 9, 0, 0), 0, 100],
    ["penalties beyond the cap leave nothing, never less", () => [penalty(80, local(2025, 7, 8, 9)), penalty(50, local(2025, 7, 8, 10))], local(2025, 7, 8, 12), 4, 0],
    // Logical days around the spring and autumn changes of Europe and the Americas.
    ["a 23-hour day in Europe", () => [penalty(40, local(2025, 3, 30, 4, 0))], local(2025, 3, 31, 3, 59), 4, 60],
    ["a 25-hour day in Europe", () => [penalty(40, local(2025, 10, 26, 4, 0))], local(2025, 10, 27, 3, 59), 4, 60],
    ["a 23-hour day in the Americas", () => [penalty(40, local(2025, 3, 9, 4, 0))], local(2025, 3, 10, 3, 59), 4, 60],
  ])("%s", (_, entries, now, dayStartHour, allowance) => {
    expect(penaltyAllowance(entries(), cap, dayStartHour, now)).toBe(allowance);
  });

  it("a reversed penalty gives its coins back; reversing another one does not", () => {
    const a = penalty(30, local(2025, 7, 8, 9));
    const b = penalty(20, local(2025, 7, 8, 10));
    const yesterday = penalty(40, local(2025, 7, 7, 10));
    const now = local(2025, 7, 8, 12);
    expect(penaltyAllowance([a, b, yesterday], cap, 4, now)).toBe(50);
    expect(penaltyAllowance([a, b, yesterday, makeReversalEntry(a, now)], cap, 4, now)).toBe(80);
    expect(penaltyAllowance([a, b, yesterday, makeReversalEntry(yesterday, now)], cap, 4, now)).toBe(50);
  });

  it("held and non-penalty entries do not use the allowance", () => {
    const now = local(2025, 7, 8, 12);
    const ledger = [{ ...penalty(30, local(2025, 7, 8, 9)), status: "held" as const }, makeEntry({ sourceType: "reward", sourceId: "r", coinDelta: -60 }, local(2025, 7, 8, 9))];
    expect(penaltyAllowance(ledger, cap, 4, now)).toBe(100);
  });
});

describe("reversal window across a clock change", () => {
  it("is 24 real hours, not 24 wall-clock hours", () => {
    const done = local(2025, 3, 29, 12, 0);
    const limit = Date.parse(done) + 86_400_000;
    expect(reversalWindowOpen(done, limit)).toBe(true);
    expect(reversalWindowOpen(done, limit + 1)).toBe(false);
  });
});
