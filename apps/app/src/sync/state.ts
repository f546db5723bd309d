// The device's sync bookkeeping in the local key/value table, and the table
// operations that wipe a device's planner data.
import { eq, or, sql } from "drizzle-orm";

import { agentConversations, agentMessages, agentState, syncState } from "@/db/schema";

import { fromBase64, toBase64 } from "./bytes";
import { defaultContext, type SyncContext } from "./context";
import { clearHabitLogs } from "./checkin-log";
import { SYNC_TABLES } from "./tables";

const FAILED_SEQS_MAX = 200;

async function read(key: string, ctx: SyncContext): Promise<string | null> {
  const row = await ctx.db().select({ value: syncState.value }).from(syncState).where(eq(syncState.key, key)).get();
  return row?.value ?? null;
}

async function write(key: string, value: string, ctx: SyncContext): Promise<void> {
  await ctx.db().insert(syncState).values({ key, value }).onConflictDoUpdate({ target: syncState.key, set: { value } }).run();
}

async function remove(keys: string[], ctx: SyncContext): Promise<void> {
  for (const key of keys) await ctx.db().delete(syncState).where(eq(syncState.key, key)).run();
}

export const getCursor = (ctx = defaultContext()) => read("cursor", ctx);
export const setCursor = (cursor: string, ctx = defaultContext()) => write("cursor", cursor, ctx);

export async function getCachedDek(ctx = defaultContext()): Promise<Uint8Array | null> {
  const value = await read("dek", ctx);
  return value ? fromBase64(value) : null;
}

export async function setCachedDek(dek: Uint8Array | null, ctx = defaultContext()): Promise<void> {
  if (dek === null) await remove(["dek"], ctx);
  else await write("dek", toBase64(dek), ctx);
}

export async function getCachedGeneration(ctx = defaultContext()): Promise<number | null> {
  const value = await read("generation", ctx);
  if (!value) return null;
  const n = Number(value);
  return Number.isFinite(n) ? n : null;
}

export async function setCachedGeneration(generation: number | null, ctx = defaultContext()): Promise<void> {
  if (generation === null) await remove(["generation"], ctx);
  else await write("generation", String(generation), ctx);
}

export const getSyncUserId = (ctx = defaultContext()) => read("user_id", ctx);
export const setSyncUserId = (userId: string, ctx = defaultContext()) => write("user_id", userId, ctx);

export async function getFailedSeqs(ctx = defaultContext()): Promise<number[]> {
  const value = await read("failed_seqs", ctx);
  if (!value) return [];
  try {
    const parsed: unknown = JSON.parse(value);
    return Array.isArray(parsed) ? parsed.filter((n): n is number => typeof n === "number" && Number.isFinite(n)) : [];
  } catch {
    return [];
  }
}

export async function setFailedSeqs(seqs: readonly number[], ctx = defaultContext()): Promise<void> {
  if (seqs.length === 0) await remove(["failed_seqs"], ctx);
  else await write("failed_seqs", JSON.stringify(seqs.slice(-FAILED_SEQS_MAX)), ctx);
}

export async function getPassphraseMode(userId: string, ctx = defaultContext()): Promise<boolean | null> {
  const value = await read(`passphrase_mode:${userId}`, ctx);
  return value === null ? null : value === "1";
}

export const setPassphraseMode = (userId: string, on: boolean, ctx = defaultContext()) => write(`passphrase_mode:${userId}`, on ? "1" : "0", ctx);

export const getReconciledOnce = async (ctx = defaultContext()) => (await read("reconciled_once", ctx)) === "1";
export const setReconciledOnce = (ctx = defaultContext()) => write("reconciled_once", "1", ctx);
export const clearReconciledOnce = (ctx = defaultContext()) => remove(["reconciled_once"], ctx);

export const getTombstonesScrubbed = async (ctx = defaultContext()) => (await read("tombstones_scrubbed", ctx)) === "1";
export const setTombstonesScrubbed = (ctx = defaultContext()) => write("tombstones_scrubbed", "1", ctx);

export const isResetPending = async (ctx = defaultContext()) => (await read("reset_pending", ctx)) === "1";
export async function setResetPending(on: boolean, ctx = defaultContext()): Promise<void> {
  if (on) await write("reset_pending", "1", ctx);
  else await remove(["reset_pending"], ctx);
}

export async function clearSyncState(ctx = defaultContext()): Promise<void> {
  await remove(["cursor", "dek", "generation", "user_id", "reconciled_once", "reset_pending", "failed_seqs", "tombstones_scrubbed"], ctx);
  // The check-in logs belong to the account the data was synced with.
  await clearHabitLogs(ctx);
}

export const clearCursorAndDek = (ctx = defaultContext()) => remove(["dek", "generation", "cursor", "failed_seqs", "tombstones_scrubbed"], ctx);

/** Reloads the store; store changes meanwhile start no sync. */
export async function guardedHydrate(ctx = defaultContext()): Promise<void> {
  ctx.hydrating = true;
  try {
    await ctx.hydrate();
  } finally {
    ctx.hydrating = false;
  }
}

export const isHydrating = (ctx = defaultContext()) => ctx.hydrating;

export async function clearAllDomainTables(ctx = defaultContext()): Promise<void> {
  for (const { table } of SYNC_TABLES) await ctx.db().delete(table).run();
  await ctx
    .db()
    .delete(syncState)
    .where(or(eq(syncState.key, "spheres_seeded"), sql`substr(${syncState.key}, 1, 14) = ${"quests_seeded:"}`))
    .run();
  await clearHabitLogs(ctx);
}

export async function clearAgentTables(ctx = defaultContext()): Promise<void> {
  await ctx.db().delete(agentMessages).run();
  await ctx.db().delete(agentConversations).run();
  await ctx.db().delete(agentState).run();
}
