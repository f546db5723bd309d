// The ledger: every award, purchase, penalty, escrow hold and release and
// every reversal is one entry, and all totals are sums over the entries.
// Nothing here writes; the store decides which entries to persist.

import { dayKeyOf, instantMs, nowIso, uid, type InstantInput } from "@/lib/day";
import { DIFFICULTY_XP, type DifficultyLevel } from "@/lib/domain";
import type { LedgerEntry, LedgerSourceType, LedgerStatus } from "@/types/records";
import { roundHalfUp } from "@/rules/round";
import { memoPerRecord } from "@/lib/memo";

/** How long a completion can still be taken back (the end included). */
export const REVERSAL_WINDOW_MS = 86_400_000;

export interface EntryInput {
  sourceType: LedgerSourceType;
  sourceId: string;
  xpDelta?: number;
  coinDelta?: number;
  status?: LedgerStatus;
  releaseOf?: string | null;
  sphereId?: string | null;
  goalId?: string | null;
  note?: string | null;
}

/** The only way entries are made, so that every entry is rounded and stamped alike. */
export function makeEntry(input: EntryInput, at: string = nowIso()): LedgerEntry {
  return {
    id: uid(),
    occurredAt: at,
    sourceType: input.sourceType,
    sourceId: input.sourceId,
    xpDelta: roundHalfUp(input.xpDelta ?? 0),
    coinDelta: roundHalfUp(input.coinDelta ?? 0),
    status: input.status ?? "paid",
    releaseOf: input.releaseOf ?? null,
    sphereId: input.sphereId ?? null,
    goalId: input.goalId ?? null,
    note: input.note ?? null,
    updatedAt: at,
    deletedAt: null,
    syncedAt: null,
    dirty: true,
    userId: null,
  };
}

/** The fields the totals and rules read; tests and callers may pass just these. */
export type LedgerLike = Pick<LedgerEntry, "id" | "occurredAt" | "sourceType" | "sourceId" | "xpDelta" | "coinDelta" | "status" | "note"> &
  Partial<Pick<LedgerEntry, "sphereId" | "goalId" | "releaseOf">>;

/** "held" is escrow not yet counted; any other status counts as paid. */
export function isPaid(e: Pick<LedgerEntry, "status">): boolean {
  return e.status !== "held";
}

export interface LedgerTotals {
  totalXp: number;
  totalCoinsEarned: number;
  coinsSpent: number;
  coinBalance: number;
  heldXp: number;
}

/** The totals of a ledger array; the sidebar, the level and the progress screens all ask for the same one. */
export const ledgerTotals: (entries: readonly LedgerLike[]) => LedgerTotals = memoPerRecord(totalsAfterLast);

type Sums = Omit<LedgerTotals, "coinBalance">;

// The ledger mostly grows at its end (a completion, a check-in, an undo's
// reversal), and it holds hundreds of thousands of rows after years of use:
// when the new array starts with every entry of the last one summed, only the
// new tail is added. Adding in the same order as a whole pass gives the very
// same figures.
let lastEntries: readonly LedgerLike[] | null = null;
let lastSums: Sums | null = null;

function totalsAfterLast(entries: readonly LedgerLike[]): LedgerTotals {
  const prior = lastEntries;
  const extends_ = prior !== null && lastSums !== null && prior.length <= entries.length && startsWith(entries, prior);
  const sums = addEntries(extends_ ? { ...lastSums! } : { totalXp: 0, totalCoinsEarned: 0, coinsSpent: 0, heldXp: 0 }, entries, extends_ ? prior.length : 0);
  lastEntries = entries;
  lastSums = sums;
  return { ...sums, coinBalance: sums.totalCoinsEarned - sums.coinsSpent };
}

function startsWith(list: readonly LedgerLike[], prefix: readonly LedgerLike[]): boolean {
  for (let i = 0; i < prefix.length; i++) if (list[i] !== prefix[i]) return false;
  return true;
}

function addEntries(sums: Sums, entries: readonly LedgerLike[], from: number): Sums {
  for (let i = from; i < entries.length; i++) {
    const e = entries[i];
    if (!isPaid(e)) {
      sums.heldXp += e.xpDelta;
      continue;
    }
    sums.totalXp += e.xpDelta;
    if (e.coinDelta >= 0) sums.totalCoinsEarned += e.coinDelta;
    else sums.coinsSpent += -e.coinDelta;
  }
  return sums;
}

export function suggestXp(difficulty: DifficultyLevel): number {
  return DIFFICULTY_XP[difficulty];
}

/** The coins that come with a payout of that much XP. */
export function suggestCoins(xp: number): number {
  return roundHalfUp(xp / 5);
}

export function formatXpAmount(n: number): string {
  return `+${n} XP`;
}

export function escrowSplit(xp: number, percent: number): { paid: number; held: number } {
  // The percent comes from a settings row that imports and sync can fill with
  // any number; outside 0–100 the split would pay more than the task is worth
  // (or a negative part), so it is held to the meaningful range.
  const p = Math.min(100, Math.max(0, percent));
  const paid = roundHalfUp((xp * p) / 100);
  return { paid, held: xp - paid };
}

export interface TaskPayoutInput {
  sourceType: LedgerSourceType;
  sourceId: string;
  xp: number;
  sphereId?: string | null;
  goalId?: string | null;
  /** The task belongs to a stage. */
  inStage: boolean;
  escrowEnabled: boolean;
  payoutPercent: number;
  /** "stage:" + stage id for a task inside a stage. */
  note?: string | null;
}

export interface TaskPayout {
  xpPaid: number;
  xpHeld: number;
  coinsPaid: number;
  paidEntry: LedgerEntry;
  heldEntry?: LedgerEntry;
}

export function payoutForTask(input: TaskPayoutInput, at: string = nowIso()): TaskPayout {
  // Coins always follow the whole XP and are paid at once: the held part and
  // its later release carry none.
  const coins = suggestCoins(input.xp);
  const base = {
    sourceType: input.sourceType,
    sourceId: input.sourceId,
    sphereId: input.sphereId ?? null,
    goalId: input.goalId ?? null,
    note: input.note ?? null,
  };
  if (input.inStage && input.escrowEnabled && input.xp > 0) {
    const { paid, held } = escrowSplit(input.xp, input.payoutPercent);
    const paidEntry = makeEntry({ ...base, xpDelta: paid, coinDelta: coins, status: "paid" }, at);
    if (held > 0) {
      const heldEntry = makeEntry({ ...base, xpDelta: held, coinDelta: 0, status: "held" }, at);
      return { xpPaid: paid, xpHeld: held, coinsPaid: coins, paidEntry, heldEntry };
    }
    return { xpPaid: paid, xpHeld: 0, coinsPaid: coins, paidEntry };
  }
  const paidEntry = makeEntry({ ...base, xpDelta: input.xp, coinDelta: coins, status: "paid" }, at);
  return { xpPaid: paidEntry.xpDelta, xpHeld: 0, coinsPaid: coins, paidEntry };
}

const STAGE_NOTE_PREFIX = "stage:";

/** The note that ties a task's entries (its held part above all) to its stage. */
export function stageNote(stageId: string): string {
  return STAGE_NOTE_PREFIX + stageId;
}

/** The stage id a note ties an entry to, or null for any other note. */
export function stageOfNote(note: string | null | undefined): string | null {
  return typeof note === "string" && note.startsWith(STAGE_NOTE_PREFIX) ? note.slice(STAGE_NOTE_PREFIX.length) : null;
}

/** One paid release per held task entry of the stage, in ledger order. */
export function releaseEscrow(entries: readonly LedgerLike[], stageId: string, at: string = nowIso()): LedgerEntry[] {
  const note = stageNote(stageId);
  return entries.filter((e) => e.status === "held" && e.sourceType === "task" && e.note === note).map((e) => releaseEntry(e, at));
}

/** The paid entry that releases one held entry's XP. */
export function releaseEntry(held: LedgerLike, at: string = nowIso()): LedgerEntry {
  return makeEntry(
    {
      sourceType: "escrow_release",
      sourceId: held.sourceId,
      xpDelta: held.xpDelta,
      coinDelta: 0,
      status: "paid",
      releaseOf: held.id,
      sphereId: held.sphereId ?? null,
      goalId: held.goalId ?? null,
    },
    at,
  );
}

/** The entries without the stage's held entries (whatever made them). */
export function burnEscrow<E extends LedgerLike>(entries: readonly E[], stageId: string): E[] {
  const note = stageNote(stageId);
  return entries.filter((e) => !(e.status === "held" && e.note === note));
}

export function reversalWindowOpen(completedAt: InstantInput | null | undefined, now: InstantInput = Date.now()): boolean {
  const done = instantMs(completedAt);
  const at = instantMs(now);
  if (!Number.isFinite(done) || !Number.isFinite(at)) return false;
  return at - done <= REVERSAL_WINDOW_MS;
}

export function reversalNote(entryId: string): string {
  return `reversal:${entryId}`;
}

export function makeReversalEntry(entry: LedgerLike, at: string = nowIso()): LedgerEntry {
  return makeEntry(
    {
      sourceType: "reversal",
      sourceId: entry.sourceId,
      xpDelta: -entry.xpDelta,
      coinDelta: -entry.coinDelta,
      status: "paid",
      sphereId: entry.sphereId ?? null,
      goalId: entry.goalId ?? null,
      note: reversalNote(entry.id),
    },
    at,
  );
}

/** Paid entries of the source that no reversal of the same source cancels. */
export function unreversedEntries<E extends LedgerLike>(entries: readonly E[], sourceType: LedgerSourceType, sourceId: string): E[] {
  const reversed = new Set<string>();
  for (const e of entries) {
    if (e.sourceType === "reversal" && e.sourceId === sourceId && e.note) reversed.add(e.note);
  }
  return entries.filter((e) => e.sourceType === sourceType && e.sourceId === sourceId && isPaid(e) && !reversed.has(reversalNote(e.id)));
}

/** Coins that penalties may still take in today's logical day. */
export function penaltyAllowance(entries: readonly LedgerLike[], dailyCap: number, dayStartHour: number, now: InstantInput = Date.now()): number {
  const today = dayKeyOf(now, dayStartHour);
  const reversalNotes = new Set<string>();
  for (const e of entries) if (e.sourceType === "reversal" && e.note) reversalNotes.add(e.note);
  let taken = 0;
  for (const e of entries) {
    if (e.sourceType !== "penalty" || !isPaid(e)) continue;
    if (reversalNotes.has(reversalNote(e.id))) continue;
    if (dayKeyOf(e.occurredAt, dayStartHour) !== today) continue;
    taken += -e.coinDelta;
  }
  return Math.max(0, dailyCap - taken);
}

/** Without hardcore balance a penalty never pushes the balance below 0. */
export function coinsAfterPenalty(balance: number, penalty: number, hardcore: boolean): number {
  return hardcore ? balance - penalty : Math.max(0, balance - penalty);
}

/**
 * Paid XP as the charts count it: positive entries where they occurred, and a
 * reversal at the instant of the entry it reverses, so an undone completion
 * leaves no trace on any day. A reversal that names no entry counts where it
 * stands.
 */
export function chartedXp(entries: readonly LedgerLike[]): { occurredAt: string; xpDelta: number; sphereId: string | null }[] {
  const at = new Map<string, string>();
  for (const e of entries) at.set(reversalNote(e.id), e.occurredAt);
  const out: { occurredAt: string; xpDelta: number; sphereId: string | null }[] = [];
  for (const e of entries) {
    if (!isPaid(e)) continue;
    if (e.sourceType === "reversal" ? !(e.xpDelta < 0) : !(e.xpDelta > 0)) continue;
    const occurredAt = (e.sourceType === "reversal" && e.note && at.get(e.note)) || e.occurredAt;
    out.push({ occurredAt, xpDelta: e.xpDelta, sphereId: e.sphereId ?? null });
  }
  return out;
}

/** Charted XP per listed day, each day netted and never below zero. */
export function xpByDay(entries: readonly LedgerLike[], dayKeys: readonly string[], dayOf: (instant: string) => string): number[] {
  const perKey = new Map<string, number>();
  for (const e of chartedXp(entries)) {
    const key = dayOf(e.occurredAt);
    perKey.set(key, (perKey.get(key) ?? 0) + e.xpDelta);
  }
  return dayKeys.map((k) => Math.max(0, perKey.get(k) ?? 0));
}

/** Charted XP per sphere id (netted, never below zero), keys in the order the spheres first occur; `counts` picks entries by the instant they count at. */
export function xpBySphere(entries: readonly LedgerLike[], counts: (instant: string) => boolean = () => true): Record<string, number> {
  // Keyed by id without a prototype: an id such as "constructor" must start at nothing.
  const out: Record<string, number> = Object.create(null) as Record<string, number>;
  for (const e of chartedXp(entries)) {
    if (!e.sphereId || !counts(e.occurredAt)) continue;
    out[e.sphereId] = (out[e.sphereId] ?? 0) + e.xpDelta;
  }
  for (const id of Object.keys(out)) out[id] = Math.max(0, out[id]);
  return out;
}
