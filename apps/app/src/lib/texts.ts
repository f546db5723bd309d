// Shared texts that depend on dates and counts: month and weekday names, date
// phrases, greetings, "how long ago", the plural rules every screen uses, and
// the titles of generated quests. Pure; the language is always an argument.

import { dateFromKey, instantMs, toDate, type InstantInput } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import type { Quest } from "@/types/records";

type Twelve = readonly [string, string, string, string, string, string, string, string, string, string, string, string];
type Seven = readonly [string, string, string, string, string, string, string];

/** Full month names as used after a day number (genitive in ru and uk). */
export const MONTHS_FULL: Readonly<Record<Locale, Twelve>> = {
  en: ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"],
  ru: ["января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа", "сентября", "октября", "ноября", "декабря"],
  uk: ["січня", "лютого", "березня", "квітня", "травня", "червня", "липня", "серпня", "вересня", "жовтня", "листопада", "грудня"],
  ro: ["ianuarie", "februarie", "martie", "aprilie", "mai", "iunie", "iulie", "august", "septembrie", "octombrie", "noiembrie", "decembrie"],
  de: ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November", "Dezember"],
  fr: ["janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre", "octobre", "novembre", "décembre"],
  es: ["enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre", "noviembre", "diciembre"],
};

function capitalise(text: string): string {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

function capitaliseAll(names: Twelve): Twelve {
  return names.map(capitalise) as unknown as Twelve;
}

/** Month names standing alone, as in a month heading. */
export const MONTHS_STANDALONE: Readonly<Record<Locale, Twelve>> = {
  en: MONTHS_FULL.en,
  de: MONTHS_FULL.de,
  ru: ["Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август", "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"],
  uk: ["Січень", "Лютий", "Березень", "Квітень", "Травень", "Червень", "Липень", "Серпень", "Вересень", "Жовтень", "Листопад", "Грудень"],
  ro: capitaliseAll(MONTHS_FULL.ro),
  fr: capitaliseAll(MONTHS_FULL.fr),
  es: capitaliseAll(MONTHS_FULL.es),
};

/** Abbreviated month names for day-and-month phrases. */
export const MONTHS_ABBR: Readonly<Record<Locale, Twelve>> = {
  en: ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"],
  ru: ["янв", "фев", "мар", "апр", "мая", "июн", "июл", "авг", "сен", "окт", "ноя", "дек"],
  uk: ["січ", "лют", "бер", "кві", "тра", "чер", "лип", "сер", "вер", "жов", "лис", "гру"],
  ro: ["ian", "feb", "mar", "apr", "mai", "iun", "iul", "aug", "sep", "oct", "noi", "dec"],
  de: ["Jan.", "Feb.", "März", "Apr.", "Mai", "Juni", "Juli", "Aug.", "Sept.", "Okt.", "Nov.", "Dez."],
  fr: ["janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept.", "oct.", "nov.", "déc."],
  es: ["ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sept", "oct", "nov", "dic"],
};

/** Weekday names, 0 = Monday. */
export const WEEKDAYS_FULL: Readonly<Record<Locale, Seven>> = {
  en: ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"],
  ru: ["Понедельник", "Вторник", "Среда", "Четверг", "Пятница", "Суббота", "Воскресенье"],
  uk: ["Понеділок", "Вівторок", "Середа", "Четвер", "П'ятниця", "Субота", "Неділя"],
  ro: ["Luni", "Marți", "Miercuri", "Joi", "Vineri", "Sâmbătă", "Duminică"],
  de: ["Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"],
  fr: ["lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"],
  es: ["lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"],
};

export const WEEKDAYS_SHORT: Readonly<Record<Locale, Seven>> = {
  en: ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"],
  ru: ["Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"],
  uk: ["Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Нд"],
  ro: ["Lu", "Ma", "Mi", "Jo", "Vi", "Sâ", "Du"],
  de: ["Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"],
  fr: ["lun", "mar", "mer", "jeu", "ven", "sam", "dim"],
  es: ["lun", "mar", "mié", "jue", "vie", "sáb", "dom"],
};

// ---- plurals ----

/**
 * One word form for a count. `forms` are the language's forms: singular and
 * plural, or for ru and uk the forms for one, few and many.
 */
const DAY_WORDS: Readonly<Record<Locale, readonly string[]>> = {
  en: ["day", "days"],
  ru: ["день", "дня", "дней"],
  uk: ["день", "дні", "днів"],
  ro: ["zi", "zile"],
  de: ["Tag", "Tage"],
  fr: ["jour", "jours"],
  es: ["día", "días"],
};

/** "day" in the form that goes with the count. */
export function dayWord(n: number, locale: Locale): string {
  return plural(n, locale, DAY_WORDS[locale]);
}

export function plural(count: number, locale: Locale, forms: readonly string[]): string {
  const [one, other, many = other] = forms;
  switch (locale) {
    case "ru":
    case "uk": {
      // A negative count takes the form of its magnitude ("-1 день").
      const n = Math.abs(count);
      const d = n % 10;
      const h = n % 100;
      if (d === 1 && h !== 11) return one;
      if (d >= 2 && d <= 4 && (h < 12 || h > 14)) return other;
      return many;
    }
    case "ro":
      return pluralRo(count, one, other);
    case "fr":
      return Math.abs(count) < 2 ? one : other;
    default:
      return count === 1 ? one : other;
  }
}

/**
 * Romanian: from 20 on, a whole count whose last two digits are not 01–19 is
 * followed by "de" ("20 de minute", but "101 minute").
 */
export function pluralRo(count: number, singular: string, pluralForm: string): string {
  if (count === 1) return singular;
  if (count === 0 || !Number.isInteger(count)) return pluralForm;
  const h = Math.abs(count) % 100;
  return h >= 1 && h <= 19 ? pluralForm : `de ${pluralForm}`;
}

// ---- dates ----

function localParts(instant: InstantInput): { y: number; m: number; d: number } {
  const date = toDate(instant);
  return { y: date.getFullYear(), m: date.getMonth(), d: date.getDate() };
}

function keyParts(key: string): { y: number; m: number; d: number } {
  const [y, m, d] = key.split("-").map(Number);
  return { y, m: m - 1, d };
}

/** Day and month: "3 March", "3. März", "3 de marzo". */
function phrase(day: number, month: string, locale: Locale): string {
  if (locale === "de") return `${day}. ${month}`;
  if (locale === "es") return `${day} de ${month}`;
  return `${day} ${month}`;
}

function withYear(dayMonth: string, year: number, locale: Locale): string {
  return locale === "es" ? `${dayMonth} de ${year}` : `${dayMonth} ${year}`;
}

export function formatDateShort(instant: InstantInput, locale: Locale = "en"): string {
  const { m, d } = localParts(instant);
  return phrase(d, MONTHS_FULL[locale][m], locale);
}

export function formatDateFull(instant: InstantInput, locale: Locale = "en"): string {
  const { y } = localParts(instant);
  return withYear(formatDateShort(instant, locale), y, locale);
}

/** A date without the year while it lies in the current year. */
export function formatDueDate(instant: InstantInput, locale: Locale = "en", now: InstantInput = Date.now()): string {
  return localParts(instant).y === localParts(now).y ? formatDateShort(instant, locale) : formatDateFull(instant, locale);
}

export function formatDayKeyShort(key: string, locale: Locale = "en"): string {
  const { m, d } = keyParts(key);
  return phrase(d, MONTHS_FULL[locale][m], locale);
}

export function formatDayKeyAbbr(key: string, locale: Locale = "en"): string {
  const { m, d } = keyParts(key);
  const abbr = MONTHS_ABBR[locale][m];
  return locale === "es" ? `${d} ${abbr}` : phrase(d, abbr, locale);
}

export function formatDayKeyLong(key: string, locale: Locale = "en"): string {
  const weekday = WEEKDAYS_FULL[locale][(dateFromKey(key).getDay() + 6) % 7];
  const dayMonth = formatDayKeyShort(key, locale);
  if (locale === "fr") return `${capitalise(weekday)} ${dayMonth}`;
  if (locale === "es") return `${capitalise(weekday)}, ${dayMonth}`;
  return `${weekday}, ${dayMonth}`;
}

export function formatMonthNom(monthIndex: number, locale: Locale = "en"): string {
  return MONTHS_STANDALONE[locale][monthIndex];
}

export function formatMonthAbbr(monthIndex: number, locale: Locale = "en"): string {
  if (locale === "fr") return capitalise(MONTHS_ABBR.fr[monthIndex]);
  return MONTHS_STANDALONE[locale][monthIndex].slice(0, 3);
}

export function weekdayShort(weekday: number, locale: Locale = "en"): string {
  return WEEKDAYS_SHORT[locale][weekday] ?? "";
}

// ---- greeting and relative time ----

const GREETINGS: Readonly<Record<Locale, readonly [morning: string, afternoon: string, evening: string, night: string]>> = {
  en: ["Good morning", "Good afternoon", "Good evening", "Good night"],
  ru: ["Доброе утро", "Добрый день", "Добрый вечер", "Доброй ночи"],
  uk: ["Доброго ранку", "Добрий день", "Добрий вечір", "Доброї ночі"],
  ro: ["Bună dimineața", "Bună ziua", "Bună seara", "Bună seara"],
  de: ["Guten Morgen", "Guten Tag", "Guten Abend", "Guten Abend"],
  fr: ["Bonjour", "Bonjour", "Bonsoir", "Bonsoir"],
  es: ["Buenos días", "Buenas tardes", "Buenas noches", "Buenas noches"],
};

/** By the plain local clock, not the logical day. */
export function greetingForNow(locale: Locale = "en"): string {
  const hour = new Date().getHours();
  const [morning, afternoon, evening, night] = GREETINGS[locale];
  if (hour >= 4 && hour <= 11) return morning;
  if (hour >= 12 && hour <= 17) return afternoon;
  if (hour >= 18 && hour <= 22) return evening;
  return night;
}

type Unit = "minute" | "hour" | "day";

const RELATIVE: Readonly<Record<Locale, { justNow: string; frame: (count: number, unit: string) => string; units: Record<Unit, readonly string[]> }>> = {
  en: {
    justNow: "just now",
    frame: (n, u) => `${n} ${u} ago`,
    units: { minute: ["minute", "minutes"], hour: ["hour", "hours"], day: ["day", "days"] },
  },
  ru: {
    justNow: "только что",
    frame: (n, u) => `${n} ${u} назад`,
    units: { minute: ["минуту", "минуты", "минут"], hour: ["час", "часа", "часов"], day: ["день", "дня", "дней"] },
  },
  uk: {
    justNow: "щойно",
    frame: (n, u) => `${n} ${u} тому`,
    units: { minute: ["хвилину", "хвилини", "хвилин"], hour: ["годину", "години", "годин"], day: ["день", "дні", "днів"] },
  },
  ro: {
    justNow: "chiar acum",
    frame: (n, u) => `acum ${n} ${u}`,
    units: { minute: ["minut", "minute"], hour: ["oră", "ore"], day: ["zi", "zile"] },
  },
  de: {
    justNow: "gerade eben",
    frame: (n, u) => `vor ${n} ${u}`,
    units: { minute: ["Minute", "Minuten"], hour: ["Stunde", "Stunden"], day: ["Tag", "Tagen"] },
  },
  fr: {
    justNow: "à l'instant",
    frame: (n, u) => `il y a ${n} ${u}`,
    units: { minute: ["minute", "minutes"], hour: ["heure", "heures"], day: ["jour", "jours"] },
  },
  es: {
    justNow: "ahora mismo",
    frame: (n, u) => `hace ${n} ${u}`,
    units: { minute: ["minuto", "minutos"], hour: ["hora", "horas"], day: ["día", "días"] },
  },
};

export function formatRelativeTime(instant: InstantInput, locale: Locale = "en", now: InstantInput = Date.now()): string {
  const t = RELATIVE[locale];
  const seconds = (instantMs(now) - instantMs(instant)) / 1000;
  // Future instants and unreadable ones read as "just now" too.
  if (Number.isNaN(seconds) || seconds < 60) return t.justNow;
  const say = (n: number, unit: Unit) => t.frame(n, plural(n, locale, t.units[unit]));
  const minutes = Math.floor(seconds / 60);
  if (minutes < 60) return say(minutes, "minute");
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return say(hours, "hour");
  return say(Math.floor(hours / 24), "day");
}

// ---- quest titles ----

const QUEST_TITLES: Readonly<
  Record<
    Locale,
    {
      task: readonly string[];
      closeTasks: (n: number, tasks: string) => string;
      earnXpWeek: (n: number) => string;
      earnXpDay: (n: number) => string;
      checkAllHabits: string;
      noOverdueWeek: string;
    }
  >
> = {
  en: {
    task: ["task", "tasks"],
    closeTasks: (n, t) => `Close ${n} ${t}`,
    earnXpWeek: (n) => `Earn ${n} XP this week`,
    earnXpDay: (n) => `Earn ${n} XP`,
    checkAllHabits: "Check off every habit",
    noOverdueWeek: "A week with no overdue items",
  },
  ru: {
    task: ["задачу", "задачи", "задач"],
    closeTasks: (n, t) => `Закрой ${n} ${t}`,
    earnXpWeek: (n) => `Заработай ${n} XP за неделю`,
    earnXpDay: (n) => `Заработай ${n} XP`,
    checkAllHabits: "Отметь все привычки",
    noOverdueWeek: "Неделя без просрочек",
  },
  uk: {
    task: ["завдання", "завдання", "завдань"],
    closeTasks: (n, t) => `Закрий ${n} ${t}`,
    earnXpWeek: (n) => `Зароби ${n} XP за тиждень`,
    earnXpDay: (n) => `Зароби ${n} XP`,
    checkAllHabits: "Познач усі звички",
    noOverdueWeek: "Тиждень без прострочень",
  },
  ro: {
    task: ["sarcină", "sarcini"],
    closeTasks: (n, t) => `Finalizează ${n} ${t}`,
    earnXpWeek: (n) => `Câștigă ${n} XP săptămâna asta`,
    earnXpDay: (n) => `Câștigă ${n} XP`,
    checkAllHabits: "Bifează toate obiceiurile",
    noOverdueWeek: "O săptămână fără restanțe",
  },
  de: {
    task: ["Aufgabe", "Aufgaben"],
    closeTasks: (n, t) => `Erledige ${n} ${t}`,
    earnXpWeek: (n) => `Sammle diese Woche ${n} XP`,
    earnXpDay: (n) => `Sammle ${n} XP`,
    checkAllHabits: "Hake alle Gewohnheiten ab",
    noOverdueWeek: "Eine Woche ohne Überfälliges",
  },
  fr: {
    task: ["tâche", "tâches"],
    closeTasks: (n, t) => `Termine ${n} ${t}`,
    earnXpWeek: (n) => `Gagne ${n} XP cette semaine`,
    earnXpDay: (n) => `Gagne ${n} XP`,
    checkAllHabits: "Coche toutes tes habitudes",
    noOverdueWeek: "Une semaine sans retard",
  },
  es: {
    task: ["tarea", "tareas"],
    closeTasks: (n, t) => `Completa ${n} ${t}`,
    earnXpWeek: (n) => `Gana ${n} XP esta semana`,
    earnXpDay: (n) => `Gana ${n} XP`,
    checkAllHabits: "Marca todos tus hábitos",
    noOverdueWeek: "Una semana sin atrasos",
  },
};

/** The title a quest shows in a language; quests of other kinds keep their stored title. */
export function questTitle(quest: Pick<Quest, "kind" | "target" | "scope" | "title">, locale: Locale = "en"): string {
  const t = QUEST_TITLES[locale];
  switch (quest.kind) {
    case "closeTasks":
      return t.closeTasks(quest.target, plural(quest.target, locale, t.task));
    case "earnXp":
      return quest.scope === "weekly" ? t.earnXpWeek(quest.target) : t.earnXpDay(quest.target);
    case "checkAllHabits":
      return t.checkAllHabits;
    case "noOverdueWeek":
      return t.noOverdueWeek;
    default:
      return quest.title;
  }
}
