// Derived figures of the store, computed from the arrays they are given; the
// costly ones over whole arrays remember their last result (`@/lib/memo`).
import { dayKeyOf, todayKey } from "@/lib/day";
import type { PageTurns } from "@/lib/page-turns";
import { deviceZoneKey } from "@/lib/zone";
import { ledgerTotals } from "@/rules/ledger";
import { levelFromTotalXp, type LevelInfo } from "@/rules/levels";
import { goalProgress } from "@/rules/progress";
import type { Task } from "@/types/records";

import type { AppData, TaskSections } from "./types";

export function selectLevel(state: Pick<AppData, "ledger">): LevelInfo {
  return levelFromTotalXp(ledgerTotals(state.ledger).totalXp);
}

export function selectCoinBalance(state: Pick<AppData, "ledger">): number {
  return ledgerTotals(state.ledger).coinBalance;
}

export function selectGoalProgress(state: Pick<AppData, "goals" | "plans" | "stages" | "tasks" | "locale">, goalId: string): ReturnType<typeof goalProgress> | null {
  const goal = state.goals.find((g) => g.id === goalId);
  if (!goal) return null;
  return goalProgress(goal, state.plans, state.stages, state.tasks, state.locale);
}

/**
 * Reads only `tasks` and `settings.dayStartHour`, so the sidebar can pass just
 * those. The sections of one task array on one logical day are worked out
 * once: the sidebar, the today screen and the task list all ask for them.
 */
export function selectTaskSections(state: { tasks: readonly Task[]; settings: { dayStartHour: number } }): TaskSections {
  const hour = state.settings.dayStartHour;
  return sectionsOf(state.tasks, hour, todayKey(hour), deviceZoneKey());
}

// A task's due instant keeps its text through most changes of the list, and
// turning it into a day key is the costly step of every pass; the texts seen
// are remembered (a bound keeps a long session from collecting them forever).
const dayKeys = new Map<string, string>();
let dayKeysZone = "";

/** Forgets the remembered day keys when the device's time zone has changed. */
function checkZone(zone: string): void {
  if (zone !== dayKeysZone) {
    dayKeys.clear();
    dayKeysZone = zone;
  }
}

function dayKeyCached(instant: string, hour: number): string {
  const id = `${hour}|${instant}`;
  let key = dayKeys.get(id);
  if (key === undefined) {
    if (dayKeys.size >= 50_000) dayKeys.clear();
    key = dayKeyOf(instant, hour);
    dayKeys.set(id, key);
  }
  return key;
}

type SectionName = keyof TaskSections | null;

// Where each task object went on the last pass, for the hour, day and zone of
// that pass: after a change only the replaced tasks are placed again, which
// keeps the pass cheap on a hundred thousand tasks whatever their due times.
const placed = new WeakMap<Task, { hour: number; today: string; zone: string; section: SectionName }>();

function sectionOf(task: Task, hour: number, today: string): SectionName {
  if (task.parentTaskId) return null;
  if (task.status === "archived" || task.status === "skipped" || task.status === "done") return null;
  if (task.kind === "streak") {
    // A streak task is worked on every day; only a due deadline brings it into today.
    return task.deadline && dayKeyCached(task.deadline, hour) <= today ? "today" : "noDate";
  }
  const when = task.deadline || task.scheduledStart;
  if (!when) return "noDate";
  const day = dayKeyCached(when, hour);
  return day < today ? "overdue" : day === today ? "today" : "upcoming";
}

/**
 * Places the tasks for the logical day ahead of the first screen, in turns:
 * its first frame then finds each task placed and only collects them. Stops
 * when the device's zone or the logical day changes under it, since what it
 * placed is then the wrong answer (the screen places them anew).
 */
export async function placeTasksAhead(tasks: readonly Task[], hour: number, turns: PageTurns): Promise<void> {
  const today = todayKey(hour);
  const zone = deviceZoneKey();
  checkZone(zone);
  for (let i = 0; i < tasks.length; i++) {
    if ((i & 255) === 0 && turns.due()) {
      await turns.pause();
      if (deviceZoneKey() !== zone || todayKey(hour) !== today) return;
    }
    place(tasks[i], hour, today, zone);
  }
  // Collecting them is a pass of its own: in a turn of its own, and remembered for the screen.
  if (turns.due()) await turns.pause();
  selectTaskSections({ tasks, settings: { dayStartHour: hour } });
}

/** The section `task` was placed in by a pass with these keys; undefined when it was not. */
function placedIn(task: Task, hour: number, today: string, zone: string): SectionName | undefined {
  const hit = placed.get(task);
  return hit && hit.hour === hour && hit.today === today && hit.zone === zone ? hit.section : undefined;
}

function place(task: Task, hour: number, today: string, zone: string): SectionName {
  const known = placedIn(task, hour, today, zone);
  if (known !== undefined) return known;
  const section = sectionOf(task, hour, today);
  placed.set(task, { hour, today, zone, section });
  return section;
}

function wholePass(tasks: readonly Task[], hour: number, today: string, zone: string): TaskSections {
  const sections: TaskSections = { overdue: [], today: [], upcoming: [], noDate: [] };
  for (const task of tasks) {
    const section = place(task, hour, today, zone);
    if (section) sections[section].push(task);
  }
  return sections;
}

type Pass = { tasks: readonly Task[]; hour: number; today: string; zone: string; sections: TaskSections };

/**
 * The sections of `tasks` worked out from the last pass's, when `tasks` is
 * that pass's list with records replaced in place and new ones added at its
 * end (what a completion, an undo or an edit makes): only the replaced and
 * added tasks are placed, and only the sections they leave or enter are
 * copied. Null when the list changed in another way (a record removed or
 * inserted), which takes a whole pass.
 */
function patchedPass(last: Pass, tasks: readonly Task[]): TaskSections | null {
  const { hour, today, zone } = last;
  const before = last.tasks;
  if (before.length > tasks.length) return null;
  const copies: Partial<Record<keyof TaskSections, Task[]>> = {};
  const list = (name: keyof TaskSections): Task[] => (copies[name] ??= last.sections[name].slice());
  for (let i = 0; i < before.length; i++) {
    const was = before[i];
    const now = tasks[i];
    if (was === now) continue;
    if (was.id !== now.id) return null;
    const from = placedIn(was, hour, today, zone);
    if (from === undefined) return null;
    const to = place(now, hour, today, zone);
    if (from !== null) {
      const members = list(from);
      const at = members.indexOf(was);
      if (at < 0) return null;
      if (from === to) {
        members[at] = now;
        continue;
      }
      members.splice(at, 1);
    }
    if (to !== null && !enter(list(to), tasks, i, to, hour, today, zone)) return null;
  }
  for (let i = before.length; i < tasks.length; i++) {
    const to = place(tasks[i], hour, today, zone);
    if (to) list(to).push(tasks[i]);
  }
  return {
    overdue: copies.overdue ?? last.sections.overdue,
    today: copies.today ?? last.sections.today,
    upcoming: copies.upcoming ?? last.sections.upcoming,
    noDate: copies.noDate ?? last.sections.noDate,
  };
}

/**
 * Puts `tasks[i]` into its section right after the nearest task before it in
 * that section, which keeps the section in the order of the list. The tasks
 * before `i` are placed already (unchanged from the last pass, or just now).
 */
function enter(members: Task[], tasks: readonly Task[], i: number, section: keyof TaskSections, hour: number, today: string, zone: string): boolean {
  for (let j = i - 1; j >= 0; j--) {
    const where = placedIn(tasks[j], hour, today, zone);
    if (where === undefined) return false;
    if (where !== section) continue;
    const at = members.indexOf(tasks[j]);
    if (at < 0) return false;
    members.splice(at + 1, 0, tasks[i]);
    return true;
  }
  members.unshift(tasks[i]);
  return true;
}

let lastPass: Pass | null = null;

// The zone is an argument, so a move to another zone is a new pass even on the same logical day.
function sectionsOf(tasks: readonly Task[], hour: number, today: string, zone: string): TaskSections {
  const last = lastPass;
  const sameKeys = last !== null && last.hour === hour && last.today === today && last.zone === zone;
  if (sameKeys && last.tasks === tasks) return last.sections;
  checkZone(zone);
  const sections = (sameKeys ? patchedPass(last, tasks) : null) ?? wholePass(tasks, hour, today, zone);
  lastPass = { tasks, hour, today, zone, sections };
  return sections;
}
