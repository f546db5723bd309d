// The check-in log of each habit: for every day ever checked or un-checked, the
// last change of that day and its instant. Two versions of a habit made apart
// on two devices merge day by day, the later change of each day winning, so an
// un-check made after a check sticks and a check made on one device is never
// dropped because another device did not know of it.
//
// The device keeps the log as last synced in its sync bookkeeping
// (`sync_state`, one key per habit), and every pushed version of a habit
// carries its whole log inside its ciphertext: the server keeps only the
// newest version of a row, so a version another device never saw can be
// replaced there, and only the logs still carry what it changed.
import { inArray, sql } from "drizzle-orm";

import { syncState } from "@/db/schema";

import type { SyncContext } from "./context";

/** The last change of one day: checked or not, and when. */
export interface DayMark {
  on: boolean;
  /** Canonical instant. */
  at: string;
}

export type CheckInLog = Record<string, DayMark>;

/** The field of a habit's row plaintext that carries its log. */
export const LOG_FIELD = "checkInLog";

const PREFIX = "habit_synced:";
// SQLite binds at most 32,766 values in one statement; two per key written.
const PER_STATEMENT = 500;

const ms = (at: string): number => Date.parse(at);

/** A log as stored or carried, or null when it is absent or malformed. */
export function readLog(value: unknown): CheckInLog | null {
  if (!value || typeof value !== "object" || Array.isArray(value)) return null;
  const log: CheckInLog = {};
  for (const [day, mark] of Object.entries(value as Record<string, unknown>)) {
    const { on, at } = (mark ?? {}) as { on?: unknown; at?: unknown };
    if (typeof on !== "boolean" || typeof at !== "string" || Number.isNaN(ms(at))) return null;
    log[day] = { on, at };
  }
  return log;
}

/**
 * The log of a version of a habit: the log it was made on, and every day its
 * check-ins add or drop against it, stamped with the version's instant. A
 * change is never stamped before the mark it replaces: an un-check made after
 * seeing a check wins over it whatever the two devices' clocks say.
 */
export function versionLog(base: CheckInLog | null, checkIns: unknown, at: string): CheckInLog {
  const log: CheckInLog = { ...base };
  const days = new Set(Array.isArray(checkIns) ? checkIns.filter((d): d is string => typeof d === "string") : []);
  const stamp = (day: string, on: boolean) => {
    const before = log[day];
    const after = before && ms(before.at) >= ms(at) ? new Date(ms(before.at) + 1).toISOString() : at;
    log[day] = { on, at: after };
  };
  for (const day of days) if (!log[day]?.on) stamp(day, true);
  for (const [day, mark] of Object.entries(log)) if (mark.on && !days.has(day)) stamp(day, false);
  return log;
}

/** Day by day, the later change wins; on a tie the day stays checked. */
export function mergeLogs(a: CheckInLog, b: CheckInLog): CheckInLog {
  const out: CheckInLog = { ...a };
  for (const [day, mark] of Object.entries(b)) {
    const mine = out[day];
    if (!mine || ms(mark.at) > ms(mine.at) || (ms(mark.at) === ms(mine.at) && mark.on && !mine.on)) out[day] = mark;
  }
  return out;
}

/** The checked days of a log, in order. */
export function checkedDays(log: CheckInLog): string[] {
  return Object.keys(log)
    .filter((day) => log[day].on)
    .sort();
}

/** The log of each habit that has one; habits without one are absent. */
export async function habitLogs(ids: readonly string[], ctx: SyncContext): Promise<Map<string, CheckInLog>> {
  const out = new Map<string, CheckInLog>();
  for (let i = 0; i < ids.length; i += PER_STATEMENT) {
    const keys = ids.slice(i, i + PER_STATEMENT).map((id) => PREFIX + id);
    const rows = await ctx.db().select().from(syncState).where(inArray(syncState.key, keys)).all();
    for (const row of rows) {
      let log: CheckInLog | null = null;
      try {
        log = readLog(JSON.parse(row.value));
      } catch {
        // An unreadable log counts as none: the habit's days are taken as they are.
      }
      if (log) out.set(row.key.slice(PREFIX.length), log);
    }
  }
  return out;
}

/** Stores the log each habit was last synced with; null (a tombstone) forgets it. */
export async function recordHabitLogs(entries: readonly { id: string; log: CheckInLog | null }[], ctx: SyncContext): Promise<void> {
  const live = entries.filter((e): e is { id: string; log: CheckInLog } => e.log !== null);
  const gone = entries.filter((e) => e.log === null).map((e) => PREFIX + e.id);
  for (let i = 0; i < live.length; i += PER_STATEMENT) {
    const values = live.slice(i, i + PER_STATEMENT).map((e) => ({ key: PREFIX + e.id, value: JSON.stringify(e.log) }));
    await ctx
      .db()
      .insert(syncState)
      .values(values)
      .onConflictDoUpdate({ target: syncState.key, set: { value: sql`excluded.value` } })
      .run();
  }
  for (let i = 0; i < gone.length; i += PER_STATEMENT)
    await ctx
      .db()
      .delete(syncState)
      .where(inArray(syncState.key, gone.slice(i, i + PER_STATEMENT)))
      .run();
}

/** Forgets every log (the device's data changes hands or is wiped). */
export async function clearHabitLogs(ctx: SyncContext): Promise<void> {
  await ctx
    .db()
    .delete(syncState)
    .where(sql`substr(${syncState.key}, 1, ${PREFIX.length}) = ${PREFIX}`)
    .run();
}
