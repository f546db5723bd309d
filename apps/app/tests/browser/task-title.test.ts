// The task screen's title field in the website (headless Chromium): exactly
// as tall as its text for titles that wrap in different ways, on a wide
// window and after it narrows to a phone's width. The field's height comes
// from a hidden copy of the text, which must wrap the way the field does in
// this engine too.
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { openShellPage, startShellServer, waitForFrame, type ShellServer } from "../support/shell-harness";

let server: ShellServer;

beforeAll(async () => {
  server = await startShellServer();
});

afterAll(async () => {
  await server?.close();
});

const TITLES = [
  "Call the plumber about the kitchen sink, then book the boiler check for Friday morning",
  Array.from({ length: 8 }, (_, i) => "word".repeat(i + 1)).join("      "),
  "x".repeat(180),
];

// In the app, not a reload: this page's database keeps nothing.
async function go(page: Page, to: string): Promise<void> {
  await page.evaluate((path) => {
    history.pushState({ idx: (history.state?.idx ?? 0) + 1 }, "", path);
    dispatchEvent(new PopStateEvent("popstate", { state: history.state }));
  }, to);
  await page.waitForFunction((path) => location.pathname === path, to);
}

async function heights(page: Page): Promise<{ shown: number; needed: number }> {
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  return page.$eval("[data-title-field]", (el) => {
    const f = el as HTMLTextAreaElement;
    const shown = f.offsetHeight;
    const kept = f.style.height;
    f.style.height = "auto";
    const needed = f.scrollHeight;
    f.style.height = kept;
    return { shown, needed };
  });
}

describe("the task title field in the website", () => {
  it("fits titles that wrap in different ways, wide and at a phone's width", async () => {
    const { context, page } = await openShellPage(server, "/tasks", { width: 1100, height: 720 });
    try {
      await waitForFrame(page);
      for (const title of TITLES) {
        await go(page, "/tasks");
        await go(page, "/tasks/new");
        // A locator's click is a real mouse press: it waits for the control to receive the pointer at its centre, then moves, presses and releases there.
        await page.locator('[data-field="title"]').click();
        await page.keyboard.type(title);
        await page.locator("[data-create]").click();
        await page.waitForFunction(() => !document.querySelector("[data-overlay-route]"));
        await page
          .locator("[data-task-card] [role=link]", { hasText: title.slice(0, 20) })
          .first()
          .click();
        await page.waitForFunction((t) => (document.querySelector("[data-title-field]") as HTMLTextAreaElement | null)?.value === t, title);
        await page.setViewportSize({ width: 1100, height: 720 });
        const wide = await heights(page);
        await page.setViewportSize({ width: 390, height: 844 });
        const narrow = await heights(page);
        await page.setViewportSize({ width: 1100, height: 720 });
        expect([wide.shown, narrow.shown]).toEqual([wide.needed, narrow.needed]);
        expect(narrow.needed).toBeGreaterThan(wide.needed);
      }
    } finally {
      await context.close();
    }
  });
});
