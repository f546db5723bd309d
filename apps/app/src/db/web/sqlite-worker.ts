// The browser build's database engine: SQLite compiled to WebAssembly,
// keeping its files in the origin-private file system through the engine's
// pool of synchronous access handles (which exist only in workers). The page
// talks to it through `worker-protocol.ts`; statements run one at a time, in
// the order they arrive.
import sqlite3InitModule from "@sqlite.org/sqlite-wasm";

import { runWebMigrations, type MigrationDb } from "@/db/web/migrations";
import { POOL_NAME, toCell, type WorkerReply, type WorkerRequest, type WorkerStatement } from "@/db/web/worker-protocol";

type Sqlite = Awaited<ReturnType<typeof sqlite3InitModule>>;
type Database = InstanceType<Sqlite["oo1"]["DB"]>;

// The engine's file layer turns every failed write into SQLite's generic
// "disk I/O error", so the page could not tell a used-up storage quota (the
// user can free space) from a broken disk. The browser's own error of the
// last failed write is kept here and reported in its place.
let lastWriteError: unknown = null;
function keepWriteErrors(method: "write" | "truncate" | "flush"): void {
  const proto = (globalThis as unknown as { FileSystemSyncAccessHandle?: { prototype: Record<string, unknown> } }).FileSystemSyncAccessHandle?.prototype;
  const original = proto?.[method];
  if (!proto || typeof original !== "function") return;
  proto[method] = function (this: unknown, ...args: unknown[]) {
    try {
      const result = (original as (...a: unknown[]) => unknown).apply(this, args);
      const wanted = method === "write" ? (args[0] as { byteLength?: unknown } | undefined)?.byteLength : undefined;
      // Chromium answers a write to a full disk with fewer bytes written, not an error.
      if (typeof result === "number" && typeof wanted === "number" && result < wanted)
        lastWriteError = new DOMException(`wrote ${result} of ${wanted} bytes`, "QuotaExceededError");
      return result;
    } catch (e) {
      lastWriteError = e;
      throw e;
    }
  };
}
for (const method of ["write", "truncate", "flush"] as const) keepWriteErrors(method);

function isQuotaError(e: unknown): boolean {
  return typeof e === "object" && e !== null && (e as { name?: unknown }).name === "QuotaExceededError";
}

// Compiling the engine starts at once, while the page is still checking its storage.
const engine: Promise<Sqlite> = sqlite3InitModule();
let db: Database | null = null;

function rowsOf(database: Database, sql: string, params: readonly unknown[], method: string): unknown[][] {
  const stmt = database.prepare(sql);
  try {
    if (params.length > 0) stmt.bind(params as never);
    if (method === "run") {
      while (stmt.step()) {
        /* a write's rows are not wanted */
      }
      return [];
    }
    const rows: unknown[][] = [];
    while (stmt.step()) rows.push((stmt.get([]) as unknown[]).map(toCell));
    return rows;
  } finally {
    stmt.finalize();
  }
}

const OUTSIDE_TRANSACTION = "db_execute_batch runs only inside an open transaction - send BEGIN first";
const INSIDE_TRANSACTION = "db_execute_batch with `transaction` runs only outside an open transaction";
const TRANSACTION_CONTROL_IN_BATCH =
  "db_execute_batch refuses statements that begin, end or mark a transaction (BEGIN, COMMIT, END, ROLLBACK, SAVEPOINT, RELEASE); nothing of the batch ran";

function inTransaction(database: Database, sqlite3: Sqlite): boolean {
  return sqlite3.capi.sqlite3_get_autocommit(database.pointer!) === 0;
}

// Set while a batch's own statements compile and run: the engine then
// refuses whatever would begin, end or mark a transaction, and notes here
// that it did. The engine asks also when it compiles a statement again
// inside a step, so the whole batch runs under it.
let batchScope: { refused: boolean } | null = null;

function refuseTransactionControlInBatches(database: Database, sqlite3: Sqlite): void {
  const { capi } = sqlite3;
  capi.sqlite3_set_authorizer(
    database.pointer!,
    (_arg, action) => {
      if (batchScope && (action === capi.SQLITE_TRANSACTION || action === capi.SQLITE_SAVEPOINT)) {
        batchScope.refused = true;
        return capi.SQLITE_DENY;
      }
      return capi.SQLITE_OK;
    },
    0,
  );
}

/**
 * Runs the entries in order; the first failure ends the run with its own
 * error. Every text is compiled before the first entry runs, so that a
 * statement that would end the transaction half-way (a COMMIT among the
 * entries) is refused while nothing has run: otherwise the batch would
 * commit its first part and then fail on the rest. Any other compile error
 * is reported at its entry's turn: an earlier entry may create what a later
 * one needs.
 */
function runStatements(database: Database, sqlite3: Sqlite, statements: readonly WorkerStatement[]): void {
  const scope = { refused: false };
  batchScope = scope;
  try {
    for (const sql of new Set(statements.map((s) => s.sql))) {
      try {
        database.prepare(sql).finalize();
      } catch {
        if (scope.refused) throw new Error(TRANSACTION_CONTROL_IN_BATCH);
      }
    }
    for (const s of statements) {
      if (!inTransaction(database, sqlite3)) throw new Error(OUTSIDE_TRANSACTION);
      rowsOf(database, s.sql, s.params, "run");
    }
  } finally {
    batchScope = null;
  }
}

/** The same rules as the desktop shell's batch command (see `worker-protocol.ts`). */
function runBatch(database: Database, sqlite3: Sqlite, statements: readonly WorkerStatement[], transaction: boolean): void {
  if (!transaction) {
    if (!inTransaction(database, sqlite3)) throw new Error(OUTSIDE_TRANSACTION);
    runStatements(database, sqlite3, statements);
    return;
  }
  if (inTransaction(database, sqlite3)) throw new Error(INSIDE_TRANSACTION);
  database.exec("BEGIN IMMEDIATE");
  try {
    runStatements(database, sqlite3, statements);
    database.exec("COMMIT");
  } catch (e) {
    // The engine may have ended the transaction itself (storage full, for one).
    if (inTransaction(database, sqlite3)) database.exec("ROLLBACK");
    throw e;
  }
}

let engineReady: Sqlite | null = null;

async function open(name: string): Promise<void> {
  const sqlite3 = await engine;
  engineReady = sqlite3;
  const pool = await sqlite3.installOpfsSAHPoolVfs({ name: POOL_NAME });
  const opened = new pool.OpfsSAHPoolDb(`/${name}`);
  try {
    refuseTransactionControlInBatches(opened, sqlite3);
    const migrationDb: MigrationDb = {
      exec: async (sql) => {
        opened.exec(sql);
      },
      query: async (sql, params = []) => rowsOf(opened, sql, params, "all"),
    };
    await runWebMigrations(migrationDb);
  } catch (e) {
    opened.close();
    throw e;
  }
  db = opened;
}

function reply(message: WorkerReply): void {
  (self as unknown as Worker).postMessage(message);
}

function failure(e: unknown): { name: string; message: string } {
  const quota = isQuotaError(lastWriteError);
  lastWriteError = null;
  const message = e instanceof Error ? e.message : String(e);
  // A failed write: the page takes the change back and says storage is full.
  if (quota) return { name: "QuotaExceededError", message: `storage is full: ${message}` };
  if (e instanceof Error) return { name: e.name, message };
  return { name: "Error", message };
}

self.addEventListener("message", (event: MessageEvent<WorkerRequest>) => {
  const request = event.data;
  lastWriteError = null;
  if (request.op === "open") {
    open(request.name).then(
      () => reply({ id: request.id, ok: true, rows: [] }),
      (e) => reply({ id: request.id, ok: false, error: failure(e) }),
    );
    return;
  }
  try {
    if (!db || !engineReady) throw new Error("[db] the database is not open");
    if (request.op === "batch") {
      runBatch(db, engineReady, request.statements, request.transaction);
      reply({ id: request.id, ok: true, rows: [] });
      return;
    }
    reply({ id: request.id, ok: true, rows: rowsOf(db, request.sql, request.params, request.method) });
  } catch (e) {
    reply({ id: request.id, ok: false, error: failure(e) });
  }
});
