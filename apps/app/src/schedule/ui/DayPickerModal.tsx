// A small dialog with a month calendar for jumping to a day.
import { useState } from "react";

import { MonthCalendar } from "@/components/date-entry";
import { Dialog } from "@/components/Dialog";
import type { Locale } from "@/lib/languages";
import { Surface, TextColor, Typography } from "@/theme";

export type DayPickerModalProps = {
  value: string;
  todayKey: string;
  locale: Locale;
  accent: { primary: string; onPrimary: string };
  strings: { title: string; today: string; cancel: string };
  onPick: (dayKey: string) => void;
  onClose: () => void;
};

/** Reports a pick or a close; the caller closes it. */
export function DayPickerModal({ value, todayKey, locale, accent, strings, onPick, onClose }: DayPickerModalProps) {
  const [month, setMonth] = useState(value);
  const [hover, setHover] = useState(false);
  const button = { height: 44, borderRadius: 10, padding: "0 18px", border: 0, fontSize: 15, fontWeight: 600, cursor: "pointer" } as const;
  return (
    <Dialog visible onDismiss={onClose} maxWidth={340} label={strings.title}>
      <div data-day-picker style={{ padding: 16, display: "flex", flexDirection: "column", gap: 12 }}>
        <div style={{ ...Typography.h3, color: TextColor.primary }}>{strings.title}</div>
        <MonthCalendar anchor={month} onAnchorChange={setMonth} selected={value} todayKey={todayKey} locale={locale} accent={accent} onPick={onPick} />
        <div style={{ display: "flex", justifyContent: "flex-end", gap: 8 }}>
          <button type="button" onClick={onClose} onPointerEnter={() => setHover(true)} onPointerLeave={() => setHover(false)} style={{ ...button, background: hover ? Surface.hover : Surface.canvas, color: TextColor.primary }}>
            {strings.cancel}
          </button>
          <button type="button" data-day-picker-today onClick={() => onPick(todayKey)} style={{ ...button, background: accent.primary, color: accent.onPrimary }}>
            {strings.today}
          </button>
        </div>
      </div>
    </Dialog>
  );
}
