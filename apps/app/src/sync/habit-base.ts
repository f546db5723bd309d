// The check-in days of each habit as this device last synced them, with the
// instant of that version: the base a local change of the habit is made on.
// Kept in the sync bookkeeping (`sync_state`), one key per habit, written
// whenever a version of the habit reaches or comes from the server. Each
// pushed version of a habit carries its base inside its ciphertext, so that a
// device receiving it can tell a day the sender un-checked from a day the
// sender never saw (see `mergeBaseOf`).
import { inArray, sql } from "drizzle-orm";

import { syncState } from "@/db/schema";

import type { SyncContext } from "./context";

const PREFIX = "habit_synced:";
// SQLite binds at most 32,766 values in one statement; two per key written.
const PER_STATEMENT = 500;

/** A synced version of a habit: its instant (canonical) and its check-in days. */
export interface HabitBase {
  at: string;
  days: string[];
}

/** The field of a habit's row plaintext that carries the base it was made on. */
export const BASE_FIELD = "checkInsBase";

/** A base as stored or carried, or null when it is absent or malformed. */
export function readBase(value: unknown): HabitBase | null {
  if (!value || typeof value !== "object") return null;
  const { at, days } = value as { at?: unknown; days?: unknown };
  if (typeof at !== "string" || Number.isNaN(Date.parse(at)) || !Array.isArray(days)) return null;
  return { at, days: days.filter((d): d is string => typeof d === "string") };
}

/**
 * The common ancestor of two versions of a habit made on the bases `ours` and
 * `theirs`: the server's versions follow one another, so both versions descend
 * from the older of the two bases, and whatever happened between the two is
 * known to the side with the newer one. Null when either base is unknown (a
 * version from before bases were kept): the merge then keeps every day.
 */
export function mergeBaseOf(ours: HabitBase | null, theirs: HabitBase | null): string[] | null {
  if (!ours || !theirs) return null;
  return Date.parse(theirs.at) < Date.parse(ours.at) ? theirs.days : ours.days;
}

/** The base of each habit that has one; habits without one are absent. */
export async function habitBases(ids: readonly string[], ctx: SyncContext): Promise<Map<string, HabitBase>> {
  const out = new Map<string, HabitBase>();
  for (let i = 0; i < ids.length; i += PER_STATEMENT) {
    const keys = ids.slice(i, i + PER_STATEMENT).map((id) => PREFIX + id);
    const rows = await ctx.db().select().from(syncState).where(inArray(syncState.key, keys)).all();
    for (const row of rows) {
      let base: HabitBase | null = null;
      try {
        base = readBase(JSON.parse(row.value));
      } catch {
        // An unreadable base counts as none: the merge keeps every day.
      }
      if (base) out.set(row.key.slice(PREFIX.length), base);
    }
  }
  return out;
}

/** A synced version of each habit (`at` canonical) becomes its base; a tombstone's base goes. */
export async function recordHabitBases(versions: readonly { id: string; at: string; checkIns: unknown; deletedAt: unknown }[], ctx: SyncContext): Promise<void> {
  const live = versions.filter((v) => v.deletedAt == null);
  const gone = versions.filter((v) => v.deletedAt != null).map((v) => PREFIX + v.id);
  for (let i = 0; i < live.length; i += PER_STATEMENT) {
    const values = live.slice(i, i + PER_STATEMENT).map((v) => ({
      key: PREFIX + v.id,
      value: JSON.stringify({ at: v.at, days: Array.isArray(v.checkIns) ? v.checkIns.filter((d) => typeof d === "string") : [] }),
    }));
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

/** Forgets every base (the device's data changes hands or is wiped). */
export async function clearHabitBases(ctx: SyncContext): Promise<void> {
  await ctx
    .db()
    .delete(syncState)
    .where(sql`substr(${syncState.key}, 1, ${PREFIX.length}) = ${PREFIX}`)
    .run();
}
