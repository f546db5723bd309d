// The task list: open top-level tasks by date section, the Done list on
// request, four filters and a three-way status view. Rows complete through
// the shared completion flow.
import { memo, useCallback, useMemo, useRef, useState, type ReactNode } from "react";
import { useNavigate } from "react-router";

import { useCoachTarget, useTourContextId } from "@/components/coach";
import { Segmented, FilterRow } from "@/components/controls";
import { EmptyState, SectionHeader } from "@/components/EmptyState";
import { Icon } from "@/components/Icon";
import { PageHeader } from "@/components/PageHeader";
import { useAfterFrame, useTodayKey } from "@/components/hooks";
import { useScrollMemory, useStickyCompleted } from "@/components/lists";
import { TaskCard } from "@/components/task-card";
import { useBreakpoint } from "@/components/use-breakpoint";
import { WINDOW_ABOVE_ROWS, WindowedRows } from "@/components/windowed";
import { memoLast } from "@/lib/memo";
import { DIFFICULTY_LABELS } from "@/lib/domain";
import { selectTaskSections, useAppStore } from "@/store";
import { accentTint, Border, ContentMaxWidth, Difficulty, Radius, Sphere, Surface, TextColor, themeAccent } from "@/theme";
import type { DifficultyLevel, Task, TaskPriority } from "@/types/records";

import { useCompletionFlow } from "./completion/CompletionFlow";
import { anyFilter, doneList, listSections, NO_FILTERS, stageGoals, type StatusView, type TaskFilters } from "./list-rules";
import { MenuItem, MenuPanel, useOutsideClose } from "./parts/Menu";
import { PRIORITY_LABELS, TASK_LIST_TEXT, type TaskListTexts } from "./texts";

const DIFFICULTIES: readonly DifficultyLevel[] = ["trivial", "easy", "medium", "hard", "epic"];
const PRIORITIES: readonly TaskPriority[] = ["low", "normal", "high"];
type MenuKey = "sphere" | "goal" | "difficulty" | "priority";

// Remembered across visits: coming back to the list with the same tasks and
// filters redoes none of the passes over thousands of tasks.
const stageGoalsOf = memoLast(stageGoals);
const sectionsOf = memoLast(listSections);
const doneOf = memoLast(doneList);
const NO_TASKS: Task[] = [];

/** A grouped task card row, hairline included, before it is measured. */
const ROW_ESTIMATE = 64;

export default function TaskListScreen() {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  // The passes below over every task take longer than a frame on a large
  // planner: a completion's toast is drawn first, the list a frame later.
  const tasks = useAfterFrame(useAppStore((s) => s.tasks));
  const stages = useAppStore((s) => s.stages);
  const plans = useAppStore((s) => s.plans);
  const today = useTodayKey(dayStartHour);
  const { isNarrow, isMobile } = useBreakpoint();
  const navigate = useNavigate();
  const texts = TASK_LIST_TEXT[locale];
  const accent = themeAccent(theme).primary;
  const flow = useCompletionFlow(texts);

  const [view, setView] = useState<StatusView>("open");
  const [filters, setFilters] = useState<TaskFilters>(NO_FILTERS);
  const [menu, setMenu] = useState<MenuKey | null>(null);

  const stageGoal = useMemo(() => stageGoalsOf(stages, plans), [stages, plans]);
  const sections = useMemo(
    () => sectionsOf(selectTaskSections({ tasks, settings: { dayStartHour } }), filters, stageGoal),
    [tasks, dayStartHour, filters, stageGoal, today], // eslint-disable-line react-hooks/exhaustive-deps
  );
  const overdue = useStickyCompleted(sections.overdue, tasks);
  const todayRows = useStickyCompleted(sections.today, tasks);
  const upcoming = useStickyCompleted(sections.upcoming, tasks);
  const noDate = useStickyCompleted(sections.noDate, tasks);
  // The Done list is drawn only outside the open view; sorting every done task
  // again after each completion would otherwise delay the toast for nothing.
  const done = useMemo(() => (view === "open" ? NO_TASKS : doneOf(tasks, filters, stageGoal)), [view, tasks, filters, stageGoal]);
  const doneBelow = useMemo(() => {
    if (view !== "all") return done;
    const kept = new Set<string>();
    for (const list of [overdue, todayRows, upcoming, noDate]) for (const t of list) if (t.status === "done") kept.add(t.id);
    return kept.size ? done.filter((t) => !kept.has(t.id)) : done;
  }, [view, done, overdue, todayRows, upcoming, noDate]);

  const scrollRef = useRef<HTMLDivElement | null>(null);
  const scroll = useScrollMemory(scrollRef);
  const dateLists = view === "done" ? [] : [overdue, todayRows, upcoming, noDate];
  const lists = view === "open" ? dateLists : [...dateLists, doneBelow];
  const totalRows = lists.reduce((n, l) => n + l.length, 0);
  const win = { scrollRef, windowed: totalRows > WINDOW_ABOVE_ROWS };
  const closeMenu = useCallback(() => setMenu(null), []);
  useOutsideClose(menu !== null, "data-filter-pill", closeMenu);

  const openNew = () => void navigate("/tasks/new");
  const dateEmpty = overdue.length + todayRows.length + upcoming.length + noDate.length === 0;
  const viewEmpty = view === "done" ? done.length === 0 : view === "open" ? dateEmpty : dateEmpty && doneBelow.length === 0;

  let body: ReactNode;
  if (tasks.length === 0) {
    body = <EmptyState icon="checklist" title={texts.noTasksYet} subtitle={texts.noTasksYetSubtitle} actionLabel={texts.newTask} onAction={openNew} accent={accent} />;
  } else if (viewEmpty) {
    const filtered = anyFilter(filters);
    body = (
      <div data-list-empty="" style={{ display: "flex", flexDirection: "column", alignItems: "center", gap: 8, padding: "40px 0" }}>
        <span style={{ fontSize: 15, color: TextColor.secondary }}>{view === "done" ? texts.noneDone : view === "open" ? texts.noneOpen : texts.noneFiltered}</span>
        <button
          type="button"
          onClick={filtered ? () => setFilters(NO_FILTERS) : openNew}
          style={{ border: 0, background: "none", cursor: "pointer", fontFamily: "inherit", fontSize: 14, fontWeight: 600, color: accent }}
        >
          {filtered ? texts.resetFilters : texts.newTask}
        </button>
      </div>
    );
  } else {
    const showDates = view !== "done";
    body = (
      <div style={{ display: "flex", flexDirection: "column", gap: 24 }}>
        {showDates ? (
          <>
            <Section id="overdue" title={texts.overdueSection} tasks={overdue} tone="danger" onToggle={flow.onToggle} {...win} />
            <Section id="today" title={texts.todaySection} tasks={todayRows} onToggle={flow.onToggle} {...win} />
            <Section id="upcoming" title={texts.upcomingSection} tasks={upcoming} onToggle={flow.onToggle} {...win} />
            <Section id="noDate" title={texts.noDateSection} tasks={noDate} onToggle={flow.onToggle} {...win} />
          </>
        ) : null}
        {view !== "open" ? <Section id="done" title={texts.completedSection} tasks={doneBelow} onToggle={flow.onToggle} {...win} /> : null}
      </div>
    );
  }

  const padding = isMobile ? "28px 16px 32px" : isNarrow ? "24px 24px 48px" : "28px 36px 64px";
  return (
    <div
      ref={scrollRef}
      data-screen="tasks"
      onScroll={scroll.onScroll}
      onPointerDown={scroll.onPointerDown}
      onWheel={scroll.onWheel}
      style={{ flex: 1, minHeight: 0, overflowY: "auto", background: Surface.canvas }}
    >
      <div style={{ maxWidth: ContentMaxWidth + 72, margin: "0 auto", padding, display: "flex", flexDirection: "column", gap: 20 }}>
        <PageHeader title={texts.tasksTitle} action={{ label: texts.newTask, onPress: openNew, coachTarget: "tasks.new" }} />
        <div style={{ display: "flex", flexWrap: "wrap", alignItems: "flex-start", justifyContent: "space-between", gap: 12, position: "relative", zIndex: 10 }}>
          <Filters texts={texts} filters={filters} setFilters={setFilters} menu={menu} setMenu={setMenu} />
          <Segmented
            items={[
              { id: "all", label: texts.all },
              { id: "open", label: texts.open },
              { id: "done", label: texts.done },
            ]}
            value={view}
            onChange={(id) => setView(id as StatusView)}
          />
        </div>
        {body}
      </div>
      {flow.dialogs}
    </div>
  );
}

const taskKey = (task: Task) => task.id;

const Section = memo(function Section({
  id,
  title,
  tasks,
  tone,
  onToggle,
  scrollRef,
  windowed,
}: {
  id: string;
  title: string;
  tasks: readonly Task[];
  tone?: "danger";
  onToggle: (task: Task) => void;
  scrollRef: React.RefObject<HTMLElement | null>;
  windowed: boolean;
}) {
  const tourTask = useTourContextId("taskId");
  if (tasks.length === 0) return null;
  return (
    <section data-section={id} style={{ display: "flex", flexDirection: "column", gap: 8 }}>
      <SectionHeader title={title} count={tasks.length} tone={tone} />
      <div style={{ background: Surface.card, borderRadius: Radius.card, overflow: "hidden" }}>
        <WindowedRows
          items={tasks}
          keyOf={taskKey}
          scrollRef={scrollRef}
          windowed={windowed}
          estimate={ROW_ESTIMATE}
          pinnedKey={tourTask}
          renderRow={(task, i) => <Row task={task} first={i === 0} tourTarget={task.id === tourTask} onToggle={onToggle} />}
        />
      </div>
    </section>
  );
});

function Row({ task, first, tourTarget, onToggle }: { task: Task; first: boolean; tourTarget: boolean; onToggle: (task: Task) => void }) {
  const ref = useCoachTarget<HTMLDivElement>("tasks.row", tourTarget);
  return (
    <div ref={ref} data-task-row={task.id} style={{ position: "relative" }}>
      {first ? null : <div style={{ position: "absolute", top: 0, left: 52, right: 0, height: 1, background: Border.hairline }} />}
      <TaskCard task={task} grouped onToggle={task.kind === "streak" ? undefined : () => onToggle(task)} />
    </div>
  );
}

// Its menus list every active goal: drawn again only when the filters or the open menu change.
const Filters = memo(function Filters({
  texts,
  filters,
  setFilters,
  menu,
  setMenu,
}: {
  texts: TaskListTexts;
  filters: TaskFilters;
  setFilters: (f: TaskFilters) => void;
  menu: MenuKey | null;
  setMenu: (m: MenuKey | null) => void;
}) {
  const locale = useAppStore((s) => s.locale);
  const spheres = useAppStore((s) => s.spheres);
  const goals = useAppStore((s) => s.goals);
  const liveSpheres = useMemo(() => spheres.filter((s) => !s.isArchived), [spheres]);
  const activeGoals = useMemo(() => goals.filter((g) => g.status === "active"), [goals]);
  const sphere = spheres.find((s) => s.id === filters.sphereId);
  const goal = goals.find((g) => g.id === filters.goalId);
  const dotOf = (key: string | undefined) => (key ? (Sphere as Record<string, string>)[key] : undefined);
  const pick = (patch: Partial<TaskFilters>) => {
    setFilters({ ...filters, ...patch });
    setMenu(null);
  };
  const toggle = (key: MenuKey) => setMenu(menu === key ? null : key);
  const diffLabels = DIFFICULTY_LABELS[locale];
  const prioLabels = PRIORITY_LABELS[locale];
  return (
    <FilterRow>
      <Pill
        id="sphere"
        label={sphere ? sphere.name : texts.sphere}
        set={!!sphere}
        dot={dotOf(sphere?.colorKey)}
        open={menu === "sphere"}
        onPress={() => toggle("sphere")}
        onClose={() => setMenu(null)}
      >
        <MenuItem label={texts.allSpheres} selected={!filters.sphereId} onPress={() => pick({ sphereId: null })} />
        {liveSpheres.map((s) => (
          <MenuItem key={s.id} label={s.name} dot={dotOf(s.colorKey)} selected={s.id === filters.sphereId} onPress={() => pick({ sphereId: s.id })} />
        ))}
      </Pill>
      <Pill id="goal" label={goal ? goal.title : texts.goal} set={!!goal} open={menu === "goal"} onPress={() => toggle("goal")} onClose={() => setMenu(null)}>
        <MenuItem label={texts.allGoals} selected={!filters.goalId} onPress={() => pick({ goalId: null })} />
        {activeGoals.map((g) => (
          <MenuItem key={g.id} label={g.title} selected={g.id === filters.goalId} onPress={() => pick({ goalId: g.id })} />
        ))}
      </Pill>
      <Pill
        id="difficulty"
        label={filters.difficulty ? diffLabels[filters.difficulty] : texts.difficulty}
        set={!!filters.difficulty}
        dot={filters.difficulty ? Difficulty[filters.difficulty] : undefined}
        open={menu === "difficulty"}
        onPress={() => toggle("difficulty")}
        onClose={() => setMenu(null)}
      >
        <MenuItem label={texts.anyDifficulty} selected={!filters.difficulty} onPress={() => pick({ difficulty: null })} />
        {DIFFICULTIES.map((d) => (
          <MenuItem key={d} label={diffLabels[d]} dot={Difficulty[d]} selected={d === filters.difficulty} onPress={() => pick({ difficulty: d })} />
        ))}
      </Pill>
      <Pill
        id="priority"
        label={filters.priority ? prioLabels[filters.priority] : texts.priority}
        set={!!filters.priority}
        open={menu === "priority"}
        onPress={() => toggle("priority")}
        onClose={() => setMenu(null)}
      >
        <MenuItem label={texts.anyPriority} selected={!filters.priority} onPress={() => pick({ priority: null })} />
        {PRIORITIES.map((p) => (
          <MenuItem key={p} label={prioLabels[p]} selected={p === filters.priority} onPress={() => pick({ priority: p })} />
        ))}
      </Pill>
    </FilterRow>
  );
});

function Pill({
  id,
  label,
  set,
  dot,
  open,
  onPress,
  onClose,
  children,
}: {
  id: MenuKey;
  label: string;
  set: boolean;
  dot?: string;
  open: boolean;
  onPress: () => void;
  onClose: () => void;
  children: ReactNode;
}) {
  const theme = useAppStore((s) => s.settings.theme);
  const accent = themeAccent(theme).primary;
  const colour = set ? accent : TextColor.secondary;
  return (
    <div data-filter-pill={id} style={{ position: "relative" }}>
      <button
        type="button"
        aria-expanded={open}
        aria-haspopup="menu"
        onClick={onPress}
        style={{
          height: 32,
          maxWidth: 220,
          display: "flex",
          alignItems: "center",
          gap: 6,
          padding: "0 10px 0 12px",
          borderRadius: 16,
          border: `1px solid ${set ? "transparent" : Border.hairline}`,
          background: set ? accentTint(theme) : Surface.card,
          color: colour,
          fontFamily: "inherit",
          fontSize: 13,
          fontWeight: 600,
          cursor: "pointer",
        }}
      >
        {dot ? <span aria-hidden style={{ width: 8, height: 8, borderRadius: 4, background: dot, flexShrink: 0 }} /> : null}
        <span style={{ overflow: "hidden", textOverflow: "ellipsis", whiteSpace: "nowrap" }}>{label}</span>
        <Icon name="expand_more" size={16} color={colour} />
      </button>
      {open ? (
        <MenuPanel onClose={onClose} style={{ top: 38, left: 0, minWidth: 200, maxWidth: 280 }}>
          {children}
        </MenuPanel>
      ) : null}
    </div>
  );
}
