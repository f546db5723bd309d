// The reminders of the next seven days, planned afresh from the data every
// time: a pure function of the planner's lists, the preferences and now. A
// reminder's id is what it reminds of plus when, so plans compare as text.
import { addDaysKey, dayKeyOf, formatTime, isoAt, type TimeFormat } from "@/lib/day";
import { joinLabel, type Locale } from "@/lib/languages";
import type { NotificationPrefs } from "@/lib/prefs";
import { plural } from "@/lib/texts";
import { habitCheckedOn, habitDueOnDay } from "@/rules/habits";
import { goalProgress, isStageUnlocked, stageProgress } from "@/rules/progress";
import { expandBlocks } from "@/schedule";
import type { Block, Goal, Habit, Plan, Stage, Task } from "@/types/records";

import { COMEBACK, EVENING_DONE, EVENING_FUTURE, EVENING_NOTHING, FINISH_GOAL, FINISH_STAGE, MORNING_EMPTY, MORNING_TITLES, PHRASES, fill, pick } from "./texts";

export type ReminderKind = "taskBefore" | "taskStart" | "deadline" | "streak" | "dailyPlan" | "dailyReview" | "comeback" | "finishLine";

export type Reminder = { id: string; kind: ReminderKind; at: string; title: string; body: string; url: string };

export type PlannerInput = {
  tasks: readonly Task[];
  blocks: readonly Block[];
  habits: readonly Habit[];
  goals: readonly Goal[];
  stages: readonly Stage[];
  plans: readonly Plan[];
  dayStartHour: number;
  locale: Locale;
  timeFormat: TimeFormat;
  paused: boolean;
  lastOpenedAt: string | null;
};

export const WINDOW_DAYS = 7;
export const MAX_NOTIFICATIONS = 60;
export const COMEBACK_AFTER_DAYS: readonly number[] = [2, 5];
export const FINISH_LINE_PERCENT = 75;
export const FINISH_LINE_AFTER_DAYS: readonly number[] = [1, 3];
export const COMEBACK_FALLBACK_TIME = "12:00";
const DAY_MS = 86_400_000;
const MINUTE_MS = 60_000;

/** The plan's fingerprint: two plans are the same exactly when these texts are. */
export function planKey(plan: readonly Reminder[]): string {
  return JSON.stringify(plan.map((r) => ({ id: r.id, kind: r.kind, at: r.at, title: r.title, body: r.body, url: r.url })));
}

const live = (t: Task) => !t.deletedAt;
const hm = (time: string) => time.split(":").map(Number) as [number, number];
const datePart = (text: string | null) => (text ? text.slice(0, 10) : null);

/** Titles shortened to k: "Read, Walk, Stretch, +2". */
function shorten(titles: readonly string[], k: number): string {
  const head = titles.slice(0, k);
  return titles.length > k ? [...head, `+${titles.length - k}`].join(", ") : head.join(", ");
}

export function planNotifications(input: PlannerInput, prefs: NotificationPrefs, now: number): Reminder[] {
  if (!prefs.enabled || input.paused) return [];
  const out: Reminder[] = [];
  const dsh = input.dayStartHour;
  const locale = input.locale;
  const t = PHRASES[locale];
  const horizon = now + WINDOW_DAYS * DAY_MS;
  const add = (kind: ReminderKind, key: string, at: string, title: string, body: string, url: string) => {
    const ms = Date.parse(at);
    if (!(ms > now && ms <= horizon)) return;
    out.push({ id: `${kind}:${key}:${at}`, kind, at, title, body, url });
  };
  const momentOn = (day: string, time: string) => {
    const [h, m] = hm(time);
    return isoAt(day, h, m, dsh);
  };
  const today = dayKeyOf(now, dsh);
  const days = Array.from({ length: 8 }, (_, i) => addDaysKey(today, i));
  const taskById = new Map(input.tasks.map((x) => [x.id, x]));
  const habitById = new Map(input.habits.map((x) => [x.id, x]));

  // 1. Task and block starts.
  if (prefs.task.before || prefs.task.atStart) {
    const lead = prefs.task.beforeMinutes * MINUTE_MS;
    const until = horizon + lead;
    const starts: { key: string; at: string; title: string; url: string }[] = [];
    for (const task of input.tasks) {
      if (task.status !== "open" || !live(task) || !task.scheduledStart) continue;
      const ms = Date.parse(task.scheduledStart);
      if (ms >= now && ms <= until) starts.push({ key: `task:${task.id}`, at: new Date(ms).toISOString(), title: task.title, url: `/tasks/${task.id}` });
    }
    for (const occ of expandBlocks(input.blocks, now, until)) {
      const ms = Date.parse(occ.start);
      if (occ.allDay || !(ms >= now && ms <= until)) continue;
      const task = occ.taskId ? taskById.get(occ.taskId) : undefined;
      if (task && (task.status !== "open" || (task.scheduledStart && Date.parse(task.scheduledStart) === ms))) continue;
      const habit = occ.habitId ? habitById.get(occ.habitId) : undefined;
      const title = [occ.title, task?.title, habit?.title].find((x) => x && x.trim() !== "") ?? t.block[occ.type];
      const url = task ? `/tasks/${task.id}` : habit ? `/habits/${habit.id}` : "/schedule";
      starts.push({ key: `block:${occ.id}`, at: new Date(ms).toISOString(), title, url });
    }
    for (const s of starts) {
      if (prefs.task.before)
        add(
          "taskBefore",
          s.key,
          new Date(Date.parse(s.at) - lead).toISOString(),
          t.before(prefs.task.beforeMinutes, s.title),
          t.startsAt(formatTime(s.at, input.timeFormat)),
          s.url,
        );
      if (prefs.task.atStart) add("taskStart", s.key, s.at, s.title, t.startNow, s.url);
    }
  }

  // 2. Deadlines.
  if (prefs.deadline.enabled) {
    const activeGoals = new Map(input.goals.filter((g) => g.status === "active" && !g.deletedAt).map((g) => [g.id, g]));
    const activePlans = new Map(input.plans.filter((p) => p.status === "active" && !p.deletedAt && activeGoals.has(p.goalId)).map((p) => [p.id, p]));
    const items: { key: string; deadline: string; title: string; url: string; type: "task" | "stage" | "goal" }[] = [];
    for (const task of input.tasks)
      if (task.status === "open" && live(task) && task.deadline)
        items.push({ key: `task:${task.id}`, deadline: task.deadline, title: task.title, url: `/tasks/${task.id}`, type: "task" });
    for (const stage of input.stages) {
      const plan = activePlans.get(stage.planId);
      if (stage.status !== "completed" && !stage.deletedAt && stage.deadline && plan)
        items.push({ key: `stage:${stage.id}`, deadline: stage.deadline, title: stage.title, url: `/goals/${plan.goalId}`, type: "stage" });
    }
    for (const goal of activeGoals.values())
      if (goal.deadline) items.push({ key: `goal:${goal.id}`, deadline: goal.deadline, title: goal.title, url: `/goals/${goal.id}`, type: "goal" });
    for (const item of items) {
      const d = dayKeyOf(item.deadline, dsh);
      add("deadline", item.key, momentOn(addDaysKey(d, -1), prefs.deadline.time), t.dueTomorrow(item.title), t.deadlineOf[item.type], item.url);
      const onDay = momentOn(d, prefs.deadline.time);
      if (item.type !== "task" || Date.parse(onDay) < Date.parse(item.deadline)) add("deadline", item.key, onDay, t.dueToday(item.title), t.deadlineOf[item.type], item.url);
    }
  }

  // 3. Streaks not yet kept.
  if (prefs.streak.enabled) {
    for (const day of days) {
      const titles = [
        ...input.habits.filter((h) => !h.isArchived && !h.deletedAt && h.polarity === "positive" && habitDueOnDay(h, day) && !habitCheckedOn(h, day)).map((h) => h.title),
        ...input.tasks
          .filter((x) => {
            if (x.kind !== "streak" || x.status !== "open" || !live(x) || x.checkIns.includes(day)) return false;
            const from = datePart(x.windowStart);
            const to = datePart(x.windowEnd);
            return (!from || from <= day) && (!to || day <= to);
          })
          .map((x) => x.title),
      ];
      if (titles.length > 0) add("streak", day, momentOn(day, prefs.streak.time), t.streakTitle, shorten(titles, 3), "/habits");
    }
  }

  // 4. The morning's plan.
  if (prefs.dailyPlan.enabled) {
    for (const day of days) {
      const list = input.tasks
        .filter((x) => !x.parentTaskId && x.status === "open" && live(x) && x.kind !== "streak")
        .map((x) => ({ x, ref: x.deadline || x.scheduledStart }))
        .filter((e): e is { x: Task; ref: string } => !!e.ref && dayKeyOf(e.ref, dsh) === day)
        .sort((a, b) => Date.parse(a.ref) - Date.parse(b.ref));
      const at = momentOn(day, prefs.dailyPlan.time);
      if (list.length === 0) {
        const [title, body] = pick(MORNING_EMPTY[locale], `dailyPlan:empty:${day}`);
        add("dailyPlan", day, at, title, body, "/today");
      } else {
        const count = `${list.length} ${plural(list.length, locale, t.tasks)}`;
        add(
          "dailyPlan",
          day,
          at,
          pick(MORNING_TITLES[locale], `dailyPlan:${day}`),
          joinLabel(
            count,
            shorten(
              list.map((e) => e.x.title),
              2,
            ),
            locale,
          ),
          "/today",
        );
      }
    }
  }

  // 5. The evening's review.
  if (prefs.dailyReview.enabled) {
    const doneTasks = input.tasks.filter((x) => !x.parentTaskId && live(x) && x.status === "done" && x.completedAt && dayKeyOf(x.completedAt, dsh) === today).length;
    const habitsDone =
      input.habits.filter((h) => !h.isArchived && !h.deletedAt && h.polarity === "positive" && habitCheckedOn(h, today)).length +
      input.tasks.filter((x) => x.kind === "streak" && live(x) && x.checkIns.includes(today)).length;
    const summary = [doneTasks > 0 ? `${doneTasks} ${plural(doneTasks, locale, t.tasks)}` : "", habitsDone > 0 ? `${habitsDone} ${plural(habitsDone, locale, t.habits)}` : ""]
      .filter(Boolean)
      .join(", ");
    for (const day of days) {
      const at = momentOn(day, prefs.dailyReview.time);
      if (day !== today) {
        const [title, body] = pick(EVENING_FUTURE[locale], `dailyReview:future:${day}`);
        add("dailyReview", day, at, title, body, "/today");
      } else if (summary) {
        const [title, body] = pick(EVENING_DONE[locale], `dailyReview:done:${day}`);
        add("dailyReview", day, at, title, fill(body, "{s}", summary), "/today");
      } else {
        const [title, body] = pick(EVENING_NOTHING[locale], `dailyReview:nothing:${day}`);
        add("dailyReview", day, at, title, body, "/today");
      }
    }
  }

  // 6. Coming back after a few days away.
  if (prefs.comeback.enabled && input.lastOpenedAt && !Number.isNaN(Date.parse(input.lastOpenedAt))) {
    const last = dayKeyOf(input.lastOpenedAt, dsh);
    for (const n of COMEBACK_AFTER_DAYS) {
      const day = addDaysKey(last, n);
      const [title, body] = pick(COMEBACK[locale], `comeback:${day}`);
      add("comeback", `after${n}`, momentOn(day, prefs.dailyPlan.enabled ? prefs.dailyPlan.time : COMEBACK_FALLBACK_TIME), title, body, "/today");
    }
  }

  // 7. Close to the finish line.
  if (prefs.finishLine.enabled) {
    type Candidate = { type: "stage" | "goal"; id: string; title: string; percent: number; last: string; url: string };
    const candidates: Candidate[] = [];
    const activeGoals = input.goals.filter((g) => g.status === "active" && !g.deletedAt);
    const goalIds = new Set(activeGoals.map((g) => g.id));
    const livePlans = input.plans.filter((p) => !p.deletedAt);
    const liveStages = input.stages.filter((s) => !s.deletedAt);
    const liveTasks = input.tasks.filter(live);
    const latest = (...stamps: string[]) => stamps.reduce((a, b) => (Date.parse(b) > Date.parse(a) ? b : a));
    const goalsWithStage = new Set<string>();
    for (const stage of liveStages) {
      const plan = livePlans.find((p) => p.id === stage.planId);
      if (stage.status === "completed" || !plan || plan.status !== "active" || !goalIds.has(plan.goalId)) continue;
      if (!isStageUnlocked(stage, liveStages)) continue;
      const stageTasks = liveTasks.filter((x) => x.stageId === stage.id);
      const progress = stageProgress(stage, stageTasks, locale);
      if (!progress || progress.percent < FINISH_LINE_PERCENT || progress.percent >= 100) continue;
      goalsWithStage.add(plan.goalId);
      candidates.push({
        type: "stage",
        id: stage.id,
        title: stage.title,
        percent: progress.percent,
        last: latest(stage.updatedAt, ...stageTasks.map((x) => x.updatedAt)),
        url: `/goals/${plan.goalId}/stages/${stage.id}`,
      });
    }
    for (const goal of activeGoals) {
      if (goalsWithStage.has(goal.id)) continue;
      const progress = goalProgress(goal, livePlans, liveStages, liveTasks, locale);
      if (progress.source === "none" || progress.percent < FINISH_LINE_PERCENT || progress.percent >= 100) continue;
      const plans = livePlans.filter((p) => p.goalId === goal.id);
      const planIds = new Set(plans.map((p) => p.id));
      const stages = liveStages.filter((s) => planIds.has(s.planId));
      const stageIds = new Set(stages.map((s) => s.id));
      const tasks = liveTasks.filter((x) => x.goalId === goal.id || (x.stageId !== null && stageIds.has(x.stageId)));
      const last = latest(goal.updatedAt, ...plans.map((p) => p.updatedAt), ...stages.map((s) => s.updatedAt), ...tasks.map((x) => x.updatedAt));
      candidates.push({ type: "goal", id: goal.id, title: goal.title, percent: progress.percent, last, url: `/goals/${goal.id}` });
    }
    candidates.sort((a, b) => b.percent - a.percent || (a.type === b.type ? 0 : a.type === "stage" ? -1 : 1) || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
    const claimed = new Set<string>();
    for (const c of candidates) {
      const base = dayKeyOf(c.last, dsh);
      for (const offset of FINISH_LINE_AFTER_DAYS) {
        const day = addDaysKey(base, offset);
        if (claimed.has(day)) continue;
        claimed.add(day);
        const pool = c.type === "stage" ? FINISH_STAGE : FINISH_GOAL;
        const [title, body] = pick(pool[locale], `finishLine:${c.type}:${c.id}:${day}`);
        // The percent goes in first: a title is inserted literally, braces and all.
        add("finishLine", `${c.type}:${c.id}`, momentOn(day, prefs.finishLine.time), title, fill(fill(body, "{p}", String(c.percent)), "{t}", c.title), c.url);
      }
    }
  }

  out.sort((a, b) => (a.at < b.at ? -1 : a.at > b.at ? 1 : a.id.localeCompare(b.id, "en")));
  return out.slice(0, MAX_NOTIFICATIONS);
}
