// What undoing a task's completion takes back.
import type { LedgerEntry } from "@/types/records";

import { reversalNote } from "./ledger";

export interface ReopenBooking {
  /** The paid entry to reverse. */
  paid?: LedgerEntry;
  /** The held entry to remove. */
  held?: LedgerEntry;
  /** The release of that held part, when a stage close paid it out meanwhile: reversed too. */
  release?: LedgerEntry;
}

/**
 * The task's latest unreversed paid entry and the held entry made beside it.
 * For a streak task the earliest paid entry is a small check-in instead.
 *
 * When the held part is gone because its stage closed and released it, the
 * release is what that completion produced instead: the latest unreversed
 * release of the task made since the paid entry. (A task holds at most one
 * live held entry per completion that is still done, and releases keep the
 * ledger order of what they release, so the latest is this completion's.)
 */
export function reopenBooking(ledger: readonly LedgerEntry[], taskId: string): ReopenBooking {
  const reversedNotes = new Set<string>();
  for (const e of ledger) if (e.sourceType === "reversal" && e.sourceId === taskId && e.note) reversedNotes.add(e.note);
  let paid: LedgerEntry | undefined;
  for (let i = ledger.length - 1; i >= 0; i--) {
    const e = ledger[i];
    if (e.sourceType === "task" && e.sourceId === taskId && e.status === "paid" && !reversedNotes.has(reversalNote(e.id))) {
      paid = e;
      break;
    }
  }
  let held: LedgerEntry | undefined;
  for (let i = ledger.length - 1; i >= 0; i--) {
    const e = ledger[i];
    if (e.sourceType === "task" && e.sourceId === taskId && e.status === "held" && (!paid || e.occurredAt === paid.occurredAt)) {
      held = e;
      break;
    }
  }
  if (!paid || held) return { paid, held };
  const since = Date.parse(paid.occurredAt);
  for (let i = ledger.length - 1; i >= 0; i--) {
    const e = ledger[i];
    if (e.sourceType !== "escrow_release" || e.sourceId !== taskId || reversedNotes.has(reversalNote(e.id))) continue;
    if (Date.parse(e.occurredAt) >= since) return { paid, release: e };
    break;
  }
  return { paid };
}
