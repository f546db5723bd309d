// What the account and sync section shows for each sync status, its
// last-synced line, and the guard that keeps one account's late answers
// from acting for another.
import type { Locale } from "@/lib/languages";
import { formatRelativeTime } from "@/lib/texts";
import type { SyncStatus } from "@/sync";

import { SYNC_SECTION_TEXT } from "./sync-texts";

export type WrapMethod = "server" | "passphrase" | null;
export type StatusRow = "adopt" | "passphrase" | "downgrade" | "quota" | "reset-incomplete" | null;

export interface SectionRows {
  /** The account row carries the sync-now button. */
  syncButton: boolean;
  statusRow: StatusRow;
  /** The extra-privacy switch, given the effective wrap method. */
  privacy: boolean;
  /** The reset and delete rows. */
  resetAndDelete: boolean;
}

const WAITING: ReadonlySet<SyncStatus> = new Set(["needs-passphrase", "needs-downgrade-confirm", "reset-incomplete", "needs-adopt-choice"]);
const PRIVACY_HIDDEN: ReadonlySet<SyncStatus> = new Set(["needs-passphrase", "needs-downgrade-confirm", "needs-adopt-choice"]);

const STATUS_ROWS: Partial<Record<SyncStatus, StatusRow>> = {
  "needs-adopt-choice": "adopt",
  "needs-passphrase": "passphrase",
  "needs-downgrade-confirm": "downgrade",
  "quota-exceeded": "quota",
  "reset-incomplete": "reset-incomplete",
};

/** `method` is the effective wrap method: undefined while unknown. */
export function sectionRows(status: SyncStatus, method: WrapMethod | undefined): SectionRows {
  return {
    syncButton: !WAITING.has(status),
    statusRow: STATUS_ROWS[status] ?? null,
    privacy: !PRIVACY_HIDDEN.has(status) && (method === "server" || method === "passphrase"),
    resetAndDelete: status !== "needs-adopt-choice",
  };
}

export function lastSyncedLine(lastSyncedAt: string | null, status: SyncStatus, locale: Locale, now: number = Date.now()): string {
  const t = SYNC_SECTION_TEXT[locale];
  const line = lastSyncedAt ? t.lastSynced(formatRelativeTime(lastSyncedAt, locale, now)) : t.neverSynced;
  return status === "error" ? `${line} · ${t.syncTrouble}` : line;
}

/** A record made for one user counts only while that user is signed in. */
export function forUser<T>(record: { userId: string; value: T } | null, userId: string | null): T | undefined {
  return record && userId !== null && record.userId === userId ? record.value : undefined;
}

/**
 * Reads the wrap method for the user record of the moment. An answer that
 * arrives after a newer user record, or after the section went away, is
 * dropped; a failed read leaves the method unknown.
 */
export function createWrapMethodReader(read: () => Promise<WrapMethod>, publish: (record: { userId: string; value: WrapMethod }) => void) {
  let generation = 0;
  let gone = false;
  return {
    /** Call with every new user record the account store publishes. */
    userChanged(user: { id: string } | null): void {
      const mine = ++generation;
      if (!user) return;
      read().then(
        (value) => {
          if (!gone && mine === generation) publish({ userId: user.id, value });
        },
        () => {},
      );
    },
    dispose(): void {
      gone = true;
    },
  };
}
