// The reads the store makes when it loads: every live row of the planner's
// tables, the tombstones the start-up repairs look at, and the once-keys that
// make a seed happen on one device only once. The store goes through these
// and the writers of `persist.ts`, never through the query builder itself.
import { and, eq, getTableColumns, getTableName, isNotNull, isNull, sql, type InferSelectModel } from "drizzle-orm";
import type { SQLiteColumn } from "drizzle-orm/sqlite-core";

import { getDb } from "@/db/adapter";
import * as T from "@/db/schema";
import { uid } from "@/lib/day";

/**
 * A large table is read in slices of about this many rows, all asked for at
 * once: the shell writes the next slice while the page parses and maps the
 * last, instead of one after the other, and no single reply runs to tens of
 * megabytes.
 */
export const SLICE_ROWS = 20_000;

/** Rowid ranges of a table that slice its rows in order; the last is open-ended. */
export function sliceRanges(lo: number | null, hi: number | null, size = SLICE_ROWS): { from: number; to: number | null }[] {
  if (lo === null || hi === null || hi - lo < size) return [{ from: Number.MIN_SAFE_INTEGER, to: null }];
  const ranges: { from: number; to: number | null }[] = [];
  for (let from = lo; from <= hi; from += size) ranges.push({ from, to: from + size - 1 });
  // A row inserted while the slices are read gets a rowid past the last bound.
  ranges[ranges.length - 1].to = null;
  return ranges;
}

/**
 * The live rows of a table, in the order they were stored (rowid order: the
 * ledger's order is the order its entries were made). A JSON cell that does
 * not parse fails its whole statement; for loading that would keep the
 * planner from opening over one damaged cell, so that slice is read again
 * cell by cell and such a cell counts as the column's empty value, logged
 * with where it is.
 *
 * Slices are separate statements. A row only ever changes in place (updates,
 * upserts and tombstones keep its rowid) and new rows come after the last
 * bound, so every row is read exactly once; a change made between two slices
 * is seen or not, as it would be between two tables.
 */
async function liveRows<Table extends T.SyncedTable>(table: Table, sliceRows: number): Promise<InferSelectModel<Table>[]> {
  const db = getDb();
  const bounds = await db
    .select({ lo: sql<number | null>`min(rowid)`, hi: sql<number | null>`max(rowid)` })
    .from(table as T.SyncedTable)
    .get();
  const slices = sliceRanges(bounds?.lo ?? null, bounds?.hi ?? null, sliceRows).map(({ from, to }) => {
    const inRange = to === null ? sql`rowid >= ${from}` : sql`rowid BETWEEN ${from} AND ${to}`;
    const where = and(isNull(table.deletedAt), inRange);
    const query = () =>
      db
        .select()
        .from(table as T.SyncedTable)
        .where(where)
        .orderBy(sql`rowid`);
    return readSlice(table, query);
  });
  const parts = await Promise.all(slices);
  return (parts.length === 1 ? parts[0] : parts.flat()) as InferSelectModel<Table>[];
}

/** A select that can be awaited for records or asked for its raw cells. */
type SliceQuery = PromiseLike<unknown[]> & { values(): PromiseLike<unknown[][]> };

async function readSlice(table: T.SyncedTable, query: () => SliceQuery): Promise<unknown[]> {
  try {
    return await query();
  } catch (error) {
    if (!(error instanceof SyntaxError)) throw error;
    const raw = await query().values();
    return raw.map((row) => decodeLeniently(table, row));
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

/** Every live row of the planner's tables; `sliceRows` sets the slice size (tests make it small). */
export async function readLiveTables(sliceRows = SLICE_ROWS) {
  const [profile, settings, spheres, calendars, goals, plans, stages, tasks, habits, quests, rewards, redemptions, blocks, routines, ledger] = await Promise.all([
    liveRows(T.profile, sliceRows),
    liveRows(T.settings, sliceRows),
    liveRows(T.spheres, sliceRows),
    liveRows(T.calendars, sliceRows),
    liveRows(T.goals, sliceRows),
    liveRows(T.plans, sliceRows),
    liveRows(T.stages, sliceRows),
    liveRows(T.tasks, sliceRows),
    liveRows(T.habits, sliceRows),
    liveRows(T.quests, sliceRows),
    liveRows(T.rewards, sliceRows),
    liveRows(T.redemptions, sliceRows),
    liveRows(T.blocks, sliceRows),
    liveRows(T.routines, sliceRows),
    liveRows(T.ledger, sliceRows),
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
