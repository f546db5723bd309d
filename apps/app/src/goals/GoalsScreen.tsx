// The goal list: goals grouped by their primary sphere, filtered by sphere
// and by status. Archived and abandoned goals live in the archive.
import { Fragment, useMemo, useState } from "react";
import { useNavigate } from "react-router";

import { useCoachTarget } from "@/components/coach";
import { FilterRow, Segmented } from "@/components/controls";
import { EmptyState, SectionHeader } from "@/components/EmptyState";
import { Icon } from "@/components/Icon";
import { PageHeader } from "@/components/PageHeader";
import { useScrollMemory } from "@/components/lists";
import { ARCHIVE_ICON } from "@/commands/navigation";
import { useTourStore } from "@/onboarding";
import { useAppStore } from "@/store";
import { ContentMaxWidth, Surface, TextColor, Typography } from "@/theme";
import type { Goal } from "@/types/records";

import { GoalCard } from "./GoalCard";
import { filterGoals, groupGoalsBySphere, type StatusFilter } from "./rules";
import { LIST_TEXT } from "./texts";
import { Card, Dot, Hairline, sphereColour, useAccent, usePageInsets } from "./ui";

export default function GoalsScreen() {
  const locale = useAppStore((s) => s.locale);
  const goals = useAppStore((s) => s.goals);
  const spheres = useAppStore((s) => s.spheres);
  const tourGoalId = useTourStore((s) => s.run?.ctx.goalId ?? null);
  const navigate = useNavigate();
  const accent = useAccent();
  const { padding, mobile } = usePageInsets();
  const scroll = useScrollMemory();
  const [sphereFilter, setSphereFilter] = useState("all");
  const [status, setStatus] = useState<StatusFilter>("active");
  const t = LIST_TEXT[locale];

  const groups = useMemo(() => groupGoalsBySphere(filterGoals(goals, sphereFilter, status), spheres), [goals, spheres, sphereFilter, status]);
  const chips = spheres.filter((s) => !s.isArchived);
  const openGoal = (goal: Goal) => void navigate(`/goals/${goal.id}`);
  const openArchive = () => void navigate("/archive");

  const statusControl = (
    <Segmented
      items={[
        { id: "active", label: t.active },
        { id: "completed", label: t.completed },
      ]}
      value={status}
      onChange={(id) => setStatus(id as StatusFilter)}
    />
  );

  let content;
  if (goals.length === 0) {
    content = <EmptyState icon="target" title={t.noGoalsTitle} subtitle={t.noGoalsSubtitle} actionLabel={t.newGoal} onAction={() => void navigate("/goals/new")} accent={accent.primary} />;
  } else if (groups.length === 0) {
    content = (
      <div data-goals-none="" style={{ ...Typography.small, color: TextColor.secondary, textAlign: "center", padding: "32px 0" }}>
        {status === "active" ? t.noneInSphereActive : t.noneInSphereCompleted}
      </div>
    );
  } else {
    content = groups.map((group) => (
      <section key={group.id} data-goal-group={group.sphere?.name ?? "none"} style={{ display: "flex", flexDirection: "column", gap: 10 }}>
        <div style={{ display: "flex", alignItems: "center", gap: 8 }}>
          <Dot color={group.sphere ? sphereColour(group.sphere.colorKey) : TextColor.dim} />
          <SectionHeader title={group.sphere?.name ?? t.noSphere} count={group.goals.length} />
        </div>
        <Card style={{ overflow: "hidden" }}>
          {group.goals.map((goal, i) => (
            <Fragment key={goal.id}>
              {i > 0 ? <Hairline inset={14} /> : null}
              <TourRow enabled={goal.id === tourGoalId && goal.status === "active"} scroll={scroll.ref.current}>
                <GoalCard goal={goal} onPress={goal.status === "active" ? () => openGoal(goal) : undefined} />
              </TourRow>
            </Fragment>
          ))}
        </Card>
      </section>
    ));
  }

  return (
    <div
      ref={scroll.ref as React.RefObject<HTMLDivElement>}
      onScroll={scroll.onScroll}
      onPointerDown={scroll.onPointerDown}
      onWheel={scroll.onWheel}
      data-screen="goals"
      style={{ flex: 1, height: "100%", overflowY: "auto", background: Surface.canvas, boxSizing: "border-box", padding }}
    >
      <div style={{ maxWidth: ContentMaxWidth, margin: "0 auto", display: "flex", flexDirection: "column", gap: 24 }}>
        <PageHeader
          title={t.title}
          action={{ label: t.newGoal, onPress: () => void navigate("/goals/new"), coachTarget: "goals.new" }}
          right={
            mobile ? undefined : (
              <button
                type="button"
                onClick={openArchive}
                style={{
                  height: 40,
                  display: "inline-flex",
                  alignItems: "center",
                  gap: 6,
                  padding: "0 14px",
                  borderRadius: 10,
                  border: 0,
                  background: accent.tint,
                  color: accent.primary,
                  fontFamily: "inherit",
                  fontSize: 14,
                  fontWeight: 600,
                  cursor: "pointer",
                }}
              >
                <Icon name={ARCHIVE_ICON} size={18} color={accent.primary} />
                {t.archive}
              </button>
            )
          }
        />
        <div style={{ display: "flex", flexWrap: mobile ? "wrap" : "nowrap", alignItems: "center", gap: 12, justifyContent: "space-between" }}>
          <FilterRow style={{ flex: mobile ? "1 1 100%" : 1 }}>
            <FilterChip label={t.all} selected={sphereFilter === "all"} onPress={() => setSphereFilter("all")} />
            {chips.map((s) => (
              <FilterChip key={s.id} label={s.name} dot={sphereColour(s.colorKey)} selected={sphereFilter === s.id} onPress={() => setSphereFilter(s.id)} />
            ))}
          </FilterRow>
          {mobile ? (
            <div style={{ display: "flex", width: "100%", justifyContent: "space-between", alignItems: "center" }}>
              {statusControl}
              <button
                type="button"
                aria-label={t.archive}
                onClick={openArchive}
                style={{ width: 36, height: 36, borderRadius: 10, border: 0, background: accent.tint, display: "flex", alignItems: "center", justifyContent: "center", cursor: "pointer" }}
              >
                <Icon name={ARCHIVE_ICON} size={18} color={accent.primary} />
              </button>
            </div>
          ) : (
            statusControl
          )}
        </div>
        {content}
      </div>
    </div>
  );
}

function TourRow({ enabled, scroll, children }: { enabled: boolean; scroll: HTMLElement | null; children: React.ReactNode }) {
  const ref = useCoachTarget<HTMLDivElement>("goals.row", enabled, scroll);
  return <div ref={enabled ? ref : undefined}>{children}</div>;
}

function FilterChip({ label, dot, selected, onPress }: { label: string; dot?: string; selected: boolean; onPress: () => void }) {
  const accent = useAccent();
  return (
    <button
      type="button"
      aria-pressed={selected}
      onClick={onPress}
      data-filter-chip={label}
      style={{
        height: 32,
        display: "inline-flex",
        alignItems: "center",
        gap: 6,
        padding: "0 12px",
        borderRadius: 16,
        border: 0,
        background: selected ? accent.tint : Surface.card,
        color: selected ? accent.primary : TextColor.secondary,
        fontFamily: "inherit",
        fontSize: 13,
        fontWeight: selected ? 600 : 500,
        cursor: "pointer",
        whiteSpace: "nowrap",
      }}
    >
      {dot ? <Dot color={dot} /> : null}
      {label}
    </button>
  );
}
