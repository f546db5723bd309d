// Rest payouts, the load of a day and free time between blocks and tasks.

import { addDaysKey, daysBetweenKeys, dayKeyOf, instantMs, isoAt, type InstantInput } from "@/lib/day";
import { DIFFICULTY_WEIGHT } from "@/lib/domain";
import type { Block, LedgerEntry, Task } from "@/types/records";

/** XP of one honoured rest block (and of a recovery reward). */
export const REST_BLOCK_XP = 8;

/** How long after its end a rest block can still be paid. */
export const REST_PAYOUT_MAX_AGE_MS = 604_800_000;

/** The fixed id makes a day payable once only, also across devices after sync. */
export function restPayoutId(dayKey: string): string {
  return `rest:${dayKey}`;
}

type BlockLike = Pick<Block, "id" | "type" | "allDay" | "start" | "end"> & Partial<Pick<Block, "createdAt" | "updatedAt">>;
type TaskForRest = Pick<Task, "completedAt">;

/**
 * The rest blocks to pay now, at most one per logical day, in block order.
 * Only stored rows are looked at: occurrences of a recurring rest series are
 * not expanded here.
 */
export function honoredRestBlocks<B extends BlockLike>(
  blocks: readonly B[],
  tasks: readonly TaskForRest[],
  entries: readonly Pick<LedgerEntry, "id" | "sourceType" | "sourceId">[],
  now: InstantInput,
  dayStartHour: number,
): { block: B; dayKey: string }[] {
  const nowMs = instantMs(now);
  // Most calls find no recent rest block at all; the ledger and the tasks,
  // tens of thousands of rows, are only indexed when one is found.
  const candidates: { block: B; start: number; end: number }[] = [];
  for (const block of blocks) {
    if (block.type !== "rest" || block.allDay === true) continue;
    const start = instantMs(block.start);
    const end = instantMs(block.end);
    if (!Number.isFinite(start) || !Number.isFinite(end) || !(end > start)) continue;
    if (end > nowMs) continue;
    if (nowMs - end > REST_PAYOUT_MAX_AGE_MS) continue;
    // A block put in (or moved) after it was half over was not really kept.
    const touched = Math.max(...[instantMs(block.createdAt), instantMs(block.updatedAt)].filter((t) => Number.isFinite(t)), -Infinity);
    if (touched > start + (end - start) / 2) continue;
    candidates.push({ block, start, end });
  }
  if (candidates.length === 0) return [];

  const entryIds = new Set(entries.map((e) => e.id));
  const paidBlocks = new Set(entries.filter((e) => e.sourceType === "rest").map((e) => e.sourceId));
  const completions = tasks.map((t) => instantMs(t.completedAt)).filter((t) => Number.isFinite(t));
  const takenDays = new Set<string>();
  const out: { block: B; dayKey: string }[] = [];

  for (const { block, start, end } of candidates) {
    if (paidBlocks.has(block.id)) continue;
    const dayKey = dayKeyOf(start, dayStartHour);
    if (takenDays.has(dayKey) || entryIds.has(restPayoutId(dayKey))) continue;
    // Working through the rest time forfeits it; the day stays open for a later block.
    if (completions.some((c) => c >= start && c < end)) continue;
    takenDays.add(dayKey);
    out.push({ block, dayKey });
  }
  return out;
}

export type LoadState = "over" | "under" | "normal";

export interface DayLoad {
  weight: number;
  norm: number;
  state: LoadState;
  taskCount: number;
  restPresent: boolean;
}

type TaskForLoad = Pick<Task, "status" | "difficulty" | "scheduledStart">;
type TaskForSlots = TaskForLoad & Pick<Task, "estimatedMinutes">;

function startsOn(instant: string | null | undefined, dayKey: string, dayStartHour: number): boolean {
  if (!instant || !Number.isFinite(instantMs(instant))) return false;
  return dayKeyOf(instant, dayStartHour) === dayKey;
}

/**
 * Whether the block starts in the logical day. An all-day block stores UTC
 * midnight of its date, so its day is that date: read as a local instant it
 * would fall on the day before west of UTC, or before the day start hour east
 * of it.
 */
function blockStartsOn(block: Pick<Block, "start" | "allDay">, dayKey: string, dayStartHour: number): boolean {
  if (block.allDay === true) {
    const t = instantMs(block.start);
    return Number.isFinite(t) && new Date(t).toISOString().slice(0, 10) === dayKey;
  }
  return startsOn(block.start, dayKey, dayStartHour);
}

export function dayLoad(dayKey: string, tasks: readonly TaskForLoad[], blocks: readonly Pick<Block, "type" | "start" | "allDay">[], norm: number, dayStartHour: number): DayLoad {
  const planned = tasks.filter((t) => t.status === "open" && startsOn(t.scheduledStart, dayKey, dayStartHour));
  const weight = planned.reduce((sum, t) => sum + DIFFICULTY_WEIGHT[t.difficulty], 0);
  const state: LoadState = weight > norm ? "over" : weight < 0.5 * norm ? "under" : "normal";
  const restPresent = blocks.some((b) => b.type === "rest" && blockStartsOn(b, dayKey, dayStartHour));
  return { weight, norm, state, taskCount: planned.length, restPresent };
}

export function rangeOverview(
  firstDayKey: string,
  days: number,
  tasks: readonly TaskForLoad[],
  blocks: readonly Pick<Block, "type" | "start" | "allDay">[],
  norm: number,
  dayStartHour: number,
): { key: string; load: DayLoad }[] {
  const out: { key: string; load: DayLoad }[] = [];
  for (let i = 0; i < days; i++) {
    const key = addDaysKey(firstDayKey, i);
    out.push({ key, load: dayLoad(key, tasks, blocks, norm, dayStartHour) });
  }
  return out;
}

/** Timed blocks starting in the logical day, by start text. */
export function blocksOnDay<B extends Pick<Block, "allDay" | "start">>(blocks: readonly B[], dayKey: string, dayStartHour: number): B[] {
  return blocks.filter((b) => b.allDay !== true && startsOn(b.start, dayKey, dayStartHour)).sort((a, b) => (a.start < b.start ? -1 : a.start > b.start ? 1 : 0));
}

/** Ranges that only touch do not overlap. */
export function blockOverlaps(startA: InstantInput, endA: InstantInput, startB: InstantInput, endB: InstantInput): boolean {
  return instantMs(startA) < instantMs(endB) && instantMs(startB) < instantMs(endA);
}

export function hasRestConflict(
  start: InstantInput,
  end: InstantInput,
  blocks: readonly Pick<Block, "type" | "allDay" | "start" | "end">[],
  dayKey: string,
  dayStartHour: number,
): boolean {
  return blocksOnDay(blocks, dayKey, dayStartHour).some((b) => b.type === "rest" && blockOverlaps(start, end, b.start, b.end));
}

export interface FreeSlot {
  dayKey: string;
  start: string;
  end: string;
  minutes: number;
}

const DEFAULT_TASK_MINUTES = 60;

export function findFreeSlots(
  fromDayKey: string,
  toDayKey: string,
  minutes: number,
  dayStartHour: number,
  earliestHour: number,
  latestHour: number,
  avoidRest: boolean,
  tasks: readonly TaskForSlots[],
  blocks: readonly Pick<Block, "type" | "allDay" | "start" | "end">[],
): FreeSlot[] {
  const slots: FreeSlot[] = [];
  const needed = minutes * 60_000;
  const dayCount = daysBetweenKeys(fromDayKey, toDayKey) + 1;
  for (let i = 0; i < dayCount; i++) {
    const dayKey = addDaysKey(fromDayKey, i);
    const busy: { start: number; end: number }[] = [];
    for (const b of blocksOnDay(blocks, dayKey, dayStartHour)) {
      if (b.type === "rest" && !avoidRest) continue;
      busy.push({ start: instantMs(b.start), end: instantMs(b.end) });
    }
    for (const t of tasks) {
      if (t.status !== "open" || !startsOn(t.scheduledStart, dayKey, dayStartHour)) continue;
      const start = instantMs(t.scheduledStart);
      busy.push({ start, end: start + (t.estimatedMinutes || DEFAULT_TASK_MINUTES) * 60_000 });
    }
    // An interval without a readable end has no extent to avoid; kept, it
    // would stop the cursor and hide the rest of the day.
    const intervals = busy.filter((b) => Number.isFinite(b.start) && Number.isFinite(b.end)).sort((a, b) => a.start - b.start);

    // Both window ends lie on the key's own calendar date, so the day start
    // hour passed to isoAt is 0 (no shift to the next date).
    const windowStart = instantMs(isoAt(dayKey, Math.floor(Math.max(earliestHour, dayStartHour)), 0, 0));
    const windowEnd = instantMs(isoAt(dayKey, Math.floor(latestHour), 0, 0));
    let cursor = windowStart;
    const add = (from: number, to: number) => {
      if (to > from && to - from >= needed) {
        slots.push({ dayKey, start: new Date(from).toISOString(), end: new Date(to).toISOString(), minutes: Math.floor((to - from) / 60_000) });
      }
    };
    for (const interval of intervals) {
      if (!(cursor < windowEnd)) break;
      add(cursor, Math.min(interval.start, windowEnd));
      if (interval.end > cursor) cursor = interval.end;
    }
    add(cursor, windowEnd);
  }
  return slots;
}
