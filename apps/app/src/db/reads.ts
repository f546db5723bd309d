// The reads the store makes when it loads: every live row of the planner's
// tables, the tombstones the start-up repairs look at, and the once-keys that
// make a seed happen on one device only once. The store goes through these
// and the writers of `persist.ts`, never through the query builder itself.
import { eq, getTableColumns, getTableName, isNotNull, isNull, type InferSelectModel } from "drizzle-orm";
import type { SQLiteColumn } from "drizzle-orm/sqlite-core";

import { getDb } from "@/db/adapter";
import * as T from "@/db/schema";
import { uid } from "@/lib/day";

/**
 * The live rows of a table. A JSON cell that does not parse fails its whole
 * statement; for loading that would keep the planner from opening over one
 * damaged cell, so the table is read again cell by cell and such a cell
 * counts as the column's empty value, logged with where it is.
 */
async function liveRows<Table extends T.SyncedTable>(table: Table): Promise<InferSelectModel<Table>[]> {
  const query = () =>
    getDb()
      .select()
      .from(table as T.SyncedTable)
      .where(isNull(table.deletedAt));
  try {
    return (await query()) as InferSelectModel<Table>[];
  } catch (error) {
    if (!(error instanceof SyntaxError)) throw error;
    const raw = (await query().values()) as unknown[][];
    return raw.map((row) => decodeLeniently(table, row)) as InferSelectModel<Table>[];
  }
}

function decodeLeniently(table: T.SyncedTable, row: unknown[]): Record<string, unknown> {
  const record: Record<string, unknown> = {};
  const columns = Object.entries(getTableColumns(table) as Record<string, SQLiteColumn>);
  columns.forEach(([field, column], i) => {
    const cell = row[i];
    if (cell === null || cell === undefined) {
      record[field] = null;
      return;
    }
    try {
      record[field] = column.mapFromDriverValue(cell);
    } catch {
      const id = row[columns.findIndex(([f]) => f === "id")];
      console.error("[db] bad json", { table: getTableName(table), id, column: column.name });
      record[field] = column.notNull ? [] : null;
    }
  });
  return record;
}

export async function readLiveTables() {
  const [profile, settings, spheres, calendars, goals, plans, stages, tasks, habits, quests, rewards, redemptions, blocks, routines, ledger] = await Promise.all([
    liveRows(T.profile),
    liveRows(T.settings),
    liveRows(T.spheres),
    liveRows(T.calendars),
    liveRows(T.goals),
    liveRows(T.plans),
    liveRows(T.stages),
    liveRows(T.tasks),
    liveRows(T.habits),
    liveRows(T.quests),
    liveRows(T.rewards),
    liveRows(T.redemptions),
    liveRows(T.blocks),
    liveRows(T.routines),
    liveRows(T.ledger),
  ]);
  return { profile, settings, spheres, calendars, goals, plans, stages, tasks, habits, quests, rewards, redemptions, blocks, routines, ledger };
}

export type LiveTables = Awaited<ReturnType<typeof readLiveTables>>;

/** The tombstoned goals, plans and stages. */
export async function readTombstonedGoalTree() {
  const db = getDb();
  const [goals, plans, stages] = await Promise.all([
    db.select().from(T.goals).where(isNotNull(T.goals.deletedAt)),
    db.select().from(T.plans).where(isNotNull(T.plans.deletedAt)),
    db.select().from(T.stages).where(isNotNull(T.stages.deletedAt)),
  ]);
  return { goals, plans, stages };
}

export function readTombstonedSpheres() {
  return getDb().select().from(T.spheres).where(isNotNull(T.spheres.deletedAt));
}

/**
 * Claims a once-key in `sync_state`: inserts it with a fresh value unless it
 * exists, reads it back, and wins exactly when the stored value is its own.
 */
export async function claimOnceKey(key: string): Promise<boolean> {
  const mine = uid();
  const db = getDb();
  await db.insert(T.syncState).values({ key, value: mine }).onConflictDoNothing().run();
  const row = await db.select().from(T.syncState).where(eq(T.syncState.key, key)).get();
  return row?.value === mine;
}
