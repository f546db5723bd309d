// The start screen: the logical day at a glance and worked from one place —
// greeting and progress, quick add, overdue and today's tasks, due habits,
// and in the side column level, first steps, quests and the evening rest.
import { useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useNavigate } from "react-router";

import { useToast } from "@/chrome";
import { useCoachTarget, useTourContextId } from "@/components/coach";
import { Checkbox } from "@/components/controls";
import { EmptyState, SectionHeader } from "@/components/EmptyState";
import { Icon } from "@/components/Icon";
import { LargeTitle } from "@/components/PageHeader";
import { useTodayKey } from "@/components/hooks";
import { useStickyCompleted, useScrollMemory } from "@/components/lists";
import { TaskCard } from "@/components/task-card";
import { useBreakpoint } from "@/components/use-breakpoint";
import { WINDOW_ABOVE_ROWS, WindowedRows } from "@/components/windowed";
import { addDaysKey, endOfLogicalDay } from "@/lib/day";
import { memoLast, memoPerRecord } from "@/lib/memo";
import { hasFinePointer } from "@/lib/platform";
import { useDevicePrefs } from "@/lib/prefs";
import { formatDayKeyLong, greetingForNow } from "@/lib/texts";
import { habitCheckedOn, habitStreak } from "@/rules/habits";
import { formatXpAmount } from "@/rules/ledger";
import { TITLE_MAX } from "@/rules/limits";
import { REST_BLOCK_XP } from "@/rules/rest";
import { selectLevel, selectQuestsWithProgress, selectTaskSections, useAppStore } from "@/store";
import { byDue, useCompletionFlow } from "@/tasks";
import { accentTint, Border, ContentMaxWidth, Functional, Radius, Surface, TextColor, themeAccent, Typography } from "@/theme";
import type { Habit, Task } from "@/types/records";

import { FirstStepsCard } from "./parts/FirstStepsCard";
import { LevelCard, QuestsCard, RestCard } from "./parts/SideCards";
import { eveningRest, habitsDue, restPlannedOn, shownQuests, todayProgress, toastTitle } from "./rules";
import { TODAY_TEXT, type TodayTexts } from "./texts";

// Remembered across visits: the start screen is opened again and again over
// the same thousands of tasks, habits and ledger entries.
const sortedByDue = memoPerRecord((list: readonly Task[]) => byDue(list));
const habitsDueOf = memoLast(habitsDue);
const progressOf = memoLast(todayProgress);

export default function TodayScreen() {
  const locale = useAppStore((s) => s.locale);
  const name = useAppStore((s) => s.profile.name);
  const theme = useAppStore((s) => s.settings.theme);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const pauseMode = useAppStore((s) => s.settings.pauseMode);
  const pauseRanges = useAppStore((s) => s.settings.pauseRanges);
  const tasks = useAppStore((s) => s.tasks);
  const habits = useAppStore((s) => s.habits);
  const goals = useAppStore((s) => s.goals);
  const quests = useAppStore((s) => s.quests);
  const blocks = useAppStore((s) => s.blocks);
  const ledger = useAppStore((s) => s.ledger);
  const restPaidXp = useAppStore((s) => s.restPaidXp);
  const timeFormat = useDevicePrefs((s) => s.timeFormat);
  const today = useTodayKey(dayStartHour);
  const { isNarrow, isMobile } = useBreakpoint();
  const navigate = useNavigate();
  const texts = TODAY_TEXT[locale];
  const accent = themeAccent(theme);
  const tint = accentTint(theme);
  const flow = useCompletionFlow(texts);
  const showToast = useToast((s) => s.showToast);

  // The store's figures depend on the day as well as on the arrays.
  const sections = useMemo(() => selectTaskSections({ tasks, settings: { dayStartHour } }), [tasks, dayStartHour, today]); // eslint-disable-line react-hooks/exhaustive-deps
  const overdueSorted = useMemo(() => sortedByDue(sections.overdue), [sections]);
  const todaySorted = useMemo(() => sortedByDue(sections.today), [sections]);
  const overdue = useStickyCompleted(overdueSorted, tasks);
  const todayList = useStickyCompleted(todaySorted, tasks);
  const due = useMemo(() => habitsDueOf(habits, today), [habits, today]);
  const shown = useMemo(
    () => shownQuests(selectQuestsWithProgress({ tasks, habits, quests, ledger, settings: { dayStartHour } } as Parameters<typeof selectQuestsWithProgress>[0]), due.length),
    [tasks, habits, quests, ledger, dayStartHour, due.length],
  );
  const level = useMemo(() => selectLevel({ ledger }), [ledger]);
  const progress = useMemo(() => progressOf(tasks, sections, dayStartHour, today), [tasks, sections, dayStartHour, today]);
  const restPlanned = useMemo(() => restPlannedOn(blocks, today, dayStartHour), [blocks, today, dayStartHour]);
  const emptyPlanner = tasks.length === 0 && habits.length === 0 && goals.length === 0;

  useEffect(() => {
    void useAppStore.getState().init();
  }, []);

  useEffect(() => {
    if (restPaidXp > 0) {
      showToast(texts.restHonored(formatXpAmount(restPaidXp)));
      useAppStore.setState({ restPaidXp: 0 });
    }
  }, [restPaidXp, showToast, texts]);

  const scrollRef = useRef<HTMLDivElement | null>(null);
  const scroll = useScrollMemory(scrollRef);
  const windowed = overdue.length + todayList.length > WINDOW_ABOVE_ROWS;

  const padding = isMobile ? `28px 16px 32px` : isNarrow ? `24px 24px 48px` : `28px 36px 64px`;

  const planRest = () => {
    const { start, end } = eveningRest(today, dayStartHour);
    useAppStore.getState().addBlock({ start, end, type: "rest", title: texts.eveningOff });
    showToast(texts.restPlanned(formatXpAmount(REST_BLOCK_XP)));
  };

  const claim = (id: string) => {
    const r = useAppStore.getState().claimQuest(id);
    if (r) showToast(texts.xpAndCoins(r.xp, r.coins));
  };

  const toggleHabit = (habit: Habit) => {
    const store = useAppStore.getState();
    if (habitCheckedOn(habit, today)) {
      store.uncheckHabit(habit.id, today);
      return;
    }
    const r = store.checkInHabit(habit.id);
    if (r) showToast(formatXpAmount(r.xp));
  };

  let body: ReactNode;
  if (emptyPlanner) {
    body = (
      <div style={panel}>
        <EmptyState
          icon="wb_sunny"
          title={texts.startSmallTitle}
          subtitle={texts.startSmallSubtitle}
          actionLabel={texts.startSmallAction}
          onAction={() => void navigate("/tasks/new")}
          accent={accent.primary}
        />
      </div>
    );
  } else if (overdue.length === 0 && todayList.length === 0 && due.length === 0) {
    body = (
      <div style={panel}>
        <EmptyState icon="calendar_today" title={texts.nothingTodayTitle} subtitle={texts.nothingTodaySubtitle} />
      </div>
    );
  } else {
    body = (
      <>
        {overdue.length > 0 ? (
          <Section title={texts.overdue} count={overdue.length} tone="danger" id="overdue">
            <TaskRows tasks={overdue} onToggle={flow.onToggle} scrollRef={scrollRef} windowed={windowed} />
          </Section>
        ) : null}
        {todayList.length > 0 ? (
          <Section title={texts.today} count={todayList.length} id="today">
            <TaskRows tasks={todayList} onToggle={flow.onToggle} scrollRef={scrollRef} windowed={windowed} />
          </Section>
        ) : null}
        {due.length > 0 ? (
          <Section title={texts.habits} count={due.length} id="habits">
            <HabitGrid habits={due} today={today} pauseRanges={pauseRanges} texts={texts} mobile={isMobile} onToggle={toggleHabit} />
          </Section>
        ) : null}
      </>
    );
  }

  return (
    <div
      ref={scrollRef}
      data-screen="today"
      onScroll={scroll.onScroll}
      onPointerDown={scroll.onPointerDown}
      onWheel={scroll.onWheel}
      style={{ flex: 1, minHeight: 0, overflowY: "auto", background: Surface.canvas }}
    >
      <div
        style={{
          maxWidth: ContentMaxWidth,
          margin: "0 auto",
          padding,
          display: "flex",
          flexDirection: isNarrow ? "column" : "row",
          alignItems: isNarrow ? "stretch" : "flex-start",
          gap: isNarrow ? 24 : 32,
        }}
      >
        <div style={{ flex: 1, minWidth: 0, display: "flex", flexDirection: "column", gap: isMobile ? 20 : 24 }}>
          {isMobile ? <LargeTitle>{texts.today}</LargeTitle> : null}
          <TitleBlock texts={texts} name={name} locale={locale} today={today} progress={progress} mobile={isMobile} pauseMode={pauseMode} />
          <QuickAdd texts={texts} today={today} dayStartHour={dayStartHour} mobile={isMobile} accent={accent.primary} tint={tint} scrollContainer={scrollRef.current} />
          {body}
        </div>
        <div style={{ width: isNarrow ? "auto" : 300, flexShrink: 0, display: "flex", flexDirection: "column", gap: 16 }}>
          <LevelCard level={level} texts={texts} locale={locale} />
          <FirstStepsCard />
          <QuestsCard quests={shown} paused={pauseMode} texts={texts} locale={locale} onClaim={claim} />
          <RestCard planned={restPlanned} texts={texts} timeFormat={timeFormat} accent={accent.primary} tint={tint} onPlan={planRest} />
        </div>
      </div>
      {flow.dialogs}
    </div>
  );
}

const panel = { background: Surface.card, borderRadius: Radius.card } as const;

function Section({ title, count, tone, id, children }: { title: string; count: number; tone?: "danger"; id: string; children: ReactNode }) {
  return (
    <section data-section={id} style={{ display: "flex", flexDirection: "column", gap: 8 }}>
      <SectionHeader title={title} count={count} tone={tone} />
      <div style={{ background: Surface.card, borderRadius: Radius.card, overflow: "hidden" }}>{children}</div>
    </section>
  );
}

const taskKey = (task: Task) => task.id;

function TaskRows({
  tasks,
  onToggle,
  scrollRef,
  windowed,
}: {
  tasks: readonly Task[];
  onToggle: (task: Task) => void;
  scrollRef: React.RefObject<HTMLElement | null>;
  windowed: boolean;
}) {
  const tourTask = useTourContextId("taskId");
  return (
    <WindowedRows
      items={tasks}
      keyOf={taskKey}
      scrollRef={scrollRef}
      windowed={windowed}
      estimate={64}
      pinnedKey={tourTask}
      renderRow={(task, i) => <TaskRow task={task} first={i === 0} tourTarget={task.id === tourTask} onToggle={onToggle} />}
    />
  );
}

function TaskRow({ task, first, tourTarget, onToggle }: { task: Task; first: boolean; tourTarget: boolean; onToggle: (task: Task) => void }) {
  const ref = useCoachTarget<HTMLDivElement>("today.task", tourTarget);
  return (
    <div ref={ref} data-task-row={task.id} style={{ position: "relative" }}>
      {first ? null : <div style={{ position: "absolute", top: 0, left: 52, right: 0, height: 1, background: Border.hairline }} />}
      <TaskCard task={task} grouped onToggle={task.kind === "streak" ? undefined : () => onToggle(task)} />
    </div>
  );
}

function TitleBlock({
  texts,
  name,
  locale,
  today,
  progress,
  mobile,
  pauseMode,
}: {
  texts: TodayTexts;
  name: string;
  locale: Parameters<typeof greetingForNow>[0];
  today: string;
  progress: { done: number; planned: number; xpLeft: number };
  mobile: boolean;
  pauseMode: boolean;
}) {
  const parts: ReactNode[] = [];
  if (mobile) parts.push(formatDayKeyLong(today, locale) + (progress.planned > 0 ? " · " : ""));
  if (progress.planned > 0) parts.push(texts.doneOf(progress.done, progress.planned));
  if (progress.xpLeft > 0) {
    parts.push(
      <span key="xp">
        {" · "}
        <span style={{ color: Functional.xpGold, fontWeight: 600 }}>{formatXpAmount(progress.xpLeft)}</span>
        {mobile ? texts.leftShort : texts.leftToday}
      </span>,
    );
  }
  return (
    <div style={{ display: "flex", flexDirection: "column", gap: 6 }}>
      <h1 style={{ ...(mobile ? { fontSize: 24, fontWeight: 700, lineHeight: "30px" } : Typography.display), color: TextColor.primary, margin: 0 }}>
        {greetingForNow(locale)}, {name.trim() || texts.friend}
      </h1>
      <div data-summary="" style={{ ...Typography.body, color: TextColor.secondary, display: "flex", alignItems: "center", flexWrap: "wrap", gap: 0, minHeight: 22 }}>
        <span>{parts}</span>
        {pauseMode ? (
          <span style={{ marginLeft: 10, padding: "2px 8px", borderRadius: 999, background: Surface.hover, fontSize: 12, fontWeight: 600, color: TextColor.secondary }}>
            {texts.pauseMode}
          </span>
        ) : null}
      </div>
    </div>
  );
}

function QuickAdd({
  texts,
  today,
  dayStartHour,
  mobile,
  accent,
  tint,
  scrollContainer,
}: {
  texts: TodayTexts;
  today: string;
  dayStartHour: number;
  mobile: boolean;
  accent: string;
  tint: string;
  scrollContainer: HTMLElement | null;
}) {
  const [text, setText] = useState("");
  const [tomorrow, setTomorrow] = useState(false);
  const input = useRef<HTMLInputElement | null>(null);
  const ref = useCoachTarget<HTMLDivElement>("today.quickAdd", true, scrollContainer);
  const dayName = tomorrow ? texts.dayTomorrow : texts.dayToday;

  const add = () => {
    const title = text.trim();
    if (!title) return;
    const day = tomorrow ? addDaysKey(today, 1) : today;
    useAppStore.getState().addTask({ title, difficulty: "medium", deadline: endOfLogicalDay(day, dayStartHour) });
    setText("");
    if (tomorrow) useToast.getState().showToast(texts.addedTomorrow(toastTitle(title)));
  };

  return (
    <div
      ref={ref}
      data-quick-add=""
      onClick={() => input.current?.focus()}
      style={{
        height: mobile ? 44 : 48,
        display: "flex",
        alignItems: "center",
        gap: 10,
        padding: "0 8px 0 14px",
        background: Surface.card,
        borderRadius: Radius.card,
        cursor: "text",
      }}
    >
      <Icon name="add" size={22} color={accent} />
      <input
        ref={input}
        value={text}
        maxLength={TITLE_MAX}
        aria-label={texts.newTask}
        placeholder={texts.addPlaceholder}
        onChange={(e) => setText(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === "Enter" && !e.nativeEvent.isComposing) {
            e.preventDefault();
            add();
          }
        }}
        style={{ flex: 1, minWidth: 0, border: 0, outline: 0, background: "transparent", color: TextColor.primary, fontFamily: "inherit", fontSize: mobile ? 17 : 15 }}
      />
      <button
        type="button"
        data-add-target={tomorrow ? "tomorrow" : "today"}
        aria-label={texts.addTargetLabel(dayName)}
        onClick={(e) => {
          e.stopPropagation();
          setTomorrow(!tomorrow);
        }}
        style={{
          display: "flex",
          alignItems: "center",
          gap: 4,
          height: 30,
          padding: "0 10px",
          borderRadius: 8,
          border: 0,
          cursor: "pointer",
          fontFamily: "inherit",
          fontSize: 13,
          fontWeight: 600,
          background: tomorrow ? tint : Surface.hover,
          color: tomorrow ? accent : TextColor.secondary,
        }}
      >
        <Icon name="calendar_today" size={16} color={tomorrow ? accent : TextColor.secondary} />
        {dayName}
      </button>
      {!mobile && hasFinePointer ? (
        <span style={{ display: "flex", alignItems: "center", gap: 4, fontSize: 12, color: TextColor.muted, whiteSpace: "nowrap", paddingRight: 6 }}>
          {texts.press}
          <span
            role="img"
            title={texts.returnKey}
            aria-label={texts.returnKey}
            style={{ display: "inline-flex", alignItems: "center", justifyContent: "center", height: 20, minWidth: 22, borderRadius: 5, border: `1px solid ${Border.hover}` }}
          >
            <Icon name="keyboard_return" size={14} color={TextColor.muted} />
          </span>
          {texts.toAdd}
        </span>
      ) : null}
    </div>
  );
}

function HabitGrid({
  habits,
  today,
  pauseRanges,
  texts,
  mobile,
  onToggle,
}: {
  habits: readonly Habit[];
  today: string;
  pauseRanges: Parameters<typeof habitStreak>[3];
  texts: TodayTexts;
  mobile: boolean;
  onToggle: (habit: Habit) => void;
}) {
  const navigate = useNavigate();
  return (
    <div style={{ display: "flex", flexWrap: "wrap", gap: 1, background: Border.hairline }}>
      {habits.map((h) => {
        const checked = habitCheckedOn(h, today);
        const streak = habitStreak(h, h.checkIns, today, pauseRanges ?? []);
        return (
          <div
            key={h.id}
            data-habit={h.id}
            style={{ flex: "1 1 200px", minHeight: mobile ? 60 : 56, display: "flex", alignItems: "center", gap: 4, padding: "0 6px", background: Surface.card }}
          >
            <Checkbox checked={checked} onPress={() => onToggle(h)} label={h.title} />
            <HabitOpen onPress={() => void navigate(`/habits/${h.id}`)}>
              <span style={{ ...Typography.small, color: TextColor.primary, display: "-webkit-box", WebkitLineClamp: 2, WebkitBoxOrient: "vertical", overflow: "hidden" }}>
                {h.title}
              </span>
              {streak > 0 ? (
                <span style={{ display: "flex", alignItems: "center", gap: 2, fontSize: 12, color: TextColor.secondary }}>
                  <Icon name="local_fire_department" size={14} color={Functional.xpGold} filled />
                  {texts.streak(streak)}
                </span>
              ) : null}
            </HabitOpen>
          </div>
        );
      })}
    </div>
  );
}

function HabitOpen({ onPress, children }: { onPress: () => void; children: ReactNode }) {
  const [hover, setHover] = useState(false);
  return (
    <div
      role="link"
      tabIndex={0}
      onClick={onPress}
      onKeyDown={(e) => {
        if (e.key === "Enter") onPress();
      }}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        flex: 1,
        minWidth: 0,
        alignSelf: "stretch",
        display: "flex",
        flexDirection: "column",
        justifyContent: "center",
        gap: 2,
        padding: "6px 8px",
        borderRadius: 8,
        cursor: "pointer",
        background: hover ? Surface.hover : "transparent",
      }}
    >
      {children}
    </div>
  );
}
