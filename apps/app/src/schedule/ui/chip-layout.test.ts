import fc from "fast-check";
import { describe, expect, it } from "vitest";

import type { ScheduleItem } from "@/schedule/day-items";
import { assignLanes, chipBox } from "@/schedule/grid";
import { chipsToDraw, type ChipEnv } from "./BlockChip";
import { columnLayout, type ChipPlace } from "./chip-layout";

const at = (h: number, m = 0) => new Date(2026, 2, 2, h, m).toISOString();
const item = (key: string, start: string, end: string, blockId?: string): ScheduleItem => ({ key, kind: "free", startIso: start, endIso: end, title: key, color: "#000", blockId });

// Runs of items at one time, some sharing the end and some not, as a day's list gives them (by start).
const day: ScheduleItem[] = [
  item("a", at(9), at(10)),
  item("b", at(9), at(10)),
  item("c", at(9), at(11, 30)),
  item("d", at(9), at(10)),
  item("e", at(12), at(12, 15)),
  item("f", at(12), at(12, 15)),
  // Overlaps the short chips above only while they are drawn at their minimum height.
  item("i", at(12, 30), at(13)),
  item("g", at(13), at(14)),
  ...Array.from({ length: 40 }, (_, i) => item(`x${i}`, at(15), at(16), i === 7 ? "coach" : undefined)),
];

/** The layout worked out plainly: each item's own box, lanes by key, clusters by a sweep. */
function plainLayout(dayItems: readonly ScheduleItem[], dayStartHour: number, hourHeight: number): Map<string, ChipPlace> {
  const spans = dayItems.map((it, index) => {
    const b = chipBox(it, dayStartHour, hourHeight);
    return { key: it.key, index, start: b.top, end: b.top + b.height, startMs: Date.parse(it.startIso), endMs: Date.parse(it.endIso) };
  });
  const lanes = assignLanes(spans);
  const places = new Map<string, ChipPlace>();
  for (const sp of spans) places.set(sp.key, { top: sp.start, height: sp.end - sp.start, ...lanes.get(sp.key)!, startMs: sp.startMs, endMs: sp.endMs, band: null });
  const sorted = spans.slice().sort((a, b) => a.start - b.start || b.end - a.end);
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
    if (members.length === 0) [top, bottom] = [sp.start, sp.end];
    else bottom = Math.max(bottom, sp.end);
    members.push(sp);
  }
  close();
  return places;
}

describe("column layout", () => {
  it("places every chip as the plain layout does, also within runs of equal times and with a key twice", () => {
    const itemArb = fc
      .record({
        key: fc.constantFrom("a", "b", "c", "d", "e", "f", "g", "h"),
        h: fc.integer({ min: 0, max: 27 }),
        m: fc.constantFrom(0, 15, 30),
        length: fc.constantFrom(5, 15, 60, 90),
      })
      .map(({ key, h, m, length }) => item(key, at(h, m), new Date(Date.parse(at(h, m)) + length * 60_000).toISOString()));
    const listArb = fc
      .array(
        fc.oneof(
          itemArb,
          itemArb.map((x) => [x, x, x]),
        ),
        { maxLength: 30 },
      )
      .map((xs) => xs.flat().map((x, i) => ({ ...x, key: i % 3 === 0 ? x.key : `${x.key}${i}` })));
    fc.assert(
      fc.property(listArb, fc.constantFrom(24, 44, 160), fc.constantFrom(0, 4), (list, hourHeight, dayStartHour) => {
        const byStart = list.slice().sort((a, b) => (a.startIso < b.startIso ? -1 : a.startIso > b.startIso ? 1 : 0));
        for (const items of [list, byStart]) expect(columnLayout(items, dayStartHour, hourHeight)).toEqual(plainLayout(items, dayStartHour, hourHeight));
      }),
      { numRuns: 300 },
    );
  });

  it("draws for each width, zoom and tour chip what a fresh list of the same items draws", () => {
    const env = (hourHeight: number, tourBlockId: string | null): Pick<ChipEnv, "dayStartHour" | "hourHeight" | "tourBlockId"> => ({ dayStartHour: 4, hourHeight, tourBlockId });
    const asks: [number, number, string | null][] = [
      [600, 44, null],
      [40, 44, null],
      [40, 44, "coach"],
      [40, 160, "coach"],
      [3, 44, null],
      [3, 160, null],
      [600, 44, null],
      [40, 44, null],
    ];
    for (const [width, hourHeight, tour] of asks) {
      const keys = (list: readonly ScheduleItem[]) => list.map((x) => x.key);
      expect(keys(chipsToDraw(day, width, env(hourHeight, tour))), `${width} px, ${hourHeight} px/h, tour ${tour}`).toEqual(
        keys(chipsToDraw(day.slice(), width, env(hourHeight, tour))),
      );
    }
    // A thin column leaves out most of the crowded run, but keeps its band and the tour's chip.
    expect(chipsToDraw(day, 40, env(44, "coach")).map((x) => x.key)).toEqual(expect.arrayContaining(["x0", "x7"]));
    expect(chipsToDraw(day, 40, env(44, null)).map((x) => x.key)).not.toContain("x7");
  });
});
