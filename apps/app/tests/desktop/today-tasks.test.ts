// The today screen and the task screens in the real program on its encrypted
// database: quick add, the completion flow with its quality question, Undo
// and the close chain stage → plan → goal, task creation, and everything read
// back after a restart. Screenshots of each screen in light and dark, at
// 1100×720 and 1440×900, empty, seeded and heavy, go to test-output/desktop.
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { addDaysKey, endOfLogicalDay, todayKey } from "@/lib/day";
import type { LedgerEntry, Task } from "@/types/records";

import { heavyPlannerText } from "../support/heavy-planner";
import { realisticPlanner, SEED } from "../support/seed";
import { startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";

const outDir = fileURLToPath(new URL("../../test-output/desktop/today-tasks/", import.meta.url));
const ENTER = "\uE007";
const SIZES = [
  { name: "1100x720", width: 1100, height: 720 },
  { name: "1440x900", width: 1440, height: 900 },
] as const;

type Exported = {
  tasks: Task[];
  ledger: LedgerEntry[];
  goals: { id: string; status: string; bonusXp: number }[];
  plans: { id: string; status: string; bonusXp: number }[];
  stages: { id: string; status: string; bonusXp: number }[];
};

class Driven {
  app!: ProgramSession;
  readonly dataDir: string;
  constructor(
    readonly home: string,
    readonly dark: boolean,
  ) {
    this.dataDir = path.join(home, "com.hestrovale.morvanith", "morvanith");
  }

  async start(): Promise<void> {
    this.app = await startProgram({ xdgDataHome: this.home, env: this.dark ? { GTK_THEME: "Adwaita:dark" } : { GTK_THEME: "Adwaita" } });
    await this.app.waitFor("return !!window.__MORVANITH_AUTOMATION__", [], 30_000);
    await passWelcome(this.app);
  }

  async restart(): Promise<void> {
    await this.app.close();
    await this.start();
  }

  /** Starts a hook in the page and polls for its result: the heavy import may outlast the driver's script timeout. */
  async hook<T>(name: string, ...args: unknown[]): Promise<T> {
    await this.app.executeSync(
      `const [name, ...rest] = arguments; window.__hook = undefined;
       window.__MORVANITH_AUTOMATION__[name](...rest).then((value) => (window.__hook = { ok: true, value }), (e) => (window.__hook = { ok: false, error: String(e) }));`,
      [name, ...args],
    );
    const reply = await this.app.waitFor<{ ok: boolean; value?: T; error?: string }>("return window.__hook", [], 300_000);
    if (!reply.ok) throw new Error(`${name}: ${reply.error}`);
    return reply.value as T;
  }

  async importText(text: string, name: string): Promise<void> {
    mkdirSync(this.dataDir, { recursive: true });
    const file = path.join(this.dataDir, `${name}.json`);
    writeFileSync(file, text);
    const r = await this.hook<{ result: string }>("importFromPath", file);
    expect(r.result).toBe("ok");
  }

  async exported(): Promise<Exported> {
    const file = path.join(this.dataDir, "export.json");
    await this.hook("exportToPath", file);
    return JSON.parse(readFileSync(file, "utf8")) as Exported;
  }

  async go(route: string, ready: string): Promise<void> {
    // The router's own navigation, as a link press would do it.
    await this.app.executeSync(
      `history.pushState({ idx: (history.state?.idx ?? 0) + 1 }, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate", { state: history.state }));`,
      [route],
    );
    await this.app.waitFor(`return !!document.querySelector(arguments[0])`, [ready], 15_000);
  }

  click(selector: string): Promise<void> {
    return this.app.clickWhenShown(selector);
  }

  async type(selector: string, text: string, enter = false): Promise<void> {
    await this.app.waitFor(`const el = document.querySelector(arguments[0]); if (!el) return false; el.focus(); return document.activeElement === el;`, [selector], 10_000);
    const actions: unknown[] = [];
    for (const ch of text + (enter ? ENTER : "")) actions.push({ type: "keyDown", value: ch }, { type: "keyUp", value: ch });
    await this.app.performActions([{ type: "key", id: "keyboard", actions }]);
  }

  toast(): Promise<string> {
    return this.app.waitFor<string>(`const t = document.querySelector('[role="status"]'); return t ? t.textContent : false;`, [], 10_000);
  }

  async sized(width: number, height: number): Promise<void> {
    await this.app.setWindowRect({ width, height });
    await this.app.waitFor(`return Math.abs(innerWidth - arguments[0]) < 4`, [width], 5_000).catch(() => undefined);
  }

  async shot(name: string): Promise<void> {
    await this.app
      .waitFor(
        `return document.getAnimations().every((a) => a.playState !== "running") && [...document.querySelectorAll('[role="dialog"]')].every((el) => { for (let e = el; e; e = e.parentElement) if (getComputedStyle(e).opacity !== "1") return false; return true; })`,
        [],
        3_000,
      )
      .catch(() => undefined);
    // The dialogs' entrance is driven from script, not by the animations the page lists.
    await new Promise((r) => setTimeout(r, 400));
    mkdirSync(outDir, { recursive: true });
    writeFileSync(path.join(outDir, `${name}-${this.dark ? "dark" : "light"}.png`), await this.app.screenshot());
  }

  async shots(name: string): Promise<void> {
    // A toast left over from the step before would cover the corner of every picture.
    await this.app.waitFor(`return !document.querySelector('[role="status"]')`, [], 6_000).catch(() => undefined);
    for (const size of SIZES) {
      await this.sized(size.width, size.height);
      await this.shot(`${name}-${size.name}`);
    }
  }
}

const homes: string[] = [];
function newHome(): string {
  const home = mkdtempSync(path.join(tmpdir(), "morvanith-today-"));
  homes.push(home);
  return home;
}

afterAll(() => {
  for (const h of homes) rmSync(h, { recursive: true, force: true, maxRetries: 10 });
});

/** The seed with the marathon plan down to its last stage and that stage's last task, 30 XP held for it. */
function lastStageOfPlan() {
  const doc = realisticPlanner();
  const finalTask = {
    ...doc.tasks.find((t) => t.id === SEED.tasks.shoes)!,
    id: "task-race",
    title: "Run the race",
    stageId: SEED.stages.taper,
    difficulty: "easy" as const,
    xp: 20,
  };
  doc.stages = doc.stages.map((s) => (s.id === SEED.stages.taper ? { ...s, status: "active" as const, bonusXp: 15 } : { ...s, status: "completed" as const }));
  doc.tasks = doc.tasks.map((t) => (t.stageId && t.status === "open" ? { ...t, status: "done" as const, completedAt: t.createdAt } : t));
  doc.tasks.push({ ...finalTask, deadline: endOfLogicalDay(todayKey(4), 4) });
  doc.ledger.push({
    ...doc.ledger[0],
    id: "led-held-taper",
    sourceType: "task",
    sourceId: "task-taper-done",
    xpDelta: 30,
    coinDelta: 0,
    status: "held",
    note: `stage:${SEED.stages.taper}`,
  });
  return doc;
}

describe.each([false, true])("today and task screens (dark %s)", (dark) => {
  const d = new Driven(newHome(), dark);

  beforeAll(async () => {
    await d.start();
  }, 120_000);

  afterAll(async () => {
    await d.app?.close();
  });

  it("shows the empty planner and quick-adds to tomorrow with a toast and a deadline at the end of that logical day", async () => {
    await d.go("/today", '[data-screen="today"]');
    await d.app.waitFor(`return document.body.textContent.includes("Start small")`, [], 10_000);
    await d.shots("today-empty");
    await d.go("/tasks", '[data-screen="tasks"]');
    await d.shots("tasks-empty");
    if (dark) return;
    await d.go("/today", '[data-screen="today"]');
    await d.click('[data-add-target="today"]');
    await d.type("[data-quick-add] input", "Buy milk", true);
    expect(await d.toast()).toBe("Added to Tomorrow: Buy milk");
    const { tasks } = await d.exported();
    const milk = tasks.find((t) => t.title === "Buy milk")!;
    expect(milk.deadline).toBe(endOfLogicalDay(addDaysKey(todayKey(4), 1), 4));
    expect(milk.difficulty).toBe("medium");
  }, 180_000);

  it("shows the seeded and the heavy planner", async () => {
    await d.importText(JSON.stringify(realisticPlanner()), "seed");
    await d.go("/today", '[data-screen="today"]');
    await d.app.waitFor(`return !!document.querySelector('[data-section="today"]')`, [], 10_000);
    await d.shots("today-seeded");
    await d.go("/tasks", '[data-screen="tasks"]');
    await d.shots("tasks-seeded");
    await d.go(`/tasks/${SEED.tasks.longRun}`, '[data-screen="task-detail"]');
    await d.shots("task-detail");
    await d.go("/tasks/new", '[data-screen="task-new"]');
    await d.shots("task-new");
    await d.click('[data-screen="task-new"] button[aria-label="Cancel"]');
    await d.app.waitFor(`return !document.querySelector('[data-screen="task-new"]')`, [], 10_000);
    await d.importText(heavyPlannerText(), "heavy");
    await d.go("/today", '[data-screen="today"]');
    await d.shots("today-heavy");
    await d.go("/tasks", '[data-screen="tasks"]');
    await d.app.waitFor(`return !!document.querySelector("[data-task-row]")`, [], 20_000);
    await d.shots("tasks-heavy");
  }, 600_000);

  if (dark) return;

  it("completes a medium task with a quality, toasts its XP, and Undo takes the XP back in the database", async () => {
    await d.importText(JSON.stringify(realisticPlanner()), "seed");
    await d.sized(1100, 720);
    await d.go("/tasks", '[data-screen="tasks"]');
    await d.click(`[data-task-row="${SEED.tasks.intervals}"] [role="checkbox"]`);
    await d.app.waitFor(`return !!document.querySelector("[data-quality-dialog]")`, [], 10_000);
    await d.shot("quality-dialog-1100x720");
    await d.app.waitFor(`return !![...document.querySelectorAll("[data-quality-dialog] button")].find((x) => x.textContent === "Great")`, [], 10_000);
    await d.app.clickFound(`return [...document.querySelectorAll("[data-quality-dialog] button")].find((x) => x.textContent === "Great")`);
    expect(await d.toast()).toMatch(/^\+25 XPUndo$/);
    const paid = (await d.exported()).ledger.filter((e) => e.sourceId === SEED.tasks.intervals);
    expect(paid.reduce((s, e) => s + e.xpDelta, 0)).toBe(25);
    await d.app.waitFor(`return !![...document.querySelectorAll('[role="status"] button')].find((x) => x.textContent === "Undo")`, [], 5_000);
    await d.app.clickFound(`return [...document.querySelectorAll('[role="status"] button')].find((x) => x.textContent === "Undo")`);
    await d.restart();
    const after = await d.exported();
    const entries = after.ledger.filter((e) => e.sourceId === SEED.tasks.intervals || e.note === `reversal:${paid[0].id}`);
    expect(entries.reduce((s, e) => s + e.xpDelta, 0)).toBe(0);
    expect(after.tasks.find((t) => t.id === SEED.tasks.intervals)).toMatchObject({ status: "open", quality: "great" });
  }, 180_000);

  it("closes the last stage, then its plan, then its goal from the today screen, with the ledger to match", async () => {
    const doc = lastStageOfPlan();
    await d.importText(JSON.stringify(doc), "chain");
    await d.sized(1100, 720);
    await d.go("/today", '[data-screen="today"]');
    await d.click('[data-task-row="task-race"] [role="checkbox"]');
    await d.app.waitFor(`return document.querySelector("[data-follow-up]")?.getAttribute("data-follow-up") === "stage"`, [], 10_000);
    expect(await d.app.executeSync<string>(`return document.querySelector("[data-follow-up]").textContent`)).toContain("Pays out held XP: 30");
    await d.shot("stage-dialog-1100x720");
    await d.click("[data-follow-up-confirm]");
    await d.app.waitFor(`return document.querySelector("[data-follow-up]")?.getAttribute("data-follow-up") === "plan"`, [], 10_000);
    await d.click("[data-follow-up-confirm]");
    await d.app.waitFor(`return document.querySelector("[data-follow-up]")?.getAttribute("data-follow-up") === "goal"`, [], 10_000);
    await d.click("[data-follow-up-confirm]");
    const goal = doc.goals.find((g) => g.id === SEED.goals.marathon)!;
    expect(await d.toast()).toBe(`Goal closed · +${goal.bonusXp} XP`);
    await d.restart();
    const after = await d.exported();
    expect(after.goals.find((g) => g.id === SEED.goals.marathon)?.status).toBe("completed");
    expect(after.plans.find((p) => p.id === SEED.plan)?.status).toBe("completed");
    expect(after.stages.find((s) => s.id === SEED.stages.taper)?.status).toBe("completed");
    const rows = (type: string, id?: string) => after.ledger.filter((e) => e.sourceType === type && (!id || e.sourceId === id) && e.status === "paid").map((e) => e.xpDelta);
    expect(after.ledger.some((e) => e.id === "led-held-taper")).toBe(false);
    expect(after.ledger.find((e) => e.sourceType === "escrow_release")).toMatchObject({ xpDelta: 30, releaseOf: "led-held-taper" });
    expect(rows("stage", SEED.stages.taper)).toEqual([15]);
    expect(rows("plan", SEED.plan)).toEqual([doc.plans[0].bonusXp ?? 0]);
    expect(rows("goal", SEED.goals.marathon)).toEqual([goal.bonusXp]);
    expect(rows("task", "task-race")).toEqual([20]);
  }, 180_000);

  it("creates a recurring and a streak task through the form, kept after a restart", async () => {
    await d.sized(1100, 720);
    await d.go("/tasks", '[data-screen="tasks"]');
    await d.go("/tasks/new", '[data-screen="task-new"]');
    await d.type('[data-field="title"]', "Water the plants");
    await d.app.waitFor(`return !![...document.querySelectorAll('[data-screen="task-new"] button')].find((x) => x.textContent === "Recurring")`, [], 5_000);
    await d.app.clickFound(`return [...document.querySelectorAll('[data-screen="task-new"] button')].find((x) => x.textContent === "Recurring")`);
    await d.app.waitFor(`return !!document.querySelector("[data-first-on]")`, [], 5_000);
    await d.shot("task-new-recurring-1100x720");
    await d.click("[data-create]");
    await d.app.waitFor(`return !document.querySelector('[data-screen="task-new"]')`, [], 10_000);
    await d.go("/tasks/new", '[data-screen="task-new"]');
    await d.type('[data-field="title"]', "Meditate");
    await d.app.waitFor(`return !![...document.querySelectorAll('[data-screen="task-new"] button')].find((x) => x.textContent === "Streak")`, [], 5_000);
    await d.app.clickFound(`return [...document.querySelectorAll('[data-screen="task-new"] button')].find((x) => x.textContent === "Streak")`);
    await d.type('[data-field="target"]', "12abc");
    await d.click("[data-create]");
    await d.app.waitFor(`return !document.querySelector('[data-screen="task-new"]')`, [], 10_000);
    await d.restart();
    const { tasks } = await d.exported();
    expect(tasks.find((t) => t.title === "Water the plants")).toMatchObject({ kind: "recurring", recurrenceRule: "daily", difficulty: "medium", xp: 25, status: "open" });
    expect(tasks.find((t) => t.title === "Water the plants")?.deadline).toBeTruthy();
    expect(tasks.find((t) => t.title === "Meditate")).toMatchObject({ kind: "streak", targetCount: 12, streakMode: "cumulative", recurrenceRule: null });
  }, 180_000);
});
