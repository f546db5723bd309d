// Start-up of the real program against a bare WebKit page, by the size of the
// planner: an empty database (first start passed) and 1,000 / 10,000 /
// 100,000 tasks with goals, habits, ledger and block series in proportion.
// For each size, in rounds that start the program and the bare page in turns
// (so a change in the machine's load hits both alike):
//   - process start → the root layout's first frame with the store ready
//     (the bare page: its first frame after load), and the ratio;
//   - idle memory after the page has sat still (PSS summed over the program
//     and its WebKit processes), and the ratio;
//   - a database round trip (db_query "SELECT 1") in the first three seconds
//     after the first frame, and in the second after them;
//   - the longest the page went without a frame during the start (from the
//     entry's evaluation to two seconds after the first frame), and in which
//     phase it began, beside the bare page's longest gap between frames over
//     as long a stretch of its own idle start (what "no stall" looks like on
//     this machine at this load).
// Goals: ready ≤ 1.3× the bare page up to 1,000 tasks, ≤ 1.6× at 10,000,
// ≤ 3× at 100,000; memory ≤ 1.3× / 1.6× / 2.5×; round trip < 1 ms; no
// stall over 100 ms.
// MORVANITH_BENCH_ROUNDS sets the rounds (default 5; 3 for 100,000 tasks);
// MORVANITH_BENCH_SIZES the sizes, as task counts ("0,1000" for the empty
// planner and 1,000 tasks; default "0,1000,10000,100000").
// MORVANITH_BENCH_BEFORE names another build of the program (an earlier
// commit's) to start in the same rounds, so that a change is measured before
// and after under the same load.
import type { ChildProcess } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import path from "node:path";
import { afterAll, beforeAll, describe, it } from "vitest";

import { buildDir, programPath, startProgram, type ProgramSession } from "../tests/support/webdriver";
import { seedPlanner } from "./seed";
import { figure, median, startDisplay, treePssMb, worst } from "./support";

const ROUNDS = Number(process.env.MORVANITH_BENCH_ROUNDS ?? 5);
const SETTLE_MS = 6000;
const barePagePath = path.join(buildDir, "bench/support/morvanith-bare-page");
const beforePath = process.env.MORVANITH_BENCH_BEFORE;

const CLOCK_TICKS = 100; // USER_HZ on Linux
// The boot instant to the 10 ms of /proc/uptime, on the clock process start
// times count from. /proc/stat's btime is cut to whole seconds and would add
// up to a second (the same for every process) to each start measured here.
const bootTime = () => Date.now() - Number(readFileSync("/proc/uptime", "utf8").split(" ")[0]) * 1000;

/** Start time (ms since 1970) of a process. */
function processStartMs(pid: number): number {
  const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  return bootTime() + (Number(fields[19]) * 1000) / CLOCK_TICKS;
}

/** The phases of a start, in order: the page begins, the store starts loading, the database is open, the rows are read, the repairs are done, the store is ready, the first frame. */
const PHASES = ["page", "load-start", "db-open", "rows-read", "repaired", "period-ready", "store-ready", "first-frame"];

const load = () => loadavg()[0].toFixed(1);
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

type Size = { label: string; tasks: number };
const sizeLabel = (tasks: number): string => (tasks === 0 ? "empty" : `${tasks.toLocaleString("en")} tasks`);
const SIZES: Size[] = (process.env.MORVANITH_BENCH_SIZES ?? "0,1000,10000,100000")
  .split(",")
  .map((n) => Number(n.trim()))
  .map((tasks) => ({ label: sizeLabel(tasks), tasks }));

// In the page: db_query round trips from now until three seconds after the
// first frame, then for one second more. The page clock is coarse (about
// 1 ms), so each sample is the mean of a batch of sequential calls.
const ROUND_TRIPS = `
  const done = arguments[0];
  const internals = window.__MORVANITH_INTERNALS__;
  const frame = performance.getEntriesByName("morvanith:first-frame")[0].startTime;
  const early = [], late = [];
  const startedAfter = performance.now() - frame;
  (async () => {
    for (;;) {
      const s = performance.now();
      if (s - frame > 4000) break;
      for (let i = 0; i < 10; i++) await internals.invoke("db_query", { sql: "SELECT 1", params: [] });
      (s - frame < 3000 ? early : late).push((performance.now() - s) / 10);
    }
    done({ early, late, startedAfter });
  })();`;

// The page's own record of its longest stalls (app/start-stalls.ts), on the epoch clock, longest first.
const STALLS = `
  return performance.getEntriesByName("morvanith:stall").map((m) => ({ duration: m.duration, at: performance.timeOrigin + m.startTime })).sort((a, b) => b.duration - a.duration);`;

// The bare page has no start to speak of: its longest gap between frames over
// the same stretch tells what the machine's load alone does to frames.
const BARE_GAP_WINDOW_MS = 3000;
const BARE_FRAME_GAPS = `
  const [windowMs, done] = arguments;
  const start = performance.now();
  let last = start, longest = 0;
  const frame = () => {
    const now = performance.now();
    longest = Math.max(longest, now - last);
    last = now;
    if (now - start < windowMs) requestAnimationFrame(frame); else done(longest);
  };
  requestAnimationFrame(frame);`;

describe.skipIf(!existsSync(programPath) || !existsSync(barePagePath))(`start-up of the real program against a bare page (${programPath})`, () => {
  let xvfb: ChildProcess | null = null;
  let display = "";
  const homes: string[] = [];

  beforeAll(async () => {
    const screen = await startDisplay(190);
    xvfb = screen.xvfb;
    display = screen.display;
  });

  afterAll(() => {
    xvfb?.kill();
    for (const h of homes) rmSync(h, { recursive: true, force: true });
  });

  type Run = { ready: number; pss: number; early: number[]; late: number[]; startedAfter: number; phases: Record<string, number>; stall: number; /** The longest stalls and the phase each began in. */ stallPhase: string };
  type BareRun = { ready: number; pss: number; stall: number };

  async function startApp(home: string, binary?: string): Promise<Run> {
    const app = await startProgram({ xdgDataHome: home, binary, env: { DISPLAY: display }, waitForPage: false });
    try {
      const pid = app.programPid();
      const started = processStartMs(pid);
      const at = await app.waitFor<number>(
        `const m = performance.getEntriesByName("morvanith:first-frame")[0]; return m ? performance.timeOrigin + m.startTime : 0`,
        [],
        180_000,
      );
      const trips = await app.executeAsync<{ early: number[]; late: number[]; startedAfter: number }>(ROUND_TRIPS);
      // Where the start went: the page's own beginning and the load's marks, from the process start.
      const marks = await app.executeSync<Record<string, number>>(
        `const out = { page: performance.timeOrigin };
         for (const name of ${JSON.stringify(PHASES.slice(1))}) { const m = performance.getEntriesByName("morvanith:" + name)[0]; if (m) out[name] = performance.timeOrigin + m.startTime; }
         return out;`,
      );
      const phases = Object.fromEntries(Object.entries(marks).map(([k, v]) => [k, v - started]));
      const stalls = await app.executeSync<{ duration: number; at: number }[]>(STALLS);
      // The phase each stall began in: the last mark at or before it.
      const phaseAt = (at: number) => PHASES.filter((p) => (marks[p] ?? Infinity) <= at).pop() ?? "n/a";
      const stall = stalls[0];
      const stallPhase = stalls.map((s) => `${figure(s.duration)} ms in ${phaseAt(s.at)}`).join(", ") || "n/a";
      await sleep(Math.max(0, SETTLE_MS - 4000));
      return { ready: at - started, pss: treePssMb(pid), ...trips, phases, stall: stall?.duration ?? Number.NaN, stallPhase };
    } finally {
      await app.close();
    }
  }

  // The bare page is started as the program is, under the driver with
  // `--automation`, and draws as the program does (bare_page.cpp): driven and
  // undriven starts, or composited and direct drawing, differ by more than
  // the goals allow.
  async function startBare(home: string): Promise<BareRun> {
    const bare = await startProgram({ xdgDataHome: home, binary: barePagePath, env: { DISPLAY: display }, waitForPage: false });
    try {
      const pid = bare.programPid();
      const started = processStartMs(pid);
      const at = await bare.waitFor<number>(
        `const m = performance.getEntriesByName("morvanith:first-frame")[0]; return m ? performance.timeOrigin + m.startTime : 0`,
        [],
        60_000,
      );
      const stall = await bare.executeAsync<number>(BARE_FRAME_GAPS, [BARE_GAP_WINDOW_MS]);
      await sleep(Math.max(0, SETTLE_MS - BARE_GAP_WINDOW_MS));
      return { ready: at - started, pss: treePssMb(pid), stall };
    } finally {
      await bare.close();
    }
  }

  /** A data folder whose database holds the planner, filled once per run in bulk statements. */
  async function seeded(n: number): Promise<string> {
    const home = mkdtempSync(path.join(tmpdir(), "morvanith-boot-bench-"));
    homes.push(home);
    // A first start creates the key and the database and seeds the singleton rows.
    const app: ProgramSession = await startProgram({ xdgDataHome: home, env: { DISPLAY: display } });
    try {
      await app.waitFor(`return performance.getEntriesByName("morvanith:first-frame").length > 0`, [], 60_000);
    } finally {
      await app.close();
    }
    if (n > 0) {
      const seconds = await seedPlanner(home, n);
      console.log(`[bench] boot: ${n.toLocaleString("en")} tasks seeded in ${seconds.toFixed(0)} s`);
    }
    return home;
  }

  it.each(SIZES)("start → first frame with the store ready, idle memory and early round trips: $label", async ({ label, tasks }) => {
    const home = await seeded(tasks);
    const rounds = tasks >= 100_000 ? Math.min(ROUNDS, 3) : ROUNDS;
    const app: Run[] = [];
    const before: Run[] = [];
    const bare: BareRun[] = [];
    const loads: string[] = [];
    for (let i = 0; i < rounds; i++) {
      // Rotate which goes first.
      const turns = [async () => app.push(await startApp(home)), async () => bare.push(await startBare(home))];
      if (beforePath) turns.push(async () => before.push(await startApp(home, beforePath)));
      for (let k = 0; k < turns.length; k++) await turns[(i + k) % turns.length]();
      loads.push(load());
    }
    report(label, tasks, rounds, app, bare, loads, "");
    if (beforePath) report(label, tasks, rounds, before, bare, loads, ` (before: ${beforePath})`);
  });

  function report(label: string, tasks: number, rounds: number, app: Run[], bare: BareRun[], loads: string[], which: string) {
    const ready = median(app.map((r) => r.ready));
    const bareReady = median(bare.map((r) => r.ready));
    const pss = median(app.map((r) => r.pss));
    const barePss = median(bare.map((r) => r.pss));
    const early = median(app.map((r) => median(r.early)));
    const earlyWorst = median(app.map((r) => worst(r.early)));
    const earlyWorstOfAll = worst(app.flatMap((r) => r.early));
    const late = median(app.map((r) => median(r.late)));
    const after = median(app.map((r) => r.startedAfter));
    const [goalReady, goalMemory] = tasks <= 1_000 ? [1.3, 1.3] : tasks <= 10_000 ? [1.6, 1.6] : [3, 2.5];
    console.log(
      `[bench] boot${which}, ${label}: start → first frame with the store ready ${figure(ready)} ms / bare page ${figure(bareReady)} ms = ` +
        `${figure(ready / bareReady, 2)}× (goal ${goalReady}×); idle PSS ${figure(pss)} MB / bare page ${figure(barePss)} MB = ` +
        `${figure(pss / barePss, 2)}× (goal ${tasks === 0 ? "–" : goalMemory + "×"}); db round trip in the first 3 s after the frame ` +
        `median ${figure(early, 2)} ms, worst batch mean ${figure(earlyWorst, 1)} ms (of all rounds ${figure(earlyWorstOfAll, 1)} ms; from ${figure(after)} ms on), in the 4th s ${figure(late, 2)} ms (goal < 1 ms); ` +
        `medians of ${rounds} rounds, load ${loads.join(", ")}; ` +
        `longest stall during the start (no frame, no input) median ${figure(median(app.map((r) => r.stall)))} ms, worst ${figure(worst(app.map((r) => r.stall).filter(Number.isFinite)))} ms ` +
        `(longest per run: ${app.map((r) => r.stallPhase).join("; ")}) / bare page's longest frame gap ${figure(median(bare.map((r) => r.stall)))} ms (goal ≤ 100 ms); ` +
        `program runs ${app.map((r) => figure(r.ready)).join(", ")}, bare runs ${bare.map((r) => figure(r.ready)).join(", ")}; ` +
        `phases from the process start (medians): ${PHASES.map((p) => `${p} ${figure(median(app.map((r) => r.phases[p] ?? Number.NaN)))} ms`).join(", ")}`,
    );
  }
});
