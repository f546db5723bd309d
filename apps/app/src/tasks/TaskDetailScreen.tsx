// One task, every field editable in place and written at once; its subtasks,
// its place in a goal, its dates and its history. Completing here is direct:
// no quality question, no toast, no follow-up.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useNavigate, useParams } from "react-router";
import { useShallow } from "zustand/react/shallow";

import { useCoachTarget } from "@/components/coach";
import { DateField } from "@/components/date-entry";
import { Dialog } from "@/components/Dialog";
import { NotFound } from "@/components/EmptyState";
import { Icon } from "@/components/Icon";
import { LargeTitle } from "@/components/PageHeader";
import { useScrollMemory } from "@/components/lists";
import { XPInline } from "@/components/progress-widgets";
import { TaskCard } from "@/components/task-card";
import { useBreakpoint } from "@/components/use-breakpoint";
import { dayKeyOf, formatTime } from "@/lib/day";
import { DIFFICULTY_LABELS, parseEstimate } from "@/lib/domain";
import { useDevicePrefs } from "@/lib/prefs";
import { formatDateFull, formatDayKeyAbbr } from "@/lib/texts";
import { streakSegments } from "@/rules/habits";
import { describeRecurrence } from "@/rules/task-recurrence";
import { useAppStore } from "@/store";
import { accentTint, Border, ContentMaxWidth, Difficulty, Functional, Radius, Sphere, Surface, TextColor, themeAccent, Typography, withAlpha } from "@/theme";
import type { Locale } from "@/lib/languages";
import type { DifficultyLevel, Task, TaskPriority } from "@/types/records";

import { useTaskBesideTitle } from "./beside-title";
import { readXp, writeDateTime } from "./date-text";
import { datePatch, scheduledEnd } from "./detail-rules";
import { TASK_DETAIL_TEXT, type TaskDetailTexts } from "./detail-texts";
import { MenuItem, MenuPanel, useOutsideClose } from "./parts/Menu";
import { NotesLimitHint } from "./parts/NotesLimitHint";
import { TitleField } from "./parts/TitleField";
import { PRIORITY_LABELS } from "./texts";
import { MAX_TASK_NOTES_LENGTH } from "./notes-limit";

const DIFFICULTIES: readonly DifficultyLevel[] = ["trivial", "easy", "medium", "hard", "epic"];
const PRIORITIES: readonly TaskPriority[] = ["low", "normal", "high"];
type MenuKey = "sphere" | "difficulty" | "priority";

export default function TaskDetailScreen() {
  const params = useParams();
  const id = Array.isArray(params.id) ? params.id[0] : params.id;
  // A key typed in the title re-renders only the title field and the
  // "Updated" row, which read what a key changes; the rest of the screen
  // keeps its record of the task.
  const task = useTaskBesideTitle(id);
  const locale = useAppStore((s) => s.locale);
  const texts = TASK_DETAIL_TEXT[locale];
  if (!task) return <NotFound title={texts.taskNotFound} fallback="/tasks" />;
  return <TaskDetail task={task} texts={texts} />;
}

function TaskDetail({ task, texts }: { task: Task; texts: TaskDetailTexts }) {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const subtasks = useAppStore(useShallow((s) => s.tasks.filter((t) => t.parentTaskId === task.id)));
  const parent = useAppStore((s) => (task.parentTaskId ? s.tasks.find((t) => t.id === task.parentTaskId) : undefined));
  const spheres = useAppStore((s) => s.spheres);
  const goals = useAppStore((s) => s.goals);
  const stages = useAppStore((s) => s.stages);
  const plans = useAppStore((s) => s.plans);
  const timeFormat = useDevicePrefs((s) => s.timeFormat);
  const { isMobile, width } = useBreakpoint();
  const navigate = useNavigate();
  const accent = themeAccent(theme);
  const tint = accentTint(theme);
  // Beside the sidebar a 1100 px window leaves about 830 px, less than the
  // main column's 480 and the side column's 300: the main column gives way.
  const compactColumns = width < 1280;
  const [deleting, setDeleting] = useState(false);
  const [menu, setMenu] = useState<MenuKey | null>(null);
  const closeMenu = useCallback(() => setMenu(null), []);
  useOutsideClose(menu !== null, "data-chip-menu", closeMenu, true);

  const update = (patch: Partial<Task>) => useAppStore.getState().updateTask(task.id, patch);
  const done = task.status === "done";
  const stage = task.stageId ? stages.find((s) => s.id === task.stageId) : undefined;
  const goal = useMemo(() => {
    if (task.goalId) {
      const own = goals.find((g) => g.id === task.goalId);
      if (own) return own;
    }
    const plan = stage ? plans.find((p) => p.id === stage.planId) : undefined;
    return plan ? goals.find((g) => g.id === plan.goalId) : undefined;
  }, [task.goalId, goals, stage, plans]);
  const ownSphere = spheres.find((s) => s.id === task.sphereId);
  const goalSphere = goal ? spheres.find((s) => s.id === goal.primarySphereId) : undefined;

  const main = () => {
    const store = useAppStore.getState();
    if (done) store.reopenTask(task.id);
    else if (task.kind === "streak") store.checkInStreak(task.id);
    else store.completeTask(task.id);
  };

  const scrollRef = useRef<HTMLDivElement | null>(null);
  const scroll = useScrollMemory(scrollRef);
  const deadlineRef = useCoachTarget<HTMLDivElement>("taskDetail.deadline", true, scrollRef.current);

  const sphereDot = (key: string | undefined) => (key ? (Sphere as Record<string, string>)[key] : undefined);
  const start = task.scheduledStart;
  const end = scheduledEnd(task);

  const sphereValue = ownSphere ? (
    <Value dot={sphereDot(ownSphere.colorKey)}>{ownSphere.name}</Value>
  ) : goalSphere ? (
    <Value dot={sphereDot(goalSphere.colorKey)} muted>
      {texts.fromGoal(goalSphere.name)}
    </Value>
  ) : (
    <Value dot={Border.hover} muted>
      {texts.noSphere}
    </Value>
  );

  return (
    <div
      ref={scrollRef}
      data-screen="task-detail"
      onScroll={scroll.onScroll}
      onPointerDown={scroll.onPointerDown}
      onWheel={scroll.onWheel}
      style={{ flex: 1, minHeight: 0, overflowY: "auto", background: Surface.canvas }}
    >
      <LargeTitle>{texts.barTitle}</LargeTitle>
      <div
        style={{
          maxWidth: ContentMaxWidth,
          margin: "0 auto",
          padding: isMobile ? "28px 16px 32px" : compactColumns ? "24px 24px 48px" : "28px 36px 64px",
          display: "flex",
          flexDirection: isMobile ? "column" : "row",
          alignItems: isMobile ? "stretch" : "flex-start",
          gap: isMobile ? 24 : 32,
        }}
      >
        <div style={{ flex: "1 1 480px", minWidth: isMobile ? 0 : 320, display: "flex", flexDirection: "column", gap: 20 }}>
          <TitleField taskId={task.id} done={done} label={texts.titleLabel} />
          <div style={{ display: "flex", alignItems: "center", gap: 12, flexWrap: "wrap" }}>
            <button
              type="button"
              data-status-pill={done ? "done" : "open"}
              onClick={main}
              style={{
                height: 28,
                padding: "0 12px",
                borderRadius: 14,
                border: 0,
                display: "flex",
                alignItems: "center",
                gap: 4,
                cursor: "pointer",
                fontFamily: "inherit",
                fontSize: 13,
                fontWeight: 600,
                background: done ? withAlpha(Functional.success, 0.14) : Surface.hover,
                color: done ? Functional.success : TextColor.secondary,
              }}
            >
              {done ? <Icon name="check" size={16} color={Functional.success} /> : null}
              {done ? texts.done : texts.open}
            </button>
            {task.kind === "streak" && (task.targetCount ?? 0) > 0 ? (
              <div data-streak-progress="" style={{ display: "flex", alignItems: "center", gap: 8 }}>
                <div style={{ display: "flex", gap: 3 }}>
                  {streakSegments(task).map((on, i) => (
                    <span key={i} style={{ width: 12, height: 6, borderRadius: 3, background: on ? accent.primary : Surface.hover }} />
                  ))}
                </div>
                <span style={{ ...Typography.small, color: TextColor.secondary }}>
                  {task.currentCount} / {task.targetCount}
                </span>
              </div>
            ) : null}
          </div>
          <Block title={texts.notes}>
            <NotesField value={task.notes ?? ""} label={texts.notes} placeholder={texts.notesPlaceholder} locale={locale} onChange={(v) => update({ notes: v ? v : null })} />
          </Block>
          {!task.parentTaskId || subtasks.length > 0 ? (
            <div style={{ display: "flex", flexDirection: "column", gap: 8 }}>
              <div style={{ display: "flex", alignItems: "baseline", gap: 8 }}>
                <span style={{ ...Typography.h2, color: TextColor.primary }}>{texts.subtasks}</span>
                {subtasks.length > 0 ? (
                  <span style={{ ...Typography.small, color: TextColor.secondary }}>
                    {subtasks.filter((s) => s.status === "done").length} / {subtasks.length}
                  </span>
                ) : null}
              </div>
              <div style={{ background: Surface.card, borderRadius: Radius.card, overflow: "hidden" }}>
                {subtasks.map((s, i) => (
                  <div key={s.id} style={{ position: "relative" }}>
                    {i > 0 ? <Hairline inset={52} /> : null}
                    <TaskCard task={s} grouped />
                  </div>
                ))}
                {!task.parentTaskId ? (
                  <div style={{ position: "relative" }}>
                    {subtasks.length > 0 ? <Hairline inset={52} /> : null}
                    <button
                      type="button"
                      data-add-subtask=""
                      onClick={() => void navigate(`/tasks/new?parent=${encodeURIComponent(task.id)}`)}
                      style={{
                        width: "100%",
                        minHeight: 52,
                        display: "flex",
                        alignItems: "center",
                        gap: 12,
                        padding: "0 14px",
                        border: 0,
                        background: "none",
                        cursor: "pointer",
                        fontFamily: "inherit",
                        fontSize: 14,
                        fontWeight: 600,
                        color: accent.primary,
                      }}
                    >
                      <Icon name="add_circle" size={22} color={accent.primary} />
                      {texts.addSubtask}
                    </button>
                  </div>
                ) : null}
              </div>
            </div>
          ) : null}
          <button
            type="button"
            data-main-button={done ? "reopen" : "complete"}
            onClick={main}
            style={{
              height: 44,
              borderRadius: 10,
              border: 0,
              cursor: "pointer",
              fontFamily: "inherit",
              fontSize: 15,
              fontWeight: 600,
              background: done ? tint : accent.primary,
              color: done ? accent.primary : accent.onPrimary,
            }}
          >
            {done ? texts.reopen : texts.complete}
          </button>
        </div>

        <div style={{ width: isMobile ? "auto" : 300, flexShrink: 0, display: "flex", flexDirection: "column", gap: 20, position: isMobile ? undefined : "sticky", top: 28 }}>
          {parent || goal ? (
            <Block title={texts.partOf}>
              <div style={{ background: Surface.card, borderRadius: Radius.card, overflow: "hidden" }}>
                {parent ? (
                  <LinkRow kind={texts.parentLabel} title={parent.title} onPress={() => void navigate(`/tasks/${parent.id}`)} />
                ) : goal ? (
                  <>
                    <LinkRow kind={texts.goalLabel} title={goal.title} onPress={() => void navigate(`/goals/${goal.id}`)} />
                    {stage ? (
                      <>
                        <Hairline inset={16} />
                        <LinkRow kind={texts.stageLabel} title={stage.title} onPress={() => void navigate(`/goals/${goal.id}/stages/${stage.id}`)} />
                      </>
                    ) : null}
                  </>
                ) : null}
              </div>
            </Block>
          ) : null}
          <Block title={texts.properties}>
            <div data-properties="" style={{ background: Surface.card, borderRadius: Radius.card, position: "relative" }}>
              <MenuRow
                id="sphere"
                label={texts.sphereLabel}
                value={sphereValue}
                open={menu === "sphere"}
                onPress={() => setMenu(menu === "sphere" ? null : "sphere")}
                onClose={closeMenu}
                mobile={isMobile}
                applyLabel={texts.applyChange}
                current={task.sphereId ?? ""}
                options={[
                  { key: "", label: goalSphere ? texts.fromGoal(goalSphere.name) : texts.noSphere },
                  ...spheres.filter((s) => !s.isArchived).map((s) => ({ key: s.id, label: s.name, dot: sphereDot(s.colorKey) })),
                ]}
                onPick={(key) => update({ sphereId: key || null })}
              />
              <Hairline inset={16} />
              <MenuRow
                id="difficulty"
                label={texts.difficultyLabel}
                value={<span style={{ color: Difficulty[task.difficulty], fontWeight: 600 }}>{DIFFICULTY_LABELS[locale][task.difficulty]}</span>}
                open={menu === "difficulty"}
                onPress={() => setMenu(menu === "difficulty" ? null : "difficulty")}
                onClose={closeMenu}
                mobile={isMobile}
                applyLabel={texts.applyChange}
                current={task.difficulty}
                options={DIFFICULTIES.map((d) => ({ key: d, label: DIFFICULTY_LABELS[locale][d], dot: Difficulty[d] }))}
                onPick={(key) => update({ difficulty: key as DifficultyLevel })}
              />
              <Hairline inset={16} />
              <MenuRow
                id="priority"
                label={texts.priorityLabel}
                value={<span>{PRIORITY_LABELS[locale][task.priority ?? "normal"]}</span>}
                open={menu === "priority"}
                onPress={() => setMenu(menu === "priority" ? null : "priority")}
                onClose={closeMenu}
                mobile={isMobile}
                applyLabel={texts.applyChange}
                current={task.priority ?? "normal"}
                options={PRIORITIES.map((p) => ({ key: p, label: PRIORITY_LABELS[locale][p] }))}
                onPick={(key) => update({ priority: key as TaskPriority })}
              />
              <Hairline inset={16} />
              <div ref={deadlineRef}>
                <PropRow label={texts.deadline}>
                  <DateField compact includeTime confirmMode={isMobile} value={writeDateTime(task.deadline)} onChangeText={(text) => update(datePatch(task, "deadline", text))} />
                </PropRow>
              </div>
              {!done ? (
                <>
                  <Hairline inset={16} />
                  <PropRow label={texts.startLabel}>
                    <DateField
                      compact
                      includeTime
                      confirmMode={isMobile}
                      value={writeDateTime(task.scheduledStart)}
                      onChangeText={(text) => update(datePatch(task, "scheduledStart", text))}
                    />
                  </PropRow>
                </>
              ) : null}
              {start && end ? (
                <>
                  <Hairline inset={16} />
                  <PropRow label={texts.scheduledLabel} onPress={() => void navigate(`/schedule?day=${dayKeyOf(start, dayStartHour)}`)}>
                    <span data-scheduled="" style={{ ...Typography.small, color: TextColor.primary }}>
                      {formatDayKeyAbbr(dayKeyOf(start, dayStartHour), locale)} {formatTime(start, timeFormat)}-{formatTime(end, timeFormat)}
                    </span>
                  </PropRow>
                </>
              ) : null}
              <Hairline inset={16} />
              <PropRow label={texts.estimateLabel}>
                <NumberField
                  label={texts.estimateLabel}
                  placeholder={texts.estimatePlaceholder}
                  stored={task.estimatedMinutes}
                  width={80}
                  onCommit={(text) => update({ estimatedMinutes: parseEstimate(text) ?? null })}
                  live={!isMobile}
                />
              </PropRow>
              <Hairline inset={16} />
              <PropRow label={texts.xp}>
                <XPInline xp={task.xp} color={task.xp > 0 ? Functional.xpGold : TextColor.muted}>
                  <NumberField label={texts.xp} stored={task.xp} chars={Math.max(1, String(task.xp).length)} onCommit={(text) => update({ xp: readXp(text) })} live={!isMobile} />
                </XPInline>
              </PropRow>
              {task.kind !== "single" ? (
                <>
                  <Hairline inset={16} />
                  <PropRow label={texts.kindLabel}>
                    <span style={{ ...Typography.small, color: TextColor.primary }}>{task.kind === "recurring" ? texts.recurring : texts.streak}</span>
                  </PropRow>
                </>
              ) : null}
              {task.kind === "recurring" && task.recurrenceRule ? (
                <>
                  <Hairline inset={16} />
                  <PropRow label={texts.repeatLabel}>
                    <span style={{ ...Typography.small, color: TextColor.primary }}>{describeRecurrence(task.recurrenceRule, locale)}</span>
                  </PropRow>
                </>
              ) : null}
            </div>
          </Block>
          <Block title={texts.activity}>
            <div style={{ display: "flex", flexDirection: "column", gap: 6 }}>
              <Activity label={texts.created} at={task.createdAt} locale={locale} />
              <UpdatedActivity taskId={task.id} label={texts.updated} locale={locale} />
              {done && task.completedAt ? <Activity label={texts.completedOn} at={task.completedAt} locale={locale} /> : null}
            </div>
          </Block>
          <button
            type="button"
            data-delete-task=""
            onClick={() => setDeleting(true)}
            style={{
              height: 44,
              display: "flex",
              alignItems: "center",
              gap: 8,
              padding: "0 4px",
              border: 0,
              background: "none",
              cursor: "pointer",
              fontFamily: "inherit",
              fontSize: 14,
              fontWeight: 600,
              color: Functional.danger,
            }}
          >
            <Icon name="delete" size={20} color={Functional.danger} />
            {texts.deleteTask}
          </button>
        </div>
      </div>
      <Dialog visible={deleting} onDismiss={() => setDeleting(false)} label={texts.deleteTaskTitle}>
        <div style={{ display: "flex", flexDirection: "column", gap: 6 }}>
          <div style={{ ...Typography.h2, color: TextColor.primary }}>{texts.deleteTaskTitle}</div>
          <div style={{ ...Typography.small, color: TextColor.secondary }}>{texts.deleteTaskSubtitle}</div>
        </div>
        <div style={{ display: "flex", justifyContent: "flex-end", gap: 8 }}>
          <button type="button" onClick={() => setDeleting(false)} style={dialogButton(Surface.hover, TextColor.secondary)}>
            {texts.cancel}
          </button>
          <button
            type="button"
            data-confirm-delete=""
            onClick={() => {
              useAppStore.getState().deleteTask(task.id);
              void navigate("/tasks", { replace: true });
            }}
            style={dialogButton(withAlpha(Functional.danger, 0.12), Functional.danger)}
          >
            {texts.delete}
          </button>
        </div>
      </Dialog>
    </div>
  );
}

function dialogButton(background: string, color: string) {
  return { height: 40, padding: "0 16px", borderRadius: 10, border: 0, cursor: "pointer", fontFamily: "inherit", fontSize: 14, fontWeight: 600, background, color } as const;
}

function Block({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section style={{ display: "flex", flexDirection: "column", gap: 8 }}>
      <span style={{ ...Typography.h3, color: TextColor.secondary }}>{title}</span>
      {children}
    </section>
  );
}

function Hairline({ inset }: { inset: number }) {
  return <div style={{ height: 1, marginLeft: inset, background: Border.hairline }} />;
}

function Value({ dot, muted, children }: { dot?: string; muted?: boolean; children: ReactNode }) {
  return (
    <span style={{ display: "flex", alignItems: "center", gap: 6, minWidth: 0, color: muted ? TextColor.muted : TextColor.primary }}>
      {dot ? <span aria-hidden style={{ width: 8, height: 8, borderRadius: 4, background: dot, flexShrink: 0 }} /> : null}
      <span style={{ overflow: "hidden", textOverflow: "ellipsis", whiteSpace: "nowrap" }}>{children}</span>
    </span>
  );
}

function PropRow({ label, onPress, children }: { label: string; onPress?: () => void; children: ReactNode }) {
  return (
    <div
      role={onPress ? "link" : undefined}
      tabIndex={onPress ? 0 : undefined}
      onClick={onPress}
      style={{ height: 44, display: "flex", alignItems: "center", justifyContent: "space-between", gap: 12, padding: "0 16px", cursor: onPress ? "pointer" : undefined }}
    >
      <span style={{ ...Typography.small, color: TextColor.secondary, flexShrink: 0 }}>{label}</span>
      <div style={{ display: "flex", alignItems: "center", minWidth: 0, fontSize: 13 }}>{children}</div>
    </div>
  );
}

type Option = { key: string; label: string; dot?: string };

function MenuRow({
  id,
  label,
  value,
  open,
  onPress,
  onClose,
  mobile,
  applyLabel,
  current,
  options,
  onPick,
}: {
  id: MenuKey;
  label: string;
  value: ReactNode;
  open: boolean;
  onPress: () => void;
  onClose: () => void;
  mobile: boolean;
  applyLabel: string;
  current: string;
  options: readonly Option[];
  onPick: (key: string) => void;
}) {
  const theme = useAppStore((s) => s.settings.theme);
  const accent = themeAccent(theme);
  const [staged, setStaged] = useState(current);
  useEffect(() => {
    if (open) setStaged(current);
  }, [open]); // eslint-disable-line react-hooks/exhaustive-deps
  return (
    <div data-chip-menu={id} style={{ position: "relative" }}>
      <button
        type="button"
        aria-expanded={open}
        onClick={onPress}
        style={{ width: "100%", border: 0, background: "none", padding: 0, cursor: "pointer", fontFamily: "inherit", textAlign: "left" }}
      >
        <PropRow label={label}>
          {value}
          <Icon name="expand_more" size={16} color={TextColor.muted} style={{ marginLeft: 4 }} />
        </PropRow>
      </button>
      {open ? (
        <MenuPanel onClose={onClose} style={{ top: 44, left: 8, right: 8 }}>
          {options.map((o) => (
            <MenuItem
              key={o.key}
              label={o.label}
              dot={o.dot}
              selected={(mobile ? staged : current) === o.key}
              onPress={() => {
                if (mobile) setStaged(o.key);
                else {
                  onPick(o.key);
                  onClose();
                }
              }}
            />
          ))}
          {mobile ? (
            <button
              type="button"
              onClick={() => {
                onPick(staged);
                onClose();
              }}
              style={{
                marginTop: 4,
                width: "100%",
                height: 36,
                borderRadius: 8,
                border: 0,
                display: "flex",
                alignItems: "center",
                justifyContent: "center",
                gap: 6,
                background: accent.primary,
                color: accent.onPrimary,
                fontFamily: "inherit",
                fontWeight: 600,
                cursor: "pointer",
              }}
            >
              <Icon name="check" size={16} color={accent.onPrimary} />
              {applyLabel}
            </button>
          ) : null}
        </MenuPanel>
      ) : null}
    </div>
  );
}

/**
 * A numeric field. In a wide window every change is written and the field
 * shows what was stored; on a phone the typed text stays until the field
 * loses focus, and is written then.
 */
function NumberField({
  label,
  placeholder,
  stored,
  width,
  chars,
  live,
  onCommit,
}: {
  label: string;
  placeholder?: string;
  stored: number | null;
  width?: number;
  chars?: number;
  live: boolean;
  onCommit: (text: string) => void;
}) {
  const [typing, setTyping] = useState<string | null>(null);
  const shown = typing ?? (stored === null ? "" : String(stored));
  return (
    <input
      aria-label={label}
      inputMode="numeric"
      placeholder={placeholder}
      value={shown}
      onFocus={() => {
        if (!live) setTyping(stored === null ? "" : String(stored));
      }}
      onChange={(e) => {
        if (live) onCommit(e.target.value);
        else setTyping(e.target.value);
      }}
      onBlur={() => {
        if (!live && typing !== null) onCommit(typing);
        setTyping(null);
      }}
      style={{
        width: width ?? `${chars ?? 1}ch`,
        minWidth: width ? undefined : "1ch",
        border: 0,
        outline: 0,
        background: "transparent",
        textAlign: "right",
        fontFamily: "inherit",
        fontSize: 13,
        fontWeight: 600,
        color: "inherit",
        padding: 0,
      }}
    />
  );
}

function NotesField({ value, label, placeholder, locale, onChange }: { value: string; label: string; placeholder: string; locale: Locale; onChange: (v: string) => void }) {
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
        aria-label={label}
        placeholder={placeholder}
        maxLength={MAX_TASK_NOTES_LENGTH}
        value={value}
        onChange={(e) => onChange(e.target.value)}
        style={{
          ...Typography.body,
          minHeight: 72,
          resize: "none",
          border: 0,
          outline: 0,
          borderRadius: Radius.card,
          background: Surface.card,
          color: TextColor.primary,
          padding: 14,
          overflow: "hidden",
        }}
      />
      <NotesLimitHint length={value.length} locale={locale} />
    </>
  );
}

function LinkRow({ kind, title, onPress }: { kind: string; title: string; onPress: () => void }) {
  return (
    <button
      type="button"
      onClick={onPress}
      style={{
        width: "100%",
        display: "flex",
        alignItems: "center",
        gap: 8,
        padding: "10px 12px 10px 16px",
        border: 0,
        background: "none",
        cursor: "pointer",
        fontFamily: "inherit",
        textAlign: "left",
      }}
    >
      <span style={{ flex: 1, minWidth: 0, display: "flex", flexDirection: "column", gap: 2 }}>
        <span style={{ ...Typography.caption, color: TextColor.secondary }}>{kind}</span>
        <span style={{ ...Typography.small, color: TextColor.primary, display: "-webkit-box", WebkitLineClamp: 2, WebkitBoxOrient: "vertical", overflow: "hidden" }}>{title}</span>
      </span>
      <Icon name="chevron_right" size={18} color={TextColor.muted} />
    </button>
  );
}

function UpdatedActivity({ taskId, label, locale }: { taskId: string; label: string; locale: Locale }) {
  const at = useAppStore((s) => s.tasks.find((t) => t.id === taskId)?.updatedAt);
  return at ? <Activity label={label} at={at} locale={locale} /> : null;
}

function Activity({ label, at, locale }: { label: string; at: string; locale: Parameters<typeof formatDateFull>[1] }) {
  return (
    <div style={{ display: "flex", justifyContent: "space-between", gap: 12, ...Typography.small }}>
      <span style={{ color: TextColor.secondary }}>{label}</span>
      <span style={{ color: TextColor.primary }}>{formatDateFull(at, locale)}</span>
    </div>
  );
}
