// Which local tables travel, under which names and in which order. Every loop
// over the synced tables runs in this order, and a pulled row's table name is
// only ever looked up here, never placed into a statement.
import { getTableColumns } from "drizzle-orm";
import type { SQLiteColumn } from "drizzle-orm/sqlite-core";

import { syncedTables, type SyncedTable } from "@/db/schema";

export interface SyncTableEntry {
  name: string;
  table: SyncedTable;
}

export const SYNC_TABLES: readonly SyncTableEntry[] = [
  { name: "profile", table: syncedTables.profile },
  { name: "settings", table: syncedTables.settings },
  { name: "spheres", table: syncedTables.spheres },
  { name: "calendars", table: syncedTables.calendars },
  { name: "goals", table: syncedTables.goals },
  { name: "plans", table: syncedTables.plans },
  { name: "stages", table: syncedTables.stages },
  { name: "tasks", table: syncedTables.tasks },
  { name: "habits", table: syncedTables.habits },
  { name: "quests", table: syncedTables.quests },
  { name: "rewards", table: syncedTables.rewards },
  { name: "redemptions", table: syncedTables.redemptions },
  { name: "blocks", table: syncedTables.blocks },
  { name: "routines", table: syncedTables.routines },
  { name: "ledger", table: syncedTables.ledger },
  { name: "google_links", table: syncedTables.googleLinks },
];

const byName = new Map(SYNC_TABLES.map((entry) => [entry.name, entry]));

/** The entry for a wire name; an own-property lookup, so "__proto__" and the like find nothing. */
export function syncTableByName(name: unknown): SyncTableEntry | null {
  return typeof name === "string" ? (byName.get(name) ?? null) : null;
}

/** Tables whose live rows mean the user wrote something on this device. */
export const AUTHORED_TABLES: ReadonlySet<string> = new Set(["tasks", "goals", "plans", "stages", "habits", "rewards", "routines", "blocks"]);

/** The singletons that a device which never synced them takes from the account. */
export const SINGLETON_TABLES: ReadonlySet<string> = new Set(["profile", "settings"]);

export function columnsOf(table: SyncedTable): Record<string, SQLiteColumn> {
  return getTableColumns(table) as Record<string, SQLiteColumn>;
}

/** The record field names of a table, in mapping order. */
export function fieldsOf(table: SyncedTable): string[] {
  return Object.keys(columnsOf(table));
}
