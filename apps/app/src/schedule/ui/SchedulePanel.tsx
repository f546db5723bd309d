// The column beside the hour grid (and the phone's inbox sheet): the load of
// the shown days, tasks waiting for a time, the rest-block row, the anchor
// day's deadlines and the day templates. It only shows and reports; the
// screen makes every change.
import { Fragment, useState, type CSSProperties, type ReactNode } from "react";

import { SectionHeader } from "@/components/EmptyState";
import { Icon } from "@/components/Icon";
import { ProgressBar } from "@/components/progress-widgets";
import { formatTime, type TimeFormat } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { formatXpAmount } from "@/rules/ledger";
import { DEFAULT_TASK_MINUTES } from "@/schedule/grid";
import type { Routine, Task } from "@/types/records";
import { Border, Functional, Radius, Surface, TextColor, Typography } from "@/theme";
import { PANEL_TEXT } from "./dialog-texts";

export type PanelLoad = { weight: number; norm: number; pct: number; over: boolean };

export type SchedulePanelProps = {
  load: PanelLoad | null;
  inSheet?: boolean;
  unscheduled: readonly Task[];
  placingTaskId: string | null;
  restPlacing: boolean;
  onPickTask: (taskId: string) => void;
  onPickRest: () => void;
  deadlines: readonly Task[];
  deadlinesDate: string | null;
  routines: readonly Routine[];
  onApplyRoutine: (routineId: string) => void;
  onDeleteRoutine: (routineId: string) => void;
  onNewRoutine: () => void;
  locale: Locale;
  timeFormat: TimeFormat;
  accent: { primary: string; onPrimary: string };
  accentTint: string;
  style?: CSSProperties;
};

/** The load of a range: the days' weights and norms summed, the share capped at 100, over when any day is. */
export function rangeLoad(days: readonly { load: { weight: number; norm: number; state: string } }[]): PanelLoad {
  const weight = days.reduce((s, d) => s + d.load.weight, 0);
  const norm = days.reduce((s, d) => s + d.load.norm, 0);
  return { weight, norm, pct: Math.min(100, Math.round((weight / Math.max(norm, 1)) * 100)), over: days.some((d) => d.load.state === "over") };
}

export function LoadBar({ weight, norm, pct, over, locale, accent }: PanelLoad & { locale: Locale; accent: string }) {
  const t = PANEL_TEXT[locale];
  return (
    <div data-load-bar data-over={over || undefined} style={{ display: "flex", flexDirection: "column", gap: 6 }}>
      <div style={{ ...Typography.mono, color: TextColor.primary }}>{t.load(weight, norm)}</div>
      <ProgressBar percent={pct} color={over ? Functional.danger : accent} />
      {over ? <div style={{ fontSize: 12, color: Functional.danger }}>{t.overNorm}</div> : null}
    </div>
  );
}

export function SchedulePanel(p: SchedulePanelProps) {
  const t = PANEL_TEXT[p.locale];
  const group: CSSProperties = { background: p.inSheet ? Surface.canvas : Surface.card, borderRadius: Radius.card, overflow: "hidden", border: `1px solid ${Border.hairline}` };
  return (
    <div data-schedule-panel style={{ display: "flex", flexDirection: "column", gap: 20, ...p.style }}>
      {p.load ? <LoadBar {...p.load} locale={p.locale} accent={p.accent.primary} /> : null}
      <section style={{ display: "flex", flexDirection: "column", gap: 8 }}>
        <SectionHeader title={t.unscheduled} count={p.unscheduled.length} />
        <div style={group}>
          {p.unscheduled.length === 0 ? <div style={{ fontSize: 13, color: TextColor.secondary, padding: 12 }}>{t.noTasks}</div> : null}
          {p.unscheduled.map((task, i) => (
            <Fragment key={task.id}>
              {i > 0 ? <Hairline /> : null}
              <PanelRow
                data={{
                  "data-panel-task": task.id,
                  "data-drag-task-id": task.id,
                  "data-drag-minutes": String(task.estimatedMinutes || DEFAULT_TASK_MINUTES),
                  "data-drag-title": task.title,
                }}
                tint={p.placingTaskId === task.id ? p.accentTint : null}
                onPress={() => p.onPickTask(task.id)}
              >
                <div style={{ flex: 1, minWidth: 0 }}>
                  <div style={{ fontSize: 15, color: TextColor.primary, display: "-webkit-box", WebkitLineClamp: 2, WebkitBoxOrient: "vertical", overflow: "hidden" }}>
                    {task.title}
                  </div>
                  {p.placingTaskId === task.id ? <div style={{ fontSize: 13, color: p.accent.primary }}>{t.pickHour}</div> : null}
                </div>
                <span style={{ fontSize: 13, fontWeight: 500, color: Functional.xpGold, flexShrink: 0 }}>{formatXpAmount(task.xp)}</span>
              </PanelRow>
            </Fragment>
          ))}
          <Hairline />
          <PanelRow data={{ "data-panel-rest": "" }} tint={p.restPlacing ? p.accentTint : null} onPress={p.onPickRest}>
            <Icon name="dark_mode" size={16} color={p.accent.primary} />
            <div style={{ flex: 1, minWidth: 0 }}>
              <div style={{ fontSize: 15, fontWeight: 500, color: p.accent.primary }}>{t.restBlock}</div>
              {p.restPlacing ? <div style={{ fontSize: 13, color: p.accent.primary }}>{t.pickHour}</div> : null}
            </div>
          </PanelRow>
        </div>
      </section>
      {p.deadlines.length > 0 ? (
        <section data-panel-deadlines style={{ display: "flex", flexDirection: "column", gap: 8 }}>
          <div style={{ fontSize: 13, color: TextColor.secondary, padding: "0 4px" }}>{p.deadlinesDate ? t.deadlinesFor(p.deadlinesDate) : t.todaysDeadlines}</div>
          <div style={group}>
            {p.deadlines.map((task, i) => (
              <Fragment key={task.id}>
                {i > 0 ? <Hairline /> : null}
                <div
                  style={{
                    padding: "10px 12px",
                    fontSize: 15,
                    color: TextColor.primary,
                    display: "-webkit-box",
                    WebkitLineClamp: 2,
                    WebkitBoxOrient: "vertical",
                    overflow: "hidden",
                  }}
                >
                  {t.by(task.deadline ? formatTime(task.deadline, p.timeFormat) : "", task.title)}
                </div>
              </Fragment>
            ))}
          </div>
        </section>
      ) : null}
      <section style={{ display: "flex", flexDirection: "column", gap: 8 }}>
        <SectionHeader title={t.dayTemplates} />
        <div style={group}>
          {p.routines.length === 0 ? <div style={{ fontSize: 13, color: TextColor.secondary, padding: 12 }}>{t.noTemplates}</div> : null}
          {p.routines.map((r, i) => (
            <Fragment key={r.id}>
              {i > 0 ? <Hairline /> : null}
              <div data-routine={r.title} style={{ display: "flex", alignItems: "center" }}>
                <PanelRow data={{ "data-routine-apply": r.id }} onPress={() => p.onApplyRoutine(r.id)}>
                  <span style={{ flex: 1, minWidth: 0, fontSize: 15, color: TextColor.primary, whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis" }}>
                    {r.title}
                  </span>
                  <span style={{ fontSize: 13, fontWeight: 500, color: p.accent.primary }}>{t.apply}</span>
                </PanelRow>
                <button
                  type="button"
                  data-routine-delete={r.id}
                  aria-label={t.deleteTemplate(r.title)}
                  onClick={() => p.onDeleteRoutine(r.id)}
                  style={{
                    width: 28,
                    height: 28,
                    margin: 8,
                    marginLeft: 0,
                    border: 0,
                    borderRadius: 14,
                    background: "transparent",
                    display: "flex",
                    alignItems: "center",
                    justifyContent: "center",
                    cursor: "pointer",
                    flexShrink: 0,
                  }}
                >
                  <Icon name="close" size={12} color={TextColor.dim} />
                </button>
              </div>
            </Fragment>
          ))}
          <Hairline />
          <PanelRow data={{ "data-routine-new": "" }} onPress={p.onNewRoutine}>
            <Icon name="add" size={16} color={p.accent.primary} />
            <span style={{ fontSize: 15, color: p.accent.primary }}>{t.newTemplate}</span>
          </PanelRow>
        </div>
      </section>
    </div>
  );
}

function Hairline() {
  return <div style={{ height: 1, background: Border.hairline, marginLeft: 12 }} />;
}

function PanelRow({ data, tint, onPress, children }: { data?: Record<string, string>; tint?: string | null; onPress: () => void; children: ReactNode }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      {...data}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        flex: 1,
        minWidth: 0,
        width: "100%",
        minHeight: 44,
        boxSizing: "border-box",
        display: "flex",
        alignItems: "center",
        gap: 10,
        padding: "10px 12px",
        border: 0,
        background: tint ?? (hover ? Surface.hover : "transparent"),
        cursor: "pointer",
        textAlign: "left",
        fontFamily: "inherit",
      }}
    >
      {children}
    </button>
  );
}
