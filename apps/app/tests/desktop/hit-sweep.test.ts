// Every control on every screen of the real program takes a real press: on
// the realistic planner, the element under the centre of each visible, enabled
// control is the control itself (see tests/support/hit-sweep.ts), at three
// window sizes and at the smallest and a large interface scale. Dialogs the
// schedule opens are swept with their own controls only. The accessibility
// checker, colour contrast included, passes every screen in light and dark.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";

import { dayKeyOf } from "@/lib/day";

import { AXE_RULES_OFF, AXE_RUN_SCRIPT, AXE_SOURCE, type AxeFinding } from "../support/axe";
import { HIT_SWEEP_SCRIPT, sweepScreens, type Miss } from "../support/hit-sweep";
import { loadSeedIntoProgram, SEED } from "../support/seed";
import { startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";
import { STILL_RECT_SCRIPT, WINDOW_RECT_SCRIPT, type Rect } from "../support/window-rect";

const home = mkdtempSync(path.join(tmpdir(), "morvanith-sweep-"));
const dataDir = path.join(home, "com.hestrovale.morvanith", "morvanith");
const DSH = 4;
const today = dayKeyOf(new Date().toISOString(), DSH);
const ESCAPE = "\uE00C";
let app: ProgramSession;

// Two dozen screens on a machine that may be busy building.
vi.setConfig({ testTimeout: 600_000, hookTimeout: 120_000 });

beforeAll(async () => {
  app = await startProgram({ xdgDataHome: home, env: { GTK_THEME: "Adwaita" } });
  await app.setWindowRect({ width: 1100, height: 720 });
  await passWelcome(app);
  await app.waitFor(`return !!window.__MORVANITH_AUTOMATION__`, [], 30_000);
  await app.waitFor(`return window.__MORVANITH_AUTOMATION__.summary().then((s) => s.ready)`, [], 30_000).catch(() => undefined);
  await loadSeedIntoProgram(app, dataDir, { today, dayStartHour: DSH });
});

afterAll(async () => {
  await app?.close();
  rmSync(home, { recursive: true, force: true, maxRetries: 10 });
});

async function go(to: string): Promise<void> {
  await app.executeSync(`history.pushState({ idx: 1 }, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate", { state: { idx: 1 } }));`, [to]);
  await app.waitFor(`return location.pathname + location.search === arguments[0]`, [to], 10_000);
  await settle();
}

/** Lets reveals and the route fade finish, so the sweep sees the screen at rest. */
const settle = () => new Promise((r) => setTimeout(r, 700));

const sweep = () => app.executeSync<Miss[]>(HIT_SWEEP_SCRIPT);

const SIZES = [
  { width: 1100, height: 720, scale: 1 },
  { width: 1440, height: 900, scale: 1 },
  { width: 1920, height: 1080, scale: 1 },
  { width: 1440, height: 900, scale: 0.85 },
  { width: 1440, height: 900, scale: 1.25 },
];

const setScale = async (scale: number) => {
  await app.executeAsync(`const [s, done] = arguments; window.__MORVANITH_AUTOMATION__.setUiScale(s).then(() => done(true));`, [scale]);
  await app.waitFor(`return Math.abs(Number(getComputedStyle(document.querySelector("[data-root]")).zoom) - arguments[0]) < 0.001`, [scale], 5_000);
};

const escape = () =>
  app.performActions([
    {
      type: "key",
      id: "keyboard",
      actions: [
        { type: "keyDown", value: ESCAPE },
        { type: "keyUp", value: ESCAPE },
      ],
    },
  ]);

describe("hit-test sweep in the real program", () => {
  it("every visible enabled control on every screen is what a press at its centre lands on", async () => {
    const missed: Record<string, Miss[]> = {};
    const record = (name: string, misses: Miss[]) => {
      if (misses.length) missed[name] = misses;
    };
    const screens = sweepScreens({ task: SEED.tasks.longRun, habit: SEED.habits.water, goal: SEED.goals.marathon, stage: SEED.stages.base, today });
    // The window sizes people have, and the smallest and a large interface
    // scale: what a press misses at one size (a scrollbar over a column, a bar
    // over a row) is often fine at another.
    for (const { width, height, scale } of SIZES) {
      const size = `${width}×${height} at ${Math.round(scale * 100)} %`;
      await app.setWindowRect({ width, height });
      await setScale(scale);
      const inner = await app.executeSync<[number, number]>(`return [innerWidth, innerHeight]`);
      expect(inner, size).toEqual([width, height]);
      for (const screen of screens) {
        await go(screen.path);
        record(`${size}: ${screen.name}`, await sweep());
      }
    }
    await app.setWindowRect({ width: 1100, height: 720 });
    await setScale(1);

    // The schedule's two dialogs, opened by pressing the grid as a person does.
    await go(`/schedule?view=week&day=${today}`);
    // A free hour of today: one whose centre no block covers.
    await app.clickFound(
      `return [...document.querySelectorAll('[data-slot^="' + arguments[0] + '@"]')].find((slot) => {
         slot.scrollIntoView({ block: "center" });
         const r = slot.getBoundingClientRect();
         const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
         return hit === slot || slot.contains(hit);
       }) ?? null`,
      [today],
    );
    await app.waitFor(`return !!document.querySelector("[data-new-block]")`, [], 10_000);
    await settle();
    record("new-block dialog", await sweep());
    for (const type of ["Habit", "Rest", "Busy"]) {
      // Each type is reached by a real press on its tab: a covered tab stays unselected.
      await app.clickText("[data-new-block] [role=tab]", type);
      const selected = await app.executeSync<string>(`return document.querySelector('[data-new-block] [role=tab][aria-selected="true"]')?.textContent ?? ""`);
      if (selected !== type) record(`new-block dialog: ${type}`, [{ control: `tab "${type}"`, hit: `selected stays "${selected}"` }]);
      else record(`new-block dialog: ${type}`, await sweep());
    }
    await escape();
    await app.waitFor(`return !document.querySelector("[data-new-block]")`, [], 10_000);
    await app.click(`[data-day-col] [data-item-key^="b-"]`);
    await app.waitFor(`return !!document.querySelector("[data-block-edit]")`, [], 10_000);
    await settle();
    record("block-edit dialog", await sweep());
    await escape();

    expect(missed).toEqual({});
  });

  it("passes the accessibility check, colour contrast included, on every screen in light and dark", async () => {
    const screens = sweepScreens({ task: SEED.tasks.longRun, habit: SEED.habits.water, goal: SEED.goals.marathon, stage: SEED.stages.base, today });
    const faults: Record<string, AxeFinding[]> = {};
    for (const theme of ["light", "dark"]) {
      await app.executeAsync(`const [t, done] = arguments; window.__MORVANITH_AUTOMATION__.setTheme(t).then(() => done(true));`, [theme]);
      for (const screen of screens) {
        await go(screen.path);
        // The page's policy refuses eval: the checker's source goes in as the driver's own script.
        if (!(await app.executeSync<boolean>(`return !!window.axe`))) await app.executeSync(`${AXE_SOURCE}\n;return true;`);
        const found = await app.executeAsync<AxeFinding[]>(AXE_RUN_SCRIPT, [AXE_RULES_OFF]);
        if (found.length) faults[`${theme}: ${screen.name}`] = found;
      }
    }
    await app.executeAsync(`const [t, done] = arguments; window.__MORVANITH_AUTOMATION__.setTheme(t).then(() => done(true));`, ["light"]);
    expect(faults).toEqual({});
  });

  it("the year view's Sundays in the right-hand months open their day under a real pointer at 1440×900", async () => {
    await app.setWindowRect({ width: 1440, height: 900 });
    const year = Number(today.slice(0, 4));
    // The first Sunday of each month of the two right-hand columns, where the scrollbar runs.
    const sundays = [3, 4, 7, 8, 11, 12].map((m) => {
      const first = new Date(Date.UTC(year, m - 1, 1));
      first.setUTCDate(1 + ((7 - first.getUTCDay()) % 7));
      return first.toISOString().slice(0, 10);
    });
    const missed: string[] = [];
    for (const key of sundays) {
      await go("/today");
      await go(`/schedule?view=year&day=${today}`);
      await app.waitFor(`return !!document.querySelector("[data-year-day='" + arguments[0] + "']")`, [key], 10_000);
      const rect = await app.executeAsync<Rect>(
        `${WINDOW_RECT_SCRIPT} ${STILL_RECT_SCRIPT}
         const [key, done] = arguments;
         const el = [...document.querySelectorAll("[data-year-day='" + key + "']")].find((b) => b.closest("[data-year-month]")?.getAttribute("data-year-month") === key.slice(0, 7)) ?? document.querySelector("[data-year-day='" + key + "']");
         el.scrollIntoView({ block: "center" });
         whenStill(el, done);`,
        [key],
      );
      await app.pressAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
      const opened = await app
        .waitFor(`const cols = document.querySelectorAll("[data-day-col]"); return cols.length === 1 && cols[0].getAttribute("data-day-col") === arguments[0]`, [key], 3_000)
        .then(() => true)
        .catch(() => false);
      if (!opened) missed.push(key);
    }
    await app.setWindowRect({ width: 1100, height: 720 });
    expect(missed).toEqual([]);
  });
});
