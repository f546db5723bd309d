// The one row a task is shown as in lists, on the today screen and on goal
// and stage pages. Its check circle completes, reopens, checks in a streak or
// first asks how the task went; screens with their own completion flow pass
// `onToggle` and take the check over.
import { motion } from "motion/react";
import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { useNavigate } from "react-router";

import { Checkbox } from "@/components/controls";
import { SphereDot } from "@/components/fields";
import { useTodayKey } from "@/components/hooks";
import { XPBadge } from "@/components/progress-widgets";
import { useBreakpoint } from "@/components/use-breakpoint";
import { DIFFICULTY_LABELS } from "@/lib/domain";
import { Duration } from "@/lib/motion";
import { useDevicePrefs } from "@/lib/prefs";
import { streakSegments } from "@/rules/habits";
import { useAppStore } from "@/store";
import { Border, Fonts, Functional, Inset, Radius, Surface, TextColor, themeAccent, withAlpha } from "@/theme";
import type { Task } from "@/types/records";

import { checkPressAction, showsAlreadyCheckedIn } from "./check-press";
import { deadlineLine } from "./deadline-line";
import { useQualityPrompt } from "./QualityDialog";
import { TASK_CARD_TEXT } from "./texts";

export type TaskCardProps = {
  task: Task;
  /** When given, the check circle only calls it. */
  onToggle?: (task: Task) => void;
  /** Square corners, for cards stacked in a group. */
  grouped?: boolean;
};

const NOTE_MS = 2500;

export function TaskCard({ task, onToggle, grouped = false }: TaskCardProps) {
  const navigate = useNavigate();
  const locale = useAppStore((s) => s.locale);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const qualityPromptEnabled = useAppStore((s) => s.settings.qualityPromptEnabled);
  const theme = useAppStore((s) => s.settings.theme);
  const timeFormat = useDevicePrefs((s) => s.timeFormat);
  const today = useTodayKey(dayStartHour);
  const mobile = useBreakpoint().tier === "mobile";
  const accent = themeAccent(theme).primary;
  const t = TASK_CARD_TEXT[locale];
  const done = task.status === "done";

  const [hover, setHover] = useState(false);
  const [note, setNote] = useState(false);
  const noteTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => void (noteTimer.current && clearTimeout(noteTimer.current)), []);

  // Flash only on a change seen while shown, never for a card first shown done.
  const [flash, setFlash] = useState(0);
  const wasDone = useRef(done);
  useEffect(() => {
    if (done && !wasDone.current) setFlash((n) => n + 1);
    wasDone.current = done;
  }, [done]);

  const quality = useQualityPrompt((id, q) => void useAppStore.getState().completeTask(id, q));

  const press = () => {
    const store = useAppStore.getState();
    switch (checkPressAction(task, { hasToggle: !!onToggle, qualityPromptEnabled })) {
      case "toggle":
        onToggle?.(task);
        return;
      case "reopen":
        store.reopenTask(task.id);
        return;
      case "checkIn": {
        const result = store.checkInStreak(task.id);
        if (showsAlreadyCheckedIn(task, today, result !== null)) {
          setNote(true);
          if (noteTimer.current) clearTimeout(noteTimer.current);
          noteTimer.current = setTimeout(() => setNote(false), NOTE_MS);
        }
        return;
      }
      case "askQuality":
        quality.ask(task);
        return;
      case "complete":
        store.completeTask(task.id);
    }
  };

  const open = () => navigate(`/tasks/${task.id}`);
  const onKey = (e: KeyboardEvent) => {
    if (e.target !== e.currentTarget) return;
    if (e.key === "Enter" || e.key === " ") {
      e.preventDefault();
      open();
    }
  };

  const line = deadlineLine(task, today, dayStartHour, locale, timeFormat);
  const segments = task.kind === "streak" && (task.targetCount ?? 0) > 0 ? streakSegments(task) : null;
  const slotHeight = mobile ? 22 : 20;

  return (
    <div
      data-task-card={task.id}
      data-done={done ? "1" : "0"}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        position: "relative",
        display: "flex",
        flexWrap: "wrap",
        alignItems: "flex-start",
        gap: 4,
        minHeight: mobile ? 60 : 56,
        boxSizing: "border-box",
        padding: `${Inset.row}px ${Inset.card}px ${Inset.row}px 4px`,
        borderRadius: grouped ? 0 : Radius.card,
        background: hover ? Surface.hover : Surface.card,
        overflow: "hidden",
      }}
    >
      <div style={{ width: 44, height: slotHeight, display: "flex", alignItems: "center", justifyContent: "center", flexShrink: 0 }}>
        <Checkbox checked={done} onPress={press} label={task.title} />
      </div>
      <div
        role="link"
        tabIndex={0}
        onClick={open}
        onKeyDown={onKey}
        style={{ flex: "1 1 200px", minWidth: 0, display: "flex", flexDirection: "column", gap: 2, paddingLeft: 4, cursor: "pointer", outlineOffset: 2 }}
      >
        <span
          style={{
            fontSize: mobile ? 17 : 15,
            lineHeight: mobile ? "22px" : "20px",
            color: done ? TextColor.secondary : TextColor.primary,
            textDecoration: done ? "line-through" : undefined,
            display: "-webkit-box",
            WebkitLineClamp: 2,
            WebkitBoxOrient: "vertical",
            overflow: "hidden",
            overflowWrap: "anywhere",
          }}
        >
          {task.title}
        </span>
        <div
          style={{
            display: "flex",
            flexWrap: "wrap",
            alignItems: "center",
            columnGap: 12,
            rowGap: 2,
            fontSize: 13,
            lineHeight: "18px",
            color: TextColor.secondary,
          }}
        >
          <SphereDot sphereId={task.sphereId} labelStyle={{ fontSize: 13 }} />
          <span>{DIFFICULTY_LABELS[locale][task.difficulty]}</span>
          {line ? (
            <span data-deadline-tone={line.tone} style={{ color: line.tone === "danger" ? Functional.danger : TextColor.secondary }}>
              {line.text}
            </span>
          ) : null}
        </div>
        {segments ? (
          <div style={{ display: "flex", alignItems: "center", gap: 8, marginTop: 2 }}>
            <span style={{ display: "flex", gap: 3 }} aria-hidden="true">
              {segments.map((filled, i) => (
                <span key={i} style={{ width: 12, height: 6, borderRadius: 2, background: filled ? accent : Border.hairline }} />
              ))}
            </span>
            <span style={{ fontFamily: Fonts.mono, fontVariantNumeric: "tabular-nums", fontSize: 12, color: TextColor.secondary }}>
              {task.currentCount} / {task.targetCount}
            </span>
          </div>
        ) : null}
        {note ? <span style={{ fontSize: 12, lineHeight: "16px", color: TextColor.muted }}>{t.alreadyToday}</span> : null}
      </div>
      <div style={{ marginLeft: "auto", paddingLeft: 8, height: slotHeight, display: "flex", alignItems: "center", flexShrink: 0 }}>
        <XPBadge xp={task.xp} />
      </div>
      {flash > 0 ? (
        <motion.span
          key={flash}
          aria-hidden="true"
          initial={{ opacity: 0 }}
          animate={{ opacity: [0, 1, 0] }}
          transition={{ duration: (Duration.fast + 2 * Duration.slow) / 1000, times: [0, Duration.fast / (Duration.fast + 2 * Duration.slow), 1] }}
          style={{ position: "absolute", inset: 0, background: withAlpha(Functional.success, 0.15), pointerEvents: "none" }}
        />
      ) : null}
      {quality.dialog}
    </div>
  );
}
