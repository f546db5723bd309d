// The ledger's entries grouped by the source that booked them, so that undoing
// a completion looks at that task's few entries instead of the whole history.
//
// The groups belong to one ledger array at a time. An action that makes the
// next ledger from the previous one by appending and removing entries hands
// the groups over (`carryLedgerBySource`): they are changed in place for the
// new array and taken from the old one, which would build its own again if it
// were ever asked. A ledger made any other way (load, sync, transfer) builds
// its groups on first use, in one pass. Within a group entries keep ledger
// order, which is what the rules that read them rely on.
import type { LedgerEntry } from "@/types/records";

type Groups = Map<string, LedgerEntry[]>;

const groupsOf = new WeakMap<readonly LedgerEntry[], Groups>();

function build(ledger: readonly LedgerEntry[]): Groups {
  const groups: Groups = new Map();
  for (const e of ledger) add(groups, e);
  return groups;
}

function add(groups: Groups, e: LedgerEntry): void {
  const group = groups.get(e.sourceId);
  if (group) group.push(e);
  else groups.set(e.sourceId, [e]);
}

const NONE: readonly LedgerEntry[] = [];

/** The entries of the ledger whose source is `sourceId`, in ledger order. */
export function ledgerOfSource(ledger: readonly LedgerEntry[], sourceId: string): readonly LedgerEntry[] {
  let groups = groupsOf.get(ledger);
  if (!groups) {
    groups = build(ledger);
    groupsOf.set(ledger, groups);
  }
  return groups.get(sourceId) ?? NONE;
}

/**
 * `next` is `prev` without `removed` and with `added` appended at its end, in
 * that order: its groups are `prev`'s changed by as much. Nothing happens
 * when `prev` has no groups yet.
 */
export function carryLedgerBySource(prev: readonly LedgerEntry[], next: readonly LedgerEntry[], added: readonly LedgerEntry[], removed: readonly LedgerEntry[] = NONE): void {
  const groups = groupsOf.get(prev);
  if (!groups || prev === next) return;
  groupsOf.delete(prev);
  for (const e of removed) {
    const group = groups.get(e.sourceId);
    if (!group) continue;
    const kept = group.filter((x) => x !== e);
    if (kept.length) groups.set(e.sourceId, kept);
    else groups.delete(e.sourceId);
  }
  for (const e of added) add(groups, e);
  groupsOf.set(next, groups);
}
