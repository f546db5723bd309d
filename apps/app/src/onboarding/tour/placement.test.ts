import { describe, expect, it } from "vitest";

import { highlightMode, holeOf } from "./overlay";
import { nearestScrollY } from "@/components/coach";

import { placeBubble, type PlacementInput } from "./placement";

const desktop = (winW: number, winH: number, hole: PlacementInput["hole"]): PlacementInput => ({ hole, winW, winH, shell: "desktop", dockBottom: 0, dockTop: 16 });

describe("bubble placement", () => {
  it.each<[string, PlacementInput, object]>([
    ["narrow window, no hole", desktop(300, 800, null), { width: 268, left: 16, top: 305 }],
    ["wide window, no hole", desktop(800, 800, null), { width: 340, left: 230 }],
    ["centred in a short window", desktop(800, 300, null), { top: 55 }],
    ["centred in a too short window", desktop(800, 200, null), { top: 16 }],
    ["below when it fits", desktop(1200, 800, { x: 100, y: 100, w: 200, h: 40 }), { left: 100, top: 152 }],
    ["above near the bottom", desktop(1200, 800, { x: 100, y: 700, w: 200, h: 40 }), { left: 100, bottom: 112 }],
    ["to the right of a tall hole", desktop(1200, 400, { x: 100, y: 50, w: 300, h: 300 }), { left: 412, top: 50 }],
    ["nowhere: above, its top at the margin", desktop(500, 400, { x: 100, y: 50, w: 300, h: 300 }), { left: 100, bottom: 194 }],
    ["held inside the right edge", desktop(800, 800, { x: 700, y: 100, w: 80, h: 40 }), { left: 444, top: 152 }],
    [
      "mobile, docked at the bottom",
      { hole: { x: 10, y: 400, w: 100, h: 28 }, winW: 390, winH: 700, shell: "mobile", dockBottom: 70, dockTop: 16 },
      { left: 16, width: 358, bottom: 70 },
    ],
    [
      "mobile, docked at the top",
      { hole: { x: 10, y: 400, w: 100, h: 30 }, winW: 390, winH: 700, shell: "mobile", dockBottom: 70, dockTop: 16 },
      { left: 16, width: 358, top: 16 },
    ],
    [
      "a tall measured bubble that fits nowhere keeps its top at the margin",
      { ...desktop(1200, 800, { x: 100, y: 400, w: 900, h: 40 }), bubbleH: 400 },
      { left: 100, bottom: 384 },
    ],
  ])("%s", (_name, input, expected) => {
    expect(placeBubble(input)).toMatchObject(expected);
  });

  // [control's offset in the content, its height, the container's offset, its height] → the new offset.
  it.each<[string, [number, number, number, number], number | null]>([
    ["wholly inside", [300, 40, 250, 500], null],
    ["above the view, near the top: the top", [5, 40, 15, 500], 0],
    ["above, deep in the content: 16 px above it", [900, 40, 950, 500], 884],
    ["below the view: 16 px below it", [1000, 40, 520, 500], 556],
  ])("nearestScrollY: %s", (_name, [top, height, scrollY, viewport], y) => {
    expect(nearestScrollY(top, height, scrollY, viewport)).toBe(y);
  });
});

describe("overlay", () => {
  it.each<[string, Parameters<typeof highlightMode>[0], string]>([
    ["do without a group", { kind: "do", until: { type: "target", id: "x" } }, "do"],
    ["do in a group that opens something", { kind: "do", group: "g", until: { type: "target", id: "x" } }, "do"],
    ["do in a group that saves a record", { kind: "do", group: "g", until: { type: "created", entity: "tasks" } }, "form"],
    ["do in a group that edits a record", { kind: "do", group: "g", until: { type: "updated", entity: "goals", key: "goalId" } }, "form"],
    ["show of a form field", { kind: "show", group: "g", until: { type: "next" } }, "form"],
    ["show on its own", { kind: "show", until: { type: "next" } }, "show"],
  ])("%s → %s", (_name, step, mode) => {
    expect(highlightMode(step)).toBe(mode);
  });

  it("frames a control measured in window pixels inside a layer zoomed by the interface scale", () => {
    expect(holeOf({ x: 250, y: 100, width: 50, height: 25 }, 1.25)).toEqual({ x: 194, y: 74, w: 52, h: 32 });
    expect(holeOf({ x: 250, y: 100, width: 50, height: 25 }, 1)).toEqual({ x: 244, y: 94, w: 62, h: 37 });
  });
});
