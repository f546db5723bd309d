// Stores on the real encrypted database for tests and benchmarks: each
// harness gets its own `morvanith-dbcli` in a fresh data folder.
import { initDb, setDbHost } from "@/db/adapter";
import { IMPORT_TABLE_KEYS } from "@/db/import-data";
import { flushDb } from "@/db/persist";
import type { NativeInvoke } from "@/db/runner";
import type { Locale } from "@/lib/languages";

import { startDbCli, type DbCli } from "./dbcli";
import { createAppStore, type AppStore } from "@/store/create";
import type { AppData } from "@/store/types";

export interface StoreHarness {
  cli: DbCli;
  /** A fresh store on this database (not loaded yet). */
  newStore(locale?: Locale): AppStore;
  /** Runs one SQL query on the database and gives its rows. */
  query(sql: string, params?: unknown[]): Promise<unknown[][]>;
  execute(sql: string, params?: unknown[]): Promise<void>;
  close(): Promise<void>;
}

export async function openHarness(options: { invoke?: (inner: NativeInvoke) => NativeInvoke; dataHome?: string } = {}): Promise<StoreHarness> {
  const cli = startDbCli({ dataHome: options.dataHome });
  const inner = cli.invoke as NativeInvoke;
  setDbHost({ kind: "native", invoke: options.invoke ? options.invoke(inner) : inner, customDataDir: () => null });
  // Opened here so tests can lay out rows before the store first loads.
  await initDb();
  return {
    cli,
    newStore: (locale = "en") => createAppStore({ locale }),
    query: async (sql, params = []) => (await cli.invoke("db_query", { sql, params })) as unknown[][],
    execute: async (sql, params = []) => {
      await cli.invoke("db_execute", { sql, params });
    },
    async close() {
      await flushDb();
      setDbHost(null);
      await cli.close();
    },
  };
}

const DATA_KEYS = ["profile", "settings", ...IMPORT_TABLE_KEYS] as const satisfies readonly (keyof AppData)[];

// Bookkeeping columns that only the database fills for rows made since the load.
const BOOKKEEPING = new Set(["dirty", "syncedAt", "userId", "deletedAt"]);

function normalRecord(record: Record<string, unknown>): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(record)) {
    if (BOOKKEEPING.has(key) || key === "uiScale") continue;
    out[key] = value === undefined ? null : value;
  }
  return out;
}

/**
 * The data keys of a state in a form that compares across a reload: records
 * by id, without bookkeeping columns, absent fields as null. A record made
 * since the load may lack `updatedAt` (quests made by `init`), so that field
 * is compared only where memory has it.
 */
export function comparable(state: AppData, reference?: AppData): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const key of DATA_KEYS) {
    const value = state[key];
    if (!Array.isArray(value)) {
      out[key] = normalRecord(value as unknown as Record<string, unknown>);
      continue;
    }
    const refById = new Map<string, Record<string, unknown>>();
    if (reference) for (const r of reference[key] as unknown as Record<string, unknown>[]) refById.set(r.id as string, r);
    out[key] = [...(value as unknown as Record<string, unknown>[])]
      .sort((a, b) => String(a.id).localeCompare(String(b.id)))
      .map((r) => {
        const n = normalRecord(r);
        const ref = refById.get(r.id as string);
        if (ref && (ref.updatedAt === undefined || ref.updatedAt === null)) delete n.updatedAt;
        return n;
      });
  }
  return out;
}

/**
 * Brings the store up to the current period, waits for every write, loads a
 * second store from the same database and returns both sides to compare.
 */
export async function reloadSides(harness: StoreHarness, store: AppStore): Promise<{ memory: unknown; disk: unknown }> {
  await store.getState().init();
  await flushDb();
  const memory = store.getState();
  const reloaded = harness.newStore(memory.locale);
  await reloaded.getState().hydrate();
  await flushDb();
  const disk = reloaded.getState();
  return { memory: comparable(memory, memory), disk: comparable(disk, memory) };
}
