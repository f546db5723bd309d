// What one day of the schedule shows: timed items for the hour grid, the
// all-day row, month cells and how many chips fit in them, and the first
// free hour of a day. Blocks come in already expanded for the window.

import { dayKeyOf, isoAt, monthGridKeys } from "@/lib/day";
import { habitCheckedOn, habitDueOnDay } from "@/rules/habits";
import { recurringOccurrenceOn } from "@/rules/task-recurrence";
import type { Block, BlockType, Habit, Task } from "@/types/records";
import { DEFAULT_TASK_MINUTES } from "./grid";
import { allDaySpan } from "./series";

export type ScheduleItemKind = BlockType;

export interface ScheduleItem {
  key: string;
  kind: ScheduleItemKind;
  startIso: string;
  endIso: string;
  title: string;
  color: string;
  blockId?: string;
  taskId?: string;
  fromGoogle?: boolean;
  recurring?: boolean;
  seriesId?: string;
  originalStart?: string;
  allDay?: boolean;
  projected?: boolean;
}

interface AllDayBase {
  key: string;
  title: string;
  color: string;
  recurring: boolean;
}

export type AllDayItem = (AllDayBase & { block: ScheduleItem }) | (AllDayBase & { taskId: string }) | (AllDayBase & { habitId: string; done: boolean });

export interface MonthCell<T = ScheduleItem> {
  key: string;
  inCurrentMonth: boolean;
  items: T[];
}

export interface DayItemsContext {
  tasks: readonly Task[];
  /** Blocks already expanded for the visible window. */
  blocks: readonly Block[];
  habits: readonly Habit[];
  /** Titles of unnamed blocks. */
  texts: { rest: string; busy: string };
  /** Colour of a sphere, when it has one. */
  sphereColor: (sphereId: string) => string | undefined;
  /** Colour of items without a sphere. */
  accent: string;
  dayStartHour: number;
  todayKey: string;
  /**
   * The logical day of an instant's text, as `dayKeyOf` at the day-start hour
   * gives it. A caller that asks about many days of one planner passes one
   * that remembers its answers; without it each text is read again.
   */
  dayOf?: (iso: string) => string;
}

const MINUTE_MS = 60_000;
const HOUR_MS = 3_600_000;

function colorOf(ctx: DayItemsContext, sphereId: string | null | undefined): string {
  return (sphereId ? ctx.sphereColor(sphereId) : undefined) ?? ctx.accent;
}

function byText<T>(get: (x: T) => string): (a: T, b: T) => number {
  return (a, b) => {
    const x = get(a);
    const y = get(b);
    return x < y ? -1 : x > y ? 1 : 0;
  };
}

/** The grid item of a block: a generated occurrence's key carries its occurrence key. */
export function blockItem(b: Block, ctx: DayItemsContext): ScheduleItem {
  const task = b.taskId ? ctx.tasks.find((t) => t.id === b.taskId) : undefined;
  const habit = !task && b.habitId ? ctx.habits.find((h) => h.id === b.habitId) : undefined;
  const generated = b.isRecurring && !!b.originalStart;
  const item: ScheduleItem = {
    key: generated ? `b-${b.id}@${b.originalStart}` : `b-${b.id}`,
    kind: task ? "task" : habit ? "habit" : b.type,
    startIso: b.start,
    endIso: b.end,
    title: task?.title ?? habit?.title ?? (b.title || (b.type === "rest" ? ctx.texts.rest : ctx.texts.busy)),
    color: colorOf(ctx, task?.sphereId ?? habit?.sphereId),
    blockId: b.id,
    // The event id is chosen before the first insert: only Google's confirmation makes the block one of its events.
    fromGoogle: !!b.googleEventId && !!b.googleUpdatedAt,
  };
  if (task) item.taskId = task.id;
  if (b.allDay) item.allDay = true;
  if ((b.isRecurring && b.recurrenceRule?.trim()) || b.seriesId) {
    item.recurring = true;
    item.seriesId = b.isRecurring ? b.id : b.seriesId!;
    if (b.originalStart) item.originalStart = b.originalStart;
  }
  return item;
}

// The end of the last task item: tasks planned together share start and length.
let lastEnd = { startIso: "", minutes: 0, endIso: "" };

function taskEnd(startIso: string, minutes: number): string {
  if (lastEnd.startIso !== startIso || lastEnd.minutes !== minutes) lastEnd = { startIso, minutes, endIso: new Date(Date.parse(startIso) + minutes * MINUTE_MS).toISOString() };
  return lastEnd.endIso;
}

function taskItem(task: Task, startIso: string, projected: boolean, ctx: DayItemsContext): ScheduleItem {
  const minutes = task.estimatedMinutes || DEFAULT_TASK_MINUTES;
  return {
    key: `${projected ? "r" : "t"}-${task.id}`,
    kind: "task",
    startIso,
    endIso: taskEnd(startIso, minutes),
    title: task.title,
    color: colorOf(ctx, task.sphereId),
    taskId: task.id,
    recurring: task.kind === "recurring",
    projected,
  };
}

function dayReader(ctx: DayItemsContext): (iso: string) => string {
  const H = ctx.dayStartHour;
  return ctx.dayOf ?? ((iso) => dayKeyOf(iso, H));
}

/** Timed blocks starting in the logical day, by start text (as `blocksOnDay` of the rest rules). */
function timedBlocksOn(blocks: readonly Block[], dayKey: string, dayOf: (iso: string) => string): Block[] {
  return blocks.filter((b) => b.allDay !== true && !!b.start && Number.isFinite(Date.parse(b.start)) && dayOf(b.start) === dayKey).sort(byText((b) => b.start));
}

/** Timed items of a logical day: scheduled tasks and projected recurring ones, then blocks, by start. */
export function itemsForDay(dayKey: string, ctx: DayItemsContext): ScheduleItem[] {
  const H = ctx.dayStartHour;
  const dayOf = dayReader(ctx);
  const dayBlocks = timedBlocksOn(ctx.blocks, dayKey, dayOf);
  const carried = new Set(dayBlocks.map((b) => b.taskId).filter((id): id is string => !!id));
  const taskItems: ScheduleItem[] = [];
  for (const task of ctx.tasks) {
    if (task.status !== "open" || !task.scheduledStart || carried.has(task.id)) continue;
    if (dayOf(task.scheduledStart) === dayKey) {
      taskItems.push(taskItem(task, task.scheduledStart, false, ctx));
    } else if (dayKey >= ctx.todayKey) {
      const at = recurringOccurrenceOn(task, dayKey, H);
      if (at) taskItems.push(taskItem(task, at, true, ctx));
    }
  }
  const all = [...taskItems, ...dayBlocks.map((b) => blockItem(b, ctx))];
  return all.sort(byText((i) => i.startIso));
}

function coversDay(b: Block, dayKey: string): boolean {
  if (!b.allDay) return false;
  const { first, last } = allDaySpan(b);
  return first <= dayKey && dayKey <= last;
}

export function allDayBlocksForDay(dayKey: string, ctx: DayItemsContext): ScheduleItem[] {
  return ctx.blocks
    .filter((b) => coversDay(b, dayKey))
    .sort(byText((b) => b.start))
    .map((b) => blockItem(b, ctx));
}

/** Open top-level tasks due that logical day without a time, by deadline. */
export function allDayItemsForDay(tasks: readonly Task[], dayKey: string, dayStartHour: number, dayOf: (iso: string) => string = (iso) => dayKeyOf(iso, dayStartHour)): Task[] {
  return tasks.filter((t) => t.status === "open" && !t.scheduledStart && !t.parentTaskId && !!t.deadline && dayOf(t.deadline) === dayKey).sort(byText((t) => t.deadline!));
}

/** The all-day row: all-day blocks, tasks due, projected recurring tasks, then due habits. */
export function allDayForDay(dayKey: string, ctx: DayItemsContext): AllDayItem[] {
  const H = ctx.dayStartHour;
  const dayOf = dayReader(ctx);
  const out: AllDayItem[] = [];
  for (const block of allDayBlocksForDay(dayKey, ctx)) {
    out.push({ key: block.key, title: block.title, color: block.color, recurring: !!block.recurring, block });
  }
  for (const t of allDayItemsForDay(ctx.tasks, dayKey, H, dayOf)) {
    out.push({ key: `t-${t.id}`, title: t.title, color: colorOf(ctx, t.sphereId), recurring: t.kind === "recurring", taskId: t.id });
  }
  if (dayKey >= ctx.todayKey) {
    for (const t of ctx.tasks) {
      if (t.scheduledStart || t.parentTaskId || !recurringOccurrenceOn(t, dayKey, H)) continue;
      out.push({ key: `r-${t.id}`, title: t.title, color: colorOf(ctx, t.sphereId), recurring: true, taskId: t.id });
    }
  }
  const withBlock = new Set<string>();
  for (const b of ctx.blocks) {
    if (b.habitId && (coversDay(b, dayKey) || (!b.allDay && dayOf(b.start) === dayKey))) withBlock.add(b.habitId);
  }
  const habits = ctx.habits.filter((h) => h.polarity === "positive" && !h.isArchived && !withBlock.has(h.id) && dayOf(h.createdAt) <= dayKey && habitDueOnDay(h, dayKey));
  const item = (h: Habit, done: boolean): AllDayItem => ({ key: `h-${h.id}`, title: h.title, color: colorOf(ctx, h.sphereId), recurring: false, habitId: h.id, done });
  for (const h of habits) if (!habitCheckedOn(h, dayKey)) out.push(item(h, false));
  for (const h of habits) if (habitCheckedOn(h, dayKey)) out.push(item(h, true));
  return out;
}

/** The six weeks of the month grid around an anchor day. */
export function monthCellsFor<T>(anchorKey: string, itemsFor: (dayKey: string) => T[]): MonthCell<T>[] {
  const month = anchorKey.slice(0, 7);
  return monthGridKeys(anchorKey).map((key) => ({ key, inCurrentMonth: key.slice(0, 7) === month, items: itemsFor(key) }));
}

/** How many chips a month cell shows, leaving room for the overflow line when they do not all fit. */
export function visibleChipCount(count: number, cellHeight: number, headerHeight: number, chipHeight: number, moreHeight: number): number {
  if (count * chipHeight <= cellHeight - headerHeight) return count;
  return Math.max(0, Math.floor((cellHeight - headerHeight - moreHeight) / chipHeight));
}

/** The items shown and the number hidden behind the overflow mark, which takes the last place. */
export function splitOverflow<T>(items: readonly T[], max: number): { shown: T[]; more: number } {
  if (items.length <= max) return { shown: items.slice(), more: 0 };
  const shown = items.slice(0, Math.max(0, max - 1));
  return { shown, more: items.length - shown.length };
}

/** The first clock hour from `firstHour` on whose hour overlaps no item (each item at least an hour long). */
export function firstFreeHour(items: readonly { startIso: string; endIso: string }[], dayKey: string, firstHour: number, dayStartHour: number): number {
  const spans = items.map((i) => {
    const s = Date.parse(i.startIso);
    return { s, e: Math.max(Date.parse(i.endIso), s + HOUR_MS) };
  });
  for (let i = 0; i < 24; i++) {
    const hour = (firstHour + i) % 24;
    const from = Date.parse(isoAt(dayKey, hour, 0, dayStartHour));
    const to = from + HOUR_MS;
    if (!spans.some((x) => x.s < to && x.e > from)) return hour;
  }
  return firstHour;
}
