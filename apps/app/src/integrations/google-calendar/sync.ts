// Two-way sync of the blocks of linked calendars. Push: right after the store
// changes such a block, the change goes to Google as an insert, patch or
// delete. Pull: the events that changed in each linked Google calendar since
// the last pull become block rows, written straight to the database (the
// caller reloads the store). A block changed in the app since it last
// matched Google wins over Google's copy.
import { and, asc, eq, isNotNull, isNull, or, sql } from "drizzle-orm";

import { blocks as blocksTable, calendars as calendarsTable, flushDb, getDb, initDb, tombstonePatch } from "@/db";
import { nowIso, uid } from "@/lib/day";
import { getNotificationPrefs } from "@/lib/prefs";
import { blockRuleText, deviceZone, isExpandableSeries, mergeRecurrence, needsInstances, planDuplicateCleanup, withExdate, withInstances, type BlockPatch } from "@/schedule";
import { newGoogleEventId } from "@/store/google-push";
import { isHandingOver, pushesHandingOver } from "@/store/seams";
import type { Block, Calendar } from "@/types/records";

import { deleteEvent, getEvent, insertEvent, listEvents, listInstances, updateEvent, type GoogleEvent } from "./api";
import { getValidGoogleAccessToken } from "./auth";
import { isGoogleCalendarConfigured } from "./config";
import { GoogleApiError, GoogleAuthExpiredError, GoogleSyncTokenInvalidError } from "./errors";
import { decidePullAction, decidePushAction, fromGoogleEvent, importedBlockId, isLocallyChanged, occurrenceKey, remindersFromPrefs, toGoogleEventInput } from "./rules";
import {
  clearRefused,
  deleteKey,
  getPullCursor,
  pushKey,
  readOwed,
  readOwedPushes,
  readRefused,
  replaceOwed,
  setPullCursor,
  settleOwed,
  writeOwed,
  writeRefused,
  type OwedPush,
} from "./state";

export const PULL_LOOKBACK_MS = 30 * 86_400_000;
export const INSTANCE_HORIZON_MS = 180 * 86_400_000;
export const INSTANCE_WINDOW_MS = 365 * 86_400_000;
/** Calendar still there? Asked before every this-many events of a pull. */
export const CALENDAR_CHECK_EVERY = 50;
/**
 * At most this many occurrences are stored for one imported series. An
 * unbounded hourly or minutely rule would otherwise put hundreds of
 * thousands of instants into one row.
 */
export const MAX_STORED_INSTANCES = 5_000;
const CURSOR_VERSION = 2;

export interface LinkFields {
  googleEventId: string;
  googleUpdatedAt: string;
}

async function db() {
  await initDb();
  return getDb();
}

async function liveCalendar(id: string): Promise<Calendar | null> {
  const rows = await (
    await db()
  )
    .select()
    .from(calendarsTable)
    .where(and(eq(calendarsTable.id, id), isNull(calendarsTable.deletedAt)));
  return (rows[0] as Calendar | undefined) ?? null;
}

async function liveBlock(id: string): Promise<Block | null> {
  const rows = await (
    await db()
  )
    .select()
    .from(blocksTable)
    .where(and(eq(blocksTable.id, id), isNull(blocksTable.deletedAt)));
  return (rows[0] as Block | undefined) ?? null;
}

async function patchBlock(id: string, patch: BlockPatch): Promise<void> {
  await (
    await db()
  )
    .update(blocksTable)
    .set({ ...patch, dirty: true } as never)
    .where(and(eq(blocksTable.id, id), isNull(blocksTable.deletedAt)))
    .run();
}

/**
 * Whether a change of the block is on its way to Google (asked for by the
 * store, being written down as owed, or in its queue). Its write may still
 * wait in the store's queue of changes, so the row alone cannot tell.
 */
function pushPending(blockId: string): boolean {
  return queues.has(blockId) || startingBlocks.has(blockId) || isHandingOver(blockId);
}

/**
 * Sends a pull's write of a row now, in this turn, and only if no change of
 * the block is on its way and the row is still the one the pull read: the
 * user may have changed the block since, and then that edit wins, whole, and
 * goes to Google with its push. The check and the sending happen in one
 * turn, so no edit of the user's falls between them; the caller builds the
 * patch (and its stamp) in that turn too. False when the row was left alone.
 */
function writeIfUnchanged(block: Block, values: Record<string, unknown>): Promise<boolean> {
  if (pushPending(block.id)) return Promise.resolve(false);
  const query = getDb()
    .update(blocksTable)
    .set(values as never)
    .where(and(eq(blocksTable.id, block.id), isNull(blocksTable.deletedAt), eq(blocksTable.updatedAt, block.updatedAt)))
    .returning({ id: blocksTable.id });
  // `then` called here, not through `await`: the query builder is a lazy thenable and sends its statement when asked.
  return new Promise<boolean>((resolve, reject) => {
    query.then((rows) => resolve(rows.length > 0), reject);
  });
}

const patchIfUnchanged = (block: Block, patch: BlockPatch) => writeIfUnchanged(block, { ...patch, dirty: true });
const tombstoneIfUnchanged = (block: Block) => writeIfUnchanged(block, tombstonePatch(blocksTable) as Record<string, unknown>);

/**
 * The time a pull stamps on a row it rewrites: a millisecond before now, so
 * that an edit the user makes from now on (its write lands after the pull's)
 * is always later than the stamp and counts as a change Google has not seen.
 * Never earlier than the row's own time.
 */
function pullStamp(block: Block): string {
  const own = Date.parse(block.updatedAt);
  return new Date(Math.max(Date.now() - 1, Number.isFinite(own) ? own + 1 : 0)).toISOString();
}

/** The fields a rewrite by the pull adds: a row still matching Google keeps matching it. */
function touch(block: Block): BlockPatch {
  const now = pullStamp(block);
  return isLocallyChanged(block) ? { updatedAt: now } : { updatedAt: now, googleUpdatedAt: now };
}

// ---- push ----

/**
 * Stores that Google now holds the block as it was sent. Only the link
 * fields are written, into the row as it is now: the user may have edited
 * the block again while the request was out, and setting its `updatedAt`
 * back would let the next pull overwrite that newer edit. A row that has
 * meanwhile moved on to another event (moved to another calendar) is left.
 */
async function recordPush(block: Block, eventId: string): Promise<void> {
  await flushDb();
  await (
    await db()
  )
    .update(blocksTable)
    .set({
      googleEventId: eventId,
      googleUpdatedAt: block.updatedAt,
      updatedAt: sql`max(${blocksTable.updatedAt}, ${block.updatedAt})`,
      dirty: true,
    } as never)
    // A tombstone too: a delete queued behind this insert may need the event id.
    .where(and(eq(blocksTable.id, block.id), or(isNull(blocksTable.googleEventId), eq(blocksTable.googleEventId, eventId))))
    .run();
}

/** A row from before event ids were chosen up front gets one before its first insert leaves. */
async function nameEvent(block: Block): Promise<string> {
  const id = newGoogleEventId();
  await (
    await db()
  )
    .update(blocksTable)
    .set({ googleEventId: id } as never)
    .where(and(eq(blocksTable.id, block.id), isNull(blocksTable.googleEventId)))
    .run();
  const row = await anyBlock(block.id);
  return row?.googleEventId ?? id;
}

/** A refusal made from an answer Google gave on another request. */
function goneError(calendarId: string, eventId: string): GoogleApiError {
  return new GoogleApiError("GET", `/calendars/${encodeURIComponent(calendarId)}/events/${encodeURIComponent(eventId)}`, 410, "");
}

/**
 * Inserts the block's event under its own id. A 409 means an earlier insert
 * of this very block reached Google though its answer did not come back: the
 * event is there, and is brought to the block's present state.
 */
async function insertOnce(token: string, googleId: string, block: Block, eventId: string): Promise<GoogleEvent> {
  const body = toGoogleEventInput(block, deviceZone());
  if (!block.allDay) {
    const reminders = remindersFromPrefs(getNotificationPrefs());
    if (reminders) body.reminders = reminders;
  }
  try {
    return await insertEvent(token, googleId, { ...body, id: eventId });
  } catch (error) {
    if (!(error instanceof GoogleApiError) || error.status !== 409) throw error;
  }
  const existing = await getEvent(token, googleId, eventId);
  // Deleted in Google since: the block stays, as an app block.
  if (existing.status === "cancelled") throw goneError(googleId, eventId);
  return updateEvent(token, googleId, eventId, toGoogleEventInput(block, deviceZone()));
}

/** "waiting": an occurrence whose series Google does not have yet; it stays owed until the series' insert sends it. */
async function sendBlock(block: Block, token: string, onPatch?: (link: LinkFields) => void): Promise<"done" | "waiting"> {
  const action = decidePushAction(block);
  if (action === "skip" || !block.calendarId) return "done";
  const calendar = await liveCalendar(block.calendarId);
  if (!calendar?.googleCalendarId) return "done";
  const googleId = calendar.googleCalendarId;
  let event: GoogleEvent;
  if (block.seriesId) {
    const master = await liveBlock(block.seriesId);
    // Google's series must be the app's before its instance is looked up by the app's occurrence start.
    if (master && master.calendarId && decidePushAction(master) !== "skip") return "waiting";
    if (!master?.googleEventId || !block.originalStart) return "done";
    let instanceId = block.googleEventId;
    if (!instanceId) {
      const [first] = await listInstances(token, googleId, master.googleEventId, { originalStart: block.originalStart });
      instanceId = first?.id ?? null;
      if (!instanceId) return "done";
      // Known before the patch leaves: a refusal of it can still read Google's version of this instance.
      await (
        await db()
      )
        .update(blocksTable)
        .set({ googleEventId: instanceId } as never)
        .where(and(eq(blocksTable.id, block.id), isNull(blocksTable.googleEventId)))
        .run();
    }
    event = await updateEvent(token, googleId, instanceId, toGoogleEventInput(block, master.timeZone || deviceZone()));
  } else if (action === "create") {
    event = await insertOnce(token, googleId, block, block.googleEventId ?? (await nameEvent(block)));
  } else {
    event = await updateEvent(token, googleId, block.googleEventId!, toGoogleEventInput(block, deviceZone()));
  }
  await recordPush(block, event.id);
  onPatch?.({ googleEventId: event.id, googleUpdatedAt: block.updatedAt });
  if (block.isRecurring && !block.seriesId) {
    await flushDb();
    const overrides = (await (
      await db()
    )
      .select()
      .from(blocksTable)
      .where(and(eq(blocksTable.seriesId, block.id), isNull(blocksTable.deletedAt)))) as Block[];
    const owed = new Set((await readOwedPushes()).map((e) => e.key));
    // Occurrences that waited for this series go now, each in its own queue and
    // owed on its own: one that fails is retried like any push.
    for (const o of overrides) {
      const key = pushKey(o.id);
      if (!(owed.has(key) || (action === "create" && !o.googleEventId))) continue;
      if (!owed.has(key)) await owe(key, { kind: "push" });
      void enqueue(o.id, key, () => runOwed(key, o.id)).catch(() => undefined);
    }
  }
  return "done";
}

// ---- owed pushes ----
//
// Every push and delete is first written down as owed (in the local Google
// state, so it outlives a restart and a sign-out) and then run in the queue of
// its block: two requests for one block never overlap, so an edit made while
// the insert is still out patches the event that insert made instead of
// inserting another. A push that Google refuses for a passing reason stays
// owed and is tried again after a growing, jittered wait (or Google's own
// Retry-After), and in any case before each pull, so the pull never meets a
// block that is ahead of Google only because a request got lost.

export const RETRY_BASE_MS = 2_000;
export const RETRY_MAX_MS = 600_000;

const queues = new Map<string, Promise<void>>();
/** Debts with a job waiting or running in their block's queue. */
const queuedKeys = new Map<string, number>();
/** Pushes between their call and their place in a queue. */
let starting = 0;
const startingBlocks = new Map<string, number>();

function startFor(blockId: string): () => void {
  starting++;
  startingBlocks.set(blockId, (startingBlocks.get(blockId) ?? 0) + 1);
  return () => {
    starting--;
    const left = (startingBlocks.get(blockId) ?? 1) - 1;
    if (left > 0) startingBlocks.set(blockId, left);
    else startingBlocks.delete(blockId);
  };
}
let retryTimer: ReturnType<typeof setTimeout> | null = null;
let retryAt = Infinity;
/**
 * The newest way to tell the store of each block that Google confirmed it:
 * a retry sent later by the timer or before a pull tells the store too.
 */
const linkListeners = new Map<string, (link: LinkFields) => void>();

function enqueue(blockId: string, key: string, job: () => Promise<void>): Promise<void> {
  queuedKeys.set(key, (queuedKeys.get(key) ?? 0) + 1);
  const run = (queues.get(blockId) ?? Promise.resolve()).then(job);
  const settled = run.catch(() => {});
  queues.set(blockId, settled);
  void settled.then(() => {
    const left = (queuedKeys.get(key) ?? 1) - 1;
    if (left > 0) queuedKeys.set(key, left);
    else queuedKeys.delete(key);
    if (queues.get(blockId) === settled) queues.delete(blockId);
  });
  return run;
}

/** The wait before try number `attempts` + 1: doubling from 2 s up to 10 min, with the upper half jittered. */
export function retryDelay(attempts: number, retryAfterMs: number | undefined, random: () => number = Math.random): number {
  const ceiling = Math.min(RETRY_MAX_MS, RETRY_BASE_MS * 2 ** Math.min(attempts, 20));
  const backoff = Math.round(ceiling / 2 + (ceiling / 2) * random());
  return retryAfterMs === undefined ? backoff : Math.max(backoff, retryAfterMs);
}

type Outcome = "retry" | "keep" | "gone" | "refused";

/** What a failed push means: passing (try again later), waiting for the user (reconnect), or final. */
function outcomeOf(error: unknown): Outcome {
  if (error instanceof GoogleAuthExpiredError) return "keep";
  if (error instanceof GoogleApiError) {
    if (error.isRateLimit || error.status >= 500 || error.status === 401 || error.status === 408) return "retry";
    if (error.status === 404 || error.status === 410) return "gone";
    return "refused";
  }
  return "retry";
}

function armRetry(at: number): void {
  if (at >= retryAt) return;
  if (retryTimer !== null) clearTimeout(retryTimer);
  retryAt = at;
  retryTimer = setTimeout(
    () => {
      retryTimer = null;
      retryAt = Infinity;
      void drainOwedPushes();
    },
    Math.max(0, at - Date.now()),
  );
}

/** "waiting" when no token can be had now (signed out of the account for a moment, or not linked): the push stays owed. */
async function withToken<T>(send: (token: string) => Promise<T>): Promise<T | "waiting"> {
  const token = await getValidGoogleAccessToken();
  if (!token) return "waiting";
  try {
    return await send(token);
  } catch (error) {
    // A token refused before its time (revoked elsewhere) is refreshed once.
    if (!(error instanceof GoogleApiError) || error.status !== 401) throw error;
    const fresh = await getValidGoogleAccessToken();
    if (!fresh) return "waiting";
    return send(fresh);
  }
}

async function anyBlock(id: string): Promise<Block | null> {
  const rows = await (await db()).select().from(blocksTable).where(eq(blocksTable.id, id));
  return (rows[0] as Block | undefined) ?? null;
}

/** Where an owed delete goes: the event it was asked for, else the one the row names in that calendar. */
async function deleteAddress(blockId: string, owed: OwedPush): Promise<{ eventId: string | null; calendarId: string | null }> {
  if (owed.googleEventId && owed.calendarId) return { eventId: owed.googleEventId, calendarId: owed.calendarId };
  // Asked for while an insert without a chosen id was out: that insert brought the id back to the row.
  const row = await anyBlock(blockId);
  const calendarId = owed.calendarId ?? row?.calendarId ?? null;
  const sameCalendar = !!row && (row.calendarId ?? null) === calendarId;
  return { eventId: owed.googleEventId ?? (sameCalendar ? row.googleEventId : null), calendarId };
}

async function sendDelete(blockId: string, owed: OwedPush, token: string): Promise<void> {
  const { eventId, calendarId } = await deleteAddress(blockId, owed);
  if (owed.isRecurring && !isExpandableSeries({ isRecurring: true, recurrenceRule: owed.recurrenceRule ?? null } as Block)) return;
  if (!eventId || !calendarId) return;
  const calendar = await liveCalendar(calendarId);
  if (!calendar?.googleCalendarId) return;
  await deleteEvent(token, calendar.googleCalendarId, eventId);
}

async function runOwed(key: string, blockId: string, onPatch?: (link: LinkFields) => void): Promise<void> {
  if (!isGoogleCalendarConfigured()) return;
  const owed = await readOwed(key);
  if (!owed) return;
  let row: Block | null = null;
  try {
    await flushDb();
    const result = await withToken(async (token) => {
      if (owed.kind === "delete") return sendDelete(blockId, owed, token);
      row = await liveBlock(blockId);
      return row ? sendBlock(row, token, onPatch ?? linkListeners.get(blockId)) : undefined;
    });
    if (result !== "waiting") await settleOwed(key, owed.n);
  } catch (error) {
    const outcome = outcomeOf(error);
    console.warn(owed.kind === "delete" ? "[google-calendar] delete push failed" : "[google-calendar] push failed", error);
    if (outcome === "gone" || outcome === "refused") {
      if (owed.kind === "push" && row) {
        if (outcome === "gone") await unlinkGoneEvent(blockId);
        else await takeGoogleVersion(row);
      } else if (owed.kind === "delete" && outcome === "refused") {
        await takeGoogleVersionOfDeleted(blockId, owed);
      }
      await settleOwed(key, owed.n);
    } else if (outcome === "retry") {
      const wait = retryDelay(owed.attempts, error instanceof GoogleApiError ? error.retryAfterMs : undefined);
      const hold = error instanceof GoogleApiError && error.retryAfterMs !== undefined;
      const due = Date.now() + wait;
      await replaceOwed(key, owed.n, { ...owed, attempts: owed.attempts + 1, due, hold });
      armRetry(due);
    }
  }
}

/**
 * The event of a block changed here is gone in Google: the block stays, as an
 * app block, as a pull that saw the deletion would leave it. A pull may never
 * report the deletion (a full re-read does not list deleted events), so the
 * push that learns of it ends the link itself.
 */
async function unlinkGoneEvent(blockId: string): Promise<void> {
  const row = await liveBlock(blockId);
  if (!row?.googleEventId || row.seriesId) return;
  const now = nowIso();
  await patchBlock(row.id, detachPatch(now, false));
  for (const o of row.isRecurring ? await overridesOf(row.id) : []) await patchBlock(o.id, detachPatch(now, false));
}

// ---- refusals ----
//
// Google refused a change for good (no right to the calendar, a body it will
// never take). Keeping the app's version would leave the two sides apart for
// ever, and the block would ignore every later change made in Google: the
// block takes Google's version instead, at the next pull, and the user is
// told once, by the block's name.

export interface PushRefusal {
  /** The block's title, or its type word when it has none. */
  title: string;
  /** update: Google's version comes back; insert: the block leaves the calendar; delete: the event comes back. */
  kind: "update" | "insert" | "delete";
}

const refusalListeners = new Set<(refusal: PushRefusal) => void>();
/** Refusals that came while nobody listened; the first listener hears them. */
const untold: PushRefusal[] = [];

/** Calls `listener` once for each refused change; returns the way to stop. */
export function onPushRefused(listener: (refusal: PushRefusal) => void): () => void {
  refusalListeners.add(listener);
  for (const r of untold.splice(0)) listener(r);
  return () => refusalListeners.delete(listener);
}

function tell(refusal: PushRefusal): void {
  if (refusalListeners.size === 0) {
    untold.push(refusal);
    return;
  }
  for (const listener of refusalListeners) {
    try {
      listener(refusal);
    } catch (error) {
      console.warn("[google-calendar] refusal listener failed", error);
    }
  }
}

const nameOf = (b: Pick<Block, "title" | "type">) => b.title?.trim() || b.type;

async function takeGoogleVersion(sent: Block): Promise<void> {
  const row = await liveBlock(sent.id);
  if (!row) return;
  if (!sent.googleUpdatedAt && !sent.seriesId) {
    // Never in Google: there is no version to take, so the block leaves the calendar.
    await patchBlock(row.id, detachPatch(nowIso(), false));
    tell({ title: nameOf(row), kind: "insert" });
    return;
  }
  const eventId = row.googleEventId ?? sent.googleEventId;
  if (eventId && row.calendarId) await writeRefused(row.id, { calendarId: row.calendarId, googleEventId: eventId });
  // Counts as matching from the refused version on, so the pull may overwrite it.
  await (
    await db()
  )
    .update(blocksTable)
    .set({ googleUpdatedAt: sql`max(coalesce(${blocksTable.googleUpdatedAt}, ''), ${sent.updatedAt})`, dirty: true } as never)
    .where(eq(blocksTable.id, row.id))
    .run();
  tell({ title: nameOf(row), kind: "update" });
}

async function takeGoogleVersionOfDeleted(blockId: string, owed: OwedPush): Promise<void> {
  const { eventId, calendarId } = await deleteAddress(blockId, owed);
  if (!eventId || !calendarId) return;
  await writeRefused(blockId, { calendarId, googleEventId: eventId });
  tell({ title: owed.title?.trim() || "free", kind: "delete" });
}

async function owe(key: string, owed: Omit<OwedPush, "n" | "attempts" | "due">): Promise<void> {
  await writeOwed(key, { ...owed, n: uid(), attempts: 0, due: 0 });
}

/**
 * Runs the owed pushes that are due (all of them before a pull, except those
 * Google asked to hold back) and resolves when they have settled, together
 * with every push still queued. Never throws.
 */
export async function drainOwedPushes(options: { beforePull?: boolean } = {}): Promise<void> {
  try {
    if (!isGoogleCalendarConfigured()) return;
    // A push the store has just asked for writes its record first: wait for that.
    while (starting > 0) await new Promise((resolve) => setTimeout(resolve, 5));
    const now = Date.now();
    const jobs: Promise<void>[] = [];
    let later = Infinity;
    for (const { key, blockId, owed } of await readOwedPushes()) {
      const waits = options.beforePull ? !!owed.hold && owed.due > now : owed.due > now;
      if (waits) {
        later = Math.min(later, owed.due);
        continue;
      }
      // A job already queued for this debt sends it anyway.
      if (!queuedKeys.has(key)) jobs.push(enqueue(blockId, key, () => runOwed(key, blockId)));
    }
    jobs.push(...queues.values());
    await Promise.allSettled(jobs);
    if (later < Infinity) armRetry(later);
  } catch (error) {
    console.warn("[google-calendar] retry of owed pushes failed", error);
  }
}

/** Resolves when no push or delete of a block is on its way. */
export async function pushesIdle(): Promise<void> {
  // One turn of the event loop lets a push the store has just asked for start.
  await new Promise((resolve) => setTimeout(resolve, 0));
  while (queues.size > 0 || starting > 0 || pushesHandingOver() > 0) {
    if (queues.size > 0) await Promise.allSettled([...queues.values()]);
    else await new Promise((resolve) => setTimeout(resolve, 5));
  }
}

export async function pushBlockToGoogle(block: Block, onPatch?: (link: LinkFields) => void): Promise<void> {
  let queued: Promise<void> | null = null;
  const started = startFor(block.id);
  try {
    if (!isGoogleCalendarConfigured() || !block.calendarId) return;
    if (decidePushAction(block) === "skip") return;
    if (onPatch) linkListeners.set(block.id, onPatch);
    const key = pushKey(block.id);
    await owe(key, { kind: "push" });
    queued = enqueue(block.id, key, () => runOwed(key, block.id, onPatch));
  } catch (error) {
    console.warn("[google-calendar] push failed", error);
  } finally {
    started();
  }
  await queued?.catch((error: unknown) => console.warn("[google-calendar] push failed", error));
}

export async function pushBlockDeletedToGoogle(block: Block): Promise<void> {
  let queued: Promise<void> | null = null;
  const started = startFor(block.id);
  try {
    if (!isGoogleCalendarConfigured()) return;
    if (block.isRecurring && !isExpandableSeries(block)) return;
    if (!block.calendarId) return;
    // No event id yet may mean an insert still on its way: the queue waits for it.
    if (!block.googleEventId && !queues.has(block.id) && !(await readOwed(pushKey(block.id)))) return;
    const key = deleteKey(block.id, block.googleEventId);
    await owe(key, {
      kind: "delete",
      calendarId: block.calendarId,
      googleEventId: block.googleEventId,
      isRecurring: block.isRecurring,
      recurrenceRule: block.recurrenceRule,
      title: nameOf(block),
    });
    queued = enqueue(block.id, key, () => runOwed(key, block.id));
  } catch (error) {
    console.warn("[google-calendar] delete push failed", error);
  } finally {
    started();
  }
  await queued?.catch((error: unknown) => console.warn("[google-calendar] delete push failed", error));
}

// ---- pull ----

async function fetchChanges(token: string, googleId: string, syncToken: string | undefined, now: number): Promise<{ events: GoogleEvent[]; nextSyncToken?: string }> {
  const events: GoogleEvent[] = [];
  let nextSyncToken: string | undefined;
  let pageToken: string | undefined;
  do {
    const page = await listEvents(token, googleId, syncToken ? { syncToken, pageToken } : { timeMin: new Date(now - PULL_LOOKBACK_MS).toISOString(), pageToken });
    events.push(...(page.items ?? []));
    if (page.nextSyncToken) nextSyncToken = page.nextSyncToken;
    pageToken = page.nextPageToken;
  } while (pageToken);
  return { events, nextSyncToken };
}

/** The changes since the cursor; `full` when they are the whole listing (first pull, no cursor, or a rejected sync token). */
async function fetchAllChanges(token: string, googleId: string, syncToken: string | undefined, now: number) {
  try {
    return { ...(await fetchChanges(token, googleId, syncToken, now)), full: !syncToken };
  } catch (error) {
    // An expired token means one full re-read; a second refusal is a real failure.
    if (!(error instanceof GoogleSyncTokenInvalidError) || !syncToken) throw error;
    return { ...(await fetchChanges(token, googleId, undefined, now)), full: true };
  }
}

/** Events of blocks this device deleted and whose delete Google has not confirmed yet. */
async function eventsOwedForDelete(): Promise<Set<string>> {
  const out = new Set<string>();
  for (const { blockId, owed } of await readOwedPushes()) {
    if (owed.kind !== "delete") continue;
    const { eventId } = await deleteAddress(blockId, owed);
    if (eventId) out.add(eventId);
  }
  return out;
}

/**
 * Whether a full listing from `timeMin` on must contain the block's event:
 * a single event that ended earlier, or a series bounded by UNTIL or COUNT
 * that may have ended earlier, is left out of it by Google.
 */
function listedFrom(block: Block, timeMin: number): boolean {
  if (Date.parse(block.end) >= timeMin) return true;
  return block.isRecurring && !/(^|[;:\n])(UNTIL|COUNT)=/i.test(blockRuleText(block.recurrenceRule));
}

async function readMappedBlocks(calendarId: string): Promise<Block[]> {
  return (await (
    await db()
  )
    .select()
    .from(blocksTable)
    .where(and(isNull(blocksTable.deletedAt), isNotNull(blocksTable.googleEventId), or(eq(blocksTable.calendarId, calendarId), isNull(blocksTable.calendarId))))
    .orderBy(asc(blocksTable.createdAt))) as Block[];
}

async function overridesOf(masterId: string): Promise<Block[]> {
  return (await (
    await db()
  )
    .select()
    .from(blocksTable)
    .where(and(eq(blocksTable.seriesId, masterId), isNull(blocksTable.deletedAt)))) as Block[];
}

function detachPatch(now: string, series: boolean): BlockPatch {
  const patch: BlockPatch = { googleEventId: null, googleUpdatedAt: null, calendarId: null, updatedAt: now };
  if (series) {
    patch.seriesId = null;
    patch.originalStart = null;
  }
  return patch;
}

/**
 * The event of a block is gone: the untouched block goes with it, a changed
 * one stays as an app block. False when the user changed the block since the
 * pull read it: that edit is pushed (and learns then that the event is gone).
 */
async function endLink(b: Block, action: "delete" | "unlink", byEvent: Map<string, Block>): Promise<boolean> {
  const overrides = b.isRecurring ? await overridesOf(b.id) : [];
  if (action === "delete") {
    if (!(await tombstoneIfUnchanged(b))) return false;
    for (const o of overrides) {
      if (isLocallyChanged(o)) await patchIfUnchanged(o, detachPatch(pullStamp(o), true));
      else await tombstoneIfUnchanged(o);
    }
  } else {
    if (!(await patchIfUnchanged(b, detachPatch(pullStamp(b), false)))) return false;
    for (const o of overrides) await patchIfUnchanged(o, detachPatch(pullStamp(o), false));
  }
  for (const o of overrides) if (o.googleEventId) byEvent.delete(o.googleEventId);
  return true;
}

/** Events whose change Google refused: read again, so that their blocks take Google's version. */
async function refusedEvents(token: string, appId: string, googleId: string, listed: readonly GoogleEvent[]): Promise<{ events: GoogleEvent[]; blockIds: string[] }> {
  const have = new Set(listed.map((e) => e.id));
  const events: GoogleEvent[] = [];
  const blockIds: string[] = [];
  for (const [blockId, refused] of await readRefused()) {
    if (refused.calendarId !== appId) continue;
    blockIds.push(blockId);
    if (have.has(refused.googleEventId)) continue;
    have.add(refused.googleEventId);
    try {
      events.push(await getEvent(token, googleId, refused.googleEventId));
    } catch (error) {
      if (!(error instanceof GoogleApiError && (error.status === 404 || error.status === 410))) throw error;
      events.push({ id: refused.googleEventId, status: "cancelled" });
    }
  }
  return { events, blockIds };
}

export async function pullCalendar(token: string, calendar: Calendar): Promise<number> {
  const appId = calendar.id;
  const googleId = calendar.googleCalendarId;
  const cursor = await getPullCursor(appId);
  const syncToken = cursor?.version === CURSOR_VERSION ? cursor.syncToken : undefined;
  // Linked before the listing was asked for: only those can be missing from it because Google lost them.
  const linkedBefore = new Map((await readMappedBlocks(appId)).filter((b) => b.calendarId === appId && !b.seriesId).map((b) => [b.id, b.googleEventId]));
  const fetchedAt = Date.now();
  const changes = await fetchAllChanges(token, googleId, syncToken, fetchedAt);
  const { nextSyncToken, full } = changes;
  const refused = await refusedEvents(token, appId, googleId, changes.events);
  const events = [...changes.events, ...refused.events];
  if (!(await liveCalendar(appId))) return 0;
  const deletedHere = await eventsOwedForDelete();

  // Duplicates of one event (two devices linked the same event) collapse first.
  const mapped = await readMappedBlocks(appId);
  const byId = new Map(mapped.map((b) => [b.id, b]));
  const cleanup = planDuplicateCleanup(mapped.filter((b) => b.calendarId === appId));
  for (const { from, to } of cleanup.repoint) {
    for (const o of await overridesOf(from)) await patchIfUnchanged(o, { seriesId: to, ...touch(o) });
  }
  const dropped = new Set<string>();
  for (const id of cleanup.drop) if (await tombstoneIfUnchanged(byId.get(id)!)) dropped.add(id);
  const byEvent = new Map<string, Block>();
  for (const b of mapped) if (!dropped.has(b.id) && b.googleEventId && !byEvent.has(b.googleEventId)) byEvent.set(b.googleEventId, b);

  const ordered = [...events.filter((e) => !e.recurringEventId), ...events.filter((e) => !!e.recurringEventId)];
  let handled = 0;
  for (const event of ordered) {
    if (handled > 0 && handled % CALENDAR_CHECK_EVERY === 0 && !(await liveCalendar(appId))) return handled + dropped.size;
    handled++;
    let block = byEvent.get(event.id) ?? null;
    let master: Block | null = null;
    const key = event.recurringEventId ? occurrenceKey(event.originalStartTime) : null;
    if (event.recurringEventId) {
      const m = byEvent.get(event.recurringEventId);
      master = m && m.isRecurring ? m : null;
      if (master && key) {
        if (block && block.seriesId !== master.id) {
          const patch: BlockPatch = { seriesId: master.id, originalStart: key, ...touch(block) };
          if (await patchIfUnchanged(block, patch)) {
            block = { ...block, ...patch } as Block;
            byEvent.set(event.id, block);
          }
        } else if (!block) {
          const loose = (await overridesOf(master.id)).find((o) => o.originalStart === key && !o.googleEventId);
          if (loose) {
            const patch: BlockPatch = { googleEventId: event.id, ...touch(loose) };
            if (await patchIfUnchanged(loose, patch)) {
              block = { ...loose, ...patch } as Block;
              byEvent.set(event.id, block);
            }
          }
        }
      }
    }

    const action = decidePullAction(event, !!block, !!block && isLocallyChanged(block));
    switch (action) {
      case "skip":
        break;
      case "delete":
      case "unlink":
        if (await endLink(block!, action, byEvent)) byEvent.delete(event.id);
        break;
      case "cancelOccurrence": {
        if (block) {
          const ended = isLocallyChanged(block) ? await patchIfUnchanged(block, detachPatch(pullStamp(block), true)) : await tombstoneIfUnchanged(block);
          if (ended) byEvent.delete(event.id);
        }
        if (master && key) {
          const before = blockRuleText(master.recurrenceRule);
          const after = withExdate(before, key);
          if (after !== before) {
            const patch: BlockPatch = { recurrenceRule: after, ...touch(master) };
            if (await patchIfUnchanged(master, patch)) {
              master = { ...master, ...patch } as Block;
              byEvent.set(master.googleEventId!, master);
            }
          }
        }
        break;
      }
      case "create": {
        if (event.recurringEventId && !master) break;
        // Its block was deleted here; the owed delete removes the event.
        if (deletedHere.has(event.id)) break;
        const now = nowIso();
        const fields = fromGoogleEvent(event)!;
        const row: Block = {
          id: importedBlockId(appId, event.id),
          start: fields.start,
          end: fields.end,
          allDay: fields.allDay,
          type: master ? master.type : "free",
          taskId: master ? master.taskId : null,
          habitId: master ? master.habitId : null,
          title: fields.title ?? null,
          isRecurring: fields.isRecurring,
          recurrenceRule: fields.isRecurring ? mergeRecurrence(fields.recurrence, null) : null,
          xpAwardedFor: null,
          googleEventId: event.id,
          googleUpdatedAt: now,
          calendarId: appId,
          timeZone: fields.timeZone,
          seriesId: master ? master.id : null,
          originalStart: master ? key : null,
          importedFromGoogle: true,
          createdAt: now,
          updatedAt: now,
          deletedAt: null,
          syncedAt: null,
          dirty: true,
          userId: null,
        } as Block;
        const existing = (await (await db()).select().from(blocksTable).where(eq(blocksTable.id, row.id)))[0] as Block | undefined;
        if (existing && !existing.deletedAt) {
          row.id = uid();
          await (
            await db()
          )
            .insert(blocksTable)
            .values(row as never)
            .run();
        } else if (existing) {
          // A second import after the row was deleted revives it in place.
          const { id: _id, createdAt: _createdAt, ...rest } = row;
          await (
            await db()
          )
            .update(blocksTable)
            .set(rest as never)
            .where(eq(blocksTable.id, row.id))
            .run();
          row.createdAt = existing.createdAt;
        } else {
          await (
            await db()
          )
            .insert(blocksTable)
            .values(row as never)
            .run();
        }
        byEvent.set(event.id, row);
        break;
      }
      case "update": {
        const b = block!;
        const fields = fromGoogleEvent(event)!;
        const now = pullStamp(b);
        const patch: BlockPatch = {
          start: fields.start,
          end: fields.end,
          allDay: fields.allDay,
          isRecurring: fields.isRecurring,
          recurrenceRule: fields.isRecurring ? mergeRecurrence(fields.recurrence, b.recurrenceRule) : null,
          timeZone: fields.timeZone,
          calendarId: appId,
          googleUpdatedAt: now,
          updatedAt: now,
        };
        if (fields.title !== undefined) patch.title = fields.title;
        if (await patchIfUnchanged(b, patch)) byEvent.set(event.id, { ...b, ...patch } as Block);
        break;
      }
    }
  }

  if (full) {
    // A full listing is all there is: a linked block whose event it lacks lost that event in Google.
    const listed = new Set(events.filter((e) => e.status !== "cancelled").map((e) => e.id));
    const timeMin = fetchedAt - PULL_LOOKBACK_MS;
    for (const b of await readMappedBlocks(appId)) {
      if (b.calendarId !== appId || b.seriesId || !b.googleEventId || listed.has(b.googleEventId)) continue;
      // Named here but never confirmed by Google: its insert is still owed.
      if (!b.googleUpdatedAt) continue;
      if (linkedBefore.get(b.id) !== b.googleEventId || queues.has(b.id) || !listedFrom(b, timeMin)) continue;
      if (await endLink(b, isLocallyChanged(b) ? "unlink" : "delete", byEvent)) byEvent.delete(b.googleEventId);
    }
  }

  const instanceLists = await refreshInstanceLists(token, appId, googleId);
  for (const blockId of refused.blockIds) await clearRefused(blockId);
  if (await liveCalendar(appId)) await setPullCursor(appId, { syncToken: nextSyncToken, version: CURSOR_VERSION });
  return events.length + instanceLists + dropped.size;
}

/** Series whose rule the app cannot expand get Google's own occurrences as an explicit list. */
async function refreshInstanceLists(token: string, appId: string, googleId: string): Promise<number> {
  const nowMs = Date.now();
  const series = (await (
    await db()
  )
    .select()
    .from(blocksTable)
    .where(and(eq(blocksTable.calendarId, appId), isNull(blocksTable.deletedAt), isNotNull(blocksTable.googleEventId), eq(blocksTable.isRecurring, true)))) as Block[];
  let written = 0;
  for (const block of series) {
    if (!needsInstances(block, nowMs + INSTANCE_HORIZON_MS)) continue;
    try {
      const windowEnd = nowMs + INSTANCE_WINDOW_MS;
      const instances = await listInstances(token, googleId, block.googleEventId!, {
        timeMin: new Date(nowMs - PULL_LOOKBACK_MS).toISOString(),
        timeMax: new Date(windowEnd).toISOString(),
      });
      let keys = instances.filter((i) => i.status !== "cancelled").flatMap((i) => occurrenceKey(i.originalStartTime) ?? occurrenceKey(i.start) ?? []);
      let listEnd = windowEnd;
      if (keys.length > MAX_STORED_INSTANCES) {
        console.warn(`[google-calendar] instance list of ${block.googleEventId} capped at ${MAX_STORED_INSTANCES} of ${keys.length} occurrences`);
        keys = keys.slice(0, MAX_STORED_INSTANCES);
        // The window ends where the kept list does, so the next pull renews it from there on.
        listEnd = Date.parse(keys[keys.length - 1].length === 10 ? `${keys[keys.length - 1]}T00:00:00.000Z` : keys[keys.length - 1]) + 1;
      }
      if (await patchIfUnchanged(block, { recurrenceRule: withInstances(block.recurrenceRule, keys, listEnd), ...touch(block) })) written++;
    } catch (error) {
      console.warn("[google-calendar] instances fetch failed for", block.googleEventId, error);
    }
  }
  return written;
}

export async function pullGoogleCalendarEvents(): Promise<number> {
  if (!isGoogleCalendarConfigured()) return 0;
  // What Google has not confirmed goes first, so the pull compares it with what Google now holds.
  await drainOwedPushes({ beforePull: true });
  const token = await getValidGoogleAccessToken();
  if (!token) return 0;
  const calendars = (await (await db()).select().from(calendarsTable).where(isNull(calendarsTable.deletedAt))) as Calendar[];
  // A refusal in a calendar removed since has nothing left to read again.
  const live = new Set(calendars.map((c) => c.id));
  for (const [blockId, refused] of await readRefused()) if (!live.has(refused.calendarId)) await clearRefused(blockId);
  let total = 0;
  const failed: string[] = [];
  for (const calendar of calendars) {
    try {
      total += await pullCalendar(token, calendar);
    } catch (error) {
      if (error instanceof GoogleApiError && (error.status === 404 || error.status === 410)) continue;
      console.warn("[google-calendar] pull failed for", calendar.googleCalendarId, error);
      failed.push(calendar.name);
    }
  }
  if (failed.length > 0) throw new Error(`Google Calendar pull failed for: ${failed.join(", ")}`);
  return total;
}
