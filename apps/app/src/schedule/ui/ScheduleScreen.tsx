// The schedule screen: which view and day it shows, the blocks of that range
// expanded from their series, and the header, hour grid or month and year
// views that draw them. Every change of data goes through the store.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type CSSProperties } from "react";
import { motion } from "motion/react";
import { useNavigate, useSearchParams } from "react-router";

import { useToast } from "@/chrome";
import { BottomSheet } from "@/components/BottomSheet";
import { Icon } from "@/components/Icon";

import { useTourContextId, useTourStepId } from "@/components/coach";
import { useIsMobileShell, useTodayKey } from "@/components/hooks";
import { SectionHeader } from "@/components/EmptyState";
import { useBreakpoint } from "@/components/use-breakpoint";
import { CalendarList, GOOGLE_REFRESH_TEXT, useGoogleRefresh } from "@/integrations/google-calendar";
import { MOBILE_BAR_OVERLAP, MOBILE_CONTENT_TOP } from "@/components/top-bar-title";
import { todayKey as currentTodayKey } from "@/lib/day";
import { hasRestConflict } from "@/rules/rest";
import { formatDayKeyShort } from "@/lib/texts";
import { getActiveCalendarId, getHiddenCalendarIds, useDevicePrefs } from "@/lib/prefs";
import { reportTiming, timingWanted } from "@/lib/timing";
import { firstFreeHour, monthCellsFor, type AllDayItem, type ScheduleItem } from "@/schedule/day-items";
import { hourHeightFor, nextFullHour } from "@/schedule/grid";
import { claimsSwipe, daysToShowFor, initialAnchorDay, rolloverAnchor, stepAnchorKey, swipeStep, type ViewMode, VIEW_MODES } from "@/schedule/views";
import { useShortcutHandlers } from "@/shortcuts";
import { useAppStore } from "@/store";
import { accentTint, pickPalette, PALETTES, themeAccent, useOsDark } from "@/theme/palettes";
import { TextColor } from "@/theme";
import { BlockChip, chipCanWait, chipsToDraw, type ChipEnv } from "./BlockChip";
import { editDelete, editSave, occurrenceOf, openEdit, type BlockEdit, type ScopeChoice } from "./block-edit";
import { BlockEditDialog, ScopeDialog } from "./BlockEditDialog";
import { EDIT_TEXT } from "./dialog-texts";
import { RoutineModal } from "./RoutineModal";
import { rangeLoad, SchedulePanel } from "./SchedulePanel";
import { ScheduleTaskSheet } from "./ScheduleTaskSheet";
import { draftWrite, openDraft, rangeOpening, repeatOptions, slotOpening, type BlockDraft, type DraftOpening } from "./block-draft";
import { BLOCK_DIALOG_TEXT } from "./block-texts";
import { NewBlockDialog } from "./NewBlockDialog";
import { RestOverlapDialog } from "./RestOverlapDialog";
import { DayPickerModal } from "./DayPickerModal";
import { HourGridView } from "./HourGridView";
import { MonthCompactView, MonthGridView, WeekStrip, YearView } from "./MonthViews";
import { moveWrite } from "./moves";
import { SWIPE_SLIDE_FRACTION, useSchedulePage, type SchedulePage } from "./page-motion";
import { ScheduleHeader, type RefreshControl, type ViewOption } from "./ScheduleHeader";
import {
  gridDays,
  HOUR_HEIGHT_SAVE_MS,
  initialViewMode,
  readHourHeight,
  readStoredView,
  rememberAnchor,
  rememberedAnchor,
  shownViewFor,
  visibleBlocks,
  visibleRange,
  weekBadge,
  writeHourHeight,
  writeStoredView,
} from "./state";
import { SCHEDULE_TEXT } from "./texts";
import { dayListsFor, dayLoads, deadlinesOn } from "./day-lists";
import { marked } from "./marks";

type Dir = "next" | "prev";

export default function ScheduleScreen() {
  const renderAt = timingWanted() ? performance.now() : 0;
  const mobile = useIsMobileShell();
  const { isNarrow, isTablet } = useBreakpoint();
  const [params, setParams] = useSearchParams();
  const locale = useAppStore((s) => s.locale);
  const settings = useAppStore((s) => s.settings);
  const tasks = useAppStore((s) => s.tasks);
  const habits = useAppStore((s) => s.habits);
  const blocks = useAppStore((s) => s.blocks);
  const spheres = useAppStore((s) => s.spheres);
  const calendars = useAppStore((s) => s.calendars);
  const updateBlock = useAppStore((s) => s.updateBlock);
  const updateTask = useAppStore((s) => s.updateTask);
  const addBlock = useAppStore((s) => s.addBlock);
  const deleteBlock = useAppStore((s) => s.deleteBlock);
  const editOccurrence = useAppStore((s) => s.editOccurrence);
  const deleteOccurrence = useAppStore((s) => s.deleteOccurrence);
  const routines = useAppStore((s) => s.routines);
  const addRoutine = useAppStore((s) => s.addRoutine);
  const deleteRoutine = useAppStore((s) => s.deleteRoutine);
  const applyRoutineToDay = useAppStore((s) => s.applyRoutineToDay);
  const showToast = useToast((s) => s.showToast);
  const timeFormat = useDevicePrefs((s) => s.timeFormat);
  const navigate = useNavigate();
  const osDark = useOsDark();
  const t = SCHEDULE_TEXT[locale];
  const dsh = settings.dayStartHour;
  const today = useTodayKey(dsh);
  const tourStep = useTourStepId();
  const tourBlockId = useTourContextId("blockId");
  const palette = PALETTES[pickPalette(settings.theme, osDark)];
  const accent = useMemo(() => themeAccent(settings.theme), [settings.theme, osDark]); // eslint-disable-line react-hooks/exhaustive-deps
  const tint = accentTint(settings.theme);

  // ---- state read once at mount ----
  const [storedView, setStoredView] = useState<ViewMode>(() => initialViewMode(params.get("view"), readStoredView(), mobile));
  const [hourHeightSet, setHourHeightSet] = useState<number | null>(() => readHourHeight());
  const [anchor, setAnchor] = useState(() => initialAnchorDay(params.get("day"), currentTodayKey(dsh), rememberedAnchor()));
  const [hiddenIds, setHiddenIds] = useState<string[] | null>(() => getHiddenCalendarIds());
  const onCalendarVisibility = useCallback(() => setHiddenIds(getHiddenCalendarIds()), []);
  const googleRefresh = useGoogleRefresh((kind) => showToast(GOOGLE_REFRESH_TEXT[locale][kind]));
  const refresh: RefreshControl | null = googleRefresh
    ? {
        busy: googleRefresh.busy,
        failed: googleRefresh.error !== null,
        label: googleRefresh.busy
          ? GOOGLE_REFRESH_TEXT[locale].refreshing
          : googleRefresh.error
            ? GOOGLE_REFRESH_TEXT[locale][googleRefresh.error]
            : GOOGLE_REFRESH_TEXT[locale].refresh,
        onPress: googleRefresh.refresh,
      }
    : null;
  const [homeSignal, setHomeSignal] = useState(0);
  const [selecting, setSelecting] = useState(false);
  const [pickerOpen, setPickerOpen] = useState(false);
  const [draft, setDraft] = useState<BlockDraft | null>(null);
  const [edit, setEdit] = useState<BlockEdit | null>(null);
  const [scope, setScope] = useState<ScopeChoice | null>(null);
  const [routineOpen, setRoutineOpen] = useState(false);
  const [inboxOpen, setInboxOpen] = useState(false);
  const [sheetOpen, setSheetOpen] = useState(false);
  const [placingTaskId, setPlacingTaskId] = useState<string | null>(null);
  const [restPlacing, setRestPlacing] = useState(false);
  const page = useSchedulePage(mobile);
  const hourHeight = hourHeightSet ?? hourHeightFor(mobile);

  // Rollover: a schedule showing the old today follows the day change.
  const lastToday = useRef(today);
  useEffect(() => {
    const before = lastToday.current;
    lastToday.current = today;
    if (before !== today) setAnchor((a) => rolloverAnchor(a, before, today));
  }, [today]);
  useEffect(() => rememberAnchor(anchor, today), [anchor, today]);

  // The hour height is written once zooming pauses, and at the latest on leaving.
  const pendingHeight = useRef<number | null>(null);
  const heightTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const onZoom = useCallback((h: number) => {
    setHourHeightSet(h);
    pendingHeight.current = h;
    if (heightTimer.current) clearTimeout(heightTimer.current);
    heightTimer.current = setTimeout(() => {
      heightTimer.current = null;
      if (pendingHeight.current !== null) writeHourHeight(pendingHeight.current);
      pendingHeight.current = null;
    }, HOUR_HEIGHT_SAVE_MS);
  }, []);
  useEffect(
    () => () => {
      if (heightTimer.current) clearTimeout(heightTimer.current);
      if (pendingHeight.current !== null) writeHourHeight(pendingHeight.current);
    },
    [],
  );

  // ---- derived ----
  const view = shownViewFor(storedView, tourStep, mobile);
  const range = useMemo(() => visibleRange(view, anchor), [view, anchor]);
  const shown = useMemo(
    () =>
      visibleBlocks(
        blocks,
        calendars.map((c) => c.id),
        hiddenIds,
      ),
    [blocks, calendars, hiddenIds],
  );
  const texts = useMemo(() => ({ rest: t.rest, busy: t.busy }), [t]);
  const lists = useMemo(
    () => dayListsFor({ tasks, blocks: shown, habits, spheres, texts, accent: accent.primary, dayStartHour: dsh, todayKey: today }, range),
    [tasks, shown, habits, spheres, texts, accent, dsh, today, range],
  );
  const dayKeys = useMemo(() => gridDays(range), [range]);
  const itemsOf = lists.items;
  const allDay = useMemo(() => dayKeys.map((d) => ({ dayKey: d, items: lists.allDay(d) })), [dayKeys, lists]);
  const unscheduled = useMemo(
    () =>
      tasks
        .filter((x) => x.status === "open" && x.kind !== "streak" && !x.scheduledStart && !x.parentTaskId)
        .sort((a, b) => {
          const x = a.deadline ?? a.createdAt;
          const y = b.deadline ?? b.createdAt;
          return x < y ? -1 : x > y ? 1 : 0;
        }),
    [tasks],
  );
  const load = useMemo(
    () => marked("schedule.load", () => (dayKeys.length > 0 ? rangeLoad(dayLoads(dayKeys, tasks, blocks, settings.dailyNormWeight, dsh)) : null)),
    [dayKeys, tasks, blocks, settings.dailyNormWeight, dsh],
  );
  const deadlines = useMemo(() => marked("schedule.deadlines", () => deadlinesOn(tasks, anchor, dsh)), [tasks, anchor, dsh]);
  const empty = dayKeys.length > 0 && dayKeys.every((d) => itemsOf(d).length === 0 && lists.allDayBlocks(d).length === 0);
  const weekNumber = mobile ? null : weekBadge(dayKeys, !isNarrow && !isTablet);

  // ---- navigation ----
  const changeView = useCallback(
    (next: ViewMode, day?: string) => {
      if (next === storedView && (day === undefined || day === anchor)) return;
      page.swap(() => {
        if (day !== undefined) setAnchor(day);
        setStoredView(next);
        writeStoredView(next);
      });
    },
    [storedView, anchor, page],
  );
  // For the benchmarks: from a step's change to the new page's commit.
  const stepStarted = useRef<number | null>(null);
  const stepQueued = useRef(false);
  if (stepStarted.current !== null && stepQueued.current && renderAt) {
    stepQueued.current = false;
    reportTiming("schedule.step-queue", renderAt - stepStarted.current);
    reportTiming("schedule.screen-derive", performance.now() - renderAt);
  }
  useLayoutEffect(() => {
    if (stepStarted.current === null) return;
    reportTiming("schedule.step", performance.now() - stepStarted.current);
    stepStarted.current = null;
  }, [anchor]);
  const step = useCallback(
    (dir: Dir, fraction?: number) =>
      page.slide(
        dir,
        () => {
          if (timingWanted()) {
            stepStarted.current = performance.now();
            stepQueued.current = true;
          }
          setAnchor((a) => stepAnchorKey(a, view, dir === "next" ? 1 : -1));
        },
        fraction,
      ),
    [page, view],
  );
  const goToday = useCallback(() => {
    const now = currentTodayKey(dsh);
    if (now === anchor) {
      setAnchor(now);
      setHomeSignal((n) => n + 1);
      return;
    }
    page.slide(now > anchor ? "next" : "prev", () => {
      setAnchor(now);
      setHomeSignal((n) => n + 1);
    });
  }, [dsh, anchor, page]);
  const openDay = useCallback((day: string) => changeView("day", day), [changeView]);

  // The `add` parameter acts on every change of its value and is then taken off the route.
  const add = params.get("add");
  const openNewRef = useRef<(at: DraftOpening) => void>(() => {});
  useEffect(() => {
    if (add !== "block" && add !== "template") return;
    if (add === "block") {
      const from = nextFullHour(new Date().getHours(), dsh);
      openNewRef.current({ ...slotOpening(anchor, from), type: "free" });
    } else {
      setRoutineOpen(true);
    }
    const timer = setTimeout(() => {
      setParams(
        (p) => {
          const next = new URLSearchParams(p);
          next.delete("add");
          return next;
        },
        { replace: true },
      );
    }, 0);
    return () => clearTimeout(timer);
  }, [add, setParams]); // eslint-disable-line react-hooks/exhaustive-deps

  useScheduleShortcuts({ step, goToday, changeView });

  // ---- edits from the grid ----
  // A move or drop onto a stored rest block asks first; anything else is written at once.
  const [pending, setPending] = useState<(() => void) | null>(null);
  const placeChecked = useCallback(
    (kind: string, day: string, start: string, end: string, apply: () => void) => {
      if (kind !== "rest" && hasRestConflict(start, end, blocks, day, dsh)) setPending(() => apply);
      else apply();
    },
    [blocks, dsh],
  );
  const onMoveItem = useCallback(
    (item: ScheduleItem, day: string, start: string, end: string) => {
      const w = moveWrite(item, start, end);
      if (!w) return;
      placeChecked(item.kind, day, start, end, () => (w.kind === "block" ? updateBlock(w.id, w.patch) : updateTask(w.id, w.patch)));
    },
    [updateBlock, updateTask, placeChecked],
  );
  const onDropTask = useCallback(
    (taskId: string, day: string, start: string, end: string) =>
      placeChecked("task", day, start, end, () => {
        updateTask(taskId, { scheduledStart: start });
        setPlacingTaskId((id) => (id === taskId ? null : id));
      }),
    [updateTask, placeChecked],
  );
  const openItem = useCallback(
    (item: ScheduleItem) => {
      if (item.projected && item.taskId) navigate(`/tasks/${item.taskId}`);
      else setEdit(openEdit(item, useAppStore.getState().blocks));
    },
    [navigate],
  );
  const openNew = useCallback(
    (at: DraftOpening) => {
      setDraft(
        openDraft(at, {
          placingTaskId,
          restPlacing,
          tourStep,
          unscheduledIds: unscheduled.map((x) => x.id),
          activeCalendarId: getActiveCalendarId(),
          calendarIds: calendars.map((c) => c.id),
        }),
      );
      setPlacingTaskId(null);
      setRestPlacing(false);
    },
    [placingTaskId, restPlacing, tourStep, unscheduled, calendars],
  );
  openNewRef.current = openNew;
  const onSlotPress = useCallback((day: string, hour: number) => openNew(slotOpening(day, hour)), [openNew]);
  const onSelectRange = useCallback((day: string, start: number, end: number) => openNew(rangeOpening(day, start, end, dsh)), [openNew, dsh]);
  const addDraft = () => {
    if (!draft) return;
    const bt = BLOCK_DIALOG_TEXT[locale];
    const rule = repeatOptions(draft, dsh, today, locale, bt).find((r) => r.kind === draft.repeat)?.rule ?? null;
    const w = draftWrite(draft, dsh, { rest: t.rest, busy: t.busy }, rule);
    if (!w) return;
    if (w.kind === "task") updateTask(w.id, w.patch);
    else addBlock(w.input);
    setDraft(null);
    showToast(bt.added);
  };
  // ---- the edit dialog and its scope question ----
  const et = EDIT_TEXT[locale];
  const saveEdit = () => {
    if (!edit) return;
    const w = editSave(edit, blocks, dsh);
    if (!w) return;
    if (w.kind === "scope") {
      setScope(w.choice);
      return;
    }
    if (w.kind === "block") updateBlock(w.id, w.patch);
    else updateTask(w.id, w.patch);
    setEdit(null);
    showToast(et.saved);
  };
  const deleteEdit = () => {
    if (!edit) return;
    const w = editDelete(edit, blocks);
    if (!w) return;
    if (w.kind === "scope") {
      setScope(w.choice);
      return;
    }
    if (w.kind === "block") deleteBlock(w.id);
    else updateTask(w.taskId, { scheduledStart: null });
    setEdit(null);
    showToast(et.deleted);
  };
  const scopeOk = () => {
    const occurrence = edit && occurrenceOf(edit.item);
    if (!scope || !occurrence) return;
    if (scope.action === "delete") deleteOccurrence(occurrence, scope.scope);
    else editOccurrence(occurrence, scope.scope, scope.patch ?? {});
    setScope(null);
    setEdit(null);
    showToast(scope.action === "delete" ? et.deleted : et.saved);
  };

  // ---- placing from the side panel ----
  const gridViewFor = useCallback(() => {
    if (storedView === "month" || storedView === "year") {
      const next: ViewMode = mobile ? "day" : "week";
      setStoredView(next);
      writeStoredView(next);
    }
  }, [storedView, mobile]);
  const onPickTask = useCallback(
    (taskId: string) => {
      if (taskId !== placingTaskId) gridViewFor();
      setPlacingTaskId((id) => (id === taskId ? null : taskId));
      setRestPlacing(false);
      setInboxOpen(false);
    },
    [placingTaskId, gridViewFor],
  );
  const onPickRest = useCallback(() => {
    if (!restPlacing) gridViewFor();
    setRestPlacing((r) => !r);
    setPlacingTaskId(null);
    setInboxOpen(false);
  }, [restPlacing, gridViewFor]);
  const cancelPlacing = () => {
    setPlacingTaskId(null);
    setRestPlacing(false);
  };
  const onApplyRoutine = (id: string) => {
    const routine = routines.find((r) => r.id === id);
    const made = applyRoutineToDay(id, anchor);
    showToast(routine && made.length > 0 ? t.templateApplied(routine.title, formatDayKeyShort(anchor, locale)) : t.templateEmpty);
    setInboxOpen(false);
  };
  const onNewRoutine = () => {
    setInboxOpen(false);
    setRoutineOpen(true);
  };
  const placingTask = placingTaskId ? unscheduled.find((x) => x.id === placingTaskId) : undefined;
  const panel = (inSheet: boolean) => (
    <SchedulePanel
      load={daysToShowFor(view) > 0 ? load : null}
      inSheet={inSheet}
      unscheduled={unscheduled}
      placingTaskId={placingTaskId}
      restPlacing={restPlacing}
      onPickTask={onPickTask}
      onPickRest={onPickRest}
      deadlines={deadlines}
      deadlinesDate={anchor === today ? null : formatDayKeyShort(anchor, locale)}
      routines={routines}
      onApplyRoutine={onApplyRoutine}
      onDeleteRoutine={deleteRoutine}
      onNewRoutine={onNewRoutine}
      locale={locale}
      timeFormat={timeFormat}
      accent={accent}
      accentTint={tint}
    />
  );

  const calendarsSection =
    calendars.length > 0 ? (
      <section data-schedule-calendars style={{ display: "flex", flexDirection: "column", gap: 8 }}>
        <SectionHeader title={t.calendars} />
        <CalendarList onVisibilityChange={onCalendarVisibility} />
      </section>
    ) : null;

  const onAllDayPress = useCallback(
    (item: AllDayItem) => {
      if ("block" in item) openItem(item.block);
      else if ("habitId" in item) navigate(`/habits/${item.habitId}`);
      else navigate(`/tasks/${item.taskId}`);
    },
    [openItem, navigate],
  );

  const chipEnv = useMemo<ChipEnv>(
    () => ({ dayStartHour: dsh, hourHeight, days: dayKeys.length, mobile, timeFormat, locale, tourBlockId, success: palette.functional.success, onPress: openItem }),
    [dsh, hourHeight, dayKeys.length, mobile, timeFormat, locale, tourBlockId, palette, openItem],
  );
  const renderChip = useCallback(
    (item: ScheduleItem, dayItems: ScheduleItem[], width: number, now: number, far: boolean) => (
      <BlockChip item={item} dayItems={dayItems} columnWidth={width} now={now} env={chipEnv} far={far} />
    ),
    [chipEnv],
  );
  const drawnChips = useCallback((dayItems: readonly ScheduleItem[], width: number) => chipsToDraw(dayItems, width, chipEnv), [chipEnv]);
  const chipWaits = useCallback((item: ScheduleItem, dayItems: readonly ScheduleItem[], width: number) => chipCanWait(item, dayItems, width, chipEnv), [chipEnv]);

  const coachSlot = useMemo(() => {
    if (tourStep !== "schedule.slot" || dayKeys.length === 0) return null;
    const day = dayKeys.includes(today) ? today : dayKeys[0];
    return { dayKey: day, hour: firstFreeHour(itemsOf(day), day, (new Date().getHours() + 1) % 24, dsh) };
  }, [tourStep, dayKeys, today, itemsOf, dsh]);

  const viewOptions: ViewOption[] = VIEW_MODES.map((id) => ({ id, label: isNarrow && !mobile ? t.views[id].short : t.views[id].full, a11y: t.views[id].full }));
  const cells = useMemo(() => (view === "month" ? monthCellsFor(anchor, (d) => [...lists.allDayBlocks(d), ...lists.items(d)]) : []), [view, anchor, lists]);

  const body =
    daysToShowFor(view) > 0 ? (
      <HourGridView
        dayKeys={dayKeys}
        dayStartHour={dsh}
        hourHeight={hourHeight}
        itemsForDay={itemsOf}
        allDay={allDay}
        todayKey={today}
        locale={locale}
        timeFormat={timeFormat}
        accent={accent}
        homeSignal={homeSignal}
        coachSlot={coachSlot}
        renderChip={renderChip}
        chipsToDraw={drawnChips}
        chipCanWait={chipWaits}
        showHeader={!(mobile && view === "day")}
        bottomInset={mobile ? 72 : 0}
        mobile={mobile}
        onZoom={onZoom}
        onSlotPress={onSlotPress}
        onSelectRange={onSelectRange}
        onSelectingChange={setSelecting}
        onHeaderPress={openDay}
        onMorePress={openDay}
        onAllDayPress={onAllDayPress}
        onItemPress={openItem}
        onMoveItem={onMoveItem}
        onDropTask={onDropTask}
      />
    ) : view === "month" ? (
      mobile ? (
        <div style={scrollFill}>
          <MonthCompactView cells={cells} todayKey={today} locale={locale} accent={accent} success={palette.functional.success} onDayPress={openDay} />
        </div>
      ) : (
        <div style={scrollFill}>
          <MonthGridView
            cells={cells}
            todayKey={today}
            locale={locale}
            accent={accent}
            timeFormat={timeFormat}
            success={palette.functional.success}
            onCellPress={openDay}
            onItemPress={openItem}
            onPrevMonth={() => step("prev")}
            onNextMonth={() => step("next")}
          />
        </div>
      )
    ) : (
      <div style={{ ...scrollFill, display: "block", overflowY: "auto", paddingRight: OVERLAY_SCROLLBAR_LANE }}>
        <YearView
          year={Number(anchor.slice(0, 4))}
          todayKey={today}
          selectedKey={anchor}
          locale={locale}
          accent={accent}
          showWeekNumbers={!mobile}
          onDayPress={openDay}
          onMonthPress={(k) => changeView("month", k)}
        />
      </div>
    );

  const picker = pickerOpen ? (
    <DayPickerModal
      value={anchor}
      todayKey={today}
      locale={locale}
      accent={accent}
      strings={{ title: t.pickDate, today: t.today, cancel: t.cancel }}
      onPick={(day) => {
        setAnchor(day);
        setPickerOpen(false);
      }}
      onClose={() => setPickerOpen(false)}
    />
  ) : null;
  const openPicker = () => setPickerOpen(true);
  const confirm = pending ? (
    <RestOverlapDialog
      locale={locale}
      accent={accent}
      onCancel={() => setPending(null)}
      onPlace={() => {
        pending();
        setPending(null);
      }}
    />
  ) : null;
  const newBlock = draft ? (
    <NewBlockDialog
      draft={draft}
      onChange={setDraft}
      onAdd={addDraft}
      onClose={() => setDraft(null)}
      locale={locale}
      dayStartHour={dsh}
      todayKey={today}
      unscheduled={unscheduled}
      habits={habits.filter((h) => !h.isArchived)}
      calendars={calendars}
      spheres={spheres}
      blocks={blocks}
      accent={accent}
    />
  ) : null;

  const editDialog =
    edit && !scope ? (
      <BlockEditDialog
        edit={edit}
        onChange={setEdit}
        onSave={saveEdit}
        onDelete={deleteEdit}
        onClose={() => setEdit(null)}
        locale={locale}
        timeFormat={timeFormat}
        dayStartHour={dsh}
        blocks={blocks}
        calendars={calendars}
        accent={accent}
      />
    ) : null;
  const scopeDialog = edit && scope ? <ScopeDialog choice={scope} onChange={setScope} onCancel={() => setScope(null)} onOk={scopeOk} locale={locale} accent={accent} /> : null;
  const routineDialog = routineOpen ? (
    <RoutineModal
      onClose={() => setRoutineOpen(false)}
      onSave={(template) => {
        addRoutine(template);
        setRoutineOpen(false);
        showToast(t.templateCreated(template.title));
      }}
    />
  ) : null;
  const dialogs = (
    <>
      {picker}
      {newBlock}
      {editDialog}
      {scopeDialog}
      {confirm}
      {routineDialog}
    </>
  );

  if (mobile) {
    const banner = placingTask || restPlacing;
    return (
      // The header row starts below the top bar's fade, where its inbox badge can be seen.
      <div data-schedule-screen data-view={view} data-anchor={anchor} style={{ flex: 1, minHeight: 0, display: "flex", flexDirection: "column", paddingTop: MOBILE_CONTENT_TOP }}>
        <SpinKeyframes />
        <ScheduleHeader
          variant="mobile"
          locale={locale}
          dayKey={anchor}
          todayKey={today}
          viewValue={view}
          viewShort={t.views[view].short}
          viewOptions={VIEW_MODES.map((id) => ({ id, label: t.views[id].full, a11y: t.views[id].full }))}
          onViewChange={(v) => changeView(v)}
          onToday={goToday}
          onPickDate={openPicker}
          inboxCount={unscheduled.length}
          onInbox={() => setInboxOpen(true)}
          refresh={refresh}
        />
        {view === "day" ? <WeekStrip dayKey={anchor} todayKey={today} locale={locale} accent={accent} onSelect={setAnchor} /> : null}
        {banner ? (
          <div
            data-placing-banner
            style={{ margin: "4px 16px 8px", padding: "8px 8px 8px 14px", borderRadius: 12, background: tint, display: "flex", alignItems: "center", gap: 8 }}
          >
            <span style={{ flex: 1, minWidth: 0, fontSize: 14, color: accent.primary, whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis" }}>
              {placingTask ? t.placingTask(placingTask.title) : t.placingRest}
            </span>
            <button
              type="button"
              onClick={cancelPlacing}
              style={{
                height: 32,
                padding: "0 12px",
                border: 0,
                borderRadius: 8,
                background: "transparent",
                color: accent.primary,
                fontSize: 14,
                fontWeight: 600,
                cursor: "pointer",
                fontFamily: "inherit",
              }}
            >
              {t.cancel}
            </button>
          </div>
        ) : null}
        {empty ? (
          <div
            style={{ padding: "0 16px 8px", fontSize: 13, color: TextColor.secondary, display: "-webkit-box", WebkitLineClamp: 2, WebkitBoxOrient: "vertical", overflow: "hidden" }}
          >
            <b style={{ color: TextColor.primary }}>{t.emptyTitle}</b> {t.emptyLine}
          </div>
        ) : null}
        <div style={{ flex: 1, minHeight: 0, display: "flex", flexDirection: "column", position: "relative" }}>
          <SwipePage page={page} enabled={!selecting} onStep={step}>
            {body}
          </SwipePage>
          {daysToShowFor(view) > 0 && unscheduled.length > 0 && !banner ? (
            <button
              type="button"
              data-schedule-task-fab
              onClick={() => setSheetOpen(true)}
              style={{
                position: "absolute",
                left: 16,
                right: 16,
                bottom: 16,
                height: 52,
                borderRadius: 26,
                border: 0,
                background: accent.primary,
                color: accent.onPrimary,
                fontSize: 16,
                fontWeight: 600,
                display: "flex",
                alignItems: "center",
                justifyContent: "center",
                gap: 8,
                cursor: "pointer",
                fontFamily: "inherit",
                boxShadow: "0 6px 18px rgba(0,0,0,0.18)",
              }}
            >
              <Icon name="calendar_add_on" size={20} color={accent.onPrimary} />
              {t.scheduleTask}
            </button>
          ) : null}
        </div>
        <BottomSheet open={inboxOpen} onClose={() => setInboxOpen(false)} title={t.inbox}>
          <div style={{ padding: "4px 16px 8px" }}>
            {panel(true)}
            {calendarsSection}
          </div>
        </BottomSheet>
        {sheetOpen ? (
          <ScheduleTaskSheet
            tasks={unscheduled}
            dayKey={anchor}
            todayKey={today}
            dayStartHour={dsh}
            locale={locale}
            timeFormat={timeFormat}
            accent={accent}
            startHourFor={(day) => firstFreeHour(itemsOf(day), day, day === today ? nextFullHour(new Date().getHours(), dsh) : 9, dsh)}
            hasConflict={(start, end, day) => hasRestConflict(start, end, blocks, day, dsh)}
            onSchedule={(taskId, startIso, day) => {
              updateTask(taskId, { scheduledStart: startIso });
              setAnchor(day);
              setSheetOpen(false);
              showToast(BLOCK_DIALOG_TEXT[locale].added);
            }}
            onClose={() => setSheetOpen(false)}
          />
        ) : null}
        {dialogs}
      </div>
    );
  }

  return (
    <div
      data-schedule-screen
      data-view={view}
      data-anchor={anchor}
      style={{ flex: 1, minHeight: 0, display: "flex", flexDirection: "column", gap: 16, padding: `24px ${isNarrow ? 24 : 36}px` }}
    >
      <SpinKeyframes />
      <ScheduleHeader
        variant="desktop"
        locale={locale}
        mode={view}
        viewOptions={viewOptions}
        onViewChange={(v) => changeView(v)}
        dayKey={anchor}
        weekNumber={weekNumber}
        onPrev={() => step("prev")}
        onNext={() => step("next")}
        onToday={goToday}
        onPickDate={openPicker}
        refresh={refresh}
      />
      <div style={{ flex: 1, minHeight: 0, display: "flex", gap: 16 }}>
        <div style={{ flex: 1, minWidth: 0, minHeight: 0, display: "flex", flexDirection: "column", gap: 12 }}>
          {empty ? (
            <div data-schedule-empty>
              <div style={{ fontSize: 15, fontWeight: 600, color: TextColor.primary }}>{t.emptyTitle}</div>
              <div style={{ fontSize: 13, color: TextColor.secondary, marginTop: 2 }}>{t.emptyLine}</div>
            </div>
          ) : null}
          <motion.div ref={page.ref} data-schedule-page style={{ flex: 1, minHeight: 0, display: "flex", flexDirection: "column", ...page.style }}>
            {body}
          </motion.div>
        </div>
        <div
          data-schedule-side
          style={{ width: 280, flexShrink: 0, minHeight: 0, overflowY: "auto", display: "flex", flexDirection: "column", gap: 20, paddingRight: 8, boxSizing: "content-box" }}
        >
          {panel(false)}
          {calendarsSection}
        </div>
      </div>
      {dialogs}
    </div>
  );
}

/** The phone's page area: a sideways touch drag follows the finger and turns the page past 60 px. */
function SwipePage({ page, enabled, onStep, children }: { page: SchedulePage; enabled: boolean; onStep: (dir: Dir, fraction?: number) => void; children: React.ReactNode }) {
  const start = useRef<{ id: number; x: number; y: number; claimed: boolean } | null>(null);
  return (
    <motion.div
      ref={page.ref}
      data-schedule-page
      onPointerDown={(e) => {
        if (e.pointerType === "touch" && enabled) start.current = { id: e.pointerId, x: e.clientX, y: e.clientY, claimed: false };
      }}
      onPointerMove={(e) => {
        const s = start.current;
        if (!s || s.id !== e.pointerId) return;
        const dx = e.clientX - s.x;
        if (!s.claimed) {
          if (!enabled) {
            start.current = null;
            return;
          }
          if (!claimsSwipe(dx, e.clientY - s.y)) return;
          s.claimed = true;
        }
        page.follow(dx);
      }}
      onPointerUp={(e) => {
        const s = start.current;
        start.current = null;
        if (!s?.claimed) return;
        const dir = swipeStep(e.clientX - s.x);
        if (dir) onStep(dir, SWIPE_SLIDE_FRACTION);
        else page.settle();
      }}
      onPointerCancel={() => {
        if (start.current?.claimed) page.settle();
        start.current = null;
      }}
      style={{ flex: 1, minHeight: 0, display: "flex", flexDirection: "column", padding: `${MOBILE_BAR_OVERLAP}px 8px 8px`, touchAction: "pan-y", ...page.style }}
    >
      {children}
    </motion.div>
  );
}

/**
 * WebKitGTK's overlay scrollbars (2.50, Adwaita theme) take no layout space,
 * yet near the pointer their thumb widens to 21 px and takes the presses meant
 * for what lies under it: the year view's Sunday column ran under it. The
 * lane keeps the last column clear; in an engine whose scrollbars take space
 * it is only a margin.
 */
const OVERLAY_SCROLLBAR_LANE = 24;

const scrollFill: CSSProperties = { flex: 1, minHeight: 0, display: "flex", flexDirection: "column", overflowY: "auto" };

function SpinKeyframes() {
  return <style>{"@keyframes schedule-spin { to { transform: rotate(360deg); } }"}</style>;
}

function useScheduleShortcuts({ step, goToday, changeView }: { step: (d: Dir) => void; goToday: () => void; changeView: (v: ViewMode) => void }) {
  useShortcutHandlers({
    schedulePrev: () => step("prev"),
    scheduleNext: () => step("next"),
    scheduleToday: goToday,
    viewDay: () => changeView("day"),
    view3Day: () => changeView("3day"),
    view4Day: () => changeView("4day"),
    viewWeek: () => changeView("week"),
    viewMonth: () => changeView("month"),
    viewYear: () => changeView("year"),
  });
}
