// Pause ranges: the days pause mode covered or covers. Paused days neither
// break nor extend a streak. Day keys are compared as text throughout.

import type { PauseRange } from "@/types/records";

export function isPausedOn(ranges: readonly PauseRange[] | null | undefined, dayKey: string): boolean {
  if (!ranges) return false;
  return ranges.some((r) => r.from <= dayKey && (r.to === null || r.to === undefined || dayKey < r.to));
}

/**
 * The ranges after pause mode is set to `paused` on `today`. Returns the same
 * list object when nothing changes, so the caller can tell whether to write.
 */
export function setPaused(ranges: readonly PauseRange[], paused: boolean, today: string): PauseRange[] {
  const list = ranges as PauseRange[];
  const last = list.length > 0 ? list[list.length - 1] : undefined;
  const lastOpen = last !== undefined && (last.to === null || last.to === undefined);
  if (paused) {
    if (lastOpen) return list;
    // Switching back on the day it was switched off continues that pause.
    if (last !== undefined && last.to === today) return [...list.slice(0, -1), { from: last.from, to: null }];
    return [...list, { from: today, to: null }];
  }
  if (!lastOpen) return list;
  // A pause begun and ended on the same day leaves no range behind.
  if (last!.from >= today) return list.slice(0, -1);
  return [...list.slice(0, -1), { from: last!.from, to: today }];
}

/**
 * The ranges to keep when a settings row arrives from sync: the incoming list,
 * plus the local closed ranges the incoming list does not know (by `from`).
 */
export function mergePauseRanges(local: readonly PauseRange[], incoming: readonly PauseRange[]): PauseRange[] {
  const incomingFroms = new Set(incoming.map((r) => r.from));
  const keep = local.filter((r) => r.to !== null && r.to !== undefined && !incomingFroms.has(r.from));
  if (keep.length === 0) return incoming as PauseRange[];
  // Array sort is stable, so ranges with equal `from` keep their order.
  return [...keep, ...incoming].sort((a, b) => (a.from < b.from ? -1 : a.from > b.from ? 1 : 0));
}
