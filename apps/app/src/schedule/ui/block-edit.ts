// An item already on the schedule while its edit dialog is open: what the
// dialog may change, and what Save and Delete write — straight to the block or
// task, or through the scope question when the item belongs to a series.
import { dayKeyOf, formatTime, isoAt } from "@/lib/day";
import type { ScheduleItem } from "@/schedule/day-items";
import type { OccurrencePatch } from "@/schedule/plans";
import { allDaySpan, isExpandableSeries, type OccurrenceRef, type OccurrenceScope } from "@/schedule/series";
import { durationMinutes, parseHm } from "@/schedule/time-text";
import type { Block } from "@/types/records";

export type BlockEdit = {
  item: ScheduleItem;
  from: string;
  to: string;
  title: string;
  calendarId: string | null;
};

export type ScopeChoice = { action: "save" | "delete"; scope: OccurrenceScope; patch?: OccurrencePatch };

export type EditFlags = {
  series: boolean;
  readOnly: boolean;
  allDay: boolean;
  titleEditable: boolean;
  canSave: boolean;
  /** A task placed by its start alone: its length is its estimate. */
  bareTask: boolean;
};

export function openEdit(item: ScheduleItem, blocks: readonly Block[]): BlockEdit {
  const stored = item.blockId ? blocks.find((b) => b.id === item.blockId) : undefined;
  return {
    item,
    from: formatTime(item.startIso, "24h"),
    to: formatTime(item.endIso, "24h"),
    title: item.kind === "rest" || item.kind === "free" ? item.title : "",
    calendarId: stored?.calendarId ?? null,
  };
}

export function editFlags(e: BlockEdit, blocks: readonly Block[]): EditFlags {
  const { item } = e;
  const series = !!item.seriesId;
  const master = series ? blocks.find((b) => b.id === item.seriesId) : undefined;
  const readOnly = series && (!master || !isExpandableSeries(master));
  const allDay = !!item.allDay;
  return {
    series,
    readOnly,
    allDay,
    titleEditable: !!item.blockId && !readOnly && (item.kind === "rest" || item.kind === "free"),
    canSave: allDay || durationMinutes(e.from, e.to) !== null,
    bareTask: item.kind === "task" && !item.blockId,
  };
}

/** The line that stands for the time fields of an all-day item or of a series the app cannot change. */
export function fixedTimeLine(e: BlockEdit, dayStartHour: number, texts: { allDay: string }, fmt: { day: (key: string) => string; time: (iso: string) => string }): string {
  const { item } = e;
  if (item.allDay) {
    const { first, last } = allDaySpan({ start: item.startIso, end: item.endIso });
    return first === last ? `${texts.allDay}, ${fmt.day(first)}` : `${texts.allDay}, ${fmt.day(first)} - ${fmt.day(last)}`;
  }
  return `${fmt.day(dayKeyOf(item.startIso, dayStartHour))}, ${fmt.time(item.startIso)}-${fmt.time(item.endIso)}`;
}

export type EditSave =
  | { kind: "scope"; choice: ScopeChoice }
  | { kind: "block"; id: string; patch: { start?: string; end?: string; calendarId: string | null; title?: string } }
  | { kind: "task"; id: string; patch: { scheduledStart: string } };

/** New instants from the fields, on the item's own logical day; null while the fields are not a range. */
function fieldTimes(e: BlockEdit, dayStartHour: number): { start: string; end: string } | null {
  const minutes = durationMinutes(e.from, e.to);
  const hm = parseHm(e.from);
  if (minutes === null || !hm) return null;
  const start = isoAt(dayKeyOf(e.item.startIso, dayStartHour), hm.hour, hm.minute, dayStartHour);
  return { start, end: new Date(Date.parse(start) + minutes * 60_000).toISOString() };
}

/** What Save does; null when it may not (read-only series, or times that are not a range). */
export function editSave(e: BlockEdit, blocks: readonly Block[], dayStartHour: number): EditSave | null {
  const f = editFlags(e, blocks);
  if (f.readOnly || !f.canSave) return null;
  // A cleared name keeps the title the item had.
  const titlePart = f.titleEditable ? { title: e.title.trim() || e.item.title } : {};
  if (f.series) {
    if (f.allDay) return { kind: "scope", choice: { action: "save", scope: "this", patch: { ...titlePart } } };
    const t = fieldTimes(e, dayStartHour);
    return t ? { kind: "scope", choice: { action: "save", scope: "this", patch: { ...t, ...titlePart } } } : null;
  }
  if (f.allDay) return e.item.blockId ? { kind: "block", id: e.item.blockId, patch: { calendarId: e.calendarId, title: e.title.trim() || e.item.title } } : null;
  const t = fieldTimes(e, dayStartHour);
  if (!t) return null;
  if (e.item.blockId) return { kind: "block", id: e.item.blockId, patch: { ...t, calendarId: e.calendarId, ...titlePart } };
  if (e.item.taskId) return { kind: "task", id: e.item.taskId, patch: { scheduledStart: t.start } };
  return null;
}

export type EditDelete = { kind: "scope"; choice: ScopeChoice } | { kind: "block"; id: string } | { kind: "unschedule"; taskId: string };

export function editDelete(e: BlockEdit, blocks: readonly Block[]): EditDelete | null {
  const f = editFlags(e, blocks);
  if (f.readOnly) return null;
  if (f.series) return { kind: "scope", choice: { action: "delete", scope: "this" } };
  if (e.item.blockId) return { kind: "block", id: e.item.blockId };
  if (e.item.taskId) return { kind: "unschedule", taskId: e.item.taskId };
  return null;
}

/** The occurrence the scope dialog's OK acts on. */
export function occurrenceOf(item: ScheduleItem): OccurrenceRef | null {
  if (!item.seriesId || !item.originalStart) return null;
  return { seriesId: item.seriesId, originalStart: item.originalStart, start: item.startIso, end: item.endIso };
}
