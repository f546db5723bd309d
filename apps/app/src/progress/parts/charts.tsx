// The two XP charts, drawn as plain SVG from the geometry in ../charts.
import { memo, useMemo } from "react";

import { Border, Functional, Surface, TextColor, withAlpha } from "@/theme";
import { Fonts } from "@/theme/fonts";

import { barLayout, CHART_HEIGHT, growthLayout, PLOT_BASELINE, type ChartText } from "../charts";
import { useMeasuredWidth } from "./page";

const labelFont = { fontFamily: Fonts.mono, fontSize: 12 } as const;

/**
 * The value labels stand right-aligned at x 32; past six digits a 12 px label
 * would run out of the card's padding on the left, so a long one is set
 * smaller to end within 46 px (a monospaced digit is 0.6 em wide).
 */
function scaleLabelSize(text: string): number {
  return Math.min(12, 46 / (0.6 * Math.max(1, text.length)));
}

function Label({ t, color, fit }: { t: ChartText; color: string; fit?: boolean }) {
  return (
    <text x={t.x} y={t.y} textAnchor={t.anchor} fill={color} style={{ ...labelFont, fontSize: fit ? scaleLabelSize(t.text) : labelFont.fontSize }}>
      {t.text}
    </text>
  );
}

type GrowthProps = { values: readonly number[]; labels: readonly string[]; color: string; candles?: boolean };

/**
 * Each day as a candle that opens at the day before's XP and closes at the
 * day's own: green where the day beat the one before, red where it fell short.
 */
function Candles({ l, width }: { l: ReturnType<typeof growthLayout>; width: number }) {
  const n = l.points.length;
  const body = Math.min(12, Math.max(3, ((width - 50) / Math.max(1, n)) * 0.6));
  return (
    <g data-candles="">
      {l.points.map((p, i) => {
        const open = i > 0 ? l.points[i - 1].y : PLOT_BASELINE;
        const top = Math.min(open, p.y);
        const height = Math.max(2, Math.abs(open - p.y));
        const colour = p.y < open ? Functional.success : p.y > open ? Functional.danger : Border.hover;
        return <rect key={i} x={p.x - body / 2} y={Math.min(top, PLOT_BASELINE - 2)} width={body} height={height} rx={Math.min(2, body / 2)} fill={colour} />;
      })}
    </g>
  );
}

/** What a screen reader says for a chart: each labelled point and its XP. */
function chartName(labels: readonly string[], values: readonly number[]): string {
  return labels.map((label, i) => `${label}: ${values[i] ?? 0} XP`).join(", ");
}

const GrowthSvg = memo(function GrowthSvg({ values, labels, color, candles, width }: GrowthProps & { width: number }) {
  const l = useMemo(() => growthLayout(values, labels, width), [values, labels, width]);
  return (
    <svg width={width} height={CHART_HEIGHT} role="img" aria-label={chartName(labels, values)} data-chart="xp-growth" style={{ display: "block", overflow: "visible" }}>
      <rect x={l.plot.x} y={l.plot.y} width={l.plot.width} height={l.plot.height} rx={8} fill={Surface.canvas} />
      {l.grid.map((g) => (
        <g key={g.label.text + g.y}>
          <line x1={l.plot.x} x2={l.plot.x + l.plot.width} y1={g.y} y2={g.y} stroke={Border.hairline} strokeWidth={1} />
          <Label t={g.label} color={TextColor.secondary} fit />
        </g>
      ))}
      {candles ? (
        <Candles l={l} width={width} />
      ) : (
        <>
          {l.area ? <path d={l.area} fill={withAlpha(color, 0.15)} stroke="none" /> : null}
          {l.line ? <path d={l.line} fill="none" stroke={color} strokeWidth={2} strokeLinejoin="round" strokeLinecap="round" /> : null}
          {l.points.length === 1 ? <circle cx={l.points[0].x} cy={l.points[0].y} r={3} fill={color} /> : null}
        </>
      )}
      {l.peak ? <Label t={l.peak} color={color} /> : null}
      {l.days.map((d, i) => (
        <Label key={i} t={d} color={TextColor.secondary} />
      ))}
    </svg>
  );
});

/** XP gathered per day over the chosen range, as a line with the area under it. */
export function XpGrowthChart(props: GrowthProps) {
  const [ref, width] = useMeasuredWidth<HTMLDivElement>();
  return (
    <div ref={ref} style={{ width: "100%", height: CHART_HEIGHT }}>
      {width > 0 ? <GrowthSvg {...props} width={width} /> : null}
    </div>
  );
}

const BarsSvg = memo(function BarsSvg({ values, labels, accent, width }: { values: readonly number[]; labels: readonly string[]; accent: string; width: number }) {
  const l = useMemo(() => barLayout(values, labels, width), [values, labels, width]);
  return (
    <svg
      width={width}
      height={CHART_HEIGHT}
      role="img"
      aria-label={chartName(labels, values)}
      data-chart="xp-by-day"
      data-scale-top={l.top}
      style={{ display: "block", overflow: "visible" }}
    >
      {l.grid.map((g) => (
        <g key={g.label.text}>
          <line x1={40} x2={width - 10} y1={g.y} y2={g.y} stroke={Border.hairline} strokeWidth={1} />
          <Label t={g.label} color={TextColor.secondary} fit />
        </g>
      ))}
      {l.bars.map((b, i) => (
        <rect key={i} data-bar={values[i]} x={b.x} y={b.y} width={b.width} height={b.height} rx={b.radius} fill={b.empty ? Border.hairline : accent} />
      ))}
      {l.peak ? (
        <text x={l.peak.x} y={l.peak.y} textAnchor={l.peak.anchor} fill={Functional.xpGold} style={{ ...labelFont, fontWeight: 600 }}>
          {l.peak.text}
        </text>
      ) : null}
      {l.days.map((d, i) => (
        <Label key={i} t={d} color={TextColor.secondary} />
      ))}
    </svg>
  );
});

/** XP per day over the period, one bar a day. */
export function XpByDayChart({ values, labels, accent }: { values: readonly number[]; labels: readonly string[]; accent: string }) {
  const [ref, width] = useMeasuredWidth<HTMLDivElement>();
  return (
    <div ref={ref} style={{ width: "100%", height: CHART_HEIGHT }}>
      {width > 0 ? <BarsSvg values={values} labels={labels} accent={accent} width={width} /> : null}
    </div>
  );
}
