// Where the backend client keeps its session. On the desktop the session
// lives in the encrypted local database (sync_state rows "auth:" + key), so
// it is as protected as the planner itself; web storage only ever holds it
// on the way in from an older install. Nothing here fails towards the client:
// a read that fails is "no session", a write that fails is logged.
import { eq } from "drizzle-orm";

import { getDb, initDb, syncState } from "@/db";
import { readLocal, removeLocal, writeLocal } from "@/lib/platform";
import { isDesktopShell } from "@/platform/shell";

export interface SessionStorage {
  getItem(key: string): Promise<string | null>;
  setItem(key: string, value: string): Promise<void>;
  removeItem(key: string): Promise<void>;
}

export interface SessionRows {
  get(key: string): Promise<string | null>;
  put(key: string, value: string): Promise<void>;
  delete(key: string): Promise<void>;
}

export interface LocalStore {
  get(key: string): string | null;
  set(key: string, value: string): void;
  remove(key: string): void;
}

const ROW_PREFIX = "auth:";

/** The session rows in the local database; each call opens the database first. */
export const databaseSessionRows: SessionRows = {
  async get(key) {
    await initDb();
    const rows = await getDb()
      .select({ value: syncState.value })
      .from(syncState)
      .where(eq(syncState.key, ROW_PREFIX + key));
    return rows[0]?.value ?? null;
  },
  async put(key, value) {
    await initDb();
    await getDb()
      .insert(syncState)
      .values({ key: ROW_PREFIX + key, value })
      .onConflictDoUpdate({ target: syncState.key, set: { value } });
  },
  async delete(key) {
    await initDb();
    await getDb()
      .delete(syncState)
      .where(eq(syncState.key, ROW_PREFIX + key));
  },
};

export const webLocalStore: LocalStore = { get: readLocal, set: writeLocal, remove: removeLocal };

export function createSessionStorage(deps: { isDesktop: () => boolean; rows: SessionRows; local: LocalStore }): SessionStorage {
  const { rows, local } = deps;

  async function put(key: string, value: string): Promise<void> {
    if (deps.isDesktop()) await rows.put(key, value);
    else local.set(key, value);
  }

  return {
    async getItem(key) {
      try {
        if (!deps.isDesktop()) return local.get(key);
        const stored = await rows.get(key);
        const legacy = local.get(key);
        if (legacy === null) return stored;
        if (stored === null) {
          try {
            await rows.put(key, legacy);
          } catch (error) {
            console.warn("[auth] moving the session into the database failed, keeping it in localStorage", key, error);
            return legacy;
          }
        }
        local.remove(key);
        return stored ?? legacy;
      } catch {
        return null;
      }
    },
    async setItem(key, value) {
      try {
        await put(key, value);
      } catch (error) {
        console.warn("[auth] session storage setItem failed", key, error);
      }
    },
    async removeItem(key) {
      try {
        if (deps.isDesktop()) {
          local.remove(key);
          await rows.delete(key);
        } else {
          local.remove(key);
        }
      } catch (error) {
        console.warn("[auth] session storage removeItem failed", key, error);
        // A session that cannot be removed is overwritten, so the client reads back none.
        try {
          await put(key, "null");
        } catch (again) {
          console.warn("[auth] session storage neutralise after removeItem failure also failed", key, again);
        }
      }
    },
  };
}

export const sessionStorageAdapter: SessionStorage = createSessionStorage({
  isDesktop: isDesktopShell,
  rows: databaseSessionRows,
  local: webLocalStore,
});
