// The phone's way of placing a task, where rows cannot be dragged onto the
// grid: pick a task, then a day and a start; the end follows from the
// estimate. The screen writes the result.
import { useState } from "react";

import { BottomSheet } from "@/components/BottomSheet";
import { AmPmToggle } from "@/components/date-entry";
import { Icon } from "@/components/Icon";
import { formatHm, splitHm12, type TimeFormat } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { formatDayKeyLong } from "@/lib/texts";
import { formatXpAmount } from "@/rules/ledger";
import { DEFAULT_TASK_MINUTES } from "@/schedule/grid";
import { formatDuration } from "@/schedule/time-text";
import type { Task } from "@/types/records";
import { Border, Fonts, Functional, Radius, Surface, TextColor } from "@/theme";
import { DayPickerModal } from "./DayPickerModal";
import { SHEET_TEXT } from "./dialog-texts";
import { beginTyping, chooseHalf, endTyping, initialSheet, minuteText, pickDay, pmShown, sheetTimes, STEP_MINUTES, stepStart, typeText, type SheetState } from "./task-sheet";
import { SCHEDULE_TEXT } from "./texts";

export type ScheduleTaskSheetProps = {
  tasks: readonly Task[];
  dayKey: string;
  todayKey: string;
  dayStartHour: number;
  locale: Locale;
  timeFormat: TimeFormat;
  accent: { primary: string; onPrimary: string };
  startHourFor: (dayKey: string) => number;
  hasConflict: (startIso: string, endIso: string, dayKey: string) => boolean;
  onSchedule: (taskId: string, startIso: string, dayKey: string) => void;
  onClose: () => void;
};

export function ScheduleTaskSheet(p: ScheduleTaskSheetProps) {
  const t = SHEET_TEXT[p.locale];
  const st = SCHEDULE_TEXT[p.locale];
  const fmt = p.timeFormat;
  const [s, setS] = useState<SheetState>(() => initialSheet(p.dayKey, p.startHourFor(p.dayKey)));
  const [pickerOpen, setPickerOpen] = useState(false);
  const task = p.tasks.find((x) => x.id === s.taskId) ?? null;
  const duration = task?.estimatedMinutes || DEFAULT_TASK_MINUTES;
  const times = sheetTimes(s, duration, p.dayStartHour, fmt);
  const conflict = !!task && p.hasConflict(times.startIso, times.endIso, s.day);
  const text = (m: number) => formatHm(minuteText(m), fmt);
  const big = fmt === "12h" ? splitHm12(minuteText(times.start)).text : minuteText(times.start);

  if (pickerOpen) {
    return (
      <DayPickerModal
        value={s.day}
        todayKey={p.todayKey}
        locale={p.locale}
        accent={p.accent}
        strings={{ title: st.pickDate, today: st.today, cancel: st.cancel }}
        onPick={(day) => {
          setS((x) => pickDay(x, day, p.startHourFor));
          setPickerOpen(false);
        }}
        onClose={() => setPickerOpen(false)}
      />
    );
  }

  return (
    <BottomSheet open onClose={p.onClose} title={t.title}>
      <div data-task-sheet style={{ padding: "4px 20px 8px", display: "flex", flexDirection: "column", gap: 16 }}>
        {!task ? (
          p.tasks.length === 0 ? (
            <div style={{ fontSize: 15, color: TextColor.secondary, padding: "8px 0" }}>{t.noTasks}</div>
          ) : (
            <div style={{ display: "flex", flexDirection: "column" }}>
              {p.tasks.map((x) => (
                <button
                  key={x.id}
                  type="button"
                  data-sheet-task={x.id}
                  onClick={() => setS((v) => ({ ...v, taskId: x.id }))}
                  style={{
                    minHeight: 52,
                    border: 0,
                    borderBottom: `1px solid ${Border.hairline}`,
                    background: "transparent",
                    textAlign: "left",
                    padding: "8px 0",
                    cursor: "pointer",
                    fontFamily: "inherit",
                  }}
                >
                  <div
                    style={{ fontSize: 15, fontWeight: 500, color: TextColor.primary, display: "-webkit-box", WebkitLineClamp: 2, WebkitBoxOrient: "vertical", overflow: "hidden" }}
                  >
                    {x.title}
                  </div>
                  <div
                    style={{ fontSize: 13, color: TextColor.secondary }}
                  >{`${formatDuration(x.estimatedMinutes || DEFAULT_TASK_MINUTES, p.locale)} · ${formatXpAmount(x.xp)}`}</div>
                </button>
              ))}
            </div>
          )
        ) : (
          <>
            <button
              type="button"
              onClick={() => setS((v) => ({ ...v, taskId: null, typing: null }))}
              style={{
                alignSelf: "flex-start",
                display: "flex",
                alignItems: "center",
                gap: 2,
                border: 0,
                background: "transparent",
                color: p.accent.primary,
                fontSize: 15,
                cursor: "pointer",
                padding: 0,
                fontFamily: "inherit",
              }}
            >
              <Icon name="chevron_left" size={20} color={p.accent.primary} />
              {t.back}
            </button>
            <div style={{ background: Surface.card, borderRadius: Radius.card, padding: 14, display: "flex", flexDirection: "column", gap: 4 }}>
              <div style={{ fontSize: 16, fontWeight: 600, color: TextColor.primary, display: "-webkit-box", WebkitLineClamp: 2, WebkitBoxOrient: "vertical", overflow: "hidden" }}>
                {task.title}
              </div>
              <div
                data-sheet-summary
                style={{ fontSize: 13, color: TextColor.secondary }}
              >{`${formatDayKeyLong(s.day, p.locale)} · ${text(times.start)} - ${text(times.end)}`}</div>
            </div>
            <Field label={t.on}>
              <button
                type="button"
                data-sheet-day
                onClick={() => setPickerOpen(true)}
                style={{
                  border: 0,
                  background: "transparent",
                  padding: 0,
                  textAlign: "left",
                  fontSize: 28,
                  fontWeight: 600,
                  color: TextColor.primary,
                  cursor: "pointer",
                  fontFamily: "inherit",
                }}
              >
                {formatDayKeyLong(s.day, p.locale)}
              </button>
            </Field>
            <Field label={t.from}>
              <div style={{ display: "flex", alignItems: "center", gap: 16 }}>
                <RoundButton icon="remove" label={t.earlier(STEP_MINUTES)} onPress={() => setS((v) => stepStart(v, -STEP_MINUTES, fmt))} />
                {s.typing !== null ? (
                  <input
                    autoFocus
                    data-autofocus=""
                    data-sheet-time-input
                    inputMode="numeric"
                    maxLength={5}
                    value={s.typing}
                    onChange={(e) => setS((v) => typeText(v, e.target.value))}
                    onBlur={() => setS((v) => endTyping(v, fmt))}
                    onKeyDown={(e) => {
                      if (e.key === "Enter") setS((v) => endTyping(v, fmt));
                    }}
                    style={{
                      width: 120,
                      fontSize: 28,
                      fontWeight: 600,
                      fontFamily: Fonts.mono,
                      textAlign: "center",
                      border: `1px solid ${Border.hairline}`,
                      borderRadius: 10,
                      background: Surface.card,
                      color: TextColor.primary,
                      outline: "none",
                    }}
                  />
                ) : (
                  <button
                    type="button"
                    data-sheet-time
                    aria-label={`${t.from}, ${text(times.start)}`}
                    onClick={() => setS((v) => beginTyping(v, fmt))}
                    style={{
                      minWidth: 120,
                      border: 0,
                      background: "transparent",
                      fontSize: 28,
                      fontWeight: 600,
                      fontFamily: Fonts.mono,
                      color: TextColor.primary,
                      cursor: "pointer",
                    }}
                  >
                    {big}
                  </button>
                )}
                <RoundButton icon="add" label={t.later(STEP_MINUTES)} onPress={() => setS((v) => stepStart(v, STEP_MINUTES, fmt))} />
              </div>
              {fmt === "12h" ? (
                <div style={{ alignSelf: "flex-start" }}>
                  <AmPmToggle label={t.from} pm={pmShown(s, fmt)} onChange={(pm) => setS((v) => chooseHalf(v, pm, fmt))} />
                </div>
              ) : null}
            </Field>
            <Field label={t.till}>
              <div data-sheet-till style={{ fontSize: 28, fontWeight: 600, fontFamily: Fonts.mono, color: TextColor.secondary }}>
                {text(times.end)}
              </div>
              <div style={{ fontSize: 13, color: TextColor.secondary }}>{t.fromEstimate(formatDuration(duration, p.locale))}</div>
            </Field>
            {conflict ? <div style={{ fontSize: 13, color: Functional.danger, textAlign: "center" }}>{t.overlapsRest}</div> : null}
            <button
              type="button"
              data-sheet-schedule
              onClick={() => p.onSchedule(task.id, times.startIso, s.day)}
              style={{
                height: 52,
                borderRadius: 26,
                border: 0,
                background: p.accent.primary,
                color: p.accent.onPrimary,
                fontSize: 16,
                fontWeight: 600,
                cursor: "pointer",
                fontFamily: "inherit",
              }}
            >
              {t.schedule}
            </button>
          </>
        )}
      </div>
    </BottomSheet>
  );
}

function Field({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <div style={{ display: "flex", flexDirection: "column", gap: 6 }}>
      <div style={{ fontSize: 12, fontWeight: 600, textTransform: "uppercase", letterSpacing: 0.4, color: TextColor.secondary }}>{label}</div>
      {children}
    </div>
  );
}

function RoundButton({ icon, label, onPress }: { icon: string; label: string; onPress: () => void }) {
  return (
    <button
      type="button"
      aria-label={label}
      onClick={onPress}
      style={{
        width: 44,
        height: 44,
        borderRadius: 22,
        border: `1px solid ${Border.hairline}`,
        background: Surface.card,
        display: "flex",
        alignItems: "center",
        justifyContent: "center",
        cursor: "pointer",
        flexShrink: 0,
      }}
    >
      <Icon name={icon} size={20} color={TextColor.primary} />
    </button>
  );
}
