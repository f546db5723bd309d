// The "create" flow: which screen opens for a kind of item from wherever the
// user stands, and the order the create menu lists the kinds in.
import { useCallback } from "react";
import { useLocation, useNavigate, useSearchParams } from "react-router";

import type { Locale } from "@/lib/languages";

export const CREATE_KINDS = ["task", "goal", "habit", "reward", "block", "template"] as const;
export type CreateKind = (typeof CREATE_KINDS)[number];

export const CREATE_HREF: Readonly<Record<CreateKind, string>> = {
  task: "/tasks/new",
  goal: "/goals/new",
  habit: "/habits/new",
  reward: "/rewards/new",
  block: "/schedule?add=block",
  template: "/schedule?add=template",
};

/** The list a creation screen sits over, so Back from the form lands on it. */
export const CREATE_LIST: Readonly<Record<CreateKind, string | null>> = {
  task: "/tasks",
  goal: "/goals",
  habit: "/habits",
  reward: "/rewards",
  block: null,
  template: null,
};

/** The web symbol of each kind. */
export const CREATE_ICON: Readonly<Record<CreateKind, string>> = {
  task: "checklist",
  goal: "my_location",
  habit: "autorenew",
  reward: "redeem",
  block: "calendar_month",
  template: "view_agenda",
};

const KIND_LABELS: Readonly<Record<Locale, Readonly<Record<CreateKind, string>>>> = {
  en: { task: "Task", goal: "Goal", habit: "Habit", reward: "Reward", block: "Schedule block", template: "Day template" },
  ru: { task: "Задача", goal: "Цель", habit: "Привычка", reward: "Награда", block: "Блок в расписании", template: "Шаблон дня" },
  uk: { task: "Завдання", goal: "Ціль", habit: "Звичка", reward: "Нагорода", block: "Блок у розкладі", template: "Шаблон дня" },
  ro: { task: "Sarcină", goal: "Obiectiv", habit: "Obicei", reward: "Recompensă", block: "Bloc în program", template: "Șablon de zi" },
  de: { task: "Aufgabe", goal: "Ziel", habit: "Gewohnheit", reward: "Belohnung", block: "Kalenderblock", template: "Tagesvorlage" },
  fr: { task: "Tâche", goal: "Objectif", habit: "Habitude", reward: "Récompense", block: "Bloc de planning", template: "Modèle de journée" },
  es: { task: "Tarea", goal: "Meta", habit: "Hábito", reward: "Recompensa", block: "Bloque de agenda", template: "Plantilla de día" },
};

export const CREATE_TITLE: Readonly<Record<Locale, string>> = {
  en: "Create",
  ru: "Создать",
  uk: "Створити",
  ro: "Creează",
  de: "Erstellen",
  fr: "Créer",
  es: "Crear",
};

export function createKindLabel(kind: CreateKind, locale: Locale): string {
  return KIND_LABELS[locale][kind];
}

export type HrefParts = { path: string; params: Record<string, string> };

function decode(text: string): string {
  try {
    return decodeURIComponent(text);
  } catch {
    // A stray "%" is kept as typed rather than losing the whole link.
    return text;
  }
}

export function splitHref(href: string): HrefParts {
  const q = href.indexOf("?");
  const path = q < 0 ? href : href.slice(0, q);
  const params: Record<string, string> = {};
  if (q >= 0) {
    for (const part of href.slice(q + 1).split("&")) {
      if (!part) continue;
      const eq = part.indexOf("=");
      const key = eq < 0 ? part : part.slice(0, eq);
      const value = eq < 0 ? "" : part.slice(eq + 1);
      params[decode(key)] = decode(value);
    }
  }
  return { path, params };
}

export type CreateSteps = { kind: "params"; params: Record<string, string> } | { kind: "push"; paths: string[] };

export function createSteps(kind: CreateKind, currentPath: string): CreateSteps {
  const href = CREATE_HREF[kind];
  const { path, params } = splitHref(href);
  if (currentPath === path) return { kind: "params", params };
  const list = CREATE_LIST[kind];
  if (list && currentPath !== list) return { kind: "push", paths: [list, href] };
  return { kind: "push", paths: [href] };
}

const SECTION_KINDS: readonly [string, CreateKind][] = [
  ["/goals", "goal"],
  ["/habits", "habit"],
  ["/rewards", "reward"],
  ["/schedule", "block"],
];

export function createMenuOrder(path: string): CreateKind[] {
  const hit = SECTION_KINDS.find(([prefix]) => path === prefix || path.startsWith(prefix + "/"));
  if (!hit) return [...CREATE_KINDS];
  return [hit[1], ...CREATE_KINDS.filter((k) => k !== hit[1])];
}

/** Opens the create flow of a kind from the current screen. */
export function useOpenCreate(): (kind: CreateKind) => void {
  const navigate = useNavigate();
  const location = useLocation();
  const [, setSearchParams] = useSearchParams();
  return useCallback(
    (kind: CreateKind) => {
      const steps = createSteps(kind, location.pathname);
      if (steps.kind === "params") {
        // Already on the creation screen: asking again must not stack another form.
        if (Object.keys(steps.params).length === 0) return;
        setSearchParams((prev) => {
          const next = new URLSearchParams(prev);
          for (const [k, v] of Object.entries(steps.params)) next.set(k, v);
          return next;
        });
        return;
      }
      for (const path of steps.paths) void navigate(path);
    },
    [location.pathname, navigate, setSearchParams],
  );
}
