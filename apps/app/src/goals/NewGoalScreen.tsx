// The goal creation form, drawn over the screen it was opened from: name,
// spheres, difficulty, deadline, bonus, the first stages of a plan, and the
// goal check that advises as the user types. Saving leads on to the goal's
// first task.
import { motion } from "motion/react";
import { useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router";

import { useCloseRequest } from "@/components/close-request";
import { FormFooter, keepKeyboardFocusInView } from "@/components/form-footer";
import { useCoachTarget } from "@/components/coach";
import { SegmentedPills, Toggle } from "@/components/controls";
import { DeadlineField } from "@/components/date-entry";
import { CheckList, FieldLabel, SpherePicker } from "@/components/fields";
import { Icon } from "@/components/Icon";
import { RevealView } from "@/components/Reveal";
import { useBreakpoint } from "@/components/use-breakpoint";
import { DIFFICULTY_LABELS, DIFFICULTY_LEVELS } from "@/lib/domain";
import { STAGE_METHOD } from "@/onboarding";
import { useAppStore } from "@/store";
import { Border, Difficulty, OverlaySurface, Scrim, Surface, TextColor, Typography } from "@/theme";
import type { DifficultyLevel } from "@/types/records";

import { GrowingTextArea } from "./GoalDialogs";
import { checkGoal, goalCheckVerdict, toggleConfirmed } from "./goal-check";
import { enterInRow, parseBonus, parseNoonDeadline, removeRow, stageTitles } from "./rules";
import { NEW_GOAL_TEXT } from "./texts";
import { Card, Hairline, inputStyle, monoInputStyle, SphereChip, sphereColour, ToneButton, useAccent } from "./ui";
import { TITLE_MAX } from "@/rules/limits";

const TONE = { ready: "good", sharpen: "fair", vague: "weak" } as const;

/** Whether the form holds anything typed; choices alone do not count. */
export function hasTyped(form: { title: string; description: string; deadline: string; bonus: string; rows: readonly string[] }): boolean {
  return [form.title, form.description, form.deadline, form.bonus].some((v) => v.trim() !== "") || form.rows.some((r) => r.trim() !== "");
}

export default function NewGoalScreen() {
  const locale = useAppStore((s) => s.locale);
  const spheres = useAppStore((s) => s.spheres);
  const navigate = useNavigate();
  const accent = useAccent();
  const { width, isMobile } = useBreakpoint();
  const mobile = width > 0 && isMobile;
  const t = NEW_GOAL_TEXT[locale];
  const method = STAGE_METHOD[locale];
  const offered = spheres.filter((s) => !s.isArchived);

  const [title, setTitle] = useState("");
  const [description, setDescription] = useState("");
  const [primary, setPrimary] = useState(() => useAppStore.getState().spheres.find((s) => !s.isArchived)?.id ?? "");
  const [sphereOpen, setSphereOpen] = useState(false);
  const [extra, setExtra] = useState<string[]>([]);
  const [difficulty, setDifficulty] = useState<DifficultyLevel>("medium");
  const [deadline, setDeadline] = useState("");
  const [dated, setDated] = useState(false);
  const [bonus, setBonus] = useState("");
  const [createPlan, setCreatePlan] = useState(true);
  const [rows, setRows] = useState<string[]>([""]);
  const [discardOpen, setDiscardOpen] = useState(false);
  const [pickerOpen, setPickerOpen] = useState(false);
  const [confirmed, setConfirmed] = useState<string[]>([]);
  const [scroller, setScroller] = useState<HTMLDivElement | null>(null);

  const titleRef = useCoachTarget<HTMLDivElement>("goalForm.title", true, scroller);
  const deadlineRef = useCoachTarget<HTMLDivElement>("goalForm.deadline", true, scroller);
  const stagesRef = useCoachTarget<HTMLDivElement>("goalForm.stages", true, scroller);
  const checkRef = useCoachTarget<HTMLDivElement>("goalForm.check", true, scroller);
  const saveRef = useCoachTarget<HTMLButtonElement>("goalForm.save", true);

  const focusRow = useRef<number | null>(null);
  const rowInputs = useRef<Array<HTMLInputElement | null>>([]);
  useEffect(() => {
    const i = focusRow.current;
    if (i !== null) {
      focusRow.current = null;
      rowInputs.current[i]?.focus();
    }
  }, [rows]);

  const parsedDeadline = parseNoonDeadline(deadline);
  const invalidDeadline = dated && parsedDeadline === null;
  const valid = title.trim() !== "" && primary !== "" && !invalidDeadline;
  const filledStages = stageTitles(rows).length;
  const items = checkGoal({ title, description, hasDeadline: parsedDeadline !== null, stageCount: createPlan ? filledStages : 0, confirmed });
  const verdict = goalCheckVerdict(items);

  const leave = () => {
    const idx = (window.history.state as { idx?: number } | null)?.idx ?? 0;
    if (idx > 0) void navigate(-1);
    else void navigate("/goals", { replace: true });
  };
  const cancel = () => {
    if (hasTyped({ title, description, deadline, bonus, rows })) setDiscardOpen(true);
    else leave();
  };
  // The discard question is drawn inside this layer, so Escape answers it first.
  useCloseRequest(() => (discardOpen ? setDiscardOpen(false) : cancel()));
  const save = () => {
    if (!valid) return;
    const goal = useAppStore.getState().addGoal({
      title: title.trim(),
      description: description.trim() || undefined,
      primarySphereId: primary,
      secondarySphereIds: extra,
      difficulty,
      deadline: parsedDeadline ?? undefined,
      bonusXp: parseBonus(bonus),
      createPlan,
      ...(createPlan ? { planStages: stageTitles(rows) } : {}),
    });
    void navigate(`/tasks/new?firstFor=${encodeURIComponent(goal.id)}`, { replace: true });
  };
  const appendRow = (next: string[]) => {
    if (next.length >= 2) focusRow.current = next.length - 1;
    setRows(next);
  };

  const group = (children: React.ReactNode, extraStyle?: React.CSSProperties) => (
    <Card style={{ background: Surface.card, display: "flex", flexDirection: "column", ...extraStyle }}>{children}</Card>
  );

  return (
    <div data-screen="new-goal" style={{ position: "absolute", inset: 0 }}>
      <RevealView style={{ position: "absolute", inset: 0, background: Scrim }} onClick={cancel} data-new-goal-scrim="" />
      <div
        style={{
          position: "absolute",
          inset: 0,
          display: "flex",
          justifyContent: "center",
          alignItems: mobile ? "flex-start" : "center",
          padding: mobile ? "64px 12px 12px" : "0 16px",
          pointerEvents: "none",
        }}
      >
        <RevealView
          fromScale={0.94}
          fromOpacity={0}
          role="dialog"
          aria-modal="true"
          aria-label={t.newGoal}
          data-new-goal-card=""
          style={{
            ...OverlaySurface,
            pointerEvents: "auto",
            background: Surface.canvas,
            width: "100%",
            maxWidth: 560,
            maxHeight: "90%",
            boxSizing: "border-box",
            padding: 20,
            display: "flex",
            flexDirection: "column",
            gap: 16,
          }}
        >
          <div style={{ display: "flex", alignItems: "center", justifyContent: "space-between" }}>
            <span style={{ ...Typography.h1, color: TextColor.primary }}>{t.newGoal}</span>
            <button
              type="button"
              aria-label={t.cancel}
              onClick={cancel}
              style={{
                width: 30,
                height: 30,
                borderRadius: 15,
                border: 0,
                background: Surface.hover,
                display: "flex",
                alignItems: "center",
                justifyContent: "center",
                cursor: "pointer",
              }}
            >
              <Icon name="close" size={16} color={TextColor.secondary} />
            </button>
          </div>
          <div
            onFocus={keepKeyboardFocusInView}
            ref={setScroller}
            style={{ flex: 1, minHeight: 0, overflowY: "auto", display: "flex", flexDirection: "column", gap: 16, margin: "0 -4px", padding: "0 4px" }}
          >
            {group(
              <>
                <div ref={titleRef} style={{ padding: "12px 14px", display: "flex", flexDirection: "column", gap: 8 }}>
                  <FieldLabel label={t.name} required />
                  <input
                    autoFocus
                    data-autofocus=""
                    data-goal-title=""
                    maxLength={TITLE_MAX}
                    value={title}
                    placeholder={t.namePlaceholder}
                    onChange={(e) => setTitle(e.target.value)}
                    style={inputStyle}
                  />
                </div>
                <Hairline />
                <div style={{ padding: "12px 14px", display: "flex", flexDirection: "column", gap: 8 }}>
                  <FieldLabel label={t.description} optional />
                  <GrowingTextArea data-goal-description="" value={description} onChange={setDescription} placeholder={t.descriptionPlaceholder} minHeight={54} />
                </div>
              </>,
            )}
            {group(
              <>
                <SpherePicker
                  label={t.sphere}
                  spheres={offered}
                  selectedId={primary || null}
                  onSelect={(id) => {
                    setPrimary(id);
                    setExtra((cur) => cur.filter((x) => x !== id));
                  }}
                  open={sphereOpen}
                  onOpenChange={setSphereOpen}
                />
                {offered.length > 1 ? (
                  <>
                    <Hairline />
                    <div style={{ padding: "12px 14px", display: "flex", flexDirection: "column", gap: 8 }}>
                      <FieldLabel label={t.extraSpheres} optional />
                      <div style={{ display: "flex", flexWrap: "wrap", gap: 8 }}>
                        {offered
                          .filter((s) => s.id !== primary)
                          .map((s) => (
                            <SphereChip
                              key={s.id}
                              label={s.name}
                              color={sphereColour(s.colorKey)}
                              selected={extra.includes(s.id)}
                              onPress={() => setExtra((cur) => (cur.includes(s.id) ? cur.filter((x) => x !== s.id) : [...cur, s.id]))}
                            />
                          ))}
                      </div>
                    </div>
                  </>
                ) : null}
                <Hairline />
                <div style={{ padding: "12px 14px", display: "flex", flexDirection: "column", gap: 8 }}>
                  <FieldLabel label={t.difficulty} help="difficulty" />
                  <SegmentedPills
                    options={DIFFICULTY_LEVELS.map((d) => ({ key: d, label: DIFFICULTY_LABELS[locale][d], color: Difficulty[d] }))}
                    value={difficulty}
                    onChange={(key) => setDifficulty(key as DifficultyLevel)}
                  />
                </div>
              </>,
              { position: "relative", zIndex: sphereOpen ? 30 : undefined },
            )}
            {group(
              <>
                <div
                  ref={deadlineRef}
                  style={{ padding: "12px 14px", display: "flex", flexDirection: "column", gap: 8, position: "relative", zIndex: pickerOpen ? 20 : undefined }}
                >
                  <FieldLabel label={t.deadline} optional />
                  <DeadlineField dated={dated} onDatedChange={setDated} value={deadline} onChangeText={setDeadline} onOpenChange={setPickerOpen} invalid={invalidDeadline} />
                </div>
                <Hairline />
                <div style={{ padding: "12px 14px", display: "flex", flexDirection: "column", gap: 8 }}>
                  <FieldLabel label={t.bonusXp} optional help="bonusXp" xpGuide />
                  <input data-goal-bonus="" inputMode="numeric" value={bonus} placeholder="0" onChange={(e) => setBonus(e.target.value)} style={monoInputStyle} />
                  <span style={{ ...Typography.caption, color: TextColor.muted }}>{t.bonusXpHint}</span>
                  <span style={{ ...Typography.caption, color: TextColor.muted }}>{t.bonusHint}</span>
                </div>
              </>,
              { position: "relative", zIndex: pickerOpen ? 20 : undefined },
            )}
            {group(
              <>
                <div ref={stagesRef} style={{ padding: "12px 14px", display: "flex", alignItems: "center", gap: 12 }}>
                  <button
                    type="button"
                    onClick={() => setCreatePlan(!createPlan)}
                    style={{ flex: 1, textAlign: "left", border: 0, background: "transparent", padding: 0, cursor: "pointer", fontFamily: "inherit" }}
                  >
                    <div style={{ ...Typography.bodyMed, color: TextColor.primary }}>{t.createPlanNow}</div>
                    <div style={{ ...Typography.caption, color: TextColor.muted }}>{t.createPlanHint}</div>
                  </button>
                  <Toggle value={createPlan} onValueChange={setCreatePlan} label={t.createPlanNow} />
                </div>
                {createPlan ? (
                  <motion.div initial={{ opacity: 0, y: -6 }} animate={{ opacity: 1, y: 0 }} transition={{ duration: 0.16 }}>
                    <Hairline />
                    <div style={{ padding: "12px 14px", display: "flex", flexDirection: "column", gap: 8 }}>
                      <span style={{ ...Typography.caption, color: TextColor.muted }}>{method.hint}</span>
                      {rows.map((row, i) => (
                        <div key={i} style={{ display: "flex", alignItems: "center", gap: 8 }}>
                          <span style={{ width: 18, textAlign: "right", ...Typography.smallMed, color: TextColor.muted }}>{i + 1}</span>
                          <input
                            ref={(el) => {
                              rowInputs.current[i] = el;
                            }}
                            data-goal-stage-row={i}
                            maxLength={TITLE_MAX}
                            aria-label={t.stageN(i + 1)}
                            value={row}
                            placeholder={i === 0 ? method.placeholder : t.stage}
                            onChange={(e) => setRows(rows.map((r, j) => (j === i ? e.target.value : r)))}
                            onKeyDown={(e) => {
                              if (e.key !== "Enter" || e.nativeEvent.isComposing) return;
                              e.preventDefault();
                              const next = enterInRow(rows, i);
                              if (next) appendRow(next);
                            }}
                            style={{ ...inputStyle, flex: 1, height: 40 }}
                          />
                          <button
                            type="button"
                            aria-label={t.removeStage}
                            onClick={() => setRows(removeRow(rows, i))}
                            style={{
                              width: 28,
                              height: 28,
                              borderRadius: 14,
                              border: 0,
                              background: Surface.hover,
                              display: "flex",
                              alignItems: "center",
                              justifyContent: "center",
                              cursor: "pointer",
                              flexShrink: 0,
                            }}
                          >
                            <Icon name="close" size={14} color={TextColor.secondary} />
                          </button>
                        </div>
                      ))}
                      <div style={{ display: "flex", alignItems: "center", justifyContent: "space-between" }}>
                        <button
                          type="button"
                          data-goal-add-stage=""
                          onClick={() => appendRow([...rows, ""])}
                          style={{
                            display: "inline-flex",
                            alignItems: "center",
                            gap: 6,
                            height: 32,
                            padding: "0 4px",
                            border: 0,
                            background: "transparent",
                            color: accent.primary,
                            fontFamily: "inherit",
                            fontSize: 14,
                            fontWeight: 600,
                            cursor: "pointer",
                          }}
                        >
                          <Icon name="add" size={18} color={accent.primary} />
                          {t.stage}
                        </button>
                        <span data-stage-count={filledStages} style={{ ...Typography.small, color: TextColor.muted }}>
                          {t.stagesCount(filledStages)}
                        </span>
                      </div>
                    </div>
                  </motion.div>
                ) : null}
              </>,
            )}
            <div ref={checkRef} data-goal-check={verdict}>
              <CheckList
                title={t.goalCheck}
                verdict={t.verdict[verdict]}
                tone={TONE[verdict]}
                items={items.map((i) => ({ id: i.id, ok: i.ok, manual: i.manual, label: t.check[i.id].label, hint: t.check[i.id].hint }))}
                onToggle={(id) => setConfirmed((cur) => toggleConfirmed(cur, id))}
              />
            </div>
          </div>
          <FormFooter
            cancelLabel={t.cancel}
            onCancel={cancel}
            saveLabel={t.createGoal}
            canSave={valid}
            saveDisabled={!valid}
            onSave={save}
            saveRef={saveRef}
            cancelData={{ "data-goal-cancel": "" }}
            saveData={{ "data-goal-save": "" }}
          />
        </RevealView>
      </div>
      {discardOpen ? (
        <div style={{ position: "absolute", inset: 0, zIndex: 5 }}>
          <div style={{ position: "absolute", inset: 0, background: Scrim }} onClick={() => setDiscardOpen(false)} />
          <div style={{ position: "absolute", inset: 0, display: "flex", alignItems: "center", justifyContent: "center", padding: "0 16px", pointerEvents: "none" }}>
            <RevealView
              fromScale={0.94}
              fromOpacity={0}
              role="alertdialog"
              aria-label={t.discardTitle}
              data-discard-dialog=""
              style={{
                ...OverlaySurface,
                pointerEvents: "auto",
                background: Surface.elevated,
                width: "100%",
                maxWidth: 360,
                boxSizing: "border-box",
                padding: 20,
                display: "flex",
                flexDirection: "column",
                gap: 16,
                border: `1px solid ${Border.hover}`,
              }}
            >
              <div style={{ display: "flex", flexDirection: "column", gap: 8 }}>
                <div style={{ ...Typography.h2, color: TextColor.primary }}>{t.discardTitle}</div>
                <div style={{ ...Typography.small, color: TextColor.secondary }}>{t.discardSubtitle}</div>
              </div>
              <div style={{ display: "flex", gap: 10 }}>
                <ToneButton tone="accentTint" label={t.keepEditing} onPress={() => setDiscardOpen(false)} style={{ flex: 1 }} />
                <ToneButton
                  tone="danger"
                  label={t.discard}
                  onPress={() => {
                    setDiscardOpen(false);
                    leave();
                  }}
                  style={{ flex: 1, fontWeight: 700 }}
                  data-goal-discard=""
                />
              </div>
            </RevealView>
          </div>
        </div>
      ) : null}
    </div>
  );
}
