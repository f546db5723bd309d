// The schedule in the real program on the heavy planner plus 1,000 block
// series: the week view shown after navigation (budget 150 ms), one page step
// (budget 50 ms) and the script time of a pointer move during a drag (budget
// 8 ms, so that a drag keeps 60 frames a second).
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
