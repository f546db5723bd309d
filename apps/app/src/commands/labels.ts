// Screen labels shared by the chrome: sidebar, title bar, tab bar, window
// titles and the command palette all name a screen the same way.
import type { Locale } from "@/lib/languages";
import { TAB_IDS, type TabId } from "@/lib/tab-config";

import { labelsByLocale, screenById, screensIn, type PerLocale } from "./screens";

// The screens' labels by position, read off the navigation table.
export const NAV_HREFS: readonly string[] = screensIn("main").map((s) => s.href);
export const BOTTOM_HREFS: readonly string[] = screensIn("bottom").map((s) => s.href);
export const NAV_LABELS: PerLocale<readonly string[]> = labelsByLocale(screensIn("main"));
export const BOTTOM_LABELS: PerLocale<readonly string[]> = labelsByLocale(screensIn("bottom"));

export const PROGRESS_LABEL: PerLocale<string> = { en: "Progress", ru: "Прогресс", uk: "Прогрес", ro: "Progres", de: "Fortschritt", fr: "Progrès", es: "Progreso" };
export const ARCHIVE_LABEL: PerLocale<string> = screenById("archive").label;
export const ACCOUNT_LABEL: PerLocale<string> = { en: "Account", ru: "Аккаунт", uk: "Акаунт", ro: "Cont", de: "Konto", fr: "Compte", es: "Cuenta" };
export const GUIDE_LABEL: PerLocale<string> = { en: "Guide", ru: "Гайд", uk: "Гайд", ro: "Ghid", de: "Anleitung", fr: "Guide", es: "Guía" };
export const SPHERES_LABEL: PerLocale<string> = { en: "Spheres", ru: "Сферы", uk: "Сфери", ro: "Sfere", de: "Bereiche", fr: "Domaines", es: "Áreas" };
export const ABOUT_LABEL: PerLocale<string> = {
  en: "About morvanith",
  ru: "О morvanith",
  uk: "Про morvanith",
  ro: "Despre morvanith",
  de: "Über morvanith",
  fr: "À propos de morvanith",
  es: "Acerca de morvanith",
};
export const LICENSES_LABEL: PerLocale<string> = { en: "Licenses", ru: "Лицензии", uk: "Ліцензії", ro: "Licențe", de: "Lizenzen", fr: "Licences", es: "Licencias" };
export const DELETE_ACCOUNT_LABEL: PerLocale<string> = {
  en: "Delete account",
  ru: "Удаление аккаунта",
  uk: "Видалення акаунта",
  ro: "Ștergerea contului",
  de: "Konto löschen",
  fr: "Supprimer le compte",
  es: "Eliminar la cuenta",
};
export const NEW_LABEL: PerLocale<string> = { en: "New", ru: "Новое", uk: "Нове", ro: "Nou", de: "Neu", fr: "Nouveau", es: "Nuevo" };
export const STAGE_LABEL: PerLocale<string> = { en: "Stage", ru: "Этап", uk: "Етап", ro: "Etapă", de: "Etappe", fr: "Étape", es: "Etapa" };

export type ItemList = "goals" | "tasks" | "habits" | "rewards";

export const NEW_ITEM_LABEL: PerLocale<Readonly<Record<ItemList, string>>> = {
  en: { goals: "New goal", tasks: "New task", habits: "New habit", rewards: "New reward" },
  ru: { goals: "Новая цель", tasks: "Новая задача", habits: "Новая привычка", rewards: "Новая награда" },
  uk: { goals: "Нова ціль", tasks: "Нове завдання", habits: "Нова звичка", rewards: "Нова нагорода" },
  ro: { goals: "Obiectiv nou", tasks: "Sarcină nouă", habits: "Obicei nou", rewards: "Recompensă nouă" },
  de: { goals: "Neues Ziel", tasks: "Neue Aufgabe", habits: "Neue Gewohnheit", rewards: "Neue Belohnung" },
  fr: { goals: "Nouvel objectif", tasks: "Nouvelle tâche", habits: "Nouvelle habitude", rewards: "Nouvelle récompense" },
  es: { goals: "Nueva meta", tasks: "Nueva tarea", habits: "Nuevo hábito", rewards: "Nueva recompensa" },
};

export const ITEM_LABEL: PerLocale<Readonly<Record<ItemList, string>>> = {
  en: { goals: "Goal", tasks: "Task", habits: "Habit", rewards: "Reward" },
  ru: { goals: "Цель", tasks: "Задача", habits: "Привычка", rewards: "Награда" },
  uk: { goals: "Ціль", tasks: "Завдання", habits: "Звичка", rewards: "Нагорода" },
  ro: { goals: "Obiectiv", tasks: "Sarcină", habits: "Obicei", rewards: "Recompensă" },
  de: { goals: "Ziel", tasks: "Aufgabe", habits: "Gewohnheit", rewards: "Belohnung" },
  fr: { goals: "Objectif", tasks: "Tâche", habits: "Habitude", rewards: "Récompense" },
  es: { goals: "Meta", tasks: "Tarea", habits: "Hábito", rewards: "Recompensa" },
};

export function isItemList(value: string): value is ItemList {
  return value === "goals" || value === "tasks" || value === "habits" || value === "rewards";
}

/** The label and symbol the bottom tab bar shows for each screen that may stand on it. */
export function tabMeta(locale: Locale): Readonly<Record<TabId, { label: string; symbol: string }>> {
  const out = {} as Record<TabId, { label: string; symbol: string }>;
  for (const id of TAB_IDS) {
    if (id === "progress") out[id] = { label: PROGRESS_LABEL[locale], symbol: "trending_up" };
    else {
      const screen = screenById(id);
      out[id] = { label: screen.label[locale], symbol: screen.icon };
    }
  }
  return out;
}
