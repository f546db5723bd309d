// Texts of the task list, the task detail and the completion dialogs, one
// table per language with the same keys.
import type { Locale } from "@/lib/languages";
import type { TaskPriority } from "@/types/records";

import type { CompletionTexts } from "./completion/flow";

/** A title in the language's own quotation marks. */
export function quoted(title: string, locale: Locale): string {
  switch (locale) {
    case "ru":
    case "uk":
    case "es":
      return `«${title}»`;
    case "de":
      return `»${title}«`;
    case "fr":
      return `« ${title} »`;
    default:
      return `"${title}"`;
  }
}

export type TaskListTexts = CompletionTexts & {
  tasksTitle: string;
  newTask: string;
  all: string;
  open: string;
  done: string;
  sphere: string;
  allSpheres: string;
  goal: string;
  allGoals: string;
  difficulty: string;
  anyDifficulty: string;
  priority: string;
  anyPriority: string;
  overdueSection: string;
  todaySection: string;
  upcomingSection: string;
  noDateSection: string;
  completedSection: string;
  noTasksYet: string;
  noTasksYetSubtitle: string;
  noneDone: string;
  noneOpen: string;
  noneFiltered: string;
  resetFilters: string;
};

/** The four follow-up texts that put a title between the locale's quotation marks. */
export type QuotingKey = "stageCanClose" | "planFinished" | "closePlanAndGoal" | "finishGoalPrompt";

/** A text table whose follow-up texts are given as [before, after] pairs around the quoted title. */
export function withQuotedTitles<T extends Record<QuotingKey, (title: string) => string>>(locale: Locale, t: Omit<T, QuotingKey> & Record<QuotingKey, [string, string]>): T {
  const around =
    ([before, after]: [string, string]) =>
    (title: string) =>
      before + quoted(title, locale) + after;
  return {
    ...t,
    stageCanClose: around(t.stageCanClose),
    planFinished: around(t.planFinished),
    closePlanAndGoal: around(t.closePlanAndGoal),
    finishGoalPrompt: around(t.finishGoalPrompt),
  } as unknown as T;
}

const list = (locale: Locale, t: Omit<TaskListTexts, QuotingKey> & Record<QuotingKey, [string, string]>): TaskListTexts => withQuotedTitles<TaskListTexts>(locale, t);

export const TASK_LIST_TEXT: Readonly<Record<Locale, TaskListTexts>> = {
  en: list("en", {
    tasksTitle: "Tasks",
    newTask: "New task",
    all: "All",
    open: "Open",
    done: "Done",
    sphere: "Sphere",
    allSpheres: "All spheres",
    goal: "Goal",
    allGoals: "All goals",
    difficulty: "Difficulty",
    anyDifficulty: "Any",
    priority: "Priority",
    anyPriority: "Any",
    overdueSection: "Overdue",
    todaySection: "Today",
    upcomingSection: "Upcoming",
    noDateSection: "No date",
    completedSection: "Done",
    noTasksYet: "No tasks yet",
    noTasksYetSubtitle: "Create your first task, XP is awarded by difficulty, progress moves even with XP = 0",
    noneDone: "No completed tasks",
    noneOpen: "No open tasks",
    noneFiltered: "No tasks match these filters",
    resetFilters: "Reset filters",
    howDidItGo: "How did it go?",
    skip: "Skip",
    levelUp: (n) => `Level ${n}!`,
    reopenedNote: "More than 24h later, XP stays",
    goalClosed: (xp) => `Goal closed · ${xp}`,
    stageCanClose: ["Stage ", " can be closed"],
    stagePaysOut: (n) => `Pays out held XP ${n}`,
    stageAllDone: "All stage tasks are done",
    later: "Later",
    closeStage: "Close stage",
    planFinished: ["Plan ", " is finished"],
    closePlanAndGoal: ["Close the plan and the goal ", "?"],
    closePlanPrompt: "All stages are closed. Close the plan?",
    closePlan: "Close plan",
    finishGoalPrompt: ["Finish the goal ", "?"],
    goalAllPlansClosed: "All the goal's plans are closed",
    finishGoal: "Finish goal",
  }),
  ru: list("ru", {
    tasksTitle: "Задачи",
    newTask: "Новая задача",
    all: "Все",
    open: "Открытые",
    done: "Готово",
    sphere: "Сфера",
    allSpheres: "Все сферы",
    goal: "Цель",
    allGoals: "Все цели",
    difficulty: "Сложность",
    anyDifficulty: "Любая",
    priority: "Приоритет",
    anyPriority: "Любой",
    overdueSection: "Просрочено",
    todaySection: "Сегодня",
    upcomingSection: "Предстоящие",
    noDateSection: "Без даты",
    completedSection: "Выполнено",
    noTasksYet: "Задач пока нет",
    noTasksYetSubtitle: "Создайте первую задачу: XP начисляется по сложности, а прогресс растёт даже при XP = 0",
    noneDone: "Нет выполненных задач",
    noneOpen: "Нет открытых задач",
    noneFiltered: "Под эти фильтры ничего не подходит",
    resetFilters: "Сбросить фильтры",
    howDidItGo: "Как прошло?",
    skip: "Пропустить",
    levelUp: (n) => `Уровень ${n}!`,
    reopenedNote: "Прошло больше 24 ч, XP остаётся",
    goalClosed: (xp) => `Цель закрыта · ${xp}`,
    stageCanClose: ["Этап ", " можно закрыть"],
    stagePaysOut: (n) => `Выплатит отложенные XP: ${n}`,
    stageAllDone: "Все задачи этапа выполнены",
    later: "Позже",
    closeStage: "Закрыть этап",
    planFinished: ["План ", " выполнен"],
    closePlanAndGoal: ["Закрыть план и цель ", "?"],
    closePlanPrompt: "Все этапы закрыты. Закрыть план?",
    closePlan: "Закрыть план",
    finishGoalPrompt: ["Завершить цель ", "?"],
    goalAllPlansClosed: "Все планы цели закрыты",
    finishGoal: "Завершить цель",
  }),
  uk: list("uk", {
    tasksTitle: "Завдання",
    newTask: "Нове завдання",
    all: "Усі",
    open: "Відкриті",
    done: "Готово",
    sphere: "Сфера",
    allSpheres: "Усі сфери",
    goal: "Ціль",
    allGoals: "Усі цілі",
    difficulty: "Складність",
    anyDifficulty: "Будь-яка",
    priority: "Пріоритет",
    anyPriority: "Будь-який",
    overdueSection: "Прострочено",
    todaySection: "Сьогодні",
    upcomingSection: "Найближчі",
    noDateSection: "Без дати",
    completedSection: "Виконано",
    noTasksYet: "Завдань поки немає",
    noTasksYetSubtitle: "Створіть перше завдання: XP нараховується за складністю, а прогрес росте навіть за XP = 0",
    noneDone: "Немає виконаних завдань",
    noneOpen: "Немає відкритих завдань",
    noneFiltered: "Під ці фільтри нічого не підходить",
    resetFilters: "Скинути фільтри",
    howDidItGo: "Як пройшло?",
    skip: "Пропустити",
    levelUp: (n) => `Рівень ${n}!`,
    reopenedNote: "Минуло понад 24 год, XP лишається",
    goalClosed: (xp) => `Ціль закрито · ${xp}`,
    stageCanClose: ["Етап ", " можна закрити"],
    stagePaysOut: (n) => `Виплатить відкладені XP: ${n}`,
    stageAllDone: "Усі завдання етапу виконано",
    later: "Пізніше",
    closeStage: "Закрити етап",
    planFinished: ["План ", " виконано"],
    closePlanAndGoal: ["Закрити план і ціль ", "?"],
    closePlanPrompt: "Усі етапи закрито. Закрити план?",
    closePlan: "Закрити план",
    finishGoalPrompt: ["Завершити ціль ", "?"],
    goalAllPlansClosed: "Усі плани цілі закрито",
    finishGoal: "Завершити ціль",
  }),
  ro: list("ro", {
    tasksTitle: "Sarcini",
    newTask: "Sarcină nouă",
    all: "Toate",
    open: "Deschise",
    done: "Gata",
    sphere: "Sferă",
    allSpheres: "Toate sferele",
    goal: "Obiectiv",
    allGoals: "Toate obiectivele",
    difficulty: "Dificultate",
    anyDifficulty: "Oricare",
    priority: "Prioritate",
    anyPriority: "Oricare",
    overdueSection: "Întârziate",
    todaySection: "Azi",
    upcomingSection: "Urmează",
    noDateSection: "Fără dată",
    completedSection: "Finalizate",
    noTasksYet: "Încă nu ai sarcini",
    noTasksYetSubtitle: "Creează prima sarcină: XP se acordă după dificultate, iar progresul crește chiar și cu XP = 0",
    noneDone: "Nicio sarcină finalizată",
    noneOpen: "Nicio sarcină deschisă",
    noneFiltered: "Nicio sarcină nu se potrivește filtrelor",
    resetFilters: "Resetează filtrele",
    howDidItGo: "Cum a mers?",
    skip: "Sari peste",
    levelUp: (n) => `Nivelul ${n}!`,
    reopenedNote: "Au trecut peste 24 h, XP rămâne",
    goalClosed: (xp) => `Obiectiv închis · ${xp}`,
    stageCanClose: ["Etapa ", " poate fi închisă"],
    stagePaysOut: (n) => `Eliberează XP reținut: ${n}`,
    stageAllDone: "Toate sarcinile etapei sunt gata",
    later: "Mai târziu",
    closeStage: "Închide etapa",
    planFinished: ["Planul ", " e gata"],
    closePlanAndGoal: ["Închizi planul și obiectivul ", "?"],
    closePlanPrompt: "Toate etapele sunt închise. Închizi planul?",
    closePlan: "Închide planul",
    finishGoalPrompt: ["Finalizezi obiectivul ", "?"],
    goalAllPlansClosed: "Toate planurile obiectivului sunt închise",
    finishGoal: "Finalizează obiectivul",
  }),
  de: list("de", {
    tasksTitle: "Aufgaben",
    newTask: "Neue Aufgabe",
    all: "Alle",
    open: "Offen",
    done: "Erledigt",
    sphere: "Bereich",
    allSpheres: "Alle Bereiche",
    goal: "Ziel",
    allGoals: "Alle Ziele",
    difficulty: "Schwierigkeit",
    anyDifficulty: "Alle",
    priority: "Priorität",
    anyPriority: "Alle",
    overdueSection: "Überfällig",
    todaySection: "Heute",
    upcomingSection: "Demnächst",
    noDateSection: "Ohne Datum",
    completedSection: "Erledigt",
    noTasksYet: "Noch keine Aufgaben",
    noTasksYetSubtitle: "Lege deine erste Aufgabe an: XP gibt es nach Schwierigkeit, der Fortschritt wächst auch bei XP = 0",
    noneDone: "Keine erledigten Aufgaben",
    noneOpen: "Keine offenen Aufgaben",
    noneFiltered: "Keine Aufgabe passt zu diesen Filtern",
    resetFilters: "Filter zurücksetzen",
    howDidItGo: "Wie lief es?",
    skip: "Überspringen",
    levelUp: (n) => `Level ${n}!`,
    reopenedNote: "Mehr als 24 h später, die XP bleiben",
    goalClosed: (xp) => `Ziel abgeschlossen · ${xp}`,
    stageCanClose: ["Etappe ", " kann abgeschlossen werden"],
    stagePaysOut: (n) => `Zahlt zurückgehaltene XP aus: ${n}`,
    stageAllDone: "Alle Aufgaben der Etappe sind erledigt",
    later: "Später",
    closeStage: "Etappe abschließen",
    planFinished: ["Plan ", " ist fertig"],
    closePlanAndGoal: ["Plan und Ziel ", " abschließen?"],
    closePlanPrompt: "Alle Etappen sind abgeschlossen. Plan abschließen?",
    closePlan: "Plan abschließen",
    finishGoalPrompt: ["Ziel ", " abschließen?"],
    goalAllPlansClosed: "Alle Pläne des Ziels sind abgeschlossen",
    finishGoal: "Ziel abschließen",
  }),
  fr: list("fr", {
    tasksTitle: "Tâches",
    newTask: "Nouvelle tâche",
    all: "Toutes",
    open: "Ouvertes",
    done: "Faites",
    sphere: "Sphère",
    allSpheres: "Toutes les sphères",
    goal: "Objectif",
    allGoals: "Tous les objectifs",
    difficulty: "Difficulté",
    anyDifficulty: "Toutes",
    priority: "Priorité",
    anyPriority: "Toutes",
    overdueSection: "En retard",
    todaySection: "Aujourd'hui",
    upcomingSection: "À venir",
    noDateSection: "Sans date",
    completedSection: "Faites",
    noTasksYet: "Pas encore de tâches",
    noTasksYetSubtitle: "Créez votre première tâche : les XP dépendent de la difficulté, et la progression avance même avec XP = 0",
    noneDone: "Aucune tâche terminée",
    noneOpen: "Aucune tâche ouverte",
    noneFiltered: "Aucune tâche ne correspond à ces filtres",
    resetFilters: "Réinitialiser les filtres",
    howDidItGo: "Comment ça s'est passé ?",
    skip: "Passer",
    levelUp: (n) => `Niveau ${n} !`,
    reopenedNote: "Plus de 24 h après, les XP restent",
    goalClosed: (xp) => `Objectif clos · ${xp}`,
    stageCanClose: ["L'étape ", " peut être close"],
    stagePaysOut: (n) => `Verse les XP retenus : ${n}`,
    stageAllDone: "Toutes les tâches de l'étape sont faites",
    later: "Plus tard",
    closeStage: "Clore l'étape",
    planFinished: ["Le plan ", " est terminé"],
    closePlanAndGoal: ["Clore le plan et l'objectif ", " ?"],
    closePlanPrompt: "Toutes les étapes sont closes. Clore le plan ?",
    closePlan: "Clore le plan",
    finishGoalPrompt: ["Terminer l'objectif ", " ?"],
    goalAllPlansClosed: "Tous les plans de l'objectif sont clos",
    finishGoal: "Terminer l'objectif",
  }),
  es: list("es", {
    tasksTitle: "Tareas",
    newTask: "Nueva tarea",
    all: "Todas",
    open: "Abiertas",
    done: "Hechas",
    sphere: "Esfera",
    allSpheres: "Todas las esferas",
    goal: "Objetivo",
    allGoals: "Todos los objetivos",
    difficulty: "Dificultad",
    anyDifficulty: "Cualquiera",
    priority: "Prioridad",
    anyPriority: "Cualquiera",
    overdueSection: "Vencidas",
    todaySection: "Hoy",
    upcomingSection: "Próximas",
    noDateSection: "Sin fecha",
    completedSection: "Hechas",
    noTasksYet: "Aún no hay tareas",
    noTasksYetSubtitle: "Crea tu primera tarea: los XP dependen de la dificultad y el progreso avanza incluso con XP = 0",
    noneDone: "No hay tareas completadas",
    noneOpen: "No hay tareas abiertas",
    noneFiltered: "Ninguna tarea coincide con estos filtros",
    resetFilters: "Restablecer filtros",
    howDidItGo: "¿Qué tal fue?",
    skip: "Omitir",
    levelUp: (n) => `¡Nivel ${n}!`,
    reopenedNote: "Pasaron más de 24 h, los XP se quedan",
    goalClosed: (xp) => `Objetivo cerrado · ${xp}`,
    stageCanClose: ["La etapa ", " se puede cerrar"],
    stagePaysOut: (n) => `Libera los XP retenidos: ${n}`,
    stageAllDone: "Todas las tareas de la etapa están hechas",
    later: "Más tarde",
    closeStage: "Cerrar etapa",
    planFinished: ["El plan ", " está terminado"],
    closePlanAndGoal: ["¿Cerrar el plan y el objetivo ", "?"],
    closePlanPrompt: "Todas las etapas están cerradas. ¿Cerrar el plan?",
    closePlan: "Cerrar plan",
    finishGoalPrompt: ["¿Terminar el objetivo ", "?"],
    goalAllPlansClosed: "Todos los planes del objetivo están cerrados",
    finishGoal: "Terminar objetivo",
  }),
};

export const PRIORITY_LABELS: Readonly<Record<Locale, Readonly<Record<TaskPriority, string>>>> = {
  en: { low: "Low", normal: "Normal", high: "High" },
  ru: { low: "Низкий", normal: "Обычный", high: "Высокий" },
  uk: { low: "Низький", normal: "Звичайний", high: "Високий" },
  ro: { low: "Scăzută", normal: "Normală", high: "Ridicată" },
  de: { low: "Niedrig", normal: "Normal", high: "Hoch" },
  fr: { low: "Basse", normal: "Normale", high: "Haute" },
  es: { low: "Baja", normal: "Normal", high: "Alta" },
};
