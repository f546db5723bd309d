// The creation form's rules: where the new task links to at first, the link
// list, the sphere a link brings, the step check and the input `addTask` gets.
import { parseEstimate } from "@/lib/domain";
import { openGoalLink, openStageLink } from "@/rules/progress";
import { monthlyRule, type MonthlyDay } from "@/rules/task-recurrence";
import type { AddTaskInput } from "@/store/types";
import type { DifficultyLevel, Goal, Plan, Stage, StreakMode, Task, TaskKind, TaskPriority } from "@/types/records";

import { leadingInt, readDateTime, readXp } from "./date-text";

type Records = {
  tasks: readonly Pick<Task, "id" | "stageId" | "goalId" | "sphereId">[];
  goals: readonly Pick<Goal, "id" | "status" | "title" | "primarySphereId">[];
  plans: readonly Pick<Plan, "id" | "goalId" | "status">[];
  stages: readonly Pick<Stage, "id" | "planId" | "status" | "order" | "title">[];
};

export type FormParams = { parent?: string; stage?: string; goal?: string; firstFor?: string };

/** The link a form opens with: the first rule that gives one wins. */
export function initialLink(p: FormParams, r: Records): string {
  if (p.stage) {
    const link = openStageLink(r.stages, r.plans, r.goals, p.stage);
    if (link) return link;
  }
  if (p.goal) {
    const link = openGoalLink(r.goals, p.goal);
    if (link) return link;
  }
  const first = p.firstFor ? r.goals.find((g) => g.id === p.firstFor) : undefined;
  if (first) {
    const planIds = new Set(r.plans.filter((pl) => pl.goalId === first.id).map((pl) => pl.id));
    let best: (typeof r.stages)[number] | undefined;
    for (const s of r.stages) if (planIds.has(s.planId) && (!best || s.order < best.order)) best = s;
    return best ? `stage:${best.id}` : `goal:${first.id}`;
  }
  const parent = p.parent ? r.tasks.find((t) => t.id === p.parent) : undefined;
  if (parent) {
    if (parent.stageId) return `stage:${parent.stageId}`;
    if (parent.goalId) return `goal:${parent.goalId}`;
  }
  return "none";
}

export type LinkOption = { value: string; label: string; heading?: "goals" | "stages" };

/** "No link", then each active goal followed by its open stages, a heading wherever the group changes. */
export function linkOptions(r: Records): LinkOption[] {
  const out: LinkOption[] = [{ value: "none", label: "" }];
  let group: "none" | "goals" | "stages" = "none";
  for (const g of r.goals) {
    if (g.status !== "active") continue;
    out.push({ value: `goal:${g.id}`, label: g.title, heading: group !== "goals" ? "goals" : undefined });
    group = "goals";
    const planIds = new Set(r.plans.filter((p) => p.goalId === g.id && p.status === "active").map((p) => p.id));
    for (const s of r.stages) {
      if (!planIds.has(s.planId) || s.status === "completed") continue;
      out.push({ value: `stage:${s.id}`, label: `${g.title}  ·  ${s.title}`, heading: group !== "stages" ? "stages" : undefined });
      group = "stages";
    }
  }
  return out;
}

/** The primary sphere of the goal a link reaches, or null. */
export function sphereOfLink(link: string, r: Records): string | null {
  let goalId: string | undefined;
  if (link.startsWith("goal:")) goalId = link.slice(5);
  else if (link.startsWith("stage:")) {
    const stage = r.stages.find((s) => s.id === link.slice(6));
    goalId = stage ? r.plans.find((p) => p.id === stage.planId)?.goalId : undefined;
  }
  const goal = goalId ? r.goals.find((g) => g.id === goalId) : undefined;
  return goal?.primarySphereId || null;
}

export type StepItemId = "linked" | "oneSitting" | "when" | "firstMove";
export type StepItem = { id: StepItemId; ok: boolean; manual: boolean };
export type StepTone = "good" | "fair" | "weak";

export function checkStep(input: { linked: boolean; difficulty: DifficultyLevel; hasWhen: boolean; confirmed: readonly string[] }): StepItem[] {
  return [
    { id: "linked", ok: input.linked, manual: false },
    { id: "oneSitting", ok: input.difficulty !== "epic", manual: false },
    { id: "when", ok: input.hasWhen, manual: false },
    { id: "firstMove", ok: input.confirmed.includes("firstMove"), manual: true },
  ];
}

export function stepCheckTone(items: readonly StepItem[]): StepTone {
  const passed = items.filter((i) => i.ok).length;
  return passed === items.length ? "good" : passed >= 2 ? "fair" : "weak";
}

export type RepeatChoice = "daily" | "weekdays" | "custom" | "monthly";
const DAY_CODES = ["mon", "tue", "wed", "thu", "fri", "sat", "sun"] as const;

/** The task rule of the repeat cell; picked days in Monday-to-Sunday order, none picked reads as daily. */
export function ruleText(choice: RepeatChoice, picked: readonly boolean[], monthlyDay: MonthlyDay): string {
  if (choice === "weekdays") return "weekdays";
  if (choice === "monthly") return monthlyRule(monthlyDay);
  if (choice === "custom") {
    const codes = DAY_CODES.filter((_, i) => picked[i]);
    return codes.length ? codes.join(",") : "daily";
  }
  return "daily";
}

export type TaskForm = {
  title: string;
  kind: TaskKind;
  link: string;
  sphereId: string | null;
  parentTaskId: string | null;
  difficulty: DifficultyLevel;
  xpText: string;
  deadlineText: string;
  startText: string;
  targetText: string;
  streakMode: StreakMode;
  repeat: RepeatChoice;
  picked: readonly boolean[];
  monthlyDay: MonthlyDay;
  estimateText: string;
  priority: TaskPriority;
  notes: string;
};

/** The streak target, or null unless it is a number above 0. */
export function streakTarget(text: string): number | null {
  const n = leadingInt(text);
  return n !== null && n > 0 ? n : null;
}

export function canSave(f: Pick<TaskForm, "title" | "kind" | "targetText">): boolean {
  return f.title.trim() !== "" && (f.kind !== "streak" || streakTarget(f.targetText) !== null);
}

/** Whether cancelling asks first: typed text only, not choices. */
export function hasContent(f: Pick<TaskForm, "title" | "notes" | "deadlineText" | "startText" | "estimateText" | "targetText">): boolean {
  return [f.title, f.notes, f.deadlineText, f.startText, f.estimateText, f.targetText].some((t) => t.trim() !== "");
}

/** What `addTask` receives: only the fields that belong to the chosen kind. */
export function taskInput(f: TaskForm): AddTaskInput {
  const input: AddTaskInput = { title: f.title.trim(), kind: f.kind, difficulty: f.difficulty, xp: readXp(f.xpText), priority: f.priority };
  const notes = f.notes.trim();
  if (notes) input.notes = notes;
  if (f.link.startsWith("stage:")) input.stageId = f.link.slice(6);
  else if (f.link.startsWith("goal:")) input.goalId = f.link.slice(5);
  if (f.sphereId) input.sphereId = f.sphereId;
  if (f.parentTaskId) input.parentTaskId = f.parentTaskId;
  const deadline = readDateTime(f.deadlineText);
  if (deadline) input.deadline = deadline;
  const start = readDateTime(f.startText);
  if (start) input.scheduledStart = start;
  const estimate = parseEstimate(f.estimateText);
  if (estimate !== undefined) input.estimatedMinutes = estimate;
  if (f.kind === "streak") {
    input.targetCount = streakTarget(f.targetText);
    input.streakMode = f.streakMode;
  }
  if (f.kind === "recurring") input.recurrenceRule = ruleText(f.repeat, f.picked, f.monthlyDay);
  return input;
}
