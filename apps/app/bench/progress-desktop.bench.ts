// Showing the statistics and the profile on the heavy planner (50,000 ledger
// entries, 10,000 tasks) in the real program: from the route change to the
// first frame painted with the screen's chart in the page. Budget: 200 ms each.
import type { ChildProcess } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import path from "node:path";

import { afterAll, beforeAll, describe, it } from "vitest";

import { heavyPlannerText } from "../tests/support/heavy-planner";
import { programPath, startProgram, type ProgramSession } from "../tests/support/webdriver";
import { passWelcome } from "../tests/support/welcome";
import { LEDGER } from "./store-data";
import { median, startDisplay } from "./support";

const RUNS = 7;

describe.skipIf(!existsSync(programPath))(`progress screens in the real program (${programPath})`, () => {
  let app: ProgramSession | null = null;
  let xvfb: ChildProcess | null = null;
  const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-progress-bench-"));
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

  /** Leaves for a route without a screen, then times the way back to `target` until `selector` is painted. */
  function timeShow(target: string, selector: string): Promise<number> {
    return app!.executeAsync<number>(
      `const [target, selector, done] = arguments;
       const go = (p) => { history.pushState(null, "", p); dispatchEvent(new PopStateEvent("popstate")); };
       go("/about");
       setTimeout(() => {
         const t0 = performance.now();
         go(target);
         const poll = () => (document.querySelector(selector) ? requestAnimationFrame(() => done(performance.now() - t0)) : requestAnimationFrame(poll));
         poll();
       }, 400);`,
      [target, selector],
    );
  }

  beforeAll(async () => {
    const screen = await startDisplay(120);
    xvfb = screen.xvfb;
    app = await startProgram({ xdgDataHome: dataHome, env: { DISPLAY: screen.display } });
    await passWelcome(app);
    await app.waitFor("return !!window.__MORVANITH_AUTOMATION__", [], 30_000);
    for (let i = 0; i < 300 && !(await hook<{ ready: boolean }>("summary")).ready; i++) await new Promise((r) => setTimeout(r, 100));
    mkdirSync(dataDir, { recursive: true });
    writeFileSync(path.join(dataDir, "heavy.json"), heavyPlannerText());
    const imported = await hook<{ result: string }>("importFromPath", path.join(dataDir, "heavy.json"));
    if (imported.result !== "ok") throw new Error(`import gave ${imported.result}`);
    await app.setWindowRect({ width: 1100, height: 720 });
  }, 600_000);

  afterAll(async () => {
    await app?.close();
    xvfb?.kill();
    rmSync(dataHome, { recursive: true, force: true });
  });

  it("statistics and profile on the heavy planner", async () => {
    // The spheres screen reads none of the large arrays: what any route change costs on this machine at this moment.
    const screens = [
      ["statistics", "/stats", "[data-chart=xp-by-day] rect[data-bar]"],
      ["profile", "/profile", "[data-chart=xp-growth] path"],
      ["spheres (for comparison)", "/spheres", "[data-progress-page=spheres]"],
    ] as const;
    const parts: string[] = [];
    for (const [name, route, selector] of screens) {
      await timeShow(route, selector); // the screen's chunk is loaded once, as on a first visit
      const runs: number[] = [];
      for (let i = 0; i < RUNS; i++) runs.push(await timeShow(route, selector));
      const budget = route === "/spheres" ? "" : "; budget 200 ms";
      parts.push(`${name}: median ${median(runs).toFixed(0)} ms (runs ${runs.map((x) => x.toFixed(0)).join(", ")}${budget})`);
    }
    console.log(`[bench] showing progress screens with ${LEDGER} ledger entries in the real program: ${parts.join("; ")}; load average ${loadavg().map((x) => x.toFixed(2)).join(" ")}`);
  });
});
