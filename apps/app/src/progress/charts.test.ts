import { describe, expect, it } from "vitest";

import { barLayout, growthLayout, niceScaleTop, xpGrowthScaleTop } from "./charts";

describe("scale tops", () => {
  it.each([
    // maximum, growth top, bar top (of 1.25 × maximum)
    [0, 100, 100],
    [-5, 100, 100],
    [1, 2, 2],
    [3, 4, 4],
    [8, 10, 10],
    [9, 12, 20],
    [37, 50, 50],
    [80, 100, 100],
    [100, 200, 200],
    [1000, 2000, 2000],
    [999, 1300, 2000],
    [4000, 5000, 5000],
  ])("maximum %d: growth %d, bars %d", (max, growth, bars) => {
    expect(xpGrowthScaleTop(max)).toBe(growth);
    expect(niceScaleTop(1.25 * max)).toBe(bars);
  });
});

const labels = (n: number) => Array.from({ length: n }, (_, i) => `d${i}`);

describe("growthLayout", () => {
  it("draws a flat line at 0 with the scale 2, 1, 0 and no peak when the range holds no XP", () => {
    const l = growthLayout(Array(30).fill(0), labels(30), 600);
    expect(l.top).toBe(2);
    expect(l.grid.map((g) => g.label.text)).toEqual(["2", "1", "0"]);
    expect(l.grid.map((g) => g.y)).toEqual([10, 95, 180]);
    expect(l.peak).toBeNull();
    expect(new Set(l.points.map((p) => p.y))).toEqual(new Set([180]));
    expect(l.line.startsWith("M40.00,180.00 L")).toBe(true);
  });

  it("puts the peak label at the earlier of two equal highest days", () => {
    const values = [0, 37, 5, 37, 0, 0, 0];
    const l = growthLayout(values, labels(7), 600);
    expect(l.top).toBe(50);
    expect(l.peak).toMatchObject({ text: "37 XP", anchor: "middle", x: l.points[1].x });
    expect(l.peak!.y).toBeCloseTo(l.points[1].y - 8);
  });

  it.each([
    // index of the only XP, width, expected x of the peak label
    [0, 600, 40 + (7.2 * 5) / 2], // "10 XP" is 5 characters: held right of the plot's left edge
    [6, 600, 600 - 10 - (7.2 * 5) / 2],
    [3, 600, 40 + 550 / 2],
  ])("holds the peak label inside the plot (XP on day %i)", (i, width, x) => {
    const values = Array(7).fill(0);
    values[i] = 10;
    expect(growthLayout(values, labels(7), width).peak!.x).toBeCloseTo(x);
  });

  it("keeps the peak label at least 22 from the top", () => {
    // A top of 2 for a maximum of 1 puts the point at y 95; the label stays above it.
    expect(growthLayout([1, 0], labels(2), 600).peak!.y).toBe(87);
    // The highest point possible: the maximum at 80 % of the top.
    expect(growthLayout([0, 8], labels(2), 600).peak!.y).toBe(Math.max(22, 10 + 170 * (1 - 8 / 10) - 8));
  });

  it.each([
    // total width (plot width = width − 50), day labels shown
    [289, ["d0", "d29"]],
    [290, ["d0", "d14", "d29"]],
  ])("shows the middle day label only from a plot width of 240 (width %i)", (width, shown) => {
    const l = growthLayout(Array(30).fill(3), labels(30), width);
    expect(l.days.map((d) => d.text)).toEqual(shown);
    expect(l.days[0]).toMatchObject({ x: 40, anchor: "start" });
    expect(l.days[l.days.length - 1]).toMatchObject({ x: width - 10, anchor: "end" });
  });

  it("places a single point in the middle of the plot and draws no line", () => {
    const l = growthLayout([5], ["d0"], 250);
    expect(l.points[0].x).toBe(40 + 200 / 2);
    expect(l.line).toBe("");
    expect(l.area).toBe("");
    expect(l.days).toEqual([expect.objectContaining({ text: "d0", anchor: "middle", x: 140 })]);
    expect(l.peak?.text).toBe("5 XP");
  });

  it("closes the area down to the baseline with two decimals", () => {
    // A maximum of 2 gives the top 3.
    const l = growthLayout([0, 1, 2], labels(3), 250);
    expect(l.line).toBe("M40.00,180.00 L140.00,123.33 L240.00,66.67");
    expect(l.area).toBe(`${l.line} L240.00,180.00 L40.00,180.00 Z`);
  });
});

describe("barLayout", () => {
  it("scales all-zero days to 100 with five labels, stubs and no peak", () => {
    const l = barLayout(Array(7).fill(0), labels(7), 400);
    expect(l.top).toBe(100);
    expect(l.grid.map((g) => g.label.text)).toEqual(["100", "75", "50", "25", "0"]);
    expect(l.peak).toBeNull();
    expect(l.bars.every((b) => b.empty && b.height === 2 && b.y === 178 && b.radius === 1)).toBe(true);
  });

  it("prints a whole scale value as an integer and any other with one decimal", () => {
    expect(barLayout([8], ["d0"], 400).grid.map((g) => g.label.text)).toEqual(["10", "7.5", "5", "2.5", "0"]);
  });

  it("sizes bars from the slot, at most 24 and at least 2, centred", () => {
    const wide = barLayout([5, 0], labels(2), 250); // slot 100
    expect(wide.bars[0]).toMatchObject({ x: 40 + (100 - 24) / 2, width: 24, radius: 3 });
    const narrow = barLayout(Array(30).fill(1), labels(30), 150); // slot 100/30 ≈ 3.3
    expect(narrow.bars[0].width).toBe(2);
    expect(narrow.bars[0].radius).toBe(1);
  });

  it.each([
    // values, width, anchor, x
    [[1, 1, 1, 1, 1, 1, 12345], 300, "end", 300],
    [[12345, 1, 1, 1, 1, 1, 1], 300, "start", 40],
    [[1, 1, 1, 12345, 1, 1, 1], 300, "middle", 40 + (250 / 7) * 3.5],
  ])("places the peak label (%j)", (values, width, anchor, x) => {
    const l = barLayout(values, labels(7), width);
    expect(l.peak).toMatchObject({ text: "12345 XP", anchor });
    expect(l.peak!.x).toBeCloseTo(x);
  });

  it("puts three day labels: first at the left, the middle one centred, the last at the right", () => {
    const l = barLayout(Array(30).fill(0), labels(30), 650);
    expect(l.days).toEqual([
      { x: 40, y: 197, anchor: "start", text: "d0" },
      { x: 340, y: 197, anchor: "middle", text: "d14" },
      { x: 640, y: 197, anchor: "end", text: "d29" },
    ]);
  });
});
