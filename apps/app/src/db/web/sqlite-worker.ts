// The browser build's database engine: SQLite compiled to WebAssembly,
// keeping its files in the origin-private file system through the engine's
// pool of synchronous access handles (which exist only in workers). The page
// talks to it through `worker-protocol.ts`; statements run one at a time, in
// the order they arrive.
import sqlite3InitModule from "@sqlite.org/sqlite-wasm";

import { runWebMigrations, type MigrationDb } from "@/db/web/migrations";
import { POOL_NAME, toCell, type WorkerReply, type WorkerRequest } from "@/db/web/worker-protocol";

type Sqlite = Awaited<ReturnType<typeof sqlite3InitModule>>;
type Database = InstanceType<Sqlite["oo1"]["DB"]>;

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

async function open(name: string): Promise<void> {
  const sqlite3 = await engine;
  const pool = await sqlite3.installOpfsSAHPoolVfs({ name: POOL_NAME });
  const opened = new pool.OpfsSAHPoolDb(`/${name}`);
  try {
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
  if (e instanceof Error) return { name: e.name, message: e.message };
  return { name: "Error", message: String(e) };
}

self.addEventListener("message", (event: MessageEvent<WorkerRequest>) => {
  const request = event.data;
  if (request.op === "open") {
    open(request.name).then(
      () => reply({ id: request.id, ok: true, rows: [] }),
      (e) => reply({ id: request.id, ok: false, error: failure(e) }),
    );
    return;
  }
  try {
    if (!db) throw new Error("[db] the database is not open");
    reply({ id: request.id, ok: true, rows: rowsOf(db, request.sql, request.params, request.method) });
  } catch (e) {
    reply({ id: request.id, ok: false, error: failure(e) });
  }
});
