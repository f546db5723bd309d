// The views without an hour grid: the desktop month grid, the compact month
// of the phone layout, the year of twelve small months and the week strip
// above the phone's day grid. They draw days and items and report presses.
import { useEffect, useLayoutEffect, useRef, useState } from "react";

import { formatTime, isoWeekNumber, monthGridKeys, weekdayOfKey, weekStartKey, addDaysKey, type TimeFormat } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { hasDom } from "@/lib/platform";
import { formatDayKeyAbbr, formatDayKeyLong, formatMonthNom, weekdayShort } from "@/lib/texts";
import type { MonthCell, ScheduleItem } from "@/schedule/day-items";
import { visibleChipCount } from "@/schedule/day-items";
import { Border, Fonts, onFill, Radius, Surface, TextColor, withAlpha } from "@/theme";
import { SCHEDULE_TEXT } from "./texts";

type Accent = { primary: string; onPrimary: string };

/** The colour that marks an item in a month cell. */
export function dotColor(item: Pick<ScheduleItem, "kind" | "color">, success: string, dim: string): string {
  if (item.kind === "rest") return success;
  if (item.kind === "free") return dim;
  return item.color;
}

export const MONTH_GRID_FIT = { header: 37, step: 21, more: 17 } as const;
export const MONTH_COMPACT_FIT = { header: 27, step: 17, more: 15 } as const;
export const WHEEL_PAGE_THRESHOLD = 60;
export const WHEEL_PAGE_PAUSE_MS = 260;

/** Chips a cell shows: until the first row is measured, three at most. */
function chipCount(n: number, cellHeight: number | null, fit: { header: number; step: number; more: number }): number {
  return cellHeight === null ? Math.min(n, 3) : visibleChipCount(n, cellHeight, fit.header, fit.step, fit.more);
}

function useFirstRowHeight() {
  const ref = useRef<HTMLDivElement | null>(null);
  const [height, setHeight] = useState<number | null>(null);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const measure = () => setHeight(el.offsetHeight);
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const ro = new ResizeObserver(measure);
    ro.observe(el);
    return () => ro.disconnect();
  }, []);
  return { ref, height };
}

/** The first ancestor, from the element upward, that has more to scroll than it shows. */
function scrollableAncestor(el: HTMLElement | null): HTMLElement | null {
  for (let node = el; node; node = node.parentElement) {
    if (node.scrollHeight - node.clientHeight > 1) return node;
  }
  return null;
}

/** Accumulates wheel deltas into page turns; a page that can still scroll takes the wheel first. */
export function createWheelPager(onNext: () => void, onPrev: () => void, now: () => number = Date.now) {
  let sum = 0;
  let pausedUntil = 0;
  return (deltaY: number, canScroll: boolean): "scroll" | "turn" | "swallow" | "wait" => {
    if (canScroll) {
      sum = 0;
      return "scroll";
    }
    if (now() < pausedUntil) return "swallow";
    sum += deltaY;
    if (Math.abs(sum) < WHEEL_PAGE_THRESHOLD) return "wait";
    if (sum > 0) onNext();
    else onPrev();
    sum = 0;
    pausedUntil = now() + WHEEL_PAGE_PAUSE_MS;
    return "turn";
  };
}

export type MonthGridProps = {
  cells: readonly MonthCell[];
  todayKey: string;
  locale: Locale;
  accent: Accent;
  timeFormat: TimeFormat;
  success: string;
  onCellPress: (dayKey: string) => void;
  onItemPress: (item: ScheduleItem) => void;
  onPrevMonth: () => void;
  onNextMonth: () => void;
};

export function MonthGridView({ cells, todayKey, locale, accent, timeFormat, success, onCellPress, onItemPress, onPrevMonth, onNextMonth }: MonthGridProps) {
  const t = SCHEDULE_TEXT[locale];
  const { ref: firstRow, height } = useFirstRowHeight();
  const bodyRef = useRef<HTMLDivElement | null>(null);
  const pages = useRef({ onPrevMonth, onNextMonth });
  pages.current = { onPrevMonth, onNextMonth };
  useEffect(() => {
    const el = bodyRef.current;
    if (!el || !hasDom) return;
    const pager = createWheelPager(
      () => pages.current.onNextMonth(),
      () => pages.current.onPrevMonth(),
    );
    const onWheel = (e: WheelEvent) => {
      if (e.ctrlKey || e.metaKey) return;
      const s = scrollableAncestor(el);
      const canScroll = !!s && (e.deltaY > 0 ? s.scrollHeight - s.clientHeight - s.scrollTop > 1 : s.scrollTop > 0);
      if (pager(e.deltaY, canScroll) !== "scroll") e.preventDefault();
    };
    el.addEventListener("wheel", onWheel, { passive: false });
    return () => el.removeEventListener("wheel", onWheel);
  }, []);
  const weeks = Array.from({ length: 6 }, (_, w) => cells.slice(w * 7, w * 7 + 7));
  return (
    <div
      data-month-grid
      style={{
        flex: 1,
        minHeight: 0,
        display: "flex",
        flexDirection: "column",
        background: Surface.card,
        borderRadius: Radius.card,
        overflow: "hidden",
        border: `1px solid ${Border.hairline}`,
      }}
    >
      <div style={{ display: "flex", background: Surface.canvas, borderBottom: `1px solid ${Border.hairline}` }}>
        <div style={{ width: 34, flexShrink: 0 }} />
        {Array.from({ length: 7 }, (_, i) => (
          <div
            key={i}
            style={{
              flex: 1,
              minWidth: 0,
              padding: "8px 0",
              textAlign: "center",
              fontSize: 11,
              fontWeight: 600,
              letterSpacing: 0.6,
              textTransform: "uppercase",
              color: i >= 5 ? TextColor.muted : TextColor.secondary,
            }}
          >
            {weekdayShort(i, locale)}
          </div>
        ))}
      </div>
      <div ref={bodyRef} style={{ flex: 1, minHeight: 0, display: "flex", flexDirection: "column" }}>
        {weeks.map((week, w) => (
          <div
            key={week[0]?.key ?? w}
            ref={w === 0 ? firstRow : undefined}
            style={{ flex: 1, minHeight: 96, display: "flex", borderBottom: w < 5 ? `1px solid ${Border.hairline}` : undefined }}
          >
            <div
              style={{
                width: 34,
                flexShrink: 0,
                background: Surface.canvas,
                borderRight: `1px solid ${Border.hairline}`,
                fontFamily: Fonts.mono,
                fontSize: 11,
                color: TextColor.secondary,
                textAlign: "center",
                paddingTop: 10,
              }}
            >
              {week[0] ? isoWeekNumber(week[0].key) : ""}
            </div>
            {week.map((cell, i) => (
              <MonthGridCell
                key={cell.key}
                cell={cell}
                last={i === 6}
                today={cell.key === todayKey}
                locale={locale}
                accent={accent}
                timeFormat={timeFormat}
                success={success}
                moreWord={t.more}
                height={height}
                onPress={onCellPress}
                onItemPress={onItemPress}
              />
            ))}
          </div>
        ))}
      </div>
    </div>
  );
}

function MonthGridCell({
  cell,
  last,
  today,
  locale,
  accent,
  timeFormat,
  success,
  moreWord,
  height,
  onPress,
  onItemPress,
}: {
  cell: MonthCell;
  last: boolean;
  today: boolean;
  locale: Locale;
  accent: Accent;
  timeFormat: TimeFormat;
  success: string;
  moreWord: string;
  height: number | null;
  onPress: (key: string) => void;
  onItemPress: (item: ScheduleItem) => void;
}) {
  const [hover, setHover] = useState(false);
  const k = chipCount(cell.items.length, height, MONTH_GRID_FIT);
  const hidden = cell.items.length - k;
  const label = cell.key.endsWith("-01") ? formatDayKeyAbbr(cell.key, locale) : String(Number(cell.key.slice(8)));
  const bg = today ? withAlpha(accent.primary, 0.06) : hover ? Surface.hover : !cell.inCurrentMonth ? Surface.canvas : "transparent";
  return (
    <div
      role="button"
      tabIndex={0}
      data-month-cell={cell.key}
      aria-label={formatDayKeyLong(cell.key, locale)}
      onClick={() => onPress(cell.key)}
      onKeyDown={(e) => {
        if (e.key === "Enter" || e.key === " ") {
          e.preventDefault();
          onPress(cell.key);
        }
      }}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        flex: 1,
        minWidth: 0,
        padding: 6,
        display: "flex",
        flexDirection: "column",
        gap: 3,
        borderRight: last ? undefined : `1px solid ${Border.hairline}`,
        background: bg,
        cursor: "pointer",
        overflow: "hidden",
      }}
    >
      <div
        style={{
          alignSelf: "center",
          minWidth: 24,
          height: 24,
          padding: "0 6px",
          boxSizing: "border-box",
          borderRadius: 12,
          display: "flex",
          alignItems: "center",
          justifyContent: "center",
          background: today ? accent.primary : "transparent",
          fontSize: 12,
          fontWeight: today ? 600 : 500,
          color: today ? accent.onPrimary : cell.inCurrentMonth ? TextColor.primary : TextColor.muted,
          whiteSpace: "nowrap",
        }}
      >
        {label}
      </div>
      {cell.items.slice(0, k).map((item) => (
        <MonthChip key={item.key} item={item} timeFormat={timeFormat} success={success} onPress={onItemPress} />
      ))}
      {hidden > 0 ? <div style={{ fontSize: 11, color: TextColor.secondary, paddingLeft: 4, lineHeight: "14px" }}>{`+${hidden} ${moreWord}`}</div> : null}
    </div>
  );
}

function MonthChip({ item, timeFormat, success, onPress }: { item: ScheduleItem; timeFormat: TimeFormat; success: string; onPress: (item: ScheduleItem) => void }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      data-month-item={item.key}
      onClick={(e) => {
        e.stopPropagation();
        onPress(item);
      }}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        height: 18,
        flexShrink: 0,
        border: 0,
        borderRadius: 4,
        padding: "0 4px",
        display: "flex",
        alignItems: "center",
        gap: 4,
        background: hover ? Surface.active : "transparent",
        cursor: "pointer",
        minWidth: 0,
        textAlign: "left",
      }}
    >
      <span style={{ width: 6, height: 6, borderRadius: 3, flexShrink: 0, background: dotColor(item, success, TextColor.dim) }} />
      <span style={{ fontSize: 11, lineHeight: "14px", whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis", color: TextColor.primary }}>
        {!item.allDay ? <span style={{ color: TextColor.secondary, fontVariantNumeric: "tabular-nums" }}>{`${formatTime(item.startIso, timeFormat)} `}</span> : null}
        {item.title}
      </span>
    </button>
  );
}

export type MonthCompactProps = { cells: readonly MonthCell[]; todayKey: string; locale: Locale; accent: Accent; success: string; onDayPress: (dayKey: string) => void };

export function MonthCompactView({ cells, todayKey, locale, accent, success, onDayPress }: MonthCompactProps) {
  const { ref: firstRow, height } = useFirstRowHeight();
  const weeks = Array.from({ length: 6 }, (_, w) => cells.slice(w * 7, w * 7 + 7)).filter((week) => week.some((c) => c.inCurrentMonth));
  return (
    <div data-month-compact style={{ flex: 1, minHeight: 0, display: "flex", flexDirection: "column", gap: 3 }}>
      <div style={{ display: "flex" }}>
        {Array.from({ length: 7 }, (_, i) => (
          <div key={i} style={{ flex: 1, textAlign: "center", fontSize: 12, fontWeight: 500, color: i >= 5 ? TextColor.muted : TextColor.secondary }}>
            {weekdayShort(i, locale)}
          </div>
        ))}
      </div>
      {weeks.map((week, w) => (
        <div key={week[0].key} ref={w === 0 ? firstRow : undefined} style={{ flex: 1, minHeight: 72, display: "flex", gap: 3 }}>
          {week.map((cell) => {
            const k = chipCount(cell.items.length, height, MONTH_COMPACT_FIT);
            const today = cell.key === todayKey;
            return (
              <button
                key={cell.key}
                type="button"
                data-month-cell={cell.key}
                aria-label={[formatDayKeyLong(cell.key, locale), ...cell.items.map((i) => i.title)].join(", ")}
                onClick={() => onDayPress(cell.key)}
                style={{
                  flex: 1,
                  minWidth: 0,
                  border: 0,
                  background: Surface.card,
                  borderRadius: Radius.chip,
                  padding: "4px 2px",
                  display: "flex",
                  flexDirection: "column",
                  alignItems: "stretch",
                  gap: 2,
                  cursor: "pointer",
                  overflow: "hidden",
                }}
              >
                <span
                  style={{
                    alignSelf: "center",
                    minWidth: 22,
                    height: 22,
                    borderRadius: 11,
                    display: "flex",
                    alignItems: "center",
                    justifyContent: "center",
                    fontSize: 13,
                    fontWeight: today ? 700 : 500,
                    background: today ? accent.primary : "transparent",
                    color: today ? accent.onPrimary : cell.inCurrentMonth ? TextColor.primary : TextColor.muted,
                  }}
                >
                  {Number(cell.key.slice(8))}
                </span>
                {cell.items.slice(0, k).map((item) => {
                  const bg = item.kind === "free" ? Surface.active : dotColor(item, success, TextColor.dim);
                  return (
                    <span
                      key={item.key}
                      style={{
                        height: 15,
                        borderRadius: 3,
                        padding: "0 3px",
                        background: bg,
                        color: item.kind === "free" ? TextColor.primary : onFill(bg),
                        fontSize: 10,
                        fontWeight: 600,
                        lineHeight: "15px",
                        whiteSpace: "nowrap",
                        overflow: "hidden",
                        textAlign: "left",
                        opacity: cell.inCurrentMonth ? 1 : 0.5,
                      }}
                    >
                      {item.title}
                    </span>
                  );
                })}
                {cell.items.length > k ? <span style={{ fontSize: 10, fontWeight: 600, color: TextColor.secondary }}>{`+${cell.items.length - k}`}</span> : null}
              </button>
            );
          })}
        </div>
      ))}
    </div>
  );
}

/** Columns of the year view and the size of their day cells. */
export function yearLayout(width: number, weekNumbers: boolean): { columns: number; monthWidth: number; cell: number } {
  const columns = width >= 1000 ? 4 : width >= 640 ? 3 : 2;
  const monthWidth = Math.floor((width - 24 * (columns - 1)) / columns);
  return { columns, monthWidth, cell: Math.floor(monthWidth / (weekNumbers ? 8 : 7)) };
}

export type YearViewProps = {
  year: number;
  todayKey: string;
  selectedKey: string;
  locale: Locale;
  accent: Accent;
  showWeekNumbers: boolean;
  onDayPress: (dayKey: string) => void;
  onMonthPress: (monthKey: string) => void;
};

export function YearView({ year, todayKey, selectedKey, locale, accent, showWeekNumbers, onDayPress, onMonthPress }: YearViewProps) {
  const ref = useRef<HTMLDivElement | null>(null);
  const [width, setWidth] = useState<number | null>(null);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const measure = () => setWidth(el.clientWidth);
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const ro = new ResizeObserver(measure);
    ro.observe(el);
    return () => ro.disconnect();
  }, []);
  const layout = width ? yearLayout(width, showWeekNumbers) : null;
  return (
    <div ref={ref} data-year-view style={{ width: "100%" }}>
      {layout ? (
        <div style={{ display: "grid", gridTemplateColumns: `repeat(${layout.columns}, ${layout.monthWidth}px)`, columnGap: 24, rowGap: 28 }}>
          {Array.from({ length: 12 }, (_, m) => (
            <YearMonth
              key={m}
              year={year}
              month={m}
              cell={layout.cell}
              todayKey={todayKey}
              selectedKey={selectedKey}
              locale={locale}
              accent={accent}
              weekNumbers={showWeekNumbers}
              onDayPress={onDayPress}
              onMonthPress={onMonthPress}
            />
          ))}
        </div>
      ) : null}
    </div>
  );
}

function YearMonth({
  year,
  month,
  cell,
  todayKey,
  selectedKey,
  locale,
  accent,
  weekNumbers,
  onDayPress,
  onMonthPress,
}: {
  year: number;
  month: number;
  cell: number;
  todayKey: string;
  selectedKey: string;
  locale: Locale;
  accent: Accent;
  weekNumbers: boolean;
  onDayPress: (k: string) => void;
  onMonthPress: (k: string) => void;
}) {
  const [hoverTitle, setHoverTitle] = useState(false);
  const first = `${year}-${String(month + 1).padStart(2, "0")}-01`;
  const keys = monthGridKeys(first);
  const prefix = first.slice(0, 7);
  const letters = Array.from({ length: 7 }, (_, i) => {
    const s = weekdayShort(i, locale);
    return locale === "en" ? s.slice(0, 1) : s.slice(0, 2);
  });
  const cellStyle = { width: cell, height: cell, display: "flex", alignItems: "center", justifyContent: "center" } as const;
  return (
    <div data-year-month={prefix}>
      <button
        type="button"
        onClick={() => onMonthPress(first)}
        onPointerEnter={() => setHoverTitle(true)}
        onPointerLeave={() => setHoverTitle(false)}
        style={{
          border: 0,
          background: hoverTitle ? Surface.hover : "transparent",
          borderRadius: Radius.chip,
          padding: "2px 6px",
          marginLeft: -6,
          fontSize: 16,
          fontWeight: 500,
          color: TextColor.primary,
          cursor: "pointer",
          marginBottom: 6,
        }}
      >
        {formatMonthNom(month, locale)}
      </button>
      <div style={{ position: "relative" }}>
        {weekNumbers ? <div style={{ position: "absolute", left: 0, top: cell, width: cell, height: cell * 6, background: Surface.card, borderRadius: Radius.chip }} /> : null}
        <div style={{ display: "flex", position: "relative" }}>
          {weekNumbers ? <div style={cellStyle} /> : null}
          {letters.map((l, i) => (
            <div key={i} style={{ ...cellStyle, fontSize: 11, fontWeight: 500, color: TextColor.secondary }}>
              {l}
            </div>
          ))}
        </div>
        {Array.from({ length: 6 }, (_, w) => (
          <div key={w} style={{ display: "flex", position: "relative" }}>
            {weekNumbers ? <div style={{ ...cellStyle, fontSize: 11, fontWeight: 500, color: TextColor.secondary }}>{isoWeekNumber(keys[w * 7])}</div> : null}
            {keys.slice(w * 7, w * 7 + 7).map((k) => (
              <YearDay
                key={k}
                dayKey={k}
                cell={cell}
                inMonth={k.startsWith(prefix)}
                today={k === todayKey}
                selected={k === selectedKey && k.startsWith(prefix)}
                locale={locale}
                accent={accent}
                onPress={onDayPress}
              />
            ))}
          </div>
        ))}
      </div>
    </div>
  );
}

function YearDay({
  dayKey,
  cell,
  inMonth,
  today,
  selected,
  locale,
  accent,
  onPress,
}: {
  dayKey: string;
  cell: number;
  inMonth: boolean;
  today: boolean;
  selected: boolean;
  locale: Locale;
  accent: Accent;
  onPress: (k: string) => void;
}) {
  const [hover, setHover] = useState(false);
  const fill = today ? accent.primary : selected ? withAlpha(accent.primary, 0.22) : hover ? Surface.hover : "transparent";
  return (
    <button
      type="button"
      data-year-day={dayKey}
      aria-label={formatDayKeyLong(dayKey, locale)}
      onClick={() => onPress(dayKey)}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ width: cell, height: cell, border: 0, padding: 0, background: "transparent", display: "flex", alignItems: "center", justifyContent: "center", cursor: "pointer" }}
    >
      <span
        style={{
          width: cell - 4,
          height: cell - 4,
          borderRadius: "50%",
          background: fill,
          display: "flex",
          alignItems: "center",
          justifyContent: "center",
          fontSize: 12,
          fontWeight: today ? 600 : 400,
          fontVariantNumeric: "tabular-nums",
          color: today ? accent.onPrimary : inMonth ? TextColor.primary : TextColor.muted,
        }}
      >
        {Number(dayKey.slice(8))}
      </span>
    </button>
  );
}

export type WeekStripProps = { dayKey: string; todayKey: string; locale: Locale; accent: Accent; onSelect: (dayKey: string) => void };

export function WeekStrip({ dayKey, todayKey, locale, accent, onSelect }: WeekStripProps) {
  const monday = weekStartKey(dayKey);
  return (
    <div data-week-strip role="tablist" style={{ display: "flex", padding: "0 8px 6px" }}>
      {Array.from({ length: 7 }, (_, i) => {
        const k = addDaysKey(monday, i);
        const selected = k === dayKey;
        const today = k === todayKey;
        const pill = selected ? (today ? accent.primary : TextColor.primary) : "transparent";
        const num = selected ? (today ? accent.onPrimary : Surface.canvas) : today ? accent.primary : TextColor.primary;
        return (
          <button
            key={k}
            type="button"
            role="tab"
            aria-selected={selected}
            aria-label={formatDayKeyLong(k, locale)}
            onClick={() => onSelect(k)}
            style={{ flex: 1, border: 0, background: "transparent", display: "flex", flexDirection: "column", alignItems: "center", gap: 2, cursor: "pointer", padding: 0 }}
          >
            <span style={{ fontSize: 12, fontWeight: 500, color: today ? accent.primary : TextColor.secondary }}>{weekdayShort(weekdayOfKey(k), locale)}</span>
            <span
              style={{
                width: 36,
                height: 36,
                borderRadius: 18,
                background: pill,
                color: num,
                fontSize: 17,
                fontWeight: 600,
                display: "flex",
                alignItems: "center",
                justifyContent: "center",
              }}
            >
              {Number(k.slice(8))}
            </span>
          </button>
        );
      })}
    </div>
  );
}
