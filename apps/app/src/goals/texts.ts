// Texts of the goal list, the goal screen (with its plan, stage and edit
// dialogs), the stage screen and the goal creation screen, one object per
// language with the same keys.
import { joinLabel, type Locale } from "@/lib/languages";
import { plural, pluralRo } from "@/lib/texts";

type Forms = readonly string[];

const PLAN_FORMS: Readonly<Record<Locale, Forms>> = {
  en: ["plan", "plans"],
  ru: ["план", "плана", "планов"],
  uk: ["план", "плани", "планів"],
  ro: ["plan", "planuri"],
  de: ["Plan", "Pläne"],
  fr: ["plan", "plans"],
  es: ["plan", "planes"],
};

const STAGE_FORMS: Readonly<Record<Locale, Forms>> = {
  en: ["stage", "stages"],
  ru: ["этап", "этапа", "этапов"],
  uk: ["етап", "етапи", "етапів"],
  ro: ["etapă", "etape"],
  de: ["Etappe", "Etappen"],
  fr: ["étape", "étapes"],
  es: ["etapa", "etapas"],
};

const TASK_FORMS: Readonly<Record<Locale, Forms>> = {
  en: ["task", "tasks"],
  ru: ["задача", "задачи", "задач"],
  uk: ["завдання", "завдання", "завдань"],
  ro: ["sarcină", "sarcini"],
  de: ["Aufgabe", "Aufgaben"],
  fr: ["tâche", "tâches"],
  es: ["tarea", "tareas"],
};

const DAY_FORMS: Readonly<Record<Locale, Forms>> = {
  en: ["day", "days"],
  ru: ["день", "дня", "дней"],
  uk: ["день", "дні", "днів"],
  ro: ["zi", "zile"],
  de: ["Tag", "Tage"],
  fr: ["jour", "jours"],
  es: ["día", "días"],
};

/** A count and its noun ("1 plan", "3 stages", "20 de etape"). */
function counted(n: number, locale: Locale, forms: Readonly<Record<Locale, Forms>>): string {
  return `${n} ${plural(n, locale, forms[locale])}`;
}

/**
 * The noun after "done of total": one fixed word in en, ru and uk (the
 * genitive plural in the last two), the plural of the total elsewhere.
 */
function ofTotalNoun(total: number, locale: Locale, forms: Readonly<Record<Locale, Forms>>): string {
  const f = forms[locale];
  switch (locale) {
    case "en":
      return f[1];
    case "ru":
    case "uk":
      return f[2];
    case "ro":
      return pluralRo(total, f[0], f[1]);
    default:
      return plural(total, locale, f);
  }
}

// ---------------------------------------------------------------- goal list

export type ListText = {
  noSphere: string;
  active: string;
  completed: string;
  title: string;
  newGoal: string;
  archive: string;
  all: string;
  noGoalsTitle: string;
  noGoalsSubtitle: string;
  noneInSphereActive: string;
  noneInSphereCompleted: string;
};

export const LIST_TEXT: Readonly<Record<Locale, ListText>> = {
  en: {
    noSphere: "No sphere",
    active: "Active",
    completed: "Completed",
    title: "Goals",
    newGoal: "New goal",
    archive: "Archive",
    all: "All",
    noGoalsTitle: "No goals yet",
    noGoalsSubtitle: "A goal is a long-term outcome. Break it into stages, and every task moves it toward the finish",
    noneInSphereActive: "No active goals in this sphere",
    noneInSphereCompleted: "No completed goals in this sphere",
  },
  ru: {
    noSphere: "Без сферы",
    active: "Активные",
    completed: "Завершённые",
    title: "Цели",
    newGoal: "Новая цель",
    archive: "Архив",
    all: "Все",
    noGoalsTitle: "Целей пока нет",
    noGoalsSubtitle: "Цель — это результат на длинной дистанции. Разбейте её на этапы, и каждая задача будет приближать финиш",
    noneInSphereActive: "В этой сфере нет активных целей",
    noneInSphereCompleted: "В этой сфере нет завершённых целей",
  },
  uk: {
    noSphere: "Без сфери",
    active: "Активні",
    completed: "Завершені",
    title: "Цілі",
    newGoal: "Нова ціль",
    archive: "Архів",
    all: "Усі",
    noGoalsTitle: "Цілей поки немає",
    noGoalsSubtitle: "Ціль — це результат на довгій дистанції. Розбийте її на етапи, і кожне завдання наближатиме фініш",
    noneInSphereActive: "У цій сфері немає активних цілей",
    noneInSphereCompleted: "У цій сфері немає завершених цілей",
  },
  ro: {
    noSphere: "Fără sferă",
    active: "Active",
    completed: "Finalizate",
    title: "Obiective",
    newGoal: "Obiectiv nou",
    archive: "Arhivă",
    all: "Toate",
    noGoalsTitle: "Niciun obiectiv încă",
    noGoalsSubtitle: "Un obiectiv este un rezultat pe termen lung. Împarte-l în etape, iar fiecare sarcină îl apropie de final",
    noneInSphereActive: "Niciun obiectiv activ în această sferă",
    noneInSphereCompleted: "Niciun obiectiv finalizat în această sferă",
  },
  de: {
    noSphere: "Ohne Bereich",
    active: "Aktiv",
    completed: "Abgeschlossen",
    title: "Ziele",
    newGoal: "Neues Ziel",
    archive: "Archiv",
    all: "Alle",
    noGoalsTitle: "Noch keine Ziele",
    noGoalsSubtitle: "Ein Ziel ist ein langfristiges Ergebnis. Teile es in Etappen, und jede Aufgabe bringt dich dem Ziel näher",
    noneInSphereActive: "Keine aktiven Ziele in diesem Bereich",
    noneInSphereCompleted: "Keine abgeschlossenen Ziele in diesem Bereich",
  },
  fr: {
    noSphere: "Sans domaine",
    active: "Actifs",
    completed: "Terminés",
    title: "Objectifs",
    newGoal: "Nouvel objectif",
    archive: "Archives",
    all: "Tous",
    noGoalsTitle: "Aucun objectif pour l'instant",
    noGoalsSubtitle: "Un objectif est un résultat à long terme. Découpez-le en étapes, et chaque tâche le rapproche de l'arrivée",
    noneInSphereActive: "Aucun objectif actif dans ce domaine",
    noneInSphereCompleted: "Aucun objectif terminé dans ce domaine",
  },
  es: {
    noSphere: "Sin esfera",
    active: "Activos",
    completed: "Completados",
    title: "Objetivos",
    newGoal: "Nuevo objetivo",
    archive: "Archivo",
    all: "Todos",
    noGoalsTitle: "Aún no hay objetivos",
    noGoalsSubtitle: "Un objetivo es un resultado a largo plazo. Divídelo en etapas y cada tarea lo acercará a la meta",
    noneInSphereActive: "No hay objetivos activos en esta esfera",
    noneInSphereCompleted: "No hay objetivos completados en esta esfera",
  },
};

export type CardText = { due: (date: string) => string; bonus: string; doneOf: (done: number, total: number, unit: string) => string };

const cardText = (due: string, bonus: string, of: string): CardText => ({
  due: (date) => `${due} ${date}`,
  bonus,
  doneOf: (done, total, unit) => `${done} ${of} ${total} ${unit}`,
});

export const CARD_TEXT: Readonly<Record<Locale, CardText>> = {
  en: cardText("due", "bonus", "of"),
  ru: cardText("до", "бонус", "из"),
  uk: cardText("до", "бонус", "з"),
  ro: cardText("până la", "bonus", "din"),
  de: cardText("bis", "Bonus", "von"),
  fr: cardText("pour le", "bonus", "sur"),
  es: cardText("para el", "de bonificación", "de"),
};

// ---------------------------------------------------------------- goal screen and its dialogs

export type GoalText = {
  barTitle: string;
  goalNotFound: string;
  plan: string;
  defaultPlanTitle: (goalTitle: string) => string;
  due: (date: string) => string;
  bonus: string;
  tooEarly: string;
  held: string;
  actions: string;
  closeStage: string;
  addTask: string;
  deleteStage: string;
  stage: string;
  deletePlan: string;
  planOf: (done: number, total: number) => string;
  stageOf: (done: number, total: number) => string;
  progressOf: (done: number, total: number, unit: string) => string;
  noPlanTitle: string;
  noPlanText: string;
  createPlan: string;
  goalTasks: string;
  task: string;
  xpEarned: string;
  xpHeld: string;
  spheres: string;
  deadline: string;
  remaining: (days: number) => string;
  overdue: (days: number) => string;
  completeGoal: string;
  archive: string;
  abandon: string;
  deleteGoal: string;
  editGoal: string;
  completedOn: (date: string) => string;
  archivedBanner: string;
  abandonedBanner: string;
  restore: string;
  backToActive: string;
  stageClosedEscrow: (amount: string) => string;
  stageClosedBonus: (amount: string) => string;
  stageClosed: string;
  goalCompleted: string;
  goalCompletedXp: (amount: string) => string;
  stageDeleted: string;
  planDeleted: string;
  goalArchived: string;
  goalAbandoned: string;
  goalRestored: string;
  goalActiveAgain: string;
  planCreated: string;
  planCompleteTitle: (quotedTitle: string) => string;
  planCompleteText: string;
  later: string;
  closePlanAndGoal: string;
  deleteStageTitle: (quotedTitle: string) => string;
  deleteStageText: string;
  cancel: string;
  delete: string;
  deleteGoalTitle: string;
  deletePlanTitle: string;
  removes: (items: readonly string[]) => string;
  theGoal: string;
  thePlan: string;
  plans: (n: number) => string;
  stages: (n: number) => string;
  keepTasks: string;
  alsoDeleteTasks: (n: number) => string;
  archiveTitle: string;
  archiveText: string;
  abandonTitle: string;
  abandonText: string;
  restoreTitle: string;
  restoreText: (amount: string) => string;
  newStage: string;
  name: string;
  bonusXp: string;
  bonusXpHint: string;
  add: string;
  newPlan: string;
  stagesField: string;
  stageN: (n: number) => string;
  removeStageRow: string;
  editGoalTitle: string;
  description: string;
  descriptionPlaceholder: string;
  sphere: string;
  pickSphere: string;
  extraSpheres: string;
  difficulty: string;
  save: string;
};

function goalText(
  locale: Locale,
  t: Omit<GoalText, "defaultPlanTitle" | "planOf" | "stageOf" | "plans" | "stages" | "remaining" | "overdue" | "alsoDeleteTasks"> & {
    of: string;
    remainingWord: string;
    overdueWord: string;
    alsoDelete: (tasks: string) => string;
  },
): GoalText {
  const { of, remainingWord, overdueWord, alsoDelete, ...rest } = t;
  return {
    ...rest,
    defaultPlanTitle: (goalTitle) => joinLabel(t.plan, goalTitle, locale),
    planOf: (done, total) => `${done} ${of} ${total} ${ofTotalNoun(total, locale, STAGE_FORMS)}`,
    stageOf: (done, total) => `${done} ${of} ${total} ${ofTotalNoun(total, locale, TASK_FORMS)}`,
    plans: (n) => counted(n, locale, PLAN_FORMS),
    stages: (n) => counted(n, locale, STAGE_FORMS),
    remaining: (days) => `${remainingWord} ${counted(days, locale, DAY_FORMS)}`,
    overdue: (days) => `${overdueWord} ${counted(days, locale, DAY_FORMS)}`,
    alsoDeleteTasks: (n) => alsoDelete(counted(n, locale, TASK_FORMS)),
  };
}

export const GOAL_TEXT: Readonly<Record<Locale, GoalText>> = {
  en: goalText("en", {
    barTitle: "Goal",
    goalNotFound: "Goal not found",
    plan: "Plan",
    due: (date) => `due ${date}`,
    bonus: "bonus",
    tooEarly: "Too early",
    held: "Held",
    actions: "Actions",
    closeStage: "Close stage",
    addTask: "Add task",
    deleteStage: "Delete stage",
    stage: "Stage",
    deletePlan: "Delete plan",
    of: "of",
    progressOf: (done, total, unit) => `${done} of ${total} ${unit}`,
    noPlanTitle: "No plan yet",
    noPlanText: "A roadmap for the goal: stages, tasks, and progress to the finish",
    createPlan: "Create plan",
    goalTasks: "Goal tasks",
    task: "Task",
    xpEarned: "XP earned",
    xpHeld: "XP held",
    spheres: "Spheres",
    deadline: "Deadline",
    remainingWord: "remaining",
    overdueWord: "overdue",
    completeGoal: "Complete goal",
    archive: "Archive",
    abandon: "Abandon",
    deleteGoal: "Delete goal",
    editGoal: "Edit goal",
    completedOn: (date) => `Goal completed ${date}`.trim(),
    archivedBanner: "Goal archived",
    abandonedBanner: "Goal abandoned",
    restore: "Restore",
    backToActive: "Back to active",
    stageClosedEscrow: (amount) => `Stage closed · ${amount} released`,
    stageClosedBonus: (amount) => `Stage closed · ${amount}`,
    stageClosed: "Stage closed",
    goalCompleted: "Goal completed!",
    goalCompletedXp: (amount) => `Goal completed! ${amount}`,
    stageDeleted: "Stage deleted · tasks unlinked",
    planDeleted: "Plan deleted",
    goalArchived: "Goal archived",
    goalAbandoned: "Goal abandoned",
    goalRestored: "Goal restored",
    goalActiveAgain: "Goal is active again",
    planCreated: "Plan created",
    planCompleteTitle: (q) => `Plan ${q} is complete`,
    planCompleteText: "Every stage is closed. Close the goal too?",
    later: "Later",
    closePlanAndGoal: "Close plan and goal",
    deleteStageTitle: (q) => `Delete stage ${q}?`,
    deleteStageText: "Its tasks will stay, they will just be unlinked from the stage",
    cancel: "Cancel",
    delete: "Delete",
    deleteGoalTitle: "Delete this goal?",
    deletePlanTitle: "Delete this plan?",
    removes: (items) => `This removes ${items.join(", ")}. It cannot be undone.`,
    theGoal: "the goal",
    thePlan: "the plan",
    keepTasks: "Keep the tasks",
    alsoDelete: (x) => `Also delete its ${x}`,
    archiveTitle: "Archive this goal?",
    archiveText: "The goal leaves the active list, you can bring it back in one click",
    abandonTitle: "Abandon this goal?",
    abandonText: "XP already earned stays with you, nothing gets taken back",
    restoreTitle: "Restore this goal?",
    restoreText: (amount) => `Its ${amount} bonus and coins are taken back until you complete it again`,
    newStage: "New stage",
    name: "Name",
    bonusXp: "Bonus XP",
    bonusXpHint: "Extra XP paid out when this is completed.",
    add: "Add",
    newPlan: "New plan",
    stagesField: "Stages",
    stageN: (n) => `Stage ${n}`,
    removeStageRow: "Delete stage",
    editGoalTitle: "Edit goal",
    description: "Description",
    descriptionPlaceholder: "What is this for, and how will you know it is done",
    sphere: "Sphere",
    pickSphere: "Pick a sphere",
    extraSpheres: "Extra spheres",
    difficulty: "Difficulty",
    save: "Save",
  }),
  ru: goalText("ru", {
    barTitle: "Цель",
    goalNotFound: "Цель не найдена",
    plan: "План",
    due: (date) => `до ${date}`,
    bonus: "бонус",
    tooEarly: "Рано",
    held: "Удержано",
    actions: "Действия",
    closeStage: "Закрыть этап",
    addTask: "Добавить задачу",
    deleteStage: "Удалить этап",
    stage: "Этап",
    deletePlan: "Удалить план",
    of: "из",
    progressOf: (done, total, unit) => `${done} из ${total} ${unit}`,
    noPlanTitle: "Плана пока нет",
    noPlanText: "Маршрут к цели: этапы, задачи и прогресс до финиша",
    createPlan: "Создать план",
    goalTasks: "Задачи цели",
    task: "Задача",
    xpEarned: "Заработано XP",
    xpHeld: "Удержано XP",
    spheres: "Сферы",
    deadline: "Срок",
    remainingWord: "осталось",
    overdueWord: "просрочено на",
    completeGoal: "Завершить цель",
    archive: "В архив",
    abandon: "Отказаться",
    deleteGoal: "Удалить цель",
    editGoal: "Изменить цель",
    completedOn: (date) => `Цель завершена ${date}`.trim(),
    archivedBanner: "Цель в архиве",
    abandonedBanner: "От цели отказались",
    restore: "Восстановить",
    backToActive: "Вернуть в активные",
    stageClosedEscrow: (amount) => `Этап закрыт · ${amount} выплачено`,
    stageClosedBonus: (amount) => `Этап закрыт · ${amount}`,
    stageClosed: "Этап закрыт",
    goalCompleted: "Цель достигнута!",
    goalCompletedXp: (amount) => `Цель достигнута! ${amount}`,
    stageDeleted: "Этап удалён · задачи отвязаны",
    planDeleted: "План удалён",
    goalArchived: "Цель в архиве",
    goalAbandoned: "От цели отказались",
    goalRestored: "Цель восстановлена",
    goalActiveAgain: "Цель снова активна",
    planCreated: "План создан",
    planCompleteTitle: (q) => `План ${q} выполнен`,
    planCompleteText: "Все этапы закрыты. Закрыть и цель?",
    later: "Позже",
    closePlanAndGoal: "Закрыть план и цель",
    deleteStageTitle: (q) => `Удалить этап ${q}?`,
    deleteStageText: "Задачи останутся, просто отвяжутся от этапа",
    cancel: "Отмена",
    delete: "Удалить",
    deleteGoalTitle: "Удалить эту цель?",
    deletePlanTitle: "Удалить этот план?",
    removes: (items) => `Будут удалены ${items.join(", ")}. Это нельзя отменить.`,
    theGoal: "цель",
    thePlan: "план",
    keepTasks: "Оставить задачи",
    alsoDelete: (x) => `Удалить и ${x}`,
    archiveTitle: "Отправить цель в архив?",
    archiveText: "Цель уйдёт из списка активных, вернуть её можно в один клик",
    abandonTitle: "Отказаться от цели?",
    abandonText: "Заработанный XP останется с вами, ничего не отнимется",
    restoreTitle: "Восстановить цель?",
    restoreText: (amount) => `Бонус ${amount} и монеты за неё будут списаны, пока вы не завершите её снова`,
    newStage: "Новый этап",
    name: "Название",
    bonusXp: "Бонус XP",
    bonusXpHint: "Дополнительный XP при завершении.",
    add: "Добавить",
    newPlan: "Новый план",
    stagesField: "Этапы",
    stageN: (n) => `Этап ${n}`,
    removeStageRow: "Удалить этап",
    editGoalTitle: "Изменить цель",
    description: "Описание",
    descriptionPlaceholder: "Зачем это нужно и как вы поймёте, что готово",
    sphere: "Сфера",
    pickSphere: "Выберите сферу",
    extraSpheres: "Дополнительные сферы",
    difficulty: "Сложность",
    save: "Сохранить",
  }),
  uk: goalText("uk", {
    barTitle: "Ціль",
    goalNotFound: "Ціль не знайдено",
    plan: "План",
    due: (date) => `до ${date}`,
    bonus: "бонус",
    tooEarly: "Зарано",
    held: "Утримано",
    actions: "Дії",
    closeStage: "Закрити етап",
    addTask: "Додати завдання",
    deleteStage: "Видалити етап",
    stage: "Етап",
    deletePlan: "Видалити план",
    of: "з",
    progressOf: (done, total, unit) => `${done} з ${total} ${unit}`,
    noPlanTitle: "Плану поки немає",
    noPlanText: "Маршрут до цілі: етапи, завдання і прогрес до фінішу",
    createPlan: "Створити план",
    goalTasks: "Завдання цілі",
    task: "Завдання",
    xpEarned: "Зароблено XP",
    xpHeld: "Утримано XP",
    spheres: "Сфери",
    deadline: "Термін",
    remainingWord: "залишилось",
    overdueWord: "прострочено на",
    completeGoal: "Завершити ціль",
    archive: "В архів",
    abandon: "Відмовитися",
    deleteGoal: "Видалити ціль",
    editGoal: "Змінити ціль",
    completedOn: (date) => `Ціль завершено ${date}`.trim(),
    archivedBanner: "Ціль в архіві",
    abandonedBanner: "Від цілі відмовилися",
    restore: "Відновити",
    backToActive: "Повернути в активні",
    stageClosedEscrow: (amount) => `Етап закрито · ${amount} виплачено`,
    stageClosedBonus: (amount) => `Етап закрито · ${amount}`,
    stageClosed: "Етап закрито",
    goalCompleted: "Ціль досягнуто!",
    goalCompletedXp: (amount) => `Ціль досягнуто! ${amount}`,
    stageDeleted: "Етап видалено · завдання відв'язано",
    planDeleted: "План видалено",
    goalArchived: "Ціль в архіві",
    goalAbandoned: "Від цілі відмовилися",
    goalRestored: "Ціль відновлено",
    goalActiveAgain: "Ціль знову активна",
    planCreated: "План створено",
    planCompleteTitle: (q) => `План ${q} виконано`,
    planCompleteText: "Усі етапи закрито. Закрити й ціль?",
    later: "Пізніше",
    closePlanAndGoal: "Закрити план і ціль",
    deleteStageTitle: (q) => `Видалити етап ${q}?`,
    deleteStageText: "Завдання залишаться, просто відв'яжуться від етапу",
    cancel: "Скасувати",
    delete: "Видалити",
    deleteGoalTitle: "Видалити цю ціль?",
    deletePlanTitle: "Видалити цей план?",
    removes: (items) => `Буде видалено ${items.join(", ")}. Це не можна скасувати.`,
    theGoal: "ціль",
    thePlan: "план",
    keepTasks: "Залишити завдання",
    alsoDelete: (x) => `Видалити і ${x}`,
    archiveTitle: "Відправити ціль в архів?",
    archiveText: "Ціль зникне зі списку активних, повернути її можна в один клік",
    abandonTitle: "Відмовитися від цілі?",
    abandonText: "Зароблений XP залишиться з вами, нічого не заберуть",
    restoreTitle: "Відновити ціль?",
    restoreText: (amount) => `Бонус ${amount} і монети за неї буде списано, доки ви не завершите її знову`,
    newStage: "Новий етап",
    name: "Назва",
    bonusXp: "Бонус XP",
    bonusXpHint: "Додатковий XP після завершення.",
    add: "Додати",
    newPlan: "Новий план",
    stagesField: "Етапи",
    stageN: (n) => `Етап ${n}`,
    removeStageRow: "Видалити етап",
    editGoalTitle: "Змінити ціль",
    description: "Опис",
    descriptionPlaceholder: "Навіщо це і як ви зрозумієте, що готово",
    sphere: "Сфера",
    pickSphere: "Оберіть сферу",
    extraSpheres: "Додаткові сфери",
    difficulty: "Складність",
    save: "Зберегти",
  }),
  ro: goalText("ro", {
    barTitle: "Obiectiv",
    goalNotFound: "Obiectivul nu a fost găsit",
    plan: "Plan",
    due: (date) => `până la ${date}`,
    bonus: "bonus",
    tooEarly: "Prea devreme",
    held: "Reținut",
    actions: "Acțiuni",
    closeStage: "Închide etapa",
    addTask: "Adaugă sarcină",
    deleteStage: "Șterge etapa",
    stage: "Etapă",
    deletePlan: "Șterge planul",
    of: "din",
    progressOf: (done, total, unit) => `${done} din ${total} ${unit}`,
    noPlanTitle: "Niciun plan încă",
    noPlanText: "Un traseu spre obiectiv: etape, sarcini și progres până la final",
    createPlan: "Creează plan",
    goalTasks: "Sarcinile obiectivului",
    task: "Sarcină",
    xpEarned: "XP câștigat",
    xpHeld: "XP reținut",
    spheres: "Sfere",
    deadline: "Termen",
    remainingWord: "mai sunt",
    overdueWord: "întârziere de",
    completeGoal: "Finalizează obiectivul",
    archive: "Arhivează",
    abandon: "Renunță",
    deleteGoal: "Șterge obiectivul",
    editGoal: "Editează obiectivul",
    completedOn: (date) => `Obiectiv finalizat ${date}`.trim(),
    archivedBanner: "Obiectiv arhivat",
    abandonedBanner: "Obiectiv abandonat",
    restore: "Restabilește",
    backToActive: "Înapoi la active",
    stageClosedEscrow: (amount) => `Etapă închisă · ${amount} eliberat`,
    stageClosedBonus: (amount) => `Etapă închisă · ${amount}`,
    stageClosed: "Etapă închisă",
    goalCompleted: "Obiectiv atins!",
    goalCompletedXp: (amount) => `Obiectiv atins! ${amount}`,
    stageDeleted: "Etapă ștearsă · sarcini dezlegate",
    planDeleted: "Plan șters",
    goalArchived: "Obiectiv arhivat",
    goalAbandoned: "Obiectiv abandonat",
    goalRestored: "Obiectiv restabilit",
    goalActiveAgain: "Obiectivul este din nou activ",
    planCreated: "Plan creat",
    planCompleteTitle: (q) => `Planul ${q} este gata`,
    planCompleteText: "Toate etapele sunt închise. Închizi și obiectivul?",
    later: "Mai târziu",
    closePlanAndGoal: "Închide planul și obiectivul",
    deleteStageTitle: (q) => `Ștergi etapa ${q}?`,
    deleteStageText: "Sarcinile rămân, doar nu vor mai fi legate de etapă",
    cancel: "Anulează",
    delete: "Șterge",
    deleteGoalTitle: "Ștergi acest obiectiv?",
    deletePlanTitle: "Ștergi acest plan?",
    removes: (items) => `Se vor șterge ${items.join(", ")}. Acțiunea nu poate fi anulată.`,
    theGoal: "obiectivul",
    thePlan: "planul",
    keepTasks: "Păstrează sarcinile",
    alsoDelete: (x) => `Șterge și ${x}`,
    archiveTitle: "Arhivezi acest obiectiv?",
    archiveText: "Obiectivul iese din lista celor active, îl poți aduce înapoi dintr-un clic",
    abandonTitle: "Renunți la acest obiectiv?",
    abandonText: "XP-ul deja câștigat rămâne al tău, nu se ia nimic înapoi",
    restoreTitle: "Restabilești acest obiectiv?",
    restoreText: (amount) => `Bonusul de ${amount} și monedele sunt retrase până îl finalizezi din nou`,
    newStage: "Etapă nouă",
    name: "Nume",
    bonusXp: "XP bonus",
    bonusXpHint: "XP suplimentar plătit la finalizare.",
    add: "Adaugă",
    newPlan: "Plan nou",
    stagesField: "Etape",
    stageN: (n) => `Etapa ${n}`,
    removeStageRow: "Șterge etapa",
    editGoalTitle: "Editează obiectivul",
    description: "Descriere",
    descriptionPlaceholder: "Pentru ce este și cum vei ști că e gata",
    sphere: "Sferă",
    pickSphere: "Alege o sferă",
    extraSpheres: "Sfere suplimentare",
    difficulty: "Dificultate",
    save: "Salvează",
  }),
  de: goalText("de", {
    barTitle: "Ziel",
    goalNotFound: "Ziel nicht gefunden",
    plan: "Plan",
    due: (date) => `bis ${date}`,
    bonus: "Bonus",
    tooEarly: "Zu früh",
    held: "Zurückgehalten",
    actions: "Aktionen",
    closeStage: "Etappe abschließen",
    addTask: "Aufgabe hinzufügen",
    deleteStage: "Etappe löschen",
    stage: "Etappe",
    deletePlan: "Plan löschen",
    of: "von",
    progressOf: (done, total, unit) => `${done} von ${total} ${unit}`,
    noPlanTitle: "Noch kein Plan",
    noPlanText: "Eine Route zum Ziel: Etappen, Aufgaben und Fortschritt bis ins Ziel",
    createPlan: "Plan erstellen",
    goalTasks: "Aufgaben des Ziels",
    task: "Aufgabe",
    xpEarned: "Verdiente XP",
    xpHeld: "Zurückgehaltene XP",
    spheres: "Bereiche",
    deadline: "Frist",
    remainingWord: "noch",
    overdueWord: "überfällig seit",
    completeGoal: "Ziel abschließen",
    archive: "Archivieren",
    abandon: "Aufgeben",
    deleteGoal: "Ziel löschen",
    editGoal: "Ziel bearbeiten",
    completedOn: (date) => `Ziel abgeschlossen am ${date}`.replace(/ am $/, ""),
    archivedBanner: "Ziel archiviert",
    abandonedBanner: "Ziel aufgegeben",
    restore: "Wiederherstellen",
    backToActive: "Wieder aktivieren",
    stageClosedEscrow: (amount) => `Etappe abgeschlossen · ${amount} freigegeben`,
    stageClosedBonus: (amount) => `Etappe abgeschlossen · ${amount}`,
    stageClosed: "Etappe abgeschlossen",
    goalCompleted: "Ziel erreicht!",
    goalCompletedXp: (amount) => `Ziel erreicht! ${amount}`,
    stageDeleted: "Etappe gelöscht · Aufgaben gelöst",
    planDeleted: "Plan gelöscht",
    goalArchived: "Ziel archiviert",
    goalAbandoned: "Ziel aufgegeben",
    goalRestored: "Ziel wiederhergestellt",
    goalActiveAgain: "Ziel ist wieder aktiv",
    planCreated: "Plan erstellt",
    planCompleteTitle: (q) => `Plan ${q} ist fertig`,
    planCompleteText: "Alle Etappen sind abgeschlossen. Das Ziel auch abschließen?",
    later: "Später",
    closePlanAndGoal: "Plan und Ziel abschließen",
    deleteStageTitle: (q) => `Etappe ${q} löschen?`,
    deleteStageText: "Ihre Aufgaben bleiben, sie werden nur von der Etappe gelöst",
    cancel: "Abbrechen",
    delete: "Löschen",
    deleteGoalTitle: "Dieses Ziel löschen?",
    deletePlanTitle: "Diesen Plan löschen?",
    removes: (items) => `Gelöscht werden ${items.join(", ")}. Das lässt sich nicht rückgängig machen.`,
    theGoal: "das Ziel",
    thePlan: "der Plan",
    keepTasks: "Aufgaben behalten",
    alsoDelete: (x) => `Auch die ${x} löschen`,
    archiveTitle: "Dieses Ziel archivieren?",
    archiveText: "Das Ziel verlässt die aktive Liste, du holst es mit einem Klick zurück",
    abandonTitle: "Dieses Ziel aufgeben?",
    abandonText: "Bereits verdiente XP bleiben dir, nichts wird zurückgenommen",
    restoreTitle: "Dieses Ziel wiederherstellen?",
    restoreText: (amount) => `Sein Bonus von ${amount} und die Münzen werden zurückgenommen, bis du es erneut abschließt`,
    newStage: "Neue Etappe",
    name: "Name",
    bonusXp: "Bonus-XP",
    bonusXpHint: "Zusätzliche XP, die beim Abschluss ausgezahlt werden.",
    add: "Hinzufügen",
    newPlan: "Neuer Plan",
    stagesField: "Etappen",
    stageN: (n) => `Etappe ${n}`,
    removeStageRow: "Etappe löschen",
    editGoalTitle: "Ziel bearbeiten",
    description: "Beschreibung",
    descriptionPlaceholder: "Wofür ist das, und woran erkennst du, dass es geschafft ist",
    sphere: "Bereich",
    pickSphere: "Bereich wählen",
    extraSpheres: "Weitere Bereiche",
    difficulty: "Schwierigkeit",
    save: "Speichern",
  }),
  fr: goalText("fr", {
    barTitle: "Objectif",
    goalNotFound: "Objectif introuvable",
    plan: "Plan",
    due: (date) => `pour le ${date}`,
    bonus: "bonus",
    tooEarly: "Trop tôt",
    held: "Retenu",
    actions: "Actions",
    closeStage: "Clore l'étape",
    addTask: "Ajouter une tâche",
    deleteStage: "Supprimer l'étape",
    stage: "Étape",
    deletePlan: "Supprimer le plan",
    of: "sur",
    progressOf: (done, total, unit) => `${done} sur ${total} ${unit}`,
    noPlanTitle: "Pas encore de plan",
    noPlanText: "Une feuille de route vers l'objectif : étapes, tâches et progression jusqu'à l'arrivée",
    createPlan: "Créer un plan",
    goalTasks: "Tâches de l'objectif",
    task: "Tâche",
    xpEarned: "XP gagnés",
    xpHeld: "XP retenus",
    spheres: "Domaines",
    deadline: "Échéance",
    remainingWord: "encore",
    overdueWord: "en retard de",
    completeGoal: "Terminer l'objectif",
    archive: "Archiver",
    abandon: "Abandonner",
    deleteGoal: "Supprimer l'objectif",
    editGoal: "Modifier l'objectif",
    completedOn: (date) => `Objectif terminé le ${date}`.replace(/ le $/, ""),
    archivedBanner: "Objectif archivé",
    abandonedBanner: "Objectif abandonné",
    restore: "Restaurer",
    backToActive: "Réactiver",
    stageClosedEscrow: (amount) => `Étape close · ${amount} débloqués`,
    stageClosedBonus: (amount) => `Étape close · ${amount}`,
    stageClosed: "Étape close",
    goalCompleted: "Objectif atteint !",
    goalCompletedXp: (amount) => `Objectif atteint ! ${amount}`,
    stageDeleted: "Étape supprimée · tâches détachées",
    planDeleted: "Plan supprimé",
    goalArchived: "Objectif archivé",
    goalAbandoned: "Objectif abandonné",
    goalRestored: "Objectif restauré",
    goalActiveAgain: "L'objectif est de nouveau actif",
    planCreated: "Plan créé",
    planCompleteTitle: (q) => `Le plan ${q} est terminé`,
    planCompleteText: "Toutes les étapes sont closes. Terminer aussi l'objectif ?",
    later: "Plus tard",
    closePlanAndGoal: "Clore le plan et l'objectif",
    deleteStageTitle: (q) => `Supprimer l'étape ${q} ?`,
    deleteStageText: "Ses tâches restent, elles seront simplement détachées de l'étape",
    cancel: "Annuler",
    delete: "Supprimer",
    deleteGoalTitle: "Supprimer cet objectif ?",
    deletePlanTitle: "Supprimer ce plan ?",
    removes: (items) => `Seront supprimés : ${items.join(", ")}. C'est irréversible.`,
    theGoal: "l'objectif",
    thePlan: "le plan",
    keepTasks: "Garder les tâches",
    alsoDelete: (x) => `Supprimer aussi ses ${x}`,
    archiveTitle: "Archiver cet objectif ?",
    archiveText: "L'objectif quitte la liste active, vous pouvez le ramener en un clic",
    abandonTitle: "Abandonner cet objectif ?",
    abandonText: "Les XP déjà gagnés vous restent, rien n'est repris",
    restoreTitle: "Restaurer cet objectif ?",
    restoreText: (amount) => `Son bonus de ${amount} et ses pièces sont repris jusqu'à ce que vous le terminiez à nouveau`,
    newStage: "Nouvelle étape",
    name: "Nom",
    bonusXp: "XP bonus",
    bonusXpHint: "XP en plus versés une fois ceci terminé.",
    add: "Ajouter",
    newPlan: "Nouveau plan",
    stagesField: "Étapes",
    stageN: (n) => `Étape ${n}`,
    removeStageRow: "Supprimer l'étape",
    editGoalTitle: "Modifier l'objectif",
    description: "Description",
    descriptionPlaceholder: "À quoi cela sert-il, et comment saurez-vous que c'est fait",
    sphere: "Domaine",
    pickSphere: "Choisir un domaine",
    extraSpheres: "Autres domaines",
    difficulty: "Difficulté",
    save: "Enregistrer",
  }),
  es: goalText("es", {
    barTitle: "Objetivo",
    goalNotFound: "Objetivo no encontrado",
    plan: "Plan",
    due: (date) => `para el ${date}`,
    bonus: "de bonificación",
    tooEarly: "Demasiado pronto",
    held: "Retenido",
    actions: "Acciones",
    closeStage: "Cerrar etapa",
    addTask: "Añadir tarea",
    deleteStage: "Eliminar etapa",
    stage: "Etapa",
    deletePlan: "Eliminar plan",
    of: "de",
    progressOf: (done, total, unit) => `${done} de ${total} ${unit}`,
    noPlanTitle: "Aún no hay plan",
    noPlanText: "Una hoja de ruta hacia el objetivo: etapas, tareas y progreso hasta la meta",
    createPlan: "Crear plan",
    goalTasks: "Tareas del objetivo",
    task: "Tarea",
    xpEarned: "XP ganados",
    xpHeld: "XP retenidos",
    spheres: "Esferas",
    deadline: "Fecha límite",
    remainingWord: "quedan",
    overdueWord: "con retraso de",
    completeGoal: "Completar objetivo",
    archive: "Archivar",
    abandon: "Abandonar",
    deleteGoal: "Eliminar objetivo",
    editGoal: "Editar objetivo",
    completedOn: (date) => `Objetivo completado el ${date}`.replace(/ el $/, ""),
    archivedBanner: "Objetivo archivado",
    abandonedBanner: "Objetivo abandonado",
    restore: "Restaurar",
    backToActive: "Volver a activos",
    stageClosedEscrow: (amount) => `Etapa cerrada · ${amount} liberados`,
    stageClosedBonus: (amount) => `Etapa cerrada · ${amount}`,
    stageClosed: "Etapa cerrada",
    goalCompleted: "¡Objetivo cumplido!",
    goalCompletedXp: (amount) => `¡Objetivo cumplido! ${amount}`,
    stageDeleted: "Etapa eliminada · tareas desvinculadas",
    planDeleted: "Plan eliminado",
    goalArchived: "Objetivo archivado",
    goalAbandoned: "Objetivo abandonado",
    goalRestored: "Objetivo restaurado",
    goalActiveAgain: "El objetivo vuelve a estar activo",
    planCreated: "Plan creado",
    planCompleteTitle: (q) => `El plan ${q} está completo`,
    planCompleteText: "Todas las etapas están cerradas. ¿Cerrar también el objetivo?",
    later: "Más tarde",
    closePlanAndGoal: "Cerrar plan y objetivo",
    deleteStageTitle: (q) => `¿Eliminar la etapa ${q}?`,
    deleteStageText: "Sus tareas se quedan, solo se desvinculan de la etapa",
    cancel: "Cancelar",
    delete: "Eliminar",
    deleteGoalTitle: "¿Eliminar este objetivo?",
    deletePlanTitle: "¿Eliminar este plan?",
    removes: (items) => `Se eliminarán ${items.join(", ")}. No se puede deshacer.`,
    theGoal: "el objetivo",
    thePlan: "el plan",
    keepTasks: "Conservar las tareas",
    alsoDelete: (x) => `Eliminar también sus ${x}`,
    archiveTitle: "¿Archivar este objetivo?",
    archiveText: "El objetivo sale de la lista de activos, puedes recuperarlo con un clic",
    abandonTitle: "¿Abandonar este objetivo?",
    abandonText: "Los XP ya ganados se quedan contigo, no se quita nada",
    restoreTitle: "¿Restaurar este objetivo?",
    restoreText: (amount) => `Su bonificación de ${amount} y las monedas se retiran hasta que lo completes de nuevo`,
    newStage: "Nueva etapa",
    name: "Nombre",
    bonusXp: "XP de bonificación",
    bonusXpHint: "XP extra que se paga al completarlo.",
    add: "Añadir",
    newPlan: "Nuevo plan",
    stagesField: "Etapas",
    stageN: (n) => `Etapa ${n}`,
    removeStageRow: "Eliminar etapa",
    editGoalTitle: "Editar objetivo",
    description: "Descripción",
    descriptionPlaceholder: "Para qué es y cómo sabrás que está hecho",
    sphere: "Esfera",
    pickSphere: "Elige una esfera",
    extraSpheres: "Esferas adicionales",
    difficulty: "Dificultad",
    save: "Guardar",
  }),
};

// ---------------------------------------------------------------- stage screen

export type StageText = {
  barTitle: string;
  stageNotFound: string;
  completed: string;
  tooEarly: string;
  due: (date: string) => string;
  ofTasks: (done: number, total: number) => string;
  stageClosedEscrow: (amount: string) => string;
  stageClosedBonus: (amount: string) => string;
  stageClosed: string;
  noTasksTitle: string;
  addTask: string;
  closeStage: string;
  readyToClose: string;
  deleteStage: string;
  deleteStageTitle: string;
  deleteStageSubtitle: string;
  cancel: string;
  delete: string;
  editStage: string;
  name: string;
  description: string;
  descriptionPlaceholder: string;
  deadline: string;
  bonusXp: string;
  bonusXpHint: string;
  save: string;
};

function stageText(
  locale: Locale,
  t: Omit<StageText, "ofTasks" | "due" | "stageClosedEscrow" | "stageClosedBonus" | "tooEarly" | "stageClosed" | "barTitle" | "bonusXp" | "bonusXpHint"> & { tooEarly: string },
): StageText {
  const g = GOAL_TEXT[locale];
  return {
    ...t,
    barTitle: g.stage,
    due: g.due,
    ofTasks: g.stageOf,
    stageClosedEscrow: g.stageClosedEscrow,
    stageClosedBonus: g.stageClosedBonus,
    stageClosed: g.stageClosed,
    bonusXp: g.bonusXp,
    bonusXpHint: g.bonusXpHint,
  };
}

export const STAGE_TEXT: Readonly<Record<Locale, StageText>> = {
  en: stageText("en", {
    stageNotFound: "Stage not found",
    completed: "completed",
    tooEarly: "Not yet",
    noTasksTitle: "No tasks in this stage",
    addTask: "Add task",
    closeStage: "Close stage",
    readyToClose: "Every task here is done. Close the stage to collect its bonus and open the next one.",
    deleteStage: "Delete stage",
    deleteStageTitle: "Delete stage?",
    deleteStageSubtitle: "The stage's tasks stay, but lose their link to it",
    cancel: "Cancel",
    delete: "Delete",
    editStage: "Edit stage",
    name: "Name",
    description: "Description",
    descriptionPlaceholder: "What this stage covers",
    deadline: "Deadline",
    save: "Save",
  }),
  ru: stageText("ru", {
    stageNotFound: "Этап не найден",
    completed: "завершён",
    tooEarly: "Ещё рано",
    noTasksTitle: "В этом этапе нет задач",
    addTask: "Добавить задачу",
    closeStage: "Закрыть этап",
    readyToClose: "Все задачи здесь выполнены. Закройте этап, чтобы получить бонус и открыть следующий.",
    deleteStage: "Удалить этап",
    deleteStageTitle: "Удалить этап?",
    deleteStageSubtitle: "Задачи этапа останутся, но потеряют связь с ним",
    cancel: "Отмена",
    delete: "Удалить",
    editStage: "Изменить этап",
    name: "Название",
    description: "Описание",
    descriptionPlaceholder: "Что входит в этот этап",
    deadline: "Срок",
    save: "Сохранить",
  }),
  uk: stageText("uk", {
    stageNotFound: "Етап не знайдено",
    completed: "завершено",
    tooEarly: "Ще зарано",
    noTasksTitle: "У цьому етапі немає завдань",
    addTask: "Додати завдання",
    closeStage: "Закрити етап",
    readyToClose: "Усі завдання тут виконано. Закрийте етап, щоб отримати бонус і відкрити наступний.",
    deleteStage: "Видалити етап",
    deleteStageTitle: "Видалити етап?",
    deleteStageSubtitle: "Завдання етапу залишаться, але втратять зв'язок із ним",
    cancel: "Скасувати",
    delete: "Видалити",
    editStage: "Змінити етап",
    name: "Назва",
    description: "Опис",
    descriptionPlaceholder: "Що входить у цей етап",
    deadline: "Термін",
    save: "Зберегти",
  }),
  ro: stageText("ro", {
    stageNotFound: "Etapa nu a fost găsită",
    completed: "finalizată",
    tooEarly: "Încă nu",
    noTasksTitle: "Nicio sarcină în această etapă",
    addTask: "Adaugă sarcină",
    closeStage: "Închide etapa",
    readyToClose: "Toate sarcinile de aici sunt gata. Închide etapa ca să primești bonusul și să o deschizi pe următoarea.",
    deleteStage: "Șterge etapa",
    deleteStageTitle: "Ștergi etapa?",
    deleteStageSubtitle: "Sarcinile etapei rămân, dar nu mai sunt legate de ea",
    cancel: "Anulează",
    delete: "Șterge",
    editStage: "Editează etapa",
    name: "Nume",
    description: "Descriere",
    descriptionPlaceholder: "Ce cuprinde această etapă",
    deadline: "Termen",
    save: "Salvează",
  }),
  de: stageText("de", {
    stageNotFound: "Etappe nicht gefunden",
    completed: "abgeschlossen",
    tooEarly: "Noch nicht",
    noTasksTitle: "Keine Aufgaben in dieser Etappe",
    addTask: "Aufgabe hinzufügen",
    closeStage: "Etappe abschließen",
    readyToClose: "Alle Aufgaben hier sind erledigt. Schließe die Etappe ab, um ihren Bonus zu erhalten und die nächste zu öffnen.",
    deleteStage: "Etappe löschen",
    deleteStageTitle: "Etappe löschen?",
    deleteStageSubtitle: "Die Aufgaben der Etappe bleiben, verlieren aber ihre Verbindung zu ihr",
    cancel: "Abbrechen",
    delete: "Löschen",
    editStage: "Etappe bearbeiten",
    name: "Name",
    description: "Beschreibung",
    descriptionPlaceholder: "Was diese Etappe umfasst",
    deadline: "Frist",
    save: "Speichern",
  }),
  fr: stageText("fr", {
    stageNotFound: "Étape introuvable",
    completed: "terminée",
    tooEarly: "Pas encore",
    noTasksTitle: "Aucune tâche dans cette étape",
    addTask: "Ajouter une tâche",
    closeStage: "Clore l'étape",
    readyToClose: "Toutes les tâches sont faites. Clôturez l'étape pour toucher son bonus et ouvrir la suivante.",
    deleteStage: "Supprimer l'étape",
    deleteStageTitle: "Supprimer l'étape ?",
    deleteStageSubtitle: "Les tâches de l'étape restent, mais ne lui sont plus liées",
    cancel: "Annuler",
    delete: "Supprimer",
    editStage: "Modifier l'étape",
    name: "Nom",
    description: "Description",
    descriptionPlaceholder: "Ce que couvre cette étape",
    deadline: "Échéance",
    save: "Enregistrer",
  }),
  es: stageText("es", {
    stageNotFound: "Etapa no encontrada",
    completed: "completada",
    tooEarly: "Todavía no",
    noTasksTitle: "No hay tareas en esta etapa",
    addTask: "Añadir tarea",
    closeStage: "Cerrar etapa",
    readyToClose: "Todas las tareas están hechas. Cierra la etapa para cobrar su bonificación y abrir la siguiente.",
    deleteStage: "Eliminar etapa",
    deleteStageTitle: "¿Eliminar la etapa?",
    deleteStageSubtitle: "Las tareas de la etapa se quedan, pero pierden su vínculo con ella",
    cancel: "Cancelar",
    delete: "Eliminar",
    editStage: "Editar etapa",
    name: "Nombre",
    description: "Descripción",
    descriptionPlaceholder: "Qué abarca esta etapa",
    deadline: "Fecha límite",
    save: "Guardar",
  }),
};

// ---------------------------------------------------------------- goal creation

export type NewGoalText = {
  newGoal: string;
  name: string;
  namePlaceholder: string;
  description: string;
  descriptionPlaceholder: string;
  sphere: string;
  pickSphere: string;
  extraSpheres: string;
  difficulty: string;
  deadline: string;
  bonusXp: string;
  bonusXpHint: string;
  bonusHint: string;
  createPlanNow: string;
  createPlanHint: string;
  stage: string;
  stageN: (n: number) => string;
  removeStage: string;
  stagesCount: (n: number) => string;
  cancel: string;
  createGoal: string;
  discardTitle: string;
  discardSubtitle: string;
  keepEditing: string;
  discard: string;
  goalCheck: string;
  verdict: Record<"ready" | "sharpen" | "vague", string>;
  check: Record<"finishLine" | "date" | "why" | "inYourHands" | "firstStage", { label: string; hint: string }>;
};

function newGoalText(locale: Locale, t: Omit<NewGoalText, "stagesCount" | "stageN" | "bonusXp" | "bonusXpHint">): NewGoalText {
  const g = GOAL_TEXT[locale];
  return { ...t, bonusXp: g.bonusXp, bonusXpHint: g.bonusXpHint, stageN: (n) => `${t.stage} ${n}`, stagesCount: (n) => counted(n, locale, STAGE_FORMS) };
}

export const NEW_GOAL_TEXT: Readonly<Record<Locale, NewGoalText>> = {
  en: newGoalText("en", {
    newGoal: "New goal",
    name: "Name",
    namePlaceholder: "Launch a portfolio",
    description: "Description",
    descriptionPlaceholder: "Why this goal, and how you will know you got there",
    sphere: "Sphere",
    pickSphere: "Pick a sphere",
    extraSpheres: "Extra spheres",
    difficulty: "Difficulty",
    deadline: "Deadline",
    bonusHint: "A common choice is 25% of the sum of everything under it.",
    createPlanNow: "Create a plan right away",
    createPlanHint: "Break the goal into stages right here",
    stage: "Stage",
    removeStage: "Remove stage",
    cancel: "Cancel",
    createGoal: "Create goal",
    discardTitle: "Discard this goal?",
    discardSubtitle: "What you entered will be lost. Are you sure you want to discard it?",
    keepEditing: "Keep editing",
    discard: "Discard",
    goalCheck: "Goal check",
    verdict: { ready: "Ready to go", sharpen: "Good, can be sharper", vague: "Still a wish: start anyway, sharpen later" },
    check: {
      finishLine: {
        label: "A finish line you will recognise",
        hint: 'Say what done looks like, ideally with a number: "run 21 km under 2 h", not "get fit". Tap if it is clear without one.',
      },
      date: { label: "A date", hint: "Without a deadline a goal never gets urgent. A rough one is fine." },
      why: { label: "A reason", hint: "One line in the description on why it matters carries you through a bad week." },
      inYourHands: {
        label: "In your hands",
        hint: 'It turns on what you do, not on luck or other people: "send 20 applications", not "get hired at X". Tap when that is true.',
      },
      firstStage: { label: "A first stage", hint: "Name at least the first stage below, so day one has a place to start." },
    },
  }),
  ru: newGoalText("ru", {
    newGoal: "Новая цель",
    name: "Название",
    namePlaceholder: "Запустить портфолио",
    description: "Описание",
    descriptionPlaceholder: "Зачем эта цель и как вы поймёте, что достигли её",
    sphere: "Сфера",
    pickSphere: "Выберите сферу",
    extraSpheres: "Дополнительные сферы",
    difficulty: "Сложность",
    deadline: "Срок",
    bonusHint: "Обычно берут 25% от суммы всего, что входит в цель.",
    createPlanNow: "Сразу создать план",
    createPlanHint: "Разбейте цель на этапы прямо здесь",
    stage: "Этап",
    removeStage: "Убрать этап",
    cancel: "Отмена",
    createGoal: "Создать цель",
    discardTitle: "Отменить эту цель?",
    discardSubtitle: "Введённое будет потеряно. Точно отменить?",
    keepEditing: "Продолжить",
    discard: "Отменить",
    goalCheck: "Проверка цели",
    verdict: { ready: "Можно начинать", sharpen: "Хорошо, но можно точнее", vague: "Пока мечта: начните, уточните потом" },
    check: {
      finishLine: {
        label: "Понятный финиш",
        hint: "Скажите, как выглядит «готово», лучше с числом: «пробежать 21 км быстрее 2 ч», а не «прийти в форму». Отметьте, если и без числа ясно.",
      },
      date: { label: "Дата", hint: "Без срока цель никогда не станет срочной. Хватит и примерного." },
      why: { label: "Причина", hint: "Строка в описании о том, зачем это важно, поможет пережить плохую неделю." },
      inYourHands: {
        label: "Зависит от вас",
        hint: "Результат зависит от ваших действий, а не от удачи или других людей: «отправить 20 откликов», а не «получить работу в X». Отметьте, если это так.",
      },
      firstStage: { label: "Первый этап", hint: "Назовите ниже хотя бы первый этап, чтобы первому дню было с чего начать." },
    },
  }),
  uk: newGoalText("uk", {
    newGoal: "Нова ціль",
    name: "Назва",
    namePlaceholder: "Запустити портфоліо",
    description: "Опис",
    descriptionPlaceholder: "Навіщо ця ціль і як ви зрозумієте, що досягли її",
    sphere: "Сфера",
    pickSphere: "Оберіть сферу",
    extraSpheres: "Додаткові сфери",
    difficulty: "Складність",
    deadline: "Термін",
    bonusHint: "Зазвичай беруть 25% від суми всього, що входить у ціль.",
    createPlanNow: "Одразу створити план",
    createPlanHint: "Розбийте ціль на етапи просто тут",
    stage: "Етап",
    removeStage: "Прибрати етап",
    cancel: "Скасувати",
    createGoal: "Створити ціль",
    discardTitle: "Скасувати цю ціль?",
    discardSubtitle: "Введене буде втрачено. Точно скасувати?",
    keepEditing: "Продовжити",
    discard: "Скасувати",
    goalCheck: "Перевірка цілі",
    verdict: { ready: "Можна починати", sharpen: "Добре, але можна точніше", vague: "Поки мрія: почніть, уточните згодом" },
    check: {
      finishLine: {
        label: "Зрозумілий фініш",
        hint: "Скажіть, як виглядає «готово», краще з числом: «пробігти 21 км швидше за 2 год», а не «прийти у форму». Позначте, якщо й без числа ясно.",
      },
      date: { label: "Дата", hint: "Без терміну ціль ніколи не стане терміновою. Вистачить і приблизного." },
      why: { label: "Причина", hint: "Рядок в описі про те, чому це важливо, допоможе пережити поганий тиждень." },
      inYourHands: {
        label: "Залежить від вас",
        hint: "Результат залежить від ваших дій, а не від удачі чи інших людей: «надіслати 20 відгуків», а не «отримати роботу в X». Позначте, якщо це так.",
      },
      firstStage: { label: "Перший етап", hint: "Назвіть нижче хоча б перший етап, щоб першому дню було з чого почати." },
    },
  }),
  ro: newGoalText("ro", {
    newGoal: "Obiectiv nou",
    name: "Nume",
    namePlaceholder: "Lansează un portofoliu",
    description: "Descriere",
    descriptionPlaceholder: "De ce acest obiectiv și cum vei ști că l-ai atins",
    sphere: "Sferă",
    pickSphere: "Alege o sferă",
    extraSpheres: "Sfere suplimentare",
    difficulty: "Dificultate",
    deadline: "Termen",
    bonusHint: "O alegere obișnuită este 25% din suma a tot ce ține de el.",
    createPlanNow: "Creează un plan acum",
    createPlanHint: "Împarte obiectivul în etape chiar aici",
    stage: "Etapă",
    removeStage: "Elimină etapa",
    cancel: "Anulează",
    createGoal: "Creează obiectivul",
    discardTitle: "Renunți la acest obiectiv?",
    discardSubtitle: "Ce ai introdus se va pierde. Sigur vrei să renunți?",
    keepEditing: "Continuă editarea",
    discard: "Renunță",
    goalCheck: "Verificarea obiectivului",
    verdict: { ready: "Gata de start", sharpen: "Bine, poate fi mai clar", vague: "Încă o dorință: începe oricum, clarifică mai târziu" },
    check: {
      finishLine: {
        label: "O linie de sosire clară",
        hint: "Spune cum arată „gata”, ideal cu un număr: „alerg 21 km sub 2 h”, nu „mă pun în formă”. Bifează dacă e clar și fără.",
      },
      date: { label: "O dată", hint: "Fără termen, un obiectiv nu devine niciodată urgent. Unul aproximativ e suficient." },
      why: { label: "Un motiv", hint: "Un rând în descriere despre de ce contează te ține pe drum într-o săptămână proastă." },
      inYourHands: {
        label: "Depinde de tine",
        hint: "Ține de ce faci tu, nu de noroc sau de alții: „trimit 20 de aplicări”, nu „mă angajez la X”. Bifează când e adevărat.",
      },
      firstStage: { label: "O primă etapă", hint: "Numește mai jos măcar prima etapă, ca prima zi să aibă de unde începe." },
    },
  }),
  de: newGoalText("de", {
    newGoal: "Neues Ziel",
    name: "Name",
    namePlaceholder: "Ein Portfolio starten",
    description: "Beschreibung",
    descriptionPlaceholder: "Warum dieses Ziel, und woran du merkst, dass du es erreicht hast",
    sphere: "Bereich",
    pickSphere: "Bereich wählen",
    extraSpheres: "Weitere Bereiche",
    difficulty: "Schwierigkeit",
    deadline: "Frist",
    bonusHint: "Üblich sind 25 % der Summe von allem, was darunter liegt.",
    createPlanNow: "Gleich einen Plan anlegen",
    createPlanHint: "Teile das Ziel direkt hier in Etappen",
    stage: "Etappe",
    removeStage: "Etappe entfernen",
    cancel: "Abbrechen",
    createGoal: "Ziel anlegen",
    discardTitle: "Dieses Ziel verwerfen?",
    discardSubtitle: "Deine Eingaben gehen verloren. Möchtest du es wirklich verwerfen?",
    keepEditing: "Weiter bearbeiten",
    discard: "Verwerfen",
    goalCheck: "Ziel-Check",
    verdict: { ready: "Startklar", sharpen: "Gut, geht noch schärfer", vague: "Noch ein Wunsch: fang an, schärfe später nach" },
    check: {
      finishLine: {
        label: "Eine Ziellinie, die du erkennst",
        hint: "Sag, wie „fertig“ aussieht, am besten mit einer Zahl: „21 km unter 2 h laufen“, nicht „fit werden“. Tippe, wenn es auch ohne klar ist.",
      },
      date: { label: "Ein Datum", hint: "Ohne Frist wird ein Ziel nie dringend. Eine grobe reicht." },
      why: { label: "Ein Grund", hint: "Eine Zeile in der Beschreibung, warum es dir wichtig ist, trägt dich durch eine schlechte Woche." },
      inYourHands: {
        label: "In deiner Hand",
        hint: "Es hängt davon ab, was du tust, nicht von Glück oder anderen: „20 Bewerbungen schicken“, nicht „bei X eingestellt werden“. Tippe, wenn das stimmt.",
      },
      firstStage: { label: "Eine erste Etappe", hint: "Nenne unten zumindest die erste Etappe, damit Tag eins einen Anfang hat." },
    },
  }),
  fr: newGoalText("fr", {
    newGoal: "Nouvel objectif",
    name: "Nom",
    namePlaceholder: "Lancer un portfolio",
    description: "Description",
    descriptionPlaceholder: "Pourquoi cet objectif, et comment saurez-vous que vous y êtes",
    sphere: "Domaine",
    pickSphere: "Choisir un domaine",
    extraSpheres: "Autres domaines",
    difficulty: "Difficulté",
    deadline: "Échéance",
    bonusHint: "On choisit souvent 25 % de la somme de tout ce qu'il contient.",
    createPlanNow: "Créer un plan tout de suite",
    createPlanHint: "Découpez l'objectif en étapes ici même",
    stage: "Étape",
    removeStage: "Retirer l'étape",
    cancel: "Annuler",
    createGoal: "Créer l'objectif",
    discardTitle: "Abandonner cet objectif ?",
    discardSubtitle: "Ce que vous avez saisi sera perdu. Voulez-vous vraiment l'abandonner ?",
    keepEditing: "Continuer",
    discard: "Abandonner",
    goalCheck: "Bilan de l'objectif",
    verdict: { ready: "Prêt à démarrer", sharpen: "Bien, peut être plus précis", vague: "Encore un souhait : lancez-vous, précisez plus tard" },
    check: {
      finishLine: {
        label: "Une ligne d'arrivée reconnaissable",
        hint: "Dites à quoi ressemble « fini », idéalement avec un nombre : « courir 21 km en moins de 2 h », pas « retrouver la forme ». Cochez si c'est clair sans.",
      },
      date: { label: "Une date", hint: "Sans échéance, un objectif ne devient jamais urgent. Une date approximative suffit." },
      why: { label: "Une raison", hint: "Une ligne dans la description sur ce qui le rend important vous porte pendant une mauvaise semaine." },
      inYourHands: {
        label: "Entre vos mains",
        hint: "Cela dépend de ce que vous faites, pas de la chance ni des autres : « envoyer 20 candidatures », pas « être embauché chez X ». Cochez si c'est le cas.",
      },
      firstStage: { label: "Une première étape", hint: "Nommez au moins la première étape ci-dessous, pour que le premier jour ait un point de départ." },
    },
  }),
  es: newGoalText("es", {
    newGoal: "Nuevo objetivo",
    name: "Nombre",
    namePlaceholder: "Lanzar un portafolio",
    description: "Descripción",
    descriptionPlaceholder: "Por qué este objetivo y cómo sabrás que lo has logrado",
    sphere: "Esfera",
    pickSphere: "Elige una esfera",
    extraSpheres: "Esferas adicionales",
    difficulty: "Dificultad",
    deadline: "Fecha límite",
    bonusHint: "Lo habitual es el 25 % de la suma de todo lo que incluye.",
    createPlanNow: "Crear un plan ahora",
    createPlanHint: "Divide el objetivo en etapas aquí mismo",
    stage: "Etapa",
    removeStage: "Quitar etapa",
    cancel: "Cancelar",
    createGoal: "Crear objetivo",
    discardTitle: "¿Descartar este objetivo?",
    discardSubtitle: "Lo que has escrito se perderá. ¿Seguro que quieres descartarlo?",
    keepEditing: "Seguir editando",
    discard: "Descartar",
    goalCheck: "Revisión del objetivo",
    verdict: { ready: "Listo para empezar", sharpen: "Bien, puede ser más preciso", vague: "Aún es un deseo: empieza igual, concreta después" },
    check: {
      finishLine: {
        label: "Una meta que reconocerás",
        hint: "Di cómo se ve «hecho», mejor con un número: «correr 21 km en menos de 2 h», no «ponerme en forma». Márcalo si está claro sin él.",
      },
      date: { label: "Una fecha", hint: "Sin fecha límite un objetivo nunca se vuelve urgente. Basta una aproximada." },
      why: { label: "Un motivo", hint: "Una línea en la descripción sobre por qué importa te sostiene en una mala semana." },
      inYourHands: {
        label: "En tus manos",
        hint: "Depende de lo que haces, no de la suerte ni de otros: «enviar 20 solicitudes», no «que me contraten en X». Márcalo cuando sea así.",
      },
      firstStage: { label: "Una primera etapa", hint: "Nombra abajo al menos la primera etapa, para que el primer día tenga por dónde empezar." },
    },
  }),
};
