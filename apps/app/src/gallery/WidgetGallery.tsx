// The shared widgets side by side, in the current appearance and the language
// given by ?locale=…, on in-memory data: the check of a card completes or
// reopens the task here without a database.
import { useEffect, useMemo, useState, type CSSProperties, type ReactNode } from "react";
import { MemoryRouter } from "react-router";

import { Checkbox, FilterRow, Segmented, SegmentedPills, Toggle } from "@/components/controls";
import { AmPmToggle, DateField, DeadlineField, MonthCalendar, TimeEntry } from "@/components/date-entry";
import { EmptyState, SectionHeader } from "@/components/EmptyState";
import { CheckList, FieldLabel, NoDeadline, SphereDot, SpherePicker } from "@/components/fields";
import { useStickyCompleted } from "@/components/lists";
import { ProgressBar, ProgressLabel, ProgressRing, XPBadge, XPInline } from "@/components/progress-widgets";
import { TaskCard } from "@/components/task-card";
import { addDaysKey, endOfLogicalDay, isoAt, todayKey } from "@/lib/day";
import { DIFFICULTY_LEVELS } from "@/lib/domain";
import { isLocale, type Locale } from "@/lib/languages";
import { spherePresets } from "@/rules/spheres";
import { useAppStore } from "@/store";
import { Border, fontStacks, Radius, Sphere, Spacing, Surface, TextColor, themeAccent, Typography } from "@/theme";
import type { LifeSphere, Task } from "@/types/records";

import { useRootTheme } from "./Gallery";

const NOW = "2026-01-01T09:00:00.000Z";
const sync = { updatedAt: NOW, deletedAt: null, syncedAt: null, dirty: false, userId: null };

function sampleSpheres(locale: Locale): LifeSphere[] {
  return spherePresets(locale).map((p, i) => ({
    id: `sp-${p.colorKey}`,
    name: p.name,
    colorKey: p.colorKey,
    icon: p.icon,
    description: null,
    isArchived: false,
    order: i,
    createdAt: NOW,
    ...sync,
  }));
}

const TITLES: Readonly<Record<Locale, readonly string[]>> = {
  en: [
    "Send the quarterly report",
    "Renew the passport",
    "Call the dentist",
    "Morning run",
    "Read 20 pages",
    "Plan the team offsite for the second half of the year, with budget and agenda",
  ],
  ru: [
    "Отправить квартальный отчёт",
    "Продлить паспорт",
    "Позвонить стоматологу",
    "Утренняя пробежка",
    "Прочитать 20 страниц",
    "Спланировать выезд команды на второе полугодие, с бюджетом и программой",
  ],
  uk: [
    "Надіслати квартальний звіт",
    "Подовжити паспорт",
    "Зателефонувати стоматологу",
    "Ранкова пробіжка",
    "Прочитати 20 сторінок",
    "Спланувати виїзд команди на друге півріччя, з бюджетом і програмою",
  ],
  ro: [
    "Trimite raportul trimestrial",
    "Reînnoiește pașaportul",
    "Sună la dentist",
    "Alergare de dimineață",
    "Citește 20 de pagini",
    "Planifică ieșirea echipei pentru a doua jumătate a anului, cu buget și program",
  ],
  de: ["Quartalsbericht senden", "Reisepass verlängern", "Zahnarzt anrufen", "Morgenlauf", "20 Seiten lesen", "Teamausflug für das zweite Halbjahr planen, mit Budget und Ablauf"],
  fr: [
    "Envoyer le rapport trimestriel",
    "Renouveler le passeport",
    "Appeler le dentiste",
    "Course du matin",
    "Lire 20 pages",
    "Organiser le séminaire d'équipe du second semestre, avec budget et programme",
  ],
  es: [
    "Enviar el informe trimestral",
    "Renovar el pasaporte",
    "Llamar al dentista",
    "Carrera matutina",
    "Leer 20 páginas",
    "Planificar la salida del equipo del segundo semestre, con presupuesto y agenda",
  ],
};

function sampleTasks(locale: Locale): Task[] {
  const today = todayKey(0);
  const base = (id: string, title: string, more: Partial<Task>): Task => ({
    id,
    title,
    notes: null,
    kind: "single",
    stageId: null,
    goalId: null,
    sphereId: null,
    parentTaskId: null,
    difficulty: "medium",
    xp: 40,
    deadline: null,
    scheduledStart: null,
    estimatedMinutes: null,
    priority: null,
    status: "open",
    completedAt: null,
    actualMinutes: null,
    quality: null,
    subtasks: [],
    recurrenceRule: null,
    lastOccurrenceAt: null,
    targetCount: null,
    windowStart: null,
    windowEnd: null,
    streakMode: null,
    currentCount: 0,
    checkIns: [],
    createdAt: NOW,
    ...sync,
    ...more,
  });
  const t = TITLES[locale];
  return [
    base("g-report", t[0], { sphereId: "sp-career", difficulty: "hard", xp: 60, deadline: isoAt(today, 15, 0, 0) }),
    base("g-passport", t[1], { sphereId: "sp-finance", difficulty: "medium", deadline: isoAt(addDaysKey(today, -3), 18, 0, 0) }),
    base("g-dentist", t[2], { sphereId: "sp-health", difficulty: "easy", xp: 20, deadline: endOfLogicalDay(today, 0), status: "done" }),
    base("g-run", t[3], { sphereId: "sp-health", kind: "streak", difficulty: "easy", xp: 30, targetCount: 10, currentCount: 4, checkIns: [addDaysKey(today, -1)] }),
    base("g-read", t[4], { sphereId: "sp-growth", difficulty: "trivial", xp: 0, scheduledStart: isoAt(addDaysKey(today, -1), 19, 30, 0) }),
    base("g-offsite", t[5], { sphereId: "sp-relations", difficulty: "epic", xp: 150, deadline: isoAt(addDaysKey(today, 9), 10, 0, 0) }),
  ];
}

/** Store actions on in-memory tasks, so the cards can be pressed in the gallery. */
function installGalleryStore(locale: Locale) {
  const tasks = sampleTasks(locale);
  useAppStore.setState((s) => ({
    locale,
    spheres: sampleSpheres(locale),
    tasks,
    settings: { ...s.settings, qualityPromptEnabled: true, dayStartHour: 0 },
    completeTask: (id: string) => {
      useAppStore.setState((st) => ({ tasks: st.tasks.map((x) => (x.id === id ? { ...x, status: "done" as const } : x)) }));
      return null;
    },
    reopenTask: (id: string) => {
      useAppStore.setState((st) => ({ tasks: st.tasks.map((x) => (x.id === id ? { ...x, status: "open" as const } : x)) }));
      return null;
    },
    checkInStreak: (id: string) => {
      const day = todayKey(0);
      const task = useAppStore.getState().tasks.find((x) => x.id === id);
      if (!task || task.checkIns.includes(day)) return null;
      useAppStore.setState((st) => ({
        tasks: st.tasks.map((x) => (x.id === id ? { ...x, checkIns: [...x.checkIns, day], currentCount: x.currentCount + 1 } : x)),
      }));
      return null;
    },
  }));
}

const card: CSSProperties = {
  background: Surface.card,
  border: `1px solid ${Border.hairline}`,
  borderRadius: Radius.card,
  padding: 16,
  display: "flex",
  flexDirection: "column",
  gap: 12,
  minWidth: 0,
};

function Panel({ title, id, children, style }: { title: string; id: string; children: ReactNode; style?: CSSProperties }) {
  return (
    <section data-widget-panel={id} style={{ ...card, ...style }}>
      <div style={{ ...Typography.caption, color: TextColor.muted, textTransform: "uppercase", letterSpacing: 0.6 }}>{title}</div>
      {children}
    </section>
  );
}

function Row({ children, gap = 12 }: { children: ReactNode; gap?: number }) {
  return <div style={{ display: "flex", flexWrap: "wrap", alignItems: "center", gap }}>{children}</div>;
}

function TaskCards() {
  const tasks = useAppStore((s) => s.tasks);
  const [filter, setFilter] = useState("open");
  const open = useMemo(() => tasks.filter((t) => t.status === "open"), [tasks]);
  const listed = useStickyCompleted(filter === "open" ? open : tasks, tasks);
  return (
    <Panel title="Task cards (check: complete, reopen, streak check-in, quality prompt)" id="task-cards" style={{ gridColumn: "span 2", background: Surface.canvas }}>
      <Segmented
        items={[
          { id: "open", label: "Open" },
          { id: "all", label: "All" },
        ]}
        value={filter}
        onChange={setFilter}
      />
      <div style={{ display: "flex", flexDirection: "column", gap: 8 }}>
        {listed.slice(0, 2).map((t) => (
          <TaskCard key={t.id} task={t} />
        ))}
      </div>
      <div style={{ borderRadius: Radius.card, overflow: "hidden", border: `1px solid ${Border.hairline}` }}>
        {listed.slice(2).map((t, i) => (
          <div key={t.id} style={{ background: Surface.card }}>
            {i > 0 ? <div style={{ height: 1, marginLeft: 52, background: Border.hairline }} /> : null}
            <TaskCard task={t} grouped />
          </div>
        ))}
      </div>
    </Panel>
  );
}

function DateEntry({ locale }: { locale: Locale }) {
  const theme = useAppStore((s) => s.settings.theme);
  const [plain, setPlain] = useState("");
  const [withTime, setWithTime] = useState("14.03.2026 09:30");
  const [confirm, setConfirm] = useState("20.03.2026");
  const [compact, setCompact] = useState("15.03.2026");
  const [dated, setDated] = useState(true);
  const [deadline, setDeadline] = useState("31.03.2026");
  const [undated, setUndated] = useState(true);
  const [anchor, setAnchor] = useState("2026-03-01");
  const [picked, setPicked] = useState<string | null>("2026-03-15");
  const [pm, setPm] = useState(true);
  const [hm, setHm] = useState("18:45");
  return (
    <>
      <Panel title="Date fields" id="date-fields">
        <div data-gallery-field="plain">
          <DateField value={plain} onChangeText={setPlain} />
        </div>
        <div data-gallery-field="with-time">
          <DateField value={withTime} onChangeText={setWithTime} includeTime />
        </div>
        <div data-gallery-field="confirm">
          <DateField value={confirm} onChangeText={setConfirm} confirmMode />
        </div>
        <Row>
          <span style={{ ...Typography.small, color: TextColor.secondary }}>compact</span>
          <DateField value={compact} onChangeText={setCompact} compact />
        </Row>
        <Row>
          <TimeEntry value={hm} onChange={setHm} label="Time" />
          <AmPmToggle label="Time" pm={pm} onChange={setPm} />
        </Row>
      </Panel>
      <Panel title="Deadline fields" id="deadline-fields">
        <DeadlineField dated={dated} onDatedChange={setDated} value={deadline} onChangeText={setDeadline} />
        <DeadlineField dated={!undated} onDatedChange={(d) => setUndated(!d)} value="" onChangeText={() => {}} invalid />
        <NoDeadline />
      </Panel>
      <Panel title="Month calendar" id="month-calendar">
        <div style={{ width: 266 }}>
          <MonthCalendar anchor={anchor} onAnchorChange={setAnchor} selected={picked} todayKey="2026-03-10" locale={locale} accent={themeAccent(theme)} onPick={setPicked} />
        </div>
      </Panel>
    </>
  );
}

function Controls() {
  const [on, setOn] = useState(true);
  const [off, setOff] = useState(false);
  const [checked, setChecked] = useState(true);
  const [unchecked, setUnchecked] = useState(false);
  const [view, setView] = useState("week");
  const [difficulty, setDifficulty] = useState("hard");
  const locale = useAppStore((s) => s.locale);
  const [chip, setChip] = useState("all");
  return (
    <Panel title="Switches, check boxes, segmented controls, filter row" id="controls">
      <Row>
        <Toggle value={on} onValueChange={setOn} label="on" />
        <Toggle value={off} onValueChange={setOff} label="off" />
        <Checkbox checked={checked} onPress={() => setChecked(!checked)} label="checked" />
        <Checkbox checked={unchecked} onPress={() => setUnchecked(!unchecked)} label="unchecked" />
        <Checkbox checked size={18} onPress={() => {}} label="small" />
      </Row>
      <Segmented items={["day", "3day", "week", "month"].map((id) => ({ id, label: id === "3day" ? "3" : id[0].toUpperCase() + id.slice(1) }))} value={view} onChange={setView} />
      <SegmentedPills
        options={DIFFICULTY_LEVELS.map((d, i) => ({ key: d, label: d, color: i === 4 ? Sphere.relations : undefined }))}
        value={difficulty}
        onChange={setDifficulty}
      />
      <FilterRow>
        {sampleSpheres(locale)
          .slice(0, 4)
          .map((s) => (
            <button
              key={s.id}
              type="button"
              onClick={() => setChip(s.id)}
              style={{
                height: 30,
                padding: "0 12px",
                borderRadius: 15,
                border: `1px solid ${chip === s.id ? TextColor.secondary : Border.hairline}`,
                background: Surface.card,
                color: TextColor.primary,
                display: "inline-flex",
                alignItems: "center",
                gap: 6,
                cursor: "pointer",
                fontFamily: "inherit",
              }}
            >
              <SphereDot sphereId={s.id} />
            </button>
          ))}
      </FilterRow>
    </Panel>
  );
}

function Progress() {
  return (
    <Panel title="Progress and XP" id="progress">
      <ProgressBar percent={45} label={<ProgressLabel percent={45} detail="9 / 20" />} />
      <ProgressBar percent={140} done label={<ProgressLabel percent={100} detail="done" />} />
      <ProgressBar percent={Number.NaN} />
      <Row gap={24}>
        <ProgressRing progress={72} size={96} strokeWidth={8}>
          <ProgressLabel percent={72} size="lg" />
        </ProgressRing>
        <ProgressRing progress={100} done size={64} strokeWidth={6} />
        <div style={{ display: "flex", flexDirection: "column", gap: 6 }}>
          <XPBadge xp={40} />
          <XPBadge xp={0} />
          <XPBadge xp={120} trailingWord="bonus" />
          <XPInline xp={25} />
          <XPInline xp={0} />
        </div>
      </Row>
    </Panel>
  );
}

function Fields() {
  const spheres = useAppStore((s) => s.spheres);
  const [sphere, setSphere] = useState("sp-health");
  const [open, setOpen] = useState(false);
  const [manual, setManual] = useState(false);
  return (
    <Panel title="Field labels, sphere picker, check list" id="fields">
      <FieldLabel label="Title" required />
      <FieldLabel label="Notes" optional hint="Shown under the title in the task's page" />
      <div data-gallery-field="sphere" style={{ background: Surface.canvas, borderRadius: 10 }}>
        <SpherePicker label="Sphere" spheres={spheres} selectedId={sphere} onSelect={setSphere} open={open} onOpenChange={setOpen} />
      </div>
      <CheckList
        title="Goal check"
        verdict="Fair"
        tone="fair"
        items={[
          { id: "a", label: "Has a deadline", ok: true },
          { id: "b", label: "Split into stages", hint: "Add at least two stages", ok: false },
          { id: "c", label: "I know why it matters", hint: "Tick when you have written it down", ok: manual, manual: true },
        ]}
        onToggle={() => setManual(!manual)}
      />
    </Panel>
  );
}

function Headers() {
  return (
    <Panel title="Section headers and empty state" id="headers">
      <SectionHeader title="Overdue" count={3} tone="danger" />
      <SectionHeader title="Today" count={5} />
      <EmptyState icon="task_alt" title="Nothing due today" subtitle="Tasks with a deadline today show up here." />
    </Panel>
  );
}

export function WidgetGallery() {
  const param = new URLSearchParams(window.location.search).get("locale");
  const locale: Locale = isLocale(param) ? param : "en";
  const [installed] = useState(() => (installGalleryStore(locale), true));
  const id = useRootTheme("system");
  const [ready, setReady] = useState(false);
  useEffect(() => {
    void document.fonts.ready.then(() => setReady(true));
  }, []);
  return (
    <MemoryRouter>
      <main
        data-gallery-ready={ready && installed ? "1" : "0"}
        data-palette-active={id}
        lang={locale}
        style={{
          fontFamily: fontStacks("geist").sans,
          padding: Spacing.four,
          display: "flex",
          flexDirection: "column",
          gap: Spacing.three,
          maxWidth: 1240,
          boxSizing: "border-box",
        }}
      >
        <div style={{ ...Typography.h1, color: TextColor.primary }}>Shared widgets · {locale}</div>
        <div style={{ display: "grid", gridTemplateColumns: "repeat(3, minmax(0, 1fr))", gap: Spacing.three, alignItems: "start" }}>
          <TaskCards />
          <Controls />
          <DateEntry locale={locale} />
          <Progress />
          <Fields />
          <Headers />
        </div>
      </main>
    </MemoryRouter>
  );
}
