// The creation form over the screen that opened it: a single, recurring or
// streak task, maybe a subtask, linked to a goal or a stage. Nothing is
// written until "Create task", which calls `addTask` once.
import { motion } from "motion/react";
import { useCallback, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useNavigate, useSearchParams } from "react-router";

import { useCloseRequest } from "@/components/close-request";
import { FormFooter, keepKeyboardFocusInView } from "@/components/form-footer";
import { useCoachTarget } from "@/components/coach";
import { SegmentedPills, type PillOption } from "@/components/controls";
import { DateField } from "@/components/date-entry";
import { Dialog } from "@/components/Dialog";
import { CheckList, FieldLabel } from "@/components/fields";
import { Icon } from "@/components/Icon";
import { useBreakpoint } from "@/components/use-breakpoint";
import { formatHm, pad2 } from "@/lib/day";
import { DIFFICULTY_LABELS } from "@/lib/domain";
import { Spring } from "@/lib/motion";
import { useDevicePrefs } from "@/lib/prefs";
import { formatDateShort, WEEKDAYS_SHORT } from "@/lib/texts";
import { STREAK_CHECKIN_XP } from "@/rules/habits";
import { suggestXp } from "@/rules/ledger";
import { alignToRule, type MonthlyDay } from "@/rules/task-recurrence";
import { useAppStore } from "@/store";
import { accentTint, Border, Difficulty, FloatSurface, Functional, Radius, Scrim, Sphere, Surface, TextColor, themeAccent, Typography } from "@/theme";
import type { Locale } from "@/lib/languages";
import type { DifficultyLevel, StreakMode, TaskKind, TaskPriority } from "@/types/records";

import { readDateTime, readXp } from "./date-text";
import { canSave, checkStep, hasContent, initialLink, linkOptions, ruleText, sphereOfLink, stepCheckTone, streakTarget, taskInput, type RepeatChoice } from "./form-rules";
import { TASK_FORM_TEXT, type TaskFormTexts } from "./form-texts";
import { MenuOption as Option, MenuPanel, useOutsideClose } from "./parts/Menu";
import { NotesLimitHint } from "./parts/NotesLimitHint";
import { PRIORITY_LABELS } from "./texts";
import { MAX_TASK_NOTES_LENGTH } from "./notes-limit";
import { TITLE_MAX } from "@/rules/limits";

const DIFFICULTIES: readonly DifficultyLevel[] = ["trivial", "easy", "medium", "hard", "epic"];
const FIELD_ATTR = "data-form-list";

function first(params: URLSearchParams, key: string): string | undefined {
  return params.getAll(key)[0] ?? undefined;
}

/** DD.MM.YYYY HH:MM of a local date. */
function fieldText(d: Date): string {
  return `${pad2(d.getDate())}.${pad2(d.getMonth() + 1)}.${d.getFullYear()} ${pad2(d.getHours())}:${pad2(d.getMinutes())}`;
}

export default function NewTaskScreen() {
  const [search] = useSearchParams();
  const navigate = useNavigate();
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const tasks = useAppStore((s) => s.tasks);
  const goals = useAppStore((s) => s.goals);
  const plans = useAppStore((s) => s.plans);
  const stages = useAppStore((s) => s.stages);
  const spheres = useAppStore((s) => s.spheres);
  const timeFormat = useDevicePrefs((s) => s.timeFormat);
  const { isMobile } = useBreakpoint();
  const texts = TASK_FORM_TEXT[locale];
  const accent = themeAccent(theme);

  // Route parameters and everything fixed when the form opens.
  const [opening] = useState(() => {
    const s = useAppStore.getState();
    const parentId = first(search, "parent");
    const firstForId = first(search, "firstFor");
    const parent = parentId ? s.tasks.find((t) => t.id === parentId) : undefined;
    const firstFor = firstForId ? s.goals.find((g) => g.id === firstForId) : undefined;
    const params = { parent: parent?.id, stage: first(search, "stage"), goal: first(search, "goal"), firstFor: firstFor?.id };
    return { parent, firstFor, link: initialLink(params, s), sphereId: parent?.sphereId ?? null, day: new Date().getDate() };
  });
  const { parent, firstFor } = opening;

  const [title, setTitle] = useState("");
  const [kind, setKind] = useState<TaskKind>("single");
  const [link, setLink] = useState(opening.link);
  const [sphereId, setSphereId] = useState<string | null>(opening.sphereId);
  const [sphereByHand, setSphereByHand] = useState(false);
  const [difficulty, setDifficulty] = useState<DifficultyLevel>("medium");
  const [xpText, setXpText] = useState("25");
  const [xpEdited, setXpEdited] = useState(false);
  const [deadlineText, setDeadlineText] = useState("");
  const [startText, setStartText] = useState("");
  const [targetText, setTargetText] = useState("");
  const [streakMode, setStreakMode] = useState<StreakMode>("cumulative");
  const [repeat, setRepeat] = useState<RepeatChoice>("daily");
  const [picked, setPicked] = useState<boolean[]>(() => Array(7).fill(false));
  const [monthlyDay, setMonthlyDay] = useState<MonthlyDay>(opening.day);
  const [estimateText, setEstimateText] = useState("");
  const [priority, setPriority] = useState<TaskPriority>("normal");
  const [notes, setNotes] = useState("");
  const [confirmed, setConfirmed] = useState<string[]>([]);
  const [advanced, setAdvanced] = useState(false);
  const [list, setList] = useState<"link" | "sphere" | null>(null);
  const [discarding, setDiscarding] = useState(false);
  const titleInput = useRef<HTMLInputElement | null>(null);
  const scrollRef = useRef<HTMLDivElement | null>(null);

  const records = useMemo(() => ({ tasks, goals, plans, stages }), [tasks, goals, plans, stages]);
  const options = useMemo(() => linkOptions(records), [records]);
  const form = {
    title,
    kind,
    link,
    sphereId,
    parentTaskId: parent?.id ?? null,
    difficulty,
    xpText,
    deadlineText,
    startText,
    targetText,
    streakMode,
    repeat,
    picked,
    monthlyDay,
    estimateText,
    priority,
    notes,
  };
  const savable = canSave(form);
  const hasWhen = readDateTime(deadlineText) !== null || readDateTime(startText) !== null;
  const steps = checkStep({ linked: link !== "none", difficulty, hasWhen, confirmed });
  const tone = stepCheckTone(steps);
  const xp = readXp(xpText);
  const target = streakTarget(targetText);

  const closeLists = useCallback(() => setList(null), []);
  useOutsideClose(list !== null, FIELD_ATTR, closeLists);

  const leave = () => {
    const idx = (window.history.state as { idx?: number } | null)?.idx ?? 0;
    if (idx > 0) void navigate(-1);
    else void navigate(firstFor ? "/goals" : "/tasks", { replace: true });
  };
  const cancel = () => (hasContent(form) ? setDiscarding(true) : leave());
  useCloseRequest(cancel);
  const save = () => {
    if (!title.trim()) {
      titleInput.current?.focus();
      return;
    }
    if (!savable) return;
    useAppStore.getState().addTask(taskInput(form));
    leave();
  };

  const pickDifficulty = (d: DifficultyLevel) => {
    setDifficulty(d);
    if (!xpEdited) setXpText(String(suggestXp(d)));
  };
  const pickLink = (value: string) => {
    setLink(value);
    setList(null);
    if (!sphereByHand) setSphereId(value === "none" ? null : sphereOfLink(value, records));
  };

  const ruleFirst = useMemo(() => {
    if (kind !== "recurring") return null;
    const aligned = alignToRule(ruleText(repeat, picked, monthlyDay), { deadline: readDateTime(deadlineText), scheduledStart: readDateTime(startText) });
    const at = aligned.deadline ?? aligned.scheduledStart;
    return at ? formatDateShort(at, locale) : null;
  }, [kind, repeat, picked, monthlyDay, deadlineText, startText, locale]);

  const heading = parent ? texts.newSubtask : firstFor ? texts.firstStep : texts.newTask;
  const linkLabel = options.find((o) => o.value === link && o.value !== "none")?.label;
  const sphere = spheres.find((s) => s.id === sphereId);
  const dot = (key: string) => (Sphere as Record<string, string>)[key];

  const titleRef = useCoachTarget<HTMLDivElement>("taskForm.title", true, scrollRef.current);
  const difficultyRef = useCoachTarget<HTMLDivElement>("taskForm.difficulty", true, scrollRef.current);
  const sphereRef = useCoachTarget<HTMLDivElement>("taskForm.sphere", true, scrollRef.current);
  const linkRef = useCoachTarget<HTMLDivElement>("taskForm.link", true, scrollRef.current);
  const saveRef = useCoachTarget<HTMLButtonElement>("taskForm.save");

  return (
    <div data-screen="task-new" style={{ position: "absolute", inset: 0, display: "flex", justifyContent: "center", alignItems: isMobile ? "flex-start" : "center" }}>
      <div data-form-scrim="" onClick={cancel} style={{ position: "absolute", inset: 0, background: Scrim }} />
      <motion.div
        role="dialog"
        aria-modal="true"
        aria-label={heading}
        initial={{ opacity: 0, scale: 0.94 }}
        animate={{ opacity: 1, scale: 1 }}
        transition={{ type: "spring", ...Spring.snappy }}
        style={{
          ...FloatSurface,
          position: "relative",
          marginTop: isMobile ? 64 : 0,
          width: `min(560px, calc(100% - ${isMobile ? 16 : 32}px))`,
          // On a phone it hangs 64 below the top: the rest of the height, less a margin, so the
          // footer stays whole when the keyboard shortens the page.
          maxHeight: isMobile ? "calc(100% - 72px)" : "90%",
          display: "flex",
          flexDirection: "column",
          gap: 16,
          padding: isMobile ? 16 : 24,
          boxSizing: "border-box",
          background: Surface.elevated,
          borderRadius: 16,
        }}
      >
        <div style={{ display: "flex", alignItems: "center", justifyContent: "space-between", gap: 12 }}>
          <h2 style={{ ...Typography.h1, margin: 0, color: TextColor.primary }}>{heading}</h2>
          <button
            type="button"
            aria-label={texts.cancel}
            onClick={cancel}
            style={{
              width: 32,
              height: 32,
              borderRadius: 16,
              border: 0,
              background: Surface.hover,
              cursor: "pointer",
              display: "flex",
              alignItems: "center",
              justifyContent: "center",
            }}
          >
            <Icon name="close" size={18} color={TextColor.secondary} />
          </button>
        </div>
        <div
          ref={scrollRef}
          data-form-body=""
          onFocus={keepKeyboardFocusInView}
          style={{ flex: 1, minHeight: 0, overflowY: "auto", display: "flex", flexDirection: "column", gap: 16, margin: "0 -4px", padding: "0 4px" }}
        >
          {firstFor ? <p style={{ ...Typography.small, color: TextColor.secondary, margin: 0 }}>{texts.firstStepIntro(firstFor.title)}</p> : null}
          <Group raised={false}>
            <div ref={titleRef} style={cell}>
              <FieldLabel label={texts.titleLabel} required />
              <input
                ref={titleInput}
                data-field="title"
                maxLength={TITLE_MAX}
                value={title}
                placeholder={texts.titlePlaceholder}
                aria-label={texts.titleLabel}
                autoFocus
                data-autofocus=""
                onChange={(e) => setTitle(e.target.value)}
                style={inputStyle}
              />
            </div>
            <div style={cell}>
              <FieldLabel label={texts.typeLabel} help="taskType" />
              <SegmentedPills
                options={[
                  { key: "single", label: texts.kindSingle },
                  { key: "recurring", label: texts.kindRecurring },
                  { key: "streak", label: texts.kindStreak },
                ]}
                value={kind}
                onChange={(k) => setKind(k as TaskKind)}
              />
            </div>
            {kind === "streak" ? (
              <div style={cell} data-streak-cell="">
                <FieldLabel label={texts.streakTarget} required hint={texts.streakTargetHint} />
                <div style={{ display: "flex", alignItems: "center", gap: 12, flexWrap: "wrap" }}>
                  <input
                    data-field="target"
                    inputMode="numeric"
                    value={targetText}
                    placeholder="20"
                    onChange={(e) => setTargetText(e.target.value)}
                    style={{ ...inputStyle, width: 72 }}
                  />
                  <SegmentedPills
                    options={[
                      { key: "cumulative", label: texts.timesTotal },
                      { key: "consecutive", label: texts.consecutive },
                    ]}
                    value={streakMode}
                    onChange={(k) => setStreakMode(k as StreakMode)}
                  />
                </div>
                {target !== null ? <span style={{ ...Typography.caption, color: TextColor.muted }}>{texts.streakPreview(target, STREAK_CHECKIN_XP, xp)}</span> : null}
              </div>
            ) : null}
            {kind === "recurring" ? (
              <RepeatCell
                texts={texts}
                locale={locale}
                repeat={repeat}
                setRepeat={setRepeat}
                picked={picked}
                setPicked={setPicked}
                monthlyDay={monthlyDay}
                setMonthlyDay={setMonthlyDay}
                accent={accent.primary}
                tint={accentTint(theme)}
                firstOn={ruleFirst}
              />
            ) : null}
          </Group>
          <Group raised={list !== null}>
            <div ref={linkRef} {...{ [FIELD_ATTR]: "" }} style={{ ...cell, position: "relative" }}>
              <FieldLabel label={texts.link} optional />
              <ListButton label={linkLabel ?? texts.noLink} muted={!linkLabel} onPress={() => setList(list === "link" ? null : "link")} open={list === "link"} field="link" />
              {list === "link" ? (
                <MenuPanel onClose={closeLists} style={{ top: "100%", left: 0, right: 0, maxHeight: 264, marginTop: 4 }}>
                  {options.map((o) => (
                    <div key={o.value}>
                      {o.heading ? (
                        <div style={{ ...Typography.caption, color: TextColor.muted, padding: "8px 10px 4px", textTransform: "uppercase", letterSpacing: 0.4 }}>
                          {o.heading === "goals" ? texts.goalsHeader : texts.stagesHeader}
                        </div>
                      ) : null}
                      <Option label={o.value === "none" ? texts.noLink : o.label} muted={o.value === "none"} selected={o.value === link} onPress={() => pickLink(o.value)} />
                    </div>
                  ))}
                </MenuPanel>
              ) : null}
            </div>
            <div ref={sphereRef} {...{ [FIELD_ATTR]: "" }} style={{ ...cell, position: "relative" }}>
              <FieldLabel label={texts.sphere} optional />
              <ListButton
                label={sphere ? sphere.name : texts.fromGoal}
                dot={sphere ? dot(sphere.colorKey) : undefined}
                muted={!sphere}
                onPress={() => setList(list === "sphere" ? null : "sphere")}
                open={list === "sphere"}
                field="sphere"
              />
              {list === "sphere" ? (
                <MenuPanel onClose={closeLists} style={{ top: "100%", left: 0, right: 0, maxHeight: 264, marginTop: 4 }}>
                  <Option
                    label={texts.fromGoal}
                    muted
                    selected={!sphereId}
                    onPress={() => {
                      setSphereId(null);
                      setSphereByHand(false);
                      setList(null);
                    }}
                  />
                  {spheres
                    .filter((s) => !s.isArchived)
                    .map((s) => (
                      <Option
                        key={s.id}
                        label={s.name}
                        dot={dot(s.colorKey)}
                        selected={s.id === sphereId}
                        onPress={() => {
                          setSphereId(s.id);
                          setSphereByHand(true);
                          setList(null);
                        }}
                      />
                    ))}
                </MenuPanel>
              ) : null}
            </div>
          </Group>
          <Group raised={false}>
            <div ref={difficultyRef} style={cell}>
              <FieldLabel label={texts.difficulty} help="difficulty" />
              <SegmentedPills
                options={DIFFICULTIES.map((d): PillOption => ({ key: d, label: DIFFICULTY_LABELS[locale][d], color: Difficulty[d] }))}
                value={difficulty}
                onChange={(k) => pickDifficulty(k as DifficultyLevel)}
              />
              {difficulty === "epic" ? <span style={{ ...Typography.caption, color: Functional.xpGold }}>{texts.epicHint}</span> : null}
            </div>
            <div style={{ ...cell, flexDirection: "row", alignItems: "center", justifyContent: "space-between" }}>
              <FieldLabel label="XP" optional xpGuide hint={kind === "streak" ? texts.xpHintStreak : xp === 0 ? texts.xpHintZero : texts.xpHintAuto} />
              <input
                data-field="xp"
                aria-label="XP"
                inputMode="numeric"
                value={xpText}
                onChange={(e) => {
                  setXpText(e.target.value);
                  setXpEdited(true);
                }}
                style={{ ...inputStyle, width: 96, textAlign: "right" }}
              />
            </div>
          </Group>
          <Group raised={false}>
            <div style={cell}>
              <FieldLabel label={texts.deadline} optional />
              <div style={{ display: "flex", alignItems: "center", gap: 8, flexWrap: "wrap" }}>
                <DateField includeTime value={deadlineText} onChangeText={setDeadlineText} />
                <Chip label={texts.todayPlus2h} onPress={() => setDeadlineText(fieldText(new Date(Date.now() + 2 * 3_600_000)))} />
                <Chip
                  label={texts.tomorrowNoon(formatHm("12:00", timeFormat))}
                  onPress={() => {
                    const d = new Date();
                    d.setDate(d.getDate() + 1);
                    d.setHours(12, 0, 0, 0);
                    setDeadlineText(fieldText(d));
                  }}
                />
              </div>
            </div>
          </Group>
          <button
            type="button"
            data-advanced=""
            aria-expanded={advanced}
            onClick={() => setAdvanced(!advanced)}
            style={{
              display: "flex",
              alignItems: "center",
              gap: 6,
              border: 0,
              background: "none",
              padding: 0,
              cursor: "pointer",
              fontFamily: "inherit",
              color: TextColor.secondary,
            }}
          >
            <motion.span animate={{ rotate: advanced ? 90 : 0 }} transition={{ type: "spring", ...Spring.snappy }} style={{ display: "inline-flex" }}>
              <Icon name="chevron_right" size={18} color={TextColor.secondary} />
            </motion.span>
            <span style={{ ...Typography.smallMed }}>{texts.advanced}</span>
            <span style={{ flex: 1, height: 1, background: Border.hairline }} />
          </button>
          {advanced ? (
            <Group raised={false}>
              <div style={cell}>
                <FieldLabel label={texts.start} optional />
                <DateField includeTime value={startText} onChangeText={setStartText} />
              </div>
              <div style={{ ...cell, flexDirection: "row", alignItems: "center", justifyContent: "space-between" }}>
                <FieldLabel label={texts.timeEstimate} optional />
                <input
                  data-field="estimate"
                  inputMode="numeric"
                  value={estimateText}
                  placeholder={texts.estimatePlaceholder}
                  onChange={(e) => setEstimateText(e.target.value)}
                  style={{ ...inputStyle, width: 96, textAlign: "right" }}
                />
              </div>
              <div style={cell}>
                <FieldLabel label={texts.priority} />
                <SegmentedPills
                  options={[
                    { key: "low", label: PRIORITY_LABELS[locale].low, color: TextColor.secondary },
                    { key: "normal", label: PRIORITY_LABELS[locale].normal },
                    { key: "high", label: PRIORITY_LABELS[locale].high, color: Functional.danger },
                  ]}
                  value={priority}
                  onChange={(k) => setPriority(k as TaskPriority)}
                />
              </div>
              <div style={cell}>
                <FieldLabel label={texts.notes} optional />
                <NotesBox value={notes} onChange={setNotes} locale={locale} />
              </div>
            </Group>
          ) : null}
          {kind === "single" ? (
            <CheckList
              title={texts.stepCheck}
              verdict={texts.stepVerdict[tone]}
              tone={tone}
              items={steps.map((s) => ({ id: s.id, label: texts.step[s.id].label, hint: texts.step[s.id].hint, ok: s.ok, manual: s.manual }))}
              onToggle={(id) => setConfirmed(confirmed.includes(id) ? confirmed.filter((c) => c !== id) : [...confirmed, id])}
            />
          ) : null}
        </div>
        <FormFooter
          cancelLabel={texts.cancel}
          onCancel={cancel}
          saveLabel={parent ? texts.createSubtask : texts.createTask}
          canSave={savable}
          onSave={save}
          saveRef={saveRef}
          saveData={{ "data-create": "" }}
        />
      </motion.div>
      <Dialog visible={discarding} onDismiss={() => setDiscarding(false)} maxWidth={360} label={texts.discardTitle}>
        <div style={{ display: "flex", flexDirection: "column", gap: 6 }}>
          <div style={{ ...Typography.h2, color: TextColor.primary }}>{texts.discardTitle}</div>
          <div style={{ ...Typography.small, color: TextColor.secondary }}>{texts.discardSubtitle}</div>
        </div>
        <div style={{ display: "flex", justifyContent: "flex-end", gap: 8 }}>
          <button type="button" onClick={() => setDiscarding(false)} style={{ ...footerButton, background: Surface.hover, color: TextColor.secondary }}>
            {texts.continueEditing}
          </button>
          <button
            type="button"
            data-discard=""
            onClick={() => {
              setDiscarding(false);
              leave();
            }}
            style={{ ...footerButton, background: "transparent", color: Functional.danger }}
          >
            {texts.discardConfirm}
          </button>
        </div>
      </Dialog>
    </div>
  );
}

const cell = { display: "flex", flexDirection: "column", gap: 8, padding: 14 } as const;
const inputStyle = {
  height: 40,
  boxSizing: "border-box",
  padding: "0 12px",
  borderRadius: 10,
  border: `1px solid ${Border.hairline}`,
  background: Surface.canvas,
  color: TextColor.primary,
  fontFamily: "inherit",
  fontSize: 15,
  outline: 0,
} as const;
const footerButton = { height: 40, padding: "0 18px", borderRadius: 10, border: 0, cursor: "pointer", fontFamily: "inherit", fontSize: 14, fontWeight: 600 } as const;

function Group({ raised, children }: { raised: boolean; children: ReactNode }) {
  return (
    <div
      style={{
        background: Surface.card,
        border: `1px solid ${Border.hairline}`,
        borderRadius: Radius.card,
        display: "flex",
        flexDirection: "column",
        position: "relative",
        zIndex: raised ? 5 : undefined,
      }}
    >
      {Array.isArray(children)
        ? children.filter(Boolean).map((child, i) => (
            <div key={i} style={{ borderTop: i > 0 ? `1px solid ${Border.hairline}` : undefined }}>
              {child}
            </div>
          ))
        : children}
    </div>
  );
}

function ListButton({ label, dot, muted, open, field, onPress }: { label: string; dot?: string; muted: boolean; open: boolean; field: string; onPress: () => void }) {
  return (
    <button
      type="button"
      data-list-field={field}
      aria-expanded={open}
      onClick={onPress}
      style={{ ...inputStyle, display: "flex", alignItems: "center", gap: 8, cursor: "pointer", textAlign: "left", color: muted ? TextColor.muted : TextColor.primary }}
    >
      {dot ? <span aria-hidden style={{ width: 8, height: 8, borderRadius: 4, background: dot, flexShrink: 0 }} /> : null}
      <span style={{ flex: 1, minWidth: 0, overflow: "hidden", textOverflow: "ellipsis", whiteSpace: "nowrap", fontSize: 14 }}>{label}</span>
      <Icon name="expand_more" size={18} color={TextColor.muted} />
    </button>
  );
}

function Chip({ label, onPress }: { label: string; onPress: () => void }) {
  return (
    <motion.button
      type="button"
      whileTap={{ scale: 0.95 }}
      onClick={onPress}
      style={{
        height: 30,
        padding: "0 10px",
        borderRadius: 15,
        border: `1px solid ${Border.hairline}`,
        background: Surface.canvas,
        color: TextColor.secondary,
        fontFamily: "inherit",
        fontSize: 12,
        fontWeight: 600,
        cursor: "pointer",
      }}
    >
      {label}
    </motion.button>
  );
}

function NotesBox({ value, onChange, locale }: { value: string; onChange: (v: string) => void; locale: Locale }) {
  const ref = useRef<HTMLTextAreaElement | null>(null);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    el.style.height = "auto";
    el.style.height = `${Math.max(72, el.scrollHeight)}px`;
  }, [value]);
  return (
    <>
      <textarea
        ref={ref}
        data-field="notes"
        value={value}
        maxLength={MAX_TASK_NOTES_LENGTH}
        onChange={(e) => onChange(e.target.value)}
        style={{ ...inputStyle, height: 72, minHeight: 72, padding: 10, resize: "none", overflow: "hidden" }}
      />
      <NotesLimitHint length={value.length} locale={locale} />
    </>
  );
}

function RepeatCell({
  texts,
  locale,
  repeat,
  setRepeat,
  picked,
  setPicked,
  monthlyDay,
  setMonthlyDay,
  accent,
  tint,
  firstOn,
}: {
  texts: TaskFormTexts;
  locale: keyof typeof WEEKDAYS_SHORT;
  repeat: RepeatChoice;
  setRepeat: (r: RepeatChoice) => void;
  picked: boolean[];
  setPicked: (p: boolean[]) => void;
  monthlyDay: MonthlyDay;
  setMonthlyDay: (d: MonthlyDay) => void;
  accent: string;
  tint: string;
  firstOn: string | null;
}) {
  const chip = (on: boolean) =>
    ({
      minWidth: 34,
      height: 30,
      padding: "0 6px",
      borderRadius: 8,
      border: 0,
      cursor: "pointer",
      fontFamily: "inherit",
      fontSize: 12,
      fontWeight: 600,
      background: on ? tint : Surface.hover,
      color: on ? accent : TextColor.secondary,
    }) as const;
  return (
    <div style={cell} data-repeat-cell="">
      <FieldLabel label={texts.repeat} />
      <SegmentedPills
        options={[
          { key: "daily", label: texts.daily },
          { key: "weekdays", label: texts.weekdaysOnly },
          { key: "custom", label: texts.pickDays },
          { key: "monthly", label: texts.monthly },
        ]}
        value={repeat}
        onChange={(k) => setRepeat(k as RepeatChoice)}
      />
      {repeat === "custom" ? (
        <div style={{ display: "flex", gap: 4, flexWrap: "wrap" }}>
          {WEEKDAYS_SHORT[locale].map((name, i) => (
            <button key={i} type="button" aria-pressed={picked[i]} onClick={() => setPicked(picked.map((p, j) => (j === i ? !p : p)))} style={chip(picked[i])}>
              {name}
            </button>
          ))}
        </div>
      ) : null}
      {repeat === "monthly" ? (
        <>
          <div style={{ display: "flex", gap: 4, flexWrap: "wrap" }}>
            {Array.from({ length: 31 }, (_, i) => i + 1).map((d) => (
              <button key={d} type="button" aria-pressed={monthlyDay === d} onClick={() => setMonthlyDay(d)} style={chip(monthlyDay === d)}>
                {d}
              </button>
            ))}
            <button type="button" aria-pressed={monthlyDay === "last"} onClick={() => setMonthlyDay("last")} style={chip(monthlyDay === "last")}>
              {texts.lastDay}
            </button>
          </div>
          {typeof monthlyDay === "number" && monthlyDay > 28 ? <span style={{ ...Typography.caption, color: TextColor.muted }}>{texts.shortMonthsHint}</span> : null}
        </>
      ) : null}
      {firstOn ? (
        <span data-first-on="" style={{ ...Typography.caption, color: TextColor.secondary }}>
          {texts.firstOn(firstOn)}
        </span>
      ) : null}
    </div>
  );
}
