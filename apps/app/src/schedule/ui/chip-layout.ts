// Where the chips of one day column sit: each item's box and lane among the
// items it overlaps, and for each overlap cluster the band that stands in for
// it when its lanes are too thin to draw one by one. Worked out once per list
// of items (the screen keeps one list per day) and shared by the grid, which
// decides what to draw, and by the chips, which draw it.
import type { ScheduleItem } from "@/schedule/day-items";
import { assignLanes, chipBoxAt, lanesByPosition } from "@/schedule/grid";
import { marked } from "./marks";

/** One overlap cluster drawn as a single box, by the first of its items in the list. */
export type Band = { id: string; top: number; height: number; first: string };

export type ChipPlace = {
  top: number;
  height: number;
  lane: number;
  lanes: number;
  startMs: number;
  endMs: number;
  /** The band of its cluster (clusters of more than one item). */
  band: Band | null;
};

type Layout = { key: string; places: Map<string, ChipPlace> };

const layouts = new WeakMap<readonly ScheduleItem[], Layout>();

export function columnLayout(dayItems: readonly ScheduleItem[], dayStartHour: number, hourHeight: number): Map<string, ChipPlace> {
  const key = `${dayStartHour}/${hourHeight}`;
  const hit = layouts.get(dayItems);
  if (hit && hit.key === key) return hit.places;
  const places = marked("schedule.lanes", () => layoutOf(dayItems, dayStartHour, hourHeight));
  layouts.set(dayItems, { key, places });
  return places;
}

function layoutOf(dayItems: readonly ScheduleItem[], dayStartHour: number, hourHeight: number): Map<string, ChipPlace> {
  // The list is by start, and items at one time often share their end too
  // (a day's plan, an import): such a run reads its instants and box once.
  let last: { startIso: string; endIso: string; startMs: number; endMs: number; top: number; bottom: number } | null = null;
  const spans = dayItems.map((it, index) => {
    if (!last || last.startIso !== it.startIso || last.endIso !== it.endIso) {
      const startMs = Date.parse(it.startIso);
      const endMs = Date.parse(it.endIso);
      const b = chipBoxAt(startMs, endMs, dayStartHour, hourHeight);
      last = { startIso: it.startIso, endIso: it.endIso, startMs, endMs, top: b.top, bottom: b.top + b.height };
    }
    return { key: it.key, index, start: last.top, end: last.bottom, startMs: last.startMs, endMs: last.endMs };
  });
  const lanes = lanesByPosition(spans);
  const places = new Map<string, ChipPlace>();
  for (const sp of spans) {
    places.set(sp.key, { top: sp.start, height: sp.end - sp.start, lane: lanes.lane[sp.index], lanes: lanes.lanes[sp.index], startMs: sp.startMs, endMs: sp.endMs, band: null });
  }
  if (places.size < spans.length) {
    // Two items under one key (which a day's list should not hold) share the lane the last of them got.
    const byKey = assignLanes(spans);
    for (const [key, p] of places) Object.assign(p, byKey.get(key));
  }
  // Clusters as the lanes see them: a sweep by start, a span starting at or
  // after every earlier end opens the next one.
  const sorted = lanes.order.map((i) => spans[i]);
  let members: typeof spans = [];
  let top = 0;
  let bottom = -Infinity;
  const close = () => {
    if (members.length > 1) {
      const first = members.reduce((a, b) => (a.index <= b.index ? a : b)).key;
      const band = { id: `${first}~`, top, height: bottom - top, first };
      for (const m of members) places.get(m.key)!.band = band;
    }
    members = [];
  };
  for (const sp of sorted) {
    if (members.length > 0 && sp.start >= bottom) close();
    if (members.length === 0) {
      top = sp.start;
      bottom = sp.end;
    } else bottom = Math.max(bottom, sp.end);
    members.push(sp);
  }
  close();
  return places;
}

/** Whether a chip's lane is too thin to show anything of it. */
export function thinLane(lanes: number, columnWidth: number): boolean {
  return lanes > columnWidth / 2;
}
