// What sign-out asks of the sync engine and of the Google Calendar
// connection, through ports this folder owns: both features sit above the
// account code, so the composition root hands them in at start. A build
// without the sync engine clears the cached key rows itself.
import { inArray } from "drizzle-orm";

import { getDb, initDb, syncState } from "@/db";

/** What sign-out asks of the sync feature. */
export interface SyncSignOutPort {
  withSyncPaused<T>(job: () => Promise<T>): Promise<T>;
  setCachedDek(dek: Uint8Array | null): Promise<void>;
  setCachedGeneration(generation: number | null): Promise<void>;
}

/** What sign-out asks of the Google Calendar connection. */
export interface GoogleSignOutPort {
  forgetGoogleCalendarOnSignOut(): Promise<void>;
}

export type AuthNeighbours = {
  sync: (() => Promise<SyncSignOutPort>) | null;
  googleCalendar: (() => Promise<GoogleSignOutPort>) | null;
};

let neighbours: AuthNeighbours = { sync: null, googleCalendar: null };

/** Called once by the composition root at start. */
export function registerAuthNeighbours(next: AuthNeighbours): void {
  neighbours = next;
}

async function clearKeyRows(): Promise<void> {
  await initDb();
  await getDb()
    .delete(syncState)
    .where(inArray(syncState.key, ["dek", "generation"]));
}

/** Drops the cached data key and its generation, with sync held off meanwhile. */
export async function forgetCachedDataKey(): Promise<void> {
  const sync = neighbours.sync ? await neighbours.sync() : null;
  if (!sync) return clearKeyRows();
  await sync.withSyncPaused(async () => {
    await sync.setCachedDek(null);
    await sync.setCachedGeneration(null);
  });
}

/** Forgets the Google Calendar state of the signed-out account; never fails. */
export async function googleSignOutCleanup(): Promise<void> {
  try {
    const google = neighbours.googleCalendar ? await neighbours.googleCalendar() : null;
    await google?.forgetGoogleCalendarOnSignOut();
  } catch (error) {
    console.error("[google-calendar] sign-out cleanup failed", error);
  }
}
