import { describe, expect, it } from "vitest";

import { drawnIndices, windowRange } from "./windowed";

describe("windowRange", () => {
  // Ten rows of 50 px measured, then unmeasured rows taken at the estimate of 100.
  const heights = [...Array<number>(10).fill(50), ...Array<null>(90).fill(null)];

  it.each([
    // view at the top: rows overlapping [−overscan, 300 + overscan)
    [0, 300, 0, { start: 0, end: 6 }],
    [0, 300, 100, { start: 0, end: 8 }],
    // inside the measured rows: 520–820 reaches row 10 (500–600) and beyond at the estimate
    [520, 820, 0, { start: 10, end: 14 }],
    // a view that starts mid-row keeps that row
    [125, 175, 0, { start: 2, end: 4 }],
    // the list lies entirely below the view, or entirely above it
    [-2000, -1000, 0, { start: 0, end: 0 }],
    [100_000, 100_400, 0, { start: 100, end: 100 }],
  ])("view %i–%i with overscan %i", (from, to, overscan, want) => {
    expect(windowRange(heights, 100, from, to, overscan)).toEqual(want);
  });

  it("covers every row that overlaps the view, whatever the heights", () => {
    const hs = Array.from({ length: 200 }, (_, i) => (i % 7 === 0 ? null : 30 + ((i * 37) % 90)));
    const tops: number[] = [];
    let y = 0;
    for (const h of hs) (tops.push(y), (y += h ?? 64));
    for (let from = 0; from < y; from += 173) {
      const to = from + 400;
      const { start, end } = windowRange(hs, 64, from, to, 0);
      tops.forEach((top, i) => {
        const bottom = top + (hs[i] ?? 64);
        if (bottom > from && top < to) expect(i >= start && i < end, `row ${i} at ${from}`).toBe(true);
      });
    }
  });
});

describe("drawnIndices", () => {
  it("adds pinned rows outside the range in order, once", () => {
    expect(drawnIndices({ start: 4, end: 7 }, [1, 5, 20, -1])).toEqual([1, 4, 5, 6, 20]);
    expect(drawnIndices({ start: 0, end: 0 }, [])).toEqual([]);
  });
});
