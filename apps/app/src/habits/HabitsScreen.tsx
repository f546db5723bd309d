// The daily list of habits: today's progress over the positive habits that
// are due, then the positive and the negative habits, each row with its
// check-in box or slip button.
import { memo, useEffect, useMemo, useState } from "react";
import { useNavigate } from "react-router";

import { Checkbox } from "@/components/controls";
import { useCoachTarget, useTourContextId } from "@/components/coach";
import { EmptyState, SectionHeader } from "@/components/EmptyState";
import { SphereDot } from "@/components/fields";
import { useTodayKey } from "@/components/hooks";
import { Icon } from "@/components/Icon";
import { PageHeader } from "@/components/PageHeader";
import { useRowLimit } from "@/components/row-limit";
import { ProgressBar, XPBadge } from "@/components/progress-widgets";
import type { Locale } from "@/lib/languages";
import { memoLast, memoPerRecord } from "@/lib/memo";
import { PENALTIES_OFF_COPY } from "@/onboarding";
import { useAppStore } from "@/store";
import { Border, Functional, Surface, TextColor, Typography, themeAccent } from "@/theme";
import type { Habit, PauseRange } from "@/types/records";

import { markSlip, toggleCheckIn } from "./actions";
import { cardStyle, Hairline, ScreenScroll, Section } from "./frame";
import { habitListView, historyCells, rowStreak, type DayCell } from "./rules";
import { cadenceLabel, HABIT_TEXT } from "./texts";

const NO_PAUSES: readonly PauseRange[] = [];

// Remembered across visits and per habit: each row walks a year of
// check-ins, and only a habit that was replaced (checked in, edited) has to
// walk it again.
const listViewOf = memoLast(habitListView);
const rowStreakOf = memoPerRecord(rowStreak);
const historyCellsOf = memoPerRecord(historyCells);
const CELL = 9;
const CELL_GAP = 3;

function cellPath(cells: readonly DayCell[], pick: (c: DayCell) => boolean, inset = 0): string {
  const size = CELL - 2 * inset;
  let d = "";
  cells.forEach((c, i) => {
    if (pick(c)) d += `M${i * (CELL + CELL_GAP) + inset} ${inset}h${size}v${size}h${-size}z`;
  });
  return d;
}

/**
 * Fifteen day squares as one drawing: a long list shows hundreds of rows, and
 * three paths cost the page far less than fifteen boxes. Two strips per row
 * wrap onto two lines where the row is narrow.
 */
function CellStrip({ cells, accent }: { cells: readonly DayCell[]; accent: string }) {
  const width = cells.length * (CELL + CELL_GAP) - CELL_GAP;
  const today = cells.findIndex((c) => c.today);
  return (
    <svg width={width} height={CELL} viewBox={`0 0 ${width} ${CELL}`} style={{ display: "block", overflow: "visible" }}>
      <path d={cellPath(cells, (c) => c.checked)} fill={Functional.success} />
      <path d={cellPath(cells, (c) => !c.checked && c.due)} fill={Border.hairline} />
      <path d={cellPath(cells, (c) => !c.checked && !c.due && !c.today, 0.5)} fill="none" stroke={Border.hairline} strokeWidth={1} />
      {today >= 0 ? <rect x={today * (CELL + CELL_GAP) + 0.75} y={0.75} width={CELL - 1.5} height={CELL - 1.5} rx={1.5} fill="none" stroke={accent} strokeWidth={1.5} /> : null}
    </svg>
  );
}

// The first screenful of habit rows at once, the rest a batch per frame.
const FIRST_ROWS = 12;
const MORE_ROWS = 40;

export default function HabitsScreen() {
  const navigate = useNavigate();
  const habits = useAppStore((s) => s.habits);
  const locale = useAppStore((s) => s.locale);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const pauseRanges = useAppStore((s) => s.settings.pauseRanges) ?? NO_PAUSES;
  const penaltiesOn = useAppStore((s) => s.settings.penaltiesEnabled);
  const theme = useAppStore((s) => s.settings.theme);
  const today = useTodayKey(dayStartHour);
  const tourHabit = useTourContextId("habitId");
  const t = HABIT_TEXT[locale];
  const view = useMemo(() => listViewOf(habits, today), [habits, today]);
  const limit = useRowLimit(view.positive.length + view.negative.length, FIRST_ROWS, MORE_ROWS);
  const positiveRows = view.positive.slice(0, limit);
  const negativeRows = view.negative.slice(0, Math.max(0, limit - view.positive.length));
  const openNew = () => void navigate("/habits/new");
  const accent = themeAccent(theme).primary;

  return (
    <ScreenScroll label="habits">
      <PageHeader title={t.pageTitle} action={{ label: t.newHabit, onPress: openNew, coachTarget: "habits.new" }} />
      {view.empty ? (
        <EmptyState icon="repeat" title={t.emptyTitle} subtitle={t.emptySubtitle} actionLabel={t.newHabit} onAction={openNew} accent={accent} />
      ) : (
        <>
          {view.dueToday > 0 ? (
            <div data-habits-summary="" style={{ ...cardStyle, padding: 16, display: "flex", flexDirection: "column", gap: 10 }}>
              <span style={{ ...Typography.h3, color: TextColor.primary }}>{t.doneTodayOf(view.doneToday, view.dueToday)}</span>
              <ProgressBar percent={(view.doneToday / view.dueToday) * 100} done={view.doneToday >= view.dueToday} />
            </div>
          ) : null}
          {view.positive.length > 0 ? (
            <Section header={<SectionHeader title={t.positive} count={view.positive.length} />}>
              <div style={cardStyle}>
                {positiveRows.map((h, i) => (
                  <div key={h.id}>
                    {i > 0 ? <Hairline inset={52} /> : null}
                    <PositiveHabitRow habit={h} today={today} pauseRanges={pauseRanges} locale={locale} accent={accent} tour={h.id === tourHabit} />
                  </div>
                ))}
              </div>
            </Section>
          ) : null}
          {negativeRows.length > 0 ? (
            <Section header={<SectionHeader title={t.negative} count={view.negative.length} />}>
              <div style={cardStyle}>
                {negativeRows.map((h, i) => (
                  <div key={h.id}>
                    {i > 0 ? <Hairline /> : null}
                    <NegativeHabitRow habit={h} locale={locale} penaltiesOn={penaltiesOn} tour={h.id === tourHabit} />
                  </div>
                ))}
              </div>
            </Section>
          ) : null}
        </>
      )}
    </ScreenScroll>
  );
}

function RowBody({ habitId, tour, children }: { habitId: string; tour: boolean; children: React.ReactNode }) {
  const navigate = useNavigate();
  const [hover, setHover] = useState(false);
  const ref = useCoachTarget<HTMLButtonElement>(tour ? "habits.row" : null);
  return (
    <button
      ref={ref}
      type="button"
      data-habit-row={habitId}
      onClick={() => void navigate(`/habits/${habitId}`)}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        flex: 1,
        minWidth: 0,
        display: "flex",
        flexDirection: "column",
        gap: 4,
        padding: "8px 10px",
        margin: "0 -4px",
        border: 0,
        borderRadius: 8,
        background: hover ? Surface.hover : "transparent",
        cursor: "pointer",
        textAlign: "left",
        fontFamily: "inherit",
        color: "inherit",
      }}
    >
      {children}
    </button>
  );
}

function TitleLines({ habit }: { habit: Pick<Habit, "title" | "description"> }) {
  return (
    <>
      <span
        style={{
          ...Typography.bodyMed,
          color: TextColor.primary,
          display: "-webkit-box",
          WebkitLineClamp: 2,
          WebkitBoxOrient: "vertical",
          overflow: "hidden",
          overflowWrap: "anywhere",
        }}
      >
        {habit.title}
      </span>
      {habit.description ? (
        <span style={{ ...Typography.small, color: TextColor.secondary, whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis" }}>{habit.description}</span>
      ) : null}
    </>
  );
}

const metaText = { ...Typography.caption, color: TextColor.secondary } as const;

// Rows are memoised: a check-in replaces one habit object, and the other
// rows (hundreds on a long list) keep theirs and skip their streak walk.
const PositiveHabitRow = memo(function PositiveHabitRow({
  habit,
  today,
  pauseRanges,
  locale,
  accent,
  tour,
}: {
  habit: Habit;
  today: string;
  pauseRanges: readonly PauseRange[];
  locale: Locale;
  accent: string;
  tour: boolean;
}) {
  const t = HABIT_TEXT[locale];
  const checked = (habit.checkIns ?? []).includes(today);
  const { streak, freezesLeft, record } = rowStreakOf(habit, today, pauseRanges);
  const cells = historyCellsOf(habit, today);
  const boxRef = useCoachTarget<HTMLDivElement>(tour ? "habits.checkIn" : null);
  return (
    <div data-habit={habit.id} style={{ display: "flex", alignItems: "center", gap: 8, minHeight: 56, padding: "6px 16px 6px 8px" }}>
      <div ref={boxRef} style={{ width: 44, height: 44, display: "flex", alignItems: "center", justifyContent: "center", flexShrink: 0 }}>
        <Checkbox checked={checked} onPress={() => toggleCheckIn(habit.id)} label={habit.title} />
      </div>
      <RowBody habitId={habit.id} tour={tour}>
        <TitleLines habit={habit} />
        <span style={{ display: "flex", flexWrap: "wrap", alignItems: "center", columnGap: 12, rowGap: 2 }}>
          <SphereDot sphereId={habit.sphereId} />
          <span style={metaText}>{cadenceLabel(habit.cadence, locale)}</span>
          {streak > 0 ? (
            <span data-streak={streak} style={{ ...metaText, display: "inline-flex", alignItems: "center", gap: 2 }}>
              <Icon name="local_fire_department" size={14} color={Functional.xpGold} filled />
              {streak} {t.streakDay(streak)}
            </span>
          ) : null}
          <span style={metaText}>{t.record(record)}</span>
          {freezesLeft > 0 ? <span style={metaText}>{t.freezeReady}</span> : null}
        </span>
        <span
          aria-hidden="true"
          data-cells={cells.map((c) => (c.checked ? "x" : c.due ? "o" : "-")).join("")}
          style={{ display: "flex", flexWrap: "wrap", columnGap: CELL_GAP, rowGap: CELL_GAP, marginTop: 4 }}
        >
          <CellStrip cells={cells.slice(0, 15)} accent={accent} />
          <CellStrip cells={cells.slice(15)} accent={accent} />
        </span>
      </RowBody>
      <span style={{ flexShrink: 0 }}>
        <XPBadge xp={habit.xpPerCheckIn} />
      </span>
    </div>
  );
});

const NegativeHabitRow = memo(function NegativeHabitRow({ habit, locale, penaltiesOn, tour }: { habit: Habit; locale: Locale; penaltiesOn: boolean; tour: boolean }) {
  const t = HABIT_TEXT[locale];
  return (
    <div data-habit={habit.id} style={{ display: "flex", alignItems: "center", gap: 8, minHeight: 56, padding: "6px 12px 6px 10px" }}>
      <RowBody habitId={habit.id} tour={tour}>
        <TitleLines habit={habit} />
        <span style={metaText}>{penaltiesOn ? t.slipCost(habit.coinPenalty) : PENALTIES_OFF_COPY[locale].off}</span>
      </RowBody>
      <SlipButton onPress={() => markSlip(habit.id)} label={t.markSlip} disabled={!penaltiesOn} />
    </div>
  );
});

/** Still pressable with penalties off: the press explains where to turn them on. */
export function SlipButton({ onPress, label, disabled }: { onPress: () => void; label: string; disabled: boolean }) {
  return (
    <button
      type="button"
      data-slip=""
      aria-disabled={disabled}
      onClick={onPress}
      style={{
        flexShrink: 0,
        height: 36,
        padding: "0 10px",
        border: 0,
        borderRadius: 8,
        background: "transparent",
        color: Functional.danger,
        fontFamily: "inherit",
        fontSize: 14,
        fontWeight: 600,
        cursor: "pointer",
        opacity: disabled ? 0.4 : 1,
      }}
    >
      {label}
    </button>
  );
}
