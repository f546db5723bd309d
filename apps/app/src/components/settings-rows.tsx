// Rows of the settings, about, profile and account screens.
import { useState, type ReactNode } from "react";

import { Icon } from "@/components/Icon";
import { useAppStore } from "@/store";
import { accentTint, themeAccent } from "@/theme/palettes";
import { Border, Functional, Radius, Surface, TextColor, withAlpha } from "@/theme";

import { SectionHeader } from "./EmptyState";

export function SettingsSection({ title, raised, children }: { title: string; raised?: boolean; children?: ReactNode }) {
  return (
    <section style={{ display: "flex", flexDirection: "column", gap: 8, position: raised ? "relative" : undefined, zIndex: raised ? 40 : undefined }}>
      <SectionHeader title={title} />
      {children}
    </section>
  );
}

export function SettingsGroup({ clip = true, raised, children }: { clip?: boolean; raised?: boolean; children?: ReactNode }) {
  return (
    <div
      style={{
        background: Surface.card,
        borderRadius: Radius.card,
        overflow: clip ? "hidden" : "visible",
        position: raised ? "relative" : undefined,
        zIndex: raised ? 40 : undefined,
      }}
    >
      {children}
    </div>
  );
}

export function RowDivider() {
  return <div style={{ height: 1, background: Border.hairline, marginLeft: 16 }} />;
}

export type SettingRowProps = {
  leading?: ReactNode;
  title: string;
  desc?: string;
  control?: ReactNode;
  stacked?: boolean;
  help?: ReactNode;
  danger?: boolean;
  onPress?: () => void;
  children?: ReactNode;
};

export function SettingRow({ leading, title, desc, control, stacked, help, danger, onPress, children }: SettingRowProps) {
  const [pressed, setPressed] = useState(false);
  const head = (
    <div style={{ display: "flex", flexWrap: "wrap", alignItems: "center", gap: 12, minHeight: 24 }}>
      {leading}
      <div style={{ flex: 1, minWidth: 0, display: "flex", flexDirection: "column" }}>
        <div style={{ display: "flex", alignItems: "center", gap: 6 }}>
          <span
            style={{
              fontSize: 15,
              lineHeight: "20px",
              color: danger ? Functional.danger : TextColor.primary,
              display: "-webkit-box",
              WebkitLineClamp: 2,
              WebkitBoxOrient: "vertical",
              overflow: "hidden",
            }}
          >
            {title}
          </span>
          {help}
        </div>
        {desc ? <span style={{ fontSize: 13, lineHeight: "18px", color: TextColor.secondary, whiteSpace: "pre-line" }}>{desc}</span> : null}
      </div>
      {!stacked && control ? <div style={{ marginLeft: "auto" }}>{control}</div> : null}
      {onPress ? <Icon name="chevron_right" size={14} color={TextColor.dim} /> : null}
    </div>
  );
  const body = (
    <>
      {head}
      {stacked && control ? <div style={{ display: "flex", flexWrap: "wrap", justifyContent: "space-between", gap: 10, marginTop: 8 }}>{control}</div> : null}
      {children}
    </>
  );
  const style = { minHeight: 44, boxSizing: "border-box" as const, padding: "10px 16px", display: "flex", flexDirection: "column" as const, justifyContent: "center" };
  if (!onPress) return <div style={style}>{body}</div>;
  return (
    <div
      role="button"
      tabIndex={0}
      onClick={onPress}
      onKeyDown={(e) => {
        if (e.key === "Enter" || e.key === " ") {
          e.preventDefault();
          onPress();
        }
      }}
      onPointerDown={() => setPressed(true)}
      onPointerUp={() => setPressed(false)}
      onPointerLeave={() => setPressed(false)}
      style={{ ...style, cursor: "pointer", background: pressed ? Surface.hover : undefined }}
    >
      {body}
    </div>
  );
}

export function RowButton({
  label,
  onPress,
  disabled,
  busy,
  tone = "accent",
}: {
  label: string;
  onPress: () => void;
  disabled?: boolean;
  busy?: boolean;
  tone?: "accent" | "danger";
}) {
  const theme = useAppStore((s) => s.settings.theme);
  const colour = tone === "danger" ? Functional.danger : themeAccent(theme).primary;
  const tint = tone === "danger" ? withAlpha(Functional.danger, 0.12) : accentTint(theme);
  return (
    <button
      type="button"
      onClick={onPress}
      disabled={disabled || busy}
      aria-busy={busy || undefined}
      style={{
        height: 32,
        padding: "0 14px",
        borderRadius: 10,
        border: 0,
        background: tint,
        color: colour,
        fontSize: 15,
        fontWeight: 500,
        display: "inline-flex",
        alignItems: "center",
        gap: 8,
        cursor: disabled || busy ? "default" : "pointer",
        opacity: disabled && !busy ? 0.5 : 1,
      }}
    >
      {busy ? <Spinner colour={colour} /> : null}
      {label}
    </button>
  );
}

/** A small turning ring in the given colour, for buttons whose action is running. */
export function Spinner({ colour }: { colour: string }) {
  return (
    <span
      aria-hidden="true"
      style={{ width: 12, height: 12, borderRadius: 6, border: `2px solid ${colour}`, borderTopColor: "transparent", animation: "morvanith-spin 0.8s linear infinite" }}
    >
      <style>{"@keyframes morvanith-spin { to { transform: rotate(360deg) } }"}</style>
    </span>
  );
}
