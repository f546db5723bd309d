// A compact chooser: a button showing the current option that opens a small
// list under it. It reports its open state so the parent can lift the row
// that holds it above the rows that follow (settings groups stack in order).
import { useEffect, useId, useMemo, useRef, useState, type ReactNode } from "react";

import { DropdownLayer } from "@/components/DropdownLayer";
import { Icon } from "@/components/Icon";
import { SettingRow } from "@/components/settings-rows";
import { LOCALE_OPTIONS, type Locale } from "@/lib/languages";
import { useDevicePrefs } from "@/lib/prefs";
import { useAppStore } from "@/store";
import { FONT_PRESETS, previewFamily, type FontPreset } from "@/theme/fonts";
import { themeAccent } from "@/theme/palettes";
import { FloatSurface, Surface, TextColor } from "@/theme";

import { FONT_ROW_COPY } from "../texts";

export type PickerOption = { id: string; label: string; leading?: ReactNode };

export type OptionPickerProps = {
  value: string;
  options: readonly PickerOption[];
  onChange: (id: string) => void;
  onOpenChange?: (open: boolean) => void;
  /** Accessible name of the button, when its label alone does not say what it picks. */
  label?: string;
};

const MENU_ATTR = "data-chip-menu";

/** True when the click landed inside the picker whose menu id is `id`. */
export function clickInside(target: EventTarget | null, id: string): boolean {
  const el = target instanceof Element ? target.closest(`[${MENU_ATTR}]`) : null;
  return el?.getAttribute(MENU_ATTR) === id;
}

export function OptionPicker({ value, options, onChange, onOpenChange, label }: OptionPickerProps) {
  const id = useId();
  const [open, setOpen] = useState(false);
  const [hover, setHover] = useState<string | null>(null);
  const theme = useAppStore((s) => s.settings.theme);
  const report = useRef(onOpenChange);
  report.current = onOpenChange;

  // Called with false once on first show, then after every change.
  useEffect(() => {
    report.current?.(open);
  }, [open]);

  useEffect(() => {
    if (!open) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") setOpen(false);
    };
    const onClick = (e: MouseEvent) => {
      if (!clickInside(e.target, id)) setOpen(false);
    };
    window.addEventListener("keydown", onKey);
    // One tick later, so the click that opened the list does not close it again.
    const timer = setTimeout(() => window.addEventListener("click", onClick, true), 0);
    return () => {
      clearTimeout(timer);
      window.removeEventListener("keydown", onKey);
      window.removeEventListener("click", onClick, true);
    };
  }, [open, id]);

  const current = options.find((o) => o.id === value) ?? options[0];
  const pick = (picked: string) => {
    setOpen(false);
    if (picked !== value) onChange(picked);
  };

  return (
    <div {...{ [MENU_ATTR]: id }} style={{ position: "relative", zIndex: open ? 40 : undefined, display: "inline-block" }}>
      <button
        type="button"
        aria-haspopup="menu"
        aria-expanded={open}
        aria-label={label}
        onClick={() => setOpen((o) => !o)}
        onPointerEnter={() => setHover("button")}
        onPointerLeave={() => setHover(null)}
        style={{
          height: 32,
          display: "inline-flex",
          alignItems: "center",
          gap: 6,
          padding: "0 8px",
          border: 0,
          borderRadius: 8,
          cursor: "pointer",
          background: hover === "button" ? Surface.hover : "transparent",
          color: TextColor.primary,
          fontSize: 15,
        }}
      >
        {current?.leading}
        <span>{current?.label}</span>
        <Icon name="unfold_more" size={13} color={TextColor.dim} />
      </button>
      {open ? (
        <DropdownLayer onClose={() => setOpen(false)}>
          <div
            role="menu"
            style={{
              ...FloatSurface,
              position: "absolute",
              top: 36,
              right: 0,
              minWidth: 180,
              padding: 4,
              boxSizing: "border-box",
              animation: "morvanith-picker-in 120ms ease-out",
            }}
          >
            <style>{"@keyframes morvanith-picker-in { from { opacity: 0; transform: translateY(-4px) scale(0.98) } }"}</style>
            {options.map((o) => {
              const selected = o.id === value;
              return (
                <div
                  key={o.id}
                  role="menuitem"
                  tabIndex={-1}
                  aria-current={selected || undefined}
                  onClick={() => pick(o.id)}
                  onPointerEnter={() => setHover(o.id)}
                  onPointerLeave={() => setHover(null)}
                  style={{
                    height: 36,
                    display: "flex",
                    alignItems: "center",
                    gap: 8,
                    padding: "0 10px",
                    borderRadius: 8,
                    cursor: "pointer",
                    whiteSpace: "nowrap",
                    background: hover === o.id ? Surface.hover : "transparent",
                    color: selected ? TextColor.primary : TextColor.secondary,
                    fontWeight: selected ? 600 : 400,
                    fontSize: 14,
                  }}
                >
                  {o.leading}
                  <span style={{ flex: 1 }}>{o.label}</span>
                  {selected ? <Icon name="check" size={13} color={themeAccent(theme).primary} /> : null}
                </div>
              );
            })}
          </div>
        </DropdownLayer>
      ) : null}
    </div>
  );
}

const LANGUAGE_OPTIONS: readonly PickerOption[] = LOCALE_OPTIONS.map((o) => ({
  id: o.id,
  label: o.name,
  leading: <span style={{ fontSize: 16 }}>{o.flag}</span>,
}));

export function LanguagePicker({
  value,
  onChange,
  onOpenChange,
  label,
}: {
  value: Locale;
  onChange: (id: Locale) => void;
  onOpenChange?: (open: boolean) => void;
  label?: string;
}) {
  return <OptionPicker value={value} options={LANGUAGE_OPTIONS} onChange={(id) => onChange(id as Locale)} onOpenChange={onOpenChange} label={label} />;
}

const FONT_NAMES: Readonly<Record<Exclude<FontPreset, "system">, string>> = {
  geist: "Geist",
  "unbounded-onest": "Unbounded + Onest",
  onest: "Onest",
  manrope: "Manrope",
  rubik: "Rubik",
};

export function FontSettingRow({ onOpenChange }: { onOpenChange?: (open: boolean) => void }) {
  const locale = useAppStore((s) => s.locale);
  const font = useDevicePrefs((s) => s.font);
  const setFont = useDevicePrefs((s) => s.setFont);
  const t = FONT_ROW_COPY[locale];
  const options = useMemo(
    () =>
      FONT_PRESETS.map((id) => ({
        id,
        label: id === "system" ? t.system : FONT_NAMES[id],
        leading: <span style={{ fontFamily: previewFamily(id), fontSize: 15, fontWeight: 700, color: TextColor.primary, width: 24 }}>Aa</span>,
      })),
    [t],
  );
  return (
    <SettingRow
      title={t.title}
      desc={t.desc}
      control={<OptionPicker value={font} options={options} onChange={(id) => setFont(id as FontPreset)} onOpenChange={onOpenChange} label={t.title} />}
    />
  );
}
