// Long lists draw only the rows near the view: thousands of cards would hold
// the first frame for seconds and every later one too. Rows outside the
// window become two spacers of the height those rows have (measured once
// drawn, estimated before), so the scroll bar, the scroll position a list
// returns to and the rows around the view stay where they would be. The
// focused row and the row a guided tour points at are always drawn, and a
// list short enough is drawn whole.
import { Fragment, useCallback, useEffect, useLayoutEffect, useRef, useState, type ReactNode } from "react";

/** A screen whose lists hold no more rows than this together draws them all. */
export const WINDOW_ABOVE_ROWS = 60;

/** Rows drawn beyond each edge of the view, in pixels of estimated height. */
const OVERSCAN_PX = 600;

export type WindowRange = { start: number; end: number };

/**
 * The rows [start, end) that overlap the view widened by the overscan, for
 * rows of the given heights (`null`: not measured yet, taken as `estimate`).
 * `viewStart` and `viewEnd` are offsets from the top of the first row.
 */
export function windowRange(heights: readonly (number | null)[], estimate: number, viewStart: number, viewEnd: number, overscan = OVERSCAN_PX): WindowRange {
  const from = viewStart - overscan;
  const to = viewEnd + overscan;
  let top = 0;
  let start = heights.length;
  let end = heights.length;
  for (let i = 0; i < heights.length; i++) {
    const bottom = top + (heights[i] ?? estimate);
    if (start === heights.length && bottom > from) start = i;
    if (top >= to) {
      end = i;
      break;
    }
    top = bottom;
  }
  return { start, end: Math.max(start, end) };
}

/** The indices to draw: the range, and the pinned rows wherever they are, ascending. */
export function drawnIndices(range: WindowRange, pinned: readonly number[]): number[] {
  const out: number[] = [];
  for (let i = range.start; i < range.end; i++) out.push(i);
  for (const p of pinned) if (p >= 0 && (p < range.start || p >= range.end)) out.push(p);
  return out.sort((a, b) => a - b);
}

type Props<T> = {
  items: readonly T[];
  keyOf: (item: T) => string;
  /** The element that scrolls the list (it may hold other content above and below). */
  scrollRef: React.RefObject<HTMLElement | null>;
  /** Whether to window at all; a short list is drawn whole. */
  windowed: boolean;
  /** Height of a row not yet drawn, in CSS pixels. */
  estimate: number;
  /** A row that must stay drawn (the guided tour's target), by key. */
  pinnedKey?: string | null;
  renderRow: (item: T, index: number) => ReactNode;
};

/**
 * The rows of one list, windowed to the view of `scrollRef` when `windowed`.
 * Each row is wrapped in a block element that is measured once drawn.
 */
export function WindowedRows<T>({ items, keyOf, scrollRef, windowed, estimate, pinnedKey = null, renderRow }: Props<T>) {
  const list = useRef<HTMLDivElement | null>(null);
  const heights = useRef(new Map<string, number>());
  const [focusKey, setFocusKey] = useState<string | null>(null);
  // Before the first measurement: a window's height of rows from the top.
  const [range, setRange] = useState<WindowRange>(() => ({ start: 0, end: Math.min(items.length, firstRows(estimate)) }));

  const measureAndPlace = useCallback(() => {
    const el = list.current;
    const scroller = scrollRef.current;
    if (!el || !scroller) return;
    for (const child of Array.from(el.children) as HTMLElement[]) {
      const key = child.dataset.windowKey;
      if (key !== undefined) heights.current.set(key, child.offsetHeight);
    }
    // Rectangles rather than scroll offsets: both are in the same units under
    // any interface zoom; `scale` turns them into the rows' own CSS pixels.
    const listRect = el.getBoundingClientRect();
    const viewRect = scroller.getBoundingClientRect();
    const scale = el.offsetHeight > 0 && listRect.height > 0 ? listRect.height / el.offsetHeight : 1;
    const viewStart = (viewRect.top - listRect.top) / scale;
    const viewEnd = viewStart + viewRect.height / scale;
    const next = windowRange(
      items.map((item) => heights.current.get(keyOf(item)) ?? null),
      estimate,
      viewStart,
      viewEnd,
    );
    setRange((cur) => (cur.start === next.start && cur.end === next.end ? cur : next));
  }, [items, keyOf, estimate, scrollRef]);

  // After every drawing: measure what was drawn and move the window if the
  // heights or the list changed; the loop ends once the window holds still.
  useLayoutEffect(() => {
    if (windowed) measureAndPlace();
  });

  // A passive effect: the scrolling element is an ancestor, whose ref is only
  // attached after the layout effects of the rows inside it have run.
  useEffect(() => {
    const scroller = scrollRef.current;
    if (!windowed || !scroller) return;
    measureAndPlace();
    // Placed at once, not on the next frame: frames of a window nobody looks
    // at are held back, and a scrolled list must never show a gap.
    scroller.addEventListener("scroll", measureAndPlace, { passive: true });
    const resize = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(measureAndPlace);
    resize?.observe(scroller);
    return () => {
      scroller.removeEventListener("scroll", measureAndPlace);
      resize?.disconnect();
    };
  }, [windowed, scrollRef, measureAndPlace]);

  if (!windowed) {
    return (
      <>
        {items.map((item, i) => (
          <Fragment key={keyOf(item)}>{renderRow(item, i)}</Fragment>
        ))}
      </>
    );
  }

  const pinned: number[] = [];
  for (const key of [focusKey, pinnedKey]) {
    if (key === null) continue;
    const i = items.findIndex((item) => keyOf(item) === key);
    if (i >= 0) pinned.push(i);
  }
  const clamped = { start: Math.min(range.start, items.length), end: Math.min(range.end, items.length) };
  const indices = drawnIndices(clamped, pinned);
  const heightOf = (i: number) => heights.current.get(keyOf(items[i])) ?? estimate;
  const parts: ReactNode[] = [];
  let next = 0;
  for (const i of indices) {
    if (i > next) parts.push(<Spacer key={`gap-${next}`} height={sum(next, i, heightOf)} />);
    const key = keyOf(items[i]);
    parts.push(
      <div key={key} data-window-key={key}>
        {renderRow(items[i], i)}
      </div>,
    );
    next = i + 1;
  }
  if (next < items.length) parts.push(<Spacer key={`gap-${next}`} height={sum(next, items.length, heightOf)} />);

  return (
    <div
      ref={list}
      data-windowed-list=""
      // Keyboard focus keeps its row drawn; Tab reaches the next row because
      // the browser scrolls the focused row into view, which moves the window.
      onFocus={(e) => setFocusKey(rowKeyOf(e.target, e.currentTarget))}
      onBlur={(e) => {
        if (!e.currentTarget.contains(e.relatedTarget as Node | null)) setFocusKey(null);
      }}
    >
      {parts}
    </div>
  );
}

function Spacer({ height }: { height: number }) {
  return <div aria-hidden="true" data-window-spacer="" style={{ height }} />;
}

function sum(from: number, to: number, heightOf: (i: number) => number): number {
  let total = 0;
  for (let i = from; i < to; i++) total += heightOf(i);
  return total;
}

function firstRows(estimate: number): number {
  const view = typeof window === "undefined" ? 900 : window.innerHeight;
  return Math.ceil((view + OVERSCAN_PX) / estimate);
}

function rowKeyOf(target: EventTarget, list: HTMLElement): string | null {
  for (let el = target as HTMLElement | null; el && el !== list; el = el.parentElement) {
    if (el.dataset.windowKey !== undefined) return el.dataset.windowKey;
  }
  return null;
}
