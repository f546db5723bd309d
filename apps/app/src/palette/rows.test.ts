import { describe, expect, it } from "vitest";

import { LOCALES, type Locale } from "@/lib/languages";

import { buildRows, type PaletteInput } from "./rows";
import { createText } from "./texts";

type T = PaletteInput["tasks"][number];
const task = (id: string, title: string, more: Partial<T> = {}): T => ({ id, title, status: "open", parentTaskId: null, deadline: null, difficulty: "medium", xp: 20, ...more });

const base: PaletteInput = { text: "", locale: "en", mac: false, todayKey: "2026-03-10", dayStartHour: 4, tasks: [], habits: [], goals: [] };
const rows = (over: Partial<PaletteInput>) => buildRows({ ...base, ...over });

describe("palette rows", () => {
  it("an empty text lists the twelve actions and no create row", () => {
    const r = rows({ tasks: [task("1", "Write")] });
    expect(r.map((x) => x.title)).toEqual([
      "Go to Today",
      "Go to Tasks",
      "Go to Schedule",
      "Go to Habits",
      "Go to Goals",
      "Go to Rewards",
      "Go to Stats",
      "Go to Agent",
      "Go to Archive",
      "Go to Settings",
      "New task",
      "Keyboard shortcuts",
    ]);
    expect(r.find((x) => x.key === "a-/tasks")?.hint).toBe("G K");
    expect(r.find((x) => x.key === "a-/archive")?.hint).toBeUndefined();
    expect(r.find((x) => x.key === "a-shortcuts")?.hint).toBe("?");
  });

  it("searches the trimmed lower-cased text and creates with the text as typed", () => {
    const r = rows({ text: "  Report ", tasks: [task("1", "Write the report")] });
    expect(r.map((x) => x.key)).toEqual(["t-1", "a-create"]);
    expect(r[1]).toMatchObject({ title: 'Create task "Report"', shortcut: "Ctrl+Enter", run: { kind: "create", title: "Report" } });
    expect(rows({ text: "go", mac: true }).filter((x) => x.key.startsWith("a-/"))).toHaveLength(10);
    expect(rows({ text: "x", mac: true }).at(-1)!.shortcut).toBe("⌘Return");
  });

  it("keeps five tasks, open before done; skips archived tasks, subtasks, archived habits and goals", () => {
    const tasks = [
      task("d", "run done", { status: "done" }),
      ...["a", "b", "c", "e", "f", "g"].map((id) => task(id, `run ${id}`)),
      task("x", "run old", { status: "archived" }),
      task("s", "run sub", { parentTaskId: "a" }),
    ];
    const habits = [
      { id: "h1", title: "Run daily", isArchived: false, currentStreak: 3 },
      { id: "h2", title: "Run old", isArchived: true, currentStreak: 0 },
    ];
    const goals = [
      { id: "g1", title: "Run a marathon", status: "active" as const },
      { id: "g2", title: "Run archived", status: "archived" as const },
    ];
    const r = rows({ text: "run", tasks, habits, goals });
    expect(r.filter((x) => x.group === "tasks").map((x) => x.key)).toEqual(["t-a", "t-b", "t-c", "t-e", "t-f"]);
    expect(r.filter((x) => x.group === "habitsGoals").map((x) => [x.key, x.meta])).toEqual([
      ["h-h1", "Habit · 3-day streak"],
      ["g-g1", "Goal"],
    ]);
    const one = rows({ text: "run done", tasks });
    expect(one[0]).toMatchObject({ key: "t-d", meta: "Done", xp: undefined, due: undefined, task: { done: true } });
  });

  it.each<[string, string | null, T["status"], { text: string; overdue: boolean } | undefined]>([
    ["yesterday", "2026-03-09T12:00:00", "open", { text: "Overdue 1 day", overdue: true }],
    ["three days ago", "2026-03-07T12:00:00", "open", { text: "Overdue 3 days", overdue: true }],
    ["today", "2026-03-10T23:00:00", "open", { text: "Today", overdue: false }],
    ["02:00 the next morning is still today (day starts at 4)", "2026-03-11T02:00:00", "open", { text: "Today", overdue: false }],
    ["tomorrow", "2026-03-11T12:00:00", "open", undefined],
    ["done yesterday", "2026-03-09T12:00:00", "done", undefined],
  ])("due %s", (_n, deadline, status, due) => {
    const deadlineIso = deadline === null ? null : new Date(deadline).toISOString();
    expect(rows({ text: "t", tasks: [task("1", "t", { deadline: deadlineIso, status })] })[0].due).toEqual(due);
  });

  it.each<[Locale, string]>([
    ["en", 'Create task "Buy milk"'],
    ["ru", 'Создать задачу "Buy milk"'],
    ["uk", 'Створити завдання "Buy milk"'],
    ["ro", 'Creează sarcina "Buy milk"'],
    ["de", "Aufgabe »Buy milk« erstellen"],
    ["fr", "Créer la tâche « Buy milk »"],
    ["es", "Crear la tarea «Buy milk»"],
  ])("create text in %s", (locale, text) => {
    expect(createText("Buy milk", locale)).toBe(text);
    expect(rows({ text: " Buy milk ", locale }).at(-1)!.title).toBe(text);
  });

  it("every language names the overdue days in its own plural", () => {
    const titles = LOCALES.map((locale) => rows({ text: "t", locale, tasks: [task("1", "t", { deadline: new Date("2026-03-05T12:00:00").toISOString() })] })[0].due!.text);
    expect(titles).toEqual([
      "Overdue 5 days",
      "Просрочено на 5 дней",
      "Прострочено на 5 днів",
      "Restantă de 5 zile",
      "5 Tage überfällig",
      "En retard de 5 jours",
      "Vencida hace 5 días",
    ]);
  });
});
