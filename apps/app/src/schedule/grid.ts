// Geometry of the hour grid: row heights, chip boxes, side-by-side lanes,
// hit-testing, scrolling, and the minute arithmetic of dragging, resizing,
// nudging and range selection. Grid minutes count from the day-start hour.

import { addDaysKey, isoAt, pad2 } from "@/lib/day";

export const GRID_ROWS = 24;
export const DAY_MINUTES = 1440;
export const SNAP_MINUTES = 15;
export const DRAG_SLOP_PX = 4;
export const CHIP_MIN_HEIGHT = 40;
export const DEFAULT_TASK_MINUTES = 60;
export const HOUR_HEIGHT_MIN = 24;
export const HOUR_HEIGHT_MAX = 160;

const HOUR_MS = 3_600_000;

/** Default hour row height: roomier in the mobile shell. */
export function hourHeightFor(mobile: boolean): number {
  return mobile ? 56 : 44;
}

export function clampHourHeight(px: number): number {
  return Math.min(HOUR_HEIGHT_MAX, Math.max(HOUR_HEIGHT_MIN, Math.round(px)));
}

/** What the grid needs of an item to place it. */
export interface GridSpan {
  startIso: string;
  endIso: string;
}

/** Local clock hour of an instant as a fraction, hours before the day start counted past 24. */
export function hourFloatOf(iso: string, dayStartHour: number): number {
  return hourFloatAt(Date.parse(iso), dayStartHour);
}

/** `hourFloatOf` of an instant in milliseconds. */
export function hourFloatAt(ms: number, dayStartHour: number): number {
  const d = new Date(ms);
  const h = d.getHours() + d.getMinutes() / 60;
  return h < dayStartHour ? h + 24 : h;
}

export function gridMinuteOf(iso: string, dayStartHour: number): number {
  return Math.round(60 * (hourFloatOf(iso, dayStartHour) - dayStartHour));
}

export interface ChipBox {
  top: number;
  height: number;
}

/** Never above the grid, cut at its bottom, but never below the minimum height. */
export function chipBox(item: GridSpan, dayStartHour: number, hourHeight: number): ChipBox {
  return chipBoxAt(Date.parse(item.startIso), Date.parse(item.endIso), dayStartHour, hourHeight);
}

/** `chipBox` of a span given in milliseconds, for callers that have already read its instants. */
export function chipBoxAt(startMs: number, endMs: number, dayStartHour: number, hourHeight: number): ChipBox {
  const top = Math.max(0, (hourFloatAt(startMs, dayStartHour) - dayStartHour) * hourHeight);
  const hours = (endMs - startMs) / HOUR_MS;
  const height = Math.max(Math.min(CHIP_MIN_HEIGHT, hourHeight), Math.min(hours * hourHeight, GRID_ROWS * hourHeight - top));
  return { top, height };
}

export interface LaneInterval {
  key: string;
  start: number;
  end: number;
}

export interface Lane {
  lane: number;
  lanes: number;
}

/** Side-by-side lanes of overlapping intervals; each overlap cluster counts its own lanes. */
export function assignLanes(intervals: readonly LaneInterval[]): Map<string, Lane> {
  const { order, lane, lanes } = lanesByPosition(intervals);
  const out = new Map<string, Lane>();
  for (const i of order) out.set(intervals[i].key, { lane: lane[i], lanes: lanes[i] });
  return out;
}

/**
 * `assignLanes` by position in the list, for callers that keep their own
 * records per interval: each interval's lane and its cluster's lane count,
 * and the order the intervals were walked in (by start, the longer first).
 */
export function lanesByPosition(intervals: readonly { start: number; end: number }[]): { order: number[]; lane: Int32Array; lanes: Int32Array } {
  const n = intervals.length;
  const order = Array.from({ length: n }, (_, i) => i);
  order.sort((a, b) => intervals[a].start - intervals[b].start || intervals[b].end - intervals[a].end || a - b);
  const lane = new Int32Array(n);
  const lanes = new Int32Array(n);
  let clusterFrom = 0;
  let laneCount = 0;
  // An interval takes the lowest lane whose last interval has ended by its
  // start. Starts only grow, so a lane that has ended stays free until it is
  // taken: ended lanes wait in a heap by index, running ones in a heap by end,
  // and a day of thousands of overlapping items costs n log n, not n².
  const free = new Heap<number>((a, b) => a - b);
  const running = new Heap<{ lane: number; end: number }>((a, b) => a.end - b.end || a.lane - b.lane);
  let maxEnd = -Infinity;
  const close = (to: number) => {
    for (let k = clusterFrom; k < to; k++) lanes[order[k]] = laneCount;
    clusterFrom = to;
    laneCount = 0;
    free.clear();
    running.clear();
  };
  for (let k = 0; k < n; k++) {
    const iv = intervals[order[k]];
    if (k > clusterFrom && iv.start >= maxEnd) close(k);
    while (running.size > 0 && running.peek()!.end <= iv.start) free.push(running.pop()!.lane);
    const taken = free.size > 0 ? free.pop()! : laneCount++;
    running.push({ lane: taken, end: iv.end });
    maxEnd = k === clusterFrom ? iv.end : Math.max(maxEnd, iv.end);
    lane[order[k]] = taken;
  }
  close(n);
  return { order, lane, lanes };
}

/** A binary min-heap by the given order. */
class Heap<T> {
  private readonly items: T[] = [];
  constructor(private readonly less: (a: T, b: T) => number) {}

  get size(): number {
    return this.items.length;
  }

  peek(): T | undefined {
    return this.items[0];
  }

  clear(): void {
    this.items.length = 0;
  }

  push(item: T): void {
    const a = this.items;
    a.push(item);
    let i = a.length - 1;
    while (i > 0) {
      const p = (i - 1) >> 1;
      if (this.less(a[i], a[p]) >= 0) break;
      [a[i], a[p]] = [a[p], a[i]];
      i = p;
    }
  }

  pop(): T | undefined {
    const a = this.items;
    const top = a[0];
    const last = a.pop();
    if (a.length > 0 && last !== undefined) {
      a[0] = last;
      let i = 0;
      for (;;) {
        const l = 2 * i + 1;
        const r = l + 1;
        let m = i;
        if (l < a.length && this.less(a[l], a[m]) < 0) m = l;
        if (r < a.length && this.less(a[r], a[m]) < 0) m = r;
        if (m === i) break;
        [a[i], a[m]] = [a[m], a[i]];
        i = m;
      }
    }
    return top;
  }
}

/** The item under a point of a day column; the one drawn last wins. */
export function itemAtPoint<T extends GridSpan & { key: string }>(items: readonly T[], fraction: number, y: number, dayStartHour: number, hourHeight: number): T | null {
  const boxes = items.map((it) => chipBox(it, dayStartHour, hourHeight));
  const lanes = assignLanes(items.map((it, i) => ({ key: it.key, start: boxes[i].top, end: boxes[i].top + boxes[i].height })));
  for (let i = items.length - 1; i >= 0; i--) {
    const box = boxes[i];
    const l = lanes.get(items[i].key) ?? { lane: 0, lanes: 1 };
    if (y >= box.top && y <= box.top + box.height && l.lane / l.lanes <= fraction && fraction < (l.lane + 1) / l.lanes) {
      return items[i];
    }
  }
  return null;
}

export function columnWidthFor(gridWidth: number | null | undefined, gutterWidth: number, days: number): number | null {
  if (!gridWidth || days < 1) return null;
  return (gridWidth - gutterWidth) / days;
}

export function columnAt(x: number, left: number, width: number, count: number): number {
  return Math.min(count - 1, Math.max(0, Math.floor((x - left) / width)));
}

/** The row to scroll to first: the current hour today, 08:00 on other days. */
export function initialScrollRow(hour: number, dayStartHour: number, isToday: boolean): number {
  return ((isToday ? hour : 8) - dayStartHour + 24) % 24;
}

/** The next full hour, kept inside the current logical day. */
export function nextFullHour(hour: number, dayStartHour: number): number {
  const next = (hour + 1) % 24;
  return next === dayStartHour ? (dayStartHour + 23) % 24 : next;
}

/** Scroll offset that keeps the grid point under the focal line in place when the hour height changes. */
export function zoomedScrollY(scroll: number, focal: number, oldHeight: number, newHeight: number, bodyOffset = 0): number {
  return Math.max(0, (newHeight / oldHeight) * (scroll + focal - bodyOffset) + bodyOffset - focal);
}

export function gridMinuteAt(y: number, top: number, height: number): number {
  return ((y - top) / height) * DAY_MINUTES;
}

/**
 * The instant at a grid minute of a logical day. Minute 1,440 (the end of
 * the last row) is the day start of the next logical day, not of this one,
 * so that a block ending at the bottom of the grid ends after it starts.
 */
export function isoAtGridMinute(dayKey: string, minute: number, dayStartHour: number): string {
  const days = Math.floor(minute / DAY_MINUTES);
  const m = minute - days * DAY_MINUTES;
  const key = days === 0 ? dayKey : addDaysKey(dayKey, days);
  return isoAt(key, (dayStartHour + Math.floor(m / 60)) % 24, m % 60, dayStartHour);
}

export function hmAtGridMinute(minute: number, dayStartHour: number): string {
  const t = (((60 * dayStartHour + minute) % DAY_MINUTES) + DAY_MINUTES) % DAY_MINUTES;
  return `${pad2(Math.floor(t / 60))}:${pad2(Math.floor(t % 60))}`;
}

export function snapMinutes(minutes: number): number {
  return Math.round(minutes / SNAP_MINUTES) * SNAP_MINUTES;
}

export function passedSlop(dx: number, dy: number): boolean {
  return Math.hypot(dx, dy) >= DRAG_SLOP_PX;
}

export interface DraggableLike {
  projected?: boolean;
  seriesId?: string | null;
  allDay?: boolean;
  kind?: string;
  blockId?: string | null;
  taskId?: string | null;
}

/** Only single blocks and tasks at their own start move on the grid; series go through their dialog. */
export function isDraggable(item: DraggableLike): boolean {
  if (item.projected || item.seriesId || item.allDay || item.kind === "habit") return false;
  return !!item.blockId || !!item.taskId;
}

/** Start of a dragged item, snapped and kept inside the day. */
export function movedStart(pointerMinute: number, grabOffset: number, duration: number): number {
  const latest = Math.floor((DAY_MINUTES - duration) / SNAP_MINUTES) * SNAP_MINUTES;
  return Math.max(0, Math.min(snapMinutes(pointerMinute - grabOffset), latest));
}

/** A keyboard nudge, or null when the item cannot move that way. */
export function nudgedStart(start: number, delta: number, duration: number): number | null {
  const next = movedStart(start + delta, 0, duration);
  return (delta > 0 && next > start) || (delta < 0 && next < start) ? next : null;
}

export function resizedDuration(pointerMinute: number, start: number, offset = 0): number {
  return Math.max(SNAP_MINUTES, Math.min(DAY_MINUTES, snapMinutes(pointerMinute - offset)) - start);
}

const LAST_SLOT = DAY_MINUTES / SNAP_MINUTES - 1;

/** Whole 15-minute slots between a press and the pointer, at most 95 of them. */
export function slotRange(pressMinute: number, currentMinute: number): { start: number; end: number } {
  const slot = (m: number) => Math.min(LAST_SLOT, Math.max(0, Math.floor(m / SNAP_MINUTES)));
  const a = slot(pressMinute);
  let b = slot(currentMinute);
  if (Math.abs(b - a) >= LAST_SLOT) b = b > a ? a + LAST_SLOT - 1 : a - (LAST_SLOT - 1);
  return { start: Math.min(a, b) * SNAP_MINUTES, end: (Math.max(a, b) + 1) * SNAP_MINUTES };
}

/** The task fields of a placement on the grid; a drawn range also sets the estimate. */
export function placedTaskPatch(startIso: string, endIso: string, ranged: boolean): { scheduledStart: string; estimatedMinutes?: number } {
  if (!ranged) return { scheduledStart: startIso };
  return { scheduledStart: startIso, estimatedMinutes: Math.round((Date.parse(endIso) - Date.parse(startIso)) / 60_000) };
}
