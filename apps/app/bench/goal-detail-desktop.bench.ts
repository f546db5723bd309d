// Opening the goal screen in the real program: a goal with one plan of 50
// stages and 500 linked tasks (10 per stage, shown under their stages), from
// the route change to the page showing every stage row, and to the task
// cards under them, which follow in a background render. Budget: ≤ 150 ms.
import type { ChildProcess } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { cpus, loadavg, tmpdir } from "node:os";
import path from "node:path";

import { afterAll, beforeAll, describe, it } from "vitest";

import { programPath, startProgram, type ProgramSession } from "../tests/support/webdriver";
import { passWelcome } from "../tests/support/welcome";
import { realisticPlanner } from "../tests/support/seed";
import { median, startDisplay } from "./support";

const STAGES = Number(process.env.BENCH_STAGES ?? 50);
const TASKS = Number(process.env.BENCH_TASKS ?? 500);
const RUNS = Number(process.env.BENCH_RUNS ?? 15);

function document() {
  const base = realisticPlanner();
  const at = "2026-12-01T08:00:00.000Z";
  const sync = { updatedAt: at, deletedAt: null, syncedAt: null, dirty: false, userId: null };
  const goal = { ...base.goals[0], id: "bench-goal", title: "Fifty stages", status: "active", createdAt: at, ...sync };
  const plan = { ...base.plans[0], id: "bench-plan", goalId: goal.id, title: "Plan: Fifty stages", status: "active", createdAt: at, ...sync };
  const stages = Array.from({ length: STAGES }, (_, i) => ({
    ...base.stages[0],
    id: `bench-stage-${i}`,
    planId: plan.id,
    title: `Stage ${i + 1}`,
    order: i,
    status: i === 0 ? "active" : "pending",
    bonusXp: 10,
    createdAt: at,
    ...sync,
  }));
  const tasks = Array.from({ length: TASKS }, (_, i) => ({
    ...base.tasks[0],
    id: `bench-task-${i}`,
    title: `Task ${i + 1}`,
    stageId: `bench-stage-${i % STAGES}`,
    goalId: null,
    parentTaskId: null,
    kind: "single",
    status: i % 3 === 0 ? "done" : "open",
    completedAt: i % 3 === 0 ? at : null,
    recurrenceRule: null,
    subtasks: [],
    createdAt: at,
    ...sync,
  }));
  return { ...base, goals: [...base.goals, goal], plans: [...base.plans, plan], stages: [...base.stages, ...stages], tasks: [...base.tasks, ...tasks] };
}

// Moves the router and resolves with the times until the page holds every
// stage row, and until it also holds every task card, each laid out. Polled
// on the task queue: a window nobody looks at under Xvfb gets its animation
// frames throttled, so frames would measure the throttle, not the page.
const OPEN = `
  const [to, lastStage, lastTask, done] = arguments;
  const t0 = performance.now();
  let rows = 0;
  history.pushState({ idx: 1 }, "", to);
  dispatchEvent(new PopStateEvent("popstate", { state: { idx: 1 } }));
  const check = () => {
    if (!rows && document.querySelector('[data-stage-row="' + lastStage + '"]')) {
      document.body.getBoundingClientRect();
      rows = performance.now() - t0;
    }
    if (rows && document.querySelector('[data-task-card="' + lastTask + '"]')) {
      document.body.getBoundingClientRect();
      done([rows, performance.now() - t0]);
    } else setTimeout(check, 0);
  };
  check();`;

describe.skipIf(!existsSync(programPath))(`goal screen in the real program (${programPath})`, () => {
  let app: ProgramSession | null = null;
  let xvfb: ChildProcess | null = null;
  const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-goal-bench-"));
  const dataDir = path.join(dataHome, "com.hestrovale.morvanith", "morvanith");

  beforeAll(async () => {
    const screen = await startDisplay(120);
    xvfb = screen.xvfb;
    app = await startProgram({ xdgDataHome: dataHome, env: { DISPLAY: screen.display } });
    await app.setWindowRect({ width: 1100, height: 720 });
    await passWelcome(app, 60_000);
    mkdirSync(dataDir, { recursive: true });
    const file = path.join(dataDir, "bench.json");
    writeFileSync(file, JSON.stringify(document()));
    await app.executeSync(`window.__benchImport = null; window.__MORVANITH_AUTOMATION__.importFromPath(arguments[0]).then((r) => (window.__benchImport = r.result));`, [file]);
    const result = await app.waitFor<string>(`return window.__benchImport`, [], 120_000);
    if (result !== "ok") throw new Error(`import failed: ${result}`);
  }, 300_000);

  afterAll(async () => {
    await app?.close();
    xvfb?.kill();
    rmSync(dataHome, { recursive: true, force: true });
  });

  it(`opens a goal with ${STAGES} stages and ${TASKS} linked tasks`, async () => {
    const rows: number[] = [];
    const full: number[] = [];
    for (let run = 0; run < RUNS + 2; run++) {
      await app!.executeSync(`history.pushState({ idx: 1 }, "", "/goals"); dispatchEvent(new PopStateEvent("popstate", { state: { idx: 1 } }));`);
      await app!.waitFor(`return !!document.querySelector('[data-screen="goals"]')`, [], 30_000);
      const [r, f] = await app!.executeAsync<[number, number]>(OPEN, ["/goals/bench-goal", `bench-stage-${STAGES - 1}`, `bench-task-${TASKS - 1}`]);
      // The first two runs load the route's code and warm it; they are not counted.
      if (run >= 2) {
        rows.push(r);
        full.push(f);
      }
    }
    const worst = (xs: number[]) => Math.max(...xs).toFixed(1);
    console.log(
      `[bench] goal screen in the program, ${STAGES} stages and ${TASKS} tasks over ${RUNS} runs (load average ${loadavg()[0].toFixed(1)} on ${cpus().length} cores): ` +
        `open with every stage row laid out: median ${median(rows).toFixed(1)} ms, worst ${worst(rows)} ms (budget 150 ms); ` +
        `every task card laid out as well: median ${median(full).toFixed(1)} ms, worst ${worst(full)} ms`,
    );
  }, 300_000);
});
