// One stage of a goal's plan: its marks and progress, its tasks, and closing,
// editing and deleting it. A stage reached under another goal is not found.
import { Fragment, useEffect, useMemo, useState } from "react";
import { useNavigate, useParams } from "react-router";

import { DateField } from "@/components/date-entry";
import { Dialog } from "@/components/Dialog";
import { EmptyState, NotFound } from "@/components/EmptyState";
import { FieldLabel } from "@/components/fields";
import { LargeTitle } from "@/components/PageHeader";
import { useScrollMemory } from "@/components/lists";
import { ProgressBar, ProgressLabel, XPBadge } from "@/components/progress-widgets";
import { TaskCard } from "@/components/task-card";
import { useToast } from "@/chrome";
import { formatDueDate } from "@/lib/texts";
import { STAGE_METHOD } from "@/onboarding";
import { findStageInGoal, isStageUnlocked, stageProgress } from "@/rules/progress";
import { useAppStore } from "@/store";
import { stageClosedText } from "@/tasks";
import { ContentMaxWidth, Functional, Surface, TextColor, Typography } from "@/theme";
import type { Goal, Stage } from "@/types/records";

import { GrowingTextArea } from "./GoalDialogs";
import { deadlineText, orderTasks, parseBonus, parseNoonDeadline, stagesOfPlan } from "./rules";
import { STAGE_TEXT, type StageText } from "./texts";
import { ActionRow, Card, ConfirmDialog, Hairline, inputStyle, monoInputStyle, RoundIconButton, ToneButton, useAccent, usePageInsets } from "./ui";
import { TITLE_MAX } from "@/rules/limits";

const firstParam = (v: string | string[] | undefined) => (Array.isArray(v) ? v[0] : v) ?? "";

export default function StageScreen() {
  const params = useParams();
  const goalId = firstParam(params.id);
  const stageId = firstParam(params.stageId);
  const locale = useAppStore((s) => s.locale);
  const goal = useAppStore((s) => s.goals.find((g) => g.id === goalId));
  const stages = useAppStore((s) => s.stages);
  const plans = useAppStore((s) => s.plans);
  const stage = goal ? findStageInGoal(stages, plans, goalId, stageId) : null;
  const t = STAGE_TEXT[locale];
  if (!goal || !stage) {
    return (
      <>
        <LargeTitle>{t.barTitle}</LargeTitle>
        <NotFound title={t.stageNotFound} fallback={goal ? `/goals/${goal.id}` : "/goals"} />
      </>
    );
  }
  return <StageDetail key={stage.id} goal={goal} stage={stage} />;
}

function StageDetail({ goal, stage }: { goal: Goal; stage: Stage }) {
  const locale = useAppStore((s) => s.locale);
  const allStages = useAppStore((s) => s.stages);
  const allTasks = useAppStore((s) => s.tasks);
  const navigate = useNavigate();
  const showToast = useToast((s) => s.showToast);
  const accent = useAccent();
  const { padding, mobile } = usePageInsets();
  const scroll = useScrollMemory();
  const t = STAGE_TEXT[locale];
  const method = STAGE_METHOD[locale];

  const siblings = useMemo(() => stagesOfPlan(allStages, stage.planId), [allStages, stage.planId]);
  const tasks = useMemo(() => orderTasks(allTasks.filter((x) => x.stageId === stage.id && x.status !== "archived")), [allTasks, stage.id]);
  const progress = stageProgress(stage, allTasks, locale);
  const completed = stage.status === "completed";
  const locked = stage.gating === "sequential" && !isStageUnlocked(stage, siblings);
  const mayAct = goal.status === "active" && !completed;
  const ready = !completed && (progress?.percent ?? 0) >= 100;

  const [deleting, setDeleting] = useState(false);
  const [editing, setEditing] = useState(false);

  const addTask = () => void navigate(`/tasks/new?stage=${encodeURIComponent(stage.id)}`);
  const close = () => {
    const result = useAppStore.getState().completeStage(stage.id);
    if (!result) return;
    showToast(stageClosedText(result, { escrow: t.stageClosedEscrow, bonus: t.stageClosedBonus, plain: t.stageClosed }));
  };

  const marks = [
    completed ? (
      <span key="c" style={{ color: Functional.success, fontWeight: 600 }}>
        {t.completed}
      </span>
    ) : null,
    locked ? <span key="l">{t.tooEarly}</span> : null,
    stage.deadline ? <span key="d">{t.due(formatDueDate(stage.deadline, locale))}</span> : null,
    stage.bonusXp > 0 ? <XPBadge key="x" xp={stage.bonusXp} /> : null,
  ].filter((m) => m !== null);

  const header = (
    <Card style={{ padding: 14, display: "flex", flexDirection: "column", gap: 12 }} data-stage-header="">
      <div style={{ display: "flex", alignItems: "flex-start", gap: 12 }}>
        <div style={{ flex: 1, minWidth: 0, display: "flex", flexDirection: "column", gap: 6 }}>
          <h1 style={{ ...Typography.h1, ...(mobile ? { fontSize: 20, lineHeight: "25px" } : null), margin: 0, color: TextColor.primary, overflowWrap: "anywhere" }}>{stage.title}</h1>
          {stage.description ? <div style={{ ...Typography.body, color: TextColor.secondary, userSelect: "text", whiteSpace: "pre-wrap" }}>{stage.description}</div> : null}
        </div>
        <RoundIconButton icon="edit" label={t.editStage} color={accent.primary} onPress={() => setEditing(true)} data-edit-stage="" />
      </div>
      {marks.length ? <div style={{ display: "flex", flexWrap: "wrap", alignItems: "center", gap: 12, fontSize: 13, color: TextColor.secondary }}>{marks}</div> : null}
      {progress ? (
        <ProgressBar
          percent={progress.percent}
          done={completed}
          label={<ProgressLabel size="lg" percent={progress.percent} percentColor={completed ? Functional.success : TextColor.primary} detail={t.ofTasks(progress.doneCount, progress.totalCount)} />}
        />
      ) : null}
    </Card>
  );

  const list =
    tasks.length > 0 ? (
      <Card style={{ overflow: "hidden" }} data-stage-tasks="">
        {tasks.map((task, i) => (
          <Fragment key={task.id}>
            {i > 0 ? <Hairline inset={52} /> : null}
            <TaskCard task={task} grouped />
          </Fragment>
        ))}
      </Card>
    ) : (
      <Card>
        <EmptyState icon="checklist" title={t.noTasksTitle} subtitle={method.emptyStage} actionLabel={mayAct ? t.addTask : undefined} onAction={mayAct ? addTask : undefined} accent={accent.primary} />
      </Card>
    );

  return (
    <>
      <LargeTitle>{t.barTitle}</LargeTitle>
      <div
        ref={scroll.ref as React.RefObject<HTMLDivElement>}
        onScroll={scroll.onScroll}
        onPointerDown={scroll.onPointerDown}
        onWheel={scroll.onWheel}
        data-screen="stage"
        style={{ flex: 1, height: "100%", overflowY: "auto", background: Surface.canvas, boxSizing: "border-box", padding }}
      >
        <div style={{ maxWidth: ContentMaxWidth, margin: "0 auto", display: "flex", flexDirection: mobile ? "column" : "row", alignItems: "flex-start", gap: mobile ? 24 : 32 }}>
          <div style={{ flex: 1, minWidth: 0, width: mobile ? "100%" : undefined, display: "flex", flexDirection: "column", gap: mobile ? 20 : 24 }}>
            {header}
            {list}
          </div>
          {mayAct ? (
            <div style={{ width: mobile ? "100%" : 300, flexShrink: 0, display: "flex", flexDirection: "column", gap: 16 }}>
              {ready ? (
                <div data-ready-note="" style={{ ...Typography.small, color: TextColor.secondary }}>
                  {t.readyToClose}
                </div>
              ) : null}
              <ToneButton tone={ready ? "accent" : "accentTint"} height={44} label={t.closeStage} onPress={close} data-close-stage="" />
              <Card style={{ overflow: "hidden" }}>
                <ActionRow label={t.addTask} color={accent.primary} onPress={addTask} data-stage-add-task="" />
                <Hairline />
                <ActionRow label={t.deleteStage} color={Functional.danger} onPress={() => setDeleting(true)} data-delete-stage="" />
              </Card>
            </div>
          ) : null}
        </div>
      </div>
      <ConfirmDialog
        visible={deleting}
        title={t.deleteStageTitle}
        text={t.deleteStageSubtitle}
        cancelLabel={t.cancel}
        confirmLabel={t.delete}
        confirmTone="danger"
        onCancel={() => setDeleting(false)}
        onConfirm={() => {
          useAppStore.getState().deleteStage(stage.id, "unlink");
          void navigate(`/goals/${goal.id}`, { replace: true });
        }}
      />
      <EditStageDialog visible={editing} stage={stage} t={t} onClose={() => setEditing(false)} />
    </>
  );
}

function EditStageDialog({ visible, stage, t, onClose }: { visible: boolean; stage: Stage; t: StageText; onClose: () => void }) {
  const [name, setName] = useState(stage.title);
  const [description, setDescription] = useState(stage.description ?? "");
  const [deadline, setDeadline] = useState(deadlineText(stage.deadline));
  const [bonus, setBonus] = useState(String(stage.bonusXp));
  const [pickerOpen, setPickerOpen] = useState(false);
  useEffect(() => {
    if (!visible) return;
    setName(stage.title);
    setDescription(stage.description ?? "");
    setDeadline(deadlineText(stage.deadline));
    setBonus(String(stage.bonusXp));
    // Loaded once per opening; later store changes do not overwrite what is typed.
  }, [visible]);
  const valid = name.trim() !== "";
  const save = () => {
    if (!valid) return;
    useAppStore.getState().updateStage(stage.id, {
      title: name.trim(),
      description: description.trim() || null,
      deadline: parseNoonDeadline(deadline),
      bonusXp: parseBonus(bonus),
    });
    onClose();
  };
  return (
    <Dialog visible={visible} onDismiss={onClose} sheet label={t.editStage}>
      <div data-edit-stage-dialog="" style={{ ...Typography.h2, color: TextColor.primary }}>
        {t.editStage}
      </div>
      <div style={{ display: "flex", flexDirection: "column", gap: 8 }}>
        <FieldLabel label={t.name} required />
        <input autoFocus data-autofocus="" data-edit-stage-name="" maxLength={TITLE_MAX} value={name} onChange={(e) => setName(e.target.value)} style={inputStyle} />
      </div>
      <div style={{ display: "flex", flexDirection: "column", gap: 8 }}>
        <FieldLabel label={t.description} optional />
        <GrowingTextArea value={description} onChange={setDescription} placeholder={t.descriptionPlaceholder} minHeight={60} />
      </div>
      <div style={{ display: "flex", alignItems: "flex-end", gap: 12 }}>
        <div style={{ flex: 1, minWidth: 0, display: "flex", flexDirection: "column", gap: 8, position: "relative", zIndex: pickerOpen ? 10 : undefined }}>
          <FieldLabel label={t.deadline} optional />
          <DateField value={deadline} onChangeText={setDeadline} onOpenChange={setPickerOpen} />
        </div>
        <div style={{ flex: 1, minWidth: 0, display: "flex", flexDirection: "column", gap: 8 }}>
          <FieldLabel label={t.bonusXp} optional hint={t.bonusXpHint} help="bonusXp" xpGuide />
          <input data-edit-stage-bonus="" inputMode="numeric" value={bonus} onChange={(e) => setBonus(e.target.value)} style={monoInputStyle} />
        </div>
      </div>
      <div style={{ display: "flex", gap: 10 }}>
        <ToneButton tone="neutral" label={t.cancel} onPress={onClose} style={{ flex: 1 }} />
        <ToneButton tone="accent" label={t.save} onPress={save} disabled={!valid} style={{ flex: 1 }} data-edit-stage-save="" />
      </div>
    </Dialog>
  );
}
