// One record per user command: what it is called in each language, its
// symbol, whether the command palette lists it, its key bindings, where its
// handler lives and, where the registry can do it alone, what it does. The
// shortcut table, its help sheet, the command palette and the sidebar read it;
// a command id is the id of its shortcut.
//
// Binding texts follow the shortcut grammar: a chord is modifiers and one key
// joined by "+" ("mod+k"; "mod" is Cmd on an Apple platform, Ctrl elsewhere),
// a sequence is key tokens separated by blanks ("g t"). The first binding is
// the main one.
import type { Locale } from "@/lib/languages";
import { clampUiScale } from "@/theme/tokens";

import { createMenuOrder, type CreateKind } from "./create";
import { SCREENS, type PerLocale, type Screen } from "./screens";

export type CommandGroup = "general" | "go" | "schedule" | "fields";

/**
 * Where the command's handler lives: `app` — the frame, for as long as it
 * stands; `schedule` — the schedule screen, while it is mounted; `focused` —
 * whichever dialog, menu or field has focus (listed in the help sheet only).
 */
export type CommandWhen = "app" | "schedule" | "focused";

/** What a command may do to the app; the shortcut host and the palette supply it. */
export interface CommandContext {
  path: string;
  navigate(path: string): void;
  openCreate(kind: CreateKind): void;
  uiScale: number;
  setUiScale(scale: number): void;
}

export type Command = {
  id: string;
  group: CommandGroup;
  /** The help text, which the palette also shows unless `title` says otherwise. */
  label: PerLocale<string>;
  /** The palette's row title where it differs from the help text. */
  title?: PerLocale<string>;
  icon?: string;
  /** Listed among the command palette's actions. */
  palette: boolean;
  keys: readonly string[];
  when: CommandWhen;
  /** May fire while typing in a field (modifier bindings only). */
  inInput?: boolean;
  /** Keeps firing while the key auto-repeats. */
  repeat?: boolean;
  /** Off while a dialog other than the app's own shortcut-aware ones is open. */
  ownDialogOnly?: boolean;
  /** Done by the registry itself; commands without it run the handler their `when` names. */
  run?: (ctx: CommandContext) => void;
};

const GO_TEXT: PerLocale<string> = {
  en: "Go to {label}",
  ru: "Перейти: {label}",
  uk: "Перейти: {label}",
  ro: "Mergi la {label}",
  de: "Gehe zu {label}",
  fr: "Aller à {label}",
  es: "Ir a {label}",
};

/** "Go to Tasks", in each language. */
export function goText(screen: Screen): PerLocale<string> {
  const out = {} as Record<Locale, string>;
  for (const locale of Object.keys(GO_TEXT) as Locale[]) out[locale] = GO_TEXT[locale].replace("{label}", screen.label[locale]);
  return out;
}

/** Go key sequences by screen; the screen's own `go` names the command. */
const GO_KEYS: Readonly<Record<string, readonly string[]>> = {
  goToday: ["g t"],
  goTasks: ["g k"],
  goSchedule: ["g c"],
  goHabits: ["g h"],
  goGoals: ["g g"],
  goRewards: ["g r"],
  goStats: ["g s"],
  goAgent: ["g a"],
  goSettings: ["g ,", "mod+,"],
};

function goCommand(screen: Screen): Command {
  const id = screen.go ?? `go${screen.id[0].toUpperCase()}${screen.id.slice(1)}`;
  return {
    id,
    group: "go",
    label: goText(screen),
    icon: screen.icon,
    // The palette offers every screen of the sidebar but the profile, which the avatar opens.
    palette: screen.id !== "profile",
    keys: GO_KEYS[id] ?? [],
    when: "app",
    run: (ctx) => {
      if (ctx.path !== screen.href) ctx.navigate(screen.href);
    },
  };
}

const ZOOM_STEP = 0.05;

const GENERAL: readonly Command[] = [
  {
    id: "sidebar",
    group: "general",
    label: {
      en: "Show or hide the sidebar",
      ru: "Показать или скрыть боковую панель",
      uk: "Показати або сховати бічну панель",
      ro: "Afișează sau ascunde bara laterală",
      de: "Seitenleiste ein- oder ausblenden",
      fr: "Afficher ou masquer la barre latérale",
      es: "Mostrar u ocultar la barra lateral",
    },
    palette: false,
    keys: ["mod+b"],
    when: "app",
    inInput: true,
  },
  {
    id: "palette",
    group: "general",
    label: {
      en: "Search and commands",
      ru: "Поиск и команды",
      uk: "Пошук і команди",
      ro: "Căutare și comenzi",
      de: "Suche und Befehle",
      fr: "Recherche et commandes",
      es: "Búsqueda y comandos",
    },
    palette: false,
    keys: ["mod+k"],
    when: "app",
    inInput: true,
  },
  {
    id: "help",
    group: "general",
    label: {
      en: "Show keyboard shortcuts",
      ru: "Показать горячие клавиши",
      uk: "Показати гарячі клавіші",
      ro: "Arată scurtăturile de la tastatură",
      de: "Tastenkürzel anzeigen",
      fr: "Afficher les raccourcis clavier",
      es: "Mostrar los atajos de teclado",
    },
    title: {
      en: "Keyboard shortcuts",
      ru: "Горячие клавиши",
      uk: "Гарячі клавіші",
      ro: "Scurtături de la tastatură",
      de: "Tastenkürzel",
      fr: "Raccourcis clavier",
      es: "Atajos de teclado",
    },
    icon: "keyboard",
    palette: true,
    keys: ["?", "mod+/"],
    when: "app",
    inInput: true,
    ownDialogOnly: true,
  },
  {
    id: "newItem",
    group: "general",
    label: {
      en: "New task (a goal, habit, reward or schedule block on its own screen)",
      ru: "Новая задача (цель, привычка, награда или блок расписания на своём экране)",
      uk: "Нове завдання (ціль, звичка, нагорода або блок розкладу на своєму екрані)",
      ro: "Sarcină nouă (obiectiv, obicei, recompensă sau bloc de program pe ecranul lor)",
      de: "Neue Aufgabe (Ziel, Gewohnheit, Belohnung oder Kalenderblock im jeweiligen Bildschirm)",
      fr: "Nouvelle tâche (objectif, habitude, récompense ou bloc du planning sur leur propre écran)",
      es: "Nueva tarea (meta, hábito, recompensa o bloque de la agenda en su propia pantalla)",
    },
    palette: false,
    keys: ["n"],
    when: "app",
    run: (ctx) => ctx.openCreate(createMenuOrder(ctx.path)[0]),
  },
  {
    id: "zoomIn",
    group: "general",
    label: { en: "Zoom in", ru: "Увеличить масштаб", uk: "Збільшити масштаб", ro: "Mărește scara", de: "Vergrößern", fr: "Zoom avant", es: "Acercar" },
    palette: false,
    keys: ["mod+=", "mod+plus"],
    when: "app",
    inInput: true,
    repeat: true,
    run: (ctx) => ctx.setUiScale(clampUiScale(ctx.uiScale + ZOOM_STEP)),
  },
  {
    id: "zoomOut",
    group: "general",
    label: { en: "Zoom out", ru: "Уменьшить масштаб", uk: "Зменшити масштаб", ro: "Micșorează scara", de: "Verkleinern", fr: "Zoom arrière", es: "Alejar" },
    palette: false,
    keys: ["mod+-"],
    when: "app",
    inInput: true,
    repeat: true,
    run: (ctx) => ctx.setUiScale(clampUiScale(ctx.uiScale - ZOOM_STEP)),
  },
  {
    id: "zoomReset",
    group: "general",
    label: {
      en: "Reset zoom",
      ru: "Сбросить масштаб",
      uk: "Скинути масштаб",
      ro: "Resetează scara",
      de: "Zoom zurücksetzen",
      fr: "Réinitialiser le zoom",
      es: "Restablecer el zoom",
    },
    palette: false,
    keys: ["mod+0"],
    when: "app",
    inInput: true,
    run: (ctx) => ctx.setUiScale(clampUiScale(1)),
  },
];

function scheduleCommand(id: string, keys: readonly string[], label: PerLocale<string>): Command {
  return { id, group: "schedule", label, palette: false, keys, when: "schedule" };
}

const SCHEDULE: readonly Command[] = [
  scheduleCommand("schedulePrev", ["[", "k"], {
    en: "Previous period",
    ru: "Предыдущий период",
    uk: "Попередній період",
    ro: "Perioada anterioară",
    de: "Voriger Zeitraum",
    fr: "Période précédente",
    es: "Periodo anterior",
  }),
  scheduleCommand("scheduleNext", ["]", "j"], {
    en: "Next period",
    ru: "Следующий период",
    uk: "Наступний період",
    ro: "Perioada următoare",
    de: "Nächster Zeitraum",
    fr: "Période suivante",
    es: "Periodo siguiente",
  }),
  scheduleCommand("scheduleToday", ["t"], {
    en: "Jump to today",
    ru: "Перейти к сегодняшнему дню",
    uk: "Перейти до сьогодні",
    ro: "Treci la azi",
    de: "Zu heute springen",
    fr: "Aller à aujourd'hui",
    es: "Ir a hoy",
  }),
  scheduleCommand("viewDay", ["d"], { en: "Day view", ru: "Вид: день", uk: "Вигляд: день", ro: "Vizualizare: zi", de: "Ansicht: Tag", fr: "Vue : jour", es: "Vista: día" }),
  scheduleCommand("view3Day", ["3"], {
    en: "3-day view",
    ru: "Вид: 3 дня",
    uk: "Вигляд: 3 дні",
    ro: "Vizualizare: 3 zile",
    de: "Ansicht: 3 Tage",
    fr: "Vue : 3 jours",
    es: "Vista: 3 días",
  }),
  scheduleCommand("view4Day", ["4"], {
    en: "4-day view",
    ru: "Вид: 4 дня",
    uk: "Вигляд: 4 дні",
    ro: "Vizualizare: 4 zile",
    de: "Ansicht: 4 Tage",
    fr: "Vue : 4 jours",
    es: "Vista: 4 días",
  }),
  scheduleCommand("viewWeek", ["w"], {
    en: "Week view",
    ru: "Вид: неделя",
    uk: "Вигляд: тиждень",
    ro: "Vizualizare: săptămână",
    de: "Ansicht: Woche",
    fr: "Vue : semaine",
    es: "Vista: semana",
  }),
  scheduleCommand("viewMonth", ["m"], {
    en: "Month view",
    ru: "Вид: месяц",
    uk: "Вигляд: місяць",
    ro: "Vizualizare: lună",
    de: "Ansicht: Monat",
    fr: "Vue : mois",
    es: "Vista: mes",
  }),
  scheduleCommand("viewYear", ["y"], { en: "Year view", ru: "Вид: год", uk: "Вигляд: рік", ro: "Vizualizare: an", de: "Ansicht: Jahr", fr: "Vue : année", es: "Vista: año" }),
];

const FIELDS: readonly Command[] = [
  {
    id: "close",
    group: "fields",
    label: {
      en: "Close a dialog, menu or search",
      ru: "Закрыть окно, меню или поиск",
      uk: "Закрити вікно, меню або пошук",
      ro: "Închide o fereastră, un meniu sau căutarea",
      de: "Fenster, Menü oder Suche schließen",
      fr: "Fermer une fenêtre, un menu ou la recherche",
      es: "Cerrar una ventana, un menú o la búsqueda",
    },
    palette: false,
    keys: ["esc"],
    when: "focused",
  },
  {
    id: "confirm",
    group: "fields",
    label: {
      en: "Add what you typed (quick add), confirm",
      ru: "Добавить введённое (быстрое добавление), подтвердить",
      uk: "Додати введене (швидке додавання), підтвердити",
      ro: "Adaugă ce ai scris (adăugare rapidă), confirmă",
      de: "Eingegebenes hinzufügen (Schnelleingabe), bestätigen",
      fr: "Ajouter ce que tu as saisi (ajout rapide), confirmer",
      es: "Añadir lo que has escrito (añadir rápido), confirmar",
    },
    palette: false,
    keys: ["enter"],
    when: "focused",
  },
  {
    id: "paletteCreate",
    group: "fields",
    label: {
      en: "Create a task from the search text",
      ru: "Создать задачу из текста поиска",
      uk: "Створити завдання з тексту пошуку",
      ro: "Creează o sarcină din textul căutării",
      de: "Aufgabe aus dem Suchtext erstellen",
      fr: "Créer une tâche à partir du texte de recherche",
      es: "Crear una tarea con el texto de búsqueda",
    },
    palette: false,
    keys: ["mod+enter"],
    when: "focused",
  },
];

/** The palette's "New task" row: always the task form, whatever the screen. */
const NEW_TASK: Command = {
  id: "newTask",
  group: "general",
  label: { en: "New task", ru: "Новая задача", uk: "Нове завдання", ro: "Sarcină nouă", de: "Neue Aufgabe", fr: "Nouvelle tâche", es: "Nueva tarea" },
  icon: "add_circle",
  palette: true,
  keys: [],
  when: "app",
  run: (ctx) => ctx.navigate("/tasks/new"),
};

const GO: readonly Command[] = SCREENS.filter((s) => s.go !== null).map(goCommand);

/** Every command, the ones with bindings in the order of the shortcut table. */
export const COMMANDS: readonly Command[] = [
  ...GENERAL,
  ...GO,
  ...SCHEDULE,
  ...FIELDS,
  // Palette-only rows: screens without a go key (the archive), then the task form.
  ...SCREENS.filter((s) => s.go === null && s.id !== "profile").map(goCommand),
  NEW_TASK,
];

/** The commands that have key bindings, in the order the help sheet lists them. */
export const SHORTCUT_COMMANDS: readonly Command[] = COMMANDS.filter((c) => c.keys.length > 0);

export function commandById(id: string): Command | undefined {
  return COMMANDS.find((c) => c.id === id);
}

/** The palette's title of a command in a language. */
export function commandTitle(command: Command, locale: Locale): string {
  return (command.title ?? command.label)[locale];
}
