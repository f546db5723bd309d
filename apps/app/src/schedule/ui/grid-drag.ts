// The decisions of a pointer drag on the hour grid, apart from the DOM: where
// the dragged thing would land for a pointer position, whether the view
// scrolls under the pointer, and how the wheel changes the row height. All
// positions are window pixels, as pointer events and windowRect give them.
import { clampHourHeight, columnAt, gridMinuteAt, HOUR_HEIGHT_MAX, HOUR_HEIGHT_MIN, movedStart, resizedDuration, slotRange } from "@/schedule/grid";

export const GUTTER_WIDTH = 48;
export const BODY_PAD_TOP = 8;
export const AUTOSCROLL_EDGE = 40;
export const AUTOSCROLL_STEP = 10;
export const WHEEL_CAP = 25;

export type DragMode = "move" | "resize" | "range" | "drop";

export type DragOrigin = {
  mode: DragMode;
  /** Empty for a dropped task. */
  dayKey: string;
  start: number;
  duration: number;
  grabOffset: number;
};

export type DragTarget = { dayKey: string; start: number; duration: number };

/** The grid as the pointer sees it: the first column's box, the column count and the visible scroll area. */
export type GridFrame = {
  colLeft: number;
  colTop: number;
  colWidth: number;
  colHeight: number;
  count: number;
  view: { left: number; top: number; right: number; bottom: number };
};

/** Where a drag lands for a pointer position, or null where a move or drop would land nowhere. */
export function dragTarget(origin: DragOrigin, x: number, y: number, frame: GridFrame, dayKeys: readonly string[]): DragTarget | null {
  if (frame.count < 1 || dayKeys.length === 0) return null;
  const m = gridMinuteAt(y, frame.colTop, frame.colHeight);
  if (origin.mode === "range") {
    const r = slotRange(origin.start, m);
    return { dayKey: origin.dayKey, start: r.start, duration: r.end - r.start };
  }
  if (origin.mode === "resize") {
    return { dayKey: origin.dayKey, start: origin.start, duration: resizedDuration(m, origin.start, origin.grabOffset - origin.duration) };
  }
  const right = frame.colLeft + frame.colWidth * frame.count;
  if (y < frame.view.top || y > frame.view.bottom || x < frame.colLeft || x >= right) return null;
  const day = dayKeys[columnAt(x, frame.colLeft, frame.colWidth, frame.count)];
  return { dayKey: day, start: movedStart(m, origin.grabOffset, origin.duration), duration: origin.duration };
}

export function sameTarget(a: DragTarget | null, b: DragTarget | null): boolean {
  if (!a || !b) return a === b;
  return a.dayKey === b.dayKey && a.start === b.start && a.duration === b.duration;
}

/** Whether the target is a change worth reporting for a moved or resized chip. */
export function movedFromOrigin(origin: DragOrigin, target: DragTarget): boolean {
  return target.dayKey !== origin.dayKey || target.start !== origin.start || target.duration !== origin.duration;
}

/** −10, 0 or +10 px: the view scrolls while the pointer is in a band just inside its top or bottom edge. */
export function autoscrollDelta(x: number, y: number, view: GridFrame["view"]): number {
  if (x < view.left || x > view.right) return 0;
  if (y >= view.top && y < view.top + AUTOSCROLL_EDGE) return -AUTOSCROLL_STEP;
  if (y <= view.bottom && y > view.bottom - AUTOSCROLL_EDGE) return AUTOSCROLL_STEP;
  return 0;
}

/** One Ctrl+wheel step on the running (unrounded) row height; line-counted wheels count 16 px a line. */
export function wheelZoom(running: number, deltaY: number, lines: boolean): number {
  const delta = Math.max(-WHEEL_CAP, Math.min(WHEEL_CAP, lines ? deltaY * 16 : deltaY));
  return Math.min(HOUR_HEIGHT_MAX, Math.max(HOUR_HEIGHT_MIN, running * Math.exp(-delta / 100)));
}

/** The running height restarts from the shown one when they have drifted a pixel apart. */
export function runningHeight(running: number | null, shown: number): number {
  return running === null || Math.abs(running - shown) >= 1 ? shown : running;
}

export { clampHourHeight };
