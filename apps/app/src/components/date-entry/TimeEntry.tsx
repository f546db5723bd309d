// The typed time input: digits only, the colon put in as the device's time
// format wants it, and an AM/PM switch in the 12-hour format.
import { useEffect, useRef, useState } from "react";

import { HM12_PLACEHOLDER, type TimeFormat } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { useDevicePrefs } from "@/lib/prefs";
import { useAppStore } from "@/store";
import { Border, Fonts, Surface, TextColor } from "@/theme";

import { AmPmToggle } from "./AmPmToggle";
import { completeTime, formatTypedTime, settledTimeState, timeStateOf, type TimeState } from "./typing";

/** The bare 66 × 32 input; the owner keeps its text. */
export function TimeInput({
  text,
  format,
  locale,
  label,
  onText,
  onBlur,
  onFocus,
}: {
  text: string;
  format: TimeFormat;
  locale: Locale;
  label: string;
  onText: (text: string) => void;
  onBlur?: () => void;
  onFocus?: () => void;
}) {
  return (
    <input
      type="text"
      inputMode="numeric"
      maxLength={5}
      value={text}
      aria-label={label}
      placeholder={format === "12h" ? HM12_PLACEHOLDER[locale] : "12:00"}
      onChange={(e) => onText(formatTypedTime(e.target.value, format))}
      onBlur={onBlur}
      onFocus={onFocus}
      style={{
        width: 66,
        height: 32,
        boxSizing: "border-box",
        borderRadius: 8,
        border: `1px solid ${Border.hairline}`,
        background: Surface.canvas,
        color: TextColor.primary,
        fontFamily: Fonts.mono,
        fontVariantNumeric: "tabular-nums",
        fontSize: 13,
        textAlign: "center",
        outline: "none",
        padding: 0,
      }}
    />
  );
}

/**
 * A time of day on its own ("HH:MM" or empty). A complete typed time is
 * passed on as soon as it is complete; leaving the input puts back the last
 * good time.
 */
export function TimeEntry({ value, onChange, label }: { value: string; onChange: (hm: string) => void; label: string }) {
  const format = useDevicePrefs((s) => s.timeFormat);
  const locale = useAppStore((s) => s.locale);
  const [state, setState] = useState<TimeState>(() => timeStateOf(value, format));
  const emitted = useRef(value);
  // A value set from outside (not the one this input just passed on) replaces the text.
  useEffect(() => {
    if (value !== emitted.current) {
      emitted.current = value;
      setState(timeStateOf(value, format));
    }
  }, [value, format]);
  const pass = (next: TimeState) => {
    const hm = completeTime(next.text, format, next.pm);
    if (hm && hm !== emitted.current) {
      emitted.current = hm;
      onChange(hm);
    }
  };
  return (
    <span style={{ display: "inline-flex", alignItems: "center", gap: 8 }}>
      <TimeInput
        text={state.text}
        format={format}
        locale={locale}
        label={label}
        onText={(text) => {
          const next = { ...state, text };
          setState(next);
          pass(next);
        }}
        onBlur={() => setState(settledTimeState(state, value, format))}
      />
      {format === "12h" ? (
        <AmPmToggle
          label={label}
          pm={state.pm}
          onChange={(pm) => {
            const next = { ...state, pm };
            setState(next);
            pass(next);
          }}
        />
      ) : null}
    </span>
  );
}
