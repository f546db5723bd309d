// The schedule's phone layout in headless Chromium at 390 × 844: a task made
// on the phone is placed through the "Schedule a task" sheet (stepper, day
// picker, Schedule), the inbox sheet holds the side panel, and picking the
// rest block shows the placing banner. Screenshots light and dark.
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { openShellPage, outDir, startShellServer, type ShellServer } from "../support/shell-harness";

let server: ShellServer;

beforeAll(async () => {
  server = await startShellServer();
});

afterAll(async () => {
  await server?.close();
});

const go = (page: Page, url: string) =>
  page.evaluate((u) => {
    history.pushState(null, "", u);
    dispatchEvent(new PopStateEvent("popstate"));
  }, url);

async function settle(page: Page) {
  await page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== "running"), undefined, { timeout: 3_000 }).catch(() => undefined);
  await page.waitForTimeout(100);
}

describe("phone schedule", () => {
  it.each(["light", "dark"] as const)("%s: places a task through the sheet, opens the inbox and the placing banner", async (scheme) => {
    const { context, page } = await openShellPage(server, "/tasks/new", { width: 390, height: 844, colorScheme: scheme });
    // The phone frame has no title bar: the root says which shell it draws.
    await page.waitForSelector('[data-root][data-shell="mobile"]', { timeout: 30_000 });
    await page.waitForFunction(() => !document.getElementById("boot"), undefined, { timeout: 10_000 });
    await page.fill('[data-field="title"]', "Call the plumber");
    await page.click("[data-create]");
    await page.waitForSelector('[data-screen="task-new"]', { state: "detached" });

    await go(page, "/schedule?view=day");
    await page.waitForSelector("[data-schedule-screen]");
    await page.click("[data-schedule-task-fab]");
    await page.waitForSelector("[data-sheet-task]");
    await settle(page);
    await page.screenshot({ path: `${outDir}schedule-task-sheet-list-${scheme}.png` });

    await page.click("[data-sheet-task]");
    const before = await page.textContent("[data-sheet-time]");
    await page.click('button[aria-label="Start 15 minutes later"]');
    const after = await page.textContent("[data-sheet-time]");
    const minutes = (t: string | null) => Number(t!.split(":")[0]) * 60 + Number(t!.split(":")[1]);
    expect((minutes(after) - minutes(before) + 1440) % 1440).toBe(15);
    // The end follows the 60 minutes a task without an estimate takes.
    expect((minutes(await page.textContent("[data-sheet-till]")) - minutes(after) + 1440) % 1440).toBe(60);
    await settle(page);
    await page.screenshot({ path: `${outDir}schedule-task-sheet-form-${scheme}.png` });

    await page.click("[data-sheet-day]");
    await page.waitForSelector("[data-day-picker]");
    await settle(page);
    await page.screenshot({ path: `${outDir}schedule-task-sheet-day-picker-${scheme}.png` });
    await page.click("[data-day-picker-today]");
    await page.waitForSelector("[data-sheet-schedule]");
    // The touched start survives the day change.
    expect(await page.textContent("[data-sheet-time]")).toBe(after);
    await page.click("[data-sheet-schedule]");
    await page.waitForSelector("[data-task-sheet]", { state: "detached" });
    await page.waitForFunction(() => [...document.querySelectorAll("[data-item-key^='t-']")].some((c) => c.getAttribute("aria-label")?.includes("Call the plumber")));
    // Nothing is left to place, so the button goes.
    expect(await page.$("[data-schedule-task-fab]")).toBeNull();

    await page.click('[data-schedule-header] button[aria-label^="Inbox"]');
    await page.waitForSelector("[data-schedule-panel]");
    await settle(page);
    await page.screenshot({ path: `${outDir}schedule-inbox-${scheme}.png` });
    await page.click("[data-panel-rest]");
    await page.waitForSelector("[data-placing-banner]");
    expect(await page.textContent("[data-placing-banner]")).toContain("Tap a slot for the rest block");
    await settle(page);
    await page.screenshot({ path: `${outDir}schedule-placing-banner-${scheme}.png` });
    await context.close();
  });
});
