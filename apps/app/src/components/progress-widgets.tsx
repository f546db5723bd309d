// Progress bars, rings, percent labels and XP badges.
import { motion } from "motion/react";
import { useId, type ReactNode } from "react";

import { formatPercent, type Locale } from "@/lib/languages";
import { Duration } from "@/lib/motion";
import { clampPercent } from "@/rules/progress";
import { useAppStore } from "@/store";
import { themeAccent } from "@/theme/palettes";
import { Border, Fonts, Functional, TextColor } from "@/theme";

function fillColour(color: string | undefined, done: boolean | undefined, accent: string): string {
  return color ?? (done ? Functional.success : accent);
}

function useAccent(): string {
  const theme = useAppStore((s) => s.settings.theme);
  return themeAccent(theme).primary;
}

export function ProgressBar({ percent, color, done, label, name }: { percent: number; color?: string; done?: boolean; label?: ReactNode; name?: string }) {
  const accent = useAccent();
  const p = clampPercent(percent);
  const labelId = useId();
  // A bar is named by its label line when it has one, else by what the caller
  // says it measures, else by its share, so a screen reader never meets a nameless bar.
  const naming = label ? { "aria-labelledby": labelId } : { "aria-label": name ?? `${p}%` };
  return (
    <div style={{ display: "flex", flexDirection: "column", gap: 8 }}>
      <div
        role="progressbar"
        aria-valuenow={p}
        aria-valuemin={0}
        aria-valuemax={100}
        {...naming}
        style={{ height: 8, borderRadius: 4, background: Border.hairline, overflow: "hidden" }}
      >
        <motion.div
          data-progress-fill=""
          initial={false}
          animate={{ width: `${p}%` }}
          transition={{ duration: Duration.slow / 1000 }}
          style={{ height: "100%", borderRadius: 4, background: fillColour(color, done, accent) }}
        />
      </div>
      {label ? <div id={labelId}>{label}</div> : null}
    </div>
  );
}

/** The dash offset that leaves p % of a ring of circumference c drawn. */
export function ringDashOffset(circumference: number, progress: number): number {
  return circumference - (clampPercent(progress) / 100) * circumference;
}

export function ProgressRing({
  size = 120,
  strokeWidth = 10,
  progress,
  color,
  done,
  children,
}: {
  size?: number;
  strokeWidth?: number;
  progress: number;
  color?: string;
  done?: boolean;
  children?: ReactNode;
}) {
  const accent = useAccent();
  const r = (size - strokeWidth) / 2;
  const c = 2 * Math.PI * r;
  return (
    <div style={{ position: "relative", width: size, height: size }}>
      <svg width={size} height={size} style={{ transform: "rotate(-90deg)" }} aria-hidden="true">
        <circle cx={size / 2} cy={size / 2} r={r} fill="none" stroke={Border.hairline} strokeWidth={strokeWidth} />
        <motion.circle
          cx={size / 2}
          cy={size / 2}
          r={r}
          fill="none"
          stroke={fillColour(color, done, accent)}
          strokeWidth={strokeWidth}
          strokeLinecap="round"
          strokeDasharray={c}
          initial={false}
          animate={{ strokeDashoffset: ringDashOffset(c, progress) }}
          transition={{ duration: Duration.slow / 1000 }}
        />
      </svg>
      <div style={{ position: "absolute", inset: 0, display: "flex", alignItems: "center", justifyContent: "center" }}>{children}</div>
    </div>
  );
}

export function ProgressLabel({
  percent,
  detail,
  size = "sm",
  percentColor,
  detailColor,
  locale,
}: {
  percent: number;
  detail?: string;
  size?: "sm" | "lg";
  percentColor?: string;
  detailColor?: string;
  locale?: Locale;
}) {
  const storeLocale = useAppStore((s) => s.locale);
  return (
    <span style={{ display: "inline-flex", alignItems: "baseline", gap: 4 }}>
      <span style={{ fontSize: size === "lg" ? 20 : 13, fontWeight: 600, color: percentColor ?? TextColor.primary }}>{formatPercent(percent, locale ?? storeLocale)}</span>
      {detail ? <span style={{ fontSize: 13, color: detailColor ?? TextColor.muted }}>· {detail}</span> : null}
    </span>
  );
}

export function XPBadge({ xp, trailingWord }: { xp: number; trailingWord?: string }) {
  const zero = xp === 0;
  return (
    <span style={{ display: "inline-flex", alignItems: "baseline", gap: 4, color: zero ? TextColor.muted : Functional.xpGold, whiteSpace: "nowrap" }}>
      <span style={{ fontSize: 14, fontWeight: 500 }}>{zero ? "0 XP" : `+${xp} XP`}</span>
      {trailingWord ? <span style={{ fontSize: 13 }}>{trailingWord}</span> : null}
    </span>
  );
}

export function XPInline({ xp, color, children }: { xp: number; color?: string; children?: ReactNode }) {
  const zero = xp === 0;
  return (
    <span
      style={{
        fontFamily: Fonts.mono,
        fontVariantNumeric: "tabular-nums",
        fontSize: 13,
        fontWeight: 600,
        color: zero ? TextColor.muted : (color ?? Functional.xpGold),
      }}
    >
      {zero ? "" : "+"}
      {children ?? xp} XP
    </span>
  );
}
