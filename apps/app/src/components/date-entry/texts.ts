// Texts of the date entry widgets.
import type { Locale } from "@/lib/languages";

export type DateFieldText = { dateTime: string; date: string; time: string; optional: string; clear: string; today: string; done: string };

export const DATE_FIELD_TEXT: Readonly<Record<Locale, DateFieldText>> = {
  en: { dateTime: "Date and time", date: "Date", time: "Time", optional: "optional", clear: "Clear", today: "Today", done: "Done" },
  ru: { dateTime: "Дата и время", date: "Дата", time: "Время", optional: "не обязательно", clear: "Очистить", today: "Сегодня", done: "Готово" },
  uk: { dateTime: "Дата й час", date: "Дата", time: "Час", optional: "необов'язково", clear: "Очистити", today: "Сьогодні", done: "Готово" },
  ro: { dateTime: "Data și ora", date: "Data", time: "Ora", optional: "opțional", clear: "Golește", today: "Azi", done: "Gata" },
  de: { dateTime: "Datum und Uhrzeit", date: "Datum", time: "Uhrzeit", optional: "optional", clear: "Leeren", today: "Heute", done: "Fertig" },
  fr: { dateTime: "Date et heure", date: "Date", time: "Heure", optional: "facultatif", clear: "Effacer", today: "Aujourd'hui", done: "OK" },
  es: { dateTime: "Fecha y hora", date: "Fecha", time: "Hora", optional: "opcional", clear: "Borrar", today: "Hoy", done: "Listo" },
};

export type CalendarText = {
  prevMonth: string;
  nextMonth: string;
  prevYear: string;
  nextYear: string;
  prevYears: string;
  nextYears: string;
  pickMonth: string;
  pickYear: string;
  typeDate: string;
  placeholder: string;
  noSuchDate: string;
};

export const MONTH_CALENDAR_TEXT: Readonly<Record<Locale, CalendarText>> = {
  en: {
    prevMonth: "Previous month",
    nextMonth: "Next month",
    prevYear: "Previous year",
    nextYear: "Next year",
    prevYears: "Previous years",
    nextYears: "Next years",
    pickMonth: "Choose month",
    pickYear: "Choose year",
    typeDate: "Date, DD.MM.YYYY",
    placeholder: "DD.MM.YYYY",
    noSuchDate: "This date does not exist",
  },
  ru: {
    prevMonth: "Предыдущий месяц",
    nextMonth: "Следующий месяц",
    prevYear: "Предыдущий год",
    nextYear: "Следующий год",
    prevYears: "Предыдущие годы",
    nextYears: "Следующие годы",
    pickMonth: "Выбрать месяц",
    pickYear: "Выбрать год",
    typeDate: "Дата, ДД.ММ.ГГГГ",
    placeholder: "ДД.ММ.ГГГГ",
    noSuchDate: "Такой даты нет",
  },
  uk: {
    prevMonth: "Попередній місяць",
    nextMonth: "Наступний місяць",
    prevYear: "Попередній рік",
    nextYear: "Наступний рік",
    prevYears: "Попередні роки",
    nextYears: "Наступні роки",
    pickMonth: "Обрати місяць",
    pickYear: "Обрати рік",
    typeDate: "Дата, ДД.ММ.РРРР",
    placeholder: "ДД.ММ.РРРР",
    noSuchDate: "Такої дати не існує",
  },
  ro: {
    prevMonth: "Luna precedentă",
    nextMonth: "Luna următoare",
    prevYear: "Anul precedent",
    nextYear: "Anul următor",
    prevYears: "Anii precedenți",
    nextYears: "Anii următori",
    pickMonth: "Alege luna",
    pickYear: "Alege anul",
    typeDate: "Dată, ZZ.LL.AAAA",
    placeholder: "ZZ.LL.AAAA",
    noSuchDate: "Această dată nu există",
  },
  de: {
    prevMonth: "Vorheriger Monat",
    nextMonth: "Nächster Monat",
    prevYear: "Vorheriges Jahr",
    nextYear: "Nächstes Jahr",
    prevYears: "Vorherige Jahre",
    nextYears: "Nächste Jahre",
    pickMonth: "Monat wählen",
    pickYear: "Jahr wählen",
    typeDate: "Datum, TT.MM.JJJJ",
    placeholder: "TT.MM.JJJJ",
    noSuchDate: "Dieses Datum gibt es nicht",
  },
  fr: {
    prevMonth: "Mois précédent",
    nextMonth: "Mois suivant",
    prevYear: "Année précédente",
    nextYear: "Année suivante",
    prevYears: "Années précédentes",
    nextYears: "Années suivantes",
    pickMonth: "Choisir le mois",
    pickYear: "Choisir l'année",
    typeDate: "Date, JJ.MM.AAAA",
    placeholder: "JJ.MM.AAAA",
    noSuchDate: "Cette date n'existe pas",
  },
  es: {
    prevMonth: "Mes anterior",
    nextMonth: "Mes siguiente",
    prevYear: "Año anterior",
    nextYear: "Año siguiente",
    prevYears: "Años anteriores",
    nextYears: "Años siguientes",
    pickMonth: "Elegir mes",
    pickYear: "Elegir año",
    typeDate: "Fecha, DD.MM.AAAA",
    placeholder: "DD.MM.AAAA",
    noSuchDate: "Esta fecha no existe",
  },
};

export const DEADLINE_FIELD_TEXT: Readonly<Record<Locale, { date: string; pick: string }>> = {
  en: { date: "Date", pick: "Pick a date, or choose No deadline, to save" },
  ru: { date: "Дата", pick: "Выбери дату или «Без дедлайна», чтобы сохранить" },
  uk: { date: "Дата", pick: "Обери дату або «Без дедлайну», щоб зберегти" },
  ro: { date: "Data", pick: 'Alege o dată sau "Fără termen", ca să salvezi' },
  de: { date: "Datum", pick: "Wähle ein Datum oder »Ohne Frist«, um zu speichern" },
  fr: { date: "Date", pick: "Choisis une date ou « Sans échéance » pour enregistrer" },
  es: { date: "Fecha", pick: "Elige una fecha o «Sin fecha límite» para guardar" },
};
