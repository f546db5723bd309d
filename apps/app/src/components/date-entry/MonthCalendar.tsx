// A month of days with a months page and a twelve-year page, and a field to
// type the date in. The anchor (the month shown) belongs to the caller, so a
// dialog can move it to "today" from outside.
import { useEffect, useId, useRef, useState, type CSSProperties, type ReactNode } from "react";

import { Icon } from "@/components/Icon";
import { monthGridKeys, parseTypedDate } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { formatDayKeyLong, formatMonthAbbr, formatMonthNom, weekdayShort } from "@/lib/texts";
import { Border, Fonts, Functional, Radius, Surface, TextColor, type Accent } from "@/theme";

import { MONTH_CALENDAR_TEXT } from "./texts";
import { anchorInMonth, anchorInYear, steppedAnchor, typedDateStep, yearPageStartFor, YEARS_PER_PAGE, type CalendarMode, isInvalidTypedDate } from "./typing";

export type MonthCalendarProps = {
  anchor: string;
  onAnchorChange: (key: string) => void;
  selected: string | null | undefined;
  todayKey: string;
  locale: Locale;
  accent: Accent;
  onPick: (key: string) => void;
  /** Told whether the typed date is one the calendar refuses (31.02.2026). */
  onRefusedChange?: (refused: boolean) => void;
};

// Weekday row + six weeks of DAY_HEIGHT.
const BODY_HEIGHT = 264;
/** A day cell is a whole touch target (40 × 40 at least): the pill is drawn inside it. */
const DAY_HEIGHT = 40;

function HeaderArrow({ label, dir, onPress }: { label: string; dir: -1 | 1; onPress: () => void }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      aria-label={label}
      data-hit="44"
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        width: 30,
        height: 30,
        borderRadius: 8,
        border: 0,
        padding: 0,
        background: hover ? Surface.hover : "transparent",
        color: TextColor.secondary,
        display: "flex",
        alignItems: "center",
        justifyContent: "center",
        cursor: "pointer",
        flexShrink: 0,
      }}
    >
      <Icon name={dir < 0 ? "chevron_left" : "chevron_right"} size={18} />
    </button>
  );
}

function HeaderPill({ label, onPress, children }: { label: string; onPress: () => void; children: ReactNode }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      aria-label={label}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        height: 28,
        padding: "0 8px",
        borderRadius: Radius.chip,
        border: 0,
        background: hover ? Surface.hover : "transparent",
        color: TextColor.primary,
        fontSize: 15,
        fontWeight: 600,
        cursor: "pointer",
        fontFamily: "inherit",
      }}
    >
      {children}
    </button>
  );
}

function Tile({
  label,
  text,
  selected,
  current,
  accent,
  height,
  round,
  mono,
  onPress,
}: {
  label: string;
  text: string;
  selected: boolean;
  current: boolean;
  accent: Accent;
  height: number;
  round?: boolean;
  mono?: boolean;
  onPress: () => void;
}) {
  const [hover, setHover] = useState(false);
  const badge: CSSProperties = {
    display: "flex",
    alignItems: "center",
    justifyContent: "center",
    borderRadius: round ? 14 : Radius.chip,
    width: round ? 28 : "100%",
    height: round ? 28 : "100%",
    background: selected ? accent.primary : hover ? Surface.hover : "transparent",
    color: selected ? accent.onPrimary : current ? accent.primary : "inherit",
    fontWeight: selected || current ? 700 : 500,
    fontFamily: mono ? Fonts.mono : "inherit",
    fontVariantNumeric: mono ? "tabular-nums" : undefined,
  };
  return (
    <button
      type="button"
      aria-label={label}
      aria-pressed={selected}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        width: "100%",
        height,
        border: 0,
        padding: round ? 0 : 4,
        background: "transparent",
        cursor: "pointer",
        display: "flex",
        alignItems: "center",
        justifyContent: "center",
        fontSize: round ? 14 : 14,
        color: "inherit",
        minWidth: 0,
      }}
    >
      <span style={badge}>{text}</span>
    </button>
  );
}

export function MonthCalendar({ anchor, onAnchorChange, selected, todayKey, locale, accent, onPick, onRefusedChange }: MonthCalendarProps) {
  const t = MONTH_CALENDAR_TEXT[locale];
  const [mode, setMode] = useState<CalendarMode>("days");
  const [pageStart, setPageStart] = useState(() => yearPageStartFor(Number(anchor.slice(0, 4))));
  const [typed, setTyped] = useState("");
  const noSuchDateId = useId();
  const typedRef = useRef(typed);
  typedRef.current = typed;

  // A new selection (picked here or set from outside) shows its month of days;
  // the typed text stays only while it still names that day.
  useEffect(() => {
    setMode("days");
    if (parseTypedDate(typedRef.current) !== (selected ?? null)) setTyped("");
  }, [selected]);

  const year = Number(anchor.slice(0, 4));
  const month = Number(anchor.slice(5, 7)) - 1;
  const selYear = selected ? Number(selected.slice(0, 4)) : null;
  const selMonth = selected ? Number(selected.slice(5, 7)) - 1 : null;
  const todayYear = Number(todayKey.slice(0, 4));
  const todayMonth = Number(todayKey.slice(5, 7)) - 1;

  const pickTyped = (key: string) => {
    onAnchorChange(key);
    setMode("days");
    onPick(key);
  };

  const invalid = isInvalidTypedDate(typed);
  // The sheet around the calendar must not close as if the refused date were taken.
  useEffect(() => onRefusedChange?.(invalid), [invalid, onRefusedChange]);

  const onTypedChange = (raw: string) => {
    const step = typedDateStep(typed, raw);
    if (!step.changed) return;
    setTyped(step.text);
    if (step.pick) pickTyped(step.pick);
  };

  let prev: { label: string; go: () => void };
  let next: { label: string; go: () => void };
  let centre: ReactNode;
  const yearPill = (
    <HeaderPill
      label={`${t.pickYear}, ${year}`}
      onPress={() => {
        setPageStart(yearPageStartFor(year));
        setMode("years");
      }}
    >
      {year}
    </HeaderPill>
  );
  if (mode === "days") {
    prev = { label: t.prevMonth, go: () => onAnchorChange(steppedAnchor(anchor, "days", -1)) };
    next = { label: t.nextMonth, go: () => onAnchorChange(steppedAnchor(anchor, "days", 1)) };
    centre = (
      <>
        <HeaderPill label={`${t.pickMonth}, ${formatMonthNom(month, locale)}`} onPress={() => setMode("months")}>
          {formatMonthNom(month, locale)}
        </HeaderPill>
        {yearPill}
      </>
    );
  } else if (mode === "months") {
    prev = { label: t.prevYear, go: () => onAnchorChange(steppedAnchor(anchor, "months", -1)) };
    next = { label: t.nextYear, go: () => onAnchorChange(steppedAnchor(anchor, "months", 1)) };
    centre = yearPill;
  } else {
    prev = { label: t.prevYears, go: () => setPageStart((p) => p - YEARS_PER_PAGE) };
    next = { label: t.nextYears, go: () => setPageStart((p) => p + YEARS_PER_PAGE) };
    centre = (
      <span style={{ fontSize: 15, fontWeight: 600, color: TextColor.primary, fontVariantNumeric: "tabular-nums" }}>
        {pageStart}-{pageStart + YEARS_PER_PAGE - 1}
      </span>
    );
  }

  let body: ReactNode;
  if (mode === "days") {
    const keys = monthGridKeys(anchor);
    const monthPrefix = anchor.slice(0, 7);
    body = (
      <div role="grid" style={{ display: "grid", gridTemplateColumns: "repeat(7, minmax(0, 1fr))", alignContent: "start" }}>
        {Array.from({ length: 7 }, (_, i) => (
          <span key={`w${i}`} role="columnheader" style={{ fontSize: 12, lineHeight: "24px", textAlign: "center", color: TextColor.dim }}>
            {weekdayShort(i, locale)}
          </span>
        ))}
        {keys.map((key) => {
          const outside = !key.startsWith(monthPrefix);
          return (
            <span key={key} role="gridcell" style={{ display: "block", color: outside ? TextColor.dim : TextColor.primary }}>
              <Tile
                label={`${formatDayKeyLong(key, locale)} ${key.slice(0, 4)}`}
                text={String(Number(key.slice(8)))}
                selected={key === selected}
                current={key === todayKey}
                accent={accent}
                height={DAY_HEIGHT}
                round
                mono
                onPress={() => onPick(key)}
              />
            </span>
          );
        })}
      </div>
    );
  } else if (mode === "months") {
    body = (
      <div style={{ display: "grid", gridTemplateColumns: "repeat(4, minmax(0, 1fr))", gap: 4, alignContent: "start", color: TextColor.primary }}>
        {Array.from({ length: 12 }, (_, i) => (
          <Tile
            key={i}
            label={formatMonthNom(i, locale)}
            text={formatMonthAbbr(i, locale)}
            selected={selYear === year && selMonth === i}
            current={todayYear === year && todayMonth === i}
            accent={accent}
            height={44}
            onPress={() => {
              onAnchorChange(anchorInMonth(anchor, i));
              setMode("days");
            }}
          />
        ))}
      </div>
    );
  } else {
    body = (
      <div style={{ display: "grid", gridTemplateColumns: "repeat(4, minmax(0, 1fr))", gap: 4, alignContent: "start", color: TextColor.primary }}>
        {Array.from({ length: YEARS_PER_PAGE }, (_, i) => {
          const y = pageStart + i;
          return (
            <Tile
              key={y}
              label={String(y)}
              text={String(y)}
              selected={selYear === y}
              current={todayYear === y}
              accent={accent}
              height={44}
              mono
              onPress={() => {
                onAnchorChange(anchorInYear(anchor, y));
                setMode("months");
              }}
            />
          );
        })}
      </div>
    );
  }

  return (
    <div data-month-calendar="" data-mode={mode} style={{ display: "flex", flexDirection: "column" }}>
      <div style={{ display: "flex", alignItems: "center", justifyContent: "space-between", gap: 4, marginBottom: 6 }}>
        <HeaderArrow label={prev.label} dir={-1} onPress={prev.go} />
        <div style={{ display: "flex", alignItems: "center", justifyContent: "center", gap: 2, minWidth: 0 }}>{centre}</div>
        <HeaderArrow label={next.label} dir={1} onPress={next.go} />
      </div>
      <div style={{ height: BODY_HEIGHT, overflow: "hidden" }}>{body}</div>
      <form
        onSubmit={(e) => {
          e.preventDefault();
          const key = parseTypedDate(typed);
          if (key) pickTyped(key);
        }}
        style={{ marginTop: 8 }}
      >
        <input
          type="text"
          inputMode="numeric"
          maxLength={10}
          value={typed}
          placeholder={t.placeholder}
          aria-label={t.typeDate}
          aria-invalid={invalid || undefined}
          aria-describedby={invalid ? noSuchDateId : undefined}
          onChange={(e) => onTypedChange(e.target.value)}
          style={{
            width: "100%",
            boxSizing: "border-box",
            height: 36,
            padding: "0 10px",
            borderRadius: 8,
            background: Surface.canvas,
            border: `1px solid ${invalid ? Functional.danger : Border.hairline}`,
            color: invalid ? Functional.danger : TextColor.primary,
            fontFamily: Fonts.mono,
            fontVariantNumeric: "tabular-nums",
            fontSize: 14,
            outline: "none",
          }}
        />
        {/* The text stays as typed, so the user can see and mend the wrong digit. */}
        {invalid ? (
          <div id={noSuchDateId} role="status" data-no-such-date="" style={{ marginTop: 4, fontSize: 12, lineHeight: "16px", color: Functional.danger }}>
            {t.noSuchDate}
          </div>
        ) : null}
      </form>
    </div>
  );
}
