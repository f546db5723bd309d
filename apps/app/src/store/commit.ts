// The one way an action's changes reach the disk. An action computes its new
// state, then hands memory and the writes for it over in one call of the
// store context (`commit`): memory is set first, then every write is issued
// in the order given, through the write-behind layer of `@/db/persist`. The
// builders below are the only verbs an action has; none of them waits.
import type { InferInsertModel } from "drizzle-orm";

import {
  persistColumns,
  persistDelete,
  persistDeleteMany,
  persistInsert,
  persistInsertMany,
  persistInsertOrIgnore,
  persistPatch,
  persistPatchMany,
  persistPurgeLocalSeeds,
  persistUpsert,
  type Patch,
  type Written,
} from "@/db/persist";
import type { AnyTable, SyncedTable } from "@/db/schema";

/** One statement, issued when the commit runs it. */
export type Write = () => Written;

export const write = {
  insert:
    <T extends AnyTable>(table: T, record: InferInsertModel<T>): Write =>
    () =>
      persistInsert(table, record),
  insertMany:
    <T extends AnyTable>(table: T, records: readonly InferInsertModel<T>[]): Write =>
    () =>
      persistInsertMany(table, records),
  /** Insert unless the key exists; the stored row wins. */
  insertOrIgnore:
    <T extends AnyTable>(table: T, record: InferInsertModel<T>): Write =>
    () =>
      persistInsertOrIgnore(table, record),
  upsert:
    <T extends AnyTable>(table: T, record: InferInsertModel<T>): Write =>
    () =>
      persistUpsert(table, record),
  patch:
    <T extends AnyTable>(table: T, id: string, patch: Patch<T>): Write =>
    () =>
      persistPatch(table, id, patch),
  patchMany:
    <T extends AnyTable>(table: T, ids: readonly string[], patch: Patch<T>): Write =>
    () =>
      persistPatchMany(table, ids, patch),
  /** Bookkeeping columns: neither `dirty` nor `updatedAt` changes. */
  columns:
    <T extends AnyTable>(table: T, id: string, values: Patch<T>): Write =>
    () =>
      persistColumns(table, id, values),
  /** Tombstone. */
  delete:
    (table: SyncedTable, id: string): Write =>
    () =>
      persistDelete(table, id),
  deleteMany:
    (table: SyncedTable, ids: readonly string[]): Write =>
    () =>
      persistDeleteMany(table, ids),
  /** Hard delete of rows that are still local seeds. */
  purgeLocalSeeds:
    (table: SyncedTable, ids: readonly string[]): Write =>
    () =>
      persistPurgeLocalSeeds(table, ids),
};

/** Issues the writes in order; resolves true when every one of them reached the disk. */
export function issueWrites(writes: readonly Write[]): Written {
  if (writes.length === 0) return Promise.resolve(true);
  const issued = writes.map((w) => w());
  return Promise.all(issued).then((oks) => oks.every(Boolean));
}
