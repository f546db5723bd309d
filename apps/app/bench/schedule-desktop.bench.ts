// The schedule in the real program.
// - By size (MORVANITH_BENCH_SIZES="1000,10000,100000", the default; the
//   same switch as the screens benchmark): the planner written in bulk with
//   n tasks and n/10 block series (bench/seed.ts), the week view's first
//   chips after navigation with the data unchanged since the last visit and
//   right after a change (a task completed and undone in the task list),
//   beside the same screen's first frame on a week without chips, each with
//   the load average. Goals: first chips ≤ 150 ms at 10,000 tasks and
//   ≤ 250 ms at 100,000. MORVANITH_BENCH_BEFORE names another build of the
//   program (an earlier commit's) to measure on the same data in the same run.
// - On the heavy planner plus 1,000 block series: the week view shown after
//   navigation (budget 150 ms), one page step (budget 50 ms) and the script
//   time of a pointer move during a drag (budget 8 ms, so that a drag keeps
//   60 frames a second).
import type { ChildProcess } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import path from "node:path";

import { afterAll, beforeAll, describe, it } from "vitest";

import { addDaysKey, isoAt, weekStartKey } from "@/lib/day";
import { heavyPlannerText } from "../tests/support/heavy-planner";
import { makeBlock } from "../tests/support/schedule";
import { programPath, startProgram, type ProgramSession } from "../tests/support/webdriver";
import { passWelcome } from "../tests/support/welcome";
import { WINDOW_RECT_SCRIPT, type Rect } from "../tests/support/window-rect";
import { seedPlanner } from "./seed";
import { median, startDisplay } from "./support";

const SERIES = 1000;
// Mostly weekly and monthly series, some ended, a few daily: about a hundred to two hundred occurrences a day.
const RULES = [
  "RRULE:FREQ=WEEKLY",
  "RRULE:FREQ=WEEKLY",
  "RRULE:FREQ=WEEKLY",
  "RRULE:FREQ=WEEKLY",
  "RRULE:FREQ=MONTHLY",
  "RRULE:FREQ=MONTHLY",
  "RRULE:FREQ=WEEKLY;INTERVAL=2",
  "RRULE:FREQ=YEARLY",
  "RRULE:FREQ=WEEKLY;UNTIL=20261101T000000Z",
  "RRULE:FREQ=DAILY;UNTIL=20261101T000000Z",
  "RRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR;UNTIL=20261115T000000Z",
  "RRULE:FREQ=DAILY;COUNT=10",
  "RRULE:FREQ=WEEKLY;BYDAY=TU,TH",
  "RRULE:FREQ=MONTHLY;BYMONTHDAY=15",
  "RRULE:FREQ=WEEKLY",
  "RRULE:FREQ=WEEKLY",
  "RRULE:FREQ=MONTHLY",
  "RRULE:FREQ=WEEKLY",
  "RRULE:FREQ=WEEKLY",
  "RRULE:FREQ=DAILY",
];
const DSH = 4;

/** Each mark's total time in one run. */
function sums(timings: Record<string, number[]>): Record<string, number> {
  return Object.fromEntries(
    Object.entries(timings).flatMap(([k, xs]) => [
      [k, xs.reduce((a, b) => a + b, 0)],
      [`${k}#`, xs.length],
    ]),
  );
}

function localToday(): string {
  const now = new Date(Date.now() - DSH * 3_600_000);
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, "0")}-${String(now.getDate()).padStart(2, "0")}`;
}

function plannerText(today: string): string {
  const doc = JSON.parse(heavyPlannerText()) as Record<string, unknown>;
  const blocks = Array.from({ length: SERIES }, (_, i) => {
    const day = addDaysKey(today, -400 + (i % 400));
    const hour = 6 + (i % 16);
    const minutes = 30 + 15 * (i % 5);
    const start = isoAt(day, hour, (i % 4) * 15, DSH);
    return makeBlock({
      id: `series-${i}`,
      start,
      end: new Date(Date.parse(start) + minutes * 60_000).toISOString(),
      type: i % 7 === 0 ? "rest" : "free",
      title: `Series ${i}`,
      isRecurring: true,
      recurrenceRule: RULES[i % RULES.length],
    });
  });
  const tuesday = addDaysKey(weekStartKey(today), 1);
  blocks.push(makeBlock({ id: "bench-drag", start: isoAt(tuesday, 10, 0, DSH), end: isoAt(tuesday, 11, 0, DSH), type: "free", title: "Drag me" }));
  return JSON.stringify({ ...doc, blocks });
}

const SIZES = (process.env.MORVANITH_BENCH_SIZES ?? "1000,10000,100000").split(",").map(Number);
const ROUNDS = Number(process.env.MORVANITH_BENCH_ROUNDS ?? 5);
const beforePath = process.env.MORVANITH_BENCH_BEFORE;
// A week long before the seeded planner's first series and task: the screen without chips.
const EMPTY_WEEK_DAY = "2024-06-12";

// In the page: go to a route and keep, in a global, the time to the frame
// after the one in which `ready` first matched (a script waiting on frames
// across a render this large can lose its reply in the driver).
const VISIT = `
  const [url, ready] = arguments;
  window.__shown = null;
  const t0 = performance.now();
  history.pushState(null, "", url); dispatchEvent(new PopStateEvent("popstate"));
  const poll = () => (document.querySelector(ready) ? requestAnimationFrame(() => (window.__shown = performance.now() - t0)) : requestAnimationFrame(poll));
  requestAnimationFrame(poll);`;

async function callHook<T>(app: ProgramSession, name: string, ...args: unknown[]): Promise<T> {
  await app.executeSync(
    `const [name, ...rest] = arguments; window.__hook = undefined;
     window.__MORVANITH_AUTOMATION__[name](...rest).then((value) => (window.__hook = { ok: true, value }), (e) => (window.__hook = { ok: false, error: String(e) }));`,
    [name, ...args],
  );
  const reply = await app.waitFor<{ ok: boolean; value?: T; error?: string }>("return window.__hook", [], 300_000);
  if (!reply.ok) throw new Error(`${name}: ${reply.error}`);
  return reply.value as T;
}

async function untilReady(app: ProgramSession): Promise<void> {
  for (let i = 0; i < 3000 && !(await callHook<{ ready: boolean }>(app, "summary")).ready; i++) await new Promise((r) => setTimeout(r, 100));
}

describe.skipIf(!existsSync(programPath)).each(SIZES)(`the week view's first chips in the real program (${programPath}), %i tasks`, (size) => {
  let xvfb: ChildProcess | null = null;
  let display = "";
  const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-schedule-size-bench-"));
  const today = localToday();
  const load = () => loadavg()[0].toFixed(1);

  beforeAll(async () => {
    const screen = await startDisplay(140);
    xvfb = screen.xvfb;
    display = screen.display;
    // A first start creates the database; the planner is written in bulk and read by the next start.
    const app = await startProgram({ xdgDataHome: dataHome, env: { DISPLAY: display } });
    try {
      await passWelcome(app, 120_000);
      await app.waitFor("return !!window.__MORVANITH_AUTOMATION__", [], 30_000);
      await untilReady(app);
    } finally {
      await app.close();
    }
    const seconds = await seedPlanner(dataHome, size);
    console.log(`[bench] schedule by size: ${size.toLocaleString("en")} tasks and ${(size / 10).toLocaleString("en")} block series seeded in ${seconds.toFixed(0)} s`);
  }, 900_000);

  afterAll(() => {
    xvfb?.kill();
    rmSync(dataHome, { recursive: true, force: true });
  });

  type Figures = { empty: number[]; visit: number[]; change: number[]; loads: string[]; stages: Record<string, number>[] };

  async function measure(binary?: string): Promise<Figures> {
    const app = await startProgram({ xdgDataHome: dataHome, binary, env: { DISPLAY: display } });
    try {
      await app.waitFor("return !!window.__MORVANITH_AUTOMATION__", [], 180_000);
      await untilReady(app);
      await app.setWindowRect({ width: 1440, height: 900 });
      const visit = async (url: string, ready: string) => {
        await app.executeSync(VISIT, [url, ready]);
        return app.waitFor<number>("return window.__shown", [], 60_000);
      };
      const week = (day: string) => `/schedule?view=week&day=${day}`;
      const chips = `[data-schedule-screen][data-anchor="${today}"] [data-day-col] [data-item-key]`;
      const bare = `[data-schedule-screen][data-anchor="${EMPTY_WEEK_DAY}"] [data-grid-body]`;
      const toToday = () => visit("/today", '[data-screen="today"] [data-level-card]');
      // The first visits load the screen's code and fill its caches.
      await toToday();
      await visit(week(EMPTY_WEEK_DAY), bare);
      await toToday();
      await visit(week(today), chips);
      const f: Figures = { empty: [], visit: [], change: [], loads: [], stages: [] };
      for (let i = 0; i < ROUNDS; i++) {
        await toToday();
        f.empty.push(await visit(week(EMPTY_WEEK_DAY), bare));
        await toToday();
        f.visit.push(await visit(week(today), chips));
        // A change: a task completed in the task list and undone, as a person presses them.
        await visit("/tasks", '[data-screen="tasks"] [data-task-row]');
        const row = await app.executeSync<string>(
          `return '[data-task-row="' + [...document.querySelectorAll('[data-screen="tasks"] [data-task-row]')].find((r) => !r.querySelector('[aria-checked="true"]')).getAttribute("data-task-row") + '"]'`,
        );
        await app.click(`${row} [role="checkbox"]`);
        const asked = await app.waitFor<string>(
          `return document.querySelector("[data-quality-dialog]") ? "quality" : document.querySelector('[role="status"]') ? "toast" : null`,
          [],
          30_000,
        );
        if (asked === "quality") await app.clickText("[data-quality-dialog] button", "Great");
        await app.waitFor(`return !!document.querySelector('[role="status"]')`, [], 30_000);
        await app.clickText('[role="status"] button', "Undo");
        await app.waitFor(`return !document.querySelector('[role="status"]')`, [], 30_000);
        await callHook(app, "collectTimings");
        f.change.push(await visit(week(today), chips));
        f.stages.push(sums(await callHook<Record<string, number[]>>(app, "takeTimings")));
        f.loads.push(load());
      }
      return f;
    } finally {
      await app.close();
    }
  }

  function report(f: Figures, which: string) {
    const ms = (xs: number[]) => `${median(xs).toFixed(0)} ms (runs ${xs.map((x) => x.toFixed(0)).join(", ")})`;
    const goal = size <= 10_000 ? "150 ms" : "250 ms";
    const label = `[bench] schedule week view${which}, ${size.toLocaleString("en")} tasks and ${(size / 10).toLocaleString("en")} block series`;
    console.log(
      `${label}: first chips (goal ${goal}) after navigation ${ms(f.visit)}, right after a change ${ms(f.change)}; the same screen on a week without chips ${ms(f.empty)}; medians of ${f.empty.length} rounds, load ${f.loads.join(", ")}`,
    );
    const keys = [...new Set(f.stages.flatMap((r) => Object.keys(r)))].filter((k) => !k.endsWith("#")).sort();
    console.log(
      `${label}: stages after a change (median ms of each visit's sum, times run): ${keys.map((k) => `${k.replace("schedule.", "")} ${median(f.stages.map((r) => r[k] ?? 0)).toFixed(1)} (${median(f.stages.map((r) => r[`${k}#`] ?? 0))}×)`).join(", ")}`,
    );
  }

  it("first chips of the week view, after navigation and after a change, beside a week without chips", async () => {
    report(await measure(), "");
    if (beforePath) report(await measure(beforePath), ` (before: ${beforePath})`);
  }, 900_000);
});

describe.skipIf(!existsSync(programPath))(`the schedule in the real program (${programPath})`, () => {
  let app: ProgramSession | null = null;
  let xvfb: ChildProcess | null = null;
  const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-schedule-bench-"));
  const dataDir = path.join(dataHome, "com.hestrovale.morvanith", "morvanith");
  const today = localToday();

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

  const push = (url: string) => app!.executeSync(`history.pushState(null, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate"));`, [url]);

  beforeAll(async () => {
    const screen = await startDisplay(130);
    xvfb = screen.xvfb;
    app = await startProgram({ xdgDataHome: dataHome, env: { DISPLAY: screen.display } });
    await app.setWindowRect({ width: 1440, height: 900 });
    await app.waitFor("return !!window.__MORVANITH_AUTOMATION__", [], 30_000);
    await passWelcome(app, 120_000);
    for (let i = 0; i < 300 && !(await hook<{ ready: boolean }>("summary")).ready; i++) await new Promise((r) => setTimeout(r, 100));
    mkdirSync(dataDir, { recursive: true });
    writeFileSync(path.join(dataDir, "heavy-schedule.json"), plannerText(today));
    const r = await hook<{ result: string }>("importFromPath", path.join(dataDir, "heavy-schedule.json"));
    if (r.result !== "ok") throw new Error(`import gave ${r.result}`);
  }, 600_000);

  afterAll(async () => {
    await app?.close();
    xvfb?.kill();
    rmSync(dataHome, { recursive: true, force: true });
  });

  it("week view, page steps and drags on the heavy planner with 1,000 series", async () => {
    const a = app!;
    const f = (x: number) => x.toFixed(1);
    const runs = (xs: number[]) => xs.map((x) => x.toFixed(0)).join(", ");
    const max = (xs: number[]) => (xs.length ? Math.max(...xs) : NaN);
    const mid = (xs: number[]) => (xs.length ? median(xs) : NaN);
    const load = () =>
      loadavg()
        .map((x) => x.toFixed(2))
        .join(" ");
    const stageLine = (list: Record<string, number>[]) =>
      [...new Set(list.flatMap((r) => Object.keys(r)))]
        .filter((k) => !k.endsWith("#") && k !== "schedule.step" && !k.startsWith("schedule.drag"))
        .sort()
        .map((k) => `${k.replace("schedule.", "")} ${f(median(list.map((r) => r[k] ?? 0)))} (${median(list.map((r) => r[`${k}#`] ?? 0))}×)`)
        .join(", ");

    // Navigation: from the today screen to a painted week with its chips, and
    // on to the frame after the chips far from the view are drawn as well.
    // The page keeps its figures in a global (a script waiting on frames
    // across a render this large can lose its reply in the driver).
    const shows: number[] = [];
    const settles: number[] = [];
    const stages: Record<string, number>[] = [];
    for (let i = 0; i < 6; i++) {
      await push("/today");
      await a.waitFor(`return !document.querySelector("[data-schedule-screen]")`, [], 10_000);
      await new Promise((r) => setTimeout(r, 300));
      await hook("collectTimings");
      await a.executeSync(
        `const [url] = arguments;
         window.__first = null;
         window.__settled = null;
         const t0 = performance.now();
         history.pushState(null, "", url); dispatchEvent(new PopStateEvent("popstate"));
         const chip = () => document.querySelector("[data-day-col] [data-item-key]");
         const first = () => (chip() ? requestAnimationFrame(() => (window.__first = performance.now() - t0)) : requestAnimationFrame(first));
         const settled = () => (chip() && !document.querySelector("[data-chips-pending]") ? requestAnimationFrame(() => (window.__settled = performance.now() - t0)) : requestAnimationFrame(settled));
         requestAnimationFrame(first);
         requestAnimationFrame(settled);`,
        [`/schedule?view=week&day=${today}`],
      );
      const first = await a.waitFor<number>(`return window.__first`, [], 30_000);
      const settled = await a.waitFor<number>(`return window.__settled`, [], 30_000);
      shows.push(first);
      settles.push(settled);
      stages.push(sums(await hook<Record<string, number[]>>("takeTimings")));
    }
    const chips = await a.executeSync<number>(`return document.querySelectorAll("[data-day-col] [data-item-key]").length`);
    const nodes = await a.executeSync<number>(`return document.querySelector("[data-grid-body]").getElementsByTagName("*").length`);
    const far = await a.executeSync<number>(`return document.querySelectorAll("[data-day-col] [data-chip-bare=far]").length`);
    const bare = (await a.executeSync<number>(`return document.querySelectorAll("[data-day-col] [data-chip-bare]").length`)) - far;
    console.log(
      `[bench] schedule week view after navigation (heavy planner + ${SERIES} block series, ${chips} chips in the week, ${far} of them far from the view, ${bare} too thin for content): median ${f(median(shows))} ms to the frame after the first chips (runs ${runs(shows)}; the first loads the screen's code; budget 150 ms); median ${f(median(settles))} ms to the frame after every chip is drawn (runs ${runs(settles)}); load ${load()}`,
    );
    console.log(`[bench] schedule week view, stages (median ms of each run's sum, times run): ${stageLine(stages)}; ${nodes} elements in the grid body`);

    // Page steps: the work between a step's change and the new page's commit.
    const steps: number[] = [];
    const stepStages: Record<string, number>[] = [];
    for (let i = 0; i < 10; i++) {
      const before = await a.executeSync<string>(`return document.querySelector("[data-schedule-screen]").dataset.anchor`);
      await hook("collectTimings");
      await a.executeSync(`document.querySelector(arguments[0]).click()`, [i % 2 === 0 ? "[data-schedule-next]" : "[data-schedule-prev]"]);
      await a.waitFor(`return document.querySelector("[data-schedule-screen]").dataset.anchor !== arguments[0]`, [before], 10_000);
      await new Promise((r) => setTimeout(r, 400));
      const taken = await hook<Record<string, number[]>>("takeTimings");
      steps.push(...(taken["schedule.step"] ?? []));
      stepStages.push(sums(taken));
    }
    console.log(
      `[bench] schedule page step, change to commit: median ${f(median(steps))} ms, max ${f(max(steps))} ms over ${steps.length} steps (runs ${runs(steps)}; budget 50 ms); load ${load()}`,
    );
    console.log(`[bench] schedule page step, stages (median ms of each step's sum, times run): ${stageLine(stepStages)}`);

    // A drag of a block across the week: script time of each pointer move and of each frame's retargeting.
    await a.executeSync(`const el = document.querySelector("[data-grid-scroll]"); el.scrollTop = 5 * (document.querySelector("[data-grid-body]").offsetHeight / 24);`);
    const chip = await a.waitFor<Rect>(`${WINDOW_RECT_SCRIPT} const el = document.querySelector('[data-item-key="b-bench-drag"]'); return el ? windowRect(el) : null;`, [], 10_000);
    const x0 = Math.round((chip.left + chip.right) / 2);
    const y0 = Math.round(chip.top + 8);
    const moves: unknown[] = [];
    for (let i = 1; i <= 60; i++) moves.push({ type: "pointerMove", x: x0 + 5 * i, y: y0 + 3 * i, origin: "viewport", duration: 16 });
    await hook("collectTimings");
    await a.performActions([
      {
        type: "pointer",
        id: "mouse",
        parameters: { pointerType: "mouse" },
        actions: [{ type: "pointerMove", x: x0, y: y0, origin: "viewport" }, { type: "pointerDown", button: 0 }, ...moves, { type: "pointerUp", button: 0 }],
      },
    ]);
    const drag = await hook<Record<string, number[]>>("takeTimings");
    const moveMs = drag["schedule.drag-move"] ?? [];
    const frameMs = drag["schedule.drag-frame"] ?? [];
    console.log(
      `[bench] schedule drag, script time per pointer move: handler median ${f(mid(moveMs))} ms (${moveMs.length} moves), frame retarget with ghost render median ${f(mid(frameMs))} ms, max ${f(max(frameMs))} ms (${frameMs.length} frames); sum of medians ${f(mid(moveMs) + mid(frameMs))} ms (budget 8 ms); load ${load()}`,
    );
  });
});
