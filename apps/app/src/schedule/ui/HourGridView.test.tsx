// @vitest-environment jsdom
// The grid's pointer and key handling with a laid-out page faked: columns of
// 100 px from x = 48, one px a minute from y = 0 (hour height 60), seen
// through a view from y = 0 to 600. The real engine's layout is exercised by
// the tests of the running program.
import { act, cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { isoAt } from "@/lib/day";
import type { AllDayItem, ScheduleItem } from "@/schedule/day-items";
import { HourGridView, type HourGridProps } from "./HourGridView";

const DSH = 4;
const DAYS = ["2026-03-09", "2026-03-10", "2026-03-11"];
const VIEW_BOTTOM = 600;

function item(key: string, day: string, from: number, to: number, extra: Partial<ScheduleItem> = {}): ScheduleItem {
  return { key, kind: "free", startIso: isoAt(day, from, 0, DSH), endIso: isoAt(day, to, 0, DSH), title: key, color: "#6D9DE0", blockId: key, ...extra };
}

const free = item("b-free", DAYS[0], 6, 7);
const series = item("b-series@x", DAYS[1], 6, 7, { seriesId: "series", recurring: true });

function box(el: Element): DOMRect {
  const rect = (left: number, top: number, width: number, height: number) => ({ left, top, width, height, right: left + width, bottom: top + height, x: left, y: top, toJSON: () => ({}) }) as DOMRect;
  const col = el.getAttribute("data-day-col");
  if (col) return rect(48 + 100 * DAYS.indexOf(col), 0 - scrollOf(), 100, 1440);
  if (el.hasAttribute("data-grid-scroll")) return rect(0, 0, 348, VIEW_BOTTOM);
  if (el.hasAttribute("data-grid-body")) return rect(0, 0 - scrollOf(), 348, 1440);
  const key = el.getAttribute("data-item-key");
  if (key) {
    const it = [free, series].find((i) => i.key === key)!;
    const top = (new Date(it.startIso).getHours() - DSH) * 60;
    return rect(48 + 100 * DAYS.indexOf(it.key === free.key ? DAYS[0] : DAYS[1]), top - scrollOf(), 100, 60);
  }
  return rect(0, 0, 0, 0);
}

let scroller: HTMLElement | null = null;
const scrollOf = () => scroller?.scrollTop ?? 0;

beforeEach(() => {
  vi.spyOn(Element.prototype, "getBoundingClientRect").mockImplementation(function (this: Element) {
    return box(this);
  });
  vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockImplementation(function (this: HTMLElement) {
    return this.hasAttribute("data-grid-body") ? 348 : 0;
  });
  vi.spyOn(HTMLElement.prototype, "offsetHeight", "get").mockImplementation(function (this: HTMLElement) {
    return box(this).height;
  });
});

afterEach(async () => {
  cleanup();
  vi.restoreAllMocks();
  vi.useRealTimers();
  // Let the swallowed-click listeners of the last drag go.
  await new Promise((r) => setTimeout(r, 5));
  document.getElementById("schedule-drag-cursor")?.remove();
  scroller = null;
});

type Reports = { moves: unknown[][]; ranges: unknown[][]; opens: string[]; slots: unknown[][]; zooms: number[]; more: string[] };

function setup(overrides: Partial<HourGridProps> = {}) {
  const r: Reports = { moves: [], ranges: [], opens: [], slots: [], zooms: [], more: [] };
  const items = (day: string) => [free, series].filter((i) => i.startIso.startsWith(day));
  const props: HourGridProps = {
    dayKeys: DAYS,
    dayStartHour: DSH,
    hourHeight: 60,
    itemsForDay: items,
    allDay: DAYS.map((dayKey) => ({ dayKey, items: [] })),
    todayKey: "2026-03-01",
    locale: "en",
    timeFormat: "24h",
    accent: { primary: "#005CC2", onPrimary: "#FFFFFF" },
    renderChip: (it) => (
      <div key={it.key} role="button" tabIndex={0} data-item-key={it.key} onClick={() => r.opens.push(it.key)}>
        {it.title}
        <div data-drag-resize="1" />
      </div>
    ),
    onSlotPress: (...a) => r.slots.push(a),
    onHeaderPress: () => {},
    onAllDayPress: () => {},
    onMorePress: (d) => r.more.push(d),
    onMoveItem: (it, day, s, e) => r.moves.push([it.key, day, s, e]),
    onSelectRange: (...a) => r.ranges.push(a),
    onZoom: (h) => r.zooms.push(h),
    ...overrides,
  };
  const view = render(<HourGridView {...props} />);
  scroller = view.container.querySelector("[data-grid-scroll]");
  // The grid opened on 08:00; the cases below start from the top.
  scroller!.scrollTop = 0;
  return { r, view, props };
}

function pointer(type: string, target: EventTarget, x: number, y: number, buttons = 1) {
  const ev = new MouseEvent(type, { clientX: x, clientY: y, button: 0, buttons, bubbles: true, cancelable: true });
  Object.defineProperty(ev, "pointerType", { value: "mouse" });
  act(() => {
    target.dispatchEvent(ev);
  });
}

/** Press on an element, move through the points, release at the last one and let the browser click. */
function dragFrom(el: Element, points: [number, number][], opts: { clickAfter?: boolean } = {}) {
  const [x0, y0] = points[0];
  pointer("pointerdown", el, x0, y0);
  for (const [x, y] of points.slice(1)) pointer("pointermove", window, x, y);
  const [x1, y1] = points[points.length - 1];
  pointer("pointerup", el, x1, y1, 0);
  if (opts.clickAfter !== false) fireEvent.click(el);
}

const chipEl = (key: string) => document.querySelector(`[data-item-key="${key}"]`)!;

describe("pointer drags", () => {
  it("a press that moves less than 4 px opens the chip and moves nothing", () => {
    const { r } = setup();
    dragFrom(chipEl(free.key), [
      [98, 130],
      [100, 132],
    ]);
    expect(r.moves).toEqual([]);
    expect(r.opens).toEqual([free.key]);
  });

  it("a chip dragged to another day and hour reports its new start and end; the click is swallowed", () => {
    const { r } = setup();
    // Grabbed 10 minutes into the chip (06:10), dropped at 09:10 two columns on.
    dragFrom(chipEl(free.key), [
      [98, 130],
      [150, 200],
      [298, 310],
    ]);
    expect(r.moves).toEqual([[free.key, DAYS[2], isoAt(DAYS[2], 9, 0, DSH), isoAt(DAYS[2], 10, 0, DSH)]]);
    expect(r.opens).toEqual([]);
  });

  it("a press on a band of lanes too thin to draw drags the item whose lane is under the pointer", () => {
    // Four items at 06:00–07:00 on the third day: lanes of 25 px each; the band stands for them all.
    const crowd = [0, 1, 2, 3].map((n) => item(`b-crowd${n}`, DAYS[2], 6, 7));
    const { r } = setup({
      itemsForDay: (day) => (day === DAYS[2] ? crowd : []),
      renderChip: (it) => (it.key === crowd[0].key ? <div key="band" data-item-band="crowd" /> : null),
    });
    // 60 px into the column (lane 2), at 06:30; dropped an hour later.
    dragFrom(document.querySelector("[data-item-band]")!, [
      [308, 150],
      [308, 180],
      [308, 210],
    ]);
    expect(r.moves).toEqual([[crowd[2].key, DAYS[2], isoAt(DAYS[2], 7, 0, DSH), isoAt(DAYS[2], 8, 0, DSH)]]);
  });

  it("a chip dropped where it started reports nothing and does not open", () => {
    const { r } = setup();
    dragFrom(chipEl(free.key), [
      [98, 130],
      [98, 160],
      [98, 131],
    ]);
    expect(r.moves).toEqual([]);
    expect(r.opens).toEqual([]);
  });

  it("the bottom strip resizes in 15-minute steps and never below 15 minutes", () => {
    const { r } = setup();
    const strip = chipEl(free.key).querySelector("[data-drag-resize]")!;
    dragFrom(strip, [
      [98, 178],
      [98, 190],
      [98, 208],
    ]);
    expect(r.moves.at(-1)).toEqual([free.key, DAYS[0], isoAt(DAYS[0], 6, 0, DSH), isoAt(DAYS[0], 7, 30, DSH)]);
    dragFrom(strip, [
      [98, 178],
      [98, 100],
      [98, 20],
    ]);
    expect(r.moves.at(-1)).toEqual([free.key, DAYS[0], isoAt(DAYS[0], 6, 0, DSH), isoAt(DAYS[0], 6, 15, DSH)]);
  });

  it("a drag on empty grid selects whole 15-minute slots", () => {
    const { r } = setup();
    const col = document.querySelector(`[data-day-col="${DAYS[2]}"]`)!;
    dragFrom(col, [
      [290, 302],
      [290, 340],
      [290, 391],
    ]);
    expect(r.ranges).toEqual([[DAYS[2], 300, 405]]);
    expect(r.slots).toEqual([]);
  });

  it("Escape cancels a drag and the click of the coming release is swallowed", () => {
    const { r } = setup();
    const el = chipEl(free.key);
    pointer("pointerdown", el, 98, 130);
    pointer("pointermove", window, 150, 300);
    expect(document.querySelector("[data-drag-ghost]")).not.toBeNull();
    const esc = new KeyboardEvent("keydown", { key: "Escape", bubbles: true, cancelable: true });
    const later = vi.fn();
    window.addEventListener("keydown", later);
    act(() => {
      el.dispatchEvent(esc);
    });
    window.removeEventListener("keydown", later);
    expect(later).not.toHaveBeenCalled();
    expect(document.querySelector("[data-drag-ghost]")).toBeNull();
    pointer("pointerup", el, 150, 300, 0);
    fireEvent.click(el);
    expect(r.moves).toEqual([]);
    expect(r.opens).toEqual([]);
  });

  it("a chip of a recurring series shows not-allowed, draws no ghost and reports nothing", () => {
    const { r } = setup();
    const el = chipEl(series.key);
    pointer("pointerdown", el, 198, 130);
    pointer("pointermove", window, 260, 300);
    expect(document.documentElement.dataset.dragCursor).toBe("not-allowed");
    expect(document.getElementById("schedule-drag-cursor")?.textContent).toContain("not-allowed");
    expect(document.querySelector("[data-drag-ghost]")).toBeNull();
    pointer("pointerup", el, 260, 300, 0);
    expect(r.moves).toEqual([]);
    expect(document.documentElement.dataset.dragCursor).toBeUndefined();
  });

  it("scrolls the view while the pointer rests near its bottom edge", () => {
    vi.useFakeTimers();
    vi.stubGlobal("requestAnimationFrame", (cb: FrameRequestCallback) => setTimeout(() => cb(0), 16) as unknown as number);
    vi.stubGlobal("cancelAnimationFrame", (id: number) => clearTimeout(id));
    setup();
    const el = chipEl(free.key);
    Object.defineProperty(scroller!, "scrollHeight", { value: 1456, configurable: true });
    pointer("pointerdown", el, 98, 130);
    pointer("pointermove", window, 150, VIEW_BOTTOM - 10);
    act(() => {
      vi.advanceTimersByTime(16 * 5);
    });
    expect(scroller!.scrollTop).toBeGreaterThanOrEqual(40);
    pointer("pointerup", el, 150, VIEW_BOTTOM - 10, 0);
    const settled = scroller!.scrollTop;
    act(() => {
      vi.advanceTimersByTime(100);
    });
    expect(scroller!.scrollTop).toBe(settled);
    vi.unstubAllGlobals();
  });
});

describe("keyboard nudges", () => {
  it("Alt+arrows move the focused chip by 15 minutes or a day, and not past the first column", () => {
    const { r } = setup();
    const el = chipEl(free.key) as HTMLElement;
    el.focus();
    fireEvent.keyDown(el, { key: "ArrowDown", altKey: true });
    expect(r.moves.at(-1)).toEqual([free.key, DAYS[0], isoAt(DAYS[0], 6, 15, DSH), isoAt(DAYS[0], 7, 15, DSH)]);
    fireEvent.keyDown(el, { key: "ArrowRight", altKey: true });
    expect(r.moves.at(-1)).toEqual([free.key, DAYS[1], isoAt(DAYS[1], 6, 0, DSH), isoAt(DAYS[1], 7, 0, DSH)]);
    const count = r.moves.length;
    fireEvent.keyDown(el, { key: "ArrowLeft", altKey: true });
    expect(r.moves).toHaveLength(count);
    expect(document.activeElement).toBe(el);
  });
});

describe("zoom", () => {
  it("Ctrl+wheel reports a clamped height and keeps the time under the pointer", () => {
    const { r, view, props } = setup();
    scroller!.scrollTop = 300;
    const wheel = new WheelEvent("wheel", { deltaY: -1000, ctrlKey: true, clientY: 100, bubbles: true, cancelable: true });
    act(() => {
      scroller!.dispatchEvent(wheel);
    });
    expect(wheel.defaultPrevented).toBe(true);
    expect(r.zooms).toEqual([77]);
    view.rerender(<HourGridView {...props} hourHeight={77} />);
    // 300 + 100 − 8 px at 60 px an hour is the same time as this offset at 77.
    expect(scroller!.scrollTop).toBeCloseTo((77 / 60) * 392 + 8 - 100, 0);
    view.rerender(<HourGridView {...props} hourHeight={160} />);
    act(() => {
      scroller!.dispatchEvent(new WheelEvent("wheel", { deltaY: -1000, ctrlKey: true, clientY: 100, bubbles: true, cancelable: true }));
    });
    expect(r.zooms).toEqual([77]);
  });
});

describe("all-day row", () => {
  const four = (day: string): AllDayItem[] => ["a", "b", "c", "d"].map((k) => ({ key: `t-${k}`, title: k, color: "#6D9DE0", recurring: false, taskId: k }));
  const labels = () => [...document.querySelectorAll(`[data-all-day="${DAYS[0]}"] button`)].map((b) => b.textContent);

  it("a multi-day view shows one chip and +3, which opens the day", () => {
    const { r } = setup({ allDay: DAYS.map((d) => ({ dayKey: d, items: d === DAYS[0] ? four(d) : [] })) });
    expect(labels()).toEqual(["a", "+3"]);
    fireEvent.click(document.querySelector(`[data-all-day="${DAYS[0]}"] [data-all-day-more]`)!);
    expect(r.more).toEqual([DAYS[0]]);
  });

  it("a single day shows two and +2, and expands in place until Show less", () => {
    setup({ dayKeys: [DAYS[0]], allDay: [{ dayKey: DAYS[0], items: four(DAYS[0]) }] });
    expect(labels()).toEqual(["a", "b", "+2"]);
    expect(document.querySelector("[data-all-day-more]")!.getAttribute("aria-label")).toBe("Show 2 more");
    fireEvent.click(document.querySelector("[data-all-day-more]")!);
    expect(labels()).toEqual(["a", "b", "c", "d", "Show less"]);
    fireEvent.click(document.querySelector("[data-all-day-more]")!);
    expect(labels()).toEqual(["a", "b", "+2"]);
  });
});
