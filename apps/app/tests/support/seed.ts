// The realistic planner of screenshots, end-to-end tests and benchmarks: one
// person's few weeks with three goals (one with a plan of three stages in
// progress), open, overdue, done and recurring tasks, habits with streaks,
// rewards and a redemption, a week of schedule blocks with a recurring
// morning routine, a day template and a month of ledger history. Everything
// is dated around a given "today" so that today's screens always have
// something to show. It is an import document, so the same set loads into
// the store harness (`importState`), the browser build and the real program
// (`loadSeedIntoProgram`).
import { writeFileSync } from "node:fs";
import path from "node:path";

import { addDaysKey, endOfLogicalDay, isoAt } from "@/lib/day";
import type { Block, Goal, Habit, LedgerEntry, LifeSphere, Plan, Redemption, Reward, Routine, Stage, SyncFields, Task } from "@/types/records";
import { makeTask } from "./task";

export interface SeedOptions {
  /** The logical day the planner is seen on (default: the real today at day start 4). */
  today?: string;
  dayStartHour?: number;
  name?: string;
}

/** The ids of the records tests reach for by name. */
export const SEED = {
  spheres: { career: "sph-career", health: "sph-health", finance: "sph-finance", relations: "sph-relations", growth: "sph-growth", rest: "sph-rest" },
  goals: { marathon: "goal-marathon", spanish: "goal-spanish", savings: "goal-savings", reading: "goal-reading-done" },
  plan: "plan-marathon",
  stages: { base: "stage-base", build: "stage-build", taper: "stage-taper" },
  tasks: {
    longRun: "task-long-run",
    intervals: "task-intervals",
    shoes: "task-shoes",
    vocab: "task-vocab",
    tutor: "task-tutor",
    budget: "task-budget",
    taxes: "task-taxes",
    call: "task-call-mum",
    weekly: "task-weekly-review",
    dentist: "task-dentist",
    doneRun: "task-easy-run-done",
    doneBudget: "task-budget-sheet-done",
  },
  habits: { water: "habit-water", read: "habit-read", stretch: "habit-stretch", phone: "habit-phone-late" },
  rewards: { cinema: "reward-cinema", dessert: "reward-dessert", dayOff: "reward-day-off" },
  routine: "routine-workday",
} as const;

function localTodayKey(dayStartHour: number): string {
  const now = new Date(Date.now() - dayStartHour * 3_600_000);
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, "0")}-${String(now.getDate()).padStart(2, "0")}`;
}

/** The seed set as an import document (a JSON-ready object). */
export function realisticPlanner(options: SeedOptions = {}) {
  const dsh = options.dayStartHour ?? 4;
  const today = options.today ?? localTodayKey(dsh);
  const day = (n: number) => addDaysKey(today, n);
  const at = (n: number, h: number, m = 0) => isoAt(day(n), h, m, dsh);
  const endOf = (n: number) => endOfLogicalDay(day(n), dsh);
  const created = at(-35, 9);
  const sync = (updatedAt = created): SyncFields => ({ updatedAt, deletedAt: null, syncedAt: null, dirty: false, userId: null });
  const S = SEED.spheres;

  const sphereRows: [keyof typeof S, string, string][] = [
    ["career", "Career", "briefcase"],
    ["health", "Health", "heart"],
    ["finance", "Finance", "coins"],
    ["relations", "Relationships", "users"],
    ["growth", "Growth", "book"],
    ["rest", "Rest", "leaf"],
  ];
  const spheres: LifeSphere[] = sphereRows.map(([key, name, icon], order) => ({
    id: S[key],
    name,
    colorKey: key,
    icon,
    description: null,
    isArchived: false,
    order,
    createdAt: created,
    ...sync(),
  }));

  const goal = (id: string, title: string, sphere: string, extra: Partial<Goal>): Goal => ({
    id,
    title,
    description: null,
    primarySphereId: sphere,
    secondarySphereIds: [],
    difficulty: "hard",
    bonusXp: 150,
    deadline: null,
    status: "active",
    progressMode: "auto",
    manualProgress: null,
    completedAt: null,
    createdAt: created,
    ...sync(),
    ...extra,
  });
  const G = SEED.goals;
  const goals: Goal[] = [
    goal(G.marathon, "Run a half marathon", S.health, {
      description: "Finish the city half marathon in under 2 hours.",
      secondarySphereIds: [S.growth],
      difficulty: "epic",
      bonusXp: 300,
      deadline: day(95),
    }),
    goal(G.spanish, "Hold a conversation in Spanish", S.growth, { difficulty: "hard", deadline: day(150), progressMode: "manual", manualProgress: 35 }),
    goal(G.savings, "Build a three-month emergency fund", S.finance, { difficulty: "medium", bonusXp: 100, deadline: day(200) }),
    goal(G.reading, "Read 12 books this year", S.growth, { difficulty: "medium", status: "completed", completedAt: at(-6, 20), bonusXp: 100 }),
  ];

  const plans: Plan[] = [
    {
      id: SEED.plan,
      title: "16-week training plan",
      description: "Three runs a week, long run on Sundays.",
      goalId: G.marathon,
      deadline: day(90),
      bonusXp: 80,
      status: "active",
      createdAt: created,
      ...sync(),
    },
  ];
  const stage = (id: string, title: string, order: number, status: Stage["status"], deadline: number): Stage => ({
    id,
    title,
    description: null,
    planId: SEED.plan,
    order,
    deadline: day(deadline),
    bonusXp: 40,
    status,
    gating: "sequential",
    createdAt: created,
    ...sync(),
  });
  const stages: Stage[] = [
    stage(SEED.stages.base, "Base building", 0, "active", 20),
    stage(SEED.stages.build, "Speed and distance", 1, "pending", 60),
    stage(SEED.stages.taper, "Taper", 2, "pending", 90),
  ];

  const task = (id: string, title: string, extra: Partial<Task>): Task =>
    makeTask({ id, title, difficulty: "medium", xp: 20, createdAt: created, ...sync(), ...extra });
  const T = SEED.tasks;
  const tasks: Task[] = [
    task(T.longRun, "Long run, 12 km", {
      stageId: SEED.stages.base,
      sphereId: S.health,
      difficulty: "hard",
      xp: 40,
      deadline: endOf(0),
      scheduledStart: at(0, 7),
      estimatedMinutes: 75,
      priority: "high",
    }),
    task(T.intervals, "Intervals 6 × 400 m", { stageId: SEED.stages.base, sphereId: S.health, difficulty: "medium", xp: 25, deadline: endOf(2), estimatedMinutes: 45 }),
    task(T.shoes, "Buy new running shoes", { stageId: SEED.stages.base, sphereId: S.health, difficulty: "easy", xp: 10, deadline: endOf(-2), priority: "normal" }),
    task(T.doneRun, "Easy run, 5 km", {
      stageId: SEED.stages.base,
      sphereId: S.health,
      difficulty: "easy",
      xp: 10,
      status: "done",
      completedAt: at(-1, 18, 30),
      quality: "great",
      actualMinutes: 32,
    }),
    task(T.vocab, "Learn 30 new words", { goalId: G.spanish, sphereId: S.growth, difficulty: "easy", xp: 10, deadline: at(0, 20), estimatedMinutes: 20 }),
    task(T.tutor, "Book a lesson with a tutor", { goalId: G.spanish, sphereId: S.growth, difficulty: "medium", deadline: endOf(1), priority: "normal" }),
    task(T.budget, "Move 200 € to savings", { goalId: G.savings, sphereId: S.finance, difficulty: "easy", xp: 10, deadline: endOf(5) }),
    task(T.doneBudget, "Set up a budget sheet", {
      goalId: G.savings,
      sphereId: S.finance,
      difficulty: "medium",
      status: "done",
      completedAt: at(-3, 21),
      quality: "ok",
      actualMinutes: 50,
    }),
    task(T.taxes, "File the tax return", { sphereId: S.finance, difficulty: "hard", xp: 40, deadline: endOf(-4), priority: "high", notes: "Receipts are in the blue folder." }),
    task(T.call, "Call mum", { sphereId: S.relations, difficulty: "trivial", xp: 5, scheduledStart: at(0, 19) }),
    task(T.dentist, "Dentist appointment", { sphereId: S.health, difficulty: "easy", xp: 10, deadline: at(3, 10, 30), estimatedMinutes: 60 }),
    task(T.weekly, "Weekly review", {
      kind: "recurring",
      sphereId: S.career,
      difficulty: "medium",
      recurrenceRule: "FREQ=WEEKLY;BYDAY=SU",
      deadline: endOf(0),
      estimatedMinutes: 30,
    }),
    task("task-report", "Finish the quarterly report", { sphereId: S.career, difficulty: "hard", xp: 40, deadline: at(1, 17), estimatedMinutes: 180, priority: "high" }),
    task("task-report-outline", "Outline", { sphereId: S.career, parentTaskId: "task-report", difficulty: "trivial", xp: 5, status: "done", completedAt: at(-1, 11) }),
    task("task-report-figures", "Collect the figures", { sphereId: S.career, parentTaskId: "task-report", difficulty: "easy", xp: 10 }),
    task("task-inbox", "Clear the inbox", { sphereId: S.career, difficulty: "easy", xp: 10, status: "done", completedAt: at(0, 9, 15), quality: "ok" }),
  ];

  const habit = (id: string, title: string, sphereId: string, extra: Partial<Habit>): Habit => ({
    id,
    title,
    description: null,
    sphereId,
    goalId: null,
    polarity: "positive",
    cadence: { type: "daily" },
    xpPerCheckIn: 5,
    coinPenalty: 0,
    currentStreak: 0,
    bestStreak: 0,
    freezesLeft: 1,
    checkIns: [],
    isArchived: false,
    createdAt: created,
    ...sync(),
    ...extra,
  });
  const streak = (days: number, from = -1) => Array.from({ length: days }, (_, i) => day(from - days + 1 + i));
  const H = SEED.habits;
  const habits: Habit[] = [
    habit(H.water, "Drink 2 litres of water", S.health, { checkIns: streak(12), currentStreak: 12, bestStreak: 15 }),
    habit(H.read, "Read 20 pages", S.growth, { checkIns: [...streak(4, -6), ...streak(5)], currentStreak: 5, bestStreak: 9 }),
    habit(H.stretch, "Stretch after a run", S.health, {
      cadence: { type: "xPerWeek", n: 3 },
      goalId: G.marathon,
      checkIns: [day(-6), day(-4), day(-1)],
      currentStreak: 2,
      bestStreak: 4,
    }),
    habit(H.phone, "Phone in bed after 23:00", S.rest, { polarity: "negative", coinPenalty: 10, xpPerCheckIn: 0, checkIns: [day(-9), day(-3)] }),
  ];

  const R = SEED.rewards;
  const rewards: Reward[] = [
    { id: R.cinema, title: "Cinema evening", category: "bonus", cost: 150, icon: "movie", isRepeatable: true, timesRedeemed: 1, createdAt: created, ...sync() },
    { id: R.dessert, title: "Favourite dessert", category: "bonus", cost: 40, icon: "cake", isRepeatable: true, timesRedeemed: 0, createdAt: created, ...sync() },
    { id: R.dayOff, title: "A lazy Sunday", category: "recovery", cost: 300, icon: "leaf", isRepeatable: true, timesRedeemed: 0, createdAt: created, ...sync() },
  ];
  const redemptions: Redemption[] = [
    { id: "redemption-cinema", rewardId: R.cinema, rewardTitle: "Cinema evening", category: "bonus", coinsSpent: 150, xpEarned: 0, occurredAt: at(-8, 19), ...sync(at(-8, 19)) },
  ];

  const block = (id: string, n: number, from: [number, number], to: [number, number], extra: Partial<Block>): Block => ({
    id,
    start: at(n, from[0], from[1]),
    end: at(n, to[0], to[1]),
    type: "free",
    taskId: null,
    habitId: null,
    title: null,
    isRecurring: false,
    recurrenceRule: null,
    xpAwardedFor: null,
    googleEventId: null,
    googleUpdatedAt: null,
    calendarId: null,
    timeZone: null,
    allDay: null,
    seriesId: null,
    originalStart: null,
    importedFromGoogle: null,
    createdAt: created,
    ...sync(),
    ...extra,
  });
  const blocks: Block[] = [
    block("block-morning", -14, [6, 30], [7, 0], { type: "habit", habitId: H.water, title: "Morning routine", isRecurring: true, recurrenceRule: "RRULE:FREQ=DAILY" }),
    block("block-long-run", 0, [7, 0], [8, 15], { type: "task", taskId: T.longRun }),
    block("block-deep-work", 0, [9, 30], [12, 0], { type: "task", taskId: "task-report", title: "Deep work: report" }),
    block("block-lunch", 0, [12, 30], [13, 30], { type: "rest", title: "Lunch" }),
    block("block-vocab", 0, [18, 0], [18, 30], { type: "task", taskId: T.vocab }),
    block("block-evening", 0, [21, 0], [22, 0], { type: "free", title: "Evening with friends" }),
    block("block-intervals", 2, [7, 0], [7, 45], { type: "task", taskId: T.intervals }),
    block("block-dentist", 3, [10, 30], [11, 30], { type: "task", taskId: T.dentist }),
    block("block-yesterday", -1, [18, 0], [18, 45], { type: "task", taskId: T.doneRun, xpAwardedFor: day(-1) }),
  ];
  const routines: Routine[] = [
    {
      id: SEED.routine,
      title: "Workday",
      blocks: [
        { id: "rt-sleep", title: "Sleep", type: "rest", startMinute: 23 * 60, endMinute: 7 * 60 },
        { id: "rt-focus", title: "Focus time", type: "free", startMinute: 9 * 60, endMinute: 12 * 60 },
        { id: "rt-lunch", title: "Lunch", type: "rest", startMinute: 12 * 60 + 30, endMinute: 13 * 60 + 30 },
      ],
      createdAt: created,
      ...sync(),
    },
  ];

  // A month of earnings: the done tasks, habit check-ins, the closed goal,
  // the redemption and one penalty, so levels, coins and statistics have a
  // history to show.
  const ledger: LedgerEntry[] = [];
  const entry = (id: string, occurredAt: string, sourceType: LedgerEntry["sourceType"], sourceId: string, xpDelta: number, coinDelta: number, extra: Partial<LedgerEntry> = {}) =>
    ledger.push({
      id,
      occurredAt,
      sourceType,
      sourceId,
      xpDelta,
      coinDelta,
      status: "paid",
      releaseOf: null,
      sphereId: null,
      goalId: null,
      note: null,
      ...sync(occurredAt),
      ...extra,
    });
  for (let n = -30; n <= -1; n++) {
    const i = n + 30;
    entry(`led-history-${i}`, at(n, 17 + (i % 4)), "task", `task-history-${i}`, 10 + (i % 5) * 5, 5 + (i % 3) * 2, { sphereId: [S.career, S.health, S.growth, S.finance][i % 4] });
  }
  for (const h of habits.filter((x) => x.polarity === "positive")) {
    for (const key of h.checkIns) entry(`led-${h.id}-${key}`, isoAt(key, 8, 0, dsh), "habit", h.id, h.xpPerCheckIn, 1, { sphereId: h.sphereId });
  }
  entry("led-done-run", at(-1, 18, 30), "task", T.doneRun, 10, 5, { sphereId: S.health, goalId: G.marathon });
  entry("led-done-budget", at(-3, 21), "task", T.doneBudget, 20, 10, { sphereId: S.finance, goalId: G.savings });
  entry("led-inbox", at(0, 9, 15), "task", "task-inbox", 10, 5, { sphereId: S.career });
  entry("led-outline", at(-1, 11), "task", "task-report-outline", 5, 2, { sphereId: S.career });
  entry("led-goal-reading", at(-6, 20), "goal", G.reading, 100, 50, { sphereId: S.growth, goalId: G.reading });
  entry("led-redemption", at(-8, 19), "reward", R.cinema, 0, -150);
  entry("led-penalty-phone", isoAt(day(-3), 23, 30, dsh), "penalty", H.phone, 0, -10, { sphereId: S.rest });

  return {
    schemaVersion: 1,
    profile: { name: options.name ?? "Alex", createdAt: created },
    spheres,
    calendars: [],
    goals,
    plans,
    stages,
    tasks,
    habits,
    quests: [],
    rewards,
    redemptions,
    blocks,
    routines,
    ledger,
  };
}

/** The seed set as the text of an import file. */
export function realisticPlannerText(options: SeedOptions = {}): string {
  return JSON.stringify(realisticPlanner(options));
}

/** The part of a driven program the loader needs (see `startProgram` in `webdriver.ts`). */
interface HookRunner {
  executeAsync<T>(script: string, args: unknown[]): Promise<T>;
}

/**
 * Loads the seed set into a running program through its automation hook: the
 * document is written into `dataDir` (a folder the file plugin allows, such as
 * the program's data folder) and imported like a file the user picked.
 */
export async function loadSeedIntoProgram(app: HookRunner, dataDir: string, options: SeedOptions = {}): Promise<void> {
  const file = path.join(dataDir, "seed.json");
  writeFileSync(file, realisticPlannerText(options));
  const r = await app.executeAsync<{ ok: boolean; value?: { result: string }; error?: string }>(
    `const [file, done] = arguments;
     window.__MORVANITH_AUTOMATION__.importFromPath(file).then((value) => done({ ok: true, value }), (e) => done({ ok: false, error: String(e) }));`,
    [file],
  );
  if (!r.ok || r.value?.result !== "ok") throw new Error(`[seed] import failed: ${r.error ?? r.value?.result}`);
}
