// The storage adapter: opens the local database once per page load and hands
// out the one query builder every read and write goes through.
//
// Where the statements end up is decided by a `DbHost`: in the desktop shell
// the native commands (the shell owns the encrypted file and migrates it), in
// a plain browser an in-browser engine. Tests pass their own host.
import { drizzle, type SqliteRemoteDatabase } from "drizzle-orm/sqlite-proxy";

import { DbNotInitializedError } from "@/db/errors";
import { installRowMapping } from "@/db/row-mapping";
import { createNativeRunner, type DbHost, type StatementRunner } from "@/db/runner";
import { allTables } from "@/db/schema";

export type { BrowserDbHost, DbHost, NativeDbHost } from "@/db/runner";

export type Db = SqliteRemoteDatabase<typeof allTables>;

let hostOverride: DbHost | null = null;
let openPromise: Promise<void> | null = null;
let handle: Db | null = null;

/** Every statement the builder makes names its columns and binds `?` values. */
export function createDb(runner: StatementRunner): Db {
  installRowMapping();
  return drizzle(runner, { schema: allTables });
}

async function resolveHost(): Promise<DbHost> {
  if (hostOverride) return hostOverride;
  const { defaultDbHost } = await import("@/db/host");
  return defaultDbHost();
}

async function open(): Promise<void> {
  const host = await resolveHost();
  if (host.kind === "native") {
    const dir = host.customDataDir();
    // The shell forgets the folder between starts, so it is sent on every load.
    await host.invoke("db_init", { customDir: dir ? dir : null });
    handle = createDb(createNativeRunner(host.invoke));
  } else {
    handle = createDb(await host.open());
  }
}

/**
 * Opens the database. The first call starts the open; every later call gets
 * the same promise, also after a failure: a failed open stays failed until the
 * page reloads.
 */
export function initDb(): Promise<void> {
  openPromise ??= open();
  return openPromise;
}

/** The database handle; throws until `initDb` has succeeded. */
export function getDb(): Db {
  if (!handle) throw new DbNotInitializedError();
  return handle;
}

/**
 * Chooses where statements go, for tests and for hosts that are not the
 * desktop shell. Forgets any earlier open, so the next `initDb` opens anew.
 */
export function setDbHost(host: DbHost | null): void {
  hostOverride = host;
  openPromise = null;
  handle = null;
}
