// Every control on every screen of the real program takes a real press: on
// the realistic planner, the element under the centre of each visible, enabled
// control is the control itself (see tests/support/hit-sweep.ts). Dialogs the
// schedule opens are swept with their own controls only.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";

import { dayKeyOf } from "@/lib/day";

import { HIT_SWEEP_SCRIPT, sweepScreens, type Miss } from "../support/hit-sweep";
import { loadSeedIntoProgram, SEED } from "../support/seed";
import { startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";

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
    for (const screen of screens) {
      await go(screen.path);
      record(screen.name, await sweep());
    }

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
});
