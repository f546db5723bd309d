// The website at phone size (390 × 844, touch) on the realistic planner:
// every control on every screen takes a real press (the hit-test sweep of
// tests/support/hit-sweep.ts), and the accessibility checker finds no
// critical or serious fault on any of those screens, light or dark.
import { writeFileSync } from "node:fs";
import path from "node:path";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";

import { dayKeyOf } from "@/lib/day";

import { AXE_RULES_OFF, AXE_RUN_SCRIPT, AXE_SOURCE, type AxeFinding } from "../support/axe";
import { HIT_SWEEP_SCRIPT, sweepScreens, type Miss } from "../support/hit-sweep";
import { realisticPlannerText, SEED } from "../support/seed";
import { distDir, openProfile, skipWelcome, waitForApp, websiteOutDir, type Profile } from "../support/website-browser";
import { startWebsiteServer, type WebsiteServer } from "../support/website-server";

const DSH = 4;
const today = dayKeyOf(new Date().toISOString(), DSH);
const screens = sweepScreens({ task: SEED.tasks.longRun, habit: SEED.habits.water, goal: SEED.goals.marathon, stage: SEED.stages.base, today });

vi.setConfig({ testTimeout: 600_000, hookTimeout: 120_000 });

let server: WebsiteServer;

beforeAll(async () => {
  server = await startWebsiteServer(distDir);
});

afterAll(async () => {
  await server?.close();
});

async function openPhone(colorScheme: "light" | "dark"): Promise<{ profile: Profile; page: Page }> {
  const profile = await openProfile({ width: 390, height: 844, touch: true, colorScheme });
  await skipWelcome(profile.context);
  const page = await profile.context.newPage();
  await page.goto(`${server.base}/today`);
  expect(await waitForApp(page)).toBe("frame");
  await page.waitForFunction(() => (window as unknown as { __MORVANITH_AUTOMATION__?: unknown }).__MORVANITH_AUTOMATION__ !== undefined);
  // The planner arrives as a file the person picks, through the import's own chooser.
  const chooser = page.waitForEvent("filechooser");
  const imported = page.evaluate(() => (window as unknown as { __MORVANITH_AUTOMATION__: { importFromFile: () => Promise<unknown> } }).__MORVANITH_AUTOMATION__.importFromFile());
  await (await chooser).setFiles({ name: "seed.json", mimeType: "application/json", buffer: Buffer.from(realisticPlannerText({ today, dayStartHour: DSH })) });
  await imported;
  await page.waitForFunction(() => !document.querySelector("[data-modal-layer]"), undefined, { timeout: 10_000 }).catch(() => undefined);
  return { profile, page };
}

async function go(page: Page, to: string): Promise<void> {
  await page.evaluate((url) => {
    history.pushState({ idx: 1 }, "", url);
    dispatchEvent(new PopStateEvent("popstate", { state: { idx: 1 } }));
  }, to);
  await page.waitForFunction((url) => location.pathname + location.search === url, to);
  await page.waitForTimeout(700);
}

const sweep = (page: Page) => page.evaluate((body) => new Function(body)() as Miss[], HIT_SWEEP_SCRIPT);

async function axe(page: Page): Promise<AxeFinding[]> {
  await page.evaluate((source) => {
    if (!(window as unknown as { axe?: unknown }).axe) new Function(source)();
  }, AXE_SOURCE);
  return page.evaluate(({ body, off }) => new Promise<AxeFinding[]>((done) => new Function(body)(off, done)), { body: AXE_RUN_SCRIPT, off: AXE_RULES_OFF });
}

describe("the website at phone size on the realistic planner", () => {
  it("the first row under the top bar starts below the bar's fade", async () => {
    const { profile, page } = await openPhone("light");
    try {
      const tops: Record<string, number> = {};
      for (const [to, row] of [
        ["/stats", "[data-progress-sections]"],
        [`/schedule?view=day&day=${today}`, "[data-schedule-header]"],
      ] as const) {
        await go(page, to);
        tops[row] = await page.evaluate((selector) => {
          const fade = document.querySelector("[data-top-bar-fade]")!.getBoundingClientRect();
          return Math.round(document.querySelector(selector)!.getBoundingClientRect().top - fade.bottom);
        }, row);
      }
      for (const [row, gap] of Object.entries(tops)) expect(gap, row).toBeGreaterThanOrEqual(0);
    } finally {
      await profile.close();
    }
  });

  for (const colorScheme of ["light", "dark"] as const) {
    it(`takes a real press on every control of every screen, and passes the accessibility check (${colorScheme})`, async () => {
      const { profile, page } = await openPhone(colorScheme);
      try {
        const missed: Record<string, Miss[]> = {};
        const faults: Record<string, AxeFinding[]> = {};
        for (const screen of screens) {
          await go(page, screen.path);
          writeFileSync(path.join(websiteOutDir, `phone-${screen.name.replace(/\s+/g, "-")}-${colorScheme}.png`), await page.screenshot());
          const found = await axe(page);
          if (found.length) faults[screen.name] = found;
          // The sweep scrolls; the accessibility check reads the screen as it opened.
          if (colorScheme === "light") {
            const misses = await sweep(page);
            if (misses.length) missed[screen.name] = misses;
          }
        }
        expect(missed).toEqual({});
        expect(faults).toEqual({});
      } finally {
        await profile.close();
      }
    });
  }
});
