// The pure rules of the two-way sync: what a push does with a block, what a
// pull does with an event, how a block and an event translate, and the id an
// imported event gets on every device.
import { sha256 } from "@noble/hashes/sha2.js";

import type { NotificationPrefs } from "@/lib/prefs";
import { allDayKey, blockRuleText, googleRecurrence, isExpandableSeries, isLocallyChanged } from "@/schedule";
import type { Block } from "@/types/records";

import type { GoogleEvent, GoogleEventInput, GoogleTime } from "./api";

export type PushAction = "skip" | "create" | "update";
export type PullAction = "skip" | "create" | "update" | "delete" | "unlink" | "cancelOccurrence";

const TYPE_WORD: Record<Block["type"], string> = { task: "task", habit: "habit", rest: "rest", free: "free" };

/**
 * What a push does. A block whose event Google has never confirmed is
 * inserted, under the event id it may already carry: the id is chosen before
 * the first request, so a resent insert cannot make a second event.
 */
export function decidePushAction(block: Block): PushAction {
  if (block.isRecurring && !isExpandableSeries(block)) return "skip";
  if (!block.googleEventId || !block.googleUpdatedAt) return "create";
  return block.updatedAt <= block.googleUpdatedAt ? "skip" : "update";
}

export function decidePullAction(event: GoogleEvent, hasLocal: boolean, locallyChanged: boolean): PullAction {
  if (event.status === "cancelled") {
    if (event.recurringEventId) return "cancelOccurrence";
    if (!hasLocal) return "skip";
    return locallyChanged ? "unlink" : "delete";
  }
  if (!event.start || !event.end) return "skip";
  if (!hasLocal) return "create";
  return locallyChanged ? "skip" : "update";
}

export function toGoogleEventInput(block: Block, zone: string): GoogleEventInput {
  const title = block.title?.trim() ?? "";
  const event: GoogleEventInput = { summary: title !== "" ? title : TYPE_WORD[block.type] };
  const recurrence = block.isRecurring && block.recurrenceRule ? googleRecurrence(blockRuleText(block.recurrenceRule)) : null;
  if (recurrence) event.recurrence = recurrence;
  if (block.allDay) {
    event.start = { date: allDayKey(block.start), dateTime: null };
    event.end = { date: allDayKey(block.end), dateTime: null };
  } else {
    const z = recurrence && block.timeZone ? block.timeZone : zone;
    event.start = { dateTime: block.start, timeZone: z };
    event.end = { dateTime: block.end, timeZone: z };
  }
  return event;
}

export function remindersFromPrefs(prefs: Pick<NotificationPrefs, "enabled" | "task">): GoogleEventInput["reminders"] | undefined {
  if (!prefs.enabled) return undefined;
  const overrides: { method: string; minutes: number }[] = [];
  if (prefs.task.before) overrides.push({ method: "popup", minutes: prefs.task.beforeMinutes });
  if (prefs.task.atStart) overrides.push({ method: "popup", minutes: 0 });
  return overrides.length > 0 ? { useDefault: false, overrides } : undefined;
}

export function isRecurringGoogleEvent(event: Pick<GoogleEvent, "recurrence">): boolean {
  return Array.isArray(event.recurrence) && event.recurrence.length > 0;
}

/** The occurrence key of a Google time: the instant with milliseconds, else the date. */
export function occurrenceKey(time: GoogleTime | undefined | null): string | null {
  if (time?.dateTime) {
    const ms = Date.parse(time.dateTime);
    return Number.isFinite(ms) ? new Date(ms).toISOString() : null;
  }
  return time?.date ?? null;
}

export interface EventFields {
  start: string;
  end: string;
  allDay: boolean;
  title: string | undefined;
  isRecurring: boolean;
  recurrence: string[];
  timeZone: string | null;
  originalStart: string | null;
}

export function fromGoogleEvent(event: GoogleEvent): EventFields | null {
  if (!event.start || !event.end) return null;
  const allDay = !!event.start.date && !event.start.dateTime;
  const at = (t: GoogleTime): string | null => {
    if (allDay) return t.date ? `${t.date}T00:00:00.000Z` : null;
    const ms = t.dateTime ? Date.parse(t.dateTime) : NaN;
    return Number.isFinite(ms) ? new Date(ms).toISOString() : null;
  };
  const start = at(event.start);
  const end = at(event.end);
  if (!start || !end) return null;
  const isRecurring = isRecurringGoogleEvent(event);
  return {
    start,
    end,
    allDay,
    title: event.summary,
    isRecurring,
    recurrence: isRecurring ? event.recurrence! : [],
    timeZone: isRecurring && !allDay ? (event.start.timeZone ?? null) : null,
    originalStart: occurrenceKey(event.originalStartTime),
  };
}

/** A version-5 style UUID from the app calendar id and the event id: the same on every device. */
export function importedBlockId(calendarId: string, eventId: string): string {
  const digest = sha256(new TextEncoder().encode(`morvanith-import\n${calendarId}\n${eventId}`));
  const b = Array.from(digest.slice(0, 16));
  b[6] = (b[6] & 0x0f) | 0x50;
  b[8] = (b[8] & 0x3f) | 0x80;
  const hex = b.map((x) => x.toString(16).padStart(2, "0")).join("");
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

export { isLocallyChanged };
