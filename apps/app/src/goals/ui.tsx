// Pieces the goal screens share: page frame insets, card surfaces, the
// confirmation dialog, form buttons and inputs, the sphere colour dot.
import { useState, type CSSProperties, type ReactNode } from "react";

import { Dialog } from "@/components/Dialog";
import { Icon } from "@/components/Icon";
import { useBreakpoint } from "@/components/use-breakpoint";
import { useAppStore } from "@/store";
import { accentTint, Sphere, themeAccent, withAlpha } from "@/theme/palettes";
import { Border, Fonts, Functional, Radius, Surface, TextColor, Typography } from "@/theme";

export function useAccent() {
  const theme = useAppStore((s) => s.settings.theme);
  return { ...themeAccent(theme), tint: accentTint(theme) };
}

/** Content insets of a scrolling page: desktop, narrow and phone widths. */
export function usePageInsets(): { padding: string; mobile: boolean; narrow: boolean } {
  const { width, isMobile, isNarrow } = useBreakpoint();
  const mobile = width > 0 && isMobile;
  if (mobile) return { padding: "28px 16px 32px", mobile, narrow: true };
  if (isNarrow) return { padding: "24px 24px 48px", mobile, narrow: true };
  return { padding: "28px 36px 64px", mobile, narrow: false };
}

export function sphereColour(colorKey: string | undefined): string {
  return (colorKey && (Sphere as Record<string, string>)[colorKey]) || TextColor.dim;
}

export function Dot({ color, size = 8 }: { color: string; size?: number }) {
  return <span aria-hidden="true" style={{ width: size, height: size, borderRadius: size / 2, background: color, flexShrink: 0, display: "inline-block" }} />;
}

export const cardStyle: CSSProperties = {
  background: Surface.card,
  borderRadius: Radius.card,
  border: `1px solid ${Border.hairline}`,
};

export function Card({ children, style, ...rest }: { children?: ReactNode; style?: CSSProperties; ref?: React.Ref<HTMLDivElement> } & React.HTMLAttributes<HTMLDivElement>) {
  return (
    <div {...rest} style={{ ...cardStyle, ...style }}>
      {children}
    </div>
  );
}

export function Hairline({ inset = 0 }: { inset?: number }) {
  return <div aria-hidden="true" style={{ height: 1, background: Border.hairline, marginLeft: inset }} />;
}

type Tone = "neutral" | "accent" | "accentTint" | "danger";

/** A button 40 (or the given height) high in one of the dialog tones. */
export function ToneButton({
  tone,
  label,
  onPress,
  disabled,
  height = 40,
  style,
  ...rest
}: {
  tone: Tone;
  label: string;
  onPress: () => void;
  disabled?: boolean;
  height?: number;
  style?: CSSProperties;
  ref?: React.Ref<HTMLButtonElement>;
} & Omit<React.ButtonHTMLAttributes<HTMLButtonElement>, "style" | "onClick">) {
  const accent = useAccent();
  const colours: Record<Tone, { background: string; color: string }> = {
    neutral: { background: Surface.hover, color: TextColor.primary },
    accent: { background: accent.primary, color: accent.onPrimary },
    accentTint: { background: accent.tint, color: accent.primary },
    danger: { background: withAlpha(Functional.danger, 0.12), color: Functional.danger },
  };
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      {...rest}
      aria-disabled={disabled || undefined}
      onClick={() => {
        if (!disabled) onPress();
      }}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        height,
        padding: "0 16px",
        borderRadius: 10,
        border: 0,
        fontFamily: "inherit",
        fontSize: 14,
        fontWeight: 600,
        cursor: disabled ? "default" : "pointer",
        opacity: disabled ? 0.5 : hover ? 0.85 : 1,
        ...colours[tone],
        ...style,
      }}
    >
      {label}
    </button>
  );
}

/** Title, text, an optional middle part and Cancel beside the confirming button. */
export function ConfirmDialog({
  visible,
  title,
  text,
  children,
  cancelLabel,
  confirmLabel,
  confirmTone,
  onCancel,
  onConfirm,
}: {
  visible: boolean;
  title: string;
  text: string;
  children?: ReactNode;
  cancelLabel: string;
  confirmLabel: string;
  confirmTone: "accent" | "danger";
  onCancel: () => void;
  onConfirm: () => void;
}) {
  return (
    <Dialog visible={visible} onDismiss={onCancel} label={title}>
      <div data-confirm-dialog="" style={{ display: "flex", flexDirection: "column", gap: 8 }}>
        <div style={{ ...Typography.h2, color: TextColor.primary }}>{title}</div>
        <div style={{ ...Typography.small, color: TextColor.secondary }}>{text}</div>
      </div>
      {children}
      <div style={{ display: "flex", gap: 10 }}>
        <ToneButton tone="neutral" label={cancelLabel} onPress={onCancel} style={{ flex: 1 }} />
        <ToneButton tone={confirmTone} label={confirmLabel} onPress={onConfirm} style={{ flex: 1 }} data-confirm="" />
      </div>
    </Dialog>
  );
}

export const inputStyle: CSSProperties = {
  ...Typography.body,
  width: "100%",
  boxSizing: "border-box",
  height: 44,
  padding: "0 12px",
  borderRadius: 10,
  border: `1px solid ${Border.hover}`,
  background: Surface.card,
  color: TextColor.primary,
  outline: "none",
};

export const monoInputStyle: CSSProperties = { ...inputStyle, fontFamily: Fonts.mono };

export const textAreaStyle: CSSProperties = { ...inputStyle, height: undefined, minHeight: 54, padding: "10px 12px", resize: "none", lineHeight: "22px" };

/** A circular icon button, 32 high unless told. */
export function RoundIconButton({
  icon,
  label,
  onPress,
  size = 32,
  iconSize = 18,
  color,
  ...rest
}: { icon: string; label: string; onPress: (e: React.MouseEvent) => void; size?: number; iconSize?: number; color?: string; ref?: React.Ref<HTMLButtonElement> } & Omit<
  React.ButtonHTMLAttributes<HTMLButtonElement>,
  "onClick"
>) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      aria-label={label}
      title={label}
      data-hit="44"
      {...rest}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        width: size,
        height: size,
        borderRadius: size / 2,
        border: 0,
        flexShrink: 0,
        padding: 0,
        display: "flex",
        alignItems: "center",
        justifyContent: "center",
        cursor: "pointer",
        background: hover ? Surface.active : Surface.hover,
        ...rest.style,
      }}
    >
      <Icon name={icon} size={iconSize} color={color ?? TextColor.secondary} />
    </button>
  );
}

/** One row of a card menu or action list, 44 high. */
export function ActionRow({ label, color, onPress, icon, height = 44, ...rest }: { label: string; color: string; onPress: () => void; icon?: string; height?: number } & Omit<React.ButtonHTMLAttributes<HTMLButtonElement>, "onClick">) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      {...rest}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        display: "flex",
        alignItems: "center",
        gap: 10,
        width: "100%",
        minHeight: height,
        padding: "0 14px",
        border: 0,
        background: hover ? Surface.hover : "transparent",
        color,
        fontFamily: "inherit",
        fontSize: 14,
        fontWeight: 500,
        cursor: "pointer",
        textAlign: "left",
      }}
    >
      {icon ? <Icon name={icon} size={18} color={color} /> : null}
      {label}
    </button>
  );
}

/** A chip 32 high with a sphere dot; chosen chips lie on the active surface. */
export function SphereChip({ label, color, selected, onPress, selectedStyle }: { label: string; color?: string; selected: boolean; onPress: () => void; selectedStyle?: CSSProperties }) {
  return (
    <button
      type="button"
      aria-pressed={selected}
      onClick={onPress}
      style={{
        height: 32,
        display: "inline-flex",
        alignItems: "center",
        gap: 6,
        padding: "0 12px",
        borderRadius: 16,
        border: `1px solid ${selected ? "transparent" : Border.hairline}`,
        background: selected ? Surface.active : "transparent",
        color: selected ? TextColor.primary : TextColor.secondary,
        fontFamily: "inherit",
        fontSize: 13,
        fontWeight: selected ? 600 : 500,
        cursor: "pointer",
        ...(selected ? selectedStyle : null),
      }}
    >
      {color ? <Dot color={color} /> : null}
      {label}
    </button>
  );
}
