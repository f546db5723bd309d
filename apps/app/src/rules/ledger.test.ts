import fc from "fast-check";
import { describe, expect, it } from "vitest";
import type { LedgerEntry } from "@/types/records";
import {
  burnEscrow,
  coinsAfterPenalty,
  escrowSplit,
  formatXpAmount,
  ledgerTotals,
  makeEntry,
  makeReversalEntry,
  payoutForTask,
  penaltyAllowance,
  releaseEscrow,
  reversalWindowOpen,
  suggestCoins,
  suggestXp,
  unreversedEntries,
  xpByDay,
  xpBySphere,
} from "@/rules/ledger";

const AT = "2025-07-08T10:00:00.000Z";

function entry(partial: Partial<LedgerEntry> & Pick<LedgerEntry, "sourceType">): LedgerEntry {
  return { ...makeEntry({ sourceType: partial.sourceType, sourceId: "x" }, AT), ...partial };
}

describe("makeEntry", () => {
  it("rounds halves toward positive infinity and fills defaults", () => {
    const e = makeEntry({ sourceType: "task", sourceId: "t1", xpDelta: 2.5, coinDelta: -2.5 }, AT);
    expect(e).toMatchObject({ xpDelta: 3, coinDelta: -2, status: "paid", occurredAt: AT, updatedAt: AT, releaseOf: null, note: null });
    expect(Object.is(makeEntry({ sourceType: "task", sourceId: "t", xpDelta: -0.4 }, AT).xpDelta, 0)).toBe(true);
    expect(makeEntry({ sourceType: "penalty", sourceId: "manual" }, AT)).toMatchObject({ xpDelta: 0, coinDelta: 0 });
  });

  it("gives every entry its own id", () => {
    const a = makeEntry({ sourceType: "task", sourceId: "t" }, AT);
    const b = makeEntry({ sourceType: "task", sourceId: "t" }, AT);
    expect(a.id).not.toBe(b.id);
  });
});

describe("amount helpers", () => {
  it.each([
    [5, 1],
    [12, 2], // 2.4
    [13, 3], // 2.6
    [12.5, 3], // 2.5 rounds up
    [-12.5, -2], // −2.5 rounds toward +∞
    [0, 0],
  ])("suggestCoins(%d) = %d", (xp, coins) => expect(suggestCoins(xp)).toBe(coins));

  it("suggests XP by difficulty and formats amounts", () => {
    expect(suggestXp("medium")).toBe(25);
    expect(suggestXp("epic")).toBe(60);
    expect(formatXpAmount(25)).toBe("+25 XP");
  });
});

describe("escrowSplit", () => {
  it.each([
    // xp, percent, paid, held
    [25, 50, 13, 12],
    [15, 50, 8, 7],
    [3, 50, 2, 1],
    [1, 50, 1, 0],
    [25, 100, 25, 0],
    [25, 0, 0, 25],
    [40, 33, 13, 27], // 13.2
    [40, 70, 28, 12],
    // A percent outside 0–100 (imported settings) must not pay more than the task is worth.
    [25, 150, 25, 0],
    [25, -20, 0, 25],
  ])("%d XP at %d %%", (xp, percent, paid, held) => {
    expect(escrowSplit(xp, percent)).toEqual({ paid, held });
  });
});

describe("payoutForTask", () => {
  const base = { sourceType: "task" as const, sourceId: "t1", xp: 25, sphereId: "s1", goalId: "g1", note: "stage:st1" };

  it("splits under escrow: all coins at once, the held part carries none", () => {
    const p = payoutForTask({ ...base, inStage: true, escrowEnabled: true, payoutPercent: 50 }, AT);
    expect(p).toMatchObject({ xpPaid: 13, xpHeld: 12, coinsPaid: 5 });
    expect(p.paidEntry).toMatchObject({ xpDelta: 13, coinDelta: 5, status: "paid", sphereId: "s1", goalId: "g1", note: "stage:st1", occurredAt: AT });
    expect(p.heldEntry).toMatchObject({ xpDelta: 12, coinDelta: 0, status: "held", sphereId: "s1", goalId: "g1", note: "stage:st1", occurredAt: AT });
  });

  it.each([
    ["escrow at 100 %", { inStage: true, escrowEnabled: true, payoutPercent: 100 }, 25, 0, 5],
    ["escrow off", { inStage: true, escrowEnabled: false, payoutPercent: 50 }, 25, 0, 5],
    ["not in a stage", { inStage: false, escrowEnabled: true, payoutPercent: 50 }, 25, 0, 5],
  ])("%s pays the whole XP in one entry", (_, opts, paid, held, coins) => {
    const p = payoutForTask({ ...base, ...opts }, AT);
    expect(p).toMatchObject({ xpPaid: paid, xpHeld: held, coinsPaid: coins });
    expect(p.heldEntry).toBeUndefined();
  });

  it("escrow at 0 % pays 0 XP with all the coins and holds the rest", () => {
    const p = payoutForTask({ ...base, inStage: true, escrowEnabled: true, payoutPercent: 0 }, AT);
    expect(p.paidEntry).toMatchObject({ xpDelta: 0, coinDelta: 5 });
    expect(p.heldEntry).toMatchObject({ xpDelta: 25, coinDelta: 0 });
  });

  it("a task of 0 XP in a stage makes one empty paying entry", () => {
    const p = payoutForTask({ ...base, xp: 0, inStage: true, escrowEnabled: true, payoutPercent: 50 }, AT);
    expect(p.paidEntry).toMatchObject({ xpDelta: 0, coinDelta: 0 });
    expect(p.heldEntry).toBeUndefined();
    expect(p.xpHeld).toBe(0);
  });
});

describe("ledgerTotals", () => {
  it("counts held XP apart and reversals and penalties as spent", () => {
    const paid = entry({ sourceType: "task", sourceId: "t1", xpDelta: 25, coinDelta: 5 });
    const ledger = [
      paid,
      entry({ sourceType: "task", sourceId: "t2", xpDelta: 12, coinDelta: 0, status: "held" }),
      makeReversalEntry(paid, AT),
      entry({ sourceType: "habit", sourceId: "h", xpDelta: 10, coinDelta: 2 }),
      entry({ sourceType: "penalty", sourceId: "manual", coinDelta: -3 }),
      entry({ sourceType: "reward", sourceId: "r", coinDelta: -1 }),
    ];
    expect(ledgerTotals(ledger)).toEqual({ totalXp: 10, totalCoinsEarned: 7, coinsSpent: 9, coinBalance: -2, heldXp: 12 });
    expect(ledgerTotals([])).toEqual({ totalXp: 0, totalCoinsEarned: 0, coinsSpent: 0, coinBalance: 0, heldXp: 0 });
  });

  // The totals of a whole pass, written out apart from the rule under test.
  const model = (list: readonly LedgerEntry[]) => {
    const paid = list.filter((e) => e.status !== "held");
    const earned = paid.reduce((n, e) => n + Math.max(0, e.coinDelta), 0);
    const spent = paid.reduce((n, e) => n - Math.min(0, e.coinDelta), 0);
    const heldXp = list.filter((e) => e.status === "held").reduce((n, e) => n + e.xpDelta, 0);
    return { totalXp: paid.reduce((n, e) => n + e.xpDelta, 0), totalCoinsEarned: earned, coinsSpent: spent, coinBalance: earned - spent, heldXp };
  };

  it("after a change of any kind equals a whole pass: appended, replaced, removed, reordered, or an older array again", () => {
    const op = fc.oneof(
      fc.record({ kind: fc.constant("append" as const), xp: fc.integer({ min: -50, max: 50 }), coins: fc.integer({ min: -20, max: 20 }), held: fc.boolean() }),
      fc.record({ kind: fc.constantFrom("replace" as const, "remove" as const, "reverse" as const, "older" as const), at: fc.nat() }),
    );
    fc.assert(
      fc.property(fc.array(op, { maxLength: 40 }), (ops) => {
        const seen: LedgerEntry[][] = [[]];
        let list: LedgerEntry[] = [];
        for (const o of ops) {
          if (o.kind === "append") list = [...list, entry({ sourceType: "task", sourceId: "t", xpDelta: o.xp, coinDelta: o.coins, status: o.held ? "held" : "paid" })];
          else if (o.kind === "replace" && list.length > 0) list = list.map((e, i) => (i === o.at % list.length ? { ...e, status: e.status === "held" ? "paid" : "held" } : e));
          else if (o.kind === "remove" && list.length > 0) list = list.filter((_, i) => i !== o.at % list.length);
          else if (o.kind === "reverse") list = [...list].reverse();
          else if (o.kind === "older") list = seen[o.at % seen.length];
          seen.push(list);
          expect(ledgerTotals(list)).toEqual(model(list));
        }
      }),
    );
  });

  it("after entries are appended reads only the new ones", () => {
    let reads = 0;
    const counted = (i: number): LedgerEntry => {
      const e = entry({ sourceType: "task", sourceId: `t${i}`, xpDelta: 3, coinDelta: 1 });
      return Object.defineProperty(e, "xpDelta", { get: () => (reads++, 3) });
    };
    const long = Array.from({ length: 1000 }, (_, i) => counted(i));
    expect(ledgerTotals(long).totalXp).toBe(3000);
    reads = 0;
    const grown = [...long, counted(1000), counted(1001)];
    expect(ledgerTotals(grown)).toMatchObject({ totalXp: 3006, totalCoinsEarned: 1002 });
    expect(reads).toBe(2);
  });
});

describe("escrow release and burn", () => {
  const held1 = entry({ id: "h1", sourceType: "task", sourceId: "t1", xpDelta: 12, status: "held", note: "stage:s1", sphereId: "sp", goalId: "g" });
  const held2 = entry({ id: "h2", sourceType: "task", sourceId: "t2", xpDelta: 7, status: "held", note: "stage:s1" });
  const otherStage = entry({ id: "h3", sourceType: "task", sourceId: "t3", xpDelta: 5, status: "held", note: "stage:s10" });
  const heldNonTask = entry({ id: "h4", sourceType: "stage", sourceId: "x", xpDelta: 4, status: "held", note: "stage:s1" });
  const paid = entry({ id: "p1", sourceType: "task", sourceId: "t1", xpDelta: 13, coinDelta: 5, note: "stage:s1" });
  const ledger = [held1, paid, otherStage, held2, heldNonTask];

  it("releases the stage's held task entries in ledger order", () => {
    const releases = releaseEscrow(ledger, "s1", AT);
    expect(releases.map((r) => [r.sourceType, r.sourceId, r.xpDelta, r.coinDelta, r.status, r.releaseOf, r.note])).toEqual([
      ["escrow_release", "t1", 12, 0, "paid", "h1", null],
      ["escrow_release", "t2", 7, 0, "paid", "h2", null],
    ]);
    expect(releases[0]).toMatchObject({ sphereId: "sp", goalId: "g", occurredAt: AT });
  });

  it("burns every held entry of the stage, whatever made it, and nothing else", () => {
    expect(burnEscrow(ledger, "s1").map((e) => e.id)).toEqual(["p1", "h3"]);
  });

  it("moves held XP into the total without counting it twice", () => {
    const after = [...burnEscrow(ledger, "s1"), ...releaseEscrow(ledger, "s1", AT)];
    const before = ledgerTotals(ledger);
    const now = ledgerTotals(after);
    expect(now.totalXp).toBe(before.totalXp + 19);
    expect(now.heldXp).toBe(5);
    expect(now.coinBalance).toBe(before.coinBalance);
  });
});

describe("reversals", () => {
  const done = Date.parse(AT);

  it.each([
    ["just after", done + 1, true],
    ["exactly 24 h", done + 86_400_000, true],
    ["24 h and 1 ms", done + 86_400_001, false],
    ["a week later", done + 7 * 86_400_000, false],
  ])("window %s", (_, now, open) => {
    expect(reversalWindowOpen(AT, now)).toBe(open);
    expect(reversalWindowOpen(new Date(done), new Date(now))).toBe(open);
  });

  it("an unreadable completion time cannot be reversed", () => {
    expect(reversalWindowOpen("not a time", done)).toBe(false);
    expect(reversalWindowOpen(null, done)).toBe(false);
  });

  it("a reversal negates the entry and names it", () => {
    const paid = entry({ id: "e1", sourceType: "task", sourceId: "t1", xpDelta: 25, coinDelta: 5, sphereId: "s", goalId: "g", note: "stage:x" });
    expect(makeReversalEntry(paid, AT)).toMatchObject({
      sourceType: "reversal",
      sourceId: "t1",
      xpDelta: -25,
      coinDelta: -5,
      status: "paid",
      sphereId: "s",
      goalId: "g",
      note: "reversal:e1",
    });
  });

  it("unreversedEntries only honours reversals of the same source", () => {
    const g1 = entry({ id: "g1", sourceType: "goal", sourceId: "goalA", xpDelta: 50 });
    const g2 = entry({ id: "g2", sourceType: "goal", sourceId: "goalA", xpDelta: 50 });
    const held = entry({ id: "g3", sourceType: "goal", sourceId: "goalA", xpDelta: 9, status: "held" });
    const otherGoal = entry({ id: "o1", sourceType: "goal", sourceId: "goalB", xpDelta: 50 });
    const ledger = [
      g1,
      g2,
      held,
      otherGoal,
      makeReversalEntry(g1, AT),
      // A reversal naming g2 but booked against another source does not cancel it.
      { ...makeReversalEntry(g2, AT), sourceId: "goalB" },
    ];
    expect(unreversedEntries(ledger, "goal", "goalA").map((e) => e.id)).toEqual(["g2"]);
    expect(unreversedEntries(ledger, "goal", "goalB").map((e) => e.id)).toEqual(["o1"]);
    expect(unreversedEntries(ledger, "plan", "goalA")).toEqual([]);
  });
});

describe("penalties", () => {
  it.each([
    // balance, cap, already taken today, asked, hardcore, taken
    [30, 100, 80, 50, false, 20],
    [10, 100, 80, 50, false, 10],
    [0, 100, 0, 10, false, 0],
    [-5, 100, 0, 10, false, 0],
    [10, 100, 80, 50, true, 20],
    [30, 100, 100, 50, false, 0],
  ])("balance %d, cap %d, %d taken, ask %d, hardcore %s → takes %d", (balance, cap, already, asked, hardcore, taken) => {
    const now = Date.parse("2025-07-08T12:00:00.000Z");
    const ledger = already > 0 ? [entry({ sourceType: "penalty", sourceId: "manual", coinDelta: -already, occurredAt: new Date(now).toISOString() })] : [];
    const amount = Math.min(asked, penaltyAllowance(ledger, cap, 0, now));
    const after = coinsAfterPenalty(balance, amount, hardcore);
    // Only a positive difference is booked as a penalty.
    expect(Math.max(0, balance - after)).toBe(taken);
  });
});

describe("xpByDay and xpBySphere", () => {
  const ledger = [
    entry({ sourceType: "task", xpDelta: 10, occurredAt: "2025-07-08T10:00:00.000Z", sphereId: "a" }),
    entry({ sourceType: "task", xpDelta: 5, occurredAt: "2025-07-08T23:00:00.000Z", sphereId: "b" }),
    entry({ sourceType: "task", xpDelta: 12, status: "held", occurredAt: "2025-07-08T11:00:00.000Z", sphereId: "a" }),
    entry({ sourceType: "habit", xpDelta: 4, occurredAt: "2025-07-09T01:00:00.000Z", sphereId: "a" }),
    entry({ sourceType: "quest", xpDelta: 7, occurredAt: "2025-07-10T01:00:00.000Z" }),
  ];
  const dayOf = (t: string) => t.slice(0, 10);
  const days = ["2025-07-07", "2025-07-08", "2025-07-09"];

  it("sums paid XP per listed day and ignores held entries and unlisted days", () => {
    expect(xpByDay(ledger, days, dayOf)).toEqual([0, 15, 4]);
  });

  it("sums paid XP per sphere in order of first appearance", () => {
    const sums = xpBySphere(ledger);
    expect(sums).toEqual({ a: 14, b: 5 });
    expect(Object.keys(sums)).toEqual(["a", "b"]);
  });

  it("sums spheres whose ids are names of an object's members", () => {
    const odd = ["constructor", "__proto__", "toString"].map((sphereId, i) => entry({ sourceType: "task", xpDelta: 3 + i, occurredAt: "2025-07-08T10:00:00.000Z", sphereId }));
    const sums = xpBySphere([...odd, ...odd]);
    expect(Object.entries(sums)).toEqual([
      ["constructor", 6],
      ["__proto__", 8],
      ["toString", 10],
    ]);
  });

  // A reversal nets against the day of the entry it reverses (and its sphere),
  // so an undone completion leaves no trace; no day goes below zero.
  const completed = ledger[0];
  const habit = ledger[3];
  it.each([
    ["an undo on the same day", [makeReversalEntry(completed, "2025-07-08T10:05:00.000Z")], [0, 5, 4], { a: 4, b: 5 }],
    ["an undo the next day lowers the day it reverses", [makeReversalEntry(completed, "2025-07-09T09:00:00.000Z")], [0, 5, 4], { a: 4, b: 5 }],
    ["an undo of the habit check-in", [makeReversalEntry(habit, "2025-07-09T02:00:00.000Z")], [0, 15, 0], { a: 10, b: 5 }],
    [
      "a reversal naming no entry counts on its own day, floored at zero",
      [entry({ sourceType: "reversal", xpDelta: -30, occurredAt: "2025-07-09T05:00:00.000Z", sphereId: "a" })],
      [0, 15, 0],
      { a: 0, b: 5 },
    ],
  ] as const)("%s", (_name, reversals, byDay, bySphere) => {
    const all = [...ledger, ...reversals];
    expect(xpByDay(all, days, dayOf)).toEqual(byDay);
    expect(xpBySphere(all)).toEqual(bySphere);
  });

  it("picks sphere entries by the instant they count at", () => {
    const all = [...ledger, makeReversalEntry(completed, "2025-07-09T09:00:00.000Z")];
    expect(xpBySphere(all, (t) => t >= "2025-07-09")).toEqual({ a: 4 });
  });
});

// ---------------------------------------------------------------------------
// Property: the ledger as a whole, driven the way the store drives it.

type Op =
  | { kind: "complete"; task: number; xp: number; inStage: boolean }
  | { kind: "reopen"; task: number }
  | { kind: "penalty"; coins: number }
  | { kind: "undoPenalty"; pick: number }
  | { kind: "wait"; ms: number };

const opArb: fc.Arbitrary<Op> = fc.oneof(
  fc.record({ kind: fc.constant("complete" as const), task: fc.nat(3), xp: fc.integer({ min: 0, max: 80 }), inStage: fc.boolean() }),
  fc.record({ kind: fc.constant("reopen" as const), task: fc.nat(3) }),
  fc.record({ kind: fc.constant("penalty" as const), coins: fc.integer({ min: 1, max: 60 }) }),
  fc.record({ kind: fc.constant("undoPenalty" as const), pick: fc.nat(5) }),
  fc.record({ kind: fc.constant("wait" as const), ms: fc.oneof(fc.integer({ min: 0, max: 3_600_000 }), fc.constant(86_400_000), fc.constant(86_400_001)) }),
);

describe("ledger property", () => {
  it("balance is the sum of the entries, no completion is paid twice, penalties stay within the cap", () => {
    fc.assert(
      fc.property(fc.array(opArb, { maxLength: 60 }), fc.integer({ min: 0, max: 100 }), fc.boolean(), (ops, percent, hardcore) => {
        const dayStartHour = 4;
        const cap = 50;
        let now = Date.parse("2025-07-08T08:00:00.000Z");
        let ledger: LedgerEntry[] = [];
        const tasks = [0, 1, 2, 3].map((i) => ({ id: `t${i}`, done: false, completedAt: 0 }));
        // Independent count of the completions whose payout still stands.
        const standing = new Map<string, number>(tasks.map((t) => [t.id, 0]));

        for (const op of ops) {
          const at = new Date(now).toISOString();
          if (op.kind === "complete") {
            const task = tasks[op.task];
            if (task.done) continue;
            const p = payoutForTask(
              { sourceType: "task", sourceId: task.id, xp: op.xp, inStage: op.inStage, escrowEnabled: true, payoutPercent: percent, note: op.inStage ? "stage:s" : null },
              at,
            );
            ledger = [...ledger, p.paidEntry, ...(p.heldEntry ? [p.heldEntry] : [])];
            expect(p.xpPaid + p.xpHeld).toBe(op.xp);
            task.done = true;
            task.completedAt = now;
            standing.set(task.id, standing.get(task.id)! + 1);
          } else if (op.kind === "reopen") {
            const task = tasks[op.task];
            if (!task.done) continue;
            task.done = false;
            if (!reversalWindowOpen(task.completedAt, now)) continue;
            const paid = unreversedEntries(ledger, "task", task.id)[0];
            const held = ledger.find((e) => e.sourceId === task.id && e.status === "held");
            ledger = ledger.filter((e) => e !== held);
            if (paid) {
              ledger = [...ledger, makeReversalEntry(paid, at)];
              standing.set(task.id, standing.get(task.id)! - 1);
            }
          } else if (op.kind === "penalty") {
            const balance = ledgerTotals(ledger).coinBalance;
            const allowance = penaltyAllowance(ledger, cap, dayStartHour, now);
            const amount = Math.min(op.coins, allowance);
            const after = coinsAfterPenalty(balance, amount, hardcore);
            const taken = balance - after;
            if (!hardcore) expect(after).toBeGreaterThanOrEqual(Math.min(0, balance));
            expect(taken).toBeLessThanOrEqual(allowance);
            if (taken > 0) ledger = [...ledger, makeEntry({ sourceType: "penalty", sourceId: "manual", coinDelta: -taken }, at)];
          } else if (op.kind === "undoPenalty") {
            const open = unreversedEntries(ledger, "penalty", "manual");
            const target = open[op.pick % Math.max(1, open.length)];
            if (target) ledger = [...ledger, makeReversalEntry(target, at)];
          } else {
            now += op.ms;
          }

          const totals = ledgerTotals(ledger);
          const paidEntries = ledger.filter((e) => e.status !== "held");
          expect(totals.coinBalance).toBe(paidEntries.reduce((s, e) => s + e.coinDelta, 0));
          expect(totals.totalXp).toBe(paidEntries.reduce((s, e) => s + e.xpDelta, 0));
          expect(totals.heldXp).toBe(ledger.filter((e) => e.status === "held").reduce((s, e) => s + e.xpDelta, 0));

          // Every entry is reversed at most once, and only by its exact negation.
          const notes = ledger.filter((e) => e.sourceType === "reversal").map((e) => e.note);
          expect(new Set(notes).size).toBe(notes.length);
          for (const r of ledger.filter((e) => e.sourceType === "reversal")) {
            const target = ledger.find((e) => `reversal:${e.id}` === r.note)!;
            expect([r.sourceId, r.xpDelta + target.xpDelta, r.coinDelta + target.coinDelta]).toEqual([target.sourceId, 0, 0]);
          }
          for (const t of tasks) {
            expect(unreversedEntries(ledger, "task", t.id).length).toBe(standing.get(t.id));
            // A held part is never left behind by a reopen inside the undo window: held
            // entries never outnumber the completions whose payout still stands (a
            // reopen after the window reverses nothing, so a later completion adds its own).
            expect(ledger.filter((e) => e.sourceId === t.id && e.status === "held").length).toBeLessThanOrEqual(standing.get(t.id)!);
          }
          expect(cap - penaltyAllowance(ledger, cap, dayStartHour, now)).toBeLessThanOrEqual(cap);
        }
      }),
      { numRuns: 300 },
    );
  });
});
