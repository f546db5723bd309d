// Small pieces the agent screen's widgets share: its text table for the
// interface language, the accent colours of the theme, and its buttons.
import { useState, type ButtonHTMLAttributes, type CSSProperties, type ReactNode } from "react";

import { useAppStore } from "@/store";
import { Border, Surface, accentTint, themeAccent } from "@/theme";

import { AGENT_UI_TEXT, type AgentUiText } from "./texts";

export function useAgentText(): AgentUiText {
  return AGENT_UI_TEXT[useAppStore((s) => s.locale)];
}

export function useAccent(): { fill: string; on: string; tint: string } {
  const theme = useAppStore((s) => s.settings.theme);
  const accent = themeAccent(theme);
  return { fill: accent.primary, on: accent.onPrimary, tint: accentTint(theme) };
}

type Tone = "accent" | "tint" | "danger";

/** A 44 px text button: the accent fill, the accent tint, or the danger fill. */
export function TextButton({
  tone,
  dangerFill,
  dangerText,
  busy,
  children,
  style,
  ...rest
}: ButtonHTMLAttributes<HTMLButtonElement> & { tone: Tone; dangerFill?: string; dangerText?: string; busy?: boolean; children: ReactNode }) {
  const accent = useAccent();
  const colours: Record<Tone, CSSProperties> = {
    accent: { background: accent.fill, color: accent.on },
    tint: { background: accent.tint, color: accent.fill },
    danger: { background: dangerFill, color: dangerText },
  };
  return (
    <button
      type="button"
      {...rest}
      style={{
        height: 44,
        padding: "0 18px",
        borderRadius: 10,
        border: 0,
        font: "inherit",
        fontSize: 15,
        fontWeight: 600,
        cursor: rest.disabled ? "default" : "pointer",
        opacity: rest.disabled || busy ? 0.5 : 1,
        display: "inline-flex",
        alignItems: "center",
        justifyContent: "center",
        gap: 8,
        ...colours[tone],
        ...style,
      }}
    >
      {children}
    </button>
  );
}

/** A square icon button that shows the hover surface while active or hovered. */
export function SquareButton({ active, label, onPress, children }: { active?: boolean; label: string; onPress: () => void; children: ReactNode }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      aria-label={label}
      aria-expanded={active}
      title={label}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        width: 36,
        height: 36,
        borderRadius: 10,
        display: "inline-flex",
        alignItems: "center",
        justifyContent: "center",
        cursor: "pointer",
        background: active || hover ? Surface.hover : "transparent",
        border: `1px solid ${active ? Border.hover : "transparent"}`,
        color: "inherit",
      }}
    >
      {children}
    </button>
  );
}
