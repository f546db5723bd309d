// Geometry of the two XP charts, kept apart from the drawing so that scales,
// label placement and clamping can be checked by tables. All figures are in
// the SVG's own pixels: 205 high, as wide as the space the chart is given.
export const CHART_HEIGHT = 205;
/** Left margin: room for the value labels. */
export const PLOT_LEFT = 40;
const PLOT_RIGHT_MARGIN = 10;
const PLOT_TOP = 10;
const PLOT_HEIGHT = 170;
export const PLOT_BASELINE = PLOT_TOP + PLOT_HEIGHT;
const VALUE_LABEL_X = 32;
/** Estimated width of one character of the 12 px monospaced labels. */
const CHAR_WIDTH = 7.2;

export type Anchor = "start" | "middle" | "end";
export interface ChartText {
  x: number;
  y: number;
  anchor: Anchor;
  text: string;
}
export interface GridLine {
  y: number;
  label: ChartText;
}

/** The power of ten at or below v (v > 0), without trusting log10 at exact powers. */
function decade(v: number): number {
  let p = 10 ** Math.floor(Math.log10(v));
  if (p * 10 <= v) p *= 10;
  if (p > v) p /= 10;
  return p;
}

/** Top of the growth chart's scale: 1.25 × the maximum rounded up to the maximum's decade (37 → 50, 9 → 12). */
export function xpGrowthScaleTop(maximum: number): number {
  if (!(maximum > 0)) return 100;
  const p = decade(maximum);
  return Math.ceil((1.25 * maximum) / p) * p;
}

/** The first of 1, 2, 4, 5, 10 times v's decade that reaches v; 100 when v ≤ 0. */
export function niceScaleTop(v: number): number {
  if (!(v > 0)) return 100;
  const p = decade(v);
  for (const m of [1, 2, 4, 5, 10]) if (m * p >= v) return m * p;
  return 10 * p;
}

export function plotWidth(width: number): number {
  return Math.max(0, width - PLOT_LEFT - PLOT_RIGHT_MARGIN);
}

export function valueY(value: number, top: number): number {
  return PLOT_TOP + PLOT_HEIGHT * (1 - value / top);
}

function gridLine(value: number, top: number, text: string): GridLine {
  const y = valueY(value, top);
  return { y, label: { x: VALUE_LABEL_X, y: y + 4, anchor: "end", text } };
}

function peakText(maximum: number): string {
  return `${maximum} XP`;
}

function halfTextWidth(text: string): number {
  return (CHAR_WIDTH * text.length) / 2;
}

// ---- the profile's XP growth line ----

export interface GrowthLayout {
  top: number;
  plot: { x: number; y: number; width: number; height: number };
  grid: GridLine[];
  points: { x: number; y: number }[];
  /** SVG path of the line; empty with fewer than two points. */
  line: string;
  /** SVG path of the area under the line; empty with fewer than two points. */
  area: string;
  peak: ChartText | null;
  days: ChartText[];
}

const fixed = (n: number) => n.toFixed(2);

export function growthLayout(values: readonly number[], labels: readonly string[], width: number): GrowthLayout {
  const maximum = Math.max(1, ...values);
  const top = xpGrowthScaleTop(maximum);
  const pw = plotWidth(width);
  const n = values.length;
  const xAt = (i: number) => (n === 1 ? PLOT_LEFT + pw / 2 : PLOT_LEFT + (pw * i) / (n - 1));
  const points = values.map((v, i) => ({ x: xAt(i), y: valueY(v, top) }));
  const grid = [top, top / 2, 0].map((v) => gridLine(v, top, String(Math.round(v))));
  let line = "";
  let area = "";
  if (n >= 2) {
    line = points.map((p, i) => `${i === 0 ? "M" : "L"}${fixed(p.x)},${fixed(p.y)}`).join(" ");
    area = `${line} L${fixed(points[n - 1].x)},${fixed(PLOT_BASELINE)} L${fixed(points[0].x)},${fixed(PLOT_BASELINE)} Z`;
  }
  let peak: ChartText | null = null;
  const at = values.findIndex((v) => v === maximum);
  if (at >= 0) {
    const text = peakText(maximum);
    const h = halfTextWidth(text);
    const x = Math.min(Math.max(points[at].x, PLOT_LEFT + h), width - PLOT_RIGHT_MARGIN - h);
    peak = { x, y: Math.max(22, points[at].y - 8), anchor: "middle", text };
  }
  const days: ChartText[] = [];
  const dayY = 198;
  if (n === 1) {
    days.push({ x: points[0].x, y: dayY, anchor: "middle", text: labels[0] ?? "" });
  } else if (n > 1) {
    days.push({ x: PLOT_LEFT, y: dayY, anchor: "start", text: labels[0] ?? "" });
    if (pw >= 240) {
      const mid = Math.floor((n - 1) / 2);
      days.push({ x: xAt(mid), y: dayY, anchor: "middle", text: labels[mid] ?? "" });
    }
    days.push({ x: width - PLOT_RIGHT_MARGIN, y: dayY, anchor: "end", text: labels[n - 1] ?? "" });
  }
  return { top, plot: { x: PLOT_LEFT, y: PLOT_TOP, width: pw, height: PLOT_HEIGHT }, grid, points, line, area, peak, days };
}

// ---- the statistics' XP per day bars ----

export interface Bar {
  x: number;
  y: number;
  width: number;
  height: number;
  radius: number;
  /** A day without XP: a stub on the baseline in the hairline colour. */
  empty: boolean;
}

export interface BarLayout {
  top: number;
  grid: GridLine[];
  bars: Bar[];
  peak: ChartText | null;
  days: ChartText[];
}

/** A whole value as an integer, any other with one decimal. */
function scaleLabel(v: number): string {
  return Number.isInteger(v) ? String(v) : v.toFixed(1);
}

export function barLayout(values: readonly number[], labels: readonly string[], width: number): BarLayout {
  const maximum = values.length ? Math.max(0, ...values) : 0;
  const top = niceScaleTop(1.25 * maximum);
  const pw = plotWidth(width);
  const n = values.length;
  const slot = n > 0 ? pw / n : 0;
  const barWidth = Math.min(24, Math.max(2, slot - 4));
  const grid = [1, 0.75, 0.5, 0.25, 0].map((f) => gridLine(top * f, top, scaleLabel(top * f)));
  const bars = values.map((v, i): Bar => {
    const x = PLOT_LEFT + slot * i + (slot - barWidth) / 2;
    if (v > 0) {
      const y = valueY(v, top);
      return { x, y, width: barWidth, height: PLOT_BASELINE - y, radius: Math.min(3, barWidth / 2), empty: false };
    }
    return { x, y: PLOT_BASELINE - 2, width: barWidth, height: 2, radius: 1, empty: true };
  });
  let peak: ChartText | null = null;
  if (maximum > 0) {
    const i = values.indexOf(maximum);
    const text = peakText(maximum);
    const centre = PLOT_LEFT + slot * i + slot / 2;
    const h = halfTextWidth(text);
    const y = valueY(maximum, top) - 8;
    if (centre + h > width) peak = { x: width, y, anchor: "end", text };
    else if (centre - h < PLOT_LEFT) peak = { x: PLOT_LEFT, y, anchor: "start", text };
    else peak = { x: centre, y, anchor: "middle", text };
  }
  const days: ChartText[] = [];
  if (n > 0) {
    const dayY = 197;
    const mid = Math.floor((n - 1) / 2);
    days.push({ x: PLOT_LEFT, y: dayY, anchor: "start", text: labels[0] ?? "" });
    days.push({ x: PLOT_LEFT + pw / 2, y: dayY, anchor: "middle", text: labels[mid] ?? "" });
    days.push({ x: width - PLOT_RIGHT_MARGIN, y: dayY, anchor: "end", text: labels[n - 1] ?? "" });
  }
  return { top, grid, bars, peak, days };
}
