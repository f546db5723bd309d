// Fetches what the server stored since the cursor, decrypts it and merges it
// into the local tables by last-writer-wins on the instant.
import { and, eq, inArray, isNotNull } from "drizzle-orm";

import { blankContent } from "@/db/persist";
import { syncedTables, type SyncedTable } from "@/db/schema";
import { nowIso } from "@/lib/day";
import { mergedCheckIns } from "@/rules/habits";
import { mergePauseRanges } from "@/rules/pause-ranges";
import type { Habit, PauseRange } from "@/types/records";

import { fromPgHex, MalformedPgHexError } from "./bytes";
import { LOG_FIELD, checkedDays, habitLogs, mergeLogs, readLog, recordHabitLogs, versionLog, type CheckInLog } from "./checkin-log";
import { canonicalInstant, decryptRow, instantMs, rowAad } from "./cipher";
import { defaultContext, type SyncContext } from "./context";
import { recoverIfKeyRotated } from "./keys";
import { col, type LocalRow } from "./rows";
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
/** How many failed seqs the device keeps for the retry pass (`setFailedSeqs`). */
const MAX_RETRY_SEQS = 200;

/** Hooks for tests that must land a local write between the pull's read and its write. */
export const pullHooks: { afterLocalRead?: (table: string, id: string) => Promise<void> } = {};

export async function applyPulledRow(remote: ServerRow, dek: Uint8Array, ctx: SyncContext = defaultContext()): Promise<PullRowOutcome> {
  return (await applyPulledRows([remote], dek, ctx))[0];
}

interface Opened {
  index: number;
  remote: ServerRow;
  name: string;
  table: SyncedTable;
  remoteAt: string;
  record: Record<string, unknown>;
}

const READ_CHUNK = 500;
// SQLite binds at most 32,766 values in one statement.
const MAX_BOUND = 30_000;

/**
 * Applies pulled rows in order of the list, each by the merge rule. Local rows
 * are read per table in one query, new rows are inserted many to a statement;
 * a row that exists locally is updated alone, over the version that was read.
 */
export async function applyPulledRows(remotes: readonly ServerRow[], dek: Uint8Array, ctx: SyncContext = defaultContext()): Promise<PullRowOutcome[]> {
  const outcomes: PullRowOutcome[] = new Array(remotes.length);
  const byTable = new Map<string, Opened[]>();
  remotes.forEach((remote, index) => {
    const entry = syncTableByName(remote.table_name);
    if (!entry) {
      outcomes[index] = "unknown-table";
      return;
    }
    const { name, table } = entry;
    try {
      const remoteAt = canonicalInstant(remote.updated_at);
      const record = decryptRow(fromPgHex(remote.ciphertext), dek, rowAad(remote.user_id, name, remote.id, remoteAt));
      const list = byTable.get(name) ?? [];
      list.push({ index, remote, name, table, remoteAt, record });
      byTable.set(name, list);
    } catch (error) {
      if (error instanceof MalformedPgHexError) {
        console.error("[sync] pulled row has a malformed ciphertext column", name, remote.id, error);
        outcomes[index] = "corrupt-row";
      } else {
        console.error("[sync] failed to decrypt pulled row", name, remote.id, error);
        outcomes[index] = "decrypt-failed";
      }
    }
  });
  const failWrite = (o: Opened, error: unknown) => {
    console.error("[sync] failed to write pulled row locally", o.name, o.remote.id, error);
    outcomes[o.index] = "write-failed";
  };

  for (const [name, opened] of byTable) {
    const table = opened[0].table;
    const fields = fieldsOf(table);
    for (let c = 0; c < opened.length; c += READ_CHUNK) {
      const chunk = opened.slice(c, c + READ_CHUNK);
      let locals: Map<string, LocalRow>;
      try {
        const rows = (await ctx
          .db()
          .select()
          .from(table)
          .where(
            inArray(
              col(table, "id"),
              chunk.map((o) => o.remote.id),
            ),
          )
          .all()) as LocalRow[];
        locals = new Map(rows.map((r) => [r.id, r]));
      } catch (error) {
        for (const o of chunk) failWrite(o, error);
        continue;
      }
      const inserts: { o: Opened; values: Record<string, unknown>; log: CheckInLog | null }[] = [];
      // Habits: the check-in logs as last synced, and those this chunk settles.
      const syncedHabits: { id: string; log: CheckInLog | null }[] = [];
      let logs = new Map<string, CheckInLog>();
      if (name === "habits") {
        try {
          logs = await habitLogs(
            chunk.map((o) => o.remote.id),
            ctx,
          );
        } catch (error) {
          for (const o of chunk) failWrite(o, error);
          continue;
        }
      }
      for (const o of chunk) {
        try {
          const local = locals.get(o.remote.id) ?? null;
          if (local) {
            const localMs = instantMs(local.updatedAt);
            const remoteMs = Date.parse(o.remoteAt);
            // An untouched seed singleton never synced here takes the account's copy;
            // one the user chose to upload (owned by the account) competes normally.
            const seedSingleton = SINGLETON_TABLES.has(name) && local.syncedAt === null && local.userId === null;
            if (localMs !== null && localMs > remoteMs && !seedSingleton) {
              // A newer local version of a habit still takes the later check-in
              // changes the remote one knows of.
              if (name === "habits" && local.deletedAt == null && o.record.deletedAt == null) {
                const log = mergedLog(local, o, logs);
                const merged = await habitMerge(local, o.record, checkedDays(log), ctx);
                if (merged) {
                  const wrote = await ctx
                    .db()
                    .update(table)
                    .set({ ...merged, dirty: true, updatedAt: new Date(localMs + 1).toISOString() } as never)
                    .where(and(eq(col(table, "id"), o.remote.id), eq(col(table, "updatedAt"), local.updatedAt)))
                    .returning({ id: col(table, "id") })
                    .all();
                  if (wrote.length > 0) syncedHabits.push({ id: o.remote.id, log });
                  outcomes[o.index] = "applied";
                  continue;
                }
                // The local version already holds the merged days.
                syncedHabits.push({ id: o.remote.id, log });
              }
              outcomes[o.index] = "skipped";
              continue;
            }
            if (localMs === remoteMs) {
              if (!local.dirty) {
                outcomes[o.index] = "skipped";
                continue;
              }
              console.warn("[sync] pull overwrote a dirty local row on a timestamp tie", name, o.remote.id);
            }
          }
          // Column lists come from the table mapping only; the record's own keys never reach a statement.
          const values: Record<string, unknown> = {};
          for (const field of fields) if (Object.hasOwn(o.record, field)) values[field] = o.record[field];
          values.id = o.remote.id;
          values.updatedAt = o.remoteAt;
          values.dirty = false;
          values.syncedAt = nowIso();
          let log: CheckInLog | null = null;
          if (name === "habits" && o.record.deletedAt == null) {
            log = readLog(o.record[LOG_FIELD]) ?? versionLog(null, o.record.checkIns, o.remoteAt);
            if (local && local.deletedAt == null) {
              // The local version keeps its later check-in changes; the result
              // is a version neither device has sent: newer than both, and
              // dirty so that it goes up.
              log = mergedLog(local, o, logs);
              const merged = await habitMerge(o.record, local, checkedDays(log), ctx);
              if (merged) {
                Object.assign(values, merged);
                values.dirty = true;
                values.updatedAt = new Date(Math.max(Date.parse(o.remoteAt), instantMs(local.updatedAt) ?? 0) + 1).toISOString();
              }
            }
          }
          if (name === "settings" && local && Array.isArray(o.record.pauseRanges)) {
            const localRanges = Array.isArray(local.pauseRanges) ? (local.pauseRanges as PauseRange[]) : [];
            values.pauseRanges = mergePauseRanges(localRanges, o.record.pauseRanges as PauseRange[]);
          }
          if (!local) {
            inserts.push({ o, values, log });
            continue;
          }
          await pullHooks.afterLocalRead?.(name, o.remote.id);
          // Only over the version that was read: a local edit that landed meanwhile
          // is newer and goes out with the next push.
          const { id: _id, ...set } = values;
          const update = ctx
            .db()
            .update(table)
            .set(set as never)
            .where(and(eq(col(table, "id"), o.remote.id), eq(col(table, "updatedAt"), local.updatedAt), eq(col(table, "dirty"), local.dirty)));
          if (name === "habits") {
            // The log is kept only when the local row took this version.
            const wrote = await update.returning({ id: col(table, "id") }).all();
            if (wrote.length > 0) syncedHabits.push({ id: o.remote.id, log });
          } else {
            await update.run();
          }
          outcomes[o.index] = "applied";
        } catch (error) {
          failWrite(o, error);
        }
      }
      const perStatement = Math.max(1, Math.floor(MAX_BOUND / fields.length));
      for (let i = 0; i < inserts.length; i += perStatement) {
        const batch = inserts.slice(i, i + perStatement);
        try {
          await ctx
            .db()
            .insert(table)
            .values(batch.map((b) => b.values) as never)
            .onConflictDoNothing()
            .run();
          for (const b of batch) {
            outcomes[b.o.index] = "applied";
            if (name === "habits") syncedHabits.push({ id: b.o.remote.id, log: b.log });
          }
        } catch {
          // One bad row must not fail its neighbours: each alone, to find it.
          for (const b of batch) {
            try {
              await ctx
                .db()
                .insert(table)
                .values(b.values as never)
                .onConflictDoNothing()
                .run();
              outcomes[b.o.index] = "applied";
              if (name === "habits") syncedHabits.push({ id: b.o.remote.id, log: b.log });
            } catch (error) {
              failWrite(b.o, error);
            }
          }
        }
      }
      if (syncedHabits.length > 0) {
        try {
          await recordHabitLogs(syncedHabits, ctx);
        } catch (error) {
          // The rows are written; a log left behind is completed by the
          // marks the next versions carry.
          console.warn("[sync] could not record the check-in logs of habits", error);
        }
      }
    }
  }
  return outcomes;
}

/** The winner of two live versions of a habit with the merged check-in days; null when it holds them already. */
async function habitMerge(winner: Record<string, unknown>, other: Record<string, unknown>, days: string[], ctx: SyncContext): Promise<Record<string, unknown> | null> {
  const probe = mergedCheckIns(winner as unknown as Habit, other as unknown as Habit, days);
  if (!probe) return null;
  const settings = (await ctx.db().select().from(syncedTables.settings).get()) as { pauseRanges?: unknown } | undefined;
  const ranges = Array.isArray(settings?.pauseRanges) ? (settings.pauseRanges as PauseRange[]) : [];
  return mergedCheckIns(winner as unknown as Habit, other as unknown as Habit, days, ranges);
}

/**
 * The check-in log of the local habit (the log last synced, with what the
 * local version changed since) merged with the pulled version's log. A version
 * that carries no log (written before logs were kept) counts as checking its
 * days at its own instant.
 */
function mergedLog(local: LocalRow, o: Opened, logs: ReadonlyMap<string, CheckInLog>): CheckInLog {
  const at = new Date(instantMs(local.updatedAt) ?? 0).toISOString();
  const ours = versionLog(logs.get(o.remote.id) ?? null, local.checkIns, at);
  const theirs = readLog(o.record[LOG_FIELD]) ?? versionLog(null, o.record.checkIns, o.remoteAt);
  return mergeLogs(ours, theirs);
}

export async function pullRemoteRows(dek: Uint8Array, ctx: SyncContext = defaultContext()): Promise<{ applied: number; failed: number; cursor: string | null }> {
  let cursor = await S.getCursor(ctx);
  let applied = 0;
  let failed = 0;
  let decryptFailed = false;
  const retry = new Set(await S.getFailedSeqs(ctx));
  const storeRetry = () =>
    S.setFailedSeqs(
      [...retry].sort((a, b) => a - b),
      ctx,
    );

  if (retry.size > 0) {
    const { data, error } = await ctx
      .client()
      .from("sync_rows")
      .select("*")
      .in("seq", [...retry]);
    if (error) throw new Error(`pull retry failed: ${error.message}`);
    const rows = (data ?? []) as ServerRow[];
    const returned = new Set(rows.map((r) => Number(r.seq)));
    for (const seq of [...retry]) if (!returned.has(seq)) retry.delete(seq);
    const outcomes = await applyPulledRows(rows, dek, ctx);
    rows.forEach((row, i) => {
      const outcome = outcomes[i];
      if (outcome === "applied") applied++;
      if (outcome === "applied" || outcome === "skipped" || outcome === "unknown-table") retry.delete(Number(row.seq));
    });
  }

  type Page = { data: unknown; error: { message: string } | null };
  const readPage = (after: number): Promise<Page> => {
    const read = Promise.resolve(ctx.client().from("sync_rows").select("*").gt("seq", after).order("seq", { ascending: true }).limit(PAGE)) as Promise<Page>;
    // A read left unread must not count as an unhandled failure; an awaited one still throws.
    read.catch(() => undefined);
    return read;
  };
  let next: Promise<Page> | null = readPage(cursor === null ? 0 : Number(cursor));
  for (;;) {
    const { data, error } = await next!;
    next = null;
    if (error) {
      await storeRetry();
      throw new Error(`pull failed: ${error.message}`);
    }
    const rows = (data ?? []) as ServerRow[];
    if (rows.length === 0) break;
    // The server reads the next page while this one is decrypted and written:
    // it starts after this page's last seq, which is where the cursor goes
    // unless this page makes no progress, and then it is left unread.
    if (rows.length === PAGE) next = readPage(Number(rows[rows.length - 1].seq));
    let pageApplied = 0;
    let unknown = 0;
    const failedSeqs: number[] = [];
    const outcomes = await applyPulledRows(rows, dek, ctx);
    for (const [i, row] of rows.entries()) {
      const outcome = outcomes[i];
      if (outcome === "applied") pageApplied++;
      else if (outcome === "unknown-table") unknown++;
      else if (outcome !== "skipped") {
        failedSeqs.push(Number(row.seq));
        if (outcome === "decrypt-failed") decryptFailed = true;
      }
    }
    applied += pageApplied;
    failed += failedSeqs.length;
    // A page of nothing but failures keeps the cursor only when the retry list
    // could not hold them all (after a key rotation elsewhere, say): past the
    // cursor they would be lost. Fewer are kept for the retry pass and counted
    // once, so one unreadable last row is not read and reported every cycle.
    const retryRoom = MAX_RETRY_SEQS - retry.size;
    if (failedSeqs.length > 0 && failedSeqs.length + unknown === rows.length && failedSeqs.length > retryRoom) {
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
    const rows = (await ctx
      .db()
      .select()
      .from(table)
      .where(isNotNull(col(table, "deletedAt")))
      .all()) as Record<string, unknown>[];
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
