// The archive: finished, archived and abandoned goals, finished and archived
// plans and the latest finished tasks. Archived goals and plans can be
// brought back; a goal that paid its bonus asks first.
import { useMemo, useState, type ReactNode } from "react";

import { useToast } from "@/chrome";
import { ARCHIVE_ICON } from "@/commands/navigation";
import { Segmented } from "@/components/controls";
import { Dialog } from "@/components/Dialog";
import { EmptyState } from "@/components/EmptyState";
import { SphereDot } from "@/components/fields";
import { Icon } from "@/components/Icon";
import { PageHeader } from "@/components/PageHeader";
import { XPBadge } from "@/components/progress-widgets";
import { formatXpAmount } from "@/rules/ledger";
import { canRestoreGoal, canRestorePlan } from "@/rules/progress";
import { formatDateShort } from "@/lib/texts";
import { useAppStore } from "@/store";
import { Border, Functional, TextColor, themeAccent, Typography } from "@/theme";
import type { Goal } from "@/types/records";

import { archivedGoals, archivedPlans, finishedTasks, restoreNeedsConfirmation, type ArchiveTab } from "./archive-lists";
import { DialogButtons } from "./parts/dialog-bits";
import { Card, CONTENT_COLUMN, ProgressPage } from "./parts/page";
import { ARCHIVE_TEXT } from "./texts";

type Pending = { goal: Goal; restore: () => void } | null;

export default function ArchiveScreen() {
  const locale = useAppStore((s) => s.locale);
  const t = ARCHIVE_TEXT[locale];
  const [tab, setTab] = useState<ArchiveTab>("goals");
  const [pending, setPending] = useState<Pending>(null);

  /** Runs a restore at once, or holds it behind the question when the goal paid its bonus once. */
  const confirmGoalRestore = (goal: Goal | undefined, restore: () => void) => {
    if (goal && restoreNeedsConfirmation(goal)) setPending({ goal, restore });
    else restore();
  };

  return (
    <ProgressPage column={{ ...CONTENT_COLUMN, gap: 20 }} label="archive">
      <PageHeader
        title={t.archive}
        right={
          <div data-archive-tabs="">
            <Segmented
              items={[
                { id: "goals", label: t.goals },
                { id: "plans", label: t.plans },
                { id: "tasks", label: t.tasks },
              ]}
              value={tab}
              onChange={(id) => setTab(id as ArchiveTab)}
            />
          </div>
        }
      />
      {tab === "goals" ? <GoalList confirm={confirmGoalRestore} /> : tab === "plans" ? <PlanList confirm={confirmGoalRestore} /> : <TaskList />}
      <Dialog visible={pending !== null} onDismiss={() => setPending(null)} label={t.restoreGoalTitle}>
        <span style={{ ...Typography.h2, color: TextColor.primary }}>{t.restoreGoalTitle}</span>
        <span data-restore-subtitle="" style={{ ...Typography.small, color: TextColor.secondary }}>
          {pending ? t.restoreGoalSubtitle(formatXpAmount(pending.goal.bonusXp)) : null}
        </span>
        <DialogButtons
          cancel={t.cancel}
          confirm={t.restore}
          onCancel={() => setPending(null)}
          onConfirm={() => {
            pending?.restore();
            setPending(null);
          }}
        />
      </Dialog>
    </ProgressPage>
  );
}

type Confirm = (goal: Goal | undefined, restore: () => void) => void;

function Empty({ subtitle }: { subtitle: string }) {
  const locale = useAppStore((s) => s.locale);
  return <EmptyState icon={ARCHIVE_ICON} title={ARCHIVE_TEXT[locale].emptyArchive} subtitle={subtitle} />;
}

function List({ children, inset = 16 }: { children: ReactNode[]; inset?: number }) {
  return (
    <Card data-archive-list="" style={{ overflow: "hidden" }}>
      {children.map((row, i) => (
        <div key={i} style={{ position: "relative" }}>
          {i > 0 ? <div style={{ position: "absolute", top: 0, left: inset, right: 0, height: 1, background: Border.hairline }} /> : null}
          {row}
        </div>
      ))}
    </Card>
  );
}

function Row({ id, lead, title, meta, trailing }: { id: string; lead?: ReactNode; title: string; meta: ReactNode; trailing?: ReactNode }) {
  return (
    <div data-archive-row={id} style={{ minHeight: 56, boxSizing: "border-box", padding: lead ? "8px 16px 8px 0" : "8px 16px", display: "flex", alignItems: "center", gap: 12 }}>
      {lead}
      <div style={{ flex: 1, minWidth: 0, display: "flex", flexDirection: "column", gap: 4 }}>
        <span
          style={{
            fontSize: 15,
            lineHeight: "20px",
            color: TextColor.primary,
            display: "-webkit-box",
            WebkitLineClamp: 2,
            WebkitBoxOrient: "vertical",
            overflow: "hidden",
            overflowWrap: "anywhere",
          }}
        >
          {title}
        </span>
        <div style={{ display: "flex", flexWrap: "wrap", alignItems: "center", columnGap: 12, rowGap: 2, fontSize: 12, color: TextColor.secondary, minWidth: 0 }}>{meta}</div>
      </div>
      {trailing}
    </div>
  );
}

function RestoreButton({ onPress }: { onPress: () => void }) {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  return (
    <button
      type="button"
      data-restore=""
      onClick={onPress}
      style={{ border: 0, background: "none", padding: "8px 4px", cursor: "pointer", color: themeAccent(theme).primary, fontSize: 14, fontWeight: 600, fontFamily: "inherit", flexShrink: 0 }}
    >
      {ARCHIVE_TEXT[locale].restore}
    </button>
  );
}

function GoalList({ confirm }: { confirm: Confirm }) {
  const locale = useAppStore((s) => s.locale);
  const goals = useAppStore((s) => s.goals);
  const restoreGoal = useAppStore((s) => s.restoreGoal);
  const showToast = useToast((s) => s.showToast);
  const t = ARCHIVE_TEXT[locale];
  const list = useMemo(() => archivedGoals(goals), [goals]);
  if (list.length === 0) return <Empty subtitle={t.goalsEmptySubtitle} />;
  return (
    <List>
      {list.map((g) => (
        <Row
          key={g.id}
          id={g.id}
          title={g.title}
          meta={
            <>
              <SphereDot sphereId={g.primarySphereId} />
              <span data-goal-status={g.status} style={{ color: g.status === "completed" ? Functional.success : TextColor.secondary }}>
                {t.status[g.status]}
              </span>
              <span>{formatDateShort(g.completedAt || g.updatedAt, locale)}</span>
            </>
          }
          trailing={
            canRestoreGoal(g) ? (
              <RestoreButton
                onPress={() =>
                  confirm(g, () => {
                    restoreGoal(g.id);
                    showToast(t.restoredToast);
                  })
                }
              />
            ) : null
          }
        />
      ))}
    </List>
  );
}

function PlanList({ confirm }: { confirm: Confirm }) {
  const locale = useAppStore((s) => s.locale);
  const plans = useAppStore((s) => s.plans);
  const goals = useAppStore((s) => s.goals);
  const restorePlan = useAppStore((s) => s.restorePlan);
  const showToast = useToast((s) => s.showToast);
  const t = ARCHIVE_TEXT[locale];
  const list = useMemo(() => archivedPlans(plans), [plans]);
  if (list.length === 0) return <Empty subtitle={t.plansEmptySubtitle} />;
  return (
    <List>
      {list.map((p) => {
        const goal = goals.find((g) => g.id === p.goalId);
        return (
          <Row
            key={p.id}
            id={p.id}
            title={p.title}
            meta={
              <>
                <span style={{ whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis", maxWidth: "100%" }}>{goal ? goal.title : t.noGoal}</span>
                <span data-plan-status={p.status} style={{ color: p.status === "completed" ? Functional.success : TextColor.secondary }}>
                  {p.status === "completed" ? t.planCompleted : t.planArchived}
                </span>
                <span>{formatDateShort(p.updatedAt, locale)}</span>
              </>
            }
            trailing={
              canRestorePlan(p, goal) ? (
                <RestoreButton
                  onPress={() => {
                    const goalWasActive = goal?.status === "active";
                    confirm(goal, () => {
                      if (restorePlan(p.id)) showToast(goalWasActive ? t.restoredToast : t.planAndGoalRestoredToast);
                    });
                  }}
                />
              ) : null
            }
          />
        );
      })}
    </List>
  );
}

function TaskList() {
  const locale = useAppStore((s) => s.locale);
  const tasks = useAppStore((s) => s.tasks);
  const t = ARCHIVE_TEXT[locale];
  const list = useMemo(() => finishedTasks(tasks), [tasks]);
  if (list.length === 0) return <Empty subtitle={t.tasksEmptySubtitle} />;
  return (
    <List inset={52}>
      {list.map((task) => (
        <Row
          key={task.id}
          id={task.id}
          lead={
            <span style={{ width: 44, display: "flex", justifyContent: "center", flexShrink: 0 }}>
              <Icon name="check" size={20} color={Functional.success} />
            </span>
          }
          title={task.title}
          meta={<span>{formatDateShort(task.completedAt!, locale)}</span>}
          trailing={task.xp > 0 ? <XPBadge xp={task.xp} /> : null}
        />
      ))}
    </List>
  );
}
