// The one way an action's changes reach the disk. An action computes its new
// state, then hands memory and the writes for it over in one call of the
// store context (`commit`): memory is set first, then the writes go to the
// database in the order given as one transaction, through the write-behind
// layer of `@/db/persist`. The builders below are the only verbs an action
// has; none of them waits.
import type { InferInsertModel } from "drizzle-orm";

import {
  columnsStatement,
  insertManyStatement,
  insertOrIgnoreStatement,
  insertStatement,
  patchManyStatement,
  patchStatement,
  purgeLocalSeedsStatement,
  tombstonePatch,
  upsertStatement,
  type Patch,
  type WriteStatement,
} from "@/db/persist";
import type { AnyTable, SyncedTable } from "@/db/schema";

/** One statement of a change, built when the commit runs; null when there is nothing to write. */
export type Write = () => WriteStatement | null;

export const write = {
  insert:
    <T extends AnyTable>(table: T, record: InferInsertModel<T>): Write =>
    () =>
      insertStatement(table, record),
  insertMany:
    <T extends AnyTable>(table: T, records: readonly InferInsertModel<T>[]): Write =>
    () =>
      insertManyStatement(table, records),
  /** Insert unless the key exists; the stored row wins. */
  insertOrIgnore:
    <T extends AnyTable>(table: T, record: InferInsertModel<T>): Write =>
    () =>
      insertOrIgnoreStatement(table, record),
  upsert:
    <T extends AnyTable>(table: T, record: InferInsertModel<T>): Write =>
    () =>
      upsertStatement(table, record),
  patch:
    <T extends AnyTable>(table: T, id: string, patch: Patch<T>): Write =>
    () =>
      patchStatement(table, id, patch),
  patchMany:
    <T extends AnyTable>(table: T, ids: readonly string[], patch: Patch<T>): Write =>
    () =>
      patchManyStatement(table, ids, patch),
  /** Bookkeeping columns: neither `dirty` nor `updatedAt` changes. */
  columns:
    <T extends AnyTable>(table: T, id: string, values: Patch<T>): Write =>
    () =>
      columnsStatement(table, id, values),
  /** Tombstone. */
  delete:
    (table: SyncedTable, id: string): Write =>
    () =>
      patchStatement(table, id, tombstonePatch(table)),
  deleteMany:
    (table: SyncedTable, ids: readonly string[]): Write =>
    () =>
      patchManyStatement(table, ids, tombstonePatch(table)),
  /** Hard delete of rows that are still local seeds. */
  purgeLocalSeeds:
    (table: SyncedTable, ids: readonly string[]): Write =>
    () =>
      purgeLocalSeedsStatement(table, ids),
};

/** The statements of the writes, in order, built now (they carry the values of this moment). */
export function buildWrites(writes: readonly Write[]): WriteStatement[] {
  const statements: WriteStatement[] = [];
  for (const w of writes) {
    const statement = w();
    if (statement) statements.push(statement);
  }
  return statements;
}
