// Sends every dirty row, encrypted, and marks clean what the server accepted.
import { and, eq, inArray, or, sql, type SQL } from "drizzle-orm";

import type { SyncedTable } from "@/db/schema";

import { nowIso } from "@/lib/day";

import { toHex } from "./bytes";
import { canonicalInstant, encryptRow, instantMs, rowAad } from "./cipher";
import { currentUserId, defaultContext, type SyncContext } from "./context";
import { recoverFromKeyRotation } from "./keys";
import { LOG_FIELD, habitLogs, recordHabitLogs, versionLog, type CheckInLog } from "./checkin-log";
import { MAX_SYNC_ID_LENGTH, SYNC_ROW_BYTES, isConnectionFailure, isRequestTooLarge, jsonBytes, packByBytes, packByUrlLength } from "./limits";
import { applyPulledRows, type ServerRow } from "./pull";
import { col, type LocalRow } from "./rows";
import { getCachedDek, getCachedGeneration, isResetPending } from "./state";
import { SYNC_TABLES, columnsOf, fieldsOf } from "./tables";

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

/** A dirty row the push keeps back, and why; the rest of the data syncs around it. */
export interface SetAsideRow {
  table: string;
  id: string;
  /** The row's own title (or name), to tell the user which one it is. */
  title: string | null;
  reason: "too-large" | "refused";
}

/** The row plaintext: every field in mapping order, `updatedAt` canonical. */
export function rowPlaintext(fields: readonly string[], row: LocalRow, updatedAt: string): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const f of fields) out[f] = f === "updatedAt" ? updatedAt : (row[f] ?? null);
  return out;
}

// Versions the server refused, per device context: sent again only once the
// row changes, so one bad row does not cost a search through its slice every
// cycle.
const refusedVersions = new WeakMap<SyncContext, Map<string, SetAsideRow>>();

function refusedOf(ctx: SyncContext): Map<string, SetAsideRow> {
  let map = refusedVersions.get(ctx);
  if (!map) refusedVersions.set(ctx, (map = new Map()));
  return map;
}

// The groups of a refused slice still to search, per device context and
// table, each a list of version keys: what one cycle learned before a failed
// call stopped it, for the next cycle to go on from.
const pendingSearches = new WeakMap<SyncContext, Map<string, string[][]>>();

function searchesOf(ctx: SyncContext): Map<string, string[][]> {
  let map = pendingSearches.get(ctx);
  if (!map) pendingSearches.set(ctx, (map = new Map()));
  return map;
}

// Bookkeeping columns that a push itself writes; every other column belongs
// to the version that was sent.
const BOOKKEEPING = new Set(["dirty", "syncedAt"]);

/**
 * SQLite's own text of a row's content, compared when the row is marked clean:
 * a write that landed after the read, even one stamped with the same
 * millisecond, changes it and keeps the row dirty.
 */
function contentFingerprint(table: SyncedTable): SQL<string> {
  const columns = Object.entries(columnsOf(table))
    .filter(([field]) => !BOOKKEEPING.has(field))
    .map(([, column]) => column);
  return sql<string>`json_array(${sql.join(columns, sql`, `)})`;
}

function sameBytes(a: Uint8Array, b: Uint8Array): boolean {
  return a.length === b.length && a.every((byte, i) => byte === b[i]);
}

function titleOf(row: LocalRow): string | null {
  const title = row.title ?? row.name;
  return typeof title === "string" && title !== "" ? title : null;
}

function errorMessage(error: { message?: string } | null | undefined): string {
  return error?.message ?? String(error);
}

/** A refusal that one row of the call can cause: its size, its id, one of its values. */
function isRowRefusal(error: { code?: string; message?: string }, status: number | undefined): boolean {
  if (isRequestTooLarge(error, status)) return true;
  if (errorMessage(error).includes("sync_limit:row_size")) return true;
  const code = error.code ?? "";
  // Data exceptions and integrity violations of PostgreSQL name a value, not the account.
  return /^2[23][0-9A-Z]{3}$/.test(code);
}

interface Outgoing {
  row: LocalRow & { __fp: string };
  at: string;
  push: PushRow;
  bytes: number;
  /** A habit's check-in log as sent; null for other tables and tombstones. */
  log: CheckInLog | null;
}

export async function pushDirtyRows(dek: Uint8Array, ctx: SyncContext = defaultContext()): Promise<{ accepted: number; setAside: SetAsideRow[] }> {
  const user = await currentUserId(ctx);
  if (await isResetPending(ctx)) throw new ResetIncompleteError();
  // The generation sent is the cached one, so the rows must be encrypted
  // under the key cached with it: under any other key the server would take
  // rows that no device of the account can ever read.
  const cached = await getCachedDek(ctx);
  if (!cached || !sameBytes(cached, dek)) throw new StaleKeyError();
  const generation = (await getCachedGeneration(ctx)) ?? 1;
  const refused = refusedOf(ctx);
  const searches = searchesOf(ctx);
  const setAside: SetAsideRow[] = [];
  const stillRefused = new Set<string>();
  let accepted = 0;
  for (const { name, table } of SYNC_TABLES) {
    const dirty = (await ctx
      .db()
      .select({ ...columnsOf(table), __fp: contentFingerprint(table) })
      .from(table)
      .where(eq(col(table, "dirty"), true))
      .all()) as (LocalRow & { __fp: string })[];
    if (dirty.length === 0) {
      searches.delete(name);
      continue;
    }
    const fields = fieldsOf(table);
    const aside = (row: LocalRow, reason: SetAsideRow["reason"]) => {
      const entry: SetAsideRow = { table: name, id: row.id, title: titleOf(row), reason };
      setAside.push(entry);
      return entry;
    };
    // A version of a habit carries its check-in log (see checkin-log).
    const logs =
      name === "habits"
        ? await habitLogs(
            dirty.map((r) => r.id),
            ctx,
          )
        : null;
    // A row whose instant cannot be read stays dirty and is named in the log;
    // the rows after it still go out.
    const outgoing: Outgoing[] = [];
    for (const row of dirty) {
      let at: string;
      try {
        at = canonicalInstant(row.updatedAt);
      } catch {
        console.error("[sync] row has an unreadable updatedAt and was not pushed", name, row.id);
        continue;
      }
      const versionKey = matchKey(name, row.id, at);
      const known = refused.get(versionKey);
      if (known) {
        stillRefused.add(versionKey);
        setAside.push(known);
        continue;
      }
      // Counted in code points, as the server's check counts characters.
      const idLength = [...row.id].length;
      if (idLength < 1 || idLength > MAX_SYNC_ID_LENGTH) {
        console.error("[sync] row id cannot be stored by the server; row kept on this device", name, idLength);
        aside(row, "refused");
        continue;
      }
      const plaintext = rowPlaintext(fields, row, at);
      const log = logs && row.deletedAt == null ? versionLog(logs.get(row.id) ?? null, row.checkIns, at) : null;
      if (log) plaintext[LOG_FIELD] = log;
      const cipher = encryptRow(plaintext, dek, rowAad(user, name, row.id, at));
      if (cipher.length > SYNC_ROW_BYTES) {
        console.warn("[sync] row too large to sync; kept on this device", name, row.id, cipher.length);
        aside(row, "too-large");
        continue;
      }
      const push: PushRow = { table_name: name, id: row.id, updated_at: at, deleted_at: row.deletedAt ?? null, ciphertext_hex: toHex(cipher) };
      outgoing.push({ row, at, push, bytes: jsonBytes(push), log });
    }

    /** Sends one group; answers the halves to send instead when a row of it was refused. */
    const send = async (group: Outgoing[]): Promise<Outgoing[][]> => {
      const call = () => ctx.client().rpc("push_sync_rows", { p_rows: group.map((o) => o.push), p_generation: generation });
      let answer = await call();
      // A connection cut before any answer (a busy front, say) is tried once
      // more: the call is safe to repeat, the server keeps one version per row.
      if (answer.error && isConnectionFailure(answer.status)) answer = await call();
      const { data, error, status } = answer;
      if (error) {
        const message = errorMessage(error);
        if (message.includes("stale dek generation")) {
          await recoverFromKeyRotation(ctx);
          throw new StaleKeyError();
        }
        if (isRowRefusal(error, status)) {
          if (group.length > 1) {
            // Halve until the refused row stands alone; its neighbours go through.
            const half = Math.ceil(group.length / 2);
            return [group.slice(0, half), group.slice(half)];
          }
          const [only] = group;
          const tooLarge = isRequestTooLarge(error, status) || message.includes("sync_limit:row_size");
          console.error("[sync] the server refused a row; kept on this device", name, only.row.id, message);
          const entry = aside(only.row, tooLarge ? "too-large" : "refused");
          const key = matchKey(name, only.row.id, only.at);
          refused.set(key, entry);
          stillRefused.add(key);
          return [];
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
      const taken: Outgoing[] = [];
      for (const o of group) {
        if (keys.has(matchKey(name, o.row.id, o.at))) taken.push(o);
        else declined.push(o.row.id);
      }
      if (taken.length > 0) await markClean(table, taken, ctx);
      if (name === "habits" && taken.length > 0) {
        try {
          await recordHabitLogs(
            taken.map((o) => ({ id: o.row.id, log: o.log })),
            ctx,
          );
        } catch (error) {
          // A log left behind is completed by the marks the next versions carry.
          console.warn("[sync] could not record the check-in logs of habits", error);
        }
      }
      if (declined.length > 0) await settleDeclined(name, declined, dek, ctx);
      return [];
    };

    // Groups cut from a refused slice that a failed call left unsent go first,
    // as they were cut: a flaky server slows the search for a refused row but
    // never sends it back to the whole slice.
    const keyOf = (o: Outgoing) => matchKey(name, o.row.id, o.at);
    const byKey = new Map(outgoing.map((o) => [keyOf(o), o]));
    const queue: { group: Outgoing[]; cut: boolean }[] = [];
    for (const keys of searches.get(name) ?? []) {
      const group = keys.flatMap((k) => {
        const o = byKey.get(k);
        byKey.delete(k);
        return o ? [o] : [];
      });
      if (group.length > 0) queue.push({ group, cut: true });
    }
    searches.delete(name);
    for (const group of packByBytes([...byKey.values()], (o) => o.bytes, SLICE)) queue.push({ group, cut: false });
    while (queue.length > 0) {
      const piece = queue[0];
      let halves: Outgoing[][];
      try {
        halves = await send(piece.group);
      } catch (error) {
        const left = queue.filter((p) => p.cut).map((p) => p.group.map(keyOf));
        if (left.length > 0) searches.set(name, left);
        throw error;
      }
      queue.splice(0, 1, ...halves.map((group) => ({ group, cut: true })));
    }
  }
  // A refused version that is no longer dirty, or has changed, is forgotten.
  for (const key of [...refused.keys()]) if (!stillRefused.has(key)) refused.delete(key);
  return { accepted, setAside };
}

/**
 * Marks clean the rows that still hold exactly the version that was sent. A
 * row rewritten meanwhile under the very instant that was sent cannot go out
 * again under that instant (the server keeps the first version it got for it),
 * so its stamp moves on by one millisecond and it stays dirty.
 */
async function markClean(table: SyncedTable, taken: Outgoing[], ctx: SyncContext): Promise<void> {
  const fingerprint = contentFingerprint(table);
  const ids = taken.map((o) => o.row.id);
  await ctx
    .db()
    .update(table)
    .set({ dirty: false, syncedAt: nowIso() } as never)
    .where(
      and(
        // The key lookup first, so the versions are checked on these rows only.
        inArray(col(table, "id"), ids),
        or(...taken.map((o) => and(eq(col(table, "id"), o.row.id), eq(col(table, "updatedAt"), o.row.updatedAt), eq(fingerprint, o.row.__fp)))),
      ),
    )
    .run();
  const left = (await ctx
    .db()
    .select({ id: col(table, "id"), updatedAt: col(table, "updatedAt") })
    .from(table)
    .where(and(inArray(col(table, "id"), ids), eq(col(table, "dirty"), true)))
    .all()) as { id: string; updatedAt: string }[];
  const sentAt = new Map(taken.map((o) => [o.row.id, o.row.updatedAt]));
  for (const row of left) {
    if (row.updatedAt !== sentAt.get(row.id)) continue;
    const ms = instantMs(row.updatedAt);
    if (ms === null) continue;
    await ctx
      .db()
      .update(table)
      .set({ updatedAt: new Date(ms + 1).toISOString() } as never)
      .where(and(eq(col(table, "id"), row.id), eq(col(table, "updatedAt"), row.updatedAt)))
      .run();
  }
}

/**
 * The server declines a row whose stored version is as new or newer. The pull
 * would settle it, but only when that version lies past the cursor; one the
 * device already pulled would leave the row dirty and different for good. So
 * the server's copies of the declined rows are merged here, by the pull's rule.
 */
async function settleDeclined(name: string, ids: string[], dek: Uint8Array, ctx: SyncContext): Promise<void> {
  // Ids travel in the URL: long imported ids would make one read of a whole
  // slice a request head no front lets through, so the reads are cut by length.
  for (const group of packByUrlLength(ids)) {
    const { data, error } = await ctx.client().from("sync_rows").select("*").eq("table_name", name).in("id", group);
    if (error) {
      console.warn("[sync] could not read the server's copies of declined rows", name, error.message);
      continue;
    }
    await applyPulledRows((data ?? []) as ServerRow[], dek, ctx);
  }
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
