// The hour grid of the day, 3-day, 4-day and week views: date header, all-day
// row, hour gutter, one column per day with the now line, and the gestures
// that edit the schedule on it. It reports what the user did in grid minutes
// or ISO times and never writes to the store itself.
import { Fragment, memo, startTransition, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode, type RefObject } from "react";

import { CoachView } from "@/components/coach";
import { Icon } from "@/components/Icon";
import { formatHourLabel, formatTime, weekdayOfKey, type TimeFormat } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { hasDom } from "@/lib/platform";
import { reportTiming, timed, timingWanted } from "@/lib/timing";
import { weekdayShort } from "@/lib/texts";
import { windowRect } from "@/platform/geometry";
import type { AllDayItem, ScheduleItem } from "@/schedule/day-items";
import { splitOverflow } from "@/schedule/day-items";
import {
  chipBox,
  clampHourHeight,
  columnAt,
  columnWidthFor,
  DAY_MINUTES,
  DEFAULT_TASK_MINUTES,
  gridMinuteAt,
  gridMinuteOf,
  GRID_ROWS,
  initialScrollRow,
  isDraggable,
  itemAtPoint,
  nudgedStart,
  passedSlop,
  slotRange,
  zoomedScrollY,
} from "@/schedule/grid";
import { Border, Functional, onFill, Surface, TextColor, withAlpha } from "@/theme";
import { createGhostStore, makeGhost, useColumnGhost, type GhostStore } from "./ghost";
import {
  autoscrollDelta,
  BODY_PAD_TOP,
  dragTarget,
  GUTTER_WIDTH,
  movedFromOrigin,
  runningHeight,
  sameTarget,
  wheelZoom,
  type DragOrigin,
  type DragTarget,
  type GridFrame,
} from "./grid-drag";
import { SCHEDULE_TEXT } from "./texts";
import { columnLayout } from "./chip-layout";

const TAP_SLOP = 8;
const TOUCH_CLICK_MS = 500;
const LONG_PRESS_MS = 400;
const TOUR_MARGIN_ROWS = 2;
const ICON_COLUMN = 64;
const CLOCK_TICK_MS = 60_000;
/** Hours above and below the view whose chips are drawn in full. */
const NEAR_MARGIN_ROWS = 2;

// What every hour tile and label shares, set once rather than on each of them.
const GRID_CSS = `
.schedule-tile { display: block; width: 100%; border: 0; border-top: 1px solid ${Border.hairline}; background: transparent; padding: 0; margin: 0; cursor: pointer; }
.schedule-tile:hover { background: ${Surface.hover} !important; }
.schedule-hour { position: absolute; right: 8px; font-size: 11px; line-height: 14px; color: ${TextColor.secondary}; font-variant-numeric: tabular-nums; white-space: nowrap; }
`;

/** The grid's sizes when it was last measured, by layout (phone or not). */
const lastSizes = new Map<boolean, { bodyWidth: number; scrollbar: number; viewHeight: number }>();

/** The scroll position the near hours were worked out for, at an hour height, for a home row. */
type NearAt = { top: number; hourHeight: number; home: string };

/** Grid-body pixels, around a view scrolled to `top`, whose chips are drawn. */
function nearRange(top: number, viewHeight: number, hourHeight: number): { from: number; to: number } {
  const margin = NEAR_MARGIN_ROWS * hourHeight;
  return { from: top - BODY_PAD_TOP - margin, to: top - BODY_PAD_TOP + viewHeight + margin };
}

export type AllDayEntry = { dayKey: string; items: AllDayItem[] };

export type HourGridProps = {
  dayKeys: readonly string[];
  dayStartHour: number;
  hourHeight: number;
  itemsForDay: (dayKey: string) => ScheduleItem[];
  allDay: readonly AllDayEntry[];
  todayKey: string;
  locale: Locale;
  timeFormat: TimeFormat;
  accent: { primary: string; onPrimary: string };
  /** `far`: the chip is well out of view and may be drawn as its bare box. */
  renderChip: (item: ScheduleItem, dayItems: ScheduleItem[], columnWidth: number, now: number, far: boolean) => ReactNode;
  /** The items of a column that draw anything (default: all); the others get no element. */
  chipsToDraw?: (dayItems: readonly ScheduleItem[], columnWidth: number) => readonly ScheduleItem[];
  /** Whether a chip shows so little that it may be drawn in a background render after the others. */
  chipCanWait?: (item: ScheduleItem, dayItems: readonly ScheduleItem[], columnWidth: number) => boolean;
  onSlotPress: (dayKey: string, hour: number) => void;
  onHeaderPress: (dayKey: string) => void;
  onAllDayPress: (item: AllDayItem) => void;
  onMorePress: (dayKey: string) => void;
  coachSlot?: { dayKey: string; hour: number } | null;
  scrollRef?: RefObject<HTMLDivElement | null>;
  homeSignal?: unknown;
  showHeader?: boolean;
  bottomInset?: number;
  mobile?: boolean;
  onZoom?: (hourHeight: number) => void;
  onMoveItem?: (item: ScheduleItem, dayKey: string, startIso: string, endIso: string) => void;
  onDropTask?: (taskId: string, dayKey: string, startIso: string, endIso: string) => void;
  onSelectRange?: (dayKey: string, start: number, end: number) => void;
  onSelectingChange?: (selecting: boolean) => void;
  onItemPress?: (item: ScheduleItem) => void;
};

type Drag = DragOrigin & {
  item: ScheduleItem | null;
  taskId: string | null;
  title: string;
  color: string;
  locked: boolean;
  started: boolean;
  x0: number;
  y0: number;
  x: number;
  y: number;
  target: DragTarget | null;
  frame: number | null;
  chipEl: HTMLElement | null;
};

const CURSOR_STYLE_ID = "schedule-drag-cursor";

/** While a drag runs every element shows its cursor and no text gets selected. */
function setDragCursor(cursor: string | null): void {
  let el = document.getElementById(CURSOR_STYLE_ID);
  if (cursor === null) {
    el?.remove();
    return;
  }
  if (!el) {
    el = document.createElement("style");
    el.id = CURSOR_STYLE_ID;
    document.head.appendChild(el);
  }
  el.textContent = `*, *::before, *::after { cursor: ${cursor} !important; user-select: none !important; -webkit-user-select: none !important; }`;
  document.documentElement.dataset.dragCursor = cursor;
}

function clearDragCursor(): void {
  setDragCursor(null);
  delete document.documentElement.dataset.dragCursor;
}

/** Swallows the click the browser sends after a drag's pointer-up. */
function swallowNextClick(): void {
  const stop = (e: Event) => {
    e.stopPropagation();
    e.preventDefault();
  };
  window.addEventListener("click", stop, true);
  setTimeout(() => window.removeEventListener("click", stop, true), 0);
}

function useNow(): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const id = setInterval(() => setNow(Date.now()), CLOCK_TICK_MS);
    return () => clearInterval(id);
  }, []);
  return now;
}

/** Layout pixels per window pixel of an element (the interface zoom, however the engine reports it). */
function layoutPerWindow(el: HTMLElement): number {
  const h = windowRect(el).height;
  return h > 0 && el.offsetHeight > 0 ? el.offsetHeight / h : 1;
}

export function HourGridView(props: HourGridProps) {
  const { dayKeys, dayStartHour, hourHeight, todayKey, locale, timeFormat, accent, showHeader = true, bottomInset = 0, mobile = false } = props;
  const t = SCHEDULE_TEXT[locale];
  const renderStart = timingWanted() ? performance.now() : 0;
  useLayoutEffect(() => {
    if (renderStart) reportTiming("schedule.grid-commit", performance.now() - renderStart);
  });
  const now = useNow();
  const ownScroll = useRef<HTMLDivElement | null>(null);
  const scrollRef = props.scrollRef ?? ownScroll;
  const bodyRef = useRef<HTMLDivElement | null>(null);
  // Sizes from the grid's last visit in this layout: when the window has not
  // changed since, the first render already places every chip, and the
  // measure after it changes nothing (otherwise it corrects them before the
  // first paint, as on a first visit).
  const remembered = lastSizes.get(mobile);
  const [bodyWidth, setBodyWidth] = useState<number | null>(remembered?.bodyWidth ?? null);
  const [scrollbar, setScrollbar] = useState(remembered?.scrollbar ?? 0);
  const [expanded, setExpanded] = useState<string | null>(null);
  const ghosts = useMemo<GhostStore>(() => createGhostStore(), []);
  const latest = useRef(props);
  latest.current = props;
  const todayShown = dayKeys.includes(todayKey);
  const columnWidth = columnWidthFor(bodyWidth, GUTTER_WIDTH, dayKeys.length);
  const laidOut = bodyWidth !== null;

  // Items once per render pass, shared by chips, hit tests and nudges.
  const items = useMemo(() => new Map(dayKeys.map((d) => [d, props.itemsForDay(d)])), [dayKeys, props.itemsForDay]); // eslint-disable-line react-hooks/exhaustive-deps
  const itemsRef = useRef(items);
  itemsRef.current = items;

  // Home row: today's hour, the tour's slot, or 08:00.
  const coachRow = props.coachSlot ? (props.coachSlot.hour - dayStartHour + 24) % 24 : null;
  const homeRow = coachRow !== null ? Math.max(0, coachRow - TOUR_MARGIN_ROWS) : initialScrollRow(new Date().getHours(), dayStartHour, todayShown);
  const homeKey = `${String(props.homeSignal)}|${dayStartHour}|${todayShown}|${coachRow}`;

  // The hours near the view get their chips drawn; further chips are left
  // for a background render (and then drawn as empty boxes, filled once a
  // scroll brings them near). `near` follows the scroll position only once
  // the view has left it, so a scroll redraws every few hours, not on every
  // event; it is worked out during the render for where the grid is about to
  // scroll (home row, zoom), so a page step or a zoom draws once.
  const [viewHeight, setViewHeight] = useState(remembered?.viewHeight ?? 0);
  const [nearAt, setNearAt] = useState<NearAt | null>(null);
  const pendingScroll = useRef<number | null>(null);
  const contentHeight = BODY_PAD_TOP + GRID_ROWS * hourHeight + 8 + bottomInset;
  let at = nearAt;
  if (viewHeight > 0 && (!at || at.home !== homeKey || at.hourHeight !== hourHeight)) {
    const top = at && at.home === homeKey ? (pendingScroll.current ?? (at.top * hourHeight) / at.hourHeight) : homeRow * hourHeight;
    at = { top: Math.max(0, Math.min(top, contentHeight - viewHeight)), hourHeight, home: homeKey };
    setNearAt(at);
  }
  const near = viewHeight > 0 && at ? nearRange(at.top, viewHeight, hourHeight) : null;
  const nearRef = useRef(near);
  nearRef.current = near;
  const homeKeyRef = useRef(homeKey);
  homeKeyRef.current = homeKey;

  useLayoutEffect(() => {
    const body = bodyRef.current;
    const scroller = scrollRef.current;
    if (!body || !scroller) return;
    const measure = () => {
      setBodyWidth(body.clientWidth);
      setScrollbar(scroller.offsetWidth - scroller.clientWidth);
      setViewHeight(scroller.clientHeight);
      if (body.clientWidth > 0 && scroller.clientHeight > 0)
        lastSizes.set(latest.current.mobile ?? false, { bodyWidth: body.clientWidth, scrollbar: scroller.offsetWidth - scroller.clientWidth, viewHeight: scroller.clientHeight });
    };
    measure();
    const onScroll = () => {
      const n = nearRef.current;
      const top = scroller.scrollTop - BODY_PAD_TOP;
      if (!n || (n.from <= top && n.to >= top + scroller.clientHeight)) return;
      setNearAt({ top: scroller.scrollTop, hourHeight: latest.current.hourHeight, home: homeKeyRef.current });
    };
    scroller.addEventListener("scroll", onScroll, { passive: true });
    const ro = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(measure);
    ro?.observe(body);
    ro?.observe(scroller);
    return () => {
      scroller.removeEventListener("scroll", onScroll);
      ro?.disconnect();
    };
  }, [scrollRef]);

  useLayoutEffect(() => {
    const el = scrollRef.current;
    if (!el || !laidOut) return;
    el.scrollTop = homeRow * latest.current.hourHeight;
  }, [props.homeSignal, dayStartHour, todayShown, scrollRef, laidOut, coachRow]); // eslint-disable-line react-hooks/exhaustive-deps

  // Chips far from the view, and those the chip renderer says may wait (too
  // thin to show their content), come in background renders after the rest
  // is shown, a column at a time, so a page step or a visit draws what is
  // seen first and no single render holds the page for long.
  const [later, setLater] = useState<{ items: ReadonlyMap<string, ScheduleItem[]>; columns: number }>({ items, columns: 0 });
  const laterColumns = later.items === items ? later.columns : 0;
  if (later.items !== items) setLater({ items, columns: 0 });
  const pending = near !== null && laterColumns < dayKeys.length;
  // The next column waits for a timer rather than starting from here: inside
  // a Back/Forward (popstate) event React draws transitions at once, and the
  // first frame would wait for every column. The first waits until the frame
  // that shows the near chips has been painted (the start of the frame after
  // it).
  useEffect(() => {
    if (!pending) return;
    const next = () => startTransition(() => setLater((l) => (l.items === items ? { items, columns: l.columns + 1 } : l)));
    let timer: ReturnType<typeof setTimeout> | undefined;
    let frame: number | undefined;
    if (laterColumns === 0 && typeof requestAnimationFrame === "function")
      frame = requestAnimationFrame(() => {
        frame = requestAnimationFrame(() => {
          frame = undefined;
          timer = setTimeout(next, 0);
        });
      });
    else timer = setTimeout(next, 0);
    return () => {
      if (frame !== undefined) cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [pending, items, laterColumns]);

  // ---- zoom ----
  const running = useRef<number | null>(null);
  const pinch = useRef<{ base: number } | null>(null);
  const applyZoom = (h: number, anchorY: number) => {
    const p = latest.current;
    const el = scrollRef.current;
    if (!p.onZoom || !el) return;
    const next = clampHourHeight(h);
    if (next === p.hourHeight) return;
    pendingScroll.current = zoomedScrollY(el.scrollTop, anchorY, p.hourHeight, next, BODY_PAD_TOP);
    p.onZoom(next);
  };
  useLayoutEffect(() => {
    const el = scrollRef.current;
    if (el && pendingScroll.current !== null) {
      el.scrollTop = pendingScroll.current;
      pendingScroll.current = null;
    }
  }, [hourHeight, scrollRef]);
  const zoomable = !!props.onZoom;
  useEffect(() => {
    const el = scrollRef.current;
    if (!el || !hasDom || !zoomable) return;
    const anchorOf = (clientY: number) => (clientY - windowRect(el).top) * layoutPerWindow(el);
    const onWheel = (e: WheelEvent) => {
      if (!e.ctrlKey && !e.metaKey) return;
      e.preventDefault();
      if (pinch.current) return;
      const shown = latest.current.hourHeight;
      const next = wheelZoom(runningHeight(running.current, shown), e.deltaY, e.deltaMode === 1);
      running.current = next;
      applyZoom(next, anchorOf(e.clientY));
    };
    type GestureLike = Event & { scale: number; clientY: number };
    const onGestureStart = (e: Event) => {
      e.preventDefault();
      pinch.current = { base: latest.current.hourHeight };
    };
    const onGestureChange = (e: Event) => {
      e.preventDefault();
      const g = e as GestureLike;
      if (pinch.current) applyZoom(pinch.current.base * g.scale, anchorOf(g.clientY));
    };
    const onGestureEnd = (e: Event) => {
      e.preventDefault();
      pinch.current = null;
    };
    el.addEventListener("wheel", onWheel, { passive: false });
    el.addEventListener("gesturestart", onGestureStart);
    el.addEventListener("gesturechange", onGestureChange);
    el.addEventListener("gestureend", onGestureEnd);
    return () => {
      el.removeEventListener("wheel", onWheel);
      el.removeEventListener("gesturestart", onGestureStart);
      el.removeEventListener("gesturechange", onGestureChange);
      el.removeEventListener("gestureend", onGestureEnd);
    };
  }, [scrollRef, zoomable]); // eslint-disable-line react-hooks/exhaustive-deps

  // ---- pointer path (mouse and pen, desktop layout) ----
  const pointerPath = hasDom && !mobile && (!!props.onMoveItem || !!props.onSelectRange);
  const refocusKey = useRef<string | null>(null);
  useLayoutEffect(() => {
    const key = refocusKey.current;
    if (!key) return;
    refocusKey.current = null;
    const el = bodyRef.current?.querySelector<HTMLElement>(`[data-item-key="${CSS.escape(key)}"]`);
    if (el && document.activeElement !== el) el.focus();
  });

  useEffect(() => {
    if (!pointerPath) return;
    let drag: Drag | null = null;
    let escapeWait: ((e: Event) => void) | null = null;

    const columns = () => [...(bodyRef.current?.querySelectorAll<HTMLElement>("[data-day-col]") ?? [])];
    const frameOf = (): GridFrame | null => {
      const cols = columns();
      const scroller = scrollRef.current;
      if (cols.length === 0 || !scroller) return null;
      const r = windowRect(cols[0]);
      const v = windowRect(scroller);
      return { colLeft: r.left, colTop: r.top, colWidth: r.width, colHeight: r.height, count: cols.length, view: { left: v.left, top: v.top, right: v.right, bottom: v.bottom } };
    };

    const dropEscapeWait = () => {
      if (escapeWait) {
        window.removeEventListener("pointerup", escapeWait, true);
        escapeWait = null;
      }
    };

    const retarget = (frame: GridFrame | null) => {
      if (!drag) return;
      const target = frame ? dragTarget(drag, drag.x, drag.y, frame, latest.current.dayKeys) : null;
      if (sameTarget(target, drag.target)) return;
      drag.target = target;
      ghosts.set(target ? makeGhost(target.dayKey, target.start, target.duration, latest.current.dayStartHour, drag.title, drag.color) : null);
    };

    const tick = () => {
      if (!drag) return;
      drag.frame = requestAnimationFrame(tick);
      timed("schedule.drag-frame", frameWork);
    };

    const frameWork = () => {
      if (!drag) return;
      let frame = frameOf();
      const scroller = scrollRef.current;
      if (!frame || !scroller) return;
      const dy = autoscrollDelta(drag.x, drag.y, frame.view);
      if (dy !== 0) {
        const before = scroller.scrollTop;
        scroller.scrollTop = before + dy;
        if (scroller.scrollTop !== before) frame = frameOf() ?? frame;
      }
      retarget(frame);
    };

    const end = (report: boolean) => {
      const d = drag;
      if (!d) return;
      drag = null;
      window.removeEventListener("pointermove", onMove, true);
      window.removeEventListener("pointerup", onUp, true);
      window.removeEventListener("pointercancel", onCancel, true);
      window.removeEventListener("blur", onCancel);
      if (!d.started) return;
      if (d.frame !== null) cancelAnimationFrame(d.frame);
      clearDragCursor();
      if (d.chipEl) d.chipEl.style.opacity = "";
      ghosts.set(null);
      if (!report || d.locked || !d.target) return;
      const p = latest.current;
      const g = makeGhost(d.target.dayKey, d.target.start, d.target.duration, p.dayStartHour, d.title, d.color);
      if ((d.mode === "move" || d.mode === "resize") && d.item && movedFromOrigin(d, d.target)) p.onMoveItem?.(d.item, g.dayKey, g.startIso, g.endIso);
      else if (d.mode === "range") p.onSelectRange?.(d.target.dayKey, d.target.start, d.target.start + d.target.duration);
      else if (d.mode === "drop" && d.taskId) p.onDropTask?.(d.taskId, g.dayKey, g.startIso, g.endIso);
    };

    function onMove(e: PointerEvent) {
      timed("schedule.drag-move", () => moveWork(e));
    }

    function moveWork(e: PointerEvent) {
      const d = drag;
      if (!d) return;
      if (e.buttons === 0) {
        const started = d.started;
        end(false);
        if (started) swallowNextClick();
        return;
      }
      d.x = e.clientX;
      d.y = e.clientY;
      if (d.started) return;
      if (!passedSlop(d.x - d.x0, d.y - d.y0)) return;
      d.started = true;
      setDragCursor(d.locked ? "not-allowed" : d.mode === "resize" || d.mode === "range" ? "ns-resize" : "grabbing");
      window.getSelection()?.removeAllRanges();
      if (d.locked) return;
      if (d.mode === "move" && d.chipEl) d.chipEl.style.opacity = "0.4";
      tick();
    }

    function onUp(e: PointerEvent) {
      const d = drag;
      if (!d) return;
      const started = d.started;
      // The last moves may not have had their frame yet.
      if (started && !d.locked) {
        d.x = e.clientX;
        d.y = e.clientY;
        retarget(frameOf());
      }
      end(true);
      if (started) swallowNextClick();
    }

    function onCancel() {
      end(false);
    }

    const onDown = (e: PointerEvent) => {
      if (e.button !== 0 || e.ctrlKey || e.pointerType === "touch" || drag) return;
      dropEscapeWait();
      const p = latest.current;
      const target = e.target instanceof Element ? e.target : null;
      const body = bodyRef.current;
      if (!target || !body) return;
      const cols = columns();
      if (cols.length === 0) return;
      const frame = frameOf()!;
      const pointerMinute = gridMinuteAt(e.clientY, frame.colTop, frame.colHeight);
      const base = { started: false, x0: e.clientX, y0: e.clientY, x: e.clientX, y: e.clientY, target: null, frame: null };
      const col = target.closest<HTMLElement>("[data-day-col]");
      let chipEl = target.closest<HTMLElement>("[data-item-key]");
      let banded: ScheduleItem | null = null;
      if (!chipEl && col && body.contains(col) && target.closest("[data-item-band]")) {
        // A band of lanes too thin to draw: the item under the pointer, by lane.
        const r = windowRect(col);
        banded = itemAtPoint(itemsRef.current.get(col.dataset.dayCol!) ?? [], (e.clientX - r.left) / r.width, (pointerMinute / 60) * p.hourHeight, p.dayStartHour, p.hourHeight);
      }
      if ((chipEl || banded) && col && body.contains(col)) {
        if (!p.onMoveItem) return;
        const dayKey = col.dataset.dayCol!;
        const item = banded ?? (itemsRef.current.get(dayKey) ?? []).find((it) => it.key === chipEl!.dataset.itemKey);
        if (!item) return;
        if (banded) chipEl = null;
        const start = gridMinuteOf(item.startIso, p.dayStartHour);
        const duration = Math.round((Date.parse(item.endIso) - Date.parse(item.startIso)) / 60_000);
        const resize = !!target.closest("[data-drag-resize]");
        drag = {
          ...base,
          mode: resize ? "resize" : "move",
          dayKey,
          start,
          duration,
          grabOffset: pointerMinute - start,
          item,
          taskId: null,
          title: item.title,
          color: item.color,
          locked: !isDraggable(item),
          chipEl,
        };
      } else {
        const row = target.closest<HTMLElement>("[data-drag-task-id]");
        if (row) {
          if (!p.onDropTask) return;
          const minutes = Number(row.dataset.dragMinutes) || DEFAULT_TASK_MINUTES;
          drag = {
            ...base,
            mode: "drop",
            dayKey: "",
            start: 0,
            duration: minutes,
            grabOffset: 0,
            item: null,
            taskId: row.dataset.dragTaskId!,
            title: row.dataset.dragTitle ?? "",
            color: p.accent.primary,
            locked: false,
            chipEl: null,
          };
        } else if (col && body.contains(col)) {
          if (!p.onSelectRange) return;
          drag = {
            ...base,
            mode: "range",
            dayKey: col.dataset.dayCol!,
            start: pointerMinute,
            duration: 15,
            grabOffset: 0,
            item: null,
            taskId: null,
            title: "",
            color: p.accent.primary,
            locked: false,
            chipEl: null,
          };
        } else {
          return;
        }
      }
      window.addEventListener("pointermove", onMove, true);
      window.addEventListener("pointerup", onUp, true);
      window.addEventListener("pointercancel", onCancel, true);
      window.addEventListener("blur", onCancel);
    };

    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape" && drag?.started) {
        e.stopPropagation();
        e.preventDefault();
        end(false);
        dropEscapeWait();
        escapeWait = () => {
          dropEscapeWait();
          swallowNextClick();
        };
        window.addEventListener("pointerup", escapeWait, true);
        return;
      }
      if (!e.altKey || e.ctrlKey || e.metaKey || drag) return;
      const dir = { ArrowUp: -15, ArrowDown: 15, ArrowLeft: -1, ArrowRight: 1 }[e.key];
      if (dir === undefined) return;
      const active = document.activeElement instanceof HTMLElement ? document.activeElement : null;
      const chipEl = active?.closest<HTMLElement>("[data-item-key]");
      const col = chipEl?.closest<HTMLElement>("[data-day-col]");
      const body = bodyRef.current;
      if (!chipEl || !col || !body || !body.contains(col)) return;
      const p = latest.current;
      const dayKey = col.dataset.dayCol!;
      const item = (itemsRef.current.get(dayKey) ?? []).find((it) => it.key === chipEl.dataset.itemKey);
      if (!item || !isDraggable(item)) return;
      e.preventDefault();
      const start = gridMinuteOf(item.startIso, p.dayStartHour);
      const duration = Math.round((Date.parse(item.endIso) - Date.parse(item.startIso)) / 60_000);
      let day = dayKey;
      let next: number | null = start;
      if (e.key === "ArrowUp" || e.key === "ArrowDown") {
        next = nudgedStart(start, dir, duration);
      } else {
        const i = p.dayKeys.indexOf(dayKey) + dir;
        if (i < 0 || i >= p.dayKeys.length) return;
        day = p.dayKeys[i];
      }
      if (next === null) return;
      const g = makeGhost(day, next, duration, p.dayStartHour, "", "");
      refocusKey.current = item.key;
      p.onMoveItem?.(item, day, g.startIso, g.endIso);
    };

    const onBlur = () => dropEscapeWait();
    window.addEventListener("pointerdown", onDown);
    window.addEventListener("keydown", onKey, true);
    window.addEventListener("blur", onBlur);
    return () => {
      window.removeEventListener("pointerdown", onDown);
      window.removeEventListener("keydown", onKey, true);
      window.removeEventListener("blur", onBlur);
      dropEscapeWait();
      end(false);
    };
  }, [pointerPath, ghosts, scrollRef]);

  // ---- touch path: hold, then drag a range; hold on a chip opens it ----
  const touchPath = hasDom && !!props.onSelectRange;
  useEffect(() => {
    const el = scrollRef.current;
    if (!touchPath || !el) return;
    type Sel = {
      dayKey: string;
      press: number;
      item: ScheduleItem | null;
      x: number;
      y: number;
      fy: number;
      moved: boolean;
      start: number;
      end: number;
      timer: ReturnType<typeof setInterval> | null;
    };
    let hold: { id: number; x: number; y: number; timer: ReturnType<typeof setTimeout> } | null = null;
    let sel: Sel | null = null;
    const isTouch = (e: PointerEvent) => e.pointerType === "touch" || (e.pointerType === "pen" && !pointerPath);
    const contentTop = () => {
      const body = bodyRef.current!;
      return windowRect(body).top;
    };
    const showSelection = () => {
      if (!sel || !sel.moved || sel.item) return;
      const body = bodyRef.current;
      if (!body) return;
      const r = slotRange(sel.press, gridMinuteAt(sel.fy, contentTop(), windowRect(body).height));
      if (r.start === sel.start && r.end === sel.end) return;
      sel.start = r.start;
      sel.end = r.end;
      ghosts.set(makeGhost(sel.dayKey, r.start, r.end - r.start, latest.current.dayStartHour, "", latest.current.accent.primary));
    };
    const finish = () => {
      if (hold) clearTimeout(hold.timer);
      hold = null;
      if (!sel) return;
      if (sel.timer) clearInterval(sel.timer);
      const wasSelecting = !sel.item;
      sel = null;
      el.style.overflowY = "";
      ghosts.set(null);
      if (wasSelecting) latest.current.onSelectingChange?.(false);
    };
    const activate = (x: number, y: number) => {
      const p = latest.current;
      const body = bodyRef.current;
      const width = body ? columnWidthFor(body.clientWidth, GUTTER_WIDTH, p.dayKeys.length) : null;
      if (!body || width === null) return;
      const b = windowRect(body);
      const k = body.clientWidth > 0 ? b.width / body.clientWidth : 1;
      const lx = (x - b.left) / k;
      if (lx < GUTTER_WIDTH) return;
      const col = columnAt(lx, GUTTER_WIDTH, width, p.dayKeys.length);
      const dayKey = p.dayKeys[col];
      const press = gridMinuteAt(y, b.top, b.height);
      if (press < 0 || press >= DAY_MINUTES) return;
      const fraction = (lx - GUTTER_WIDTH - col * width) / width;
      const item = itemAtPoint(itemsRef.current.get(dayKey) ?? [], fraction, (y - b.top) / k, p.dayStartHour, p.hourHeight);
      sel = { dayKey, press, item, x, y, fy: y, moved: false, start: -1, end: -1, timer: null };
      if (item) return;
      el.style.overflowY = "hidden";
      p.onSelectingChange?.(true);
      sel.timer = setInterval(() => {
        if (!sel || !sel.moved) return;
        const v = windowRect(el);
        const k2 = layoutPerWindow(el);
        let dy = 0;
        if (sel.fy < v.top + 40) dy = -10;
        else if (sel.fy > v.bottom - 40) dy = 10;
        if (dy === 0) return;
        const max = el.scrollHeight - el.clientHeight;
        el.scrollTop = Math.max(0, Math.min(max, el.scrollTop + dy / k2));
        showSelection();
      }, 16);
    };
    const onDown = (e: PointerEvent) => {
      if (!isTouch(e) || hold || sel) return;
      const id = e.pointerId;
      hold = { id, x: e.clientX, y: e.clientY, timer: setTimeout(() => activate(hold!.x, hold!.y), LONG_PRESS_MS) };
    };
    const onMove = (e: PointerEvent) => {
      if (hold && !sel && e.pointerId === hold.id && Math.hypot(e.clientX - hold.x, e.clientY - hold.y) > TAP_SLOP) {
        clearTimeout(hold.timer);
        hold = null;
        return;
      }
      if (!sel) return;
      sel.fy = e.clientY;
      if (!sel.moved && Math.hypot(e.clientX - sel.x, e.clientY - sel.y) >= TAP_SLOP) sel.moved = true;
      if (!sel.item) e.preventDefault();
      showSelection();
    };
    const onUp = () => {
      const s = sel;
      if (!s) {
        finish();
        return;
      }
      const p = latest.current;
      const stop = (ev: Event) => {
        ev.stopPropagation();
        ev.preventDefault();
      };
      window.addEventListener("click", stop, true);
      setTimeout(() => window.removeEventListener("click", stop, true), TOUCH_CLICK_MS);
      if (!s.moved) {
        if (s.item) p.onItemPress?.(s.item);
        else p.onSlotPress(s.dayKey, (p.dayStartHour + Math.floor(s.press / 60)) % 24);
      } else if (!s.item && s.start >= 0) {
        p.onSelectRange?.(s.dayKey, s.start, s.end);
      }
      finish();
    };
    el.addEventListener("pointerdown", onDown);
    window.addEventListener("pointermove", onMove, { passive: false });
    window.addEventListener("pointerup", onUp);
    window.addEventListener("pointercancel", finish);
    return () => {
      el.removeEventListener("pointerdown", onDown);
      window.removeEventListener("pointermove", onMove);
      window.removeEventListener("pointerup", onUp);
      window.removeEventListener("pointercancel", finish);
      finish();
    };
  }, [touchPath, pointerPath, ghosts, scrollRef]);

  // ---- drawing ----
  const columnChips = (list: ScheduleItem[], width: number, column: number) => {
    const allNow = column < laterColumns;
    const drawn = props.chipsToDraw ? props.chipsToDraw(list, width) : list;
    const places = near ? columnLayout(list, dayStartHour, hourHeight) : null;
    const out: ReactNode[] = [];
    for (const it of drawn) {
      const p = places?.get(it.key);
      const far = !!p && !!near && (p.top + p.height < near.from || p.top > near.to);
      if (!allNow && near && (far || props.chipCanWait?.(it, list, width))) continue;
      out.push(<Fragment key={it.key}>{props.renderChip(it, list, width, now, far)}</Fragment>);
    }
    return out;
  };
  const anyAllDay = props.allDay.some((d) => d.items.length > 0);
  const single = dayKeys.length === 1;
  const limit = single ? (mobile ? 2 : 3) : 2;
  const gridHeight = GRID_ROWS * hourHeight;
  const hours = Array.from({ length: GRID_ROWS }, (_, n) => (dayStartHour + n) % 24);

  const out = (
    <div data-hour-grid style={{ flex: 1, minHeight: 0, display: "flex", flexDirection: "column" }}>
      <style>{GRID_CSS}</style>
      {showHeader ? (
        <div style={{ display: "flex", paddingRight: scrollbar, borderBottom: `1px solid ${Border.hairline}` }}>
          <div style={{ width: GUTTER_WIDTH, flexShrink: 0 }} />
          {dayKeys.map((d) => (
            <DayHeaderCell key={d} dayKey={d} today={d === todayKey} locale={locale} accent={accent} onPress={() => props.onHeaderPress(d)} />
          ))}
        </div>
      ) : null}
      {anyAllDay ? (
        <div data-all-day-row style={{ display: "flex", borderBottom: `1px solid ${Border.hairline}`, padding: `4px ${scrollbar}px 4px 0` }}>
          <div style={{ width: GUTTER_WIDTH, flexShrink: 0 }} />
          {dayKeys.map((d) => {
            const entry = props.allDay.find((a) => a.dayKey === d)?.items ?? [];
            const open = single && expanded === d;
            const { shown, more } = open ? { shown: entry, more: 0 } : splitOverflow(entry, limit);
            return (
              <div key={d} data-all-day={d} style={{ flex: 1, minWidth: 0, display: "flex", flexDirection: "column", gap: 2, padding: "0 4px 0 3px" }}>
                {shown.map((it) => (
                  <AllDayChip key={it.key} item={it} iconShown={(columnWidth ?? 0) >= ICON_COLUMN} onPress={() => props.onAllDayPress(it)} />
                ))}
                {more > 0 ? <MoreChip label={`+${more}`} a11y={t.showMore(more)} onPress={() => (single ? setExpanded(d) : props.onMorePress(d))} /> : null}
                {open && entry.length > limit ? <MoreChip label={t.showLess} a11y={t.showLess} onPress={() => setExpanded(null)} /> : null}
              </div>
            );
          })}
        </div>
      ) : null}
      <div ref={scrollRef} data-grid-scroll style={{ flex: 1, minHeight: 0, overflowY: "auto", overflowX: "hidden", position: "relative", overscrollBehavior: "contain" }}>
        <div style={{ paddingTop: BODY_PAD_TOP, paddingBottom: 8 + bottomInset }}>
          <div
            ref={bodyRef}
            data-grid-body
            data-chips-pending={pending ? "" : undefined}
            style={{ position: "relative", display: "flex", height: gridHeight, touchAction: "pan-y" }}
          >
            <div aria-hidden style={{ width: GUTTER_WIDTH, flexShrink: 0, position: "relative" }}>
              {hours.map((h, n) =>
                n === 0 ? null : (
                  <div key={n} className="schedule-hour" style={{ top: n * hourHeight - 7 }}>
                    {formatHourLabel(h, timeFormat)}
                  </div>
                ),
              )}
            </div>
            {dayKeys.map((d, i) => (
              // By place, not by day: a page step keeps the columns and their hour tiles.
              <DayColumn
                key={i}
                dayKey={d}
                hours={hours}
                hourHeight={hourHeight}
                today={d === todayKey}
                wash={d === todayKey && dayKeys.length > 1}
                accent={accent}
                locale={locale}
                timeFormat={timeFormat}
                newEvent={t.newEvent}
                coachHour={props.coachSlot?.dayKey === d ? props.coachSlot.hour : null}
                onSlotPress={props.onSlotPress}
                now={now}
                dayStartHour={dayStartHour}
                ghosts={ghosts}
              >
                {columnWidth !== null ? columnChips(items.get(d) ?? [], columnWidth, i) : null}
              </DayColumn>
            ))}
          </div>
        </div>
      </div>
    </div>
  );
  if (renderStart) reportTiming("schedule.grid-render", performance.now() - renderStart);
  return out;
}

function DayHeaderCell({
  dayKey,
  today,
  locale,
  accent,
  onPress,
}: {
  dayKey: string;
  today: boolean;
  locale: Locale;
  accent: { primary: string; onPrimary: string };
  onPress: () => void;
}) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      data-day-header={dayKey}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        flex: 1,
        minWidth: 0,
        border: 0,
        background: hover ? Surface.hover : "transparent",
        borderRadius: 8,
        padding: "4px 0 6px",
        display: "flex",
        flexDirection: "column",
        alignItems: "center",
        gap: 2,
        cursor: "pointer",
        color: TextColor.primary,
      }}
    >
      <span style={{ fontSize: 11, fontWeight: 600, letterSpacing: 0.6, textTransform: "uppercase", color: today ? accent.primary : TextColor.secondary }}>
        {weekdayShort(weekdayOfKey(dayKey), locale)}
      </span>
      <span
        style={{
          width: 40,
          height: 40,
          borderRadius: 20,
          display: "flex",
          alignItems: "center",
          justifyContent: "center",
          fontSize: 24,
          fontWeight: 500,
          fontVariantNumeric: "tabular-nums",
          background: today ? accent.primary : "transparent",
          color: today ? accent.onPrimary : TextColor.primary,
        }}
      >
        {Number(dayKey.slice(8))}
      </span>
    </button>
  );
}

function AllDayChip({ item, iconShown, onPress }: { item: AllDayItem; iconShown: boolean; onPress: () => void }) {
  const done = "habitId" in item && item.done;
  const bg = done ? withAlpha(item.color, 0.35) : item.color;
  const fg = done ? TextColor.primary : onFill(item.color);
  const icon = done ? "check" : "habitId" in item ? "autorenew" : item.recurring ? "repeat" : null;
  return (
    <button
      type="button"
      data-all-day-item={item.key}
      onClick={onPress}
      title={item.title}
      style={{
        height: 22,
        border: 0,
        borderRadius: 5,
        background: bg,
        color: fg,
        display: "flex",
        alignItems: "center",
        gap: 4,
        padding: "0 6px",
        fontSize: 12,
        fontWeight: 600,
        cursor: "pointer",
        minWidth: 0,
        textAlign: "left",
      }}
    >
      {icon && iconShown ? <Icon name={icon} size={11} color={fg} /> : null}
      <span style={{ whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis" }}>{item.title}</span>
    </button>
  );
}

function MoreChip({ label, a11y, onPress }: { label: string; a11y: string; onPress: () => void }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      data-all-day-more
      aria-label={a11y}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        height: 22,
        border: 0,
        borderRadius: 5,
        background: hover ? Surface.active : Surface.hover,
        color: TextColor.secondary,
        fontSize: 12,
        fontWeight: 600,
        cursor: "pointer",
        textAlign: "left",
        padding: "0 6px",
      }}
    >
      {label}
    </button>
  );
}

/** Passes presses through to the hour tiles; the chips take theirs back. */
const CHIP_LAYER_STYLE = { position: "absolute", inset: 0, pointerEvents: "none" } as const;

type ColumnProps = {
  dayKey: string;
  hours: number[];
  hourHeight: number;
  today: boolean;
  wash: boolean;
  accent: { primary: string; onPrimary: string };
  locale: Locale;
  timeFormat: TimeFormat;
  newEvent: string;
  coachHour: number | null;
  onSlotPress: (dayKey: string, hour: number) => void;
  now: number;
  dayStartHour: number;
  ghosts: GhostStore;
  children?: ReactNode;
};

function DayColumn({ dayKey, hours, hourHeight, today, wash, accent, locale, timeFormat, newEvent, coachHour, onSlotPress, now, dayStartHour, ghosts, children }: ColumnProps) {
  const weekday = weekdayShort(weekdayOfKey(dayKey), locale);
  const nowDate = new Date(now);
  const h = nowDate.getHours() + nowDate.getMinutes() / 60;
  const nowY = ((h < dayStartHour ? h + 24 : h) - dayStartHour) * hourHeight;
  return (
    <div
      data-day-col={dayKey}
      style={{
        flex: 1,
        minWidth: 0,
        position: "relative",
        height: GRID_ROWS * hourHeight,
        borderLeft: `1px solid ${Border.hairline}`,
        background: wash ? withAlpha(accent.primary, 0.06) : undefined,
      }}
    >
      {hours.map((hour) => {
        const tile = (
          <HourTile key={hour} dayKey={dayKey} hour={hour} height={hourHeight} label={`${newEvent}, ${weekday} ${formatHourLabel(hour, timeFormat)}`} onPress={onSlotPress} />
        );
        return coachHour === hour ? (
          <CoachView key={hour} target="schedule.slot">
            {tile}
          </CoachView>
        ) : (
          tile
        );
      })}
      {/* The chips of one day sit in a layer of that day: a page step swaps
          the layer whole instead of removing a thousand chips one by one. */}
      <div key={dayKey} data-chip-layer style={CHIP_LAYER_STYLE}>
        {children}
      </div>
      {today ? (
        <div
          data-now-line
          aria-hidden
          style={{ position: "absolute", left: 0, right: 0, top: nowY - 1, height: 2, background: Functional.danger, pointerEvents: "none", zIndex: 3 }}
        >
          <div style={{ position: "absolute", left: -5, top: -4, width: 10, height: 10, borderRadius: 5, background: Functional.danger }} />
        </div>
      ) : null}
      <GhostView store={ghosts} dayKey={dayKey} dayStartHour={dayStartHour} hourHeight={hourHeight} timeFormat={timeFormat} />
    </div>
  );
}

const HourTile = memo(function HourTile({
  dayKey,
  hour,
  height,
  label,
  onPress,
}: {
  dayKey: string;
  hour: number;
  height: number;
  label: string;
  onPress: (dayKey: string, hour: number) => void;
}) {
  return <button type="button" className="schedule-tile" data-slot={`${dayKey}@${hour}`} aria-label={label} onClick={() => onPress(dayKey, hour)} style={{ height }} />;
});

function GhostView({
  store,
  dayKey,
  dayStartHour,
  hourHeight,
  timeFormat,
}: {
  store: GhostStore;
  dayKey: string;
  dayStartHour: number;
  hourHeight: number;
  timeFormat: TimeFormat;
}) {
  const ghost = useColumnGhost(store, dayKey);
  if (!ghost) return null;
  const box = chipBox(ghost, dayStartHour, hourHeight);
  return (
    <div
      data-drag-ghost
      data-ghost-start={ghost.startIso}
      data-ghost-end={ghost.endIso}
      style={{
        position: "absolute",
        top: box.top,
        height: box.height,
        left: 2,
        right: 4,
        boxSizing: "border-box",
        borderRadius: 4,
        border: `2px dashed ${ghost.color}`,
        background: withAlpha(ghost.color, 0.18),
        pointerEvents: "none",
        padding: "2px 6px",
        zIndex: 4,
        color: TextColor.primary,
        overflow: "hidden",
      }}
    >
      <div
        style={{ fontSize: 12, fontWeight: 600, lineHeight: "15px", maxHeight: 30, overflow: "hidden", fontVariantNumeric: "tabular-nums" }}
      >{`${formatTime(ghost.startIso, timeFormat)}-${formatTime(ghost.endIso, timeFormat)}`}</div>
      {ghost.title ? <div style={{ fontSize: 12, whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis" }}>{ghost.title}</div> : null}
    </div>
  );
}
