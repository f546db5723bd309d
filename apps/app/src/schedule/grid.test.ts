import fc from "fast-check";
import { describe, expect, it } from "vitest";

import { assignLanes, type Lane, type LaneInterval } from "./grid";

/** The rule as written: the first lane whose last end is at or before the start. */
function lanesByScan(intervals: readonly LaneInterval[]): Map<string, Lane> {
  const sorted = intervals.slice().sort((a, b) => a.start - b.start || b.end - a.end);
  const out = new Map<string, Lane>();
  let cluster: string[] = [];
  let ends: number[] = [];
  let maxEnd = -Infinity;
  const close = () => {
    for (const key of cluster) out.get(key)!.lanes = ends.length;
    cluster = [];
    ends = [];
  };
  for (const iv of sorted) {
    if (cluster.length > 0 && iv.start >= maxEnd) close();
    let lane = ends.findIndex((end) => end <= iv.start);
    if (lane < 0) {
      lane = ends.length;
      ends.push(iv.end);
    } else ends[lane] = iv.end;
    maxEnd = cluster.length === 0 ? iv.end : Math.max(maxEnd, iv.end);
    cluster.push(iv.key);
    out.set(iv.key, { lane, lanes: 1 });
  }
  close();
  return out;
}

describe("assignLanes", () => {
  it("gives every interval the lane of the first-free-lane rule, also with many overlaps and equal edges", () => {
    // Small coordinates on purpose: equal starts, equal ends and touching intervals are common.
    const span = fc.record({ start: fc.integer({ min: 0, max: 40 }), length: fc.integer({ min: 1, max: 12 }) });
    fc.assert(
      fc.property(fc.array(span, { maxLength: 120 }), (spans) => {
        const intervals = spans.map((s, i) => ({ key: `k${i}`, start: s.start, end: s.start + s.length }));
        expect(Object.fromEntries(assignLanes(intervals))).toEqual(Object.fromEntries(lanesByScan(intervals)));
      }),
      { numRuns: 300 },
    );
  });

  it("lays out thousands of items at one time in as many lanes", () => {
    const intervals = Array.from({ length: 6000 }, (_, i) => ({ key: `t${i}`, start: 100, end: 166 }));
    const lanes = assignLanes(intervals);
    expect(lanes.get("t0")).toEqual({ lane: 0, lanes: 6000 });
    expect(lanes.get("t5999")).toEqual({ lane: 5999, lanes: 6000 });
  });
});
