import { describe, expect, it } from "vitest";

import { zoomedScrollY } from "@/schedule/grid";
import { autoscrollDelta, dragTarget, runningHeight, wheelZoom, type DragOrigin, type GridFrame } from "./grid-drag";
import { createWheelPager, yearLayout } from "./MonthViews";

// Seven columns of 100 px from x = 100, the grid day 1440 px high from y = 0
// (one px a minute), seen through a view from y = 300 to y = 900.
const frame: GridFrame = { colLeft: 100, colTop: 0, colWidth: 100, colHeight: 1440, count: 7, view: { left: 52, top: 300, right: 800, bottom: 900 } };
const days = ["d0", "d1", "d2", "d3", "d4", "d5", "d6"];
const origin = (o: Partial<DragOrigin>): DragOrigin => ({ mode: "move", dayKey: "d1", start: 360, duration: 60, grabOffset: 10, ...o });

describe("where a drag lands", () => {
  it.each([
    // name, origin, pointer x, y → target
    ["a move snaps its start to 15 minutes", origin({}), 350, 610, { dayKey: "d2", start: 600, duration: 60 }],
    ["a move rounds to the nearest slot", origin({}), 150, 617, { dayKey: "d0", start: 600, duration: 60 }],
    ["a move never starts before the day", origin({ grabOffset: 50 }), 150, 310, { dayKey: "d0", start: 255, duration: 60 }],
    ["a move left of the first column lands nowhere", origin({}), 99, 600, null],
    ["a move right of the last column lands nowhere", origin({}), 800, 600, null],
    ["a move above the view lands nowhere", origin({}), 150, 299, null],
    ["a move below the view lands nowhere", origin({}), 150, 901, null],
    ["a drop lands like a move", origin({ mode: "drop", dayKey: "", start: 0, grabOffset: 0, duration: 45 }), 750, 500, { dayKey: "d6", start: 495, duration: 45 }],
    ["a resize follows the pointer in 15-minute steps", origin({ mode: "resize", grabOffset: 58 }), 150, 470, { dayKey: "d1", start: 360, duration: 105 }],
    ["a resize never goes below 15 minutes", origin({ mode: "resize", grabOffset: 58 }), 150, 100, { dayKey: "d1", start: 360, duration: 15 }],
    ["a resize ends at the end of the grid day at the latest", origin({ mode: "resize", grabOffset: 58 }), 150, 2000, { dayKey: "d1", start: 360, duration: 1080 }],
    ["a resize keeps tracking outside the grid", origin({ mode: "resize", grabOffset: 58 }), 5, 470, { dayKey: "d1", start: 360, duration: 105 }],
    ["a range covers whole slots from the press", origin({ mode: "range", start: 602, grabOffset: 0 }), 150, 661, { dayKey: "d1", start: 600, duration: 75 }],
    ["a range drawn upwards", origin({ mode: "range", start: 602, grabOffset: 0 }), 150, 540, { dayKey: "d1", start: 540, duration: 75 }],
    ["a range is one slot at least", origin({ mode: "range", start: 602, grabOffset: 0 }), 150, 603, { dayKey: "d1", start: 600, duration: 15 }],
    ["a range is never the whole day", origin({ mode: "range", start: 0, grabOffset: 0 }), 150, 5000, { dayKey: "d1", start: 0, duration: 1425 }],
  ] as const)("%s", (_name, o, x, y, target) => {
    expect(dragTarget(o, x, y, frame, days)).toEqual(target);
  });
});

it("a 90-minute item starts at grid minute 1350 at the latest", () => {
  const scrolled = { ...frame, colTop: -600 };
  expect(dragTarget(origin({ duration: 90 }), 150, 830, scrolled, days)).toEqual({ dayKey: "d0", start: 1350, duration: 90 });
});

describe("autoscroll near the view's edges", () => {
  it.each([
    [400, 305, -10],
    [400, 339, -10],
    [400, 341, 0],
    [400, 600, 0],
    [400, 861, 10],
    [400, 899, 10],
    [400, 901, 0],
    [400, 290, 0],
    [40, 305, 0],
    [801, 880, 0],
  ])("pointer at %i, %i scrolls by %i", (x, y, dy) => {
    expect(autoscrollDelta(x, y, frame.view)).toBe(dy);
  });
});

describe("Ctrl+wheel zoom", () => {
  it("never leaves 24–160 px an hour however often it turns", () => {
    let h = 44;
    for (let i = 0; i < 50; i++) h = wheelZoom(h, -120, false);
    expect(h).toBe(160);
    for (let i = 0; i < 50; i++) h = wheelZoom(h, 3, true);
    expect(h).toBe(24);
  });

  it("caps a step at e^±0.25 and lets small deltas add up", () => {
    expect(wheelZoom(100, -1000, false)).toBeCloseTo(100 * Math.exp(0.25));
    expect(wheelZoom(100, 1000, false)).toBeCloseTo(100 * Math.exp(-0.25));
    let h = 44;
    for (let i = 0; i < 10; i++) h = wheelZoom(h, -0.5, false);
    expect(Math.round(h)).toBe(46);
    expect(runningHeight(h, 46)).toBe(h);
    expect(runningHeight(h, 60)).toBe(60);
    expect(runningHeight(null, 44)).toBe(44);
  });

  it("keeps the time under the pointer in place", () => {
    // 11:00 of a day starting at 04:00 is 7 rows down; the pointer is 100 px into the view.
    const before = { scroll: 7 * 44 + 8 - 100, hour: 44 };
    const after = zoomedScrollY(before.scroll, 100, before.hour, 88, 8);
    expect(after + 100 - 8).toBe(7 * 88);
    expect(zoomedScrollY(0, 10, 44, 24, 8)).toBe(0);
  });
});

describe("month wheel paging", () => {
  it("turns one page for 30 + 30, then rests for 260 ms; a scrollable page scrolls first", () => {
    let now = 0;
    const turns: string[] = [];
    const page = createWheelPager(
      () => turns.push("next"),
      () => turns.push("prev"),
      () => now,
    );
    expect(page(30, false)).toBe("wait");
    expect(page(30, false)).toBe("turn");
    now = 100;
    expect(page(200, false)).toBe("swallow");
    now = 261;
    expect(page(-40, false)).toBe("wait");
    expect(page(0, true)).toBe("scroll");
    expect(page(-40, false)).toBe("wait");
    expect(page(-40, false)).toBe("turn");
    expect(turns).toEqual(["next", "prev"]);
  });
});

describe("year view columns", () => {
  it.each([
    [999, false, 3, 317, 45],
    [1000, false, 4, 232, 33],
    [1000, true, 4, 232, 29],
    [639, false, 2, 307, 43],
    [640, false, 3, 197, 28],
  ])("%i px wide, week numbers %s → %i columns", (width, weeks, columns, monthWidth, cell) => {
    expect(yearLayout(width, weeks)).toEqual({ columns, monthWidth, cell });
  });
});
