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
import type { Block, Calendar } from "@/types/records";

import { deleteEvent, insertEvent, listEvents, listInstances, updateEvent, type GoogleEvent } from "./api";
import { getValidGoogleAccessToken } from "./auth";
import { isGoogleCalendarConfigured } from "./config";
import { GoogleApiError, GoogleSyncTokenInvalidError } from "./errors";
import { decidePullAction, decidePushAction, fromGoogleEvent, importedBlockId, isLocallyChanged, occurrenceKey, remindersFromPrefs, toGoogleEventInput } from "./rules";
import { getPullCursor, setPullCursor } from "./state";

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
  const rows = await (await db())
    .select()
    .from(calendarsTable)
    .where(and(eq(calendarsTable.id, id), isNull(calendarsTable.deletedAt)));
  return (rows[0] as Calendar | undefined) ?? null;
}

async function liveBlock(id: string): Promise<Block | null> {
  const rows = await (await db())
    .select()
    .from(blocksTable)
    .where(and(eq(blocksTable.id, id), isNull(blocksTable.deletedAt)));
  return (rows[0] as Block | undefined) ?? null;
}

async function patchBlock(id: string, patch: BlockPatch): Promise<void> {
  await (await db())
    .update(blocksTable)
    .set({ ...patch, dirty: true } as never)
    .where(and(eq(blocksTable.id, id), isNull(blocksTable.deletedAt)))
    .run();
}

async function tombstoneBlock(id: string): Promise<void> {
  await (await db()).update(blocksTable).set(tombstonePatch(blocksTable)).where(eq(blocksTable.id, id)).run();
}

/** The fields a rewrite by the pull adds: a row still matching Google keeps matching it. */
function touch(block: Block, now: string): BlockPatch {
  return isLocallyChanged(block) ? { updatedAt: now } : { updatedAt: now, googleUpdatedAt: now };
}

// ---- push ----

/**
 * Stores the event a push made or changed. Only the two link fields are
 * written, into the row as it is now: the user may have edited the block
 * again while the request was out, and setting its `updatedAt` back would
 * let the next pull overwrite that newer edit.
 */
async function recordPush(block: Block, eventId: string): Promise<void> {
  await flushDb();
  await (await db())
    .update(blocksTable)
    .set({
      googleEventId: eventId,
      googleUpdatedAt: block.updatedAt,
      updatedAt: sql`max(${blocksTable.updatedAt}, ${block.updatedAt})`,
      dirty: true,
    } as never)
    .where(and(eq(blocksTable.id, block.id), isNull(blocksTable.deletedAt)))
    .run();
}

async function sendBlock(block: Block, token: string, onPatch?: (link: LinkFields) => void): Promise<void> {
  const action = decidePushAction(block);
  if (action === "skip" || !block.calendarId) return;
  const calendar = await liveCalendar(block.calendarId);
  if (!calendar?.googleCalendarId) return;
  const googleId = calendar.googleCalendarId;
  let event: GoogleEvent;
  if (block.seriesId) {
    const master = await liveBlock(block.seriesId);
    if (!master?.googleEventId || !block.originalStart) return;
    let instanceId = block.googleEventId;
    if (!instanceId) {
      const [first] = await listInstances(token, googleId, master.googleEventId, { originalStart: block.originalStart });
      instanceId = first?.id ?? null;
    }
    if (!instanceId) return;
    event = await updateEvent(token, googleId, instanceId, toGoogleEventInput(block, master.timeZone || deviceZone()));
  } else if (action === "create") {
    const body = toGoogleEventInput(block, deviceZone());
    if (!block.allDay) {
      const reminders = remindersFromPrefs(getNotificationPrefs());
      if (reminders) body.reminders = reminders;
    }
    event = await insertEvent(token, googleId, body);
  } else {
    event = await updateEvent(token, googleId, block.googleEventId!, toGoogleEventInput(block, deviceZone()));
  }
  await recordPush(block, event.id);
  onPatch?.({ googleEventId: event.id, googleUpdatedAt: block.updatedAt });
  if (action === "create" && block.isRecurring && !block.seriesId) {
    await flushDb();
    const overrides = (await (await db())
      .select()
      .from(blocksTable)
      .where(and(eq(blocksTable.seriesId, block.id), isNull(blocksTable.deletedAt), isNull(blocksTable.googleEventId)))) as Block[];
    for (const o of overrides) await sendBlock(o, token);
  }
}

export async function pushBlockToGoogle(block: Block, onPatch?: (link: LinkFields) => void): Promise<void> {
  try {
    if (!isGoogleCalendarConfigured() || !block.calendarId) return;
    if (decidePushAction(block) === "skip") return;
    const token = await getValidGoogleAccessToken();
    if (!token) return;
    await sendBlock(block, token, onPatch);
  } catch (error) {
    console.warn("[google-calendar] push failed", error);
  }
}

export async function pushBlockDeletedToGoogle(block: Block): Promise<void> {
  try {
    if (!isGoogleCalendarConfigured()) return;
    if (block.isRecurring && !isExpandableSeries(block)) return;
    if (!block.googleEventId || !block.calendarId) return;
    const token = await getValidGoogleAccessToken();
    if (!token) return;
    const calendar = await liveCalendar(block.calendarId);
    if (!calendar?.googleCalendarId) return;
    await deleteEvent(token, calendar.googleCalendarId, block.googleEventId);
  } catch (error) {
    console.warn("[google-calendar] delete push failed", error);
  }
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

async function fetchAllChanges(token: string, googleId: string, syncToken: string | undefined, now: number) {
  try {
    return await fetchChanges(token, googleId, syncToken, now);
  } catch (error) {
    // An expired token means one full re-read; a second refusal is a real failure.
    if (!(error instanceof GoogleSyncTokenInvalidError) || !syncToken) throw error;
    return fetchChanges(token, googleId, undefined, now);
  }
}

async function readMappedBlocks(calendarId: string): Promise<Block[]> {
  return (await (await db())
    .select()
    .from(blocksTable)
    .where(and(isNull(blocksTable.deletedAt), isNotNull(blocksTable.googleEventId), or(eq(blocksTable.calendarId, calendarId), isNull(blocksTable.calendarId))))
    .orderBy(asc(blocksTable.createdAt))) as Block[];
}

async function overridesOf(masterId: string): Promise<Block[]> {
  return (await (await db())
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

export async function pullCalendar(token: string, calendar: Calendar): Promise<number> {
  const appId = calendar.id;
  const googleId = calendar.googleCalendarId;
  const cursor = await getPullCursor(appId);
  const syncToken = cursor?.version === CURSOR_VERSION ? cursor.syncToken : undefined;
  const { events, nextSyncToken } = await fetchAllChanges(token, googleId, syncToken, Date.now());
  if (!(await liveCalendar(appId))) return 0;

  // Duplicates of one event (two devices linked the same event) collapse first.
  const mapped = await readMappedBlocks(appId);
  const cleanup = planDuplicateCleanup(mapped.filter((b) => b.calendarId === appId));
  for (const { from, to } of cleanup.repoint) {
    for (const o of await overridesOf(from)) await patchBlock(o.id, { seriesId: to, ...touch(o, nowIso()) });
  }
  for (const id of cleanup.drop) await tombstoneBlock(id);
  const dropped = new Set(cleanup.drop);
  const byEvent = new Map<string, Block>();
  for (const b of mapped) if (!dropped.has(b.id) && b.googleEventId && !byEvent.has(b.googleEventId)) byEvent.set(b.googleEventId, b);

  const ordered = [...events.filter((e) => !e.recurringEventId), ...events.filter((e) => !!e.recurringEventId)];
  let handled = 0;
  for (const event of ordered) {
    if (handled > 0 && handled % CALENDAR_CHECK_EVERY === 0 && !(await liveCalendar(appId))) return handled + cleanup.drop.length;
    handled++;
    const now = nowIso();
    let block = byEvent.get(event.id) ?? null;
    let master: Block | null = null;
    const key = event.recurringEventId ? occurrenceKey(event.originalStartTime) : null;
    if (event.recurringEventId) {
      const m = byEvent.get(event.recurringEventId);
      master = m && m.isRecurring ? m : null;
      if (master && key) {
        if (block && block.seriesId !== master.id) {
          const patch: BlockPatch = { seriesId: master.id, originalStart: key, ...touch(block, now) };
          await patchBlock(block.id, patch);
          block = { ...block, ...patch } as Block;
          byEvent.set(event.id, block);
        } else if (!block) {
          const loose = (await overridesOf(master.id)).find((o) => o.originalStart === key && !o.googleEventId);
          if (loose) {
            const patch: BlockPatch = { googleEventId: event.id, ...touch(loose, now) };
            await patchBlock(loose.id, patch);
            block = { ...loose, ...patch } as Block;
            byEvent.set(event.id, block);
          }
        }
      }
    }

    const action = decidePullAction(event, !!block, !!block && isLocallyChanged(block));
    switch (action) {
      case "skip":
        break;
      case "delete":
      case "unlink": {
        const b = block!;
        const overrides = b.isRecurring ? await overridesOf(b.id) : [];
        if (action === "delete") {
          for (const o of overrides) {
            if (isLocallyChanged(o)) await patchBlock(o.id, detachPatch(now, true));
            else await tombstoneBlock(o.id);
          }
          await tombstoneBlock(b.id);
        } else {
          await patchBlock(b.id, detachPatch(now, false));
          for (const o of overrides) await patchBlock(o.id, detachPatch(now, false));
        }
        byEvent.delete(event.id);
        for (const o of overrides) if (o.googleEventId) byEvent.delete(o.googleEventId);
        break;
      }
      case "cancelOccurrence": {
        if (block) {
          if (isLocallyChanged(block)) await patchBlock(block.id, detachPatch(now, true));
          else await tombstoneBlock(block.id);
          byEvent.delete(event.id);
        }
        if (master && key) {
          const before = blockRuleText(master.recurrenceRule);
          const after = withExdate(before, key);
          if (after !== before) {
            const patch: BlockPatch = { recurrenceRule: after, ...touch(master, now) };
            await patchBlock(master.id, patch);
            master = { ...master, ...patch } as Block;
            byEvent.set(master.googleEventId!, master);
          }
        }
        break;
      }
      case "create": {
        if (event.recurringEventId && !master) break;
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
          await (await db()).insert(blocksTable).values(row as never).run();
        } else if (existing) {
          // A second import after the row was deleted revives it in place.
          const { id: _id, createdAt: _createdAt, ...rest } = row;
          await (await db()).update(blocksTable).set(rest as never).where(eq(blocksTable.id, row.id)).run();
          row.createdAt = existing.createdAt;
        } else {
          await (await db()).insert(blocksTable).values(row as never).run();
        }
        byEvent.set(event.id, row);
        break;
      }
      case "update": {
        const b = block!;
        const fields = fromGoogleEvent(event)!;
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
        await patchBlock(b.id, patch);
        byEvent.set(event.id, { ...b, ...patch } as Block);
        break;
      }
    }
  }

  const instanceLists = await refreshInstanceLists(token, appId, googleId);
  if (await liveCalendar(appId)) await setPullCursor(appId, { syncToken: nextSyncToken, version: CURSOR_VERSION });
  return events.length + instanceLists + cleanup.drop.length;
}

/** Series whose rule the app cannot expand get Google's own occurrences as an explicit list. */
async function refreshInstanceLists(token: string, appId: string, googleId: string): Promise<number> {
  const nowMs = Date.now();
  const series = (await (await db())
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
      const now = nowIso();
      await patchBlock(block.id, { recurrenceRule: withInstances(block.recurrenceRule, keys, listEnd), ...touch(block, now) });
      written++;
    } catch (error) {
      console.warn("[google-calendar] instances fetch failed for", block.googleEventId, error);
    }
  }
  return written;
}

export async function pullGoogleCalendarEvents(): Promise<number> {
  if (!isGoogleCalendarConfigured()) return 0;
  const token = await getValidGoogleAccessToken();
  if (!token) return 0;
  const calendars = (await (await db()).select().from(calendarsTable).where(isNull(calendarsTable.deletedAt))) as Calendar[];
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
