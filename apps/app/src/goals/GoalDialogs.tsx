// The goal screen's form dialogs: a new stage for the shown plan, a new plan
// with its first stages, and the goal's own edit form.
import { useEffect, useLayoutEffect, useRef, useState } from "react";

import { CoachTarget } from "@/components/coach";
import { SegmentedPills } from "@/components/controls";
import { DeadlineField } from "@/components/date-entry";
import { Dialog } from "@/components/Dialog";
import { FieldLabel, SpherePicker } from "@/components/fields";
import { Icon } from "@/components/Icon";
import { DIFFICULTY_LABELS, DIFFICULTY_LEVELS } from "@/lib/domain";
import { hasDom } from "@/lib/platform";
import { STAGE_METHOD } from "@/onboarding";
import { useAppStore } from "@/store";
import { Difficulty, TextColor, Typography } from "@/theme";
import type { DifficultyLevel, Goal } from "@/types/records";

import { deadlineText, enterInRow, parseBonus, parseNoonDeadline, removeRow, stageTitles } from "./rules";
import { GOAL_TEXT } from "./texts";
import { inputStyle, monoInputStyle, RoundIconButton, SphereChip, sphereColour, textAreaStyle, ToneButton, useAccent } from "./ui";
import { TITLE_MAX } from "@/rules/limits";

function useWindowHeight(): number {
  return hasDom ? window.innerHeight : 720;
}

/** A multi-line input that grows with its text where there is a DOM. */
export function GrowingTextArea({
  value,
  onChange,
  placeholder,
  minHeight,
  ...rest
}: { value: string; onChange: (v: string) => void; placeholder: string; minHeight: number } & Omit<React.TextareaHTMLAttributes<HTMLTextAreaElement>, "onChange" | "value">) {
  const ref = useRef<HTMLTextAreaElement>(null);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el || !hasDom) return;
    el.style.height = "auto";
    el.style.height = `${Math.max(minHeight, el.scrollHeight)}px`;
  }, [value, minHeight]);
  return <textarea ref={ref} {...rest} rows={1} value={value} placeholder={placeholder} onChange={(e) => onChange(e.target.value)} style={{ ...textAreaStyle, minHeight }} />;
}

// ---------------------------------------------------------------- new stage

export function NewStageDialog({ visible, onClose, onAdd }: { visible: boolean; onClose: () => void; onAdd: (title: string, bonusXp: number) => boolean }) {
  const locale = useAppStore((s) => s.locale);
  const t = GOAL_TEXT[locale];
  const method = STAGE_METHOD[locale];
  const [name, setName] = useState("");
  const [bonus, setBonus] = useState("");
  // Every way of closing empties the form.
  useEffect(() => {
    if (!visible) {
      setName("");
      setBonus("");
    }
  }, [visible]);
  const valid = name.trim() !== "";
  const submit = () => {
    if (!valid) return;
    if (onAdd(name.trim(), parseBonus(bonus))) onClose();
  };
  const onEnter = (e: React.KeyboardEvent) => {
    if (e.key === "Enter" && !e.nativeEvent.isComposing) {
      e.preventDefault();
      submit();
    }
  };
  return (
    <Dialog visible={visible} onDismiss={onClose} sheet label={t.newStage}>
      <div data-new-stage-dialog="" style={{ ...Typography.h2, color: TextColor.primary }}>
        {t.newStage}
      </div>
      <CoachTarget<HTMLDivElement> id="stageForm.title" enabled={visible}>
        {(ref) => (
          <div ref={ref} style={{ display: "flex", flexDirection: "column", gap: 8 }}>
            <FieldLabel label={t.name} required hint={method.hint} />
            <input
              autoFocus
              data-autofocus=""
              data-stage-name=""
              maxLength={TITLE_MAX}
              value={name}
              placeholder={method.placeholder}
              onChange={(e) => setName(e.target.value)}
              onKeyDown={onEnter}
              style={inputStyle}
            />
          </div>
        )}
      </CoachTarget>
      <div style={{ display: "flex", flexDirection: "column", gap: 8 }}>
        <FieldLabel label={t.bonusXp} optional hint={t.bonusXpHint} help="bonusXp" xpGuide />
        <input data-stage-bonus="" inputMode="numeric" value={bonus} placeholder="0" onChange={(e) => setBonus(e.target.value)} onKeyDown={onEnter} style={monoInputStyle} />
      </div>
      <div style={{ display: "flex", gap: 10 }}>
        <ToneButton tone="neutral" label={t.cancel} onPress={onClose} style={{ flex: 1 }} />
        <CoachTarget<HTMLButtonElement> id="stageForm.save" enabled={visible}>
          {(ref) => <ToneButton ref={ref} tone="accent" label={t.add} onPress={submit} disabled={!valid} style={{ flex: 1 }} data-stage-add="" />}
        </CoachTarget>
      </div>
    </Dialog>
  );
}

// ---------------------------------------------------------------- new plan

export function NewPlanDialog({
  visible,
  goalTitle,
  name,
  rows,
  onNameChange,
  onRowsChange,
  onClose,
  onCreate,
}: {
  visible: boolean;
  goalTitle: string;
  name: string;
  rows: string[];
  onNameChange: (v: string) => void;
  onRowsChange: (rows: string[]) => void;
  onClose: () => void;
  onCreate: (title: string, stageTitles: string[]) => void;
}) {
  const locale = useAppStore((s) => s.locale);
  const accent = useAccent();
  const t = GOAL_TEXT[locale];
  const method = STAGE_METHOD[locale];
  const height = useWindowHeight();
  const [scroller, setScroller] = useState<HTMLDivElement | null>(null);
  const focusNext = useRef<number | null>(null);
  const inputs = useRef<Array<HTMLInputElement | null>>([]);
  useEffect(() => {
    const i = focusNext.current;
    if (i !== null) {
      focusNext.current = null;
      inputs.current[i]?.focus();
    }
  }, [rows]);
  const append = (next: string[]) => {
    if (next.length >= 2) focusNext.current = next.length - 1;
    onRowsChange(next);
  };
  const create = () => {
    const title = name.trim() || t.defaultPlanTitle(goalTitle);
    onCreate(title, stageTitles(rows));
  };
  return (
    <Dialog visible={visible} onDismiss={onClose} sheet maxWidth={440} maxHeight={Math.round(height * 0.9)} label={t.newPlan}>
      <div
        ref={setScroller}
        data-new-plan-dialog=""
        style={{ maxHeight: Math.round(height * 0.9), overflowY: "auto", padding: 24, boxSizing: "border-box", display: "flex", flexDirection: "column", gap: 16 }}
      >
        <div style={{ ...Typography.h1, color: TextColor.primary }}>{t.newPlan}</div>
        <div style={{ display: "flex", flexDirection: "column", gap: 8 }}>
          <FieldLabel label={t.name} optional />
          <input data-plan-name="" maxLength={TITLE_MAX} value={name} placeholder={t.defaultPlanTitle(goalTitle)} onChange={(e) => onNameChange(e.target.value)} style={inputStyle} />
        </div>
        <CoachTarget<HTMLDivElement> id="stageForm.title" enabled={visible} scrollContainer={scroller}>
          {(ref) => (
            <div ref={ref} style={{ display: "flex", flexDirection: "column", gap: 8 }}>
              <FieldLabel label={t.stagesField} optional hint={method.hint} />
              {rows.map((row, i) => (
                <div key={i} style={{ display: "flex", alignItems: "center", gap: 8 }}>
                  <input
                    ref={(el) => {
                      inputs.current[i] = el;
                    }}
                    data-plan-stage-row={i}
                    maxLength={TITLE_MAX}
                    aria-label={t.stageN(i + 1)}
                    value={row}
                    placeholder={i === 0 ? method.placeholder : t.stage}
                    onChange={(e) => onRowsChange(rows.map((r, j) => (j === i ? e.target.value : r)))}
                    onKeyDown={(e) => {
                      if (e.key !== "Enter" || e.nativeEvent.isComposing) return;
                      e.preventDefault();
                      const next = enterInRow(rows, i);
                      if (next) append(next);
                    }}
                    style={{ ...inputStyle, flex: 1 }}
                  />
                  <RoundIconButton icon="close" iconSize={12} label={t.removeStageRow} onPress={() => onRowsChange(removeRow(rows, i))} />
                </div>
              ))}
              <button
                type="button"
                onClick={() => append([...rows, ""])}
                style={{
                  alignSelf: "flex-start",
                  display: "inline-flex",
                  alignItems: "center",
                  gap: 6,
                  height: 36,
                  padding: "0 6px",
                  border: 0,
                  background: "transparent",
                  color: accent.primary,
                  fontFamily: "inherit",
                  fontSize: 14,
                  fontWeight: 600,
                  cursor: "pointer",
                }}
              >
                <Icon name="add_circle" size={18} color={accent.primary} />
                {t.stage}
              </button>
            </div>
          )}
        </CoachTarget>
        <div style={{ display: "flex", gap: 10 }}>
          <ToneButton tone="neutral" label={t.cancel} onPress={onClose} style={{ flex: 1 }} />
          <CoachTarget<HTMLButtonElement> id="stageForm.save" enabled={visible} scrollContainer={scroller}>
            {(ref) => <ToneButton ref={ref} tone="accent" label={t.createPlan} onPress={create} style={{ flex: 1 }} data-plan-create="" />}
          </CoachTarget>
        </div>
      </div>
    </Dialog>
  );
}

// ---------------------------------------------------------------- edit goal

type EditForm = {
  title: string;
  description: string;
  primary: string;
  extra: string[];
  difficulty: DifficultyLevel;
  dated: boolean;
  deadline: string;
  bonus: string;
};

function formOf(goal: Goal): EditForm {
  return {
    title: goal.title,
    description: goal.description ?? "",
    primary: goal.primarySphereId,
    extra: [...goal.secondarySphereIds],
    difficulty: goal.difficulty,
    dated: !!goal.deadline,
    deadline: deadlineText(goal.deadline),
    bonus: String(goal.bonusXp),
  };
}

export function EditGoalDialog({ visible, goal, onClose }: { visible: boolean; goal: Goal; onClose: () => void }) {
  const locale = useAppStore((s) => s.locale);
  const spheres = useAppStore((s) => s.spheres);
  const t = GOAL_TEXT[locale];
  const height = useWindowHeight();
  const [form, setForm] = useState<EditForm>(() => formOf(goal));
  const [sphereOpen, setSphereOpen] = useState(false);
  const [pickerOpen, setPickerOpen] = useState(false);
  const [scroller, setScroller] = useState<HTMLDivElement | null>(null);
  // Each opening starts from the goal as stored; unsaved edits of an earlier opening are gone.
  const wasVisible = useRef(false);
  useEffect(() => {
    if (visible && !wasVisible.current) setForm(formOf(goal));
    wasVisible.current = visible;
  }, [visible, goal]);

  const set = <K extends keyof EditForm>(key: K, value: EditForm[K]) => setForm((f) => ({ ...f, [key]: value }));
  const offered = spheres.filter((s) => !s.isArchived);
  const parsed = form.dated ? parseNoonDeadline(form.deadline) : null;
  const invalid = form.dated && parsed === null;
  const savable = form.title.trim() !== "" && !invalid;

  const save = () => {
    const current = useAppStore.getState().goals.find((g) => g.id === goal.id);
    if (!current || !savable || !form.primary) return;
    useAppStore.getState().updateGoal(goal.id, {
      title: form.title.trim(),
      description: form.description.trim() || null,
      primarySphereId: form.primary,
      secondarySphereIds: form.extra,
      difficulty: form.difficulty,
      deadline: form.dated ? parsed : null,
      bonusXp: parseBonus(form.bonus),
    });
    onClose();
  };

  return (
    <Dialog visible={visible} onDismiss={onClose} sheet maxWidth={440} maxHeight={Math.round(height * 0.9)} label={t.editGoalTitle}>
      <div
        ref={setScroller}
        data-edit-goal-dialog=""
        style={{ maxHeight: Math.round(height * 0.9), overflowY: "auto", padding: 24, boxSizing: "border-box", display: "flex", flexDirection: "column", gap: 16 }}
      >
        <div style={{ ...Typography.h1, color: TextColor.primary }}>{t.editGoalTitle}</div>
        <CoachTarget<HTMLDivElement> id="goalEdit.title" enabled={visible} scrollContainer={scroller}>
          {(ref) => (
            <div ref={ref} style={{ display: "flex", flexDirection: "column", gap: 8 }}>
              <FieldLabel label={t.name} required />
              <input autoFocus data-autofocus="" data-edit-title="" maxLength={TITLE_MAX} value={form.title} onChange={(e) => set("title", e.target.value)} style={inputStyle} />
            </div>
          )}
        </CoachTarget>
        <div style={{ display: "flex", flexDirection: "column", gap: 8 }}>
          <FieldLabel label={t.description} optional />
          <GrowingTextArea data-edit-description="" value={form.description} onChange={(v) => set("description", v)} placeholder={t.descriptionPlaceholder} minHeight={44} />
        </div>
        <div style={{ ...inputStyle, height: undefined, padding: 0 }}>
          <SpherePicker
            label={t.sphere}
            spheres={offered}
            selectedId={spheres.some((s) => s.id === form.primary) ? form.primary : null}
            onSelect={(id) => setForm((f) => ({ ...f, primary: id, extra: f.extra.filter((x) => x !== id) }))}
            open={sphereOpen}
            onOpenChange={setSphereOpen}
          />
        </div>
        {offered.length > 1 ? (
          <div style={{ display: "flex", flexDirection: "column", gap: 8 }}>
            <FieldLabel label={t.extraSpheres} optional />
            <div style={{ display: "flex", flexWrap: "wrap", gap: 8 }}>
              {offered
                .filter((s) => s.id !== form.primary)
                .map((s) => (
                  <SphereChip
                    key={s.id}
                    label={s.name}
                    color={sphereColour(s.colorKey)}
                    selected={form.extra.includes(s.id)}
                    onPress={() => set("extra", form.extra.includes(s.id) ? form.extra.filter((x) => x !== s.id) : [...form.extra, s.id])}
                  />
                ))}
            </div>
          </div>
        ) : null}
        <div style={{ display: "flex", flexDirection: "column", gap: 8 }}>
          <FieldLabel label={t.difficulty} />
          <SegmentedPills
            options={DIFFICULTY_LEVELS.map((d) => ({ key: d, label: DIFFICULTY_LABELS[locale][d], color: Difficulty[d] }))}
            value={form.difficulty}
            onChange={(key) => set("difficulty", key as DifficultyLevel)}
          />
        </div>
        <div style={{ display: "flex", flexDirection: "column", gap: 8, position: "relative", zIndex: pickerOpen ? 10 : undefined }}>
          <FieldLabel label={t.deadline} optional />
          <DeadlineField
            dated={form.dated}
            onDatedChange={(dated) => setForm((f) => ({ ...f, dated, deadline: dated ? f.deadline : "" }))}
            value={form.deadline}
            onChangeText={(v) => set("deadline", v)}
            onOpenChange={setPickerOpen}
            invalid={invalid}
          />
        </div>
        <div style={{ display: "flex", flexDirection: "column", gap: 8 }}>
          <FieldLabel label={t.bonusXp} optional help="bonusXp" xpGuide />
          <input data-edit-bonus="" inputMode="numeric" value={form.bonus} onChange={(e) => set("bonus", e.target.value)} style={monoInputStyle} />
          <span style={{ ...Typography.caption, color: TextColor.muted }}>{t.bonusXpHint}</span>
        </div>
        <div style={{ display: "flex", gap: 10 }}>
          <ToneButton tone="neutral" label={t.cancel} onPress={onClose} style={{ flex: 1 }} />
          <CoachTarget<HTMLButtonElement> id="goalEdit.save" enabled={visible} scrollContainer={scroller}>
            {(ref) => <ToneButton ref={ref} tone="accent" label={t.save} onPress={save} disabled={!savable} style={{ flex: 1 }} data-edit-save="" />}
          </CoachTarget>
        </div>
      </div>
    </Dialog>
  );
}
