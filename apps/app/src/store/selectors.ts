// Derived figures of the store, computed from the arrays they are given; the
// costly ones over whole arrays remember their last result (`@/lib/memo`).
import { dayKeyOf, todayKey } from "@/lib/day";
import { memoLast } from "@/lib/memo";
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
    const task = tasks[i];
    const hit = placed.get(task);
    if (hit && hit.hour === hour && hit.today === today && hit.zone === zone) continue;
    placed.set(task, { hour, today, zone, section: sectionOf(task, hour, today) });
  }
  // Collecting them is a pass of its own: in a turn of its own, and remembered for the screen.
  if (turns.due()) await turns.pause();
  selectTaskSections({ tasks, settings: { dayStartHour: hour } });
}

// The zone is an argument, so a move to another zone is a new pass even on the same logical day.
const sectionsOf = memoLast((tasks: readonly Task[], hour: number, today: string, zone: string): TaskSections => {
  const sections: TaskSections = { overdue: [], today: [], upcoming: [], noDate: [] };
  checkZone(zone);
  for (const task of tasks) {
    const hit = placed.get(task);
    let section: SectionName;
    if (hit && hit.hour === hour && hit.today === today && hit.zone === zone) section = hit.section;
    else {
      section = sectionOf(task, hour, today);
      placed.set(task, { hour, today, zone, section });
    }
    if (section) sections[section].push(task);
  }
  return sections;
});
