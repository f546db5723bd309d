// Opening the goal screen in the real program: a goal with one plan of 50
// stages and 500 linked tasks (10 per stage, shown under their stages as task
// cards on wide windows), from the route change until the first screenful
// is complete: every stage row and task card that the finished page shows in
// the window is in the page and laid out where the finished page has it.
// Budget: ≤ 150 ms, at 1100×720 and at 1440×900. Two further figures: until
// every stage row is laid out, and until every task card is.
import { existsSync } from "node:fs";
import { cpus, loadavg } from "node:os";

import { afterAll, beforeAll, describe, it } from "vitest";

import { programPath, type ProgramSession } from "../tests/support/webdriver";
import { realisticPlanner } from "../tests/support/seed";
import { median, startWithPlanner, type BenchProgram } from "./support";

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

// Where the stage rows and task cards that the window shows sit in the
// finished page, as offsets from the top of the screen's scroll view.
const SCREENFUL = `
  const scroller = document.querySelector('[data-screen="goal"]');
  const view = scroller.getBoundingClientRect();
  const out = [];
  for (const el of document.querySelectorAll("[data-stage-row], [data-task-card]")) {
    const r = el.getBoundingClientRect();
    if (r.width === 0 || r.bottom <= view.top || r.top >= view.bottom) continue;
    const attr = el.hasAttribute("data-task-card") ? "data-task-card" : "data-stage-row";
    out.push({ selector: "[" + attr + '="' + el.getAttribute(attr) + '"]', top: r.top - view.top });
  }
  return out;`;

// Moves the router and resolves with the times until the window shows every
// stage row and task card of the first screenful where the finished page has
// them, until the page holds every stage row, and until it also holds every
// task card, each laid out. Polled on the task queue: a window nobody looks
// at under Xvfb gets its animation frames throttled, so frames would measure
// the throttle, not the page.
const OPEN = `
  const [to, screenful, lastStage, lastTask, done] = arguments;
  const t0 = performance.now();
  let first = 0;
  let rows = 0;
  history.pushState({ idx: 1 }, "", to);
  dispatchEvent(new PopStateEvent("popstate", { state: { idx: 1 } }));
  const inPlace = () => {
    const scroller = document.querySelector('[data-screen="goal"]');
    if (!scroller) return false;
    const top = scroller.getBoundingClientRect().top;
    return screenful.every((e) => {
      const el = document.querySelector(e.selector);
      return !!el && Math.abs(el.getBoundingClientRect().top - top - e.top) < 1.5;
    });
  };
  const check = () => {
    if (!first && inPlace()) first = performance.now() - t0;
    if (!rows && document.querySelector('[data-stage-row="' + lastStage + '"]')) {
      document.body.getBoundingClientRect();
      rows = performance.now() - t0;
    }
    if (first && rows && document.querySelector('[data-task-card="' + lastTask + '"]')) {
      document.body.getBoundingClientRect();
      done([first, rows, performance.now() - t0]);
    } else setTimeout(check, 0);
  };
  check();`;

const SIZES = [
  { width: 1100, height: 720 },
  { width: 1440, height: 900 },
];

describe.skipIf(!existsSync(programPath))(`goal screen in the real program (${programPath})`, () => {
  let app: ProgramSession | null = null;
  let bench: BenchProgram | null = null;

  beforeAll(async () => {
    bench = await startWithPlanner("goal", 120, JSON.stringify(document()));
    app = bench.app;
  }, 300_000);

  afterAll(() => bench?.stop());

  it(`opens a goal with ${STAGES} stages and ${TASKS} linked tasks`, async () => {
    const open = async (screenful: unknown[]) => {
      await app!.executeSync(`history.pushState({ idx: 1 }, "", "/goals"); dispatchEvent(new PopStateEvent("popstate", { state: { idx: 1 } }));`);
      await app!.waitFor(`return !!document.querySelector('[data-screen="goals"]')`, [], 30_000);
      return app!.executeAsync<[number, number, number]>(OPEN, ["/goals/bench-goal", screenful, `bench-stage-${STAGES - 1}`, `bench-task-${TASKS - 1}`]);
    };
    const worst = (xs: number[]) => Math.max(...xs).toFixed(1);
    const lines: string[] = [];
    for (const size of SIZES) {
      await app!.setWindowRect(size);
      // The first two runs load the route's code and warm it; they are not counted.
      for (let run = 0; run < 2; run++) await open([]);
      // The finished page is still shown: it says what the first screenful holds.
      const screenful = await app!.executeSync<{ selector: string; top: number }[]>(SCREENFUL);
      const cards = screenful.filter((e) => e.selector.startsWith("[data-task-card")).length;
      const first: number[] = [];
      const rows: number[] = [];
      const full: number[] = [];
      for (let run = 0; run < RUNS; run++) {
        const [f, r, a] = await open(screenful);
        first.push(f);
        rows.push(r);
        full.push(a);
      }
      lines.push(
        `[bench] goal screen in the program at ${size.width}×${size.height}, ${STAGES} stages and ${TASKS} tasks over ${RUNS} runs (load average ${loadavg()[0].toFixed(1)} on ${cpus().length} cores): ` +
          `open until the first screenful (${screenful.length - cards} stage rows, ${cards} task cards) is complete: median ${median(first).toFixed(1)} ms, worst ${worst(first)} ms (budget 150 ms)`,
        `[bench]   every stage row laid out: median ${median(rows).toFixed(1)} ms, worst ${worst(rows)} ms; every task card laid out as well: median ${median(full).toFixed(1)} ms, worst ${worst(full)} ms`,
      );
    }
    console.log(lines.join("\n"));
  }, 600_000);
});
