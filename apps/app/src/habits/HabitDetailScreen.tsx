// One habit in full: kind, sphere, cadence and reward or penalty, streaks and
// the monthly freeze, 30 days of history with a progress figure, the day's
// action, editing in the modal form, and deleting after a confirmation.
import { useState, type ReactNode } from "react";
import { useNavigate, useParams } from "react-router";

import { useCoachTarget } from "@/components/coach";
import { Dialog } from "@/components/Dialog";
import { NotFound, SectionHeader } from "@/components/EmptyState";
import { SphereDot } from "@/components/fields";
import { useTodayKey } from "@/components/hooks";
import { Icon } from "@/components/Icon";
import { LargeTitle } from "@/components/PageHeader";
import { PressableScale } from "@/components/PressableScale";
import { ProgressBar, ProgressLabel, XPBadge } from "@/components/progress-widgets";
import { useBreakpoint } from "@/components/use-breakpoint";
import { PENALTIES_OFF_COPY } from "@/onboarding";
import { useAppStore } from "@/store";
import { accentTint, Border, Functional, Surface, TextColor, Typography, themeAccent, withAlpha } from "@/theme";
import type { PauseRange } from "@/types/records";

import { markSlip, toggleCheckIn } from "./actions";
import { tintButton } from "./FormCard";
import { cardStyle, Hairline, ScreenScroll, Section } from "./frame";
import { HabitFormModal } from "./HabitFormModal";
import { detailProgress, historyCells, rowStreak } from "./rules";
import { cadenceLabel, HABIT_TEXT } from "./texts";

const NO_PAUSES: readonly PauseRange[] = [];

export default function HabitDetailScreen() {
  const params = useParams();
  const id = Array.isArray(params.id) ? params.id[0] : params.id;
  const habit = useAppStore((s) => s.habits.find((h) => h.id === id));
  const locale = useAppStore((s) => s.locale);
  const t = HABIT_TEXT[locale];
  return (
    <>
      <LargeTitle>{t.barTitle}</LargeTitle>
      {habit ? <HabitDetail habitId={habit.id} /> : <NotFound title={t.habitNotFound} fallback="/habits" />}
    </>
  );
}

function HabitDetail({ habitId }: { habitId: string }) {
  const navigate = useNavigate();
  const habit = useAppStore((s) => s.habits.find((h) => h.id === habitId))!;
  const locale = useAppStore((s) => s.locale);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const pauseRanges = useAppStore((s) => s.settings.pauseRanges) ?? NO_PAUSES;
  const penaltiesOn = useAppStore((s) => s.settings.penaltiesEnabled);
  const theme = useAppStore((s) => s.settings.theme);
  const today = useTodayKey(dayStartHour);
  const { isMobile } = useBreakpoint();
  const [editing, setEditing] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const [deleteHover, setDeleteHover] = useState(false);
  const editRef = useCoachTarget<HTMLButtonElement>("habit.edit");
  const t = HABIT_TEXT[locale];
  const accent = themeAccent(theme);
  const positive = habit.polarity === "positive";
  const checked = (habit.checkIns ?? []).includes(today);
  const { streak, freezesLeft, record } = rowStreak(habit, today, pauseRanges);
  const cells = historyCells(habit, today);
  const progress = detailProgress(habit, today, dayStartHour);
  const reached = progress.target > 0 && progress.done >= progress.target;

  return (
    <ScreenScroll maxWidth={760} label="habit">
      <div style={{ display: "flex", alignItems: "flex-start", gap: 16 }}>
        <div style={{ flex: 1, minWidth: 0, display: "flex", flexDirection: "column", gap: 6 }}>
          <h1 data-habit-title="" style={{ ...Typography.display, ...(isMobile ? { fontSize: 34, lineHeight: "40px" } : null), color: TextColor.primary, margin: 0, overflowWrap: "anywhere" }}>
            {habit.title}
          </h1>
          {habit.description ? <p style={{ ...Typography.body, color: TextColor.secondary, margin: 0, userSelect: "text", whiteSpace: "pre-wrap" }}>{habit.description}</p> : null}
        </div>
        <PressableScale
          ref={editRef}
          type="button"
          aria-label={t.editHabit}
          data-habit-edit=""
          onClick={() => setEditing(true)}
          style={{ width: 36, height: 36, borderRadius: 18, border: 0, background: accentTint(theme), display: "flex", alignItems: "center", justifyContent: "center", padding: 0, cursor: "pointer", flexShrink: 0 }}
        >
          <Icon name="edit" size={18} color={accent.primary} />
        </PressableScale>
      </div>

      <div style={cardStyle}>
        <InfoRow label={t.type}>{positive ? t.positive : t.negative}</InfoRow>
        <Hairline />
        <InfoRow label={t.sphere}>
          <SphereDot sphereId={habit.sphereId} labelStyle={{ fontSize: 15, color: TextColor.primary }} />
        </InfoRow>
        {positive ? (
          <>
            <Hairline />
            <InfoRow label={t.cadence}>{cadenceLabel(habit.cadence, locale)}</InfoRow>
            <Hairline />
            <InfoRow label={t.reward}>
              <XPBadge xp={habit.xpPerCheckIn} trailingWord={t.perCheckIn} />
            </InfoRow>
          </>
        ) : (
          <>
            <Hairline />
            <InfoRow label={t.penalty}>{penaltiesOn ? t.slipCost(habit.coinPenalty) : PENALTIES_OFF_COPY[locale].off}</InfoRow>
          </>
        )}
      </div>

      {positive ? (
        <Section header={<SectionHeader title={t.streaks} />}>
          <div style={cardStyle}>
            <InfoRow label={t.currentStreak}>
              <span data-current-streak={streak} style={{ display: "inline-flex", alignItems: "center", gap: 4 }}>
                <Icon name="local_fire_department" size={18} color={Functional.xpGold} filled />
                {streak} {t.streakDay(streak)}
              </span>
            </InfoRow>
            <Hairline />
            <InfoRow label={t.bestStreak}>
              {record} {t.streakDay(record)}
            </InfoRow>
            <Hairline />
            <div style={{ padding: "12px 16px", display: "flex", flexDirection: "column", gap: 2 }}>
              <div style={{ display: "flex", justifyContent: "space-between", gap: 12 }}>
                <span style={{ ...Typography.body, color: TextColor.primary }}>{t.freezes}</span>
                <span data-freezes={freezesLeft} style={{ ...Typography.bodyMed, color: TextColor.primary, fontVariantNumeric: "tabular-nums" }}>
                  {freezesLeft}
                </span>
              </div>
              <span style={{ ...Typography.caption, color: TextColor.muted }}>{habit.cadence?.type === "xPerWeek" ? t.freezeHintWeek : t.freezeHint}</span>
            </div>
          </div>
        </Section>
      ) : null}

      {positive ? (
        <Section header={<SectionHeader title={t.history} />}>
          <div style={{ ...cardStyle, padding: 16, display: "flex", flexDirection: "column", gap: 16 }}>
            <div aria-hidden="true" style={{ display: "flex", flexWrap: "wrap", gap: 4 }}>
              {cells.map((c) => (
                <span
                  key={c.key}
                  title={c.key}
                  data-cell={c.checked ? "checked" : c.due ? "due" : "off"}
                  style={{
                    width: 16,
                    height: 16,
                    borderRadius: 4,
                    boxSizing: "border-box",
                    background: c.checked ? Functional.success : c.due ? Border.hairline : "transparent",
                    border: c.today ? `2px solid ${accent.primary}` : c.checked || c.due ? 0 : `1px solid ${Border.hairline}`,
                  }}
                />
              ))}
            </div>
            <ProgressBar
              percent={progress.percent}
              done={reached}
              label={
                <span data-habit-progress={`${progress.done}/${progress.target}/${progress.percent}`}>
                  <ProgressLabel
                    percent={progress.percent}
                    detail={progress.perWeek !== null ? t.checkInsOf(progress.done, progress.target) : t.daysOf(progress.done, progress.target)}
                  />
                </span>
              }
            />
          </div>
        </Section>
      ) : null}

      {positive ? (
        checked ? (
          <PressableScale
            type="button"
            data-habit-action="undo"
            onClick={() => toggleCheckIn(habit.id)}
            style={{ ...tintButton(withAlpha(Functional.success, 0.14), Functional.success), height: 44, display: "flex", alignItems: "center", justifyContent: "center", gap: 8 }}
          >
            <Icon name="check_circle" size={18} color={Functional.success} filled />
            {t.undoCheckIn}
          </PressableScale>
        ) : (
          <PressableScale type="button" data-habit-action="check-in" onClick={() => toggleCheckIn(habit.id)} style={{ ...tintButton(accent.primary, accent.onPrimary), height: 44 }}>
            {t.checkIn}
          </PressableScale>
        )
      ) : (
        <button
          type="button"
          data-habit-action="slip"
          aria-disabled={!penaltiesOn}
          onClick={() => markSlip(habit.id)}
          style={{ ...tintButton(withAlpha(Functional.danger, 0.12), Functional.danger), height: 44, opacity: penaltiesOn ? 1 : 0.4 }}
        >
          {t.markSlip}
        </button>
      )}

      <div style={cardStyle}>
        <button
          type="button"
          data-habit-delete=""
          onClick={() => setConfirming(true)}
          onPointerEnter={() => setDeleteHover(true)}
          onPointerLeave={() => setDeleteHover(false)}
          style={{
            width: "100%",
            minHeight: 48,
            padding: "0 16px",
            border: 0,
            background: deleteHover ? Surface.hover : "transparent",
            color: Functional.danger,
            textAlign: "left",
            fontFamily: "inherit",
            fontSize: 15,
            fontWeight: 500,
            cursor: "pointer",
          }}
        >
          {t.deleteHabit}
        </button>
      </div>

      <HabitFormModal visible={editing} initial={habit} onClose={() => setEditing(false)} />
      <Dialog visible={confirming} onDismiss={() => setConfirming(false)} label={t.deleteHabitTitle}>
        <span style={{ ...Typography.h2, color: TextColor.primary }}>{t.deleteHabitTitle}</span>
        <span style={{ ...Typography.small, color: TextColor.secondary }}>{t.deleteHabitSubtitle}</span>
        <div style={{ display: "flex", justifyContent: "flex-end", gap: 8 }}>
          <PressableScale type="button" data-confirm-cancel="" onClick={() => setConfirming(false)} style={tintButton(accentTint(theme), accent.primary)}>
            {t.cancel}
          </PressableScale>
          <PressableScale
            type="button"
            data-confirm-delete=""
            onClick={() => {
              setConfirming(false);
              useAppStore.getState().deleteHabit(habit.id);
              void navigate("/habits", { replace: true });
            }}
            style={tintButton(withAlpha(Functional.danger, 0.12), Functional.danger)}
          >
            {t.delete}
          </PressableScale>
        </div>
      </Dialog>
    </ScreenScroll>
  );
}

function InfoRow({ label, children }: { label: string; children?: ReactNode }) {
  return (
    <div style={{ display: "flex", alignItems: "center", justifyContent: "space-between", gap: 12, minHeight: 48, padding: "0 16px" }}>
      <span style={{ ...Typography.body, color: TextColor.secondary }}>{label}</span>
      <span style={{ ...Typography.body, color: TextColor.primary, textAlign: "right" }}>{children}</span>
    </div>
  );
}
