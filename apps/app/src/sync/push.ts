// Sends every dirty row, encrypted, and marks clean what the server accepted.
import { and, eq, inArray, or } from "drizzle-orm";

import { nowIso } from "@/lib/day";

import { toHex } from "./bytes";
import { canonicalInstant, encryptRow, rowAad } from "./cipher";
import { currentUserId, defaultContext, type SyncContext } from "./context";
import { recoverFromKeyRotation } from "./keys";
import { applyPulledRow, type ServerRow } from "./pull";
import { col, type LocalRow } from "./rows";
import { getCachedGeneration, isResetPending } from "./state";
import { SYNC_TABLES, fieldsOf } from "./tables";

export class ResetIncompleteError extends Error {
  constructor(message = 'a cloud reset did not finish - retry "Reset cloud copy" before syncing') {
    super(message);
    this.name = "ResetIncompleteError";
  }
}
export class StaleKeyError extends Error {
  constructor(message = "this device was holding a rotated data key - recovering and retrying") {
    super(message);
    this.name = "StaleKeyError";
  }
}
export class SyncLimitError extends Error {
  readonly code: string;
  constructor(code: string) {
    super(`cloud sync limit reached (${code})`);
    this.name = "SyncLimitError";
    this.code = code;
  }
}

export interface PushRow {
  table_name: string;
  id: string;
  updated_at: string;
  deleted_at: string | null;
  ciphertext_hex: string;
}

const SLICE = 200;
const matchKey = (table: string, id: string, at: string) => `${table}\u0000${id}\u0000${at}`;

/** The row plaintext: every field in mapping order, `updatedAt` canonical. */
export function rowPlaintext(fields: readonly string[], row: LocalRow, updatedAt: string): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const f of fields) out[f] = f === "updatedAt" ? updatedAt : (row[f] ?? null);
  return out;
}

export async function pushDirtyRows(dek: Uint8Array, ctx: SyncContext = defaultContext()): Promise<{ accepted: number }> {
  const user = await currentUserId(ctx);
  if (await isResetPending(ctx)) throw new ResetIncompleteError();
  const generation = (await getCachedGeneration(ctx)) ?? 1;
  let accepted = 0;
  for (const { name, table } of SYNC_TABLES) {
    const dirty = (await ctx
      .db()
      .select()
      .from(table)
      .where(eq(col(table, "dirty"), true))
      .all()) as LocalRow[];
    if (dirty.length === 0) continue;
    const fields = fieldsOf(table);
    // A row whose instant cannot be read stays dirty and is named in the log;
    // the rows after it still go out.
    const sendable: { row: LocalRow; at: string }[] = [];
    for (const row of dirty) {
      try {
        sendable.push({ row, at: canonicalInstant(row.updatedAt) });
      } catch {
        console.error("[sync] row has an unreadable updatedAt and was not pushed", name, row.id);
      }
    }
    for (let i = 0; i < sendable.length; i += SLICE) {
      const slice = sendable.slice(i, i + SLICE);
      const pushRows: PushRow[] = slice.map(({ row, at }) => ({
        table_name: name,
        id: row.id,
        updated_at: at,
        deleted_at: row.deletedAt ?? null,
        ciphertext_hex: toHex(encryptRow(rowPlaintext(fields, row, at), dek, rowAad(user, name, row.id, at))),
      }));
      const { data, error } = await ctx.client().rpc("push_sync_rows", { p_rows: pushRows, p_generation: generation });
      if (error) {
        const message = error.message ?? String(error);
        if (message.includes("stale dek generation")) {
          await recoverFromKeyRotation(ctx);
          throw new StaleKeyError();
        }
        const limit = message.indexOf("sync_limit:");
        if (limit >= 0) throw new SyncLimitError(message.slice(limit + "sync_limit:".length).trim());
        throw new Error(`push failed for table "${name}": ${message}`);
      }
      const keys = new Set<string>();
      for (const a of (data ?? []) as { out_table_name: string; out_id: string; out_updated_at: string }[]) {
        try {
          keys.add(matchKey(a.out_table_name, a.out_id, canonicalInstant(a.out_updated_at)));
        } catch {
          // An answer without a readable instant acknowledges nothing.
        }
      }
      accepted += keys.size;
      const declined: string[] = [];
      const taken: { id: string; updatedAt: string }[] = [];
      for (const { row, at } of slice) {
        if (keys.has(matchKey(name, row.id, at))) taken.push({ id: row.id, updatedAt: row.updatedAt });
        else declined.push(row.id);
      }
      if (taken.length > 0) {
        // Clean only where the row still holds the instant that was read: a
        // change made meanwhile stays dirty and goes out next time.
        await ctx
          .db()
          .update(table)
          .set({ dirty: false, syncedAt: nowIso() } as never)
          .where(
            and(
              // The key lookup first, so the pairs are checked on these rows only.
              inArray(
                col(table, "id"),
                taken.map((t) => t.id),
              ),
              or(...taken.map((t) => and(eq(col(table, "id"), t.id), eq(col(table, "updatedAt"), t.updatedAt)))),
            ),
          )
          .run();
      }
      if (declined.length > 0) await settleDeclined(name, declined, dek, ctx);
    }
  }
  return { accepted };
}

/**
 * The server declines a row whose stored version is as new or newer. The pull
 * would settle it, but only when that version lies past the cursor; one the
 * device already pulled would leave the row dirty and different for good. So
 * the server's copies of the declined rows are merged here, by the pull's rule.
 */
async function settleDeclined(name: string, ids: string[], dek: Uint8Array, ctx: SyncContext): Promise<void> {
  const { data, error } = await ctx.client().from("sync_rows").select("*").eq("table_name", name).in("id", ids);
  if (error) {
    console.warn("[sync] could not read the server's copies of declined rows", name, error.message);
    return;
  }
  for (const row of (data ?? []) as ServerRow[]) await applyPulledRow(row, dek, ctx);
}

/** Tells the backend that this device stored rows; never awaited, never fails. */
export function sendSyncPing(ctx: SyncContext = defaultContext()): void {
  void (async () => {
    try {
      const { error } = await ctx.client().functions.invoke("sync-ping", { body: {} });
      if (error) console.warn("[push] ping failed", error);
    } catch (error) {
      console.warn("[push] ping failed", error);
    }
  })();
}
