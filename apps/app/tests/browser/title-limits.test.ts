// Every way of naming a record in the website's screens stops at the title
// limit, whatever arrives at once (a paste or an input method's commit): the
// quick adds, the new-block dialog and the day-template dialog. The two
// schedule dialogs also open with the cursor in their name field.
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { TITLE_MAX } from "../../src/rules/limits";
import { openShellPage, startShellServer, waitForFrame, type ShellServer } from "../support/shell-harness";

let server: ShellServer;

beforeAll(async () => {
  server = await startShellServer();
});

afterAll(async () => {
  await server?.close();
});

const LONG = "plan the week and write down what matters ".repeat(120).slice(0, 5000);

type Doc = { tasks: { title: string }[]; blocks: { title: string }[]; routines?: { name: string }[] };

async function exported(page: Page): Promise<Doc> {
  const text = await page.evaluate(() => (window as unknown as { __MORVANITH_AUTOMATION__: { exportText: () => Promise<string> } }).__MORVANITH_AUTOMATION__.exportText());
  return JSON.parse(text) as Doc;
}

async function go(page: Page, to: string): Promise<void> {
  await page.evaluate((path) => {
    history.pushState({ idx: (history.state?.idx ?? 0) + 1 }, "", path);
    dispatchEvent(new PopStateEvent("popstate", { state: history.state }));
  }, to);
  await page.waitForFunction((path) => location.pathname + location.search === path, to);
}

const focusedHas = (page: Page, attr: string) => page.evaluate((a) => document.activeElement?.hasAttribute(a) ?? false, attr);

describe("titles arriving all at once", () => {
  it("stop at the limit in Today's quick add, a new block and a new day template", async () => {
    const { context, page } = await openShellPage(server, "/today", { width: 1440, height: 900 });
    try {
      await waitForFrame(page);
      await page.locator("[data-quick-add] input").click();
      await page.keyboard.insertText(LONG);
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => document.querySelector<HTMLInputElement>("[data-quick-add] input")?.value === "");
      expect((await exported(page)).tasks.map((t) => t.title.length)).toEqual([TITLE_MAX]);

      await go(page, "/schedule?view=week");
      await page.locator('[data-slot$="@9"]').first().click();
      await page.waitForSelector("[data-new-block]");
      // Its first field has the cursor: the task to place, until the type is Busy.
      expect(await page.evaluate(() => document.activeElement?.closest("[data-new-block]") !== null && document.activeElement?.matches("button[aria-expanded]"))).toBe(true);
      await page.locator("[data-new-block] [role=tab]", { hasText: "Busy" }).click();
      await page.locator("[data-block-name]").click();
      await page.keyboard.insertText(LONG);
      await page.locator("[data-block-add]").click();
      await page.waitForSelector("[data-new-block]", { state: "detached" });
      expect((await exported(page)).blocks.map((b) => b.title.length)).toEqual([TITLE_MAX]);

      await page.keyboard.press("Escape");
      await page.locator("[data-routine-new]").click();
      await page.waitForSelector("[data-routine-modal]");
      expect(await focusedHas(page, "data-routine-name")).toBe(true);
      await page.keyboard.insertText(LONG);
      await page.locator("[data-routine-block-title]").first().click();
      await page.keyboard.insertText(LONG);
      expect(await page.locator("[data-routine-modal] input").evaluateAll((els) => els.slice(0, 2).map((e) => (e as HTMLInputElement).value.length))).toEqual([
        TITLE_MAX,
        TITLE_MAX,
      ]);
    } finally {
      await context.close();
    }
  });
});
