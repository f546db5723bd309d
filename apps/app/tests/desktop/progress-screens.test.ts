// The profile, statistics, archive and spheres screens in the real program on
// the real encrypted database: empty, with the realistic planner and with the
// heavy one. Figures are checked against the ledger that was loaded, the
// archive's restores and a sphere's rename and hide go through the store to
// the database and survive a restart. Screenshots go to test-output/desktop.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { addDaysKey, dayKeyOf, isoAt } from "@/lib/day";
import { groupThousands } from "@/lib/numbers";
import { ledgerTotals, xpByDay } from "@/rules/ledger";
import { levelFromTotalXp } from "@/rules/levels";
import type { Goal, LedgerEntry, Plan } from "@/types/records";

import { heavyPlannerText } from "../support/heavy-planner";
import { realisticPlanner, SEED } from "../support/seed";
import { startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";

const outDir = fileURLToPath(new URL("../../test-output/desktop/", import.meta.url));
const home = mkdtempSync(path.join(tmpdir(), "morvanith-progress-"));
const dataDir = path.join(home, "com.hestrovale.morvanith", "morvanith");
let app: ProgramSession;

const DSH = 4;
const today = dayKeyOf(new Date().toISOString(), DSH);

/**
 * The realistic planner plus what the archive needs to offer its restores: a
 * goal completed once and then archived (its bonus paid), an archived goal
 * never completed, and an archived plan under an abandoned goal.
 */
function plannerWithArchive() {
  const doc = realisticPlanner({ today, dayStartHour: DSH });
  const at = (n: number, h: number) => isoAt(addDaysKey(today, n), h, 0, DSH);
  const base = doc.goals.find((g) => g.id === SEED.goals.savings)!;
  const goal = (id: string, title: string, extra: Partial<Goal>): Goal => ({ ...base, id, title, bonusXp: 50, completedAt: null, updatedAt: at(-2, 12), ...extra });
  doc.goals.push(
    goal("goal-sailing", "Learn to sail", { status: "archived", completedAt: at(-12, 18), primarySphereId: SEED.spheres.health }),
    goal("goal-podcast", "Start a podcast", { status: "archived", updatedAt: at(-4, 10), primarySphereId: SEED.spheres.career }),
    goal("goal-guitar", "Play guitar at the party", { status: "abandoned", updatedAt: at(-9, 10), primarySphereId: SEED.spheres.relations }),
  );
  const plan = doc.plans[0];
  doc.plans.push({ ...plan, id: "plan-chords", title: "Chords every evening", goalId: "goal-guitar", status: "archived", updatedAt: at(-9, 11) } as Plan);
  const bonus: LedgerEntry = {
    ...doc.ledger[0],
    id: "led-goal-sailing",
    occurredAt: at(-12, 18),
    sourceType: "goal",
    sourceId: "goal-sailing",
    xpDelta: 50,
    coinDelta: 10,
    sphereId: SEED.spheres.health,
    goalId: "goal-sailing",
    updatedAt: at(-12, 18),
  };
  doc.ledger.push(bonus);
  return doc;
}

async function waitReady(): Promise<void> {
  await passWelcome(app);
  await app.waitFor(`return !!window.__MORVANITH_AUTOMATION__`, [], 30_000);
  await app.waitFor(`return window.__MORVANITH_AUTOMATION__.summary().then((s) => s.ready)`, [], 30_000).catch(() => undefined);
}

function hook<T>(name: string, ...args: unknown[]): Promise<T> {
  return app
    .executeAsync<{ ok: boolean; value?: T; error?: string }>(
      `const args = Array.from(arguments); const done = args.pop(); const [name, ...rest] = args;
       window.__MORVANITH_AUTOMATION__[name](...rest).then((value) => done({ ok: true, value }), (e) => done({ ok: false, error: String(e) }));`,
      [name, ...args],
    )
    .then((r) => {
      if (!r.ok) throw new Error(`${name}: ${r.error}`);
      return r.value as T;
    });
}

/** Imports a document as a file the user picked; started in the page and polled, since a heavy one may outlast the driver's script timeout. */
async function importDoc(name: string, text: string): Promise<void> {
  const file = path.join(dataDir, name);
  writeFileSync(file, text);
  await app.executeSync(
    `window.__import = undefined;
     window.__MORVANITH_AUTOMATION__.importFromPath(arguments[0]).then((v) => (window.__import = { ok: true, result: v.result }), (e) => (window.__import = { ok: false, result: String(e) }));
     return 1;`,
    [file],
  );
  const r = await app.waitFor<{ ok: boolean; result: string }>(`return window.__import`, [], 300_000);
  expect(r).toEqual({ ok: true, result: "ok" });
}

/** Moves the app's router the way a link does. */
async function go(pathname: string, ready: string): Promise<void> {
  await app.executeSync(`history.pushState(null, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate")); return 1;`, [pathname]);
  await app.waitFor(`return location.pathname === arguments[0] && !!document.querySelector(arguments[1])`, [pathname, ready], 15_000);
}

const text = (selector: string) => app.executeSync<string | null>(`return document.querySelector(arguments[0])?.textContent ?? null`, [selector]);
const count = (selector: string) => app.executeSync<number>(`return document.querySelectorAll(arguments[0]).length`, [selector]);
const click = (selector: string) => app.click(selector);

async function settle(): Promise<void> {
  await new Promise((r) => setTimeout(r, 150));
  await app.waitFor(`return document.getAnimations().every((a) => a.playState !== "running")`, [], 3_000).catch(() => undefined);
}

async function shot(name: string): Promise<void> {
  await settle();
  mkdirSync(outDir, { recursive: true });
  writeFileSync(path.join(outDir, `${name}.png`), await app.screenshot());
}

const SCREENS = [
  // The achievements follow the first frame: the page is whole once they are there.
  ["profile", "[data-achievements]"],
  ["stats", "[data-progress-page=stats] [data-page-header]"],
  ["archive", "[data-archive-tabs]"],
  ["spheres", "[data-sphere]"],
] as const;

/** Every screen in both palettes at the given window sizes. */
async function shots(state: string, sizes: readonly [number, number][], only: readonly string[] = SCREENS.map(([s]) => s)): Promise<void> {
  for (const [width, height] of sizes) {
    await app.setWindowRect({ width, height });
    await app.waitFor(`return window.innerWidth === arguments[0]`, [width], 5_000).catch(() => undefined);
    for (const theme of ["light", "dark"]) {
      await hook("setTheme", theme);
      for (const [screen, ready] of SCREENS) {
        if (!only.includes(screen)) continue;
        await go(`/${screen}`, ready);
        await app.executeSync(`document.querySelector("[data-progress-page]").scrollTop = 0; return 1;`);
        await shot(`progress-${screen}-${state}-${theme}-${width}x${height}`);
        // Charts follow their card's width, also after the window changed size under them.
        const overflow = await app.executeSync<number[]>(
          `return [...document.querySelectorAll("svg[data-chart]")].map((svg) => svg.getBoundingClientRect().right - svg.parentElement.parentElement.getBoundingClientRect().right);`,
        );
        for (const o of overflow) expect(o, `${screen} chart inside its card`).toBeLessThanOrEqual(0);
        // The rest of a long page: achievements, quality and currency.
        const more = await app.executeSync<boolean>(`const el = document.querySelector("[data-progress-page]"); el.scrollTop = el.scrollHeight; return el.scrollTop > 0;`);
        if (more) await shot(`progress-${screen}-${state}-${theme}-${width}x${height}-end`);
      }
    }
  }
  await app.setWindowRect({ width: SMALL[0], height: SMALL[1] });
}

const SMALL: [number, number] = [1100, 720];
const LARGE: [number, number] = [1440, 900];

beforeAll(async () => {
  app = await startProgram({ xdgDataHome: home });
  await waitReady();
});

afterAll(async () => {
  await app?.close();
  rmSync(home, { recursive: true, force: true, maxRetries: 10 });
});

describe("an empty planner", () => {
  it("shows level 1, no stats and an empty archive", async () => {
    await go("/profile", "[data-achievements]");
    expect(await text("[data-level]")).toBe("1");
    expect(await text("[data-level-xp]")).toBe("0 / 500 XP");
    expect(await text("[data-level-remaining]")).toBe("500 XP to Lvl. 2");
    expect(await count('[data-achievement][data-earned="true"]')).toBe(0);
    await go("/stats", "[data-progress-page=stats]");
    expect(await text("[data-progress-page=stats]")).toContain("No stats yet");
    await go("/archive", "[data-archive-tabs]");
    expect(await text("[data-progress-page=archive]")).toContain("Archive is empty");
    await shots("empty", [SMALL, LARGE], ["stats"]);
    await shots("empty", [SMALL], ["profile", "archive", "spheres"]);
  });
});

describe("the realistic planner", () => {
  const doc = plannerWithArchive();
  const totals = ledgerTotals(doc.ledger);

  beforeAll(async () => {
    await hook("setTheme", "light");
    await importDoc("seed.json", JSON.stringify(doc));
  });

  it("shows the profile's level, XP and coins as the ledger adds them up", async () => {
    const info = levelFromTotalXp(totals.totalXp);
    await go("/profile", "[data-achievements]");
    await app.waitFor(`return document.querySelector("[data-total-xp]")?.textContent === arguments[0]`, [groupThousands(totals.totalXp)], 10_000);
    expect(await text("[data-level]")).toBe(String(info.level));
    expect(await text("[data-level-xp]")).toBe(`${groupThousands(info.xpIntoLevel)} / ${groupThousands(info.xpForNext)} XP`);
    expect(await text('[data-stat="coins"] span')).toBe(String(totals.coinBalance));
    expect(await text('[data-stat="goals-done"] span')).toBe("1");
    // The closed reading goal earns the first achievement.
    expect(await app.executeSync(`return document.querySelector('[data-achievement="first-goal"]').dataset.earned`)).toBe("true");
    expect(await count("[data-chart=xp-growth] path")).toBe(2);
  });

  it("edits the profile name: trimmed on Save, blank brings back the prompt", async () => {
    const type = (value: string) =>
      app.executeSync(
        `const input = document.querySelector("[data-profile-name-input]");
         const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
         set.call(input, arguments[0]); input.dispatchEvent(new Event("input", { bubbles: true })); return 1;`,
        [value],
      );
    await go("/profile", "[data-achievements]");
    expect(await text("[data-profile-name]")).toContain("Alex");
    await click("[data-edit-profile]");
    await app.waitFor(`return document.activeElement?.hasAttribute("data-profile-name-input")`, [], 5_000);
    expect(await app.executeSync(`return document.activeElement.value`)).toBe("Alex");
    await type("  Sam Rivera  ");
    await click("[data-dialog-confirm]");
    await app.waitFor(`return !document.querySelector("[data-profile-name-input]")`, [], 5_000);
    expect(await hook<{ name: string }>("summary")).toMatchObject({ name: "Sam Rivera" });
    await click("[data-profile-name]");
    await app.waitFor(`return !!document.querySelector("[data-profile-name-input]")`, [], 5_000);
    await type("   ");
    await click("[data-dialog-confirm]");
    await app.waitFor(`return document.querySelector("[data-profile-name]")?.textContent.startsWith("Add your name")`, [], 5_000);
    // Cancel writes nothing.
    await click("[data-edit-profile]");
    await app.waitFor(`return !!document.querySelector("[data-profile-name-input]")`, [], 5_000);
    await type("Nobody");
    await click("[data-dialog-cancel]");
    await app.waitFor(`return !document.querySelector("[data-profile-name-input]")`, [], 5_000);
    expect(await hook<{ name: string }>("summary")).toMatchObject({ name: "" });
    await hook("setProfileName", "Alex");
  });

  it("shows the statistics' XP, bars and currency from the same ledger", async () => {
    await go("/stats", "[data-stats-xp]");
    const days = Array.from({ length: 30 }, (_, i) => addDaysKey(today, i - 29));
    const perDay = xpByDay(doc.ledger, days, (t) => dayKeyOf(t, DSH));
    expect(await text("[data-period-xp]")).toBe(groupThousands(perDay.reduce((a, b) => a + b, 0)));
    expect(await count("[data-chart=xp-by-day] rect[data-bar]")).toBe(30);
    expect(await text('[data-stat-row="total-xp"] [data-value]')).toBe(groupThousands(totals.totalXp));
    expect(await text('[data-stat-row="coins"] [data-value]')).toBe(groupThousands(totals.coinBalance));
    await click('[data-stats-period] [role="tab"]');
    await app.waitFor(`return document.querySelectorAll("[data-chart=xp-by-day] rect[data-bar]").length === 7`, [], 5_000);
    expect(await text("[data-period-xp]")).toBe(groupThousands(perDay.slice(-7).reduce((a, b) => a + b, 0)));
  });

  it("takes screenshots of the four screens", async () => {
    await shots("seeded", [SMALL, LARGE]);
    await hook("setTheme", "light");
  });

  it("restores a goal after asking, a plain one at once, and a plan with its goal", async () => {
    await go("/archive", "[data-archive-tabs]");
    const restore = (id: string) => click(`[data-archive-row="${id}"] [data-restore]`);
    expect(await count('[data-archive-row="goal-reading-done"] [data-restore]')).toBe(0);
    // Completed once: the question names the bonus; Cancel leaves it archived.
    await restore("goal-sailing");
    await app.waitFor(`return !!document.querySelector("[data-restore-subtitle]")`, [], 5_000);
    expect(await text("[data-restore-subtitle]")).toContain("+50 XP");
    await shot("progress-archive-confirm-light-1100x720");
    await click("[data-dialog-cancel]");
    await app.waitFor(`return !document.querySelector("[data-restore-subtitle]")`, [], 5_000);
    expect(await count('[data-archive-row="goal-sailing"]')).toBe(1);
    await restore("goal-sailing");
    await app.waitFor(`return !!document.querySelector("[data-dialog-confirm]")`, [], 5_000);
    await click("[data-dialog-confirm]");
    await app.waitFor(`return !document.querySelector('[data-archive-row="goal-sailing"]')`, [], 5_000);
    await app.waitFor(`return document.querySelector('[role="status"]')?.textContent === "Restored"`, [], 5_000);
    // Never completed: no question.
    await restore("goal-podcast");
    await app.waitFor(`return !document.querySelector('[data-archive-row="goal-podcast"]')`, [], 5_000);
    expect(await count("[data-restore-subtitle]")).toBe(0);
    // A plan under an abandoned goal brings the goal back too.
    await click('[data-archive-tabs] [role="tab"]:nth-child(2)');
    await app.waitFor(`return !!document.querySelector('[data-archive-row="plan-chords"] [data-restore]')`, [], 5_000);
    await restore("plan-chords");
    await app.waitFor(`return document.querySelector('[role="status"]')?.textContent === "Plan restored, its goal is active again"`, [], 5_000);
    await click('[data-archive-tabs] [role="tab"]:nth-child(1)');
    await app.waitFor(`return !!document.querySelector('[data-archive-row="goal-reading-done"]')`, [], 5_000);
    expect(await count('[data-archive-row="goal-guitar"]')).toBe(0);
    // The sailing bonus was taken back: 50 XP and 10 coins fewer.
    await go("/profile", "[data-achievements]");
    await app.waitFor(`return document.querySelector("[data-total-xp]")?.textContent === arguments[0]`, [groupThousands(totals.totalXp - 50)], 10_000);
    expect(await text('[data-stat="coins"] span')).toBe(String(totals.coinBalance - 10));
  });

  it("renames one sphere and hides another, and both survive a restart", async () => {
    await go("/spheres", "[data-sphere]");
    await click(`[data-sphere="${SEED.spheres.finance}"] [role="button"]`);
    await app.waitFor(`return !!document.querySelector("[data-sphere-name]")`, [], 5_000);
    // A preset's name in its own colour is taken.
    await app.executeSync(`
      const input = document.querySelector("[data-sphere-name]");
      const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
      set.call(input, "Career"); input.dispatchEvent(new Event("input", { bubbles: true }));
      return 1;`);
    await click('[data-swatch="career"]');
    await app.waitFor(`return !!document.querySelector("[data-sphere-taken]")`, [], 5_000);
    expect(await app.executeSync(`return document.querySelector("[data-dialog-confirm]").disabled`)).toBe(true);
    await shot("progress-spheres-taken-light-1100x720");
    await click('[data-swatch="finance"]');
    await app.executeSync(`
      const input = document.querySelector("[data-sphere-name]");
      const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
      set.call(input, "  Money  "); input.dispatchEvent(new Event("input", { bubbles: true }));
      return 1;`);
    await app.waitFor(`return !document.querySelector("[data-sphere-taken]") && !document.querySelector("[data-dialog-confirm]").disabled`, [], 5_000);
    await click("[data-dialog-confirm]");
    await app.waitFor(`return document.querySelector('[data-sphere="${SEED.spheres.finance}"]').textContent.includes("Money")`, [], 5_000);
    await click(`[data-sphere="${SEED.spheres.relations}"] [role="switch"]`);
    await app.waitFor(`return document.querySelector('[data-sphere="${SEED.spheres.relations}"]').dataset.hidden === "true"`, [], 5_000);
    expect(await text(`[data-sphere="${SEED.spheres.relations}"]`)).toContain("Hidden: not offered for new goals, tasks and habits.");
    // The rest sphere has no switch.
    expect(await count(`[data-sphere="${SEED.spheres.rest}"] [role="switch"]`)).toBe(0);

    // The writes run behind the in-memory state; give them a moment before the restart.
    await new Promise((r) => setTimeout(r, 1000));
    await app.close();
    app = await startProgram({ xdgDataHome: home });
    await waitReady();
    await go("/spheres", "[data-sphere]");
    expect(await text(`[data-sphere="${SEED.spheres.finance}"]`)).toContain("Money");
    expect(await app.executeSync(`return document.querySelector('[data-sphere="${SEED.spheres.relations}"]').dataset.hidden`)).toBe("true");
  });
});

describe("the heavy planner", () => {
  it("shows the profile, the statistics and the archive", { timeout: 600_000 }, async () => {
    await importDoc("heavy.json", heavyPlannerText());
    await go("/profile", "[data-achievements]");
    await app.waitFor(`return !!document.querySelector("[data-chart=xp-growth]")`, [], 30_000);
    await shots("heavy", [SMALL], ["profile", "stats", "archive"]);
    // Ten thousand tasks, four thousand of them done: the tasks tab lists the latest 50.
    await go("/archive", "[data-archive-tabs]");
    await click('[data-archive-tabs] [role="tab"]:nth-child(3)');
    await app.waitFor(`return document.querySelectorAll("[data-archive-row]").length === 50`, [], 10_000);
    await shot("progress-archive-heavy-tasks-dark-1100x720");
  });
});
