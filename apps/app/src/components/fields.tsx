// Field labels, sphere dots and the sphere picker, no-deadline mark and check lists.
import { useEffect, useRef, type ReactNode } from "react";

import { Icon } from "@/components/Icon";
import { NO_DEADLINE } from "@/lib/domain";
import type { Locale } from "@/lib/languages";
import { useAppStore } from "@/store";
import { Sphere, themeAccent } from "@/theme/palettes";
import { Border, FloatSurface, Functional, Radius, Shadow, Surface, TextColor, Typography } from "@/theme";
import type { LifeSphere } from "@/types/records";

import { Checkbox } from "./controls";
import { DropdownLayer } from "./DropdownLayer";
import { HelpHintSlot, XpGuideHintSlot } from "./hint-slot";

/** A form's one-line text field: the card's surface inside a hover-coloured border. */
export const textInputStyle: React.CSSProperties = {
  ...Typography.body,
  width: "100%",
  boxSizing: "border-box",
  minHeight: 44,
  padding: "10px 12px",
  borderRadius: Radius.chip + 2,
  border: `1px solid ${Border.hover}`,
  background: Surface.card,
  color: TextColor.primary,
  outline: "none",
};

export const FIELD_LABEL_TEXT: Readonly<Record<Locale, { optional: string; required: string }>> = {
  en: { optional: "optional", required: "required" },
  ru: { optional: "необязательно", required: "обязательное поле" },
  uk: { optional: "необов'язково", required: "обов'язкове поле" },
  ro: { optional: "opțional", required: "câmp obligatoriu" },
  de: { optional: "optional", required: "Pflichtfeld" },
  fr: { optional: "facultatif", required: "champ obligatoire" },
  es: { optional: "opcional", required: "campo obligatorio" },
};

export function FieldLabel({
  label,
  required,
  optional,
  hint,
  help,
  xpGuide,
}: {
  label: string;
  required?: boolean;
  optional?: boolean;
  hint?: string;
  help?: string;
  xpGuide?: boolean;
}) {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const t = FIELD_LABEL_TEXT[locale];
  return (
    <div style={{ display: "flex", flexDirection: "column", gap: 2 }}>
      <div style={{ display: "flex", alignItems: "center", gap: 6 }}>
        <span style={{ ...Typography.smallMed, color: TextColor.secondary }}>
          {label}
          {required ? (
            <span aria-label={t.required} style={{ color: themeAccent(theme).primary }}>
              {" ∗"}
            </span>
          ) : null}
        </span>
        {optional && !required ? <span style={{ ...Typography.caption, color: TextColor.muted }}>{t.optional}</span> : null}
        {help ? <HelpHintSlot id={help} /> : null}
        {xpGuide ? <XpGuideHintSlot /> : null}
      </div>
      {hint ? <span style={{ ...Typography.caption, color: TextColor.muted }}>{hint}</span> : null}
    </div>
  );
}

function sphereColour(colorKey: string): string {
  return (Sphere as Record<string, string>)[colorKey] ?? TextColor.muted;
}

export function SphereDot({ sphereId, showLabel = true, labelStyle }: { sphereId: string | null | undefined; showLabel?: boolean; labelStyle?: React.CSSProperties }) {
  const sphere = useAppStore((s) => s.spheres.find((x) => x.id === sphereId));
  if (!sphere) return null;
  return (
    <span style={{ display: "inline-flex", alignItems: "center", gap: 6 }}>
      <span style={{ width: 8, height: 8, borderRadius: 4, background: sphereColour(sphere.colorKey), flexShrink: 0 }} />
      {showLabel ? <span style={{ fontSize: 12, color: TextColor.secondary, ...labelStyle }}>{sphere.name}</span> : null}
    </span>
  );
}

export function NoDeadline() {
  const locale = useAppStore((s) => s.locale);
  return (
    <span style={{ display: "inline-flex", alignItems: "center", gap: 4, fontSize: 13, fontStyle: "italic", color: TextColor.secondary }}>
      <Icon name="all_inclusive" size={14} color={TextColor.secondary} />
      {NO_DEADLINE[locale].toLowerCase()}
    </span>
  );
}

export type CheckItem = { id: string; label: string; hint?: string; ok: boolean; manual?: boolean };

export function CheckList({
  title,
  verdict,
  tone,
  items,
  onToggle,
}: {
  title: string;
  verdict: string;
  tone: "good" | "fair" | "weak";
  items: readonly CheckItem[];
  onToggle?: (id: string) => void;
}) {
  const theme = useAppStore((s) => s.settings.theme);
  const accent = themeAccent(theme);
  const verdictColour = tone === "good" ? Functional.success : tone === "fair" ? Functional.xpGold : TextColor.muted;
  return (
    <div
      style={{ background: Surface.elevated, borderRadius: Radius.card, border: `1px solid ${Border.hairline}`, padding: 14, display: "flex", flexDirection: "column", gap: 10 }}
    >
      <div style={{ display: "flex", justifyContent: "space-between", gap: 8 }}>
        <span style={{ ...Typography.h3, color: TextColor.primary }}>{title}</span>
        <span style={{ ...Typography.smallMed, color: verdictColour }}>{verdict}</span>
      </div>
      {items.map((item) => (
        <div key={item.id} style={{ display: "flex", alignItems: "flex-start", gap: 10 }}>
          {item.manual ? (
            <Checkbox checked={item.ok} onPress={() => onToggle?.(item.id)} size={20} label={item.label} />
          ) : (
            <span
              aria-hidden="true"
              style={{
                width: 20,
                height: 20,
                borderRadius: 10,
                flexShrink: 0,
                boxSizing: "border-box",
                border: item.ok ? 0 : `1.5px solid ${TextColor.dim}`,
                background: item.ok ? accent.primary : "transparent",
                display: "flex",
                alignItems: "center",
                justifyContent: "center",
              }}
            >
              {item.ok ? <Icon name="check" size={14} color={accent.onPrimary} /> : null}
            </span>
          )}
          <div style={{ display: "flex", flexDirection: "column" }}>
            <span style={{ ...Typography.small, color: item.ok ? TextColor.secondary : TextColor.primary }}>{item.label}</span>
            {!item.ok && item.hint ? <span style={{ ...Typography.caption, color: TextColor.muted }}>{item.hint}</span> : null}
          </div>
        </div>
      ))}
    </div>
  );
}

export function SpherePicker({
  label,
  spheres,
  selectedId,
  onSelect,
  open,
  onOpenChange,
}: {
  label: string;
  spheres: readonly LifeSphere[];
  selectedId: string | null;
  onSelect: (id: string) => void;
  open: boolean;
  onOpenChange: (open: boolean) => void;
}) {
  const theme = useAppStore((s) => s.settings.theme);
  const field = useRef<HTMLDivElement>(null);
  const selected = spheres.find((s) => s.id === selectedId);
  useEffect(() => {
    if (!open) return;
    const onClick = (event: MouseEvent) => {
      if (field.current && event.target instanceof Node && !field.current.contains(event.target)) onOpenChange(false);
    };
    const timer = setTimeout(() => window.addEventListener("click", onClick, true), 0);
    return () => {
      clearTimeout(timer);
      window.removeEventListener("click", onClick, true);
    };
  }, [open, onOpenChange]);
  let list: ReactNode = null;
  if (open) {
    list = (
      <DropdownLayer anchor={field} onClose={() => onOpenChange(false)}>
        <div
          role="listbox"
          style={{
            ...FloatSurface,
            borderRadius: 10,
            border: `1px solid ${Border.hairline}`,
            boxShadow: Shadow.float,
            position: "absolute",
            top: 46,
            left: 8,
            right: 8,
            maxHeight: 264,
            overflowY: "auto",
            zIndex: 50,
          }}
        >
          {spheres.map((s) => (
            <button
              key={s.id}
              type="button"
              role="option"
              aria-selected={s.id === selectedId}
              onClick={() => {
                onOpenChange(false);
                onSelect(s.id);
              }}
              style={{
                display: "flex",
                alignItems: "center",
                gap: 10,
                width: "100%",
                height: 40,
                padding: "0 12px",
                border: 0,
                background: "transparent",
                cursor: "pointer",
                textAlign: "left",
              }}
            >
              <span style={{ width: 8, height: 8, borderRadius: 4, background: sphereColour(s.colorKey) }} />
              <span style={{ flex: 1, fontSize: 15, color: s.id === selectedId ? TextColor.primary : TextColor.secondary }}>{s.name}</span>
              {s.id === selectedId ? <Icon name="check" size={16} color={themeAccent(theme).primary} /> : null}
            </button>
          ))}
        </div>
      </DropdownLayer>
    );
  }
  return (
    <div ref={field} style={{ position: "relative", zIndex: open ? 40 : undefined }}>
      <button
        type="button"
        onClick={() => onOpenChange(!open)}
        aria-expanded={open}
        style={{
          display: "flex",
          alignItems: "center",
          gap: 10,
          width: "100%",
          minHeight: 44,
          padding: "0 14px",
          border: 0,
          background: "transparent",
          cursor: "pointer",
          textAlign: "left",
        }}
      >
        <FieldLabel label={label} required />
        <span style={{ flex: 1 }} />
        {selected ? <span style={{ width: 8, height: 8, borderRadius: 4, background: sphereColour(selected.colorKey) }} /> : null}
        <span style={{ fontSize: 15, color: TextColor.primary }}>{selected?.name ?? ""}</span>
        <Icon name="unfold_more" size={16} color={TextColor.dim} />
      </button>
      {list}
    </div>
  );
}
