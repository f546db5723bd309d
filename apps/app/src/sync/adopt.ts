// The first-sync choice: what a device does with data it holds before it
// first syncs with an account.
import { and, count, eq, isNull, or } from "drizzle-orm";

import { googleLinks } from "@/db/schema";

import { canonicalInstant } from "./cipher";
import { defaultContext, type SyncContext } from "./context";
import { col } from "./rows";
import * as S from "./state";
import { AUTHORED_TABLES, SINGLETON_TABLES, SYNC_TABLES } from "./tables";

export type AdoptChoice = "merge" | "upload" | "discard";

const EPOCH = "1970-01-01T00:00:00.000Z";

export async function hasAuthoredLocalData(ctx: SyncContext = defaultContext()): Promise<boolean> {
  for (const { name, table } of SYNC_TABLES) {
    if (!AUTHORED_TABLES.has(name)) continue;
    const row = await ctx
      .db()
      .select({ id: col(table, "id") })
      .from(table)
      .where(isNull(col(table, "deletedAt")))
      .limit(1)
      .get();
    if (row) return true;
  }
  return false;
}

export async function localRowCounts(ctx: SyncContext = defaultContext()): Promise<Record<string, number>> {
  const out: Record<string, number> = {};
  for (const { name, table } of SYNC_TABLES) {
    const row = await ctx
      .db()
      .select({ n: count() })
      .from(table)
      .where(isNull(col(table, "deletedAt")))
      .get();
    out[name] = Number(row?.n ?? 0);
  }
  return out;
}

/**
 * Live rows of the authored tables that no server copy holds as they are
 * (never synced from here, or changed since): what erasing this device would
 * lose for good.
 */
export async function unsyncedAuthoredRowCount(ctx: SyncContext = defaultContext()): Promise<number> {
  let total = 0;
  for (const { name, table } of SYNC_TABLES) {
    if (!AUTHORED_TABLES.has(name)) continue;
    const row = await ctx
      .db()
      .select({ n: count() })
      .from(table)
      .where(and(isNull(col(table, "deletedAt")), or(eq(col(table, "dirty"), true), isNull(col(table, "syncedAt")))))
      .get();
    total += Number(row?.n ?? 0);
  }
  return total;
}

/** Rows of every synced table with a change the server has not accepted; a deletion counts too. */
export async function unsyncedChangeCount(ctx: SyncContext = defaultContext()): Promise<number> {
  let total = 0;
  for (const { table } of SYNC_TABLES) {
    const row = await ctx
      .db()
      .select({ n: count() })
      .from(table)
      .where(eq(col(table, "dirty"), true))
      .get();
    total += Number(row?.n ?? 0);
  }
  return total;
}

export async function remoteRowCount(ctx: SyncContext = defaultContext()): Promise<number> {
  const { count: n, error } = await ctx
    .client()
    .from("sync_rows")
    .select("*", { count: "exact", head: true })
    .is("deleted_at", null)
    .in("table_name", [...AUTHORED_TABLES]);
  if (error) throw new Error(error.message);
  return n ?? 0;
}

interface Snapshot {
  id: string;
  userId: string | null;
  dirty: boolean;
  updatedAt: string;
}

/** Hands every local row to the account; on failure puts back what was changed. */
export async function reassignLocalRows(choice: "merge" | "upload", userId: string, ctx: SyncContext = defaultContext()): Promise<void> {
  const now = canonicalInstant(new Date().toISOString());
  const snapshots: Snapshot[][] = [];
  for (const { table } of SYNC_TABLES) {
    snapshots.push(
      (await ctx
        .db()
        .select({ id: col(table, "id"), userId: col(table, "userId"), dirty: col(table, "dirty"), updatedAt: col(table, "updatedAt") })
        .from(table)
        .all()) as Snapshot[],
    );
  }
  let done = 0;
  try {
    for (const { name, table } of SYNC_TABLES) {
      let set: Record<string, unknown>;
      if (choice === "upload") set = { userId, dirty: true, updatedAt: now };
      else if (SINGLETON_TABLES.has(name)) set = { userId, dirty: false, updatedAt: EPOCH };
      else set = { userId, dirty: true };
      await ctx
        .db()
        .update(table)
        .set(set as never)
        .run();
      done++;
    }
  } catch (error) {
    for (let i = 0; i < done; i++) {
      const { table } = SYNC_TABLES[i];
      for (const s of snapshots[i]) {
        try {
          await ctx
            .db()
            .update(table)
            .set({ userId: s.userId, dirty: s.dirty, updatedAt: s.updatedAt } as never)
            .where(eq(col(table, "id"), s.id))
            .run();
        } catch {
          // What could be restored is restored.
        }
      }
    }
    throw error;
  }
}

/**
 * Applies the choice for the account. Callers outside a sync cycle (the
 * dialog) run it inside `withSyncPaused`; a cycle calls it itself.
 */
export async function applyAdoptChoice(choice: AdoptChoice, userId: string, ctx: SyncContext = defaultContext()): Promise<void> {
  try {
    await ctx.googlePullIdle();
  } catch {
    // Going on is safe: the wipe below forgets the calendar state anyway.
  }
  if (choice === "discard") {
    await S.clearAllDomainTables(ctx);
  } else {
    await ctx.db().delete(googleLinks).run();
    await reassignLocalRows(choice, userId, ctx);
  }
  await S.clearAgentTables(ctx);
  try {
    await ctx.forgetGoogleCalendarOnSwitch();
  } catch (error) {
    console.warn("[google-calendar] wipe failed", error);
  }
  await S.clearReconciledOnce(ctx);
  await S.guardedHydrate(ctx);
  await S.clearSyncState(ctx);
  await S.setSyncUserId(userId, ctx);
}
