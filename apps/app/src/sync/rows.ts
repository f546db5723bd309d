// Local reads and writes of synced rows that the push, the pull, the reset
// and the first-sync choice share.
import { eq } from "drizzle-orm";

import type { SyncedTable } from "@/db/schema";

import { defaultContext, type SyncContext } from "./context";
import { SYNC_TABLES, columnsOf } from "./tables";

export type LocalRow = Record<string, unknown> & { id: string; updatedAt: string; dirty: boolean; syncedAt: string | null; userId: string | null; deletedAt: string | null };

export function col(table: SyncedTable, field: string) {
  const column = columnsOf(table)[field];
  if (!column) throw new Error(`[sync] table has no field ${field}`);
  return column;
}

export async function readRow(table: SyncedTable, id: string, ctx: SyncContext): Promise<LocalRow | null> {
  const row = await ctx
    .db()
    .select()
    .from(table)
    .where(eq(col(table, "id"), id))
    .get();
  return (row as LocalRow | undefined) ?? null;
}

/** Every row of every synced table, tombstones included, gets `dirty` = true. */
export async function markAllRowsDirty(ctx: SyncContext = defaultContext()): Promise<void> {
  for (const { table } of SYNC_TABLES)
    await ctx
      .db()
      .update(table)
      .set({ dirty: true } as never)
      .run();
}
