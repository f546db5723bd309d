// Write-behind persistence: the store changes memory first and hands each
// change here. Every writer issues exactly one statement at once, does not
// wait for it and never reports its failure to the caller (it is logged);
// `flushDb` waits for what was issued so far.
//
// Ordering: writers call into the runner synchronously, and the shell runs
// commands one at a time in arrival order, so writes land in the order they
// were issued — a patch issued after an insert of the same row lands after it.
//
// Deleting a synced row never removes it: the row becomes a tombstone whose
// content is blanked and whose identity and link fields stay, so sync can
// carry the deletion to other devices.
import { and, eq, getTableColumns, getTableName, inArray, isNull, type InferInsertModel, type InferSelectModel, type SQL } from "drizzle-orm";
import type { SQLiteColumn } from "drizzle-orm/sqlite-core";

import { getDb, holdWrite, runExclusive, runTransaction, type Db, type RawBatch, type RawRun } from "@/db/adapter";
import { errorDetail } from "@/db/errors";
import type { AnyTable, SyncedTable } from "@/db/schema";
import { nowIso } from "@/lib/day";
import { wellFormedValue } from "@/lib/well-formed";

type Row<T extends AnyTable> = InferSelectModel<T>;
export type Patch<T extends AnyTable> = Partial<Row<T>>;

/** Record fields a tombstone keeps besides the fixed ones, per SQL table name. */
export const TOMBSTONE_LINKS: Readonly<Record<string, readonly string[]>> = {
  spheres: ["name", "colorKey"],
  goals: ["primarySphereId", "secondarySphereIds"],
  plans: ["goalId"],
  stages: ["planId"],
  tasks: ["stageId", "goalId", "sphereId", "parentTaskId"],
  habits: ["sphereId", "goalId"],
  redemptions: ["rewardId"],
  blocks: ["taskId", "habitId", "calendarId"],
  ledger: ["sourceId", "releaseOf", "sphereId", "goalId"],
};

const TOMBSTONE_FIXED = ["id", "createdAt", "updatedAt", "deletedAt", "syncedAt", "dirty", "userId"] as const;

const pending = new Set<Promise<boolean>>();
/** Write operations issued and not yet settled. */
export const pendingWrites: ReadonlySet<Promise<unknown>> = pending;

function columnsOf(table: AnyTable): Record<string, SQLiteColumn> {
  return getTableColumns(table) as Record<string, SQLiteColumn>;
}

function keyColumn(table: AnyTable): SQLiteColumn {
  const key = Object.values(columnsOf(table)).find((c) => c.primary);
  // Every mapping declares its first column as the key; reaching this is a mapping bug.
  if (!key) throw new Error("[db] table without a key column");
  return key;
}

const failureListeners = new Set<(error: unknown) => void>();

/**
 * Calls `listener` after each write that failed (it is logged first). The
 * page uses it to tell the user that memory and disk now differ.
 */
export function onWriteFailure(listener: (error: unknown) => void): () => void {
  failureListeners.add(listener);
  return () => failureListeners.delete(listener);
}

function logFailure(error: unknown): void {
  // Only the detail: the raw error carries every bound value.
  console.error("[db] write failed", errorDetail(error));
  for (const listener of failureListeners) {
    try {
      listener(error);
    } catch {
      // A listener's own failure must not turn a logged write failure into a thrown one.
    }
  }
}

/**
 * Whether a write reached the disk. Callers of the write-behind never have to
 * look; the few that must not go on after a failed write (a repair that may
 * only drop old data once the new data is stored) await it.
 */
export type Written = Promise<boolean>;

/** Hears the error of one refused write (after it is logged). */
export type FailureSink = (error: unknown) => void;

function settle(operation: PromiseLike<unknown>, onFailure?: FailureSink): Written {
  const failed = (error: unknown) => {
    logFailure(error);
    onFailure?.(error);
  };
  // `then` is called right here, not through Promise.resolve: the query
  // builder is a lazy thenable, and a deferred `then` would send its
  // statement after writes issued later.
  const op = new Promise<boolean>((resolve) => {
    try {
      operation.then(
        () => resolve(true),
        (error: unknown) => {
          failed(error);
          resolve(false);
        },
      );
    } catch (error) {
      failed(error);
      resolve(false);
    }
  });
  pending.add(op);
  void op.then(() => pending.delete(op));
  return op;
}

const DONE: Written = Promise.resolve(true);

function begin(start: () => PromiseLike<unknown>): PromiseLike<unknown> {
  try {
    return start();
  } catch (error) {
    return Promise.reject(error);
  }
}

/**
 * Starts a statement now; a statement that cannot even be built counts as a
 * failed write. Behind a write barrier it waits instead, and is forgotten
 * (not written, not logged) when the barrier's work fails: it changed the
 * state that was discarded.
 */
function issue(start: () => PromiseLike<unknown>, onFailure?: FailureSink, before = 0): Written {
  getDb(); // throws to the caller before anything is issued when the database is not open
  // Made before the barrier that now waits for it: held back, it would wait
  // behind the barrier that waits for it.
  if (before !== 0 && before === admitted) return settle(begin(start), onFailure);
  let release!: (written: Written) => void;
  const later = new Promise<Written>((resolve) => (release = resolve));
  if (
    holdWrite(
      () => release(settle(begin(start), onFailure)),
      () => release(Promise.resolve(false)),
    )
  ) {
    const held = later.then((written) => written);
    pending.add(held);
    void held.then(() => pending.delete(held));
    return held;
  }
  return settle(begin(start), onFailure);
}

let barrierChain: Promise<unknown> = Promise.resolve();
let barriers = 0;
/** The barrier that holds the database and still waits for the writes made before it (0: none). */
let admitted = 0;

const barrierListeners = new Set<(barrier: number) => void>();

/**
 * Calls `listener` with the barrier's number as a write barrier is set up,
 * before it takes the writes it must wait for. A caller that keeps writes
 * back for their turn sends those made before the barrier with that number
 * (`persistTogether`'s `before`): they then go through while the barrier
 * waits for them, where any other write waits until the barrier has ended.
 */
export function onWriteBarrier(listener: (barrier: number) => void): () => void {
  barrierListeners.add(listener);
  return () => barrierListeners.delete(listener);
}

/**
 * Runs `work` behind a write barrier: it starts once every write issued
 * before the call has settled, has the database to itself (writes and reads
 * issued meanwhile wait until it ends), and, when it fails, the writes held
 * meanwhile are dropped. Barriers run one after another. The run counts as
 * pending for `flushDb`; its failure is not logged as a failed write.
 */
export function withWriteBarrier<T>(work: (db: Db, raw: RawRun, batch: RawBatch) => Promise<T>): Promise<T> {
  const barrier = ++barriers;
  for (const listener of barrierListeners) listener(barrier);
  // Taken before the run itself is pending, or it would wait for itself.
  const before = flushDb();
  const run = barrierChain.then(() =>
    runExclusive(async (db, raw, batch) => {
      admitted = barrier;
      try {
        await before;
      } finally {
        admitted = 0;
      }
      return work(db, raw, batch);
    }),
  );
  barrierChain = run.catch(() => undefined);
  // Waited for by `flushDb`, but its failure is the caller's to report: the
  // work rolled back, so memory and disk do not differ.
  track(barrierChain);
  return run;
}

/** Adds an operation the caller issued itself, so that `flushDb` waits for it and its failure is logged. */
export function track(operation: PromiseLike<unknown>): Written {
  return settle(operation);
}

/** Resolves once every write issued before the call has settled; never rejects. */
export function flushDb(): Promise<void> {
  if (pending.size === 0) return Promise.resolve();
  return Promise.all([...pending]).then(() => undefined);
}

/**
 * One writing statement, built and not sent: the writers below send it on
 * its own, `persistTogether` sends the statements of one change together.
 */
export interface WriteStatement {
  toSQL(): { sql: string; params: unknown[] };
  run(): PromiseLike<unknown>;
}

function send(statement: WriteStatement | null): Written {
  return statement ? issue(() => statement.run()) : DONE;
}

/** One INSERT of the record as passed; absent `dirty` takes the column default (true). */
export function insertStatement<T extends AnyTable>(table: T, record: InferInsertModel<T>): WriteStatement {
  return getDb()
    .insert(table)
    .values(record as never);
}

/** One INSERT with a row per record; none for an empty list. */
export function insertManyStatement<T extends AnyTable>(table: T, records: readonly InferInsertModel<T>[]): WriteStatement | null {
  if (records.length === 0) return null;
  return getDb()
    .insert(table)
    .values([...records] as never);
}

/** INSERT, or when the key exists, an update of that row with every field of the record. */
export function upsertStatement<T extends AnyTable>(table: T, record: InferInsertModel<T>): WriteStatement {
  return getDb()
    .insert(table)
    .values(record as never)
    .onConflictDoUpdate({ target: keyColumn(table), set: record as never });
}

function patchSet<T extends AnyTable>(patch: Patch<T>): Record<string, unknown> {
  const p = patch as Record<string, unknown>;
  return { ...p, dirty: true, updatedAt: p.updatedAt ?? nowIso() };
}

/**
 * The rows a patch may touch: on a synced table only live ones. A patch that
 * arrives after the row was deleted (an edit racing the delete, or another
 * copy of the program) must not write content back into the tombstone, which
 * sync would then carry.
 */
function liveOnly(table: AnyTable, byKey: SQL): SQL | undefined {
  const deletedAt = columnsOf(table).deletedAt;
  return deletedAt ? and(byKey, isNull(deletedAt)) : byKey;
}

/** One UPDATE of the live row: the patch's fields, `dirty` true and `updatedAt` (the patch's own, else now). */
export function patchStatement<T extends AnyTable>(table: T, id: string, patch: Patch<T>): WriteStatement {
  return getDb()
    .update(table)
    .set(patchSet(patch) as never)
    .where(liveOnly(table, eq(keyColumn(table), id)));
}

/** One UPDATE with the same set clause for every listed live row; none for an empty list. */
export function patchManyStatement<T extends AnyTable>(table: T, ids: readonly string[], patch: Patch<T>): WriteStatement | null {
  if (ids.length === 0) return null;
  return getDb()
    .update(table)
    .set(patchSet(patch) as never)
    .where(liveOnly(table, inArray(keyColumn(table), [...ids])));
}

/** One INSERT of the record that does nothing when its key exists: the stored row wins. */
export function insertOrIgnoreStatement<T extends AnyTable>(table: T, record: InferInsertModel<T>): WriteStatement {
  return getDb()
    .insert(table)
    .values(record as never)
    .onConflictDoNothing();
}

/**
 * Sets columns of one row as bookkeeping, not as a change of the user's:
 * neither `dirty` nor `updatedAt` moves, so sync sends nothing for it.
 */
export function columnsStatement<T extends AnyTable>(table: T, id: string, values: Patch<T>): WriteStatement {
  return getDb()
    .update(table)
    .set(values as never)
    .where(eq(keyColumn(table), id));
}

/**
 * Removes rows outright, no tombstone, but only those that are still local
 * seeds (clean and never synced): a row that was changed or exchanged since
 * the caller looked keeps its place, so nothing sync must hear of is lost.
 */
export function purgeLocalSeedsStatement(table: SyncedTable, ids: readonly string[]): WriteStatement | null {
  if (ids.length === 0) return null;
  const t = table as unknown as { dirty: SQLiteColumn; syncedAt: SQLiteColumn };
  return getDb()
    .delete(table)
    .where(and(inArray(keyColumn(table), [...ids]), eq(t.dirty, false), isNull(t.syncedAt)));
}

export const persistInsert = <T extends AnyTable>(table: T, record: InferInsertModel<T>): Written => send(insertStatement(table, record));
export const persistInsertMany = <T extends AnyTable>(table: T, records: readonly InferInsertModel<T>[]): Written =>
  send(insertManyStatement(table, records));
export const persistUpsert = <T extends AnyTable>(table: T, record: InferInsertModel<T>): Written => send(upsertStatement(table, record));
export const persistPatch = <T extends AnyTable>(table: T, id: string, patch: Patch<T>): Written => send(patchStatement(table, id, patch));
export const persistPatchMany = <T extends AnyTable>(table: T, ids: readonly string[], patch: Patch<T>): Written =>
  send(patchManyStatement(table, ids, patch));
export const persistInsertOrIgnore = <T extends AnyTable>(table: T, record: InferInsertModel<T>): Written => send(insertOrIgnoreStatement(table, record));
export const persistColumns = <T extends AnyTable>(table: T, id: string, values: Patch<T>): Written => send(columnsStatement(table, id, values));
export const persistPurgeLocalSeeds = (table: SyncedTable, ids: readonly string[]): Written => send(purgeLocalSeedsStatement(table, ids));

/** Turns the row into a tombstone. */
export function persistDelete(table: SyncedTable, id: string): Written {
  return persistPatch(table, id, tombstonePatch(table));
}

/** Turns every listed row into a tombstone; nothing for an empty list. */
export function persistDeleteMany(table: SyncedTable, ids: readonly string[]): Written {
  return persistPatchMany(table, ids, tombstonePatch(table));
}

/**
 * Sends the statements of one change as one transaction, so that the disk
 * holds all of them or none: a change that lands half (a task marked done
 * without its ledger row) cannot be told apart from a real one at the next
 * start. Resolves false, after logging and telling the failure listeners,
 * when the transaction was refused; nothing of it is then on disk.
 * `before`: the write barrier the statements were made before (see
 * `onWriteBarrier`), 0 for none.
 */
export function persistTogether(statements: readonly WriteStatement[], onFailure?: FailureSink, before = 0): Written {
  if (statements.length === 0) return DONE;
  let built: { sql: string; params: unknown[] }[];
  try {
    built = statements.map((s) => s.toSQL());
  } catch (error) {
    logFailure(error);
    onFailure?.(error);
    return Promise.resolve(false);
  }
  return issue(() => runTransaction(built), onFailure, before);
}

/**
 * A patch that blanks a row's content: every field outside the fixed and link
 * fields becomes null where the column allows it, else 0, false, an empty
 * list (JSON columns, also those that hold an object) or the empty string.
 */
export function blankContent<T extends SyncedTable>(table: T): Patch<T> {
  const keep = new Set<string>([...TOMBSTONE_FIXED, ...(TOMBSTONE_LINKS[getTableName(table)] ?? [])]);
  const patch: Record<string, unknown> = {};
  for (const [field, column] of Object.entries(columnsOf(table))) {
    if (keep.has(field)) continue;
    patch[field] = column.notNull ? emptyValue(column) : null;
  }
  return patch as Patch<T>;
}

function emptyValue(column: SQLiteColumn): unknown {
  switch (column.columnType) {
    case "SQLiteBoolean":
      return false;
    case "SQLiteTextJson":
      return [];
    case "SQLiteText":
      return "";
    default:
      return 0;
  }
}

/** `blankContent` plus `deletedAt` = `updatedAt` = at and `dirty` true. */
export function tombstonePatch<T extends SyncedTable>(table: T, at: string = nowIso()): Patch<T> {
  return { ...blankContent(table), deletedAt: at, updatedAt: at, dirty: true } as Patch<T>;
}

/**
 * The patch with each field that is present but holds no value (undefined)
 * turned into an explicit null where the column allows null. An update
 * ignores undefined fields, so without this a cleared optional field would
 * keep its old stored value.
 */
export function nullCleared<T extends AnyTable>(table: T, patch: Patch<T>): Patch<T> {
  const columns = columnsOf(table);
  const out: Record<string, unknown> = { ...(patch as Record<string, unknown>) };
  for (const [field, value] of Object.entries(out)) {
    const column = columns[field];
    if (value === undefined && column && !column.notNull) out[field] = null;
  }
  return out as Patch<T>;
}

/** Fields an edit never sets: the key and the sync bookkeeping, which the writers keep themselves. */
const NOT_EDITABLE = new Set(["id", "deletedAt", "syncedAt", "dirty", "userId"]);

/**
 * The part of an edit the row can hold, for memory and disk alike, so the two
 * never differ: fields the mapping lacks and the bookkeeping fields are
 * dropped; a lone surrogate in a text is replaced as the runner would; a field without a value (undefined, or a number that is not
 * finite, which would reach the disk as NULL) becomes null where the column
 * allows it and is dropped where it does not, as is null there.
 */
export function editablePatch<T extends AnyTable>(table: T, patch: Patch<T>): Patch<T> {
  const columns = columnsOf(table);
  const out: Record<string, unknown> = {};
  for (const [field, raw] of Object.entries(patch as Record<string, unknown>)) {
    const column = columns[field];
    if (!column || NOT_EDITABLE.has(field)) continue;
    const value = raw === undefined || (typeof raw === "number" && !Number.isFinite(raw)) ? null : raw;
    if (value === null && column.notNull) continue;
    // Memory takes the text as the disk will hold it.
    out[field] = wellFormedValue(value);
  }
  return out as Patch<T>;
}
