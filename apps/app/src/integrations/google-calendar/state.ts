// The stored link to a Google account (one synced row) and the local Google
// state (a key/value table that never leaves the device). All reads and
// writes go straight to the database and are awaited: the link decides
// whether tokens may be taken, so it must not lag behind in memory.
import { and, eq, like, ne, sql } from "drizzle-orm";

import { getDb, googleCalendarState, googleLinks, initDb, tombstonePatch } from "@/db";
import { nowIso } from "@/lib/day";
import type { GoogleClientKind } from "@/types/records";

export const GOOGLE_LINK_ID = "google";
export const LEGACY_TOKENS_KEY = "tokens";
export const EXPIRED_KEY = "expired";
export const PULL_CURSOR_PREFIX = "pull_cursor:";
export const OWED_PREFIX = "owed:";

export interface StoredLink {
  email: string;
  client: GoogleClientKind;
  refreshToken: string;
  updatedAt: string;
}

export interface LegacyTokens {
  email?: string;
  refreshToken?: string;
  grantExpired?: boolean;
  native?: boolean;
}

export interface PullCursor {
  syncToken?: string;
  version?: number;
}

async function db() {
  await initDb();
  return getDb();
}

export async function getGoogleLink(): Promise<StoredLink | null> {
  const rows = await (await db()).select().from(googleLinks).where(eq(googleLinks.id, GOOGLE_LINK_ID));
  const row = rows[0];
  if (!row || row.deletedAt || !row.refreshToken) return null;
  return { email: row.googleEmail, client: row.client, refreshToken: row.refreshToken, updatedAt: row.updatedAt };
}

export async function writeGoogleLink(email: string, client: GoogleClientKind, refreshToken: string): Promise<void> {
  const at = nowIso();
  await (
    await db()
  )
    .insert(googleLinks)
    .values({ id: GOOGLE_LINK_ID, googleEmail: email, client, refreshToken, createdAt: at, updatedAt: at, dirty: true })
    .onConflictDoUpdate({
      target: googleLinks.id,
      // createdAt stays; a tombstone comes back to life.
      set: { googleEmail: email, client, refreshToken, updatedAt: at, deletedAt: null, dirty: true },
    })
    .run();
}

export async function tombstoneGoogleLink(): Promise<void> {
  await (await db()).update(googleLinks).set(tombstonePatch(googleLinks)).where(eq(googleLinks.id, GOOGLE_LINK_ID)).run();
}

export async function deleteGoogleLinks(): Promise<void> {
  await (await db()).delete(googleLinks).run();
}

async function readState<T>(key: string): Promise<T | null> {
  const rows = await (await db()).select().from(googleCalendarState).where(eq(googleCalendarState.key, key));
  const text = rows[0]?.value;
  if (!text) return null;
  try {
    return JSON.parse(text) as T;
  } catch {
    return null;
  }
}

async function writeState(key: string, value: unknown): Promise<void> {
  const text = JSON.stringify(value);
  await (await db()).insert(googleCalendarState).values({ key, value: text }).onConflictDoUpdate({ target: googleCalendarState.key, set: { value: text } }).run();
}

async function deleteState(key: string): Promise<void> {
  await (await db()).delete(googleCalendarState).where(eq(googleCalendarState.key, key)).run();
}

export const getLegacyTokens = () => readState<LegacyTokens>(LEGACY_TOKENS_KEY);
export const clearLegacyTokens = () => deleteState(LEGACY_TOKENS_KEY);

/** Marks this version of the link as gone; a later write of the link ends the mark by itself. */
export const markLinkExpired = (link: StoredLink) => writeState(EXPIRED_KEY, link.updatedAt);

export async function isLinkExpired(link: StoredLink): Promise<boolean> {
  return (await readState<string>(EXPIRED_KEY)) === link.updatedAt;
}

export async function clearAllGoogleState(): Promise<void> {
  await (await db()).delete(googleCalendarState).run();
}

export async function clearGoogleStateKeepLegacy(): Promise<void> {
  await (await db()).delete(googleCalendarState).where(ne(googleCalendarState.key, LEGACY_TOKENS_KEY)).run();
}

export const getPullCursor = (calendarId: string) => readState<PullCursor>(PULL_CURSOR_PREFIX + calendarId);
export const setPullCursor = (calendarId: string, cursor: PullCursor) => writeState(PULL_CURSOR_PREFIX + calendarId, cursor);


/**
 * A change of one block that Google has not confirmed yet. `n` names one
 * request: a newer request for the same block replaces the record, and a
 * job that finishes an older one leaves the newer record alone. A delete
 * keeps the event's address, since the row may be gone before it is sent.
 */
export interface OwedPush {
  kind: "push" | "delete";
  n: string;
  attempts: number;
  /** Not to be tried before this time (ms), except just before a pull. */
  due: number;
  /** Google itself asked for the wait (Retry-After): not even a pull tries before `due`. */
  hold?: boolean;
  calendarId?: string | null;
  googleEventId?: string | null;
  isRecurring?: boolean;
  recurrenceRule?: string | null;
}

const owedKey = (blockId: string) => OWED_PREFIX + blockId;
const owedN = sql`json_extract(${googleCalendarState.value}, '$.n')`;

export async function readOwedPushes(): Promise<Map<string, OwedPush>> {
  const rows = await (await db()).select().from(googleCalendarState).where(like(googleCalendarState.key, `${OWED_PREFIX}%`));
  const out = new Map<string, OwedPush>();
  for (const row of rows) {
    try {
      out.set(row.key.slice(OWED_PREFIX.length), JSON.parse(row.value) as OwedPush);
    } catch {
      // An unreadable record cannot name what to send; it is dropped below by the next write of that block.
    }
  }
  return out;
}

export const readOwedPush = (blockId: string) => readState<OwedPush>(owedKey(blockId));
export const writeOwedPush = (blockId: string, owed: OwedPush) => writeState(owedKey(blockId), owed);

/** Rewrites the record only while it still stands for request `n`. */
export async function replaceOwedPush(blockId: string, n: string, owed: OwedPush): Promise<void> {
  await (await db())
    .update(googleCalendarState)
    .set({ value: JSON.stringify(owed) })
    .where(and(eq(googleCalendarState.key, owedKey(blockId)), eq(owedN, n)))
    .run();
}

/** Ends request `n`; a newer request recorded meanwhile stays owed. */
export async function settleOwedPush(blockId: string, n: string): Promise<void> {
  await (await db())
    .delete(googleCalendarState)
    .where(and(eq(googleCalendarState.key, owedKey(blockId)), eq(owedN, n)))
    .run();
}
