// The one date field of the forms: a trigger that opens a month calendar in
// a dialog, with an optional time row. The value is "DD.MM.YYYY" or
// "DD.MM.YYYY HH:MM", or empty for no date.
import { useState, type CSSProperties } from "react";

import { Dialog } from "@/components/Dialog";
import { Icon } from "@/components/Icon";
import { formatHm, formatRuDateTime, joinHm12, parseRuDateTime, todayKey as todayKeyAt } from "@/lib/day";
import { useDevicePrefs } from "@/lib/prefs";
import { formatDayKeyAbbr } from "@/lib/texts";
import { useAppStore } from "@/store";
import { Border, Surface, TextColor, themeAccent } from "@/theme";

import { AmPmToggle } from "./AmPmToggle";
import { MonthCalendar } from "./MonthCalendar";
import { DATE_FIELD_TEXT } from "./texts";
import { TimeInput } from "./TimeEntry";
import { completeTime, currentTime, settledTimeState, timeStateOf, type TimeState } from "./typing";

export type DateFieldProps = {
  value: string;
  onChangeText: (text: string) => void;
  includeTime?: boolean;
  compact?: boolean;
  confirmMode?: boolean;
  onOpenChange?: (open: boolean) => void;
};

/** Seven day cells of 40 × 40, the smallest target a finger reliably hits, and the sheet's 20 px sides. */
const CALENDAR_WIDTH = 7 * 40;
// The card draws a 1 px border inside its width.
const SHEET_WIDTH = CALENDAR_WIDTH + 2 * 20 + 2;

const footerButton: CSSProperties = {
  height: 32,
  padding: "0 10px",
  borderRadius: 8,
  border: 0,
  background: "transparent",
  fontSize: 13,
  fontWeight: 500,
  cursor: "pointer",
  fontFamily: "inherit",
};

/** The trigger's text for a stored value: "15 Mar 2026" or "15 Mar 2026, 09:30". */
export function dateFieldLabel(value: string, locale: Parameters<typeof formatDayKeyAbbr>[1], format: "24h" | "12h"): string | null {
  const parsed = parseRuDateTime(value);
  if (!parsed) return null;
  const day = `${formatDayKeyAbbr(parsed.dayKey, locale)} ${parsed.dayKey.slice(0, 4)}`;
  return parsed.hm ? `${day}, ${formatHm(parsed.hm, format)}` : day;
}

export function DateField({ value, onChangeText, includeTime = false, compact = false, confirmMode = false, onOpenChange }: DateFieldProps) {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const format = useDevicePrefs((s) => s.timeFormat);
  const accent = themeAccent(theme);
  const t = DATE_FIELD_TEXT[locale];
  const [today] = useState(() => todayKeyAt(0));
  const [open, setOpen] = useState(false);
  const [pending, setPending] = useState(value);
  const [anchor, setAnchor] = useState(today);
  const [time, setTime] = useState<TimeState>({ text: "", pm: true });
  const [hover, setHover] = useState(false);
  const [refused, setRefused] = useState(false);

  const shown = open && confirmMode ? pending : value;
  const parsed = parseRuDateTime(shown);
  const storedHm = parsed?.hm ?? "";

  const setValue = (text: string) => {
    if (confirmMode) setPending(text);
    else onChangeText(text);
  };
  const close = () => {
    setOpen(false);
    onOpenChange?.(false);
  };
  const openDialog = () => {
    const stored = parseRuDateTime(value);
    setPending(value);
    setAnchor(stored?.dayKey ?? today);
    setTime(timeStateOf(stored?.hm ?? "", format));
    setOpen(true);
    onOpenChange?.(true);
  };
  const pick = (key: string) => {
    setValue(includeTime ? formatRuDateTime(key, currentTime(time, format)) : formatRuDateTime(key));
    if (!includeTime && !confirmMode) close();
  };
  const onTimeText = (text: string) => {
    const next = { ...time, text };
    setTime(next);
    const hm = completeTime(text, format, next.pm);
    if (parsed && hm) setValue(formatRuDateTime(parsed.dayKey, hm));
  };
  const onPm = (pm: boolean) => {
    setTime({ ...time, pm });
    const hm = joinHm12(time.text, pm);
    if (parsed && hm) setValue(formatRuDateTime(parsed.dayKey, hm));
  };
  const clear = () => {
    setTime({ ...time, text: "" });
    if (confirmMode) setPending("");
    else {
      onChangeText("");
      close();
    }
  };

  const label = dateFieldLabel(value, locale, format);
  const placeholder = includeTime ? t.dateTime : t.date;
  const trigger: CSSProperties = compact
    ? {
        height: 24,
        padding: "0 4px",
        borderRadius: 8,
        background: open ? Surface.active : "transparent",
        border: 0,
        fontSize: 13,
        fontWeight: 500,
        lineHeight: "18px",
      }
    : {
        height: 40,
        padding: "0 12px",
        borderRadius: 10,
        background: hover && !open ? Surface.hover : Surface.card,
        border: `1px solid ${open ? accent.primary : Border.hairline}`,
        fontSize: 15,
        lineHeight: "22px",
      };

  return (
    <>
      <div
        data-date-field=""
        style={{
          ...trigger,
          boxSizing: "border-box",
          display: compact ? "inline-flex" : "flex",
          alignItems: "center",
          gap: 8,
          minWidth: 0,
        }}
      >
        <button
          type="button"
          aria-haspopup="dialog"
          aria-expanded={open}
          onClick={() => (open ? close() : openDialog())}
          onPointerEnter={() => setHover(true)}
          onPointerLeave={() => setHover(false)}
          style={{
            flex: 1,
            minWidth: 0,
            height: "100%",
            display: "flex",
            alignItems: "center",
            gap: 8,
            border: 0,
            padding: 0,
            background: "transparent",
            cursor: "pointer",
            font: "inherit",
            color: label ? TextColor.primary : TextColor.muted,
            textAlign: "left",
          }}
        >
          {compact ? null : <Icon name="calendar_today" size={14} color={label ? TextColor.secondary : TextColor.muted} />}
          <span style={{ overflow: "hidden", textOverflow: "ellipsis", whiteSpace: "nowrap" }}>{label ?? placeholder}</span>
        </button>
        {!compact && label ? (
          <button
            type="button"
            aria-label={t.clear}
            data-hit="44"
            onClick={() => {
              onChangeText("");
              setTime((s) => ({ ...s, text: "" }));
            }}
            style={{
              width: 20,
              height: 20,
              borderRadius: 10,
              border: 0,
              padding: 0,
              background: Surface.hover,
              color: TextColor.secondary,
              display: "flex",
              alignItems: "center",
              justifyContent: "center",
              cursor: "pointer",
              flexShrink: 0,
            }}
          >
            <Icon name="close" size={14} />
          </button>
        ) : null}
      </div>
      <Dialog visible={open} onDismiss={close} maxWidth={SHEET_WIDTH} maxHeight={Math.round((typeof window === "undefined" ? 800 : window.innerHeight) * 0.9)} label={placeholder}>
        <div style={{ display: "flex", flexDirection: "column", maxHeight: "inherit" }}>
          <div style={{ padding: "20px 20px 8px", overflowY: "auto", minHeight: 0 }}>
            <div style={{ width: CALENDAR_WIDTH, maxWidth: "100%" }}>
              <MonthCalendar
                anchor={anchor}
                onAnchorChange={setAnchor}
                selected={parsed?.dayKey ?? null}
                todayKey={today}
                locale={locale}
                accent={accent}
                onPick={pick}
                onRefusedChange={setRefused}
              />
              {includeTime ? (
                <div style={{ marginTop: 8, padding: "8px 0", borderTop: `1px solid ${Border.hairline}`, display: "flex", alignItems: "center", gap: 10 }}>
                  <span style={{ fontSize: 14, color: TextColor.secondary }}>{t.time}</span>
                  <TimeInput text={time.text} format={format} locale={locale} label={t.time} onText={onTimeText} onBlur={() => setTime(settledTimeState(time, storedHm, format))} />
                  {format === "12h" ? (
                    <AmPmToggle label={t.time} pm={time.pm} onChange={onPm} />
                  ) : (
                    <span style={{ marginLeft: "auto", fontSize: 12, color: TextColor.muted }}>{t.optional}</span>
                  )}
                </div>
              ) : null}
            </div>
          </div>
          <div style={{ borderTop: `1px solid ${Border.hairline}`, padding: "10px 20px 16px", display: "flex", alignItems: "center", gap: 4, flexShrink: 0 }}>
            <button type="button" onClick={clear} style={{ ...footerButton, color: TextColor.secondary, marginLeft: -10 }}>
              {t.clear}
            </button>
            <span style={{ flex: 1 }} />
            <button
              type="button"
              onClick={() => {
                setAnchor(today);
                pick(today);
              }}
              style={{ ...footerButton, color: TextColor.primary }}
            >
              {t.today}
            </button>
            {includeTime || confirmMode ? (
              <button
                type="button"
                data-date-done=""
                // While the typed date is refused the sheet stays, with the refusal in view:
                // closing would read as if that date were set when none is.
                aria-disabled={refused || undefined}
                onClick={() => {
                  if (refused) return;
                  if (confirmMode) onChangeText(pending);
                  close();
                }}
                style={{ ...footerButton, color: accent.primary, fontWeight: 600, marginRight: -10, opacity: refused ? 0.5 : 1, cursor: refused ? "not-allowed" : "pointer" }}
              >
                {t.done}
              </button>
            ) : null}
          </div>
        </div>
      </Dialog>
    </>
  );
}
