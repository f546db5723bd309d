// The reads the store makes when it loads: every live row of the planner's
// tables, the tombstones the start-up repairs look at, and the once-keys that
// make a seed happen on one device only once. The store goes through these
// and the writers of `persist.ts`, never through the query builder itself.
import { eq, getTableColumns, getTableName, isNotNull, sql, type InferSelectModel } from "drizzle-orm";
import type { SQLiteColumn } from "drizzle-orm/sqlite-core";

import { getDb } from "@/db/adapter";
import * as T from "@/db/schema";
import { uid } from "@/lib/day";
import { DEFAULT_SETTINGS } from "@/lib/domain";
import { pageTurns, type PageTurns } from "@/lib/page-turns";

/**
 * A large table is read in slices of this many rows: the next slice is asked
 * for as soon as the last one arrives, so the shell reads it while the page
 * decodes the last, and no single reply runs to tens of megabytes. The page
 * decodes a slice in turns (`decodeRows`), but takes in each reply in one
 * task it cannot split. Slices of 1,000 rows made a 100,000-task start take
 * 1.8 times as long (five times the round trips, each waiting for a busy
 * page) without shortening its longest stalls by much: those come most
 * likely from the engine collecting the garbage of a heap of a gigabyte, not
 * from the replies.
 */
export const SLICE_ROWS = 5_000;

/** What a cell of a column must hold, and what it counts as when it holds something else. */
type CellKind = "text" | "integer" | "real" | "boolean" | "array" | "strings" | "object";

/**
 * JSON columns that hold an object, with the value a damaged cell counts as;
 * every other JSON column holds a list. The settings' defaults are the ones
 * a fresh settings row is made with.
 */
const OBJECT_CELLS: Partial<Record<string, Partial<Record<string, () => unknown>>>> = {
  settings: { escrow: () => ({ ...DEFAULT_SETTINGS.escrow }), questCount: () => ({ ...DEFAULT_SETTINGS.questCount }) },
  habits: { cadence: () => ({ type: "daily" }) },
};

/** JSON lists whose items are texts (day keys, ids): code calls text methods on them. */
const TEXT_LIST_CELLS = new Set(["checkIns", "secondarySphereIds"]);

const EMPTY_OF: Record<CellKind, () => unknown> = {
  text: () => "",
  integer: () => 0,
  real: () => 0,
  boolean: () => false,
  array: () => [],
  strings: () => [],
  object: () => ({}),
};

interface ColumnPlan {
  field: string;
  name: string;
  kind: CellKind;
  notNull: boolean;
  /** What a cell of the wrong kind counts as. */
  empty: () => unknown;
}

function planColumns(table: T.SyncedTable): ColumnPlan[] {
  const tableName = getTableName(table);
  return Object.entries(getTableColumns(table) as Record<string, SQLiteColumn>).map(([field, column]) => {
    const type = column.columnType;
    const objectEmpty = OBJECT_CELLS[tableName]?.[field];
    let kind: CellKind;
    if (type === "SQLiteTextJson") kind = objectEmpty ? "object" : TEXT_LIST_CELLS.has(field) ? "strings" : "array";
    else if (type === "SQLiteBoolean") kind = "boolean";
    else if (type === "SQLiteInteger") kind = "integer";
    else if (type === "SQLiteReal") kind = "real";
    else kind = "text";
    const notNull = column.notNull;
    const empty = notNull ? (objectEmpty ?? EMPTY_OF[kind]) : () => null;
    return { field, name: column.name, kind, notNull, empty };
  });
}

const isPlainObject = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);

/**
 * A cell as its field holds it, or `undefined` when it is not of the
 * column's kind. JSON cells are parsed here and only here.
 */
function decodeCell(plan: ColumnPlan, cell: unknown): unknown {
  switch (plan.kind) {
    case "text":
      return typeof cell === "string" ? cell : undefined;
    case "integer":
    case "real":
      return typeof cell === "number" && Number.isFinite(cell) ? cell : undefined;
    case "boolean":
      // As the column mapping reads it: 1 is true, anything else false.
      return Number(cell) === 1;
    default: {
      if (typeof cell !== "string") return undefined;
      let value: unknown;
      try {
        value = JSON.parse(cell);
      } catch {
        return BAD_JSON;
      }
      if (plan.kind === "object") return isPlainObject(value) ? value : undefined;
      if (!Array.isArray(value)) return undefined;
      if (plan.kind === "strings" && !value.every((item) => typeof item === "string")) return undefined;
      return value;
    }
  }
}

const BAD_JSON = Symbol("bad json");

/**
 * Rows as the shell sends them (a leading rowid, then the columns in field
 * order) into records, appended to `out`. A cell that does not parse, or
 * holds the wrong kind of value (a text in a number column, an object where
 * a list belongs), would make actions throw or figures turn to text; it costs
 * that cell only: it counts as the column's empty value and is logged with
 * where it is. A slice of thousands of rows is more than a frame's work on a
 * busy machine, so the loop pauses whenever its turn is used up.
 */
async function decodeRows(tableName: string, plans: readonly ColumnPlan[], rows: readonly unknown[][], out: Record<string, unknown>[], turns: PageTurns): Promise<void> {
  for (let r = decodeSome(tableName, plans, rows, 0, out, turns); r < rows.length; r = decodeSome(tableName, plans, rows, r, out, turns)) await turns.pause();
}

/** Decodes rows from `from` on until the turn is used up; the index it stopped at. A plain loop, which the engine optimises as it does not an async one. */
function decodeSome(tableName: string, plans: readonly ColumnPlan[], rows: readonly unknown[][], from: number, out: Record<string, unknown>[], turns: PageTurns): number {
  const count = plans.length;
  const idAt = plans.findIndex((p) => p.field === "id") + 1;
  for (let r = from; r < rows.length; r++) {
    if (r > from && (r & 63) === 0 && turns.due()) return r;
    const row = rows[r];
    const record: Record<string, unknown> = {};
    for (let i = 0; i < count; i++) {
      const plan = plans[i];
      const cell = row[i + 1];
      if (cell === null || cell === undefined) {
        record[plan.field] = null;
        continue;
      }
      const value = decodeCell(plan, cell);
      if (value === undefined || value === BAD_JSON) {
        console.error(value === BAD_JSON ? "[db] bad json" : "[db] bad cell", { table: tableName, id: row[idAt], column: plan.name });
        record[plan.field] = plan.empty();
      } else record[plan.field] = value;
    }
    out.push(record);
  }
  return rows.length;
}

/**
 * The live rows of a table, in the order they were stored (rowid order: the
 * ledger's order is the order its entries were made).
 *
 * Slices are sized by rows, each starting after the last rowid of the one
 * before, so sparse rowids cost no empty statements. A row only ever changes
 * in place (updates, upserts and tombstones keep its rowid) and new rows come
 * after the last one read, so every row is read exactly once; a change made
 * between two slices is seen or not, as it would be between two tables. The
 * rowid travels as text: a number past 2^53 would come back rounded and the
 * next slice could start before it.
 */
async function liveRows<Table extends T.SyncedTable>(table: Table, sliceRows: number): Promise<InferSelectModel<Table>[]> {
  const db = getDb();
  const tableName = getTableName(table);
  const plans = planColumns(table);
  const columns = sql.raw(plans.map((p) => `"${p.name}"`).join(", "));
  const from = sql.raw(`"${tableName}"`);
  const slice = (after: string | null) =>
    db.values<unknown[]>(
      after === null
        ? sql`SELECT CAST(rowid AS TEXT), ${columns} FROM ${from} WHERE deleted_at IS NULL ORDER BY rowid LIMIT ${sliceRows}`
        : sql`SELECT CAST(rowid AS TEXT), ${columns} FROM ${from} WHERE deleted_at IS NULL AND rowid > CAST(${after} AS INTEGER) ORDER BY rowid LIMIT ${sliceRows}`,
    );
  const out: Record<string, unknown>[] = [];
  const turns = pageTurns();
  let pending: Promise<unknown[][]> | null = slice(null);
  while (pending) {
    const rows: unknown[][] = await pending;
    pending = rows.length === sliceRows ? slice(rows[rows.length - 1][0] as string) : null;
    await decodeRows(tableName, plans, rows, out, turns);
  }
  return out as InferSelectModel<Table>[];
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
