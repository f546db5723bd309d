// The stored link to a Google account (one synced row) and the local Google
// state (a key/value table that never leaves the device). All reads and
// writes go straight to the database and are awaited: the link decides
// whether tokens may be taken, so it must not lag behind in memory.
import { and, eq, like, ne, notLike, sql } from "drizzle-orm";

import { getDb, googleCalendarState, googleLinks, initDb, tombstonePatch } from "@/db";
import { nowIso } from "@/lib/day";
import type { GoogleClientKind } from "@/types/records";

export const GOOGLE_LINK_ID = "google";
export const LEGACY_TOKENS_KEY = "tokens";
export const EXPIRED_KEY = "expired";
export const PULL_CURSOR_PREFIX = "pull_cursor:";
export const OWED_PREFIX = "owed:";
export const REFUSED_PREFIX = "refused:";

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
  await (
    await db()
  )
    .insert(googleCalendarState)
    .values({ key, value: text })
    .onConflictDoUpdate({ target: googleCalendarState.key, set: { value: text } })
    .run();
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

/**
 * Sign-out: forgets the cursors and the expiry mark, keeps the legacy record
 * and the changes Google has not confirmed yet. Those are the user's edits:
 * they go out once the account (and with it the link) is back.
 */
export async function clearGoogleStateOnSignOut(): Promise<void> {
  await (
    await db()
  )
    .delete(googleCalendarState)
    .where(and(ne(googleCalendarState.key, LEGACY_TOKENS_KEY), notLike(googleCalendarState.key, `${OWED_PREFIX}%`), notLike(googleCalendarState.key, `${REFUSED_PREFIX}%`)))
    .run();
}

export const getPullCursor = (calendarId: string) => readState<PullCursor>(PULL_CURSOR_PREFIX + calendarId);
export const setPullCursor = (calendarId: string, cursor: PullCursor) => writeState(PULL_CURSOR_PREFIX + calendarId, cursor);

/**
 * A change of one block that Google has not confirmed yet. `n` names one
 * request: a newer request for the same debt replaces the record, and a job
 * that finishes an older one leaves the newer record alone. A block owes at
 * most one push (its newest state) and one delete per event it leaves behind:
 * moving a block to another calendar owes the old event's delete and the new
 * event's insert side by side. A delete keeps the event's address, since the
 * row may be gone, or point elsewhere, before it is sent.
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
  /** What the user called the block, for telling them when Google refuses the change. */
  title?: string | null;
}

export interface OwedEntry {
  key: string;
  blockId: string;
  owed: OwedPush;
}

/** The debt of a block's newest state. */
export const pushKey = (blockId: string) => OWED_PREFIX + blockId;
/** The debt of deleting one event of a block (event id empty: the one the block's row names when it is sent). */
export const deleteKey = (blockId: string, eventId: string | null | undefined) => `${OWED_PREFIX}${blockId}/${eventId ?? ""}`;

function blockOfKey(key: string): string {
  const rest = key.slice(OWED_PREFIX.length);
  const slash = rest.indexOf("/");
  return slash < 0 ? rest : rest.slice(0, slash);
}

const owedN = sql`json_extract(${googleCalendarState.value}, '$.n')`;

export async function readOwedPushes(): Promise<OwedEntry[]> {
  const rows = await (
    await db()
  )
    .select()
    .from(googleCalendarState)
    .where(like(googleCalendarState.key, `${OWED_PREFIX}%`));
  const out: OwedEntry[] = [];
  for (const row of rows) {
    try {
      out.push({ key: row.key, blockId: blockOfKey(row.key), owed: JSON.parse(row.value) as OwedPush });
    } catch {
      // An unreadable record cannot name what to send; it is dropped below by the next write of that debt.
    }
  }
  return out;
}

export const readOwed = (key: string) => readState<OwedPush>(key);
export const writeOwed = (key: string, owed: OwedPush) => writeState(key, owed);

/** Rewrites the record only while it still stands for request `n`. */
export async function replaceOwed(key: string, n: string, owed: OwedPush): Promise<void> {
  await (
    await db()
  )
    .update(googleCalendarState)
    .set({ value: JSON.stringify(owed) })
    .where(and(eq(googleCalendarState.key, key), eq(owedN, n)))
    .run();
}

/** Ends request `n`; a newer request recorded meanwhile stays owed. */
export async function settleOwed(key: string, n: string): Promise<void> {
  await (
    await db()
  )
    .delete(googleCalendarState)
    .where(and(eq(googleCalendarState.key, key), eq(owedN, n)))
    .run();
}

/**
 * An event whose change Google refused for good: the next pull of its
 * calendar reads it again, so that the block takes Google's version.
 */
export interface RefusedEvent {
  calendarId: string;
  googleEventId: string;
}

export const writeRefused = (blockId: string, refused: RefusedEvent) => writeState(REFUSED_PREFIX + blockId, refused);
export const clearRefused = (blockId: string) => deleteState(REFUSED_PREFIX + blockId);

export async function readRefused(): Promise<Map<string, RefusedEvent>> {
  const rows = await (
    await db()
  )
    .select()
    .from(googleCalendarState)
    .where(like(googleCalendarState.key, `${REFUSED_PREFIX}%`));
  const out = new Map<string, RefusedEvent>();
  for (const row of rows) {
    try {
      out.set(row.key.slice(REFUSED_PREFIX.length), JSON.parse(row.value) as RefusedEvent);
    } catch {
      // Unreadable: nothing to read again.
    }
  }
  return out;
}
