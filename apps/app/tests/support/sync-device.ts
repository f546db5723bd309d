// Simulated devices for sync tests and benchmarks: each has its own encrypted
// database (its own `morvanith-dbcli`), its own backend client signed in to
// the account, and its own sync engine. Local edits are written the way the
// store's write-behind layer writes them: `dirty` set, `updatedAt` = the
// device's clock, deletions as blanked tombstones.
import { createClient, type SupabaseClient } from "@supabase/supabase-js";
import { eq } from "drizzle-orm";

import { createDb, type Db } from "@/db/adapter";
import { tombstonePatch } from "@/db/persist";
import { createNativeRunner, type NativeInvoke } from "@/db/runner";
import { allTables, type SyncedTable } from "@/db/schema";
import type { SyncContext } from "@/sync/context";
import { createSyncEngine, type SyncEngine, type SyncTriggers } from "@/sync/engine";

import { startDbCli, type DbCli } from "./dbcli";
import { recordFixtures } from "./record-fixtures";
type Backend = { url: string; publishableKey: string };

export type TableKey =
  | "profile"
  | "settings"
  | "spheres"
  | "calendars"
  | "goals"
  | "plans"
  | "stages"
  | "tasks"
  | "habits"
  | "quests"
  | "rewards"
  | "redemptions"
  | "blocks"
  | "routines"
  | "ledger"
  | "googleLinks";

export interface Account {
  id: string;
  email: string;
  password: string;
}

export interface Device {
  name: string;
  cli: DbCli;
  db: Db;
  client: SupabaseClient;
  ctx: SyncContext;
  engine: SyncEngine;
  /** Every request body this device sent to the backend. */
  sent: string[];
  /**
   * Stands between the device and the backend when set: answers a request in
   * the backend's place (a 503, say), throws to cut the connection, or returns
   * null to let it through.
   */
  intercept: ((url: string, body: string | null) => Response | null) | null;
  hydrations: number;
  close(): Promise<void>;
}

const noTriggers: SyncTriggers = {
  subscribeUser: () => () => {},
  subscribeStore: () => () => {},
  appState: () => null,
  subscribeAppState: () => () => {},
};

let accounts = 0;

export async function createAccount(standIn: Backend): Promise<Account> {
  const c = createClient(standIn.url, standIn.publishableKey, { auth: { persistSession: false, autoRefreshToken: false } });
  const email = `sync${accounts++}-${Date.now()}@example.test`;
  const password = "correct horse 1";
  const { data, error } = await c.auth.signUp({ email, password });
  if (error) throw error;
  await c.auth.signOut({ scope: "local" }).catch(() => {});
  return { id: data.user!.id, email, password };
}

/** A device; `local` reuses a database already open (the store harness's), else a fresh one. */
export async function openDevice(name: string, standIn: Backend, account: Account | null, local?: { cli: DbCli; db: Db }): Promise<Device> {
  const cli = local?.cli ?? startDbCli();
  if (!local) await cli.invoke("db_init", { customDir: null });
  const db = local?.db ?? createDb(createNativeRunner(cli.invoke as NativeInvoke));
  const sent: string[] = [];
  const faults: Pick<Device, "intercept"> = { intercept: null };
  const capture: typeof fetch = async (input, init) => {
    const body = typeof init?.body === "string" ? init.body : null;
    if (body) sent.push(body);
    const answer = faults.intercept?.(String(input instanceof Request ? input.url : input), body);
    if (answer) return answer;
    return fetch(input, init);
  };
  const client = createClient(standIn.url, standIn.publishableKey, {
    auth: { persistSession: false, autoRefreshToken: false, storageKey: `device-${name}-${Math.random()}` },
    global: { fetch: capture },
  });
  let user: { id: string; email: string } | null = null;
  if (account) {
    const { error } = await client.auth.signInWithPassword({ email: account.email, password: account.password });
    if (error) throw error;
    user = { id: account.id, email: account.email };
    // The sign-in itself carries the password; only what sync sends counts.
    sent.length = 0;
  }
  const device: Device = {
    name,
    cli,
    db,
    client,
    sent,
    get intercept() {
      return faults.intercept;
    },
    set intercept(hook) {
      faults.intercept = hook;
    },
    hydrations: 0,
    ctx: {
      db: () => db,
      client: () => client,
      signedInUser: () => user,
      hydrate: async () => {
        device.hydrations++;
      },
      googlePullIdle: async () => {},
      forgetGoogleCalendarOnSwitch: async () => {},
      hydrating: false,
    },
    engine: null as unknown as SyncEngine,
    async close() {
      await client.auth.stopAutoRefresh().catch(() => {});
      if (!local) await cli.close();
    },
  };
  device.engine = createSyncEngine(
    () => device.ctx,
    () => noTriggers,
  );
  return device;
}

/** The page starts again over the same database: a new sync engine with nothing in memory. */
export function restartEngine(device: Device): void {
  device.engine = createSyncEngine(
    () => device.ctx,
    () => noTriggers,
  );
}

export function tableOf(key: TableKey): SyncedTable {
  return allTables[key] as SyncedTable;
}

/** A complete record of the table with the given fields, as a new local row. */
export async function insertRow(device: Device, key: TableKey, id: string, fields: Record<string, unknown>, at = new Date().toISOString()): Promise<void> {
  const base = (recordFixtures(id) as unknown as Record<TableKey, Record<string, unknown>>)[key];
  const record = { ...base, ...fields, id, updatedAt: at, deletedAt: null, syncedAt: null, dirty: true, userId: null };
  await device.db
    .insert(tableOf(key))
    .values(record as never)
    .run();
}

/** A local edit: the fields, `dirty` and the instant. */
export async function editRow(device: Device, key: TableKey, id: string, fields: Record<string, unknown>, at = new Date().toISOString()): Promise<void> {
  const table = tableOf(key);
  await device.db
    .update(table)
    .set({ ...fields, dirty: true, updatedAt: at } as never)
    .where(eq((table as unknown as { id: never }).id, id))
    .run();
}

export async function deleteRow(device: Device, key: TableKey, id: string, at = new Date().toISOString()): Promise<void> {
  const table = tableOf(key);
  await device.db
    .update(table)
    .set(tombstonePatch(table, at) as never)
    .where(eq((table as unknown as { id: never }).id, id))
    .run();
}

export async function readRows(device: Device, key: TableKey): Promise<Record<string, unknown>[]> {
  const rows = (await device.db.select().from(tableOf(key)).all()) as Record<string, unknown>[];
  return rows.sort((a, b) => String(a.id).localeCompare(String(b.id)));
}

export async function readOne(device: Device, key: TableKey, id: string): Promise<Record<string, unknown> | null> {
  const table = tableOf(key);
  const row = await device.db
    .select()
    .from(table)
    .where(eq((table as unknown as { id: never }).id, id))
    .get();
  return (row as Record<string, unknown> | undefined) ?? null;
}

/** The rows without this device's own bookkeeping, to compare across devices. */
export async function content(device: Device, key: TableKey): Promise<Record<string, unknown>[]> {
  return (await readRows(device, key)).map(({ dirty: _d, syncedAt: _s, ...rest }) => rest);
}

/** Sync cycles on every device, round after round, until nothing is dirty. */
export async function syncUntilQuiet(devices: Device[], maxRounds = 6): Promise<void> {
  for (let round = 0; round < maxRounds; round++) {
    for (const d of devices) await d.engine.syncNow();
    let dirty = 0;
    for (const d of devices) {
      for (const key of ["tasks", "goals", "habits", "ledger", "profile", "settings"] as TableKey[]) {
        dirty += (await readRows(d, key)).filter((r) => r.dirty).length;
      }
    }
    if (dirty === 0) {
      // One more pull everywhere so that the last pushes arrive.
      for (const d of devices) await d.engine.syncNow();
      return;
    }
  }
}
