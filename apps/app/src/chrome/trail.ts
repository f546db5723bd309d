// The title bar's trail: where the user is, as links back up the way.
import { BRAND_NAME } from "@/components/brand";
import type { Locale } from "@/lib/languages";
import { ABOUT_LABEL, ACCOUNT_LABEL, ARCHIVE_LABEL, GUIDE_LABEL, LICENSES_LABEL, NEW_ITEM_LABEL, NEW_LABEL, SPHERES_LABEL, isItemList } from "@/commands/labels";
import { bottomItems, navItems } from "@/commands/navigation";
import { findStageInGoal } from "@/rules/progress";
import type { Goal, Habit, Plan, Stage, Task } from "@/types/records";

export type TrailEntry = { label: string; href?: string };

export type TrailData = {
  goals: readonly Pick<Goal, "id" | "title">[];
  tasks: readonly Pick<Task, "id" | "title">[];
  habits: readonly Pick<Habit, "id" | "title">[];
  plans: readonly Pick<Plan, "id" | "goalId">[];
  stages: readonly Pick<Stage, "id" | "planId" | "title">[];
};

export const NEW_SUBTASK: Readonly<Record<Locale, string>> = {
  en: "New subtask",
  ru: "Новая подзадача",
  uk: "Нове підзавдання",
  ro: "Subsarcină nouă",
  de: "Neue Teilaufgabe",
  fr: "Nouvelle sous-tâche",
  es: "Nueva subtarea",
};

const MISSING = "...";

function labelOf(href: string, locale: Locale, fallback: string): string {
  const entry = [...navItems(locale), ...bottomItems(locale)].find((e) => e.href === href);
  return entry ? entry.label : fallback;
}

/** True on the paths the Today screen answers, where the trail adds today's date. */
export function isTodayPath(path: string): boolean {
  return path === "/" || path === "" || path === "/today";
}

export function buildTrail(path: string, search: URLSearchParams, locale: Locale, data: TrailData): TrailEntry[] {
  const [s0, s1, s2, s3] = path.split("/").filter(Boolean);
  if (s0 === undefined || s0 === "today") return [{ label: labelOf("/today", locale, "Today") }];
  if (s0 === "archive") return [{ label: ARCHIVE_LABEL[locale] }];
  const settings = { label: labelOf("/settings", locale, "Settings"), href: "/settings" };
  if (s0 === "account") return [settings, { label: ACCOUNT_LABEL[locale] }];
  if (s0 === "spheres") return [settings, { label: SPHERES_LABEL[locale] }];
  if (s0 === "guide") return [settings, { label: GUIDE_LABEL[locale] }];
  if (s0 === "about") return [settings, { label: ABOUT_LABEL[locale] }];
  if (s0 === "licenses") return [settings, { label: ABOUT_LABEL[locale], href: "/about" }, { label: LICENSES_LABEL[locale] }];
  if (s0 === "goals" && s1 !== undefined && s1 !== "new") {
    const goal = data.goals.find((g) => g.id === s1);
    const trail: TrailEntry[] = [
      { label: labelOf("/goals", locale, "Goals"), href: "/goals" },
      { label: goal?.title || MISSING, href: `/goals/${s1}` },
    ];
    if (s2 === "stages" && s3 !== undefined) {
      const stage = findStageInGoal(data.stages, data.plans, s1, s3);
      trail.push({ label: stage?.title || MISSING });
    } else {
      delete trail[1].href;
    }
    return trail;
  }
  if (s1 === "new") {
    if (s0 === "tasks" && search.has("parent")) return [{ label: labelOf("/tasks", locale, "Tasks"), href: "/tasks" }, { label: NEW_SUBTASK[locale] }];
    const href = "/" + s0;
    return [{ label: labelOf(href, locale, s0), href }, { label: isItemList(s0) ? NEW_ITEM_LABEL[locale][s0] : NEW_LABEL[locale] }];
  }
  if (s0 === "tasks" && s1 !== undefined) {
    const task = data.tasks.find((t) => t.id === s1);
    return [{ label: labelOf("/tasks", locale, "Tasks"), href: "/tasks" }, { label: task?.title || MISSING }];
  }
  if (s0 === "habits" && s1 !== undefined) {
    const habit = data.habits.find((h) => h.id === s1);
    return [{ label: labelOf("/habits", locale, "Habits"), href: "/habits" }, { label: habit?.title || MISSING }];
  }
  return [{ label: labelOf("/" + s0, locale, BRAND_NAME) }];
}
