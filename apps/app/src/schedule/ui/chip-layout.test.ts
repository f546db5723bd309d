import { describe, expect, it } from "vitest";

import type { ScheduleItem } from "@/schedule/day-items";
import { assignLanes, chipBox } from "@/schedule/grid";
import { chipsToDraw, type ChipEnv } from "./BlockChip";
import { columnLayout } from "./chip-layout";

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

describe("column layout", () => {
  it("places every chip at its own box and lane, also within runs of equal times", () => {
    for (const hourHeight of [24, 44, 160]) {
      const places = columnLayout(day, 4, hourHeight);
      const boxes = day.map((it) => ({ key: it.key, ...chipBox(it, 4, hourHeight) }));
      const lanes = assignLanes(boxes.map((b) => ({ key: b.key, start: b.top, end: b.top + b.height })));
      for (const b of boxes) {
        const p = places.get(b.key)!;
        expect({ key: b.key, top: p.top, height: p.height, lane: p.lane, lanes: p.lanes }).toEqual({ key: b.key, top: b.top, height: b.height, ...lanes.get(b.key) });
      }
    }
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
