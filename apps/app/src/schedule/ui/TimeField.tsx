// The time of day in the block and template dialogs: a 24-hour text field, or
// in the 12-hour format a text field with an AM/PM switch. It always hands its
// owner 24-hour text (or what is being typed while it is not a time yet).
import { useEffect, useState } from "react";

import { AmPmToggle } from "@/components/date-entry";
import { FieldLabel } from "@/components/fields";
import { HM12_PLACEHOLDER, joinHm12, splitHm12 } from "@/lib/day";
import { useDevicePrefs } from "@/lib/prefs";
import { parseHm } from "@/schedule/time-text";
import { useAppStore } from "@/store";
import { Border, Fonts, Surface, TextColor } from "@/theme";

export type TimeFieldProps = { label: string; required?: boolean; optional?: boolean; value: string; onChange: (text: string) => void; editable?: boolean; placeholder?: string };

type Pair = { text: string; pm: boolean };

/** The 12-hour pair a 24-hour value shows as; any other text stays as typed, in the morning. */
export function pairOf(value: string): Pair {
  return parseHm(value.trim()) ? splitHm12(value.trim()) : { text: value, pm: false };
}

/** What a 12-hour pair reports: the time it means, else the raw text. */
export function reportOf(pair: Pair): string {
  return joinHm12(pair.text, pair.pm) ?? pair.text;
}

const inputStyle = {
  width: 84,
  height: 40,
  boxSizing: "border-box",
  borderRadius: 10,
  border: `1px solid ${Border.hairline}`,
  background: Surface.card,
  color: TextColor.primary,
  fontFamily: Fonts.mono,
  fontVariantNumeric: "tabular-nums",
  fontSize: 15,
  padding: "0 10px",
  outline: "none",
} as const;

export function TimeField({ label, required, optional, value, onChange, editable = true, placeholder }: TimeFieldProps) {
  const format = useDevicePrefs((s) => s.timeFormat);
  const locale = useAppStore((s) => s.locale);
  const [pair, setPair] = useState<Pair>(() => pairOf(value));
  // A new time from outside replaces the pair unless the pair already means it.
  useEffect(() => {
    if (format !== "12h" || !parseHm(value.trim())) return;
    setPair((p) => (reportOf(p) === value.trim() ? p : splitHm12(value.trim())));
  }, [value, format]);
  const change = (next: Pair) => {
    setPair(next);
    onChange(reportOf(next));
  };
  return (
    <label style={{ display: "flex", flexDirection: "column", gap: 6 }}>
      <FieldLabel label={label} required={required} optional={optional} />
      {format === "12h" ? (
        <div style={{ display: "flex", gap: 8, alignItems: "center" }}>
          <input aria-label={label} value={pair.text} maxLength={5} placeholder={HM12_PLACEHOLDER[locale]} disabled={!editable} onChange={(e) => change({ ...pair, text: e.target.value })} style={{ ...inputStyle, opacity: editable ? 1 : 0.5 }} />
          <AmPmToggle label={label} pm={pair.pm} onChange={(pm) => editable && change({ ...pair, pm })} />
        </div>
      ) : (
        <input aria-label={label} value={value} maxLength={5} placeholder={placeholder} disabled={!editable} onChange={(e) => onChange(e.target.value)} style={{ ...inputStyle, opacity: editable ? 1 : 0.5 }} />
      )}
    </label>
  );
}
