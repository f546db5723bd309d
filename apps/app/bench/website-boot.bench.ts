// Start-up of the website beside the desktop program's: the time to the root
// layout's first frame with the store ready, on an empty planner and on the
// heavy one (10,000 tasks, 500 habits, 50,000 ledger entries, imported as a
// user would). The website is timed from the navigation's start (the browser
// already running, its database in the origin-private file system, the
// service worker in control); the program from its process's start, as the
// boot benchmark does. Budget: the website within 1.5× of the program.
import type { ChildProcess } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, readlinkSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, it } from "vitest";

import { heavyPlannerText } from "../tests/support/heavy-planner";
import { programPath, startProgram } from "../tests/support/webdriver";
import { distDir, openProfile, skipWelcome, waitForApp, type Profile } from "../tests/support/website-browser";
import { startWebsiteServer, type WebsiteServer } from "../tests/support/website-server";
import { median, startDisplay } from "./support";

const RUNS = 5;
const FIRST_FRAME = "morvanith:first-frame";
const CLOCK_TICKS = 100; // USER_HZ on Linux

const heavyText = heavyPlannerText();
const figures: Record<string, { web?: number; desktop?: number; webRuns?: number[]; desktopRuns?: number[] }> = {};

function report(): void {
  for (const [label, f] of Object.entries(figures)) {
    if (f.web === undefined) continue;
    const ratio = f.desktop ? ` = ${(f.web / f.desktop).toFixed(2)}× the program's` : "";
    console.log(
      `[bench] website start → first frame with the store ready, ${label}: median ${f.web.toFixed(0)} ms (runs ${f.webRuns!.map((r) => r.toFixed(0)).join(", ")}); ` +
        `desktop program: ${f.desktop === undefined ? "not built" : `median ${f.desktop.toFixed(0)} ms (runs ${f.desktopRuns!.map((r) => r.toFixed(0)).join(", ")})`}${ratio}; budget 1.5×`,
    );
  }
}

afterAll(() => report());

describe("website start-up", () => {
  let server: WebsiteServer;
  let profile: Profile;

  beforeAll(async () => {
    server = await startWebsiteServer(distDir);
    profile = await openProfile();
    await skipWelcome(profile.context);
  }, 120_000);

  afterAll(async () => {
    await profile?.close();
    await server?.close();
  });

  async function timeReloads(page: Page): Promise<number[]> {
    const runs: number[] = [];
    for (let i = 0; i < RUNS; i++) {
      await page.reload();
      if ((await waitForApp(page, 120_000)) !== "frame") throw new Error("the website did not open");
      runs.push(await page.evaluate((name) => performance.getEntriesByName(name)[0]?.startTime ?? NaN, FIRST_FRAME));
    }
    return runs;
  }

  it("on an empty and on the heavy planner", async () => {
    const page = await profile.context.newPage();
    await page.goto(`${server.base}/today`);
    if ((await waitForApp(page, 120_000)) !== "frame") throw new Error("the website did not open");
    await page.evaluate(() => navigator.serviceWorker.ready);
    const empty = await timeReloads(page);
    figures["an empty planner"] = { web: median(empty), webRuns: empty };

    await page.waitForFunction(() => !!(window as { __MORVANITH_AUTOMATION__?: unknown }).__MORVANITH_AUTOMATION__);
    // The file the user would pick, handed to the browser's file input.
    const imported = page.evaluate((text) => {
      const click = HTMLInputElement.prototype.click;
      HTMLInputElement.prototype.click = function (this: HTMLInputElement) {
        if (this.type !== "file") return click.call(this);
        const picked = new DataTransfer();
        picked.items.add(new File([text], "heavy.json", { type: "application/json" }));
        this.files = picked.files;
        this.dispatchEvent(new Event("change"));
      };
      return (window as unknown as { __MORVANITH_AUTOMATION__: { importFromFile(): Promise<string | null> } }).__MORVANITH_AUTOMATION__.importFromFile();
    }, heavyText);
    const result = await imported;
    if (result !== "ok") throw new Error(`import gave ${result}`);
    const heavy = await timeReloads(page);
    figures["the heavy planner"] = { web: median(heavy), webRuns: heavy };
  }, 600_000);
});

// The boot instant to the 10 ms of /proc/uptime, on the clock process start
// times count from. /proc/stat's btime is cut to whole seconds and would add
// up to a second (the same for every process) to each start measured here.
const bootTime = () => Date.now() - Number(readFileSync("/proc/uptime", "utf8").split(" ")[0]) * 1000;

/** Start time (ms since 1970) of the newest process running the program. */
function programStartMs(): number {
  let best = -1;
  for (const pid of readdirSync("/proc").filter((d) => /^\d+$/.test(d))) {
    try {
      if (readlinkSync(`/proc/${pid}/exe`) !== path.resolve(programPath)) continue;
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      best = Math.max(best, Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[19]));
    } catch {
      /* gone or not ours */
    }
  }
  if (best < 0) throw new Error("program process not found");
  return bootTime() + (best * 1000) / CLOCK_TICKS;
}

describe.skipIf(!existsSync(programPath))("the desktop program's start-up on the same planners", () => {
  let xvfb: ChildProcess | null = null;
  let display = "";
  const home = mkdtempSync(path.join(tmpdir(), "morvanith-website-bench-"));

  beforeAll(async () => {
    const screen = await startDisplay(230);
    xvfb = screen.xvfb;
    display = screen.display;
  });

  afterAll(() => {
    xvfb?.kill();
    rmSync(home, { recursive: true, force: true });
  });

  async function timeStarts(): Promise<number[]> {
    const runs: number[] = [];
    for (let i = 0; i < RUNS; i++) {
      const app = await startProgram({ xdgDataHome: home, env: { DISPLAY: display }, waitForPage: false });
      try {
        const started = programStartMs();
        const at = await app.waitFor<number>(`const m = performance.getEntriesByName("${FIRST_FRAME}")[0]; return m ? performance.timeOrigin + m.startTime : 0`, [], 120_000);
        runs.push(at - started);
      } finally {
        await app.close();
      }
    }
    return runs;
  }

  it("on an empty and on the heavy planner", async () => {
    // A first start creates the key and the database and seeds the singleton rows.
    let app = await startProgram({ xdgDataHome: home, env: { DISPLAY: display } });
    await app.waitFor(`return performance.getEntriesByName("${FIRST_FRAME}").length > 0`, [], 120_000);
    await app.close();
    const empty = await timeStarts();
    Object.assign((figures["an empty planner"] ??= {}), { desktop: median(empty), desktopRuns: empty });

    const dataDir = path.join(home, "com.hestrovale.morvanith", "morvanith");
    mkdirSync(dataDir, { recursive: true });
    writeFileSync(path.join(dataDir, "heavy.json"), heavyText);
    app = await startProgram({ xdgDataHome: home, env: { DISPLAY: display } });
    try {
      await app.waitFor(`return performance.getEntriesByName("${FIRST_FRAME}").length > 0`, [], 120_000);
      await app.executeSync(
        `window.__hook = undefined; window.__MORVANITH_AUTOMATION__.importFromPath(arguments[0]).then((v) => (window.__hook = { ok: true, v }), (e) => (window.__hook = { ok: false, e: String(e) }));`,
        [path.join(dataDir, "heavy.json")],
      );
      const reply = await app.waitFor<{ ok: boolean; v?: { result: string }; e?: string }>("return window.__hook", [], 300_000);
      if (!reply.ok || reply.v?.result !== "ok") throw new Error(`import failed: ${JSON.stringify(reply)}`);
    } finally {
      await app.close();
    }
    const heavy = await timeStarts();
    Object.assign((figures["the heavy planner"] ??= {}), { desktop: median(heavy), desktopRuns: heavy });
  }, 900_000);
});
