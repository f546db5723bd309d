// One goal as a card row: title, description, sphere, difficulty, deadline,
// bonus and the goal's progress. Only a card with a press handler opens.
import { memo, useState } from "react";

import { NoDeadline } from "@/components/fields";
import { Icon } from "@/components/Icon";
import { ProgressBar, ProgressLabel, XPBadge } from "@/components/progress-widgets";
import { useBreakpoint } from "@/components/use-breakpoint";
import { DIFFICULTY_LABELS } from "@/lib/domain";
import { formatDueDate } from "@/lib/texts";
import { goalProgress } from "@/rules/progress";
import { useAppStore } from "@/store";
import { Functional, Surface, TextColor } from "@/theme";
import type { Goal } from "@/types/records";

import { CARD_TEXT } from "./texts";
import { Dot, sphereColour } from "./ui";

export const GoalCard = memo(function GoalCard({ goal, onPress }: { goal: Goal; onPress?: () => void }) {
  const locale = useAppStore((s) => s.locale);
  const plans = useAppStore((s) => s.plans);
  const stages = useAppStore((s) => s.stages);
  const tasks = useAppStore((s) => s.tasks);
  const sphere = useAppStore((s) => s.spheres.find((x) => x.id === goal.primarySphereId));
  const { width, isMobile } = useBreakpoint();
  const [hover, setHover] = useState(false);
  const t = CARD_TEXT[locale];
  const progress = goalProgress(goal, plans, stages, tasks, locale);
  const done = goal.status === "completed" || progress.percent >= 100;
  const pressable = !!onPress;
  const body = (
    <>
      <div style={{ flex: 1, minWidth: 0, display: "flex", flexDirection: "column", gap: 6 }}>
        <div style={{ display: "flex", alignItems: "flex-start", gap: 10 }}>
          <span
            style={{
              flex: 1,
              minWidth: 0,
              fontSize: width > 0 && isMobile ? 17 : 15,
              lineHeight: 1.3,
              fontWeight: 600,
              color: TextColor.primary,
              display: "-webkit-box",
              WebkitLineClamp: 2,
              WebkitBoxOrient: "vertical",
              overflow: "hidden",
            }}
          >
            {goal.title}
          </span>
          {goal.bonusXp > 0 ? <XPBadge xp={goal.bonusXp} trailingWord={t.bonus} /> : null}
        </div>
        {goal.description ? (
          <span style={{ fontSize: 13, color: TextColor.secondary, whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis" }}>{goal.description}</span>
        ) : null}
        <div style={{ display: "flex", flexWrap: "wrap", alignItems: "center", gap: 12, fontSize: 12, color: TextColor.secondary }}>
          {sphere ? (
            <span style={{ display: "inline-flex", alignItems: "center", gap: 6 }}>
              <Dot color={sphereColour(sphere.colorKey)} />
              {sphere.name}
            </span>
          ) : null}
          <span>{DIFFICULTY_LABELS[locale][goal.difficulty]}</span>
          {goal.deadline ? <span>{t.due(formatDueDate(goal.deadline, locale))}</span> : <NoDeadline />}
        </div>
        <ProgressBar
          percent={progress.percent}
          done={done}
          label={
            <ProgressLabel
              percent={progress.percent}
              percentColor={done ? Functional.success : TextColor.primary}
              detailColor={TextColor.secondary}
              detail={progress.totalCount > 0 ? t.doneOf(progress.doneCount, progress.totalCount, progress.unit) : undefined}
            />
          }
        />
      </div>
      {pressable ? <Icon name="chevron_right" size={20} color={TextColor.dim} /> : null}
    </>
  );
  const style = {
    display: "flex",
    alignItems: "center",
    gap: 12,
    padding: 14,
    width: "100%",
    boxSizing: "border-box" as const,
    textAlign: "left" as const,
    border: 0,
    fontFamily: "inherit",
    background: pressable && hover ? Surface.hover : "transparent",
  };
  if (!pressable) {
    return (
      <div data-goal-card={goal.id} style={style}>
        {body}
      </div>
    );
  }
  return (
    <button
      type="button"
      data-goal-card={goal.id}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ ...style, cursor: "pointer" }}
    >
      {body}
    </button>
  );
});
