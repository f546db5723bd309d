// Texts of the command palette.
import type { PerLocale } from "@/commands/screens";
import type { Locale } from "@/lib/languages";

export const PALETTE_TEXT: PerLocale<
  Record<"placeholder" | "tasks" | "habitsGoals" | "actions" | "habit" | "goal" | "done" | "today" | "navigate" | "open" | "close" | "empty", string>
> = {
  en: {
    placeholder: "Search tasks, habits, goals...",
    tasks: "Tasks",
    habitsGoals: "Habits and goals",
    actions: "Actions",
    habit: "Habit",
    goal: "Goal",
    done: "Done",
    today: "Today",
    navigate: "↑↓ to navigate",
    open: "Return to open",
    close: "esc to close",
    empty: "Nothing found",
  },
  ru: {
    placeholder: "Поиск задач, привычек, целей...",
    tasks: "Задачи",
    habitsGoals: "Привычки и цели",
    actions: "Действия",
    habit: "Привычка",
    goal: "Цель",
    done: "Выполнено",
    today: "Сегодня",
    navigate: "↑↓ для навигации",
    open: "Return, чтобы открыть",
    close: "esc, чтобы закрыть",
    empty: "Ничего не найдено",
  },
  uk: {
    placeholder: "Пошук завдань, звичок, цілей...",
    tasks: "Завдання",
    habitsGoals: "Звички та цілі",
    actions: "Дії",
    habit: "Звичка",
    goal: "Ціль",
    done: "Виконано",
    today: "Сьогодні",
    navigate: "↑↓ для навігації",
    open: "Return, щоб відкрити",
    close: "esc, щоб закрити",
    empty: "Нічого не знайдено",
  },
  ro: {
    placeholder: "Caută sarcini, obiceiuri, obiective...",
    tasks: "Sarcini",
    habitsGoals: "Obiceiuri și obiective",
    actions: "Acțiuni",
    habit: "Obicei",
    goal: "Obiectiv",
    done: "Gata",
    today: "Azi",
    navigate: "↑↓ pentru navigare",
    open: "Return pentru a deschide",
    close: "esc pentru a închide",
    empty: "Nimic găsit",
  },
  de: {
    placeholder: "Aufgaben, Gewohnheiten, Ziele suchen...",
    tasks: "Aufgaben",
    habitsGoals: "Gewohnheiten und Ziele",
    actions: "Aktionen",
    habit: "Gewohnheit",
    goal: "Ziel",
    done: "Erledigt",
    today: "Heute",
    navigate: "↑↓ zum Navigieren",
    open: "Return zum Öffnen",
    close: "esc zum Schließen",
    empty: "Nichts gefunden",
  },
  fr: {
    placeholder: "Chercher tâches, habitudes, objectifs...",
    tasks: "Tâches",
    habitsGoals: "Habitudes et objectifs",
    actions: "Actions",
    habit: "Habitude",
    goal: "Objectif",
    done: "Terminé",
    today: "Aujourd'hui",
    navigate: "↑↓ pour naviguer",
    open: "Return pour ouvrir",
    close: "esc pour fermer",
    empty: "Aucun résultat",
  },
  es: {
    placeholder: "Buscar tareas, hábitos, metas...",
    tasks: "Tareas",
    habitsGoals: "Hábitos y metas",
    actions: "Acciones",
    habit: "Hábito",
    goal: "Meta",
    done: "Hecho",
    today: "Hoy",
    navigate: "↑↓ para navegar",
    open: "Return para abrir",
    close: "esc para cerrar",
    empty: "Sin resultados",
  },
};

export function streakText(n: number, locale: Locale, word: string): string {
  switch (locale) {
    case "en":
      return `${n}-day streak`;
    case "ru":
      return `Серия: ${n} дн.`;
    case "uk":
      return `Серія: ${n} дн.`;
    case "ro":
      return `Serie: ${n} ${word}`;
    case "de":
      return `Serie: ${n} ${word}`;
    case "fr":
      return `Série : ${n} ${word}`;
    case "es":
      return `Racha de ${n} ${word}`;
  }
}

export function overdueText(n: number, locale: Locale, word: string): string {
  switch (locale) {
    case "en":
      return `Overdue ${n} ${word}`;
    case "ru":
      return `Просрочено на ${n} ${word}`;
    case "uk":
      return `Прострочено на ${n} ${word}`;
    case "ro":
      return `Restantă de ${n} ${word}`;
    case "de":
      return `${n} ${word} überfällig`;
    case "fr":
      return `En retard de ${n} ${word}`;
    case "es":
      return `Vencida hace ${n} ${word}`;
  }
}

/** The create row's title: the typed text quoted as each language quotes. */
export function createText(text: string, locale: Locale): string {
  switch (locale) {
    case "en":
      return `Create task "${text}"`;
    case "ru":
      return `Создать задачу "${text}"`;
    case "uk":
      return `Створити завдання "${text}"`;
    case "ro":
      return `Creează sarcina "${text}"`;
    case "de":
      return `Aufgabe »${text}« erstellen`;
    case "fr":
      return `Créer la tâche « ${text} »`;
    case "es":
      return `Crear la tarea «${text}»`;
  }
}
