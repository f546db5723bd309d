// The browser build's migrations against the desktop's: the same engine the
// browser runs (SQLite in WebAssembly, here in memory) must end up with the
// schema the native runner gives the real encrypted database, table by
// table, column by column, in stored order.
import sqlite3InitModule from "@sqlite.org/sqlite-wasm";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { runWebMigrations, WEB_MIGRATIONS, type MigrationDb } from "@/db/web/migrations";

import { dbcliAvailable, dbcliPath, startDbCli, type DbCli } from "../../../tests/support/dbcli";

type Sqlite = Awaited<ReturnType<typeof sqlite3InitModule>>;
type Query = (sql: string) => Promise<unknown[][]>;

let sqlite3: Sqlite;

function webDb(): { db: MigrationDb; query: Query; exec: (sql: string) => void } {
  const raw = new sqlite3.oo1.DB(":memory:", "c");
  const query = async (sql: string, params: readonly unknown[] = []) =>
    raw.exec({ sql, bind: params.length ? (params as never) : undefined, rowMode: "array", returnValue: "resultRows" }) as unknown[][];
  return {
    db: {
      exec: async (sql) => {
        raw.exec(sql);
      },
      query,
    },
    query,
    exec: (sql) => void raw.exec(sql),
  };
}

/** Every table and index with its columns in stored order, as the engine reports them. */
async function schemaOf(query: Query) {
  const tables = (await query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")).map((r) => String(r[0]));
  const out: Record<string, unknown> = {};
  for (const t of tables) {
    // cid, name, declared type, not null, default, primary-key position
    out[t] = {
      columns: await query(`PRAGMA table_info(\`${t}\`)`),
      indexes: await Promise.all(
        (await query(`PRAGMA index_list(\`${t}\`)`))
          .map((r) => ({ name: String(r[1]), unique: r[2], origin: r[3] }))
          .sort((a, b) => a.name.localeCompare(b.name))
          .map(async (i) => ({ ...i, name: i.name.startsWith("sqlite_autoindex") ? "(automatic)" : i.name, columns: await query(`PRAGMA index_info(\`${i.name}\`)`) })),
      ),
    };
  }
  return out;
}

describe.skipIf(!dbcliAvailable() && !process.env.MORVANITH_BUILD_DIR)(`web migrations against the native ones (${dbcliPath()})`, () => {
  let cli: DbCli;
  let native: Record<string, unknown>;

  beforeAll(async () => {
    sqlite3 = await sqlite3InitModule();
    cli = startDbCli();
    await cli.invoke("db_init", { customDir: null });
    native = await schemaOf(async (sql) => (await cli.invoke("db_query", { sql, params: [] })) as unknown[][]);
  });

  afterAll(async () => {
    await cli?.close();
  });

  it("a fresh database gets the native schema, table by table", async () => {
    const web = webDb();
    await runWebMigrations(web.db);
    const got = await schemaOf(web.query);
    expect(Object.keys(got)).toEqual(Object.keys(native));
    expect(Object.keys(got)).toHaveLength(22);
    for (const table of Object.keys(native)) expect({ table, ...(got[table] as object) }).toEqual({ table, ...(native[table] as object) });
  });

  it("records every migration once, and a second open changes nothing", async () => {
    const web = webDb();
    let clock = Date.UTC(2026, 0, 1);
    const now = () => new Date(clock);
    await runWebMigrations(web.db, now);
    const first = await web.query("SELECT name, applied_at FROM __morvanith_migrations ORDER BY name");
    expect(first.map((r) => r[0])).toEqual(WEB_MIGRATIONS.map((m) => m.name));
    expect(first.every((r) => r[1] === "2026-01-01T00:00:00.000Z")).toBe(true);
    clock += 86_400_000;
    const before = await schemaOf(web.query);
    await runWebMigrations(web.db, now);
    expect(await web.query("SELECT name, applied_at FROM __morvanith_migrations ORDER BY name")).toEqual(first);
    expect(await schemaOf(web.query)).toEqual(before);
  });

  it("adds back a column missing under a recorded migration", async () => {
    const web = webDb();
    await runWebMigrations(web.db);
    web.exec("ALTER TABLE `blocks` DROP COLUMN `imported_from_google`");
    web.exec("ALTER TABLE `habits` DROP COLUMN `description`");
    expect(await web.query("SELECT count(*) FROM __morvanith_migrations")).toEqual([[12]]);
    await runWebMigrations(web.db);
    const got = (await schemaOf(web.query)) as Record<string, { columns: unknown[][] }>;
    expect(got.blocks).toEqual(native.blocks);
    expect(got.habits).toEqual(native.habits);
  });

  it("a step that fails stops the run and stays unrecorded", async () => {
    const web = webDb();
    // A view where 0001 expects its habits table: 0002 cannot add a column to it.
    web.exec("CREATE VIEW habits AS SELECT 1 AS id");
    await expect(runWebMigrations(web.db)).rejects.toThrow(/view/i);
    const names = (await web.query("SELECT name FROM __morvanith_migrations ORDER BY name")).map((r) => r[0]);
    expect(names).toEqual(["0001_initial"]);
  });
});
