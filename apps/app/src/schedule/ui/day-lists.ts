// What the schedule shows on each day, kept between renders, page steps and
// visits of the screen for as long as the planner's data stays the same: the
// series expanded per window, the records that can show on each day, each
// day's timed items, all-day row and load. A page step or a return to the
// screen then computes only the days it has not seen yet.
import { dayKeyOf } from "@/lib/day";
import { DIFFICULTY_WEIGHT } from "@/lib/domain";
import { allDayBlocksForDay, allDayForDay, allDayItemsForDay, itemsForDay, type AllDayItem, type DayItemsContext, type ScheduleItem } from "@/schedule/day-items";
import { createExpansionCache, expandBlocks } from "@/schedule/series";
import { forgetDeviceZone } from "@/schedule/wall-time";
import { deviceZoneKey } from "@/lib/zone";
import type { DayLoad } from "@/rules/rest";
import type { Block, Habit, LifeSphere, Task } from "@/types/records";
import { Sphere } from "@/theme/palettes";
import { marked } from "./marks";
import { expansionWindow, visibleRange, type VisibleRange } from "./state";

export type DayListsInput = {
  tasks: readonly Task[];
  /** The stored blocks of the shown calendars, not yet expanded. */
  blocks: readonly Block[];
  habits: readonly Habit[];
  spheres: readonly LifeSphere[];
  texts: { rest: string; busy: string };
  accent: string;
  dayStartHour: number;
  todayKey: string;
};

export type DayLists = {
  /** Timed items of a day, by start. */
  items: (day: string) => ScheduleItem[];
  /** The all-day row of a day. */
  allDay: (day: string) => AllDayItem[];
  /** The all-day blocks of a day (for month cells). */
  allDayBlocks: (day: string) => ScheduleItem[];
};

type DayEntry = { items?: ScheduleItem[]; allDay?: AllDayItem[]; allDayBlocks?: ScheduleItem[] };

/** Everything worked out for one state of the data; replaced when any input changes. */
type Generation = {
  input: DayListsInput;
  days: Map<string, DayEntry>;
  /** The day contexts of recently expanded windows, by window. */
  windows: Map<string, (day: string) => DayItemsContext>;
};

// Enough for a few months of paging before the oldest days are worked out again.
const KEPT_DAYS = 400;
const KEPT_WINDOWS = 8;

let series = createExpansionCache();
let generation: Generation | null = null;

// Everything below is remembered for one time zone of the device: a move to
// another one puts instants on other days, and recurring blocks on other
// instants. Seeing the zone change, the remembered lists, indexes, loads,
// day keys and expansions are all dropped.
let zoneSeen = "";

function checkZone(): void {
  const zone = deviceZoneKey();
  if (zone === zoneSeen) return;
  zoneSeen = zone;
  forgetDeviceZone();
  series = createExpansionCache();
  generation = null;
  taskIndexMemo = null;
  blockWindows = null;
  loadIndex = null;
  restIndex = null;
  dayMemo = null;
}

function sameInput(a: DayListsInput, b: DayListsInput): boolean {
  return (
    a.tasks === b.tasks &&
    a.blocks === b.blocks &&
    a.habits === b.habits &&
    a.spheres === b.spheres &&
    a.texts.rest === b.texts.rest &&
    a.texts.busy === b.texts.busy &&
    a.accent === b.accent &&
    a.dayStartHour === b.dayStartHour &&
    a.todayKey === b.todayKey
  );
}

/**
 * The day lists of a shown range. A day of the range is worked out from the
 * range's own expansion; any other day (a sheet asking about another date)
 * from an expansion around that day, so a day's lists are the same whichever
 * view asked first.
 */
export function dayListsFor(input: DayListsInput, range: VisibleRange): DayLists {
  checkZone();
  if (!generation || !sameInput(generation.input, input)) generation = { input, days: new Map(), windows: new Map() };
  const g = generation;
  const contextOf = (day: string): DayItemsContext => {
    const r = day >= range.first && day < range.end ? range : visibleRange("day", day);
    const w = expansionWindow(r);
    const key = `${w.fromMs}/${w.toMs}`;
    let byDay = g.windows.get(key);
    if (!byDay) {
      const placed = blocksOfWindow(input.blocks, input.dayStartHour, w.fromMs, w.toMs);
      byDay = contextByDay(itemContext(input, placed.expanded), taskIndexFor(input.tasks, input.dayStartHour), placed);
      if (g.windows.size >= KEPT_WINDOWS) g.windows.delete(g.windows.keys().next().value!);
      g.windows.set(key, byDay);
    }
    return byDay(day);
  };
  const entry = (day: string): DayEntry => {
    let e = g.days.get(day);
    if (!e) {
      if (g.days.size >= KEPT_DAYS) g.days.clear();
      e = {};
      g.days.set(day, e);
    }
    return e;
  };
  return {
    items: (day) => (entry(day).items ??= marked("schedule.items", () => itemsForDay(day, contextOf(day)))),
    allDay: (day) => (entry(day).allDay ??= marked("schedule.all-day", () => allDayForDay(day, contextOf(day)))),
    allDayBlocks: (day) => (entry(day).allDayBlocks ??= allDayBlocksForDay(day, contextOf(day))),
  };
}

function itemContext(input: DayListsInput, expanded: readonly Block[]): DayItemsContext {
  const byId = new Map(input.spheres.map((s) => [s.id, Sphere[s.colorKey as keyof typeof Sphere] as string | undefined]));
  return {
    tasks: input.tasks,
    blocks: expanded,
    habits: input.habits,
    texts: input.texts,
    sphereColor: (id) => byId.get(id),
    accent: input.accent,
    dayStartHour: input.dayStartHour,
    todayKey: input.todayKey,
    dayOf: dayReader(input.dayStartHour),
  };
}

// Day keys by instant text. They outlive a change of the data: a change
// touches a few records and the rest keep their texts, so only new texts are
// read. A text that does not parse is kept as null. They are read afresh
// when the device's offset from UTC changes (a move to another zone).
let dayMemo: { hour: number; offset: number; keys: Map<string, string | null> } | null = null;
const DAY_MEMO_MAX = 300_000;
// One string per day key, however many texts fall on that day.
const dayKeyTexts = new Map<string, string>();

function dayKeyMemo(hour: number): Map<string, string | null> {
  const offset = new Date().getTimezoneOffset();
  if (!dayMemo || dayMemo.hour !== hour || dayMemo.offset !== offset) dayMemo = { hour, offset, keys: new Map() };
  return dayMemo.keys;
}

/** The logical day of a parseable instant's text, null for any other text. */
function parsedDay(keys: Map<string, string | null>, iso: string, hour: number): string | null {
  let k = keys.get(iso);
  if (k === undefined) {
    if (keys.size >= DAY_MEMO_MAX) {
      keys.clear();
      dayKeyTexts.clear();
    }
    k = null;
    if (Number.isFinite(Date.parse(iso))) {
      const day = dayKeyOf(iso, hour);
      k = dayKeyTexts.get(day) ?? null;
      if (k === null) dayKeyTexts.set(day, (k = day));
    }
    keys.set(iso, k);
  }
  return k;
}

/** `dayKeyOf` at the day-start hour, remembered by text. */
function dayReader(hour: number): (iso: string) => string {
  const keys = dayKeyMemo(hour);
  return (iso) => parsedDay(keys, iso, hour) ?? dayKeyOf(iso, hour);
}

type TaskDay = { placed: string | null; due: string | null; projects: boolean };

/** Where each task of a list can show: read once per task list. */
type TaskIndex = {
  days: TaskDay[];
  /** Positions of the tasks placed or due on each day, ascending. */
  byDay: Map<string, number[]>;
  /** Positions of the tasks that may project onto any day, ascending. */
  projecting: number[];
  /** Position of a task by id (built when first asked). */
  position: (id: string) => number | undefined;
};

let taskIndexMemo: { tasks: readonly Task[]; dayStartHour: number; index: TaskIndex } | null = null;

function taskDayOf(t: Task, keyOf: (iso: string | null | undefined) => string | null): TaskDay {
  return { placed: keyOf(t.scheduledStart), due: keyOf(t.deadline), projects: t.kind === "recurring" && t.status === "open" && !!t.recurrenceRule };
}

function taskIndexFor(tasks: readonly Task[], dayStartHour: number): TaskIndex {
  const memo = taskIndexMemo;
  if (memo && memo.tasks === tasks && memo.dayStartHour === dayStartHour) return memo.index;
  const keys = dayKeyMemo(dayStartHour);
  const keyOf = (iso: string | null | undefined) => (iso ? parsedDay(keys, iso, dayStartHour) : null);
  const index = marked("schedule.task-days", () => {
    // A change replaces a few tasks in place: the index of the list before it is patched.
    const patched = memo && memo.dayStartHour === dayStartHour ? patchedIndex(memo.tasks, memo.index, tasks, keyOf) : null;
    if (patched) return patched;
    const days: TaskDay[] = new Array(tasks.length);
    const byDay = new Map<string, number[]>();
    const projecting: number[] = [];
    const add = (day: string, i: number) => {
      const list = byDay.get(day);
      if (!list) byDay.set(day, [i]);
      else if (list[list.length - 1] !== i) list.push(i);
    };
    for (let i = 0; i < tasks.length; i++) {
      const d = taskDayOf(tasks[i], keyOf);
      days[i] = d;
      if (d.placed !== null) add(d.placed, i);
      if (d.due !== null) add(d.due, i);
      if (d.projects) projecting.push(i);
    }
    return { days, byDay, projecting, position: positions(tasks) };
  });
  taskIndexMemo = { tasks, dayStartHour, index };
  return index;
}

function positions(tasks: readonly Task[]): (id: string) => number | undefined {
  let ids: Map<string, number> | null = null;
  return (id) => {
    if (!ids) {
      ids = new Map();
      // The first of equal ids, as a search through the list finds it.
      for (let i = tasks.length - 1; i >= 0; i--) ids.set(tasks[i].id, i);
    }
    return ids.get(id);
  };
}

/**
 * The index of `tasks` from that of `before`, when the two lists have the
 * same length and differ in a few places; null otherwise. The index before
 * stays as it was (lists that change are copied).
 */
function patchedIndex(before: readonly Task[], index: TaskIndex, tasks: readonly Task[], keyOf: (iso: string | null | undefined) => string | null): TaskIndex | null {
  if (before.length !== tasks.length) return null;
  const changed: number[] = [];
  for (let i = 0; i < tasks.length; i++) {
    if (before[i] !== tasks[i]) {
      changed.push(i);
      if (changed.length > 64) return null;
    }
  }
  const days = index.days.slice();
  const byDay = new Map(index.byDay);
  const copied = new Set<string>();
  const listOf = (day: string) => {
    let list = byDay.get(day) ?? [];
    if (!copied.has(day)) {
      list = list.slice();
      copied.add(day);
      byDay.set(day, list);
    }
    return list;
  };
  let projecting = index.projecting;
  let sameIds = true;
  for (const i of changed) {
    const was = days[i];
    const now = taskDayOf(tasks[i], keyOf);
    days[i] = now;
    if (before[i].id !== tasks[i].id) sameIds = false;
    for (const day of new Set([was.placed, was.due])) if (day !== null) removeSorted(listOf(day), i);
    for (const day of new Set([now.placed, now.due])) if (day !== null) insertSorted(listOf(day), i);
    if (was.projects !== now.projects) {
      if (projecting === index.projecting) projecting = projecting.slice();
      if (now.projects) insertSorted(projecting, i);
      else removeSorted(projecting, i);
    }
  }
  for (const day of copied) if (byDay.get(day)!.length === 0) byDay.delete(day);
  return { days, byDay, projecting, position: sameIds ? index.position : positions(tasks) };
}

/** Where `i` stands, or would stand, in an ascending list. */
function sortedAt(list: readonly number[], i: number): number {
  let lo = 0;
  let hi = list.length;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (list[mid] < i) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

function insertSorted(list: number[], i: number): void {
  const at = sortedAt(list, i);
  if (list[at] !== i) list.splice(at, 0, i);
}

function removeSorted(list: number[], i: number): void {
  const at = sortedAt(list, i);
  if (list[at] === i) list.splice(at, 1);
}

/** A window's blocks, expanded and sorted by the logical day they start on (all-day ones apart). */
type WindowBlocks = { expanded: readonly Block[]; allDay: Block[]; timed: Map<string, Block[]> };

// The blocks of recently shown windows: a change of tasks or habits leaves them as they are.
let blockWindows: { blocks: readonly Block[]; dayStartHour: number; windows: Map<string, WindowBlocks> } | null = null;

function blocksOfWindow(blocks: readonly Block[], dayStartHour: number, fromMs: number, toMs: number): WindowBlocks {
  if (!blockWindows || blockWindows.blocks !== blocks || blockWindows.dayStartHour !== dayStartHour) blockWindows = { blocks, dayStartHour, windows: new Map() };
  const windows = blockWindows.windows;
  const key = `${fromMs}/${toMs}`;
  let w = windows.get(key);
  if (!w) {
    const expanded = marked("schedule.expand", () => expandBlocks(blocks, fromMs, toMs, series));
    const allDay: Block[] = [];
    const timed = new Map<string, Block[]>();
    const dayOf = dayReader(dayStartHour);
    for (const b of expanded) {
      if (b.allDay) {
        allDay.push(b);
        continue;
      }
      const day = dayOf(b.start);
      const list = timed.get(day);
      if (list) list.push(b);
      else timed.set(day, [b]);
    }
    w = { expanded, allDay, timed };
    if (windows.size >= KEPT_WINDOWS) windows.delete(windows.keys().next().value!);
    windows.set(key, w);
  }
  return w;
}

/**
 * The item context of each day with only the records that can show on it:
 * the all-day blocks and the timed ones starting that logical day; the tasks
 * placed or due that day, those the day's blocks carry, and the open
 * recurring ones that may project onto it. The day lists then look at a few
 * records instead of every occurrence and task, in the same order as before.
 */
function contextByDay(ctx: DayItemsContext, index: TaskIndex, { allDay, timed }: WindowBlocks): (day: string) => DayItemsContext {
  const cache = new Map<string, DayItemsContext>();
  return (day) => {
    let c = cache.get(day);
    if (!c) {
      const blocks = [...allDay, ...(timed.get(day) ?? [])];
      const sources: number[][] = [];
      const own = index.byDay.get(day);
      if (own) sources.push(own);
      if (index.projecting.length > 0) sources.push(index.projecting);
      const carried: number[] = [];
      for (const b of blocks) {
        const at = b.taskId ? index.position(b.taskId) : undefined;
        if (at !== undefined) carried.push(at);
      }
      if (carried.length > 0) sources.push(carried);
      c = { ...ctx, blocks, tasks: inListOrder(ctx.tasks, sources) };
      cache.set(day, c);
    }
    return c;
  };
}

/** The tasks at the given positions, each once, in the order of the list. */
function inListOrder(tasks: readonly Task[], sources: number[][]): Task[] {
  if (sources.length === 0) return [];
  if (sources.length === 1) return sources[0].map((i) => tasks[i]);
  const all = Int32Array.from(sources.flat()).sort();
  const out: Task[] = [];
  for (let k = 0; k < all.length; k++) if (k === 0 || all[k] !== all[k - 1]) out.push(tasks[all[k]]);
  return out;
}

/** Open top-level tasks due that day without a time, as `allDayItemsForDay` gives them. */
export function deadlinesOn(tasks: readonly Task[], day: string, dayStartHour: number): Task[] {
  checkZone();
  const index = taskIndexFor(tasks, dayStartHour);
  const due = (index.byDay.get(day) ?? []).filter((i) => index.days[i].due === day).map((i) => tasks[i]);
  return allDayItemsForDay(due, day, dayStartHour, dayReader(dayStartHour));
}

type LoadIndex = {
  tasks: readonly Task[];
  blocks: readonly Block[];
  norm: number;
  dayStartHour: number;
  loads: Map<string, DayLoad>;
};

let loadIndex: LoadIndex | null = null;
let restIndex: { blocks: readonly Block[]; dayStartHour: number; days: Set<string> } | null = null;

/** The days on which a rest block starts (as the rest rules read a block's day); kept per block list. */
function restDays(blocks: readonly Block[], dayStartHour: number): Set<string> {
  if (restIndex && restIndex.blocks === blocks && restIndex.dayStartHour === dayStartHour) return restIndex.days;
  const days = new Set<string>();
  const dayOf = dayReader(dayStartHour);
  for (const b of blocks) {
    if (b.type !== "rest") continue;
    const t = Date.parse(b.start);
    if (!Number.isFinite(t)) continue;
    // An all-day block's day is the date of its stored UTC midnight.
    days.add(b.allDay === true ? new Date(t).toISOString().slice(0, 10) : dayOf(b.start));
  }
  restIndex = { blocks, dayStartHour, days };
  return days;
}

/**
 * The load of each day (`dayLoad`) over the stored blocks: each day looks
 * only at the tasks placed on it (from the task index) and the rest blocks
 * starting on it, and a day's load is kept until the data changes.
 */
export function dayLoads(days: readonly string[], tasks: readonly Task[], blocks: readonly Block[], norm: number, dayStartHour: number): { key: string; load: DayLoad }[] {
  checkZone();
  let x = loadIndex;
  if (!x || x.tasks !== tasks || x.blocks !== blocks || x.norm !== norm || x.dayStartHour !== dayStartHour) x = loadIndex = { tasks, blocks, norm, dayStartHour, loads: new Map() };
  const memo = x;
  const index = taskIndexFor(tasks, dayStartHour);
  const rest = restDays(blocks, dayStartHour);
  return days.map((key) => {
    let load = memo.loads.get(key);
    if (!load) {
      const open = (index.byDay.get(key) ?? []).filter((i) => index.days[i].placed === key && tasks[i].status === "open").map((i) => tasks[i]);
      load = loadOf(open, rest.has(key), norm);
      memo.loads.set(key, load);
    }
    return { key, load };
  });
}

/** `dayLoad` of a day from its open placed tasks and whether a rest block starts on it. */
function loadOf(open: readonly Task[], restPresent: boolean, norm: number): DayLoad {
  let weight = 0;
  for (const t of open) weight += DIFFICULTY_WEIGHT[t.difficulty];
  return { weight, norm, state: weight > norm ? "over" : weight < 0.5 * norm ? "under" : "normal", taskCount: open.length, restPresent };
}
