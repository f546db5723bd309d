// What sign-out asks of the sync engine and of the Google Calendar
// connection. Both are loaded on demand from their module paths; a build
// without the sync engine clears the cached key rows itself.
import { inArray } from "drizzle-orm";

import { getDb, initDb, syncState } from "@/db";

interface SyncEngineModule {
  withSyncPaused?: <T>(job: () => Promise<T>) => Promise<T>;
}
interface SyncStateModule {
  setCachedDek?: (dek: Uint8Array | null) => Promise<void>;
  setCachedGeneration?: (generation: number | null) => Promise<void>;
}
interface GoogleAuthModule {
  forgetGoogleCalendarOnSignOut?: () => Promise<void>;
}

const syncEngine = import.meta.glob<SyncEngineModule>(["/src/sync/engine.ts"]);
const syncStateModule = import.meta.glob<SyncStateModule>(["/src/sync/state.ts"]);
const googleAuth = import.meta.glob<GoogleAuthModule>(["/src/integrations/google-calendar/auth.ts"]);

function first<M>(modules: Record<string, () => Promise<M>>): Promise<M | null> {
  const load = Object.values(modules)[0];
  return load ? load() : Promise.resolve(null);
}

async function clearKeyRows(): Promise<void> {
  await initDb();
  await getDb()
    .delete(syncState)
    .where(inArray(syncState.key, ["dek", "generation"]));
}

/** Drops the cached data key and its generation, with sync held off meanwhile. */
export async function forgetCachedDataKey(): Promise<void> {
  const [engine, state] = await Promise.all([first(syncEngine), first(syncStateModule)]);
  const job = async () => {
    if (state?.setCachedDek && state.setCachedGeneration) {
      await state.setCachedDek(null);
      await state.setCachedGeneration(null);
    } else {
      await clearKeyRows();
    }
  };
  await (engine?.withSyncPaused ? engine.withSyncPaused(job) : job());
}

/** Forgets the Google Calendar state of the signed-out account; never fails. */
export async function googleSignOutCleanup(): Promise<void> {
  try {
    const google = await first(googleAuth);
    await google?.forgetGoogleCalendarOnSignOut?.();
  } catch (error) {
    console.error("[google-calendar] sign-out cleanup failed", error);
  }
}
