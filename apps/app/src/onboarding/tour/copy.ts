// The guided tour's texts in every interface language: section names, the
// labels of the tour's own controls, and every step's title and body, gathered
// from the per-section tables in tour order.
import { LOCALES, type Locale } from "@/lib/languages";

import type { StepCopy, StepText } from "./copy-types";
import type { SectionId } from "./model";
import { COPY_AGENT, COPY_FINISH } from "./sections/agent.copy";
import { COPY_GOALS } from "./sections/goals.copy";
import { COPY_HABITS } from "./sections/habits.copy";
import { COPY_PROGRESS } from "./sections/progress.copy";
import { COPY_REWARDS } from "./sections/rewards.copy";
import { COPY_SCHEDULE } from "./sections/schedule.copy";
import { COPY_TASKS } from "./sections/tasks.copy";
import { COPY_TODAY } from "./sections/today.copy";

export type { StepCopy, StepText };
export { COPY_AGENT, COPY_FINISH, COPY_GOALS, COPY_HABITS, COPY_PROGRESS, COPY_REWARDS, COPY_SCHEDULE, COPY_TASKS, COPY_TODAY };

export type TourUi = {
  next: string;
  finish: string;
  skipStep: string;
  more: string;
  skipSection: string;
  endTour: string;
  pauseTour: string;
  resume: string;
  progress: (section: string, index: number, total: number) => string;
  startTitle: string;
  startBody: string;
  start: string;
  notNow: string;
  settingsRow: string;
  settingsRowDesc: string;
};

export type TourTexts = { sections: Readonly<Record<SectionId, string>>; steps: Readonly<Record<string, StepText>>; ui: TourUi };

/** Section name · index/total, the same in every language. */
export const progressCaption = (section: string, index: number, total: number) => `${section} \u00b7 ${index}/${total}`;

const SECTION_NAMES: Record<Locale, Record<SectionId, string>> = {
  en: { today: "Today", tasks: "Tasks", goals: "Goals", habits: "Habits", schedule: "Schedule", rewards: "Rewards", progress: "Progress", agent: "Agent", finish: "Done" },
  ru: { today: "Сегодня", tasks: "Задачи", goals: "Цели", habits: "Привычки", schedule: "Расписание", rewards: "Награды", progress: "Прогресс", agent: "Агент", finish: "Готово" },
  uk: { today: "Сьогодні", tasks: "Задачі", goals: "Цілі", habits: "Звички", schedule: "Розклад", rewards: "Нагороди", progress: "Прогрес", agent: "Агент", finish: "Готово" },
  ro: { today: "Azi", tasks: "Sarcini", goals: "Obiective", habits: "Obiceiuri", schedule: "Program", rewards: "Recompense", progress: "Progres", agent: "Agent", finish: "Gata" },
  de: {
    today: "Heute",
    tasks: "Aufgaben",
    goals: "Ziele",
    habits: "Gewohnheiten",
    schedule: "Zeitplan",
    rewards: "Belohnungen",
    progress: "Fortschritt",
    agent: "Agent",
    finish: "Fertig",
  },
  fr: {
    today: "Aujourd'hui",
    tasks: "Tâches",
    goals: "Objectifs",
    habits: "Habitudes",
    schedule: "Planning",
    rewards: "Récompenses",
    progress: "Progression",
    agent: "Agent",
    finish: "Terminé",
  },
  es: { today: "Hoy", tasks: "Tareas", goals: "Metas", habits: "Hábitos", schedule: "Horario", rewards: "Recompensas", progress: "Progreso", agent: "Agente", finish: "Listo" },
};

const UI: Record<Locale, Omit<TourUi, "progress">> = {
  en: {
    next: "Next",
    finish: "Finish",
    skipStep: "Skip step",
    more: "More options",
    skipSection: "Skip section",
    endTour: "End tour",
    pauseTour: "Pause tour",
    resume: "Continue tour",
    startTitle: "A quick tour",
    startBody: "You will make a few real things on each screen and change them, about five minutes. Untick what you do not need.",
    start: "Start",
    notNow: "Not now",
    settingsRow: "Take the tour",
    settingsRowDesc: "Walks through each screen again, making and changing things for real",
  },
  ru: {
    next: "Далее",
    finish: "Завершить",
    skipStep: "Пропустить шаг",
    more: "Ещё",
    skipSection: "Пропустить раздел",
    endTour: "Закончить тур",
    pauseTour: "Приостановить тур",
    resume: "Продолжить тур",
    startTitle: "Короткий тур",
    startBody: "На каждом экране ты создашь и изменишь несколько настоящих вещей, минут пять. Сними галочки с ненужного.",
    start: "Начать",
    notNow: "Не сейчас",
    settingsRow: "Пройти тур",
    settingsRowDesc: "Снова пройти по всем экранам, по-настоящему создавая и меняя вещи",
  },
  uk: {
    next: "Далі",
    finish: "Завершити",
    skipStep: "Пропустити крок",
    more: "Ще",
    skipSection: "Пропустити розділ",
    endTour: "Закінчити тур",
    pauseTour: "Призупинити тур",
    resume: "Продовжити тур",
    startTitle: "Короткий тур",
    startBody: "На кожному екрані ти створиш і зміниш кілька справжніх речей, хвилин п'ять. Зніми позначки з непотрібного.",
    start: "Почати",
    notNow: "Не зараз",
    settingsRow: "Пройти тур",
    settingsRowDesc: "Знову пройти всіма екранами, по-справжньому створюючи й змінюючи речі",
  },
  ro: {
    next: "Înainte",
    finish: "Termină",
    skipStep: "Sari pasul",
    more: "Mai multe opțiuni",
    skipSection: "Sari secțiunea",
    endTour: "Încheie turul",
    pauseTour: "Pune turul pe pauză",
    resume: "Continuă turul",
    startTitle: "Un tur rapid",
    startBody: "Vei crea și vei schimba câteva lucruri reale pe fiecare ecran, cam cinci minute. Debifează ce nu-ți trebuie.",
    start: "Începe",
    notNow: "Nu acum",
    settingsRow: "Fă turul",
    settingsRowDesc: "Parcurge din nou fiecare ecran, creând și schimbând lucruri pe bune",
  },
  de: {
    next: "Weiter",
    finish: "Fertig",
    skipStep: "Schritt überspringen",
    more: "Weitere Optionen",
    skipSection: "Abschnitt überspringen",
    endTour: "Tour beenden",
    pauseTour: "Tour pausieren",
    resume: "Tour fortsetzen",
    startTitle: "Eine kurze Tour",
    startBody: "Du legst auf jedem Bildschirm ein paar echte Dinge an und änderst sie, etwa fünf Minuten. Entferne die Haken bei allem, was du nicht brauchst.",
    start: "Starten",
    notNow: "Nicht jetzt",
    settingsRow: "Tour machen",
    settingsRowDesc: "Geht noch einmal durch jeden Bildschirm und legt dabei echte Dinge an",
  },
  fr: {
    next: "Suivant",
    finish: "Terminer",
    skipStep: "Passer l'étape",
    more: "Plus d'options",
    skipSection: "Passer la section",
    endTour: "Arrêter la visite",
    pauseTour: "Mettre la visite en pause",
    resume: "Reprendre la visite",
    startTitle: "Une visite rapide",
    startBody: "Tu vas créer et modifier quelques vraies choses sur chaque écran, environ cinq minutes. Décoche ce dont tu n'as pas besoin.",
    start: "Commencer",
    notNow: "Pas maintenant",
    settingsRow: "Faire la visite",
    settingsRowDesc: "Reparcourt chaque écran en créant et en modifiant de vraies choses",
  },
  es: {
    next: "Siguiente",
    finish: "Terminar",
    skipStep: "Saltar paso",
    more: "Más opciones",
    skipSection: "Saltar sección",
    endTour: "Terminar recorrido",
    pauseTour: "Pausar recorrido",
    resume: "Seguir el recorrido",
    startTitle: "Un recorrido rápido",
    startBody: "Crearás y cambiarás algunas cosas reales en cada pantalla, unos cinco minutos. Desmarca lo que no necesites.",
    start: "Empezar",
    notNow: "Ahora no",
    settingsRow: "Hacer el recorrido",
    settingsRowDesc: "Recorre de nuevo cada pantalla, creando y cambiando cosas de verdad",
  },
};

/** In tour order, so a repeated id would take the later section's text (step ids are section-prefixed, so none repeats). */
export const SECTION_COPIES: readonly StepCopy[] = [COPY_TODAY, COPY_TASKS, COPY_GOALS, COPY_HABITS, COPY_SCHEDULE, COPY_REWARDS, COPY_PROGRESS, COPY_AGENT, COPY_FINISH];

function stepsFor(locale: Locale): Record<string, StepText> {
  const out: Record<string, StepText> = {};
  for (const table of SECTION_COPIES) Object.assign(out, table[locale]);
  return out;
}

export const TOUR_COPY: Readonly<Record<Locale, TourTexts>> = Object.freeze(
  Object.fromEntries(LOCALES.map((l) => [l, { sections: SECTION_NAMES[l], steps: stepsFor(l), ui: { ...UI[l], progress: progressCaption } }])) as Record<Locale, TourTexts>,
);
