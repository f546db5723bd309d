// The storage adapter: opens the local database once per page load and hands
// out the one query builder every read and write goes through.
//
// Where the statements end up is decided by a `DbHost`: in the desktop shell
// the native commands (the shell owns the encrypted file and migrates it), in
// a plain browser an in-browser engine. Tests pass their own host.
import { drizzle, type SqliteRemoteDatabase } from "drizzle-orm/sqlite-proxy";

import { DbNotInitializedError } from "@/db/errors";
import { installRowMapping } from "@/db/row-mapping";
import {
  createNativeBatchRunner,
  createNativeRunner,
  createNativeTransactionRunner,
  type BatchRunner,
  type BatchStatement,
  type DbHost,
  type StatementRunner,
  type TransactionRunner,
} from "@/db/runner";
import { allTables } from "@/db/schema";

export type { BrowserDbHost, DbHost, NativeDbHost } from "@/db/runner";

export type Db = SqliteRemoteDatabase<typeof allTables>;

let hostOverride: DbHost | null = null;
let openPromise: Promise<void> | null = null;
let handle: Db | null = null;
/** The same connection without the gate below: only the holder of an exclusive run gets it. */
let exclusiveHandle: Db | null = null;
let exclusiveRunner: StatementRunner | null = null;
let exclusiveBatch: BatchRunner | null = null;
let transactionRunner: TransactionRunner | null = null;

/** One statement sent as it is, for bulk writes the query builder would be too slow to build. */
export type RawRun = (sql: string, params: unknown[]) => Promise<void>;

/**
 * Many writing statements in one call, inside a transaction the exclusive run
 * opened; the first failure rejects and nothing after it runs.
 */
export type RawBatch = BatchRunner;

/** A statement or write that arrived while an exclusive run held the database. */
interface Held {
  run: () => void;
  /** Present for writes that belong to the state an exclusive run may discard. */
  drop?: () => void;
}
let held: Held[] | null = null;

/**
 * Statements sent through `getDb()` while an exclusive run holds the
 * database wait, in arrival order, until it ends: a transaction spans every
 * command on the one connection, so anything sent meanwhile would land
 * inside it (and a read would see a half-rewritten table).
 */
function gated(runner: StatementRunner): StatementRunner {
  return (sql, params, method) => {
    if (!held) return runner(sql, params, method);
    const queue = held;
    return new Promise((resolve, reject) => {
      queue.push({ run: () => void runner(sql, params, method).then(resolve, reject) });
    });
  };
}

/** Every statement the builder makes names its columns and binds `?` values. */
export function createDb(runner: StatementRunner): Db {
  installRowMapping();
  return drizzle(runner, { schema: allTables });
}

function setHandles(runner: StatementRunner, batch: BatchRunner, transaction: TransactionRunner): void {
  handle = createDb(gated(runner));
  exclusiveHandle = createDb(runner);
  exclusiveRunner = runner;
  exclusiveBatch = batch;
  transactionRunner = transaction;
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
    setHandles(createNativeRunner(host.invoke), createNativeBatchRunner(host.invoke), createNativeTransactionRunner(host.invoke));
  } else {
    const connection = await host.open();
    setHandles(connection.run, connection.batch, connection.transaction);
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
  exclusiveHandle = null;
  exclusiveRunner = null;
  exclusiveBatch = null;
  transactionRunner = null;
  held = null;
}

/**
 * Runs `statements` as one transaction of their own (see `TransactionRunner`).
 * Callers hold it back themselves while an exclusive run holds the database
 * (`holdWrite`), or it would meet that run's open transaction and be refused.
 */
export function runTransaction(statements: readonly BatchStatement[]): Promise<void> {
  getDb();
  return transactionRunner!(statements);
}

/**
 * Holds a write back while an exclusive run holds the database: `run` starts
 * it when the run has ended, `drop` forgets it when the run failed. False
 * (nothing held) when no exclusive run is going on.
 */
export function holdWrite(run: () => void, drop: () => void): boolean {
  if (!held) return false;
  held.push({ run, drop });
  return true;
}

/**
 * Gives `work` the database to itself: every other statement waits until it
 * ends. Afterwards the waiting statements go out in arrival order; writes
 * held by `holdWrite` are dropped instead when `work` failed. Callers do not
 * overlap exclusive runs (the write barrier in `persist` queues them).
 */
export async function runExclusive<T>(work: (db: Db, raw: RawRun, batch: RawBatch) => Promise<T>): Promise<T> {
  getDb();
  if (held) throw new Error("[db] an exclusive run is already in progress");
  const queue: Held[] = [];
  held = queue;
  let succeeded = false;
  try {
    const runner = exclusiveRunner!;
    const result = await work(
      exclusiveHandle!,
      async (sql, params) => {
        await runner(sql, params, "run");
      },
      exclusiveBatch!,
    );
    succeeded = true;
    return result;
  } finally {
    // Synchronously, so nothing sent from here on overtakes what waited.
    if (held === queue) held = null;
    for (const h of queue) {
      if (!succeeded && h.drop) h.drop();
      else h.run();
    }
  }
}
