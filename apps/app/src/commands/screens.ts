// The navigation table: every screen the chrome links to, with its path,
// symbol, label in each language, where the sidebar lists it and the go
// command that opens it. The sidebar, title bar, tab bar, window titles,
// shortcuts and command palette all read it.
import type { Locale } from "@/lib/languages";

export type PerLocale<T> = Readonly<Record<Locale, T>>;

/** main: the sidebar's upper list; bottom: its foot; more: reached from elsewhere (the archive). */
export type ScreenPlace = "main" | "bottom" | "more";

export type Screen = {
  id: string;
  href: string;
  icon: string;
  place: ScreenPlace;
  label: PerLocale<string>;
  /** The id of the command (and shortcut) that opens the screen, when it has one. */
  go: string | null;
};

export const SCREENS = [
  {
    id: "today",
    href: "/today",
    icon: "light_mode",
    place: "main",
    go: "goToday",
    label: { en: "Today", ru: "Сегодня", uk: "Сьогодні", ro: "Azi", de: "Heute", fr: "Aujourd'hui", es: "Hoy" },
  },
  {
    id: "tasks",
    href: "/tasks",
    icon: "checklist",
    place: "main",
    go: "goTasks",
    label: { en: "Tasks", ru: "Задачи", uk: "Завдання", ro: "Sarcini", de: "Aufgaben", fr: "Tâches", es: "Tareas" },
  },
  {
    id: "schedule",
    href: "/schedule",
    icon: "calendar_month",
    place: "main",
    go: "goSchedule",
    label: { en: "Schedule", ru: "Расписание", uk: "Розклад", ro: "Program", de: "Kalender", fr: "Planning", es: "Agenda" },
  },
  {
    id: "habits",
    href: "/habits",
    icon: "autorenew",
    place: "main",
    go: "goHabits",
    label: { en: "Habits", ru: "Привычки", uk: "Звички", ro: "Obiceiuri", de: "Gewohnheiten", fr: "Habitudes", es: "Hábitos" },
  },
  {
    id: "goals",
    href: "/goals",
    icon: "my_location",
    place: "main",
    go: "goGoals",
    label: { en: "Goals", ru: "Цели", uk: "Цілі", ro: "Obiective", de: "Ziele", fr: "Objectifs", es: "Metas" },
  },
  {
    id: "rewards",
    href: "/rewards",
    icon: "redeem",
    place: "main",
    go: "goRewards",
    label: { en: "Rewards", ru: "Награды", uk: "Нагороди", ro: "Recompense", de: "Belohnungen", fr: "Récompenses", es: "Recompensas" },
  },
  {
    id: "stats",
    href: "/stats",
    icon: "bar_chart",
    place: "main",
    go: "goStats",
    label: { en: "Stats", ru: "Статистика", uk: "Статистика", ro: "Statistici", de: "Statistik", fr: "Stats", es: "Estadísticas" },
  },
  {
    id: "agent",
    href: "/agent",
    icon: "auto_awesome",
    place: "main",
    go: "goAgent",
    label: { en: "Agent", ru: "Агент", uk: "Агент", ro: "Agent", de: "Agent", fr: "Agent", es: "Agente" },
  },
  {
    id: "settings",
    href: "/settings",
    icon: "settings",
    place: "bottom",
    go: "goSettings",
    label: { en: "Settings", ru: "Настройки", uk: "Налаштування", ro: "Setări", de: "Einstellungen", fr: "Réglages", es: "Ajustes" },
  },
  {
    id: "profile",
    href: "/profile",
    icon: "person",
    place: "bottom",
    go: null,
    label: { en: "Profile", ru: "Профиль", uk: "Профіль", ro: "Profil", de: "Profil", fr: "Profil", es: "Perfil" },
  },
  {
    id: "archive",
    href: "/archive",
    icon: "archive",
    place: "more",
    go: null,
    label: { en: "Archive", ru: "Архив", uk: "Архів", ro: "Arhivă", de: "Archiv", fr: "Archives", es: "Archivo" },
  },
] as const satisfies readonly Screen[];

export type ScreenId = (typeof SCREENS)[number]["id"];

export function screensIn(place: ScreenPlace): Screen[] {
  return SCREENS.filter((s) => s.place === place);
}

export function screenById(id: ScreenId): Screen {
  return SCREENS.find((s) => s.id === id)!;
}

/** The labels of some screens by position, per language. */
export function labelsByLocale(screens: readonly Screen[]): PerLocale<readonly string[]> {
  const out = {} as Record<Locale, string[]>;
  for (const locale of Object.keys(screens[0].label) as Locale[]) out[locale] = screens.map((s) => s.label[locale]);
  return out;
}
