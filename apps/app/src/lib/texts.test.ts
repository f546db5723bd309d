import { afterEach, describe, expect, it, vi } from "vitest";
import { LOCALES, type Locale } from "@/lib/languages";
import {
  formatDateFull,
  formatDateShort,
  formatDayKeyAbbr,
  formatDayKeyLong,
  formatDayKeyShort,
  formatDueDate,
  formatMonthAbbr,
  formatMonthNom,
  formatRelativeTime,
  greetingForNow,
  plural,
  pluralRo,
  questTitle,
  weekdayShort,
} from "@/lib/texts";

const RU = ["one", "few", "many"] as const;
const TWO = ["sg", "pl"] as const;

describe("plural", () => {
  const counts = [0, 1, 2, 5, 11, 12, 14, 21, 22, 25, 101, 111, 1.5, -1];
  it.each<[Locale, readonly string[], string[]]>([
    ["ru", RU, ["many", "one", "few", "many", "many", "many", "many", "one", "few", "many", "one", "many", "many", "one"]],
    ["uk", RU, ["many", "one", "few", "many", "many", "many", "many", "one", "few", "many", "one", "many", "many", "one"]],
    ["fr", TWO, ["sg", "sg", "pl", "pl", "pl", "pl", "pl", "pl", "pl", "pl", "pl", "pl", "sg", "sg"]],
    ["en", TWO, ["pl", "sg", "pl", "pl", "pl", "pl", "pl", "pl", "pl", "pl", "pl", "pl", "pl", "pl"]],
    ["de", TWO, ["pl", "sg", "pl", "pl", "pl", "pl", "pl", "pl", "pl", "pl", "pl", "pl", "pl", "pl"]],
    ["es", TWO, ["pl", "sg", "pl", "pl", "pl", "pl", "pl", "pl", "pl", "pl", "pl", "pl", "pl", "pl"]],
    ["ro", TWO, ["pl", "sg", "pl", "pl", "pl", "pl", "pl", "de pl", "de pl", "de pl", "pl", "pl", "pl", "pl"]],
  ])("%s over 0, 1, 2, 5, 11, 12, 14, 21, 22, 25, 101, 111, 1.5, -1", (locale, forms, want) => {
    expect(counts.map((n) => plural(n, locale, forms))).toEqual(want);
  });

  it("writes 'de' in Romanian only from 20 on outside 01–19", () => {
    const table: [number, string][] = [
      [1, "minut"],
      [0, "minute"],
      [2, "minute"],
      [19, "minute"],
      [101, "minute"],
      [119, "minute"],
      [2.5, "minute"],
      [20, "de minute"],
      [100, "de minute"],
      [120, "de minute"],
      [1000, "de minute"],
      [-20, "de minute"],
    ];
    for (const [n, want] of table) expect(pluralRo(n, "minut", "minute"), String(n)).toBe(want);
  });
});

describe("quest titles", () => {
  const q = (kind: "closeTasks" | "earnXp" | "checkAllHabits" | "noOverdueWeek" | "custom", target: number, scope: "daily" | "weekly" = "daily") => ({
    kind,
    target,
    scope,
    title: "Stored title",
  });

  it.each<[Locale, string, string, string, string, string, string]>([
    ["en", "Close 1 task", "Close 5 tasks", "Earn 300 XP this week", "Earn 50 XP", "Check off every habit", "A week with no overdue items"],
    ["ru", "Закрой 1 задачу", "Закрой 5 задач", "Заработай 300 XP за неделю", "Заработай 50 XP", "Отметь все привычки", "Неделя без просрочек"],
    ["uk", "Закрий 1 завдання", "Закрий 5 завдань", "Зароби 300 XP за тиждень", "Зароби 50 XP", "Познач усі звички", "Тиждень без прострочень"],
    ["ro", "Finalizează 1 sarcină", "Finalizează 5 sarcini", "Câștigă 300 XP săptămâna asta", "Câștigă 50 XP", "Bifează toate obiceiurile", "O săptămână fără restanțe"],
    ["de", "Erledige 1 Aufgabe", "Erledige 5 Aufgaben", "Sammle diese Woche 300 XP", "Sammle 50 XP", "Hake alle Gewohnheiten ab", "Eine Woche ohne Überfälliges"],
    ["fr", "Termine 1 tâche", "Termine 5 tâches", "Gagne 300 XP cette semaine", "Gagne 50 XP", "Coche toutes tes habitudes", "Une semaine sans retard"],
    ["es", "Completa 1 tarea", "Completa 5 tareas", "Gana 300 XP esta semana", "Gana 50 XP", "Marca todos tus hábitos", "Una semana sin atrasos"],
  ])("%s", (locale, close1, close5, xpWeek, xpDay, habits, overdue) => {
    expect(questTitle(q("closeTasks", 1), locale)).toBe(close1);
    expect(questTitle(q("closeTasks", 5), locale)).toBe(close5);
    expect(questTitle(q("earnXp", 300, "weekly"), locale)).toBe(xpWeek);
    expect(questTitle(q("earnXp", 50, "daily"), locale)).toBe(xpDay);
    expect(questTitle(q("checkAllHabits", 1), locale)).toBe(habits);
    expect(questTitle(q("noOverdueWeek", 1, "weekly"), locale)).toBe(overdue);
    expect(questTitle(q("custom", 3), locale)).toBe("Stored title");
  });

  it("picks the task form for the count", () => {
    expect(questTitle(q("closeTasks", 2), "ru")).toBe("Закрой 2 задачи");
    expect(questTitle(q("closeTasks", 21), "ro")).toBe("Finalizează 21 de sarcini");
    expect(questTitle(q("closeTasks", 3))).toBe("Close 3 tasks");
  });
});

describe("dates", () => {
  const march3 = new Date(2025, 2, 3, 15, 0);

  it("writes day-and-month phrases per language", () => {
    const want: Record<Locale, [string, string, string, string]> = {
      en: ["3 March", "3 March 2025", "3 Mar", "Monday, 3 March"],
      ru: ["3 марта", "3 марта 2025", "3 мар", "Понедельник, 3 марта"],
      uk: ["3 березня", "3 березня 2025", "3 бер", "Понеділок, 3 березня"],
      ro: ["3 martie", "3 martie 2025", "3 mar", "Luni, 3 martie"],
      de: ["3. März", "3. März 2025", "3. März", "Montag, 3. März"],
      fr: ["3 mars", "3 mars 2025", "3 mars", "Lundi 3 mars"],
      es: ["3 de marzo", "3 de marzo de 2025", "3 mar", "Lunes, 3 de marzo"],
    };
    for (const locale of LOCALES) {
      const [short, full, abbr, long] = want[locale];
      expect(formatDateShort(march3, locale)).toBe(short);
      expect(formatDayKeyShort("2025-03-03", locale)).toBe(short);
      expect(formatDateFull(march3, locale)).toBe(full);
      expect(formatDayKeyAbbr("2025-03-03", locale)).toBe(abbr);
      expect(formatDayKeyLong("2025-03-03", locale)).toBe(long);
    }
    expect(formatDayKeyAbbr("2025-09-14", "de")).toBe("14. Sept.");
    expect(formatDateShort(march3)).toBe("3 March");
  });

  it("shows the year of a due date only outside the current year", () => {
    const now = new Date(2025, 5, 1, 12, 0);
    expect(formatDueDate(march3, "en", now)).toBe("3 March");
    expect(formatDueDate(new Date(2026, 2, 3, 12, 0), "en", now)).toBe("3 March 2026");
    expect(formatDueDate(march3.toISOString(), "es", now.getTime())).toBe("3 de marzo");
  });

  it("names months and weekdays", () => {
    expect(formatMonthNom(0, "ru")).toBe("Январь");
    expect(formatMonthNom(1, "fr")).toBe("Février");
    expect(formatMonthNom(0, "es")).toBe("Enero");
    expect(formatMonthNom(0, "ro")).toBe("Ianuarie");
    expect(formatMonthNom(2, "de")).toBe("März");
    expect(formatMonthAbbr(0, "en")).toBe("Jan");
    expect(formatMonthAbbr(2, "de")).toBe("Mär");
    expect([0, 1, 2].map((m) => formatMonthAbbr(m, "fr"))).toEqual(["Janv.", "Févr.", "Mars"]);
    expect(formatMonthAbbr(4, "uk")).toBe("Тра");
    expect(weekdayShort(6, "uk")).toBe("Нд");
    expect(weekdayShort(2, "es")).toBe("mié");
    expect(weekdayShort(7, "en")).toBe("");
    expect(weekdayShort(-1, "en")).toBe("");
  });
});

describe("greeting and relative time", () => {
  afterEach(() => vi.useRealTimers());

  it("greets by the plain local clock", () => {
    vi.useFakeTimers();
    const at = (h: number, m: number) => vi.setSystemTime(new Date(2025, 0, 1, h, m));
    const cases: [number, number, string][] = [
      [3, 59, "Good night"],
      [4, 0, "Good morning"],
      [11, 59, "Good morning"],
      [12, 0, "Good afternoon"],
      [17, 59, "Good afternoon"],
      [18, 0, "Good evening"],
      [22, 59, "Good evening"],
      [23, 0, "Good night"],
    ];
    for (const [h, m, want] of cases) {
      at(h, m);
      expect(greetingForNow(), `${h}:${m}`).toBe(want);
    }
    at(20, 0);
    expect(greetingForNow("ro")).toBe("Bună seara");
    expect(greetingForNow("fr")).toBe("Bonsoir");
  });

  it("tells how long ago", () => {
    const now = Date.UTC(2025, 0, 10, 12, 0, 0);
    const ago = (ms: number) => now - ms;
    const cases: [number, Locale, string][] = [
      [59_000, "en", "just now"],
      [-3_600_000, "en", "just now"],
      [61_000, "en", "1 minute ago"],
      [90 * 60_000, "en", "1 hour ago"],
      [47 * 3_600_000, "en", "1 day ago"],
      [2 * 86_400_000, "de", "vor 2 Tagen"],
      [5 * 60_000, "en", "5 minutes ago"],
      [20 * 60_000, "ro", "acum 20 de minute"],
      [3 * 3_600_000, "ru", "3 часа назад"],
      [21 * 60_000, "uk", "21 хвилину тому"],
      [3 * 3_600_000, "fr", "il y a 3 heures"],
      [86_400_000, "es", "hace 1 día"],
    ];
    for (const [ms, locale, want] of cases) expect(formatRelativeTime(ago(ms), locale, now)).toBe(want);
    expect(formatRelativeTime("garbage", "ru", now)).toBe("только что");
  });
});
