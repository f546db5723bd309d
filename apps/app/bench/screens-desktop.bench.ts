// The today screen and the task list on the heavy planner (10,000 tasks;
// MORVANITH_BENCH_SIZES="1000,10000,100000" for other sizes in proportion)
// inside the real program: navigation to each screen until its rows are
// drawn, a completion from the press to its toast and to its row drawn done
// (the list follows the toast by a frame), and today opened again right
// after such a change. Budgets: task list 300 ms, today 200 ms,
// completion to toast 100 ms; today after a change 100 ms at 10,000 tasks
// and 150 ms at 100,000.
import type { ChildProcess } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import path from "node:path";

import { afterAll, beforeAll, describe, it } from "vitest";

import { heavyPlannerText } from "../tests/support/heavy-planner";
import { programPath, startProgram, type ProgramSession } from "../tests/support/webdriver";
import { passWelcome } from "../tests/support/welcome";
import { seedPlanner } from "./seed";
import { median, startDisplay } from "./support";

// Larger planners exceed what an import document may hold.
const IMPORT_LIMIT = 10_000;

// In the page: go to a route through the router and resolve once `ready`
// matches and a frame with it has been drawn.
const NAVIGATE = `
  const [route, ready, done] = arguments;
  const t0 = performance.now();
  history.pushState({ idx: (history.state?.idx ?? 0) + 1 }, "", route);
  dispatchEvent(new PopStateEvent("popstate", { state: history.state }));
  const poll = () => {
    if (document.querySelector(ready)) requestAnimationFrame(() => done(performance.now() - t0));
    else requestAnimationFrame(poll);
  };
  poll();`;

// In the page: press a row's check, answer the quality question when asked,
// and resolve with the time to the frame with the toast and to the frame with
// the row drawn done (or moved out of the drawn rows, to the list's end).
const COMPLETE = `
  const [row, done] = arguments;
  document.querySelector(row + ' [role="checkbox"]').click();
  const great = [...document.querySelectorAll("[data-quality-dialog] button")].find((b) => b.textContent === "Great");
  const t0 = performance.now();
  if (great) great.click();
  let toast = NaN;
  const rowDone = () => !document.querySelector(row) || document.querySelector(row + ' [aria-checked="true"]');
  const pollRow = () => {
    if (rowDone()) requestAnimationFrame(() => done([toast, performance.now() - t0]));
    else requestAnimationFrame(pollRow);
  };
  const poll = () => {
    if (document.querySelector('[role="status"]')) requestAnimationFrame(() => ((toast = performance.now() - t0), pollRow()));
    else requestAnimationFrame(poll);
  };
  poll();`;

const SIZES = (process.env.MORVANITH_BENCH_SIZES ?? "10000").split(",").map(Number);

describe.skipIf(!existsSync(programPath)).each(SIZES)(`today and task screens in the real program (${programPath}), %i tasks`, (size) => {
  let app: ProgramSession | null = null;
  let xvfb: ChildProcess | null = null;
  const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-screens-bench-"));
  const dataDir = path.join(dataHome, "com.hestrovale.morvanith", "morvanith");

  async function hook<T>(name: string, ...args: unknown[]): Promise<T> {
    await app!.executeSync(
      `const [name, ...rest] = arguments; window.__hook = undefined;
       window.__MORVANITH_AUTOMATION__[name](...rest).then((value) => (window.__hook = { ok: true, value }), (e) => (window.__hook = { ok: false, error: String(e) }));`,
      [name, ...args],
    );
    const reply = await app!.waitFor<{ ok: boolean; value?: T; error?: string }>("return window.__hook", [], 300_000);
    if (!reply.ok) throw new Error(`${name}: ${reply.error}`);
    return reply.value as T;
  }

  const go = (route: string, ready: string) => app!.executeAsync<number>(NAVIGATE, [route, ready]);

  beforeAll(async () => {
    const screen = await startDisplay(150);
    xvfb = screen.xvfb;
    app = await startProgram({ xdgDataHome: dataHome, env: { DISPLAY: screen.display } });
    await passWelcome(app);
    await app.waitFor("return !!window.__MORVANITH_AUTOMATION__", [], 30_000);
    for (let i = 0; i < 300 && !(await hook<{ ready: boolean }>("summary")).ready; i++) await new Promise((r) => setTimeout(r, 100));
    if (size > IMPORT_LIMIT) {
      // Too large for an import document: written in bulk, then loaded by a fresh start.
      await app.close();
      await seedPlanner(dataHome, size);
      app = await startProgram({ xdgDataHome: dataHome, env: { DISPLAY: screen.display } });
      await app.waitFor("return !!window.__MORVANITH_AUTOMATION__", [], 120_000);
      for (let i = 0; i < 3000 && !(await hook<{ ready: boolean }>("summary")).ready; i++) await new Promise((r) => setTimeout(r, 100));
    }
    await app.setWindowRect({ width: 1440, height: 900 });
    if (size <= IMPORT_LIMIT) {
      mkdirSync(dataDir, { recursive: true });
      writeFileSync(path.join(dataDir, "heavy.json"), heavyPlannerText(size));
      const imported = await hook<{ result: string }>("importFromPath", path.join(dataDir, "heavy.json"));
      if (imported.result !== "ok") throw new Error(`import gave ${imported.result}`);
    }
  }, 900_000);

  afterAll(async () => {
    await app?.close();
    xvfb?.kill();
    rmSync(dataHome, { recursive: true, force: true });
  });

  it("navigation to the task list and to today, and a completion to its toast", async () => {
    const list: number[] = [];
    const today: number[] = [];
    for (let i = 0; i < 6; i++) {
      today.push(await go("/today", '[data-screen="today"] [data-level-card]'));
      list.push(await go("/tasks", '[data-screen="tasks"] [data-task-row]'));
    }
    const toasts: number[] = [];
    const rows: number[] = [];
    const todayAfterChange: number[] = [];
    for (let i = 0; i < 5; i++) {
      const row = await app!.executeSync<string>(
        `return '[data-task-row="' + [...document.querySelectorAll('[data-screen="tasks"] [data-task-row]')].find((r) => !r.querySelector('[aria-checked="true"]')).getAttribute("data-task-row") + '"]'`,
      );
      const [toast, rowDrawn] = await app!.executeAsync<[number, number]>(COMPLETE, [row]);
      toasts.push(toast);
      rows.push(rowDrawn);
      // Undo, so every run completes an open task of the same list.
      await app!.executeSync(`[...document.querySelectorAll('[role="status"] button')].find((b) => b.textContent === "Undo")?.click()`);
      todayAfterChange.push(await go("/today", '[data-screen="today"] [data-level-card]'));
      await go("/tasks", '[data-screen="tasks"] [data-task-row]');
    }
    const label = `[bench] ${size.toLocaleString("en")} tasks`;
    console.log(
      `${label}: navigation to the task list ${median(list).toFixed(0)} ms (median of ${list.length}; budget 300 ms; runs ${list.map((x) => x.toFixed(0)).join(", ")})`,
    );
    console.log(
      `${label}: navigation to today ${median(today).toFixed(0)} ms (median of ${today.length}; budget 200 ms; runs ${today.map((x) => x.toFixed(0)).join(", ")})`,
    );
    console.log(
      `${label}: completion press to toast ${median(toasts).toFixed(0)} ms (median of ${toasts.length}; budget 100 ms; runs ${toasts.map((x) => x.toFixed(0)).join(", ")})`,
    );
    console.log(
      `${label}: completion press to its row drawn done ${median(rows).toFixed(0)} ms (median of ${rows.length}; runs ${rows.map((x) => x.toFixed(0)).join(", ")})`,
    );
    console.log(
      `${label}: today after a completion and its undo ${median(todayAfterChange).toFixed(0)} ms (median of ${todayAfterChange.length}; ` +
        `goal 100 ms at 10,000 tasks, 150 ms at 100,000; runs ${todayAfterChange.map((x) => x.toFixed(0)).join(", ")}; load ${loadavg()[0].toFixed(1)})`,
    );
  }, 600_000);
});
