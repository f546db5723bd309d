// The new block the dialog edits before it is added: how it opens from a
// slot, a dragged range or the route, its times, its repeat choices, and what
// adding it writes to the store.
import { dateFromKey, isoAt, pad2 } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { weekdayShort } from "@/lib/texts";
import { hasRestConflict } from "@/rules/rest";
import { hmAtGridMinute, placedTaskPatch } from "@/schedule/grid";
import { durationMinutes } from "@/schedule/time-text";
import type { Block, BlockType } from "@/types/records";

export type RepeatKind = "daily" | "weekdays" | "weekly" | "monthly";

export type BlockDraft = {
  type: BlockType;
  taskId: string | null;
  habitId: string | null;
  from: string;
  to: string;
  title: string;
  slotDayKey: string;
  calendarId: string | null;
  ranged: boolean;
  repeat: RepeatKind | null;
};

export type DraftOpening = { dayKey: string; from: string; to: string; type?: BlockType | null; ranged: boolean };

export type DraftContext = {
  placingTaskId: string | null;
  restPlacing: boolean;
  tourStep: string | null;
  /** Unscheduled tasks in the screen's order. */
  unscheduledIds: readonly string[];
  activeCalendarId: string | null;
  calendarIds: readonly string[];
};

/** Type given, else what is being placed, else busy during the tour's slot step, else a task. */
export function openDraft(at: DraftOpening, ctx: DraftContext): BlockDraft {
  const type: BlockType = at.type ?? (ctx.placingTaskId ? "task" : ctx.restPlacing ? "rest" : ctx.tourStep === "schedule.slot" ? "free" : "task");
  const taskId = type === "task" ? (ctx.placingTaskId ?? ctx.unscheduledIds[0] ?? null) : null;
  const calendarId = ctx.activeCalendarId && ctx.calendarIds.includes(ctx.activeCalendarId) ? ctx.activeCalendarId : null;
  return { type, taskId, habitId: null, from: at.from, to: at.to, title: "", slotDayKey: at.dayKey, calendarId, ranged: at.ranged, repeat: null };
}

/** One hour from a pressed slot. */
export function slotOpening(dayKey: string, hour: number): DraftOpening {
  return { dayKey, from: `${pad2(hour)}:00`, to: `${pad2((hour + 1) % 24)}:00`, ranged: false };
}

/** A dragged range, in grid minutes from the day start. */
export function rangeOpening(dayKey: string, start: number, end: number, dayStartHour: number): DraftOpening {
  return { dayKey, from: hmAtGridMinute(start, dayStartHour), to: hmAtGridMinute(end, dayStartHour), ranged: true };
}

export type DraftTimes = { start: string; end: string; minutes: number };

/** The draft's instants, or null while its times are not a range; an end before the start runs into the next day. */
export function draftTimes(d: Pick<BlockDraft, "from" | "to" | "slotDayKey">, dayStartHour: number): DraftTimes | null {
  const minutes = durationMinutes(d.from.trim(), d.to.trim());
  if (minutes === null) return null;
  const [h, m] = d.from.trim().split(":").map(Number);
  const start = isoAt(d.slotDayKey, h, m, dayStartHour);
  return { start, end: new Date(Date.parse(start) + minutes * 60_000).toISOString(), minutes };
}

export function restOverlap(d: BlockDraft, blocks: readonly Block[], dayStartHour: number): boolean {
  const t = draftTimes(d, dayStartHour);
  return !!t && d.type !== "rest" && hasRestConflict(t.start, t.end, blocks, d.slotDayKey, dayStartHour);
}

export function canAdd(d: BlockDraft, dayStartHour: number): boolean {
  if (!draftTimes(d, dayStartHour)) return false;
  if (d.type === "task") return !!d.taskId;
  if (d.type === "habit") return !!d.habitId;
  return true;
}

const CODES = ["MO", "TU", "WE", "TH", "FR", "SA", "SU"];

export type RepeatOption = { kind: RepeatKind | null; rule: string | null; label: string };

export type RepeatTexts = { none: string; daily: string; weekdays: string; weekly: (weekday: string) => string; monthly: (day: number) => string };

/** The repeat choices of a busy block, named after the start's own date (or the slot day, or today). */
export function repeatOptions(d: BlockDraft, dayStartHour: number, today: string, locale: Locale, texts: RepeatTexts): RepeatOption[] {
  const t = draftTimes(d, dayStartHour);
  const date = t ? new Date(t.start) : dateFromKey(d.slotDayKey || today);
  const weekday = (date.getDay() + 6) % 7;
  const day = date.getDate();
  return [
    { kind: null, rule: null, label: texts.none },
    { kind: "daily", rule: "RRULE:FREQ=DAILY", label: texts.daily },
    { kind: "weekdays", rule: "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", label: texts.weekdays },
    { kind: "weekly", rule: `RRULE:FREQ=WEEKLY;BYDAY=${CODES[weekday]}`, label: texts.weekly(weekdayShort(weekday, locale)) },
    { kind: "monthly", rule: `RRULE:FREQ=MONTHLY;BYMONTHDAY=${day}`, label: texts.monthly(day) },
  ];
}

export type DraftWrite =
  | { kind: "task"; id: string; patch: { scheduledStart: string; estimatedMinutes?: number } }
  | { kind: "block"; input: { start: string; end: string; type: BlockType; habitId: string | null; calendarId: string | null; recurrenceRule: string | null; title: string | null } };

/** What Add writes: a task gets its start (and, from a range, its estimate); anything else becomes a block. */
export function draftWrite(d: BlockDraft, dayStartHour: number, names: { rest: string; busy: string }, rule: string | null): DraftWrite | null {
  if (!canAdd(d, dayStartHour)) return null;
  const t = draftTimes(d, dayStartHour)!;
  if (d.type === "task") return { kind: "task", id: d.taskId!, patch: placedTaskPatch(t.start, t.end, d.ranged) };
  const name = d.title.trim();
  const title = d.type === "habit" ? null : name || (d.type === "rest" ? names.rest : names.busy);
  return {
    kind: "block",
    input: { start: t.start, end: t.end, type: d.type, habitId: d.type === "habit" ? d.habitId : null, calendarId: d.calendarId, recurrenceRule: d.type === "free" ? rule : null, title },
  };
}
