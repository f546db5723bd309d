// Goals, plans and stages in the real program on its encrypted database:
// a goal made through its form, a stage's bonus and escrow closed from the
// goal screen, the plan and goal closed, restored and deleted, each step read
// back from the ledger rows on disk and again after a restart. Screenshots of
// every goal screen and dialog, light and dark, empty, seeded and heavy, go
// to test-output/desktop/goals.
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, describe, expect, it, vi } from "vitest";

import { heavyPlannerText } from "../support/heavy-planner";
import { loadSeedIntoProgram, realisticPlannerText, SEED } from "../support/seed";
import { startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";

const outDir = fileURLToPath(new URL("../../test-output/desktop/goals/", import.meta.url));
const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-goals-"));
const dataDir = path.join(dataHome, "com.hestrovale.morvanith", "morvanith");
const WIDTH = 1100;
const HEIGHT = 720;
const ENTER = "\uE007";

let app: ProgramSession | null = null;

// Each case starts the program or walks many screens; a machine busy with builds makes both slow.
vi.setConfig({ testTimeout: 180_000 });

async function open(theme: "light" | "dark"): Promise<ProgramSession> {
  step(`open ${theme}`);
  const session = await startProgram({ xdgDataHome: dataHome, env: theme === "dark" ? { GTK_THEME: "Adwaita:dark" } : { GTK_THEME: "Adwaita" } });
  await session.setWindowRect({ width: WIDTH, height: HEIGHT });
  step("window set");
  await passWelcome(session);
  return session;
}

/**
 * Ends the running program and waits until its process is gone: a second
 * instance started while the first still exits may hand itself over to it and
 * never answer the driver.
 */
async function closeProgram(): Promise<void> {
  if (!app) return;
  let pid: number | null = null;
  try {
    pid = app.programPid();
  } catch {
    pid = null;
  }
  await app.close();
  app = null;
  if (pid === null) return;
  const until = Date.now() + 10_000;
  while (existsSync(`/proc/${pid}`)) {
    if (Date.now() > until) {
      process.kill(pid, "SIGKILL");
      break;
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

afterAll(async () => {
  await closeProgram();
  rmSync(dataHome, { recursive: true, force: true, maxRetries: 10 });
});

const a = () => app!;

/** Moves the router without a reload, as a link inside the app does. */
async function go(to: string): Promise<void> {
  step(`go ${to}`);
  await a().executeSync(`history.pushState({ idx: 1 }, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate", { state: { idx: 1 } }));`, [to]);
  await a().waitFor(`return location.pathname + location.search === arguments[0]`, [to], 5_000);
}

const step = (what: string) => {
  if (process.env.GOALS_TRACE) console.log(new Date().toISOString().slice(11, 23), what);
};

async function click(selector: string): Promise<void> {
  step(`click ${selector}`);
  await a().clickWhenShown(selector);
}

/** Clicks the first button whose text is exactly `text`, inside `scope` when given. */
async function clickText(text: string, scope = "body"): Promise<void> {
  const script = `const [scope, text] = arguments; const root = document.querySelector(scope); return root && [...root.querySelectorAll("button")].find((b) => b.textContent.trim() === text);`;
  await a().waitFor(script, [scope, text], 10_000);
  await a().clickFound(script, [scope, text]);
}

async function focusAndType(selector: string, text: string): Promise<void> {
  await click(selector);
  await a().executeSync(`document.querySelector(arguments[0]).focus()`, [selector]);
  await typeKeys(text);
}

async function typeKeys(text: string): Promise<void> {
  const actions: unknown[] = [];
  for (const ch of text) actions.push({ type: "keyDown", value: ch }, { type: "keyUp", value: ch });
  await a().performActions([{ type: "key", id: "keyboard", actions }]);
}

async function toast(): Promise<string> {
  return a().waitFor<string>(`const el = document.querySelector('[role="status"][aria-live="polite"]'); return el ? el.textContent : null;`, [], 5_000);
}

async function waitToast(text: string): Promise<void> {
  await a().waitFor(`const el = document.querySelector('[role="status"][aria-live="polite"]'); return !!el && el.textContent.includes(arguments[0]);`, [text], 5_000);
}

async function shot(name: string): Promise<void> {
  step(`shot ${name}`);
  await a()
    .waitFor(`return document.getAnimations().every((an) => an.playState !== "running")`, [], 3_000)
    .catch(() => undefined);
  mkdirSync(outDir, { recursive: true });
  writeFileSync(path.join(outDir, `${name}.png`), await a().screenshot());
}

async function query<T extends unknown[]>(sql: string, params: unknown[] = []): Promise<T[]> {
  const r = await a().invoke("db_query", { sql, params });
  if (!r.ok) throw new Error(`db_query failed: ${JSON.stringify(r.error)}`);
  return r.value as T[];
}

/** The live ledger rows of a goal's stages, plan and goal, oldest first. */
async function ledgerOf(goalId: string, planId: string, stageIds: string[]): Promise<[string, string, number, number, string][]> {
  const ids = [goalId, planId, ...stageIds];
  const marks = ids.map(() => "?").join(", ");
  return query(
    `SELECT source_type, source_id, xp_delta, coin_delta, status FROM ledger
     WHERE deleted_at IS NULL AND (source_id IN (${marks}) OR goal_id = ? OR note LIKE 'stage:%')
     ORDER BY occurred_at, rowid`,
    [...ids, goalId],
  );
}

async function importDocument(doc: unknown): Promise<void> {
  const file = path.join(dataDir, "doc.json");
  writeFileSync(file, typeof doc === "string" ? doc : JSON.stringify(doc));
  // The heavy set takes longer than one script may run: start it, then poll for its result.
  await a().executeSync(
    `window.__goalsImport = null; window.__MORVANITH_AUTOMATION__.importFromPath(arguments[0]).then((r) => (window.__goalsImport = r.result), (e) => (window.__goalsImport = String(e)));`,
    [file],
  );
  expect(await a().waitFor<string>(`return window.__goalsImport`, [], 150_000)).toBe("ok");
}

async function exportDocument(): Promise<Record<string, unknown[]> & { settings: Record<string, unknown> }> {
  const file = path.join(dataDir, "export.json");
  await a().executeAsync(`const [f, done] = arguments; window.__MORVANITH_AUTOMATION__.exportToPath(f).then(done, (e) => done(String(e)));`, [file]);
  return JSON.parse(readFileSync(file, "utf8"));
}

const ids = { goal: "", plan: "", base: "", peak: "", task: "" };

describe("a goal from its form to its deletion", () => {
  it("shows the empty list, and the form saves the goal with its plan and lands on its first task", async () => {
    app = await open("light");
    await go("/goals");
    await a().waitFor(`return document.querySelector('[data-screen="goals"]')?.textContent.includes("No goals yet")`);
    await shot("list-empty-light");

    await clickText("New goal", '[data-screen="goals"]');
    await a().waitFor(`return location.pathname === "/goals/new"`, [], 10_000);
    await focusAndType("[data-goal-title]", "Run 21 km");
    await focusAndType('[data-goal-stage-row="0"]', " Base ");
    await typeKeys(ENTER);
    await a().waitFor(`return document.activeElement?.getAttribute("data-goal-stage-row") === "1"`, [], 5_000);
    await typeKeys("Peak");
    await focusAndType("[data-goal-bonus]", "25");
    await a().waitFor(`return document.querySelector("[data-stage-count]")?.getAttribute("data-stage-count") === "2"`);
    // Title with a number and a first stage: two marks of five, still a wish.
    expect(await a().executeSync(`return document.querySelector("[data-goal-check]").getAttribute("data-goal-check")`)).toBe("vague");
    await shot("new-goal-light");

    await click("[data-goal-save]");
    await a().waitFor(`return location.pathname === "/tasks/new"`, [], 10_000);
    const search = new URLSearchParams(await a().executeSync<string>(`return location.search`));
    ids.goal = search.get("firstFor")!;
    expect(ids.goal).toBeTruthy();

    const goals = await query<[string, number, string]>(`SELECT title, bonus_xp, status FROM goals WHERE id = ?`, [ids.goal]);
    expect(goals).toEqual([["Run 21 km", 25, "active"]]);
    const [[planId, planTitle]] = await query<[string, string]>(`SELECT id, title FROM plans WHERE goal_id = ?`, [ids.goal]);
    ids.plan = planId;
    expect(planTitle).toBe("Plan: Run 21 km");
    const stages = await query<[string, string, number, string]>(`SELECT id, title, sort_order, status FROM stages WHERE plan_id = ? ORDER BY sort_order`, [planId]);
    expect(stages.map((s) => s.slice(1))).toEqual([
      ["Base", 0, "active"],
      ["Peak", 1, "pending"],
    ]);
    ids.base = stages[0][0];
    ids.peak = stages[1][0];
    // The task form opens for the goal's first task, linked to its first stage.
    await a().waitFor(`return document.querySelector('[data-list-field="link"]')?.textContent.includes("Base")`, [], 10_000);
    await shot("first-task-light");
  });

  it("gives Base a bonus of 20 and closes it while it holds 12 XP: the release is named", async () => {
    // The first task of Base, with escrow on at half: 24 XP pays 12 and holds 12.
    const doc = await exportDocument();
    doc.settings = { ...doc.settings, escrow: { enabled: true, payoutPercent: 50 } };
    ids.task = "task-base-long-run";
    const at = new Date().toISOString();
    doc.tasks = [
      ...doc.tasks,
      {
        id: ids.task,
        title: "Long run 12 km",
        notes: null,
        kind: "single",
        stageId: ids.base,
        goalId: null,
        sphereId: null,
        parentTaskId: null,
        difficulty: "easy",
        xp: 24,
        status: "open",
        priority: null,
        deadline: null,
        scheduledStart: null,
        estimatedMinutes: null,
        actualMinutes: null,
        quality: null,
        recurrenceRule: null,
        lastOccurrenceAt: null,
        targetCount: null,
        currentCount: 0,
        streakMode: null,
        checkIns: [],
        subtasks: [],
        completedAt: null,
        createdAt: at,
        updatedAt: at,
      },
    ];
    await importDocument(doc);

    await go(`/goals/${ids.goal}/stages/${ids.base}`);
    await click("[data-edit-stage]");
    await a().waitFor(`return !!document.querySelector("[data-edit-stage-bonus]")`);
    await a().executeSync(`const el = document.querySelector("[data-edit-stage-bonus]"); el.focus(); el.select();`);
    await typeKeys("20");
    await shot("stage-edit-light");
    await click("[data-edit-stage-save]");
    await a().waitFor(`return !document.querySelector("[data-edit-stage-dialog]")`);
    expect(await query(`SELECT bonus_xp FROM stages WHERE id = ?`, [ids.base])).toEqual([[20]]);

    // The card's own check completes the task (no quality question for an easy one).
    await click(`[data-task-card="${ids.task}"] [role="checkbox"]`);
    await a().waitFor(`return document.querySelector('[data-task-card="${ids.task}"]')?.getAttribute("data-done") === "1"`);
    await shot("stage-ready-light");

    await go(`/goals/${ids.goal}`);
    await a().waitFor(`return document.querySelector('[data-stage-held]')?.getAttribute("data-stage-held") === "12"`);
    await shot("detail-light");
    await click(`[data-stage-row="${ids.base}"] [data-stage-menu-button]`);
    await a().waitFor(`return !!document.querySelector("[data-stage-menu]")`);
    await shot("stage-menu-light");
    await click("[data-menu-close]");
    expect(await toast()).toContain("Stage closed · +12 XP released");

    const rows = await ledgerOf(ids.goal, ids.plan, [ids.base, ids.peak]);
    expect(rows.filter(([type]) => type !== "task")).toEqual([
      ["escrow_release", ids.task, 12, 0, "paid"],
      ["stage", ids.base, 20, 4, "paid"],
    ]);
    // Nothing of the stage is held any more.
    expect(rows.some(([, , , , status]) => status === "held")).toBe(false);
  });

  it("closing the last stage offers the plan and the goal; restore reverses the bonus", async () => {
    await click(`[data-stage-row="${ids.peak}"] [data-stage-menu-button]`);
    await click("[data-menu-close]");
    await a().waitFor(`return document.querySelector("[data-confirm-dialog]")?.textContent.includes('Plan "Plan: Run 21 km" is complete')`);
    await shot("plan-complete-light");
    await click("[data-confirm]");
    await waitToast("Goal completed! +25 XP");
    await a().waitFor(`return document.querySelector("[data-goal-banner]")?.getAttribute("data-goal-banner") === "completed"`);
    await shot("detail-completed-light");

    let rows = await ledgerOf(ids.goal, ids.plan, [ids.base, ids.peak]);
    expect(rows.filter(([type]) => ["plan", "goal", "reversal"].includes(type))).toEqual([
      ["plan", ids.plan, 0, 0, "paid"],
      ["goal", ids.goal, 25, 5, "paid"],
    ]);

    await click("[data-banner-action]");
    await a().waitFor(`return document.querySelector("[data-confirm-dialog]")?.textContent.includes("Its +25 XP bonus and coins are taken back")`);
    await shot("restore-light");
    await click("[data-confirm]");
    await waitToast("Goal restored");
    rows = await ledgerOf(ids.goal, ids.plan, [ids.base, ids.peak]);
    expect(rows.filter(([type]) => type === "goal" || type === "reversal")).toEqual([
      ["goal", ids.goal, 25, 5, "paid"],
      ["reversal", ids.goal, -25, -5, "paid"],
    ]);
    expect(await query(`SELECT status, completed_at FROM goals WHERE id = ?`, [ids.goal])).toEqual([["active", null]]);
    // The plan closed through its own confirmation keeps its bonus entry and stays completed.
    expect(await query(`SELECT status FROM plans WHERE id = ?`, [ids.plan])).toEqual([["completed"]]);
  });

  it("deletes the goal through its scope dialog, the task kept", async () => {
    await click("[data-delete-goal]");
    await a().waitFor(`return document.querySelector("[data-confirm-dialog]")?.textContent.includes("This removes the goal, 1 plan, 2 stages. It cannot be undone.")`);
    expect(await a().executeSync(`return document.querySelector("[data-deletion-mode]").getAttribute("data-deletion-mode")`)).toBe("unlink");
    await shot("delete-goal-light");
    await click("[data-confirm]");
    await a().waitFor(`return location.pathname === "/goals"`);
    expect(await query(`SELECT deleted_at IS NOT NULL FROM goals WHERE id = ?`, [ids.goal])).toEqual([[1]]);
    expect(await query(`SELECT count(*) FROM stages WHERE plan_id = ? AND deleted_at IS NULL`, [ids.plan])).toEqual([[0]]);
    expect(await query(`SELECT stage_id, goal_id, deleted_at FROM tasks WHERE id = ?`, [ids.task])).toEqual([[null, null, null]]);
  });

  it("after a restart the ledger and the deletion are as they were", async () => {
    await closeProgram();
    app = await open("dark");
    const rows = await ledgerOf(ids.goal, ids.plan, [ids.base, ids.peak]);
    expect(rows.filter(([type]) => type !== "task")).toEqual([
      ["escrow_release", ids.task, 12, 0, "paid"],
      ["stage", ids.base, 20, 4, "paid"],
      ["stage", ids.peak, 0, 0, "paid"],
      ["plan", ids.plan, 0, 0, "paid"],
      ["goal", ids.goal, 25, 5, "paid"],
      ["reversal", ids.goal, -25, -5, "paid"],
    ]);
    await go(`/goals/${ids.goal}`);
    await a().waitFor(`return document.body.textContent.includes("Goal not found")`);
  });
});

/** The seeded screens and every dialog, in the session's theme. */
async function seededShots(theme: "light" | "dark"): Promise<void> {
  await loadSeedIntoProgram(a(), dataDir);
  await go("/goals");
  await a().waitFor(`return document.querySelectorAll("[data-goal-card]").length >= 3`);
  await shot(`list-seeded-${theme}`);
  await clickText("Completed", '[data-screen="goals"]');
  await a().waitFor(`return !!document.querySelector('[data-goal-card="${SEED.goals.reading}"]')`);
  await shot(`list-completed-${theme}`);

  await go(`/goals/${SEED.goals.marathon}`);
  await a().waitFor(`return !!document.querySelector("[data-plan-section]")`);
  await shot(`detail-seeded-${theme}`);
  await click("[data-add-stage]");
  await a().waitFor(`return !!document.querySelector("[data-new-stage-dialog]")`);
  // The name field has the focus when the dialog opens.
  await a().waitFor(`return document.activeElement?.hasAttribute("data-stage-name")`, [], 5_000);
  await typeKeys("Race week");
  await a().waitFor(`return document.querySelector("[data-stage-name]").value === "Race week"`);
  await shot(`new-stage-${theme}`);
  await a().pressBackdrop();
  await click("[data-edit-goal]");
  await a().waitFor(`return !!document.querySelector("[data-edit-goal-dialog]")`);
  await shot(`edit-goal-${theme}`);
  await a().pressBackdrop();
  await click("[data-delete-plan]");
  await a().waitFor(`return !!document.querySelector("[data-deletion-mode]")`);
  await shot(`delete-plan-${theme}`);
  // Choosing to delete the tasks holds for this dialog only: the next one starts on keeping them.
  await a().clickFound(`return document.querySelectorAll("[data-deletion-mode] button")[1]`);
  await a().waitFor(`return document.querySelector("[data-deletion-mode]").getAttribute("data-deletion-mode") === "delete"`);
  await a().pressBackdrop();
  await click("[data-delete-goal]");
  await a().waitFor(`return document.querySelector("[data-deletion-mode]")?.getAttribute("data-deletion-mode") === "unlink"`);
  await a().pressBackdrop();
  await click("[data-abandon-goal]");
  await a().waitFor(`return !!document.querySelector("[data-confirm-dialog]")`);
  await shot(`abandon-${theme}`);
  await a().pressBackdrop();

  await go(`/goals/${SEED.goals.marathon}/stages/${SEED.stages.base}`);
  await a().waitFor(`return !!document.querySelector("[data-stage-header]")`);
  await shot(`stage-seeded-${theme}`);
  await click("[data-delete-stage]");
  await a().waitFor(`return !!document.querySelector("[data-confirm-dialog]")`);
  await shot(`stage-delete-${theme}`);
  await a().pressBackdrop();

  // A goal without a plan: the placeholder and the new-plan dialog.
  await go(`/goals/${SEED.goals.savings}`);
  await a().waitFor(`return !!document.querySelector('[data-screen="goal"]')`);
  await shot(`detail-savings-${theme}`);
  if (await a().executeSync<boolean>(`return !!document.querySelector("[data-no-plan]")`)) {
    await clickText("Create plan", "[data-no-plan]");
    await a().waitFor(`return !!document.querySelector("[data-new-plan-dialog]")`);
    await focusAndType('[data-plan-stage-row="0"]', "Emergency fund");
    await typeKeys(ENTER);
    await typeKeys("Invest");
    await a().waitFor(`return document.querySelector('[data-plan-stage-row="1"]')?.value === "Invest"`);
    await shot(`new-plan-${theme}`);
    await a().pressBackdrop();
  }

  await go("/goals");
  await clickText("New goal", '[data-screen="goals"]');
  await a().waitFor(`return location.pathname === "/goals/new"`);
  await focusAndType("[data-goal-title]", "Get fit");
  await click("[data-goal-cancel]");
  await a().waitFor(`return !!document.querySelector("[data-discard-dialog]")`);
  await shot(`discard-${theme}`);
  await click("[data-goal-discard]");
  await a().waitFor(`return location.pathname === "/goals"`);
}

async function heavyShots(theme: "light" | "dark"): Promise<void> {
  await importDocument(heavyPlannerText());
  await go("/goals");
  await a().waitFor(`return document.querySelectorAll("[data-goal-card]").length > 100`, [], 30_000);
  await shot(`list-heavy-${theme}`);
  const first = await a().executeSync<string>(`return document.querySelector("button[data-goal-card]").getAttribute("data-goal-card")`);
  await go(`/goals/${first}`);
  await a().waitFor(`return !!document.querySelector('[data-screen="goal"]')`);
  await shot(`detail-heavy-${theme}`);
}

describe("screens", () => {
  it("dark: seeded, heavy and empty", async () => {
    app ??= await open("dark");
    await seededShots("dark");
    await heavyShots("dark");
    // The seeded planner with its goal side emptied.
    const seeded = JSON.parse(realisticPlannerText());
    await importDocument({ ...seeded, goals: [], plans: [], stages: [], tasks: [], habits: seeded.habits.map((h: object) => ({ ...h, goalId: null })) });
    await go("/goals");
    await a().waitFor(`return document.querySelector('[data-screen="goals"]')?.textContent.includes("No goals yet")`);
    await shot("list-empty-dark");
    await go("/goals/new");
    await a().waitFor(`return !!document.querySelector("[data-new-goal-card]")`);
    await shot("new-goal-dark");
  });

  it("light: seeded and heavy", async () => {
    await closeProgram();
    app = await open("light");
    await seededShots("light");
    await heavyShots("light");
  });
});
