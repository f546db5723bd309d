// The goal screens' own rules: grouping and filtering the list, the plan a
// goal shows, headings, held and earned XP, deadlines typed as DD.MM.YYYY,
// bonus fields and the stage rows of the plan forms.
import { dayKeyOf, daysBetweenKeys, pad2 } from "@/lib/day";
import type { Goal, LedgerEntry, LifeSphere, Plan, Stage, Task } from "@/types/records";

export type GoalGroup = { id: string; sphere?: LifeSphere; goals: Goal[] };
export type StatusFilter = "active" | "completed";

/** Goals of the chosen status and, unless "all", of the chosen primary sphere. */
export function filterGoals(goals: readonly Goal[], sphereFilter: string, status: StatusFilter): Goal[] {
  return goals.filter((g) => g.status === status && (sphereFilter === "all" || g.primarySphereId === sphereFilter));
}

const newestFirst = (a: Goal, b: Goal) => (a.createdAt < b.createdAt ? 1 : a.createdAt > b.createdAt ? -1 : 0);

/**
 * Groups by primary sphere, spheres with the same name (trimmed, any case)
 * making one group under the first of them that has a goal here; goals of a
 * sphere that no longer exists close the list under "none".
 */
export function groupGoalsBySphere(goals: readonly Goal[], spheres: readonly LifeSphere[]): GoalGroup[] {
  const groups = new Map<string, GoalGroup>();
  const placed = new Set<string>();
  for (const sphere of spheres) {
    for (const goal of goals) {
      if (goal.primarySphereId !== sphere.id) continue;
      const key = `name:${sphere.name.trim().toLowerCase()}`;
      let group = groups.get(key);
      if (!group) {
        group = { id: sphere.id, sphere, goals: [] };
        groups.set(key, group);
      }
      group.goals.push(goal);
      placed.add(goal.id);
    }
  }
  const orphans = goals.filter((g) => !placed.has(g.id));
  const out = [...groups.values()];
  if (orphans.length) out.push({ id: "none", goals: orphans });
  // Array sort is stable: goals created at the same instant keep their order.
  return out.map((g) => ({ ...g, goals: [...g.goals].sort(newestFirst) }));
}

/** The goal's plans that are not archived, in store order. */
export function goalPlans(plans: readonly Plan[], goalId: string): Plan[] {
  return plans.filter((p) => p.goalId === goalId && p.status !== "archived");
}

/** The first active plan, else the last of the goal's plans. */
export function shownPlan(plans: readonly Plan[]): Plan | null {
  return plans.find((p) => p.status === "active") ?? plans[plans.length - 1] ?? null;
}

/** The plan's stages by `order`; equal orders keep store order. */
export function stagesOfPlan(stages: readonly Stage[], planId: string): Stage[] {
  return stages.filter((s) => s.planId === planId).sort((a, b) => a.order - b.order);
}

// The automatic plan titles that the heading shortens to the bare word.
const DEFAULT_PLAN_PREFIXES = ["Plan: ", "План: "] as const;

/** The heading of the plan section: the word alone for an automatic title, the title when it already starts with the word. */
export function planHeading(planTitle: string, goalTitle: string, planWord: string): string {
  if (DEFAULT_PLAN_PREFIXES.some((prefix) => planTitle === prefix + goalTitle)) return planWord;
  if (planTitle.toLocaleLowerCase().startsWith(planWord.toLocaleLowerCase())) return planTitle;
  return `${planWord} · ${planTitle}`;
}

/** Open tasks first, then the rest, each by creation time. */
export function orderTasks<T extends Pick<Task, "status" | "createdAt">>(tasks: readonly T[]): T[] {
  const byCreated = (a: T, b: T) => (a.createdAt < b.createdAt ? -1 : a.createdAt > b.createdAt ? 1 : 0);
  const open = tasks.filter((t) => t.status === "open").sort(byCreated);
  const rest = tasks.filter((t) => t.status !== "open").sort(byCreated);
  return [...open, ...rest];
}

export type GoalXp = { earned: number; held: number; heldByStage: Map<string, number> };

/** XP the goal earned (positive paid entries, reversals not subtracted) and holds, with the held part per stage. */
export function goalXp(ledger: readonly LedgerEntry[], goalId: string): GoalXp {
  let earned = 0;
  let held = 0;
  const heldByStage = new Map<string, number>();
  for (const e of ledger) {
    if (e.status === "held" && e.note?.startsWith("stage:")) {
      const stageId = e.note.slice("stage:".length);
      heldByStage.set(stageId, (heldByStage.get(stageId) ?? 0) + e.xpDelta);
    }
    if (e.goalId !== goalId) continue;
    if (e.status === "paid" && e.xpDelta > 0) earned += e.xpDelta;
    if (e.status === "held") held += e.xpDelta;
  }
  return { earned, held, heldByStage };
}

/** Whole days from today to the deadline's logical day; negative once it has passed. */
export function daysLeft(deadline: string, today: string, dayStartHour: number): number {
  return daysBetweenKeys(today, dayKeyOf(deadline, dayStartHour));
}

/** Share of the time from creation to deadline that has passed, 0–100. */
export function timeProgress(createdAt: string, deadline: string, today: string, dayStartHour: number): number {
  const c = dayKeyOf(createdAt, dayStartHour);
  const d = dayKeyOf(deadline, dayStartHour);
  const total = daysBetweenKeys(c, d);
  if (total <= 0) return today >= d ? 100 : 0;
  const share = (daysBetweenKeys(c, today) / total) * 100;
  return Math.round(Math.min(100, Math.max(0, share)));
}

/** A bonus field: its leading whole number, 0 without one, never below 0. */
export function parseBonus(text: string): number {
  const n = Number.parseInt(text, 10);
  return Number.isFinite(n) && n > 0 ? n : 0;
}

const DATE_TEXT = /^(\d{2})\.(\d{2})\.(\d{4})$/;

/**
 * A typed DD.MM.YYYY date as the instant of local noon on it; day and month
 * past their ends roll over as the calendar does (31.02 is 3 March in 2025).
 */
export function parseNoonDeadline(text: string): string | null {
  const m = DATE_TEXT.exec(text.trim());
  if (!m) return null;
  const d = new Date(Number(m[3]), Number(m[2]) - 1, Number(m[1]), 12, 0, 0, 0);
  return Number.isNaN(d.getTime()) ? null : d.toISOString();
}

/** The local calendar date of an instant as DD.MM.YYYY, empty without one. */
export function deadlineText(instant: string | null | undefined): string {
  if (!instant) return "";
  const d = new Date(instant);
  if (Number.isNaN(d.getTime())) return "";
  return `${pad2(d.getDate())}.${pad2(d.getMonth() + 1)}.${d.getFullYear()}`;
}

/** Enter in a stage row: a new empty row after a filled last row, else nothing (null). */
export function enterInRow(rows: readonly string[], index: number): string[] | null {
  if (index !== rows.length - 1 || rows[index].trim() === "") return null;
  return [...rows, ""];
}

/** Removing a row; the list never goes empty. */
export function removeRow(rows: readonly string[], index: number): string[] {
  const next = rows.filter((_, i) => i !== index);
  return next.length ? next : [""];
}

/** The rows as stage titles: trimmed, blanks dropped. */
export function stageTitles(rows: readonly string[]): string[] {
  return rows.map((r) => r.trim()).filter((r) => r !== "");
}
