// The plain JSON export of the whole planner, its import, and the reset to a
// fresh start. Import and reset rewrite the 13 data tables in one
// transaction behind the write barrier: either every table holds the new
// data, or none has changed and memory holds the previous data again.
import { getTableColumns, getTableName, inArray, like, sql } from "drizzle-orm";
import type { SQLiteColumn } from "drizzle-orm/sqlite-core";

import type { Db, RawBatch } from "@/db/adapter";
import { errorDetail, isStorageFull } from "@/db/errors";
import { IMPORT_MAX_CHARS, IMPORT_TABLE_KEYS, IMPORT_TABLES, isPlainObject, linksResolve, pickImportData, type ImportTableKey } from "@/db/import-data";
import { withWriteBarrier } from "@/db/persist";
import type { BatchStatement } from "@/db/runner";
import * as T from "@/db/schema";
import { DEFAULT_SETTINGS } from "@/lib/domain";
import { jsonPieces } from "@/lib/json-pieces";
import { nowIso } from "@/lib/day";
import { clearOnboardingFlags } from "@/lib/prefs";
import { reportTiming } from "@/lib/timing";
import type { Settings, SettingsRow } from "@/types/records";

import { asRecord, type StoreContext } from "./context";
import { EPOCH_INSTANT, emptyTables, presetSphereRecords } from "./seeds";
import { endTour, googlePullIdle, signedInUserId, wipeGoogleCalendarState } from "./seams";
import { SCHEMA_VERSION, type AppData, type ImportResult } from "./types";

/** The keys of the export, in their order; `ready` and the actions are left out. */
const EXPORT_KEYS = [
  "schemaVersion",
  "profile",
  "settings",
  "locale",
  ...IMPORT_TABLE_KEYS,
  "restPaidXp",
  "pendingFirstSync",
  "dbError",
  "dbErrorDetail",
] as const satisfies readonly (keyof AppData)[];

/** About the size of a piece the file writer sends on; it joins smaller ones. */
const EXPORT_PIECE_CHARS = 1 << 20;

/** The sync state keys that tie the device to an account. */
export const SYNC_STATE_KEYS = ["cursor", "dek", "generation", "user_id", "reconciled_once", "reset_pending", "failed_seqs", "tombstones_scrubbed"] as const;

/** Rows per INSERT, so that no statement binds more than 900 values. */
export function batchSize(table: T.SyncedTable): number {
  return Math.max(1, Math.floor(900 / Object.keys(getTableColumns(table)).length));
}

type Row = Record<string, unknown>;

function prepared(key: ImportTableKey, record: Row, clean: boolean): Row {
  let row = record;
  if (key === "quests") row = { ...row, updatedAt: row.createdAt };
  else if (key === "redemptions") row = { ...row, updatedAt: row.occurredAt };
  else if (key === "ledger" && (row.updatedAt === undefined || row.updatedAt === null)) row = { ...row, updatedAt: row.occurredAt };
  if (clean) row = { ...row, dirty: false, syncedAt: null };
  return row;
}

/**
 * An imported record as its row will read back: optional columns the
 * document leaves out are null, so memory and disk agree without a reload.
 */
function asStored(key: ImportTableKey, record: Row): Row {
  let out: Row | null = null;
  for (const field of nullableFields(key)) {
    if (field in record) continue;
    out ??= { ...record };
    out[field] = null;
  }
  return out ?? record;
}

const SYNC_FIELDS = new Set(["deletedAt", "syncedAt", "userId"]);

// Looked up once per table, not once per record of a large import.
const nullable = new Map<ImportTableKey, string[]>();
function nullableFields(key: ImportTableKey): string[] {
  let fields = nullable.get(key);
  if (!fields) {
    fields = Object.entries(getTableColumns(IMPORT_TABLES[key]) as Record<string, SQLiteColumn>)
      .filter(([field, column]) => !column.notNull && !SYNC_FIELDS.has(field))
      .map(([field]) => field);
    nullable.set(key, fields);
  }
  return fields;
}

/** The settings values that have a column (the row's identity and sync columns aside). */
function settingsColumns(settings: Settings): Partial<SettingsRow> {
  const columns = getTableColumns(T.settings) as Record<string, SQLiteColumn>;
  const out: Row = {};
  for (const key of Object.keys(DEFAULT_SETTINGS)) {
    if (key in columns && (settings as unknown as Row)[key] !== undefined) out[key] = (settings as unknown as Row)[key];
  }
  return out as Partial<SettingsRow>;
}

export interface RewriteOptions {
  /** Rows written as local seeds (clean, never synced), the singletons stamped with the epoch. */
  clean: boolean;
  /** Keep the Google connection and the sync state. */
  keepLinks: boolean;
  /** Also empty the agent's tables (the reset does). */
  clearAgent?: boolean;
}

/**
 * Sends statements in batches of about `BATCH_VALUES` bound values, each
 * batch one command to the runner, and each only once the one before it has
 * finished: a runner is free to interleave the statements of two batches in
 * flight (the browser's engine does), and a table's inserts must never land
 * before its delete. After a failure nothing more is sent; the caller rolls
 * the transaction back.
 */
const BATCH_VALUES = 30_000;

class BatchSender {
  private list: BatchStatement[] = [];
  private values = 0;
  private tail: Promise<void> = Promise.resolve();
  /** The batches sent and perhaps not yet finished, oldest first. */
  private sent: Promise<void>[] = [];

  constructor(private readonly batch: RawBatch) {}

  add(sql: string, params: unknown[]): void {
    this.list.push({ sql, params });
    this.values += params.length + 1;
    if (this.values >= BATCH_VALUES) this.send();
  }

  addQuery(query: { toSQL(): { sql: string; params: unknown[] } }): void {
    const { sql, params } = query.toSQL();
    this.add(sql, params);
  }

  private send(): void {
    if (this.list.length === 0) return;
    const list = this.list;
    this.list = [];
    this.values = 0;
    // A rejected tail skips every later batch and keeps the first failure.
    this.tail = this.tail.then(() => this.batch(list));
    // Seen by `finish`; until then an early failure is not an unhandled one.
    this.tail.catch(() => undefined);
    this.sent.push(this.tail);
  }

  /**
   * Resolves once at most one batch waits behind the one running. A large
   * rewrite builds its next batch only then: it never holds the bound values
   * of every row at once, and the page gets its turn between batches.
   * Rejects with the first failure.
   */
  async room(): Promise<void> {
    while (this.sent.length > 1) await this.sent.shift();
  }

  /** Resolves when every statement ran; rejects with the first failure. */
  async finish(): Promise<void> {
    this.send();
    await this.tail;
  }
}

/**
 * The INSERTs of one table's records, built by hand: the query builder spends
 * seconds on the million values of a large planner, and this gives the same
 * statement text and the same bound values (each column's own encoding, its
 * default for a field the record lacks, else NULL).
 */
async function insertRows(out: BatchSender, table: T.SyncedTable, rows: readonly Row[], prepare: (row: Row) => Row): Promise<void> {
  const columns = Object.entries(getTableColumns(table) as Record<string, SQLiteColumn>);
  const head = `insert into "${getTableName(table)}" (${columns.map(([, c]) => `"${c.name}"`).join(", ")}) values `;
  const group = `(${columns.map(() => "?").join(", ")})`;
  const size = batchSize(table);
  const fullText = head + Array.from({ length: size }, () => group).join(", ");
  for (let i = 0; i < rows.length; i += size) {
    const end = Math.min(rows.length, i + size);
    const params: unknown[] = [];
    for (let r = i; r < end; r++) {
      const row = prepare(rows[r]);
      for (const [field, column] of columns) {
        let value = row[field];
        if (value === undefined) value = column.hasDefault ? column.default : null;
        params.push(value === null || value === undefined ? null : column.mapToDriverValue(value));
      }
    }
    const count = end - i;
    out.add(count === size ? fullText : head + Array.from({ length: count }, () => group).join(", "), params);
    await out.room();
  }
}

/** Every statement of a rewrite, in order, on the given handle. */
async function rewriteStatements(db: Db, batch: RawBatch, state: AppData, options: RewriteOptions, stamp: { updatedAt: string; dirty: boolean }): Promise<void> {
  const out = new BatchSender(batch);
  for (const key of IMPORT_TABLE_KEYS) out.addQuery(db.delete(IMPORT_TABLES[key]));
  out.addQuery(db.delete(T.syncState).where(like(T.syncState.key, "quests_seeded:%")));
  for (const key of IMPORT_TABLE_KEYS) {
    const records = state[key] as unknown as Row[];
    await insertRows(out, IMPORT_TABLES[key], records, (r) => prepared(key, r, options.clean));
  }
  out.addQuery(
    db
      .update(T.profile)
      .set({ name: state.profile.name, createdAt: state.profile.createdAt, ...stamp })
      .where(sql`${T.profile.id} = 'singleton'`),
  );
  out.addQuery(
    db
      .update(T.settings)
      .set({ ...settingsColumns(state.settings), ...stamp })
      .where(sql`${T.settings.id} = 'singleton'`),
  );
  if (!options.keepLinks) {
    out.addQuery(db.delete(T.googleLinks));
    out.addQuery(db.delete(T.syncState).where(inArray(T.syncState.key, [...SYNC_STATE_KEYS])));
  }
  if (options.clearAgent) {
    out.addQuery(db.delete(T.agentMessages));
    out.addQuery(db.delete(T.agentConversations));
    out.addQuery(db.delete(T.agentState));
  }
  await out.finish();
}

export class RewriteError extends Error {
  constructor(
    readonly cause: unknown,
    /** The transaction could not be rolled back: the tables are in doubt. */
    readonly rollbackFailed: boolean,
  ) {
    super(`rewrite failed: ${errorDetail(cause)}`);
    this.name = "RewriteError";
  }
}

function noTransaction(error: unknown): boolean {
  return /no transaction is active/i.test(errorDetail(error));
}

/**
 * Replaces the 13 data tables with the state's records in one transaction.
 * Waits for every write issued before it; writes issued while it runs wait
 * until it ends, and are dropped when it fails. Rejects with a
 * `RewriteError`; the tables are then as they were (unless `rollbackFailed`).
 * Returns the stamp the singleton rows took.
 */
export function rewriteAllTables(state: AppData, options: RewriteOptions): Promise<{ updatedAt: string; dirty: boolean }> {
  const stamp = options.clean ? { updatedAt: EPOCH_INSTANT, dirty: false } : { updatedAt: nowIso(), dirty: true };
  return withWriteBarrier(async (db, _raw, batch) => {
    try {
      await db.run(sql.raw("BEGIN IMMEDIATE"));
    } catch (error) {
      throw new RewriteError(error, false);
    }
    try {
      await rewriteStatements(db, batch, state, options, stamp);
      await db.run(sql.raw("COMMIT"));
    } catch (error) {
      try {
        await db.run(sql.raw("ROLLBACK"));
      } catch (rollbackError) {
        // The engine may have ended the transaction itself (a full disk, for one).
        if (!noTransaction(rollbackError)) throw new RewriteError(error, true);
      }
      throw new RewriteError(error, false);
    }
    return stamp;
  });
}

function wipeGoogle(): Promise<void> {
  return wipeGoogleCalendarState().catch((error: unknown) => console.error("[google-calendar] wipe failed", error));
}

export interface TransferActions {
  exportState(): string;
  /** The text of `exportState` in pieces, built as they are taken; for writing a file while it is built. */
  exportPieces(): Iterable<string>;
  importState(text: string): Promise<ImportResult>;
  /** `importState` of a text already parsed (a large file is parsed as it is read). */
  importDocument(parsed: unknown): Promise<ImportResult>;
  resetAll(): Promise<boolean>;
}

export function transferActions(ctx: StoreContext): TransferActions {
  /** The data keys of the state, without the actions. */
  function dataOf(): AppData {
    const state = ctx.get();
    const out: Row = {};
    for (const key of [...EXPORT_KEYS, "ready"] as const) out[key] = state[key];
    return out as unknown as AppData;
  }

  function exportDocument(): Row {
    const state = ctx.get();
    const doc: Row = {};
    for (const key of EXPORT_KEYS) doc[key] = key === "schemaVersion" ? SCHEMA_VERSION : state[key];
    return doc;
  }

  async function importParsed(parsed: unknown): Promise<ImportResult> {
    let mark = performance.now();
    const lap = (name: string) => {
      const now = performance.now();
      reportTiming(name, now - mark);
      mark = now;
    };
    // A later version's file may hold what this one cannot read; taking the rest would lose it quietly.
    if (isPlainObject(parsed) && typeof parsed.schemaVersion === "number" && parsed.schemaVersion > SCHEMA_VERSION) return "newer-version";
    const picked = pickImportData(parsed);
    if (!picked) return "invalid";
    lap("import.check");
    // A signed-in account would carry the replaced planner to every device.
    if ((await signedInUserId()) !== null) return "signed-in";
    // A pull that is still writing would land in the tables being replaced.
    await googlePullIdle();

    const snapshot = dataOf();
    const current = ctx.get().settings;
    const settings = {
      ...current,
      ...(picked.settings ? { ...structuredClone(DEFAULT_SETTINGS), ...picked.settings } : {}),
    } as Settings;
    const next: AppData = { ...snapshot, settings, ready: true };
    for (const key of IMPORT_TABLE_KEYS) {
      const records = picked.tables[key];
      if (records) (next as unknown as Row)[key] = records.map((r) => asStored(key, r));
    }
    const fromFile = new Set(IMPORT_TABLE_KEYS.filter((key) => picked.tables[key] !== undefined));
    if (!linksResolve(next as unknown as Record<ImportTableKey, Row[]>, fromFile)) return "broken-links";
    if (picked.profile) next.profile = picked.profile;
    if (picked.locale) next.locale = picked.locale;
    ctx.commit(next);
    lap("import.memory");

    try {
      const stamp = await rewriteAllTables(next, { clean: false, keepLinks: false });
      lap("import.rewrite");
      const written = ctx.get().settings;
      ctx.commit({ settings: { ...written, updatedAt: stamp.updatedAt, dirty: stamp.dirty } });
    } catch (error) {
      console.error("[store] import failed", error instanceof RewriteError ? error.message : errorDetail(error));
      ctx.commit(snapshot);
      if (error instanceof RewriteError && error.rollbackFailed) return "rollback-failed";
      return isStorageFull(error instanceof RewriteError ? error.cause : error) ? "storage-full" : "write-failed";
    }
    await wipeGoogle();
    return "ok";
  }

  return {
    exportState(): string {
      // Compact: indentation would make a large planner's file a fifth larger for no reader.
      return JSON.stringify(exportDocument());
    },

    exportPieces(): Iterable<string> {
      return jsonPieces(exportDocument(), EXPORT_PIECE_CHARS);
    },

    async importState(text: string): Promise<ImportResult> {
      if (typeof text !== "string") return "invalid";
      if (text.length > IMPORT_MAX_CHARS) return "too-large";
      const start = performance.now();
      let parsed: unknown;
      try {
        parsed = JSON.parse(text);
      } catch {
        return "invalid";
      }
      reportTiming("import.parse", performance.now() - start);
      return importParsed(parsed);
    },

    importDocument(parsed: unknown): Promise<ImportResult> {
      return importParsed(parsed);
    },
    async resetAll(): Promise<boolean> {
      if ((await signedInUserId()) !== null) return false;
      await googlePullIdle();
      const snapshot = dataOf();
      const now = nowIso();
      const next: AppData = {
        ...snapshot,
        schemaVersion: SCHEMA_VERSION,
        profile: { name: snapshot.profile.name, createdAt: now },
        settings: { ...(structuredClone(DEFAULT_SETTINGS) as Settings), id: "singleton" },
        spheres: presetSphereRecords(snapshot.locale, now).map((s) => asRecord(s)),
        ...emptyTables(),
      };
      ctx.commit(next);
      try {
        const stamp = await rewriteAllTables(next, { clean: true, keepLinks: false, clearAgent: true });
        ctx.commit({
          settings: { ...ctx.get().settings, updatedAt: stamp.updatedAt, dirty: stamp.dirty, syncedAt: null },
          spheres: ctx.get().spheres.map((s) => ({ ...s, dirty: false, syncedAt: null })),
        });
      } catch (error) {
        console.error("[store] reset failed", error instanceof RewriteError ? error.message : errorDetail(error));
        ctx.commit(snapshot);
        return false;
      }
      // Only once the tables hold the fresh start: a failed reset changes nothing.
      clearOnboardingFlags();
      await endTour().catch(() => undefined);
      await wipeGoogle();
      return true;
    },
  };
}
