// Texts of the schedule's edit and scope dialogs, side panel, day-template
// editor and phone task sheet, one table per language.
import type { PerLocale } from "@/commands/screens";

export type EditText = {
  heading: { task: string; habit: string; rest: string; free: string };
  allDay: string;
  fromEstimate: string;
  restNeverPenalized: string;
  readOnlySeries: string;
  close: string;
  delete: string;
  save: string;
  saved: string;
  deleted: string;
  deleteRecurring: string;
  editRecurring: string;
  scope: { this: string; following: string; all: string };
  ok: string;
};

export type PanelText = {
  load: (weight: number, norm: number) => string;
  overNorm: string;
  unscheduled: string;
  noTasks: string;
  pickHour: string;
  restBlock: string;
  deadlinesFor: (day: string) => string;
  todaysDeadlines: string;
  by: (time: string, title: string) => string;
  dayTemplates: string;
  apply: string;
  deleteTemplate: (title: string) => string;
  noTemplates: string;
  newTemplate: string;
};

export type RoutineText = {
  title: string;
  name: string;
  namePlaceholder: string;
  block: string;
  blockPlaceholder: string;
  removeBlock: string;
  from: string;
  to: string;
  busy: string;
  rest: string;
  addBlock: string;
  cancel: string;
  create: string;
  work: string;
};

export type SheetText = {
  title: string;
  noTasks: string;
  back: string;
  on: string;
  from: string;
  till: string;
  earlier: (n: number) => string;
  later: (n: number) => string;
  fromEstimate: (duration: string) => string;
  overlapsRest: string;
  schedule: string;
};

export const EDIT_TEXT: PerLocale<EditText> = {
  en: {
    heading: { task: "Task in slot", habit: "Habit in slot", rest: "Rest block", free: "Busy" },
    allDay: "All day",
    fromEstimate: "Duration comes from the task's estimate",
    restNeverPenalized: "Rest is never penalized",
    readOnlySeries: "This repeat rule can only be changed in Google Calendar.",
    close: "Close",
    delete: "Delete",
    save: "Save",
    saved: "Saved",
    deleted: "Deleted",
    deleteRecurring: "Delete recurring event",
    editRecurring: "Edit recurring event",
    scope: { this: "This event", following: "This and following events", all: "All events" },
    ok: "OK",
  },
  ru: {
    heading: { task: "Задача в слоте", habit: "Привычка в слоте", rest: "Блок отдыха", free: "Занят" },
    allDay: "Весь день",
    fromEstimate: "Длительность берётся из оценки задачи",
    restNeverPenalized: "За отдых никогда не штрафуют",
    readOnlySeries: "Это правило повтора можно изменить только в Google Календаре.",
    close: "Закрыть",
    delete: "Удалить",
    save: "Сохранить",
    saved: "Сохранено",
    deleted: "Удалено",
    deleteRecurring: "Удалить повторяющееся событие",
    editRecurring: "Изменить повторяющееся событие",
    scope: { this: "Только это событие", following: "Это и последующие события", all: "Все события" },
    ok: "ОК",
  },
  uk: {
    heading: { task: "Завдання в слоті", habit: "Звичка в слоті", rest: "Блок відпочинку", free: "Зайнятий" },
    allDay: "Увесь день",
    fromEstimate: "Тривалість береться з оцінки завдання",
    restNeverPenalized: "За відпочинок ніколи не штрафують",
    readOnlySeries: "Це правило повтору можна змінити лише в Google Календарі.",
    close: "Закрити",
    delete: "Видалити",
    save: "Зберегти",
    saved: "Збережено",
    deleted: "Видалено",
    deleteRecurring: "Видалити повторювану подію",
    editRecurring: "Змінити повторювану подію",
    scope: { this: "Лише цю подію", following: "Цю й наступні події", all: "Усі події" },
    ok: "OK",
  },
  ro: {
    heading: { task: "Sarcină în interval", habit: "Obicei în interval", rest: "Bloc de odihnă", free: "Ocupat" },
    allDay: "Toată ziua",
    fromEstimate: "Durata vine din estimarea sarcinii",
    restNeverPenalized: "Odihna nu este niciodată penalizată",
    readOnlySeries: "Această regulă de repetare poate fi schimbată doar în Google Calendar.",
    close: "Închide",
    delete: "Șterge",
    save: "Salvează",
    saved: "Salvat",
    deleted: "Șters",
    deleteRecurring: "Șterge evenimentul recurent",
    editRecurring: "Editează evenimentul recurent",
    scope: { this: "Acest eveniment", following: "Acesta și următoarele", all: "Toate evenimentele" },
    ok: "OK",
  },
  de: {
    heading: { task: "Aufgabe im Zeitfenster", habit: "Gewohnheit im Zeitfenster", rest: "Pause", free: "Beschäftigt" },
    allDay: "Ganztägig",
    fromEstimate: "Die Dauer kommt aus der Schätzung der Aufgabe",
    restNeverPenalized: "Pausen werden nie bestraft",
    readOnlySeries: "Diese Wiederholungsregel lässt sich nur in Google Kalender ändern.",
    close: "Schließen",
    delete: "Löschen",
    save: "Speichern",
    saved: "Gespeichert",
    deleted: "Gelöscht",
    deleteRecurring: "Wiederkehrenden Termin löschen",
    editRecurring: "Wiederkehrenden Termin bearbeiten",
    scope: { this: "Dieser Termin", following: "Dieser und alle folgenden Termine", all: "Alle Termine" },
    ok: "OK",
  },
  fr: {
    heading: { task: "Tâche dans le créneau", habit: "Habitude dans le créneau", rest: "Bloc de repos", free: "Occupé" },
    allDay: "Toute la journée",
    fromEstimate: "La durée vient de l’estimation de la tâche",
    restNeverPenalized: "Le repos n’est jamais pénalisé",
    readOnlySeries: "Cette règle de répétition ne peut être modifiée que dans Google Agenda.",
    close: "Fermer",
    delete: "Supprimer",
    save: "Enregistrer",
    saved: "Enregistré",
    deleted: "Supprimé",
    deleteRecurring: "Supprimer l’événement récurrent",
    editRecurring: "Modifier l’événement récurrent",
    scope: { this: "Cet événement", following: "Cet événement et les suivants", all: "Tous les événements" },
    ok: "OK",
  },
  es: {
    heading: { task: "Tarea en la franja", habit: "Hábito en la franja", rest: "Bloque de descanso", free: "Ocupado" },
    allDay: "Todo el día",
    fromEstimate: "La duración sale de la estimación de la tarea",
    restNeverPenalized: "El descanso nunca se penaliza",
    readOnlySeries: "Esta regla de repetición solo se puede cambiar en Google Calendar.",
    close: "Cerrar",
    delete: "Eliminar",
    save: "Guardar",
    saved: "Guardado",
    deleted: "Eliminado",
    deleteRecurring: "Eliminar evento periódico",
    editRecurring: "Editar evento periódico",
    scope: { this: "Este evento", following: "Este y los siguientes eventos", all: "Todos los eventos" },
    ok: "Aceptar",
  },
};

export const PANEL_TEXT: PerLocale<PanelText> = {
  en: {
    load: (w, n) => `Load ${w} / ${n}`,
    overNorm: "Over the norm. Move some off?",
    unscheduled: "Unscheduled",
    noTasks: "No unscheduled tasks",
    pickHour: "Pick an hour on the grid",
    restBlock: "Rest block",
    deadlinesFor: (d) => `Deadlines for ${d}`,
    todaysDeadlines: "Today's deadlines",
    by: (time, title) => `By ${time} · ${title}`,
    dayTemplates: "Day templates",
    apply: "Apply",
    deleteTemplate: (t) => `Delete template ${t}`,
    noTemplates: "No templates yet",
    newTemplate: "New template",
  },
  ru: {
    load: (w, n) => `Нагрузка ${w} / ${n}`,
    overNorm: "Выше нормы. Перенести что-нибудь?",
    unscheduled: "Без времени",
    noTasks: "Нет задач без времени",
    pickHour: "Выберите час на сетке",
    restBlock: "Блок отдыха",
    deadlinesFor: (d) => `Сроки на ${d}`,
    todaysDeadlines: "Сроки на сегодня",
    by: (time, title) => `До ${time} · ${title}`,
    dayTemplates: "Шаблоны дня",
    apply: "Применить",
    deleteTemplate: (t) => `Удалить шаблон ${t}`,
    noTemplates: "Шаблонов пока нет",
    newTemplate: "Новый шаблон",
  },
  uk: {
    load: (w, n) => `Навантаження ${w} / ${n}`,
    overNorm: "Понад норму. Перенести щось?",
    unscheduled: "Без часу",
    noTasks: "Немає завдань без часу",
    pickHour: "Виберіть годину на сітці",
    restBlock: "Блок відпочинку",
    deadlinesFor: (d) => `Терміни на ${d}`,
    todaysDeadlines: "Терміни на сьогодні",
    by: (time, title) => `До ${time} · ${title}`,
    dayTemplates: "Шаблони дня",
    apply: "Застосувати",
    deleteTemplate: (t) => `Видалити шаблон ${t}`,
    noTemplates: "Шаблонів поки немає",
    newTemplate: "Новий шаблон",
  },
  ro: {
    load: (w, n) => `Încărcare ${w} / ${n}`,
    overNorm: "Peste normă. Muți ceva?",
    unscheduled: "Neprogramate",
    noTasks: "Nicio sarcină neprogramată",
    pickHour: "Alege o oră pe grilă",
    restBlock: "Bloc de odihnă",
    deadlinesFor: (d) => `Termene pentru ${d}`,
    todaysDeadlines: "Termenele de azi",
    by: (time, title) => `Până la ${time} · ${title}`,
    dayTemplates: "Șabloane de zi",
    apply: "Aplică",
    deleteTemplate: (t) => `Șterge șablonul ${t}`,
    noTemplates: "Niciun șablon încă",
    newTemplate: "Șablon nou",
  },
  de: {
    load: (w, n) => `Last ${w} / ${n}`,
    overNorm: "Über der Norm. Etwas verschieben?",
    unscheduled: "Ohne Termin",
    noTasks: "Keine Aufgaben ohne Termin",
    pickHour: "Wähle eine Stunde im Raster",
    restBlock: "Pause",
    deadlinesFor: (d) => `Fristen am ${d}`,
    todaysDeadlines: "Heutige Fristen",
    by: (time, title) => `Bis ${time} · ${title}`,
    dayTemplates: "Tagesvorlagen",
    apply: "Anwenden",
    deleteTemplate: (t) => `Vorlage ${t} löschen`,
    noTemplates: "Noch keine Vorlagen",
    newTemplate: "Neue Vorlage",
  },
  fr: {
    load: (w, n) => `Charge ${w} / ${n}`,
    overNorm: "Au-dessus de la norme. En déplacer ?",
    unscheduled: "Sans horaire",
    noTasks: "Aucune tâche sans horaire",
    pickHour: "Choisissez une heure sur la grille",
    restBlock: "Bloc de repos",
    deadlinesFor: (d) => `Échéances du ${d}`,
    todaysDeadlines: "Échéances du jour",
    by: (time, title) => `Avant ${time} · ${title}`,
    dayTemplates: "Modèles de journée",
    apply: "Appliquer",
    deleteTemplate: (t) => `Supprimer le modèle ${t}`,
    noTemplates: "Aucun modèle pour l’instant",
    newTemplate: "Nouveau modèle",
  },
  es: {
    load: (w, n) => `Carga ${w} / ${n}`,
    overNorm: "Por encima de la norma. ¿Mover algo?",
    unscheduled: "Sin programar",
    noTasks: "No hay tareas sin programar",
    pickHour: "Elige una hora en la cuadrícula",
    restBlock: "Bloque de descanso",
    deadlinesFor: (d) => `Plazos del ${d}`,
    todaysDeadlines: "Plazos de hoy",
    by: (time, title) => `Antes de las ${time} · ${title}`,
    dayTemplates: "Plantillas de día",
    apply: "Aplicar",
    deleteTemplate: (t) => `Eliminar plantilla ${t}`,
    noTemplates: "Aún no hay plantillas",
    newTemplate: "Nueva plantilla",
  },
};

export const ROUTINE_TEXT: PerLocale<RoutineText> = {
  en: {
    title: "New day template",
    name: "Name",
    namePlaceholder: "Workday",
    block: "Block",
    blockPlaceholder: "Sleep, work, commute...",
    removeBlock: "Remove block",
    from: "From",
    to: "To",
    busy: "Busy",
    rest: "Rest",
    addBlock: "+ Block",
    cancel: "Cancel",
    create: "Create template",
    work: "Work",
  },
  ru: {
    title: "Новый шаблон дня",
    name: "Название",
    namePlaceholder: "Рабочий день",
    block: "Блок",
    blockPlaceholder: "Сон, работа, дорога...",
    removeBlock: "Убрать блок",
    from: "С",
    to: "До",
    busy: "Занят",
    rest: "Отдых",
    addBlock: "+ Блок",
    cancel: "Отмена",
    create: "Создать шаблон",
    work: "Работа",
  },
  uk: {
    title: "Новий шаблон дня",
    name: "Назва",
    namePlaceholder: "Робочий день",
    block: "Блок",
    blockPlaceholder: "Сон, робота, дорога...",
    removeBlock: "Прибрати блок",
    from: "З",
    to: "До",
    busy: "Зайнятий",
    rest: "Відпочинок",
    addBlock: "+ Блок",
    cancel: "Скасувати",
    create: "Створити шаблон",
    work: "Робота",
  },
  ro: {
    title: "Șablon de zi nou",
    name: "Nume",
    namePlaceholder: "Zi de lucru",
    block: "Bloc",
    blockPlaceholder: "Somn, muncă, drum...",
    removeBlock: "Elimină blocul",
    from: "De la",
    to: "Până la",
    busy: "Ocupat",
    rest: "Odihnă",
    addBlock: "+ Bloc",
    cancel: "Anulează",
    create: "Creează șablonul",
    work: "Muncă",
  },
  de: {
    title: "Neue Tagesvorlage",
    name: "Name",
    namePlaceholder: "Arbeitstag",
    block: "Block",
    blockPlaceholder: "Schlaf, Arbeit, Pendeln...",
    removeBlock: "Block entfernen",
    from: "Von",
    to: "Bis",
    busy: "Beschäftigt",
    rest: "Pause",
    addBlock: "+ Block",
    cancel: "Abbrechen",
    create: "Vorlage erstellen",
    work: "Arbeit",
  },
  fr: {
    title: "Nouveau modèle de journée",
    name: "Nom",
    namePlaceholder: "Journée de travail",
    block: "Bloc",
    blockPlaceholder: "Sommeil, travail, trajet...",
    removeBlock: "Retirer le bloc",
    from: "De",
    to: "À",
    busy: "Occupé",
    rest: "Repos",
    addBlock: "+ Bloc",
    cancel: "Annuler",
    create: "Créer le modèle",
    work: "Travail",
  },
  es: {
    title: "Nueva plantilla de día",
    name: "Nombre",
    namePlaceholder: "Día laboral",
    block: "Bloque",
    blockPlaceholder: "Dormir, trabajo, trayecto...",
    removeBlock: "Quitar bloque",
    from: "Desde",
    to: "Hasta",
    busy: "Ocupado",
    rest: "Descanso",
    addBlock: "+ Bloque",
    cancel: "Cancelar",
    create: "Crear plantilla",
    work: "Trabajo",
  },
};

export const SHEET_TEXT: PerLocale<SheetText> = {
  en: {
    title: "Schedule a task",
    noTasks: "No unscheduled tasks",
    back: "Back",
    on: "On",
    from: "From",
    till: "Till",
    earlier: (n) => `Start ${n} minutes earlier`,
    later: (n) => `Start ${n} minutes later`,
    fromEstimate: (d) => `${d}, from the task's estimate`,
    overlapsRest: "Overlaps a rest block",
    schedule: "Schedule",
  },
  ru: {
    title: "Запланировать задачу",
    noTasks: "Нет задач без времени",
    back: "Назад",
    on: "Когда",
    from: "С",
    till: "До",
    earlier: (n) => `Начать на ${n} минут раньше`,
    later: (n) => `Начать на ${n} минут позже`,
    fromEstimate: (d) => `${d}, по оценке задачи`,
    overlapsRest: "Пересекается с блоком отдыха",
    schedule: "Запланировать",
  },
  uk: {
    title: "Запланувати завдання",
    noTasks: "Немає завдань без часу",
    back: "Назад",
    on: "Коли",
    from: "З",
    till: "До",
    earlier: (n) => `Почати на ${n} хвилин раніше`,
    later: (n) => `Почати на ${n} хвилин пізніше`,
    fromEstimate: (d) => `${d}, за оцінкою завдання`,
    overlapsRest: "Перетинається з блоком відпочинку",
    schedule: "Запланувати",
  },
  ro: {
    title: "Programează o sarcină",
    noTasks: "Nicio sarcină neprogramată",
    back: "Înapoi",
    on: "Pe",
    from: "De la",
    till: "Până la",
    earlier: (n) => `Începe cu ${n} minute mai devreme`,
    later: (n) => `Începe cu ${n} minute mai târziu`,
    fromEstimate: (d) => `${d}, din estimarea sarcinii`,
    overlapsRest: "Se suprapune cu un bloc de odihnă",
    schedule: "Programează",
  },
  de: {
    title: "Aufgabe einplanen",
    noTasks: "Keine Aufgaben ohne Termin",
    back: "Zurück",
    on: "Am",
    from: "Von",
    till: "Bis",
    earlier: (n) => `${n} Minuten früher beginnen`,
    later: (n) => `${n} Minuten später beginnen`,
    fromEstimate: (d) => `${d}, aus der Schätzung der Aufgabe`,
    overlapsRest: "Überschneidet sich mit einer Pause",
    schedule: "Einplanen",
  },
  fr: {
    title: "Planifier une tâche",
    noTasks: "Aucune tâche sans horaire",
    back: "Retour",
    on: "Le",
    from: "De",
    till: "Jusqu’à",
    earlier: (n) => `Commencer ${n} minutes plus tôt`,
    later: (n) => `Commencer ${n} minutes plus tard`,
    fromEstimate: (d) => `${d}, d’après l’estimation de la tâche`,
    overlapsRest: "Chevauche un bloc de repos",
    schedule: "Planifier",
  },
  es: {
    title: "Programar una tarea",
    noTasks: "No hay tareas sin programar",
    back: "Atrás",
    on: "El",
    from: "Desde",
    till: "Hasta",
    earlier: (n) => `Empezar ${n} minutos antes`,
    later: (n) => `Empezar ${n} minutos después`,
    fromEstimate: (d) => `${d}, según la estimación de la tarea`,
    overlapsRest: "Se solapa con un bloque de descanso",
    schedule: "Programar",
  },
};
