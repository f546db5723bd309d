// Fetches what the server stored since the cursor, decrypts it and merges it
// into the local tables by last-writer-wins on the instant.
import { and, eq, isNotNull } from "drizzle-orm";

import { blankContent } from "@/db/persist";
import { nowIso } from "@/lib/day";
import { mergePauseRanges } from "@/rules/pause-ranges";
import type { PauseRange } from "@/types/records";

import { fromPgHex, MalformedPgHexError } from "./bytes";
import { canonicalInstant, decryptRow, instantMs, rowAad } from "./cipher";
import { defaultContext, type SyncContext } from "./context";
import { recoverIfKeyRotated } from "./keys";
import { col, readRow } from "./rows";
import * as S from "./state";
import { SINGLETON_TABLES, SYNC_TABLES, fieldsOf, syncTableByName } from "./tables";

export interface ServerRow {
  seq: number;
  user_id: string;
  table_name: string;
  id: string;
  updated_at: string;
  deleted_at: string | null;
  ciphertext: string;
}

export type PullRowOutcome = "applied" | "skipped" | "unknown-table" | "decrypt-failed" | "corrupt-row" | "write-failed";

const PAGE = 500;

/** Hooks for tests that must land a local write between the pull's read and its write. */
export const pullHooks: { afterLocalRead?: (table: string, id: string) => Promise<void> } = {};

export async function applyPulledRow(remote: ServerRow, dek: Uint8Array, ctx: SyncContext = defaultContext()): Promise<PullRowOutcome> {
  const entry = syncTableByName(remote.table_name);
  if (!entry) return "unknown-table";
  const { name, table } = entry;
  let remoteAt: string;
  let record: Record<string, unknown>;
  try {
    remoteAt = canonicalInstant(remote.updated_at);
    record = decryptRow(fromPgHex(remote.ciphertext), dek, rowAad(remote.user_id, name, remote.id, remoteAt));
  } catch (error) {
    if (error instanceof MalformedPgHexError) {
      console.error("[sync] pulled row has a malformed ciphertext column", name, remote.id, error);
      return "corrupt-row";
    }
    console.error("[sync] failed to decrypt pulled row", name, remote.id, error);
    return "decrypt-failed";
  }
  try {
    const local = await readRow(table, remote.id, ctx);
    if (local) {
      const localMs = instantMs(local.updatedAt);
      const remoteMs = Date.parse(remoteAt);
      // An untouched seed singleton never synced here takes the account's copy;
      // one the user chose to upload (owned by the account) competes normally.
      const seedSingleton = SINGLETON_TABLES.has(name) && local.syncedAt === null && local.userId === null;
      if (localMs !== null && localMs > remoteMs && !seedSingleton) return "skipped";
      if (localMs === remoteMs) {
        if (!local.dirty) return "skipped";
        console.warn("[sync] pull overwrote a dirty local row on a timestamp tie", name, remote.id);
      }
    }
    const values: Record<string, unknown> = {};
    for (const field of fieldsOf(table)) if (Object.hasOwn(record, field)) values[field] = record[field];
    values.id = remote.id;
    values.updatedAt = remoteAt;
    values.dirty = false;
    values.syncedAt = nowIso();
    if (name === "settings" && local && Array.isArray(record.pauseRanges)) {
      const localRanges = Array.isArray(local.pauseRanges) ? (local.pauseRanges as PauseRange[]) : [];
      values.pauseRanges = mergePauseRanges(localRanges, record.pauseRanges as PauseRange[]);
    }
    await pullHooks.afterLocalRead?.(name, remote.id);
    if (local) {
      // Only over the version that was read: a local edit that landed meanwhile
      // is newer and goes out with the next push.
      const { id: _id, ...set } = values;
      await ctx
        .db()
        .update(table)
        .set(set as never)
        .where(and(eq(col(table, "id"), remote.id), eq(col(table, "updatedAt"), local.updatedAt), eq(col(table, "dirty"), local.dirty)))
        .run();
    } else {
      await ctx.db().insert(table).values(values as never).onConflictDoNothing().run();
    }
    return "applied";
  } catch (error) {
    console.error("[sync] failed to write pulled row locally", name, remote.id, error);
    return "write-failed";
  }
}

export async function pullRemoteRows(dek: Uint8Array, ctx: SyncContext = defaultContext()): Promise<{ applied: number; failed: number; cursor: string | null }> {
  let cursor = await S.getCursor(ctx);
  let applied = 0;
  let failed = 0;
  let decryptFailed = false;
  const retry = new Set(await S.getFailedSeqs(ctx));
  const storeRetry = () => S.setFailedSeqs([...retry].sort((a, b) => a - b), ctx);

  if (retry.size > 0) {
    const { data, error } = await ctx.client().from("sync_rows").select("*").in("seq", [...retry]);
    if (error) throw new Error(`pull retry failed: ${error.message}`);
    const rows = (data ?? []) as ServerRow[];
    const returned = new Set(rows.map((r) => Number(r.seq)));
    for (const seq of [...retry]) if (!returned.has(seq)) retry.delete(seq);
    for (const row of rows) {
      const outcome = await applyPulledRow(row, dek, ctx);
      if (outcome === "applied") applied++;
      if (outcome === "applied" || outcome === "skipped" || outcome === "unknown-table") retry.delete(Number(row.seq));
    }
  }

  for (;;) {
    const after = cursor === null ? 0 : Number(cursor);
    const { data, error } = await ctx.client().from("sync_rows").select("*").gt("seq", after).order("seq", { ascending: true }).limit(PAGE);
    if (error) {
      await storeRetry();
      throw new Error(`pull failed: ${error.message}`);
    }
    const rows = (data ?? []) as ServerRow[];
    if (rows.length === 0) break;
    let pageApplied = 0;
    let unknown = 0;
    const failedSeqs: number[] = [];
    for (const row of rows) {
      const outcome = await applyPulledRow(row, dek, ctx);
      if (outcome === "applied") pageApplied++;
      else if (outcome === "unknown-table") unknown++;
      else if (outcome !== "skipped") {
        failedSeqs.push(Number(row.seq));
        if (outcome === "decrypt-failed") decryptFailed = true;
      }
    }
    applied += pageApplied;
    failed += failedSeqs.length;
    if (failedSeqs.length > 0 && failedSeqs.length + unknown === rows.length) {
      console.error(`[sync] pull page made no progress (${failedSeqs.length} failed) - cursor left at ${cursor ?? 0}`);
      break;
    }
    for (const seq of failedSeqs) retry.add(seq);
    cursor = String(rows[rows.length - 1].seq);
    await S.setCursor(cursor, ctx);
    if (rows.length < PAGE) break;
  }
  await storeRetry();
  if (decryptFailed) await recoverIfKeyRotated(ctx);
  return { applied, failed, cursor };
}

/** Blanks every tombstone that still carries content, once. */
export async function scrubOldTombstones(ctx: SyncContext = defaultContext()): Promise<number> {
  if (await S.getTombstonesScrubbed(ctx)) return 0;
  let count = 0;
  for (const { table } of SYNC_TABLES) {
    const blank = blankContent(table) as Record<string, unknown>;
    const rows = (await ctx.db().select().from(table).where(isNotNull(col(table, "deletedAt"))).all()) as Record<string, unknown>[];
    for (const row of rows) {
      if (Object.entries(blank).every(([f, v]) => JSON.stringify(row[f] ?? null) === JSON.stringify(v))) continue;
      let patch: Record<string, unknown> = { ...blank };
      if (row.dirty || row.syncedAt) {
        const ms = instantMs(row.updatedAt) ?? 0;
        patch = { ...blank, updatedAt: new Date(ms + 1).toISOString(), dirty: true };
      }
      await ctx
        .db()
        .update(table)
        .set(patch as never)
        .where(and(eq(col(table, "id"), row.id as string), eq(col(table, "updatedAt"), row.updatedAt as string)))
        .run();
      count++;
    }
  }
  await S.setTombstonesScrubbed(ctx);
  return count;
}
