// The palette's rows for a typed text: matching tasks, habits and goals, the
// commands, and the offer to create a task. Pure: the palette draws and runs
// what this returns.
import { goShortcutText, shortcutText } from "@/commands/bindings";
import { commandById, commandTitle } from "@/commands/registry";
import { screensIn } from "@/commands/screens";
import { DIFFICULTY_LABELS } from "@/lib/domain";
import { dayKeyOf, daysBetweenKeys } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { dayWord } from "@/lib/texts";
import type { Goal, Habit, Task } from "@/types/records";

import { createText, overdueText, PALETTE_TEXT, streakText } from "./texts";

export const GROUP_LIMIT = 5;

export type RowRun = { kind: "go"; path: string } | { kind: "help" } | { kind: "create"; title: string };

export type PaletteRow = {
  key: string;
  group: "tasks" | "habitsGoals" | "actions";
  title: string;
  meta?: string;
  due?: { text: string; overdue: boolean };
  xp?: number;
  task?: { done: boolean };
  symbol?: string;
  hint?: string;
  shortcut?: string;
  /** Highlight the first occurrence of the needle in the title. */
  highlight: boolean;
  run: RowRun;
};

export type PaletteInput = {
  text: string;
  locale: Locale;
  mac: boolean;
  todayKey: string;
  dayStartHour: number;
  tasks: readonly Pick<Task, "id" | "title" | "status" | "parentTaskId" | "deadline" | "difficulty" | "xp">[];
  habits: readonly Pick<Habit, "id" | "title" | "isArchived" | "currentStreak">[];
  goals: readonly Pick<Goal, "id" | "title" | "status">[];
};

function dueOf(task: PaletteInput["tasks"][number], input: PaletteInput): PaletteRow["due"] {
  if (!task.deadline || task.status !== "open") return undefined;
  const d = daysBetweenKeys(input.todayKey, dayKeyOf(task.deadline, input.dayStartHour));
  if (d === 0) return { text: PALETTE_TEXT[input.locale].today, overdue: false };
  if (d > 0) return undefined;
  return { text: overdueText(-d, input.locale, dayWord(-d, input.locale)), overdue: true };
}

export function buildRows(input: PaletteInput): PaletteRow[] {
  const { locale } = input;
  const t = PALETTE_TEXT[locale];
  const trimmed = input.text.trim();
  const needle = trimmed.toLowerCase();
  const matches = (title: string) => title.toLowerCase().includes(needle);
  const rows: PaletteRow[] = [];

  if (needle) {
    // Open before done, otherwise store order; the scan stops once five open
    // tasks are found, as done ones could no longer make the list.
    const open: PaletteInput["tasks"][number][] = [];
    const done: PaletteInput["tasks"][number][] = [];
    for (const x of input.tasks) {
      if (x.status === "archived" || x.parentTaskId || !matches(x.title)) continue;
      if (x.status !== "done") {
        open.push(x);
        if (open.length === GROUP_LIMIT) break;
      } else if (done.length < GROUP_LIMIT) done.push(x);
    }
    for (const x of [...open, ...done].slice(0, GROUP_LIMIT)) {
      const done = x.status === "done";
      rows.push({
        key: `t-${x.id}`,
        group: "tasks",
        title: x.title,
        meta: done ? t.done : DIFFICULTY_LABELS[locale][x.difficulty],
        due: dueOf(x, input),
        xp: done ? undefined : x.xp,
        task: { done },
        highlight: true,
        run: { kind: "go", path: `/tasks/${x.id}` },
      });
    }
    const habits: PaletteRow[] = input.habits
      .filter((h) => !h.isArchived && matches(h.title))
      .map((h) => ({
        key: `h-${h.id}`,
        group: "habitsGoals",
        title: h.title,
        meta: h.currentStreak > 0 ? `${t.habit} · ${streakText(h.currentStreak, locale, dayWord(h.currentStreak, locale))}` : t.habit,
        symbol: "autorenew",
        highlight: true,
        run: { kind: "go", path: `/habits/${h.id}` },
      }));
    const goals: PaletteRow[] = input.goals
      .filter((g) => g.status !== "archived" && matches(g.title))
      .map((g) => ({ key: `g-${g.id}`, group: "habitsGoals", title: g.title, meta: t.goal, symbol: "my_location", highlight: true, run: { kind: "go", path: `/goals/${g.id}` } }));
    rows.push(...[...habits, ...goals].slice(0, GROUP_LIMIT));
  }

  // Go rows in the sidebar's order (its list, the archive, its foot but the
  // profile), then the task form, then the shortcut help.
  const screens = [...screensIn("main"), ...screensIn("more"), ...screensIn("bottom")];
  for (const screen of screens) {
    const c = commandById(screen.go ?? `go${screen.id[0].toUpperCase()}${screen.id.slice(1)}`);
    if (!c?.palette) continue;
    const title = commandTitle(c, locale);
    if (matches(title))
      rows.push({
        key: `a-${screen.href}`,
        group: "actions",
        title,
        symbol: c.icon,
        hint: goShortcutText(screen.href, input.mac, input.locale),
        highlight: false,
        run: { kind: "go", path: screen.href },
      });
  }
  const newTask = commandById("newTask")!;
  if (matches(commandTitle(newTask, locale)))
    rows.push({ key: "a-new", group: "actions", title: commandTitle(newTask, locale), symbol: newTask.icon, highlight: false, run: { kind: "go", path: "/tasks/new" } });
  const help = commandById("help")!;
  if (matches(commandTitle(help, locale)))
    rows.push({
      key: "a-shortcuts",
      group: "actions",
      title: commandTitle(help, locale),
      symbol: help.icon,
      hint: shortcutText("help", input.mac, input.locale),
      highlight: false,
      run: { kind: "help" },
    });
  if (trimmed) {
    rows.push({
      key: "a-create",
      group: "actions",
      title: createText(trimmed, locale),
      symbol: "add_circle",
      shortcut: shortcutText("paletteCreate", input.mac, input.locale),
      highlight: false,
      run: { kind: "create", title: trimmed },
    });
  }
  return rows;
}
