// What the schedule shows on each day, kept between renders, page steps and
// visits of the screen for as long as the planner's data stays the same: the
// series expanded per window, the records that can show on each day, each
// day's timed items, all-day row and load. A page step or a return to the
// screen then computes only the days it has not seen yet.
import { dayKeyOf } from "@/lib/day";
import { allDayBlocksForDay, allDayForDay, allDayItemsForDay, itemsForDay, type AllDayItem, type DayItemsContext, type ScheduleItem } from "@/schedule/day-items";
import { createExpansionCache, expandBlocks } from "@/schedule/series";
import { dayLoad, type DayLoad } from "@/rules/rest";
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

const series = createExpansionCache();
let generation: Generation | null = null;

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
  if (!generation || !sameInput(generation.input, input)) generation = { input, days: new Map(), windows: new Map() };
  const g = generation;
  const contextOf = (day: string): DayItemsContext => {
    const r = day >= range.first && day < range.end ? range : visibleRange("day", day);
    const w = expansionWindow(r);
    const key = `${w.fromMs}/${w.toMs}`;
    let byDay = g.windows.get(key);
    if (!byDay) {
      const expanded = marked("schedule.expand", () => expandBlocks(input.blocks, w.fromMs, w.toMs, series));
      byDay = contextByDay(itemContext(input, expanded), taskDaysFor(input.tasks, input.dayStartHour));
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
  };
}

type TaskDays = { placed: string | null; due: string | null; projects: boolean }[];

let taskDaysMemo: { tasks: readonly Task[]; dayStartHour: number; days: TaskDays } | null = null;

/** The logical days each task is placed and due on; read once per task list. */
function taskDaysFor(tasks: readonly Task[], dayStartHour: number): TaskDays {
  if (taskDaysMemo && taskDaysMemo.tasks === tasks && taskDaysMemo.dayStartHour === dayStartHour) return taskDaysMemo.days;
  // Many tasks share a time (a planner's imports, a day's plan): each text is read once.
  const keys = new Map<string, string | null>();
  const keyOf = (iso: string | null | undefined) => {
    if (!iso) return null;
    let k = keys.get(iso);
    if (k === undefined) {
      k = Number.isFinite(Date.parse(iso)) ? dayKeyOf(iso, dayStartHour) : null;
      keys.set(iso, k);
    }
    return k;
  };
  const days = marked("schedule.task-days", () =>
    tasks.map((t) => ({ placed: keyOf(t.scheduledStart), due: keyOf(t.deadline), projects: t.kind === "recurring" && t.status === "open" && !!t.recurrenceRule })),
  );
  taskDaysMemo = { tasks, dayStartHour, days };
  return days;
}

/**
 * The item context of each day with only the records that can show on it:
 * the all-day blocks and the timed ones starting that logical day; the tasks
 * placed or due that day, those the day's blocks carry, and the open
 * recurring ones that may project onto it. The day lists then look at a few
 * records instead of every occurrence and task, in the same order as before.
 */
function contextByDay(ctx: DayItemsContext, days: TaskDays): (day: string) => DayItemsContext {
  const allDay: Block[] = [];
  const timed = new Map<string, Block[]>();
  for (const b of ctx.blocks) {
    if (b.allDay) {
      allDay.push(b);
      continue;
    }
    const day = dayKeyOf(b.start, ctx.dayStartHour);
    const list = timed.get(day);
    if (list) list.push(b);
    else timed.set(day, [b]);
  }
  const cache = new Map<string, DayItemsContext>();
  return (day) => {
    let c = cache.get(day);
    if (!c) {
      const blocks = [...allDay, ...(timed.get(day) ?? [])];
      const carried = new Set(blocks.map((b) => b.taskId).filter((id): id is string => !!id));
      const tasks = ctx.tasks.filter((t, i) => days[i].projects || days[i].placed === day || days[i].due === day || carried.has(t.id));
      c = { ...ctx, blocks, tasks };
      cache.set(day, c);
    }
    return c;
  };
}

/** Open top-level tasks due that day without a time, as `allDayItemsForDay` gives them. */
export function deadlinesOn(tasks: readonly Task[], day: string, dayStartHour: number): Task[] {
  const days = taskDaysFor(tasks, dayStartHour);
  return allDayItemsForDay(
    tasks.filter((_, i) => days[i].due === day),
    day,
    dayStartHour,
  );
}

type LoadIndex = {
  tasks: readonly Task[];
  blocks: readonly Block[];
  norm: number;
  dayStartHour: number;
  placed: Map<string, Task[]>;
  rest: Map<string, Block[]>;
  loads: Map<string, DayLoad>;
};

let loadIndex: LoadIndex | null = null;

/**
 * The load of each day (`dayLoad`) over the stored blocks: each day looks
 * only at the tasks placed on it and the rest blocks starting on it, and a
 * day's load is kept until the data changes.
 */
export function dayLoads(days: readonly string[], tasks: readonly Task[], blocks: readonly Block[], norm: number, dayStartHour: number): { key: string; load: DayLoad }[] {
  let x = loadIndex;
  if (!x || x.tasks !== tasks || x.blocks !== blocks || x.norm !== norm || x.dayStartHour !== dayStartHour) {
    const taskDays = taskDaysFor(tasks, dayStartHour);
    const placed = new Map<string, Task[]>();
    tasks.forEach((t, i) => {
      const d = taskDays[i].placed;
      if (d === null) return;
      const list = placed.get(d);
      if (list) list.push(t);
      else placed.set(d, [t]);
    });
    const rest = new Map<string, Block[]>();
    for (const b of blocks) {
      if (b.type !== "rest") continue;
      const t = Date.parse(b.start);
      if (!Number.isFinite(t)) continue;
      // An all-day block's day is the date of its stored UTC midnight.
      const d = b.allDay === true ? new Date(t).toISOString().slice(0, 10) : dayKeyOf(b.start, dayStartHour);
      const list = rest.get(d);
      if (list) list.push(b);
      else rest.set(d, [b]);
    }
    x = loadIndex = { tasks, blocks, norm, dayStartHour, placed, rest, loads: new Map() };
  }
  const index = x;
  return days.map((key) => {
    let load = index.loads.get(key);
    if (!load) {
      load = dayLoad(key, index.placed.get(key) ?? [], index.rest.get(key) ?? [], norm, dayStartHour);
      index.loads.set(key, load);
    }
    return { key, load };
  });
}
