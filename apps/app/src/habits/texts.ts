// The habit screens' words in the seven interface languages.
import type { Locale } from "@/lib/languages";
import { dayWord, plural, pluralRo, weekdayShort } from "@/lib/texts";
import { formatXpAmount } from "@/rules/ledger";
import type { HabitCadence } from "@/types/records";

export interface HabitTexts {
  pageTitle: string;
  newHabit: string;
  emptyTitle: string;
  emptySubtitle: string;
  positive: string;
  negative: string;
  unchecked: string;
  checkInResult: (xp: number, streak: number) => string;
  doneTodayOf: (done: number, due: number) => string;
  record: (n: number) => string;
  freezeReady: string;
  slipCost: (coins: number) => string;
  coinsLost: (coins: number) => string;
  slipUndone: string;
  nothingCharged: string;
  /** After the coins a slip took, when they are fewer than the habit asks: why. */
  slipCutByBalance: (asked: number) => string;
  slipCutByAllowance: (asked: number) => string;
  markSlip: string;
  cadenceDaily: string;
  cadenceWeekdays: string;
  cadencePerWeek: (n: number) => string;
  streakDay: (n: number) => string;
  // The detail screen.
  barTitle: string;
  habitNotFound: string;
  type: string;
  sphere: string;
  cadence: string;
  reward: string;
  penalty: string;
  streaks: string;
  currentStreak: string;
  bestStreak: string;
  perCheckIn: string;
  freezes: string;
  freezeHint: string;
  freezeHintWeek: string;
  history: string;
  daysOf: (done: number, target: number) => string;
  checkInsOf: (done: number, target: number) => string;
  checkIn: string;
  undoCheckIn: string;
  editHabit: string;
  deleteHabit: string;
  deleteHabitTitle: string;
  deleteHabitSubtitle: string;
  cancel: string;
  delete: string;
}

type Shared = HabitTexts;

const en: Shared = {
  pageTitle: "Habits",
  newHabit: "New habit",
  emptyTitle: "No habits yet",
  emptySubtitle: "A habit is an endless repeating action. It feeds a sphere and your stats, not a goal's progress",
  positive: "Positive",
  negative: "Negative",
  unchecked: "Check-in undone",
  checkInResult: (xp, streak) => `${formatXpAmount(xp)}, streak ${streak}`,
  doneTodayOf: (done, due) => `Done today ${done} of ${due}`,
  record: (n) => `Record: ${n}`,
  freezeReady: "Streak saver ready",
  slipCost: (c) => `-${c} coins for a slip`,
  coinsLost: (c) => `-${c} coins`,
  slipUndone: "Slip undone, coins returned",
  nothingCharged: "Nothing charged: the balance is at zero or today's penalty limit is used up",
  slipCutByBalance: (a) => `instead of ${a}: the balance does not go below zero`,
  slipCutByAllowance: (a) => `instead of ${a}: today's penalty limit is reached`,
  markSlip: "Mark a slip",
  cadenceDaily: "every day",
  cadenceWeekdays: "on weekdays",
  cadencePerWeek: (n) => `${n} times a week`,
  streakDay: (n) => dayWord(n, "en"),
  barTitle: "Habit",
  habitNotFound: "Habit not found",
  type: "Type",
  sphere: "Sphere",
  cadence: "Cadence",
  reward: "Reward",
  penalty: "Penalty",
  streaks: "Streaks",
  currentStreak: "Current streak",
  bestStreak: "Best streak",
  perCheckIn: "per check-in",
  freezes: "Freeze this month",
  freezeHint: "Covers one missed day by itself",
  freezeHintWeek: "Covers one short week by itself",
  history: "Last 30 days",
  daysOf: (done, target) => `${done} of ${target} ${dayWord(target, "en")}`,
  checkInsOf: (done, target) => `${done} of ${target} check-ins`,
  checkIn: "Check in",
  undoCheckIn: "Done today · tap to undo",
  editHabit: "Edit habit",
  deleteHabit: "Delete habit",
  deleteHabitTitle: "Delete this habit?",
  deleteHabitSubtitle: "This cannot be undone",
  cancel: "Cancel",
  delete: "Delete",
};

const ru: Shared = {
  pageTitle: "Привычки",
  newHabit: "Новая привычка",
  emptyTitle: "Привычек пока нет",
  emptySubtitle: "Привычка — бесконечно повторяющееся действие. Она питает сферу и статистику, а не прогресс цели",
  positive: "Полезные",
  negative: "Вредные",
  unchecked: "Отметка снята",
  checkInResult: (xp, streak) => `${formatXpAmount(xp)}, серия ${streak}`,
  doneTodayOf: (done, due) => `Сегодня выполнено ${done} из ${due}`,
  record: (n) => `Рекорд: ${n}`,
  freezeReady: "Заморозка серии доступна",
  slipCost: (c) => `-${c} монет за срыв`,
  coinsLost: (c) => `-${c} монет`,
  slipUndone: "Срыв отменён, монеты возвращены",
  nothingCharged: "Ничего не списано: баланс на нуле или дневной лимит штрафов исчерпан",
  slipCutByBalance: (a) => `вместо ${a}: баланс не опускается ниже нуля`,
  slipCutByAllowance: (a) => `вместо ${a}: дневной лимит штрафов исчерпан`,
  markSlip: "Отметить срыв",
  cadenceDaily: "каждый день",
  cadenceWeekdays: "по будням",
  cadencePerWeek: (n) => `${n} р. в неделю`,
  streakDay: (n) => dayWord(n, "ru"),
  barTitle: "Привычка",
  habitNotFound: "Привычка не найдена",
  type: "Тип",
  sphere: "Сфера",
  cadence: "Частота",
  reward: "Награда",
  penalty: "Штраф",
  streaks: "Серии",
  currentStreak: "Текущая серия",
  bestStreak: "Лучшая серия",
  perCheckIn: "за отметку",
  freezes: "Заморозка в этом месяце",
  freezeHint: "Сама закрывает один пропущенный день",
  freezeHintWeek: "Сама закрывает одну неполную неделю",
  history: "Последние 30 дней",
  daysOf: (done, target) => `${done} из ${target} ${plural(target, "ru", ["дня", "дней", "дней"])}`,
  checkInsOf: (done, target) => `${done} из ${target} ${plural(target, "ru", ["отметки", "отметок", "отметок"])}`,
  checkIn: "Отметить",
  undoCheckIn: "Сделано сегодня · нажми, чтобы отменить",
  editHabit: "Изменить привычку",
  deleteHabit: "Удалить привычку",
  deleteHabitTitle: "Удалить эту привычку?",
  deleteHabitSubtitle: "Это нельзя отменить",
  cancel: "Отмена",
  delete: "Удалить",
};

const uk: Shared = {
  pageTitle: "Звички",
  newHabit: "Нова звичка",
  emptyTitle: "Звичок поки немає",
  emptySubtitle: "Звичка — нескінченно повторювана дія. Вона живить сферу й статистику, а не прогрес цілі",
  positive: "Корисні",
  negative: "Шкідливі",
  unchecked: "Відмітку знято",
  checkInResult: (xp, streak) => `${formatXpAmount(xp)}, серія ${streak}`,
  doneTodayOf: (done, due) => `Сьогодні виконано ${done} з ${due}`,
  record: (n) => `Рекорд: ${n}`,
  freezeReady: "Заморозка серії доступна",
  slipCost: (c) => `-${c} монет за зрив`,
  coinsLost: (c) => `-${c} монет`,
  slipUndone: "Зрив скасовано, монети повернено",
  nothingCharged: "Нічого не списано: баланс на нулі або денний ліміт штрафів вичерпано",
  slipCutByBalance: (a) => `замість ${a}: баланс не опускається нижче нуля`,
  slipCutByAllowance: (a) => `замість ${a}: денний ліміт штрафів вичерпано`,
  markSlip: "Відмітити зрив",
  cadenceDaily: "щодня",
  cadenceWeekdays: "у будні",
  cadencePerWeek: (n) => `${n} ${plural(n, "uk", ["раз", "рази", "разів"])} на тиждень`,
  streakDay: (n) => dayWord(n, "uk"),
  barTitle: "Звичка",
  habitNotFound: "Звичку не знайдено",
  type: "Тип",
  sphere: "Сфера",
  cadence: "Частота",
  reward: "Нагорода",
  penalty: "Штраф",
  streaks: "Серії",
  currentStreak: "Поточна серія",
  bestStreak: "Найкраща серія",
  perCheckIn: "за відмітку",
  freezes: "Заморозка цього місяця",
  freezeHint: "Сама покриває один пропущений день",
  freezeHintWeek: "Сама покриває один неповний тиждень",
  history: "Останні 30 днів",
  daysOf: (done, target) => `${done} з ${target} ${plural(target, "uk", ["дня", "днів", "днів"])}`,
  checkInsOf: (done, target) => `${done} з ${target} ${plural(target, "uk", ["відмітки", "відміток", "відміток"])}`,
  checkIn: "Відмітити",
  undoCheckIn: "Зроблено сьогодні · натисни, щоб скасувати",
  editHabit: "Змінити звичку",
  deleteHabit: "Видалити звичку",
  deleteHabitTitle: "Видалити цю звичку?",
  deleteHabitSubtitle: "Це не можна скасувати",
  cancel: "Скасувати",
  delete: "Видалити",
};

const ro: Shared = {
  pageTitle: "Obiceiuri",
  newHabit: "Obicei nou",
  emptyTitle: "Încă nu ai obiceiuri",
  emptySubtitle: "Un obicei este o acțiune care se repetă la nesfârșit. Hrănește o sferă și statisticile, nu progresul unui obiectiv",
  positive: "Pozitive",
  negative: "Negative",
  unchecked: "Bifarea a fost anulată",
  checkInResult: (xp, streak) => `${formatXpAmount(xp)}, serie ${streak}`,
  doneTodayOf: (done, due) => `Făcute azi ${done} din ${due}`,
  record: (n) => `Record: ${n}`,
  freezeReady: "Salvarea seriei e disponibilă",
  slipCost: (c) => `-${c} ${pluralRo(c, "monedă", "monede")} pentru o abatere`,
  coinsLost: (c) => `-${c} ${pluralRo(c, "monedă", "monede")}`,
  slipUndone: "Abaterea a fost anulată, monedele au revenit",
  nothingCharged: "Nu s-a retras nimic: soldul e la zero sau limita de penalizări de azi e atinsă",
  slipCutByBalance: (a) => `în loc de ${a}: soldul nu scade sub zero`,
  slipCutByAllowance: (a) => `în loc de ${a}: limita de penalizări de azi e atinsă`,
  markSlip: "Marchează o abatere",
  cadenceDaily: "în fiecare zi",
  cadenceWeekdays: "în zilele lucrătoare",
  cadencePerWeek: (n) => `${n} ${plural(n, "ro", ["dată", "ori"])} pe săptămână`,
  streakDay: (n) => dayWord(n, "ro"),
  barTitle: "Obicei",
  habitNotFound: "Obiceiul nu a fost găsit",
  type: "Tip",
  sphere: "Sferă",
  cadence: "Frecvență",
  reward: "Recompensă",
  penalty: "Penalizare",
  streaks: "Serii",
  currentStreak: "Seria curentă",
  bestStreak: "Cea mai bună serie",
  perCheckIn: "pe bifare",
  freezes: "Înghețare luna aceasta",
  freezeHint: "Acoperă singură o zi ratată",
  freezeHintWeek: "Acoperă singură o săptămână incompletă",
  history: "Ultimele 30 de zile",
  daysOf: (done, target) => `${done} din ${target} ${pluralRo(target, "zi", "zile")}`,
  checkInsOf: (done, target) => `${done} din ${target} ${pluralRo(target, "bifare", "bifări")}`,
  checkIn: "Bifează",
  undoCheckIn: "Făcut azi · apasă pentru a anula",
  editHabit: "Editează obiceiul",
  deleteHabit: "Șterge obiceiul",
  deleteHabitTitle: "Ștergi acest obicei?",
  deleteHabitSubtitle: "Acțiunea nu poate fi anulată",
  cancel: "Anulează",
  delete: "Șterge",
};

const de: Shared = {
  pageTitle: "Gewohnheiten",
  newHabit: "Neue Gewohnheit",
  emptyTitle: "Noch keine Gewohnheiten",
  emptySubtitle: "Eine Gewohnheit ist eine endlos wiederkehrende Handlung. Sie stärkt einen Bereich und deine Statistik, nicht den Fortschritt eines Ziels",
  positive: "Positiv",
  negative: "Negativ",
  unchecked: "Abhaken rückgängig gemacht",
  checkInResult: (xp, streak) => `${formatXpAmount(xp)}, Serie ${streak}`,
  doneTodayOf: (done, due) => `Heute erledigt: ${done} von ${due}`,
  record: (n) => `Rekord: ${n}`,
  freezeReady: "Serienretter bereit",
  slipCost: (c) => `-${c} ${plural(c, "de", ["Münze", "Münzen"])} pro Ausrutscher`,
  coinsLost: (c) => `-${c} ${plural(c, "de", ["Münze", "Münzen"])}`,
  slipUndone: "Ausrutscher zurückgenommen, Münzen erstattet",
  nothingCharged: "Nichts abgezogen: Das Guthaben steht auf null oder das heutige Strafenlimit ist erreicht",
  slipCutByBalance: (a) => `statt ${a}: Das Guthaben fällt nicht unter null`,
  slipCutByAllowance: (a) => `statt ${a}: Das heutige Strafenlimit ist erreicht`,
  markSlip: "Ausrutscher melden",
  cadenceDaily: "jeden Tag",
  cadenceWeekdays: "werktags",
  cadencePerWeek: (n) => `${n} ${plural(n, "de", ["Mal", "Mal"])} pro Woche`,
  streakDay: (n) => dayWord(n, "de"),
  barTitle: "Gewohnheit",
  habitNotFound: "Gewohnheit nicht gefunden",
  type: "Art",
  sphere: "Bereich",
  cadence: "Rhythmus",
  reward: "Belohnung",
  penalty: "Strafe",
  streaks: "Serien",
  currentStreak: "Aktuelle Serie",
  bestStreak: "Beste Serie",
  perCheckIn: "pro Abhaken",
  freezes: "Pause in diesem Monat",
  freezeHint: "Überbrückt von selbst einen verpassten Tag",
  freezeHintWeek: "Überbrückt von selbst eine zu kurze Woche",
  history: "Letzte 30 Tage",
  daysOf: (done, target) => `${done} von ${target} ${plural(target, "de", ["Tag", "Tagen"])}`,
  checkInsOf: (done, target) => `${done} von ${target} ${plural(target, "de", ["Abhaken", "Abhaken"])}`,
  checkIn: "Abhaken",
  undoCheckIn: "Heute erledigt · tippen zum Zurücknehmen",
  editHabit: "Gewohnheit bearbeiten",
  deleteHabit: "Gewohnheit löschen",
  deleteHabitTitle: "Diese Gewohnheit löschen?",
  deleteHabitSubtitle: "Das lässt sich nicht rückgängig machen",
  cancel: "Abbrechen",
  delete: "Löschen",
};

const fr: Shared = {
  pageTitle: "Habitudes",
  newHabit: "Nouvelle habitude",
  emptyTitle: "Pas encore d'habitudes",
  emptySubtitle: "Une habitude est une action qui se répète sans fin. Elle nourrit une sphère et tes statistiques, pas la progression d'un objectif",
  positive: "Positives",
  negative: "Négatives",
  unchecked: "Pointage annulé",
  checkInResult: (xp, streak) => `${formatXpAmount(xp)}, série ${streak}`,
  doneTodayOf: (done, due) => `Fait aujourd'hui : ${done} sur ${due}`,
  record: (n) => `Record : ${n}`,
  freezeReady: "Sauve-série disponible",
  slipCost: (c) => `-${c} ${plural(c, "fr", ["pièce", "pièces"])} par écart`,
  coinsLost: (c) => `-${c} ${plural(c, "fr", ["pièce", "pièces"])}`,
  slipUndone: "Écart annulé, pièces rendues",
  nothingCharged: "Rien de prélevé : le solde est à zéro ou la limite de pénalités du jour est atteinte",
  slipCutByBalance: (a) => `au lieu de ${a} : le solde ne descend pas sous zéro`,
  slipCutByAllowance: (a) => `au lieu de ${a} : la limite de pénalités du jour est atteinte`,
  markSlip: "Noter un écart",
  cadenceDaily: "chaque jour",
  cadenceWeekdays: "en semaine",
  cadencePerWeek: (n) => `${n} fois par semaine`,
  streakDay: (n) => dayWord(n, "fr"),
  barTitle: "Habitude",
  habitNotFound: "Habitude introuvable",
  type: "Type",
  sphere: "Sphère",
  cadence: "Fréquence",
  reward: "Récompense",
  penalty: "Pénalité",
  streaks: "Séries",
  currentStreak: "Série en cours",
  bestStreak: "Meilleure série",
  perCheckIn: "par pointage",
  freezes: "Gel ce mois-ci",
  freezeHint: "Couvre tout seul un jour manqué",
  freezeHintWeek: "Couvre toute seule une semaine incomplète",
  history: "30 derniers jours",
  daysOf: (done, target) => `${done} sur ${target} ${plural(target, "fr", ["jour", "jours"])}`,
  checkInsOf: (done, target) => `${done} sur ${target} ${plural(target, "fr", ["pointage", "pointages"])}`,
  checkIn: "Pointer",
  undoCheckIn: "Fait aujourd'hui · touche pour annuler",
  editHabit: "Modifier l'habitude",
  deleteHabit: "Supprimer l'habitude",
  deleteHabitTitle: "Supprimer cette habitude ?",
  deleteHabitSubtitle: "Cette action est irréversible",
  cancel: "Annuler",
  delete: "Supprimer",
};

const es: Shared = {
  pageTitle: "Hábitos",
  newHabit: "Nuevo hábito",
  emptyTitle: "Aún no hay hábitos",
  emptySubtitle: "Un hábito es una acción que se repite sin fin. Alimenta una esfera y tus estadísticas, no el progreso de una meta",
  positive: "Positivos",
  negative: "Negativos",
  unchecked: "Registro deshecho",
  checkInResult: (xp, streak) => `${formatXpAmount(xp)}, racha ${streak}`,
  doneTodayOf: (done, due) => `Hecho hoy: ${done} de ${due}`,
  record: (n) => `Récord: ${n}`,
  freezeReady: "Salvarrachas listo",
  slipCost: (c) => `-${c} ${plural(c, "es", ["moneda", "monedas"])} por recaída`,
  coinsLost: (c) => `-${c} ${plural(c, "es", ["moneda", "monedas"])}`,
  slipUndone: "Recaída deshecha, monedas devueltas",
  nothingCharged: "No se cobró nada: el saldo está en cero o ya se usó el límite de penalizaciones de hoy",
  slipCutByBalance: (a) => `en lugar de ${a}: el saldo no baja de cero`,
  slipCutByAllowance: (a) => `en lugar de ${a}: se alcanzó el límite de penalizaciones de hoy`,
  markSlip: "Marcar recaída",
  cadenceDaily: "cada día",
  cadenceWeekdays: "entre semana",
  cadencePerWeek: (n) => `${n} ${plural(n, "es", ["vez", "veces"])} por semana`,
  streakDay: (n) => dayWord(n, "es"),
  barTitle: "Hábito",
  habitNotFound: "Hábito no encontrado",
  type: "Tipo",
  sphere: "Esfera",
  cadence: "Frecuencia",
  reward: "Recompensa",
  penalty: "Penalización",
  streaks: "Rachas",
  currentStreak: "Racha actual",
  bestStreak: "Mejor racha",
  perCheckIn: "por registro",
  freezes: "Congelación este mes",
  freezeHint: "Cubre por sí sola un día perdido",
  freezeHintWeek: "Cubre por sí sola una semana incompleta",
  history: "Últimos 30 días",
  daysOf: (done, target) => `${done} de ${target} ${plural(target, "es", ["día", "días"])}`,
  checkInsOf: (done, target) => `${done} de ${target} ${plural(target, "es", ["registro", "registros"])}`,
  checkIn: "Registrar",
  undoCheckIn: "Hecho hoy · toca para deshacer",
  editHabit: "Editar hábito",
  deleteHabit: "Eliminar hábito",
  deleteHabitTitle: "¿Eliminar este hábito?",
  deleteHabitSubtitle: "No se puede deshacer",
  cancel: "Cancelar",
  delete: "Eliminar",
};

export const HABIT_TEXT: Readonly<Record<Locale, HabitTexts>> = { en, ru, uk, ro, de, fr, es };

/** "every day", "on weekdays", "3 times a week" or the chosen weekdays ("Mon, Wed"). */
export function cadenceLabel(cadence: HabitCadence | null | undefined, locale: Locale): string {
  const t = HABIT_TEXT[locale];
  switch (cadence?.type) {
    case "weekdays":
      return t.cadenceWeekdays;
    case "xPerWeek":
      return t.cadencePerWeek(cadence.n);
    case "custom":
      return (Array.isArray(cadence.days) ? cadence.days : []).map((d) => weekdayShort(d, locale)).join(", ");
    default:
      return t.cadenceDaily;
  }
}

export interface HabitFormTexts {
  modalTitle: string;
  editModalTitle: string;
  name: string;
  namePlaceholder: string;
  description: string;
  descriptionPlaceholder: string;
  sphere: string;
  polarity: string;
  positiveOpt: string;
  negativeOpt: string;
  cadence: string;
  dailyOpt: string;
  weekdaysOpt: string;
  perWeekOpt: string;
  customOpt: string;
  xpPerCheckIn: string;
  xpHint: string;
  penaltyCoins: string;
  penaltyHint: string;
  cancel: string;
  create: string;
  save: string;
}

export const HABIT_FORM_TEXT: Readonly<Record<Locale, HabitFormTexts>> = {
  en: {
    modalTitle: "New habit",
    editModalTitle: "Edit habit",
    name: "Name",
    namePlaceholder: "Read for 20 minutes",
    description: "Description",
    descriptionPlaceholder: "Why this habit, what counts as done",
    sphere: "Sphere",
    polarity: "Polarity",
    positiveOpt: "Positive",
    negativeOpt: "Negative",
    cadence: "Cadence",
    dailyOpt: "Every day",
    weekdaysOpt: "Weekdays",
    perWeekOpt: "N per week",
    customOpt: "Custom days",
    xpPerCheckIn: "XP per check-in",
    xpHint: "Usually 3-10",
    penaltyCoins: "Penalty, coins",
    penaltyHint: "Deducts coins, not XP",
    cancel: "Cancel",
    create: "Create",
    save: "Save",
  },
  ru: {
    modalTitle: "Новая привычка",
    editModalTitle: "Изменить привычку",
    name: "Название",
    namePlaceholder: "Читать 20 минут",
    description: "Описание",
    descriptionPlaceholder: "Зачем эта привычка и что считается выполнением",
    sphere: "Сфера",
    polarity: "Полярность",
    positiveOpt: "Полезная",
    negativeOpt: "Вредная",
    cadence: "Частота",
    dailyOpt: "Каждый день",
    weekdaysOpt: "По будням",
    perWeekOpt: "N раз в неделю",
    customOpt: "Свои дни",
    xpPerCheckIn: "XP за отметку",
    xpHint: "Обычно 3-10",
    penaltyCoins: "Штраф, монеты",
    penaltyHint: "Списывает монеты, а не XP",
    cancel: "Отмена",
    create: "Создать",
    save: "Сохранить",
  },
  uk: {
    modalTitle: "Нова звичка",
    editModalTitle: "Змінити звичку",
    name: "Назва",
    namePlaceholder: "Читати 20 хвилин",
    description: "Опис",
    descriptionPlaceholder: "Навіщо ця звичка і що вважається виконанням",
    sphere: "Сфера",
    polarity: "Полярність",
    positiveOpt: "Корисна",
    negativeOpt: "Шкідлива",
    cadence: "Частота",
    dailyOpt: "Щодня",
    weekdaysOpt: "У будні",
    perWeekOpt: "N разів на тиждень",
    customOpt: "Свої дні",
    xpPerCheckIn: "XP за відмітку",
    xpHint: "Зазвичай 3-10",
    penaltyCoins: "Штраф, монети",
    penaltyHint: "Списує монети, а не XP",
    cancel: "Скасувати",
    create: "Створити",
    save: "Зберегти",
  },
  ro: {
    modalTitle: "Obicei nou",
    editModalTitle: "Editează obiceiul",
    name: "Nume",
    namePlaceholder: "Citesc 20 de minute",
    description: "Descriere",
    descriptionPlaceholder: "De ce acest obicei, ce înseamnă „făcut”",
    sphere: "Sferă",
    polarity: "Polaritate",
    positiveOpt: "Pozitiv",
    negativeOpt: "Negativ",
    cadence: "Frecvență",
    dailyOpt: "Zilnic",
    weekdaysOpt: "Zile lucrătoare",
    perWeekOpt: "De N ori pe săptămână",
    customOpt: "Zile alese",
    xpPerCheckIn: "XP pe bifare",
    xpHint: "De obicei 3-10",
    penaltyCoins: "Penalizare, monede",
    penaltyHint: "Scade monede, nu XP",
    cancel: "Anulează",
    create: "Creează",
    save: "Salvează",
  },
  de: {
    modalTitle: "Neue Gewohnheit",
    editModalTitle: "Gewohnheit bearbeiten",
    name: "Name",
    namePlaceholder: "20 Minuten lesen",
    description: "Beschreibung",
    descriptionPlaceholder: "Warum diese Gewohnheit, was als erledigt zählt",
    sphere: "Bereich",
    polarity: "Polarität",
    positiveOpt: "Positiv",
    negativeOpt: "Negativ",
    cadence: "Rhythmus",
    dailyOpt: "Jeden Tag",
    weekdaysOpt: "Werktags",
    perWeekOpt: "N-mal pro Woche",
    customOpt: "Eigene Tage",
    xpPerCheckIn: "XP pro Abhaken",
    xpHint: "Meist 3-10",
    penaltyCoins: "Strafe, Münzen",
    penaltyHint: "Zieht Münzen ab, keine XP",
    cancel: "Abbrechen",
    create: "Erstellen",
    save: "Speichern",
  },
  fr: {
    modalTitle: "Nouvelle habitude",
    editModalTitle: "Modifier l'habitude",
    name: "Nom",
    namePlaceholder: "Lire 20 minutes",
    description: "Description",
    descriptionPlaceholder: "Pourquoi cette habitude, ce qui compte comme fait",
    sphere: "Sphère",
    polarity: "Polarité",
    positiveOpt: "Positive",
    negativeOpt: "Négative",
    cadence: "Fréquence",
    dailyOpt: "Chaque jour",
    weekdaysOpt: "En semaine",
    perWeekOpt: "N fois par semaine",
    customOpt: "Jours choisis",
    xpPerCheckIn: "XP par pointage",
    xpHint: "En général 3-10",
    penaltyCoins: "Pénalité, pièces",
    penaltyHint: "Retire des pièces, pas de l'XP",
    cancel: "Annuler",
    create: "Créer",
    save: "Enregistrer",
  },
  es: {
    modalTitle: "Nuevo hábito",
    editModalTitle: "Editar hábito",
    name: "Nombre",
    namePlaceholder: "Leer 20 minutos",
    description: "Descripción",
    descriptionPlaceholder: "Por qué este hábito, qué cuenta como hecho",
    sphere: "Esfera",
    polarity: "Polaridad",
    positiveOpt: "Positivo",
    negativeOpt: "Negativo",
    cadence: "Frecuencia",
    dailyOpt: "Cada día",
    weekdaysOpt: "Entre semana",
    perWeekOpt: "N por semana",
    customOpt: "Días elegidos",
    xpPerCheckIn: "XP por registro",
    xpHint: "Normalmente 3-10",
    penaltyCoins: "Penalización, monedas",
    penaltyHint: "Resta monedas, no XP",
    cancel: "Cancelar",
    create: "Crear",
    save: "Guardar",
  },
};

export interface NewHabitTexts {
  polarity: string;
  cadence: string;
  discardTitle: string;
  discardSubtitle: string;
  keepEditing: string;
  discard: string;
}

/** The new-habit screen speaks of "Type" and "How often" and asks before dropping typed text. */
export const NEW_HABIT_TEXT: Readonly<Record<Locale, NewHabitTexts>> = {
  en: {
    polarity: "Type",
    cadence: "How often",
    discardTitle: "Discard this habit?",
    discardSubtitle: "What you entered will be lost. Are you sure you want to discard it?",
    keepEditing: "Keep editing",
    discard: "Discard",
  },
  ru: {
    polarity: "Тип",
    cadence: "Как часто",
    discardTitle: "Отменить эту привычку?",
    discardSubtitle: "Введённое будет потеряно. Точно отменить?",
    keepEditing: "Продолжить",
    discard: "Отменить",
  },
  uk: {
    polarity: "Тип",
    cadence: "Як часто",
    discardTitle: "Скасувати цю звичку?",
    discardSubtitle: "Введене буде втрачено. Точно скасувати?",
    keepEditing: "Продовжити",
    discard: "Скасувати",
  },
  ro: {
    polarity: "Tip",
    cadence: "Cât de des",
    discardTitle: "Renunți la acest obicei?",
    discardSubtitle: "Ce ai introdus se va pierde. Sigur vrei să renunți?",
    keepEditing: "Continuă editarea",
    discard: "Renunță",
  },
  de: {
    polarity: "Art",
    cadence: "Wie oft",
    discardTitle: "Diese Gewohnheit verwerfen?",
    discardSubtitle: "Deine Eingaben gehen verloren. Möchtest du sie wirklich verwerfen?",
    keepEditing: "Weiter bearbeiten",
    discard: "Verwerfen",
  },
  fr: {
    polarity: "Type",
    cadence: "À quelle fréquence",
    discardTitle: "Abandonner cette habitude ?",
    discardSubtitle: "Ce que tu as saisi sera perdu. Veux-tu vraiment l'abandonner ?",
    keepEditing: "Continuer",
    discard: "Abandonner",
  },
  es: {
    polarity: "Tipo",
    cadence: "Con qué frecuencia",
    discardTitle: "¿Descartar este hábito?",
    discardSubtitle: "Lo que escribiste se perderá. ¿Seguro que quieres descartarlo?",
    keepEditing: "Seguir editando",
    discard: "Descartar",
  },
};
