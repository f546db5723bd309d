// Small controls: switch, check box, segmented controls, filter rows.
import { motion } from "motion/react";
import { useEffect, useRef, useState, type CSSProperties, type ReactNode } from "react";

import { Spring } from "@/lib/motion";
import { useAppStore } from "@/store";
import { accentTint, PALETTES, surfacesFor, themeAccent } from "@/theme/palettes";
import { Functional, Radius, Shadow, Surface, TextColor, withAlpha, ControlFill } from "@/theme";

export function Toggle({
  value,
  onValueChange,
  accent,
  label,
  disabled,
}: {
  value: boolean;
  onValueChange: (v: boolean) => void;
  accent?: string;
  label?: string;
  disabled?: boolean;
}) {
  const theme = useAppStore((s) => s.settings.theme);
  const on = accent ?? themeAccent(theme).primary;
  // Resolved colours, not custom properties: the track's colour is animated between them.
  const off = surfacesFor(theme).border.grid;
  return (
    <motion.button
      type="button"
      role="switch"
      aria-checked={value}
      aria-label={label}
      // Still focusable and read out, but said to be unavailable and inert to presses.
      aria-disabled={disabled || undefined}
      data-hit="44"
      whileTap={disabled ? undefined : { scale: 0.94 }}
      onClick={() => {
        if (!disabled) onValueChange(!value);
      }}
      animate={{ backgroundColor: value ? on : off }}
      transition={{ type: "spring", ...Spring.snappy }}
      style={{ width: 40, height: 24, borderRadius: 12, padding: 2, border: 0, cursor: "pointer", boxSizing: "border-box", display: "flex" }}
    >
      <motion.span
        animate={{ x: value ? 16 : 0 }}
        transition={{ type: "spring", ...Spring.snappy }}
        style={{ width: 20, height: 20, borderRadius: 10, background: PALETTES.light.surface.card, boxShadow: Shadow.thumb, display: "block" }}
      />
    </motion.button>
  );
}

export function Checkbox({
  checked,
  onPress,
  size = 22,
  checkTint = Surface.card,
  label,
}: {
  checked: boolean;
  onPress: () => void;
  size?: number;
  checkTint?: string;
  label?: string;
}) {
  const extra = Math.round(Math.max(0, 44 - size) / 2);
  // Turning checked springs the box up and back; a box first shown checked stays still.
  const [pop, setPop] = useState(false);
  const wasChecked = useRef(checked);
  useEffect(() => {
    if (checked && !wasChecked.current) setPop(true);
    wasChecked.current = checked;
  }, [checked]);
  return (
    <motion.button
      type="button"
      role="checkbox"
      aria-checked={checked}
      aria-label={label}
      data-hit="44"
      onClick={onPress}
      whileTap={{ scale: 0.86, transition: { type: "spring", ...Spring.press } }}
      initial={false}
      animate={{ scale: pop ? 1.3 : 1 }}
      transition={{ type: "spring", ...(pop ? Spring.bouncy : Spring.snappy) }}
      onAnimationComplete={() => {
        if (pop) setPop(false);
      }}
      style={{
        width: size,
        height: size,
        borderRadius: size / 2,
        boxSizing: "border-box",
        border: checked ? 0 : `1.5px solid ${TextColor.secondary}`,
        background: checked ? Functional.success : "transparent",
        display: "flex",
        alignItems: "center",
        justifyContent: "center",
        padding: 0,
        cursor: "pointer",
        margin: 0,
        outlineOffset: extra,
      }}
    >
      {checked ? (
        <motion.svg initial={{ scale: 0 }} animate={{ scale: 1 }} transition={{ type: "spring", ...Spring.snappy }} width={size * 0.6} height={size * 0.6} viewBox="0 0 24 24">
          <path d="M5 12.5l4.5 4.5L19 7.5" fill="none" stroke={checkTint} strokeWidth={3.2} strokeLinecap="round" strokeLinejoin="round" />
        </motion.svg>
      ) : null}
    </motion.button>
  );
}

export type SegmentItem = { id: string; label: string; a11y?: string };

export function Segmented({ items, value, onChange }: { items: readonly SegmentItem[]; value: string; onChange: (id: string) => void }) {
  const [hover, setHover] = useState<string | null>(null);
  return (
    // The enlarged touch area hangs on each tab, not on the list: a list's
    // area would be drawn over its own tabs and take every press from them.
    <div role="tablist" style={{ ...ControlFill, display: "inline-flex", alignSelf: "flex-start", gap: 2, padding: 2, borderRadius: Radius.chip + 2 }}>
      {items.map((item) => {
        const selected = item.id === value;
        return (
          <button
            key={item.id}
            type="button"
            role="tab"
            aria-selected={selected}
            aria-label={item.a11y}
            data-hit="44y"
            onClick={() => onChange(item.id)}
            onPointerEnter={() => setHover(item.id)}
            onPointerLeave={() => setHover(null)}
            style={{
              height: 28,
              padding: "0 12px",
              borderRadius: Radius.chip,
              border: 0,
              cursor: "pointer",
              background: selected ? Surface.active : hover === item.id ? Surface.hover : "transparent",
              boxShadow: selected ? Shadow.thumb : undefined,
              color: selected ? TextColor.primary : TextColor.secondary,
              fontWeight: selected ? 600 : 500,
              fontSize: 13,
            }}
          >
            {item.label}
          </button>
        );
      })}
    </div>
  );
}

export type PillOption = { key: string; label: string; color?: string };

export function SegmentedPills({ options, value, onChange }: { options: readonly PillOption[]; value: string; onChange: (key: string) => void }) {
  const theme = useAppStore((s) => s.settings.theme);
  const accent = themeAccent(theme).primary;
  return (
    <div style={{ display: "flex", flexWrap: "wrap", gap: 4 }}>
      {options.map((o) => {
        const selected = o.key === value;
        return (
          <button
            key={o.key}
            type="button"
            aria-pressed={selected}
            data-hit="44y"
            onClick={() => onChange(o.key)}
            style={{
              height: 30,
              padding: "0 8px",
              borderRadius: Radius.chip,
              border: 0,
              cursor: "pointer",
              background: selected ? (o.color ? withAlpha(o.color, 0.14) : accentTint(theme)) : "transparent",
              color: selected ? (o.color ?? accent) : TextColor.secondary,
              fontWeight: selected ? 600 : 500,
              fontSize: 13,
            }}
          >
            {o.label}
          </button>
        );
      })}
    </div>
  );
}

export function FilterRow({ style, children }: { style?: CSSProperties; children?: ReactNode }) {
  return <div style={{ display: "flex", flexWrap: "wrap", gap: 8, ...style }}>{children}</div>;
}
