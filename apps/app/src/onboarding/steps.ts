// The welcome's rules, apart from its pages: where the footer buttons lead,
// which way a page change slides, what of the typed name is stored, which
// sphere switches are locked, and what a permission request comes to. Page 0
// is the intro with the language choice; pages 1..N are the steps of
// `welcomeSteps`.
import { canHideSphere } from "@/rules/spheres";
import type { LifeSphere } from "@/types/records";

import type { WelcomeStepId } from "./rules";

/** Where a footer button leads from `page` of `steps`: another page, or closing the welcome. */
export function welcomeMove(page: number, steps: readonly WelcomeStepId[], button: "back" | "skip" | "next"): { page: number } | "close" {
  if (button === "back") return { page: Math.max(0, page - 1) };
  return page >= steps.length ? "close" : { page: page + 1 };
}

/** Forward when the target is at or past the current page (a language pressed on the intro included). */
export function pageDirection(current: number, target: number): "forward" | "back" {
  return target >= current ? "forward" : "back";
}

/** The name "Next" stores: trimmed, or nothing when only blanks were typed. */
export function nameToStore(typed: string): string | null {
  const name = typed.trim();
  return name === "" ? null : name;
}

/** A visible sphere that may not be hidden: rest, and the last one still on. Hidden spheres can always come back. */
export function sphereSwitchLocked(spheres: readonly Pick<LifeSphere, "id" | "colorKey" | "isArchived">[], id: string): boolean {
  const sphere = spheres.find((s) => s.id === id);
  return !!sphere && !sphere.isArchived && !canHideSphere(spheres, id);
}

/** Whether the device already holds planner data, which keeps the account step away. */
export function holdsLocalData(state: Readonly<Record<"goals" | "plans" | "stages" | "tasks" | "habits" | "rewards" | "blocks" | "routines", readonly unknown[]>>): boolean {
  return [state.goals, state.plans, state.stages, state.tasks, state.habits, state.rewards, state.blocks, state.routines].some((list) => list.length > 0);
}

export type ReminderState = "asked" | "on" | "denied";

/** Asks for notification permission; a request that fails counts as refused. */
export async function askForReminders(request: () => Promise<boolean>, enable: () => void): Promise<ReminderState> {
  const granted = await request().catch(() => false);
  if (!granted) return "denied";
  enable();
  return "on";
}
