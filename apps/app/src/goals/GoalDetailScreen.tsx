// One goal: its header and progress, the roadmap of the plan it shows with
// the stage rows and their menus, its own tasks while it has no plan, the XP
// it earned and holds, its deadline, and what can be done with it.
import { Fragment, memo, useEffect, useMemo, useRef, useState } from "react";
import { useNavigate, useParams } from "react-router";

import { useCoachTarget } from "@/components/coach";
import { SegmentedPills } from "@/components/controls";
import { DropdownLayer } from "@/components/DropdownLayer";
import { EmptyState, NotFound } from "@/components/EmptyState";
import { NoDeadline } from "@/components/fields";
import { useIsMobileShell, useTodayKey } from "@/components/hooks";
import { Icon } from "@/components/Icon";
import { useScrollMemory } from "@/components/lists";
import { LargeTitle } from "@/components/PageHeader";
import { ProgressBar, ProgressLabel, XPBadge } from "@/components/progress-widgets";
import { RevealView } from "@/components/Reveal";
import { useRowLimit } from "@/components/row-limit";
import { TaskCard } from "@/components/task-card";
import { useToast } from "@/chrome";
import { DIFFICULTY_LABELS } from "@/lib/domain";
import { memoLast } from "@/lib/memo";
import { formatDateShort, formatDueDate } from "@/lib/texts";
import { formatXpAmount } from "@/rules/ledger";
import { deletionScope, goalProgress, isStageUnlocked, planProgress, stageProgress } from "@/rules/progress";
import { useAppStore, type DeletionMode } from "@/store";
import { quoted, stageClosedText } from "@/tasks";
import { Border, ContentMaxWidth, Functional, Surface, TextColor, Typography } from "@/theme";
import type { Goal, Plan, Stage, Task } from "@/types/records";

import { EditGoalDialog, NewPlanDialog, NewStageDialog } from "./GoalDialogs";
import { daysLeft, goalPlans, goalXp, orderTasks, planHeading, shownPlan, stagesOfPlan, timeProgress } from "./rules";
import { GOAL_TEXT, type GoalText } from "./texts";
import { ActionRow, Card, ConfirmDialog, Dot, Hairline, RoundIconButton, sphereColour, ToneButton, useAccent, usePageInsets } from "./ui";

// Remembered across visits: progress and XP are passes over every task and
// ledger entry, asked for again each time the goal is opened.
const progressOf = memoLast(goalProgress);
const xpOf = memoLast(goalXp);
const plansOf = memoLast(goalPlans);
const stagesOf = memoLast(stagesOfPlan);
const tasksByStageOf = memoLast((tasks: readonly Task[], stages: readonly Stage[]): ReadonlyMap<string, Task[]> => {
  const map = new Map<string, Task[]>();
  const ids = new Set(stages.map((s) => s.id));
  for (const task of tasks) {
    if (!task.stageId || !ids.has(task.stageId) || task.status === "archived") continue;
    const list = map.get(task.stageId);
    if (list) list.push(task);
    else map.set(task.stageId, [task]);
  }
  for (const [id, list] of map) map.set(id, orderTasks(list));
  return map;
});

type Confirm =
  | { kind: "delete-stage"; stageId: string; title: string }
  | { kind: "archive" }
  | { kind: "abandon" }
  | { kind: "delete-goal" }
  | { kind: "delete-plan"; planId: string }
  | { kind: "restore" }
  | { kind: "plan-complete"; planId: string; title: string };

const firstParam = (v: string | string[] | undefined) => (Array.isArray(v) ? v[0] : v) ?? "";

export default function GoalDetailScreen() {
  const params = useParams();
  const goalId = firstParam(params.id);
  const locale = useAppStore((s) => s.locale);
  const goal = useAppStore((s) => s.goals.find((g) => g.id === goalId));
  const t = GOAL_TEXT[locale];
  if (!goal) {
    return (
      <>
        <LargeTitle>{t.barTitle}</LargeTitle>
        <NotFound title={t.goalNotFound} fallback="/goals" />
      </>
    );
  }
  return <GoalDetail key={goal.id} goal={goal} />;
}

function GoalDetail({ goal }: { goal: Goal }) {
  const locale = useAppStore((s) => s.locale);
  const allPlans = useAppStore((s) => s.plans);
  const allStages = useAppStore((s) => s.stages);
  const tasks = useAppStore((s) => s.tasks);
  const ledger = useAppStore((s) => s.ledger);
  const spheres = useAppStore((s) => s.spheres);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const actions = useAppStore.getState;
  const today = useTodayKey(dayStartHour);
  const navigate = useNavigate();
  const showToast = useToast((s) => s.showToast);
  const accent = useAccent();
  const { padding, mobile } = usePageInsets();
  const mobileShell = useIsMobileShell();
  const scroll = useScrollMemory();
  const t = GOAL_TEXT[locale];
  const active = goal.status === "active";

  const plans = useMemo(() => plansOf(allPlans, goal.id), [allPlans, goal.id]);
  const plan = shownPlan(plans);
  const stages = useMemo(() => (plan ? stagesOf(allStages, plan.id) : NO_STAGES), [allStages, plan]);
  const progress = useMemo(() => progressOf(goal, allPlans, allStages, tasks, locale), [goal, allPlans, allStages, tasks, locale]);
  const xp = useMemo(() => xpOf(ledger, goal.id), [ledger, goal.id]);
  const tasksByStage = useMemo(() => tasksByStageOf(tasks, stages), [tasks, stages]);
  // Task cards cost far more to draw than stage rows: the cards of the first
  // stages come with the roadmap, enough to fill a tall window, and the rest
  // follow a batch per frame, so a long plan does not hold the screen back.
  const cardCount = useMemo(() => (mobile ? 0 : stages.reduce((n, s) => n + (tasksByStage.get(s.id)?.length ?? 0), 0)), [mobile, stages, tasksByStage]);
  const cardLimit = useRowLimit(cardCount, FIRST_CARDS, MORE_CARDS);
  const goalTasks = useMemo(() => orderTasks(tasks.filter((x) => x.goalId === goal.id && !x.stageId && x.status !== "archived")), [tasks, goal.id]);

  const [menuFor, setMenuFor] = useState<string | null>(null);
  const [confirm, setConfirm] = useState<Confirm | null>(null);
  const [mode, setMode] = useState<DeletionMode>("unlink");
  const [stageDialog, setStageDialog] = useState(false);
  const [planDialog, setPlanDialog] = useState(false);
  const [editOpen, setEditOpen] = useState(false);
  // The new-plan form keeps what was typed until a plan is made from it.
  const [planName, setPlanName] = useState("");
  const [planRows, setPlanRows] = useState<string[]>([""]);

  const editRef = useCoachTarget<HTMLButtonElement>("goal.edit", active, scroll.ref.current);
  const addStageRef = useCoachTarget<HTMLElement>("goal.addStage", active, scroll.ref.current);

  const completeGoalNow = () => {
    const result = actions().completeGoal(goal.id);
    showToast(result.bonusXp > 0 ? t.goalCompletedXp(formatXpAmount(result.bonusXp)) : t.goalCompleted);
  };

  const closeStage = (stage: Stage) => {
    setMenuFor(null);
    const result = actions().completeStage(stage.id);
    if (!result) return;
    showToast(stageClosedText(result, { escrow: t.stageClosedEscrow, bonus: t.stageClosedBonus, plain: t.stageClosed }));
    if (result.planReadyToComplete) setConfirm({ kind: "plan-complete", planId: result.planReadyToComplete.id, title: result.planReadyToComplete.title });
  };

  const askDeletion = (next: Confirm) => {
    setMode("unlink");
    setConfirm(next);
  };

  const runConfirm = () => {
    if (!confirm) return;
    const store = actions();
    setConfirm(null);
    switch (confirm.kind) {
      case "delete-stage":
        store.deleteStage(confirm.stageId, "unlink");
        showToast(t.stageDeleted);
        break;
      case "archive":
        store.archiveGoal(goal.id);
        showToast(t.goalArchived);
        break;
      case "abandon":
        store.abandonGoal(goal.id);
        showToast(t.goalAbandoned);
        break;
      case "restore":
        store.restoreGoal(goal.id);
        showToast(t.goalRestored);
        break;
      case "delete-goal":
        store.deleteGoal(goal.id, mode);
        void navigate("/goals", { replace: true });
        break;
      case "delete-plan":
        store.deletePlan(confirm.planId, mode);
        showToast(t.planDeleted);
        break;
      case "plan-complete":
        store.completePlan(confirm.planId);
        completeGoalNow();
        break;
    }
  };

  const done = goal.status === "completed" || progress.percent >= 100;
  const primary = spheres.find((s) => s.id === goal.primarySphereId);
  const secondary = goal.secondarySphereIds.map((id) => spheres.find((s) => s.id === id)).filter((s) => !!s);

  const header = (
    <Card style={{ padding: 20, display: "flex", flexDirection: "column", gap: 14 }} data-goal-header="">
      <div style={{ display: "flex", alignItems: "flex-start", gap: 12 }}>
        <div style={{ flex: 1, minWidth: 0, display: "flex", flexDirection: "column", gap: 6 }}>
          <h1 style={{ ...Typography.h1, ...(mobile ? { fontSize: 20, lineHeight: "25px" } : null), margin: 0, color: TextColor.primary, overflowWrap: "anywhere" }}>
            {goal.title}
          </h1>
          {goal.description ? <div style={{ ...Typography.body, color: TextColor.secondary, userSelect: "text", whiteSpace: "pre-wrap" }}>{goal.description}</div> : null}
        </div>
        <RoundIconButton ref={editRef} icon="edit" label={t.editGoal} onPress={() => setEditOpen(true)} color={accent.primary} data-edit-goal="" />
      </div>
      <div style={{ display: "flex", flexWrap: "wrap", alignItems: "center", gap: 12, fontSize: 13, color: TextColor.secondary }}>
        {[primary, ...secondary].map((s) =>
          s ? (
            <span key={s.id} style={{ display: "inline-flex", alignItems: "center", gap: 6 }}>
              <Dot color={sphereColour(s.colorKey)} />
              {s.name}
            </span>
          ) : null,
        )}
        <span>{DIFFICULTY_LABELS[locale][goal.difficulty]}</span>
        {goal.deadline ? <span>{t.due(formatDueDate(goal.deadline, locale))}</span> : <NoDeadline />}
        {goal.bonusXp > 0 ? <XPBadge xp={goal.bonusXp} trailingWord={t.bonus} /> : null}
      </div>
      <ProgressBar
        percent={progress.percent}
        done={done}
        label={
          <ProgressLabel
            size="lg"
            percent={progress.percent}
            percentColor={done ? Functional.success : TextColor.primary}
            detail={progress.totalCount > 0 ? t.progressOf(progress.doneCount, progress.totalCount, progress.unit) : undefined}
          />
        }
      />
      <StatusBanner goal={goal} t={t} onRestore={() => setConfirm({ kind: "restore" })} onReactivate={() => (actions().restoreGoal(goal.id), showToast(t.goalActiveAgain))} />
    </Card>
  );

  let cardsBefore = 0;
  const planSection = plan ? (
    <section style={{ display: "flex", flexDirection: "column", gap: 10, position: "relative", zIndex: menuFor ? 5 : undefined }} data-plan-section={plan.id}>
      <h2 style={{ ...Typography.h2, margin: 0, padding: "0 4px", color: TextColor.primary }}>{planHeading(plan.title, goal.title, t.plan)}</h2>
      <Card style={{ display: "flex", flexDirection: "column" }}>
        {plans.length > 1 && stages.length > 0 ? <PlanProgress plan={plan} t={t} /> : null}
        {stages.map((stage, i) => {
          const stageTasks = tasksByStage.get(stage.id) ?? NO_TASKS;
          const shown = Math.max(0, Math.min(stageTasks.length, cardLimit - cardsBefore));
          cardsBefore += stageTasks.length;
          return (
            <Fragment key={stage.id}>
              {i > 0 || (plans.length > 1 && stages.length > 0) ? <Hairline /> : null}
              <StageRow
                stage={stage}
                locked={stage.gating === "sequential" && !isStageUnlocked(stage, stages)}
                tasks={stageTasks}
                shownCount={shown}
                held={xp.heldByStage.get(stage.id) ?? 0}
                canAct={active}
                mobile={mobile}
                showTasks={!mobile}
                menuOpen={menuFor === stage.id}
                onToggleMenu={() => setMenuFor((cur) => (cur === stage.id ? null : stage.id))}
                onCloseMenu={() => setMenuFor(null)}
                onOpen={() => void navigate(`/goals/${goal.id}/stages/${stage.id}`)}
                onClose={() => closeStage(stage)}
                onAddTask={() => {
                  setMenuFor(null);
                  void navigate(`/tasks/new?stage=${encodeURIComponent(stage.id)}`);
                }}
                onDelete={() => {
                  setMenuFor(null);
                  setConfirm({ kind: "delete-stage", stageId: stage.id, title: stage.title });
                }}
                t={t}
              />
            </Fragment>
          );
        })}
        {active ? (
          <>
            {stages.length > 0 || plans.length > 1 ? <Hairline /> : null}
            <div style={{ display: "flex", justifyContent: "space-between", alignItems: "center", padding: "6px 6px" }}>
              <button ref={addStageRef as React.Ref<HTMLButtonElement>} type="button" onClick={() => setStageDialog(true)} style={footerButton(accent.primary)} data-add-stage="">
                <Icon name="add_circle" size={18} color={accent.primary} />
                {t.stage}
              </button>
              <button type="button" onClick={() => askDeletion({ kind: "delete-plan", planId: plan.id })} style={footerButton(Functional.danger)} data-delete-plan="">
                <Icon name="delete" size={18} color={Functional.danger} />
                {t.deletePlan}
              </button>
            </div>
          </>
        ) : null}
      </Card>
    </section>
  ) : (
    <>
      {active ? (
        <Card ref={addStageRef as React.Ref<HTMLDivElement>} data-no-plan="">
          <EmptyState icon="timeline" title={t.noPlanTitle} subtitle={t.noPlanText} actionLabel={t.createPlan} onAction={() => setPlanDialog(true)} accent={accent.primary} />
        </Card>
      ) : null}
      <section style={{ display: "flex", flexDirection: "column", gap: 10 }}>
        <div style={{ display: "flex", alignItems: "baseline", justifyContent: "space-between", gap: 8, padding: "0 4px" }}>
          <span style={{ display: "inline-flex", alignItems: "baseline", gap: 8 }}>
            <span style={{ ...Typography.h2, color: TextColor.primary }}>{t.goalTasks}</span>
            {goalTasks.length > 0 ? <span style={{ fontSize: 15, fontWeight: 500, color: TextColor.secondary }}>{goalTasks.length}</span> : null}
          </span>
          {active ? (
            <button type="button" onClick={() => void navigate(`/tasks/new?goal=${encodeURIComponent(goal.id)}`)} style={footerButton(accent.primary)} data-goal-task="">
              <Icon name="add_circle" size={18} color={accent.primary} />
              {t.task}
            </button>
          ) : null}
        </div>
        {goalTasks.length > 0 ? <TaskGroup tasks={goalTasks} /> : null}
      </section>
    </>
  );

  const side = (
    <div style={{ width: mobile ? "100%" : 300, flexShrink: 0, display: "flex", flexDirection: "column", gap: 16 }}>
      <Card style={{ padding: "4px 16px", display: "flex", flexDirection: "column" }}>
        <SideRow label={t.xpEarned}>
          <span data-xp-earned="" style={xpFigure}>
            {xp.earned}
          </span>
        </SideRow>
        {xp.held > 0 ? (
          <>
            <Hairline />
            <SideRow label={t.xpHeld}>
              <span data-xp-held="" style={xpFigure}>
                {xp.held}
              </span>
            </SideRow>
          </>
        ) : null}
        <Hairline />
        <SideRow label={t.spheres}>
          <span style={{ display: "flex", flexWrap: "wrap", justifyContent: "flex-end", gap: 10, fontSize: 13, color: TextColor.secondary }}>
            {[primary, ...secondary].map((s) =>
              s ? (
                <span key={s.id} style={{ display: "inline-flex", alignItems: "center", gap: 6 }}>
                  <Dot color={sphereColour(s.colorKey)} />
                  {s.name}
                </span>
              ) : null,
            )}
          </span>
        </SideRow>
      </Card>
      {goal.deadline ? <DeadlineCard goal={goal} today={today} dayStartHour={dayStartHour} t={t} /> : null}
      {active ? <ToneButton tone={progress.percent >= 100 ? "accent" : "accentTint"} label={t.completeGoal} onPress={completeGoalNow} height={44} data-complete-goal="" /> : null}
      <Card style={{ overflow: "hidden" }}>
        {active ? (
          <>
            <ActionRow label={t.archive} color={accent.primary} onPress={() => setConfirm({ kind: "archive" })} data-archive-goal="" />
            <Hairline />
            <ActionRow label={t.abandon} color={Functional.danger} onPress={() => setConfirm({ kind: "abandon" })} data-abandon-goal="" />
            <Hairline />
          </>
        ) : null}
        <ActionRow label={t.deleteGoal} color={Functional.danger} onPress={() => askDeletion({ kind: "delete-goal" })} data-delete-goal="" />
      </Card>
    </div>
  );

  return (
    <>
      <LargeTitle>{t.barTitle}</LargeTitle>
      <div
        ref={scroll.ref as React.RefObject<HTMLDivElement>}
        onScroll={scroll.onScroll}
        onPointerDown={scroll.onPointerDown}
        onWheel={scroll.onWheel}
        data-screen="goal"
        style={{ flex: 1, height: "100%", overflowY: "auto", background: Surface.canvas, boxSizing: "border-box", padding }}
      >
        <div style={{ maxWidth: ContentMaxWidth, margin: "0 auto", display: "flex", flexDirection: mobile ? "column" : "row", alignItems: "flex-start", gap: mobile ? 24 : 32 }}>
          <div style={{ flex: 1, minWidth: 0, width: mobile ? "100%" : undefined, display: "flex", flexDirection: "column", gap: 24 }}>
            {header}
            {planSection}
          </div>
          {side}
        </div>
        {mobileShell ? <div style={{ height: 8 }} /> : null}
      </div>
      <GoalConfirm confirm={confirm} goal={goal} mode={mode} setMode={setMode} onCancel={() => setConfirm(null)} onConfirm={runConfirm} t={t} />
      <NewStageDialog
        visible={stageDialog}
        onClose={() => setStageDialog(false)}
        onAdd={(title, bonusXp) => {
          // The plan may have gone meanwhile (another device); then nothing is made and the dialog stays.
          const current = shownPlan(goalPlans(actions().plans, goal.id));
          if (!current) return false;
          actions().addStage({ planId: current.id, title, ...(bonusXp > 0 ? { bonusXp } : {}) });
          return true;
        }}
      />
      <NewPlanDialog
        visible={planDialog}
        goalTitle={goal.title}
        name={planName}
        rows={planRows}
        onNameChange={setPlanName}
        onRowsChange={setPlanRows}
        onClose={() => setPlanDialog(false)}
        onCreate={(title, stageTitles) => {
          actions().addPlan({ goalId: goal.id, title, stageTitles });
          setPlanDialog(false);
          setPlanName("");
          setPlanRows([""]);
          showToast(t.planCreated);
        }}
      />
      <EditGoalDialog visible={editOpen} goal={goal} onClose={() => setEditOpen(false)} />
    </>
  );
}

const NO_TASKS: readonly Task[] = [];
const NO_STAGES: readonly Stage[] = [];

/**
 * Task cards drawn with the roadmap: a 1440×900 window shows about eight
 * under the goal's header, a 1100×720 one four. Each card costs a few
 * milliseconds, so a screenful more would only hold the first frame back.
 */
const FIRST_CARDS = 12;
/** Task cards added per frame after it, few enough to keep each frame short. */
const MORE_CARDS = 24;

const xpFigure: React.CSSProperties = { fontSize: 15, fontWeight: 600, color: Functional.xpGold, fontVariantNumeric: "tabular-nums" };

function footerButton(color: string): React.CSSProperties {
  return {
    display: "inline-flex",
    alignItems: "center",
    gap: 6,
    height: 36,
    padding: "0 10px",
    border: 0,
    borderRadius: 8,
    background: "transparent",
    color,
    fontFamily: "inherit",
    fontSize: 14,
    fontWeight: 600,
    cursor: "pointer",
  };
}

function SideRow({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <div style={{ minHeight: 44, display: "flex", alignItems: "center", justifyContent: "space-between", gap: 12 }}>
      <span style={{ fontSize: 14, color: TextColor.secondary }}>{label}</span>
      {children}
    </div>
  );
}

function TaskGroup({ tasks }: { tasks: readonly Task[] }) {
  return (
    <Card style={{ overflow: "hidden" }}>
      {tasks.map((task, i) => (
        <Fragment key={task.id}>
          {i > 0 ? <Hairline inset={52} /> : null}
          <TaskCard task={task} grouped />
        </Fragment>
      ))}
    </Card>
  );
}

function StatusBanner({ goal, t, onRestore, onReactivate }: { goal: Goal; t: GoalText; onRestore: () => void; onReactivate: () => void }) {
  const locale = useAppStore((s) => s.locale);
  const accent = useAccent();
  if (goal.status === "active") return null;
  const completed = goal.status === "completed";
  const text = completed ? t.completedOn(goal.completedAt ? formatDateShort(goal.completedAt, locale) : "") : goal.status === "archived" ? t.archivedBanner : t.abandonedBanner;
  return (
    <>
      <Hairline />
      <div data-goal-banner={goal.status} style={{ display: "flex", alignItems: "center", justifyContent: "space-between", gap: 12 }}>
        <span style={{ fontSize: 14, fontWeight: 500, color: completed ? Functional.success : TextColor.secondary }}>{text}</span>
        <ToneButton
          tone="accentTint"
          height={36}
          label={completed ? t.restore : t.backToActive}
          onPress={completed ? onRestore : onReactivate}
          style={{ color: accent.primary }}
          data-banner-action=""
        />
      </div>
    </>
  );
}

function PlanProgress({ plan, t }: { plan: Plan; t: GoalText }) {
  const locale = useAppStore((s) => s.locale);
  const stages = useAppStore((s) => s.stages);
  const tasks = useAppStore((s) => s.tasks);
  const p = planProgress(plan, stages, tasks, locale);
  if (!p) return null;
  const done = plan.status === "completed" || p.percent >= 100;
  return (
    <div style={{ padding: 14 }} data-plan-progress="">
      <ProgressBar
        percent={p.percent}
        done={done}
        label={<ProgressLabel percent={p.percent} percentColor={done ? Functional.success : TextColor.primary} detail={t.planOf(p.doneCount, p.totalCount)} />}
      />
    </div>
  );
}

const StageRow = memo(function StageRow({
  stage,
  locked,
  tasks,
  shownCount,
  held,
  canAct,
  mobile,
  showTasks,
  menuOpen,
  onToggleMenu,
  onCloseMenu,
  onOpen,
  onClose,
  onAddTask,
  onDelete,
  t,
}: {
  stage: Stage;
  locked: boolean;
  tasks: readonly Task[];
  /** How many of the tasks to draw as cards now (the first ones). */
  shownCount: number;
  held: number;
  canAct: boolean;
  mobile: boolean;
  showTasks: boolean;
  menuOpen: boolean;
  onToggleMenu: () => void;
  onCloseMenu: () => void;
  onOpen: () => void;
  onClose: () => void;
  onAddTask: () => void;
  onDelete: () => void;
  t: GoalText;
}) {
  const locale = useAppStore((s) => s.locale);
  const accent = useAccent();
  const [hover, setHover] = useState(false);
  const completed = stage.status === "completed";
  const progress = stageProgress(stage, tasks, locale);
  const menuRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!menuOpen) return;
    const onClick = (event: MouseEvent) => {
      if (event.target instanceof Element && event.target.closest("[data-stage-menu-host]")) return;
      onCloseMenu();
    };
    // Attached once the opening click has passed, so it does not close the menu it opened.
    const timer = setTimeout(() => window.addEventListener("click", onClick, true), 0);
    return () => {
      clearTimeout(timer);
      window.removeEventListener("click", onClick, true);
    };
  }, [menuOpen, onCloseMenu]);

  const mark = completed ? (
    <Icon name="check_circle" size={18} color={Functional.success} filled />
  ) : (
    <Dot size={12} color={stage.status === "active" ? accent.primary : Border.hover} />
  );
  return (
    <div
      data-stage-row={stage.id}
      data-stage-title={stage.title}
      style={{
        display: "flex",
        flexDirection: "column",
        position: "relative",
        zIndex: menuOpen ? 6 : undefined,
        // Rows out of sight skip layout and paint; an open menu must not be clipped by it.
        contentVisibility: menuOpen ? undefined : "auto",
        containIntrinsicSize: "auto 72px",
      }}
    >
      {/* A locked or closed stage reads quieter by its colours, not by fading the row: faded text falls under 4.5:1. */}
      <div style={{ display: "flex", alignItems: "center", gap: 8, padding: "10px 10px 10px 0" }}>
        <button
          type="button"
          onClick={onOpen}
          onPointerEnter={() => setHover(true)}
          onPointerLeave={() => setHover(false)}
          data-stage-open=""
          style={{
            flex: 1,
            minWidth: 0,
            display: "flex",
            alignItems: "center",
            gap: 12,
            padding: "4px 8px 4px 14px",
            border: 0,
            borderRadius: 8,
            background: hover ? Surface.hover : "transparent",
            textAlign: "left",
            fontFamily: "inherit",
            cursor: "pointer",
          }}
        >
          <span style={{ width: 18, display: "flex", justifyContent: "center", flexShrink: 0 }}>{mark}</span>
          <span style={{ flex: 1, minWidth: 0, display: "flex", flexDirection: "column", gap: 2 }}>
            <span
              style={{
                fontSize: mobile ? 17 : 15,
                lineHeight: 1.3,
                fontWeight: 600,
                color: completed || locked ? TextColor.secondary : TextColor.primary,
                display: "-webkit-box",
                WebkitLineClamp: 2,
                WebkitBoxOrient: "vertical",
                overflow: "hidden",
              }}
            >
              {stage.title}
            </span>
            {locked || stage.deadline ? (
              <span style={{ fontSize: 12, color: TextColor.secondary, display: "flex", gap: 10 }}>
                {locked ? <span>{t.tooEarly}</span> : null}
                {stage.deadline ? <span>{t.due(formatDueDate(stage.deadline, locale))}</span> : null}
              </span>
            ) : null}
          </span>
          {stage.bonusXp > 0 ? (
            <span>
              <XPBadge xp={stage.bonusXp} />
            </span>
          ) : null}
        </button>
        {canAct && !completed ? (
          <div data-stage-menu-host="" ref={menuRef} style={{ position: "relative" }}>
            <RoundIconButton
              icon="more_horiz"
              // One name per stage: three buttons all called "Actions" tell a screen reader nothing.
              label={`${t.actions}: ${stage.title}`}
              aria-expanded={menuOpen}
              data-stage-menu-button=""
              onPress={(e) => {
                e.stopPropagation();
                onToggleMenu();
              }}
            />
            {menuOpen ? (
              <DropdownLayer anchor={menuRef} onClose={onCloseMenu}>
                <RevealView
                  fromY={-4}
                  fromScale={0.98}
                  duration={120}
                  role="menu"
                  data-stage-menu=""
                  style={{
                    position: "absolute",
                    top: 38,
                    right: 0,
                    width: 200,
                    zIndex: 60,
                    padding: "4px 0",
                    background: Surface.elevated,
                    borderRadius: 12,
                    border: `1px solid ${Border.hover}`,
                    boxShadow: "0 2px 6px rgba(0,0,0,0.12), 0 12px 28px rgba(0,0,0,0.16)",
                    overflow: "hidden",
                  }}
                >
                  <ActionRow role="menuitem" height={36} label={t.closeStage} color={TextColor.primary} onPress={onClose} data-menu-close="" />
                  <ActionRow role="menuitem" height={36} label={t.addTask} color={TextColor.primary} onPress={onAddTask} data-menu-add="" />
                  <ActionRow role="menuitem" height={36} label={t.deleteStage} color={Functional.danger} onPress={onDelete} data-menu-delete="" />
                </RevealView>
              </DropdownLayer>
            ) : null}
          </div>
        ) : null}
      </div>
      {progress || held > 0 ? (
        <div style={{ padding: "0 16px 12px 44px", display: "flex", flexDirection: "column", gap: 8 }}>
          {progress ? (
            <ProgressBar
              percent={progress.percent}
              done={completed}
              label={
                <ProgressLabel
                  percent={progress.percent}
                  percentColor={completed ? Functional.success : TextColor.primary}
                  detail={t.stageOf(progress.doneCount, progress.totalCount)}
                />
              }
            />
          ) : null}
          {held > 0 ? (
            <span data-stage-held={held} style={{ fontSize: 13, fontWeight: 500, color: Functional.xpGold }}>
              {t.held} {held} XP
            </span>
          ) : null}
        </div>
      ) : null}
      {showTasks && shownCount > 0 ? <StageCards tasks={tasks} count={shownCount} /> : null}
    </div>
  );
});

/**
 * The first `count` tasks of a stage as cards. Kept apart from the row so
 * that a row drawn again (each batch of cards redraws the roadmap) leaves
 * the cards it already has alone.
 */
const StageCards = memo(function StageCards({ tasks, count }: { tasks: readonly Task[]; count: number }) {
  return (
    <div style={{ display: "flex", flexDirection: "column" }}>
      {tasks.slice(0, count).map((task) => (
        <Fragment key={task.id}>
          <Hairline inset={52} />
          <TaskCard task={task} grouped />
        </Fragment>
      ))}
    </div>
  );
});

function DeadlineCard({ goal, today, dayStartHour, t }: { goal: Goal; today: string; dayStartHour: number; t: GoalText }) {
  const locale = useAppStore((s) => s.locale);
  const deadline = goal.deadline!;
  const left = daysLeft(deadline, today, dayStartHour);
  const share = timeProgress(goal.createdAt, deadline, today, dayStartHour);
  const overdue = left < 0;
  return (
    <Card style={{ padding: 16, display: "flex", flexDirection: "column", gap: 12 }} data-deadline-card="">
      <div style={{ display: "flex", justifyContent: "space-between", alignItems: "baseline", gap: 8 }}>
        <span style={{ fontSize: 14, color: TextColor.secondary }}>{t.deadline}</span>
        <span style={{ fontSize: 15, fontWeight: 600, color: TextColor.primary }}>{formatDueDate(deadline, locale)}</span>
      </div>
      <ProgressBar
        percent={share}
        color={overdue ? Functional.danger : undefined}
        label={
          <span data-days-left={left} style={{ fontSize: 13, color: overdue ? Functional.danger : TextColor.secondary }}>
            {overdue ? t.overdue(-left) : t.remaining(left)}
          </span>
        }
      />
    </Card>
  );
}

function GoalConfirm({
  confirm,
  goal,
  mode,
  setMode,
  onCancel,
  onConfirm,
  t,
}: {
  confirm: Confirm | null;
  goal: Goal;
  mode: DeletionMode;
  setMode: (m: DeletionMode) => void;
  onCancel: () => void;
  onConfirm: () => void;
  t: GoalText;
}) {
  const locale = useAppStore((s) => s.locale);
  const plans = useAppStore((s) => s.plans);
  const stages = useAppStore((s) => s.stages);
  const tasks = useAppStore((s) => s.tasks);
  if (!confirm) return null;
  const common = { visible: true, onCancel, onConfirm, cancelLabel: t.cancel };
  switch (confirm.kind) {
    case "plan-complete":
      return (
        <ConfirmDialog
          {...common}
          cancelLabel={t.later}
          title={t.planCompleteTitle(quoted(confirm.title, locale))}
          text={t.planCompleteText}
          confirmLabel={t.closePlanAndGoal}
          confirmTone="accent"
        />
      );
    case "delete-stage":
      return <ConfirmDialog {...common} title={t.deleteStageTitle(quoted(confirm.title, locale))} text={t.deleteStageText} confirmLabel={t.delete} confirmTone="danger" />;
    case "archive":
      return <ConfirmDialog {...common} title={t.archiveTitle} text={t.archiveText} confirmLabel={t.archive} confirmTone="accent" />;
    case "abandon":
      return <ConfirmDialog {...common} title={t.abandonTitle} text={t.abandonText} confirmLabel={t.abandon} confirmTone="danger" />;
    case "restore":
      return <ConfirmDialog {...common} title={t.restoreTitle} text={t.restoreText(formatXpAmount(goal.bonusXp))} confirmLabel={t.restore} confirmTone="accent" />;
    case "delete-goal":
    case "delete-plan": {
      const forGoal = confirm.kind === "delete-goal";
      const scope = deletionScope({ plans, stages, tasks }, forGoal ? { goalId: goal.id } : { planId: confirm.planId });
      const items = [forGoal ? t.theGoal : t.thePlan];
      if (forGoal && scope.planIds.length > 0) items.push(t.plans(scope.planIds.length));
      if (scope.stageIds.length > 0) items.push(t.stages(scope.stageIds.length));
      return (
        <ConfirmDialog {...common} title={forGoal ? t.deleteGoalTitle : t.deletePlanTitle} text={t.removes(items)} confirmLabel={t.delete} confirmTone="danger">
          {scope.taskIds.length > 0 ? (
            <div data-deletion-mode={mode}>
              <SegmentedPills
                options={[
                  { key: "unlink", label: t.keepTasks },
                  { key: "delete", label: t.alsoDeleteTasks(scope.taskIds.length), color: Functional.danger },
                ]}
                value={mode}
                onChange={(key) => setMode(key as DeletionMode)}
              />
            </div>
          ) : null}
        </ConfirmDialog>
      );
    }
  }
}
