// The shared widgets in headless Chromium, light and dark and in the longer
// languages: screenshots of the gallery and of the open states (date dialog,
// calendar pages, sphere list, quality prompt) land in
// test-output/widget-gallery/ for review, and the interactions that need a
// real layout are checked on the way.
import { fileURLToPath } from "node:url";
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { startGalleryServer, type GalleryServer } from "../support/gallery-server";

const outDir = fileURLToPath(new URL("../../test-output/widget-gallery/", import.meta.url));

let gallery: GalleryServer | undefined;
let browser: Browser;
let base: string;

beforeAll(async () => {
  gallery = await startGalleryServer(outDir);
  ({ browser, base } = gallery);
});

afterAll(async () => {
  await gallery?.close();
});

async function openGallery(scheme: "light" | "dark", locale = "en", width = 1280): Promise<Page> {
  const context = await browser.newContext({ colorScheme: scheme, viewport: { width, height: 900 }, reducedMotion: "reduce" });
  const page = await context.newPage();
  const errors: string[] = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.goto(`${base}/gallery.html?view=widgets&locale=${locale}`);
  await page.waitForSelector('[data-gallery-ready="1"]', { timeout: 30_000 });
  await page.evaluate(async () => {
    await document.fonts.ready;
    await Promise.all([...document.fonts].filter((f) => f.status === "loading").map((f) => f.loaded.catch(() => f)));
  });
  (page as Page & { errors: string[] }).errors = errors;
  return page;
}

const settle = (page: Page) => page.waitForTimeout(700);

describe("widget gallery", () => {
  it.each(["light", "dark"] as const)("renders every widget in %s, and its open states", async (scheme) => {
    const page = await openGallery(scheme);
    await settle(page);
    await page.screenshot({ path: `${outDir}${scheme}.png`, fullPage: true });

    // The date field with a time row.
    await page.click('[data-gallery-field="with-time"] button[aria-haspopup]');
    await page.waitForSelector("[data-dialog-card] [data-month-calendar]");
    await settle(page);
    await page.screenshot({ path: `${outDir}${scheme}-date-time-dialog.png` });
    await page.keyboard.press("Escape");
    await page.waitForSelector("[data-dialog-card]", { state: "detached" });

    // The standalone calendar's months and years pages.
    const cal = page.locator('[data-widget-panel="month-calendar"]');
    await cal.getByRole("button", { name: /^Choose month/ }).click();
    await cal.screenshot({ path: `${outDir}${scheme}-calendar-months.png` });
    await cal.getByRole("button", { name: /^Choose year/ }).click();
    expect(await cal.getByText("2022-2033").count()).toBe(1);
    await cal.screenshot({ path: `${outDir}${scheme}-calendar-years.png` });
    await cal.getByRole("button", { name: "2026" }).click();
    await cal.getByRole("button", { name: "March" }).click();

    // The sphere list opens under its field and Escape closes it alone.
    await page.click('[data-gallery-field="sphere"] button[aria-expanded]');
    await page.waitForSelector('[role="listbox"]');
    await page.locator('[data-widget-panel="fields"]').screenshot({ path: `${outDir}${scheme}-sphere-picker.png` });
    await page.keyboard.press("Escape");
    await page.waitForSelector('[role="listbox"]', { state: "detached" });

    // A hard task asks how it went before it completes.
    await page.getByRole("checkbox", { name: "Send the quarterly report" }).click();
    await page.waitForSelector("[data-quality-dialog]");
    await settle(page);
    await page.screenshot({ path: `${outDir}${scheme}-quality-prompt.png` });
    await page.getByRole("button", { name: "Great" }).click();
    await page.waitForSelector("[data-quality-dialog]", { state: "detached" });
    expect(await page.locator('[data-task-card="g-report"]').getAttribute("data-done")).toBe("1");

    expect((page as Page & { errors: string[] }).errors).toEqual([]);
    await page.context().close();
  });

  it("typed dates: 31.02.2026 turns the field red and picks nothing; 15.03.2026 picks", async () => {
    const page = await openGallery("light");
    const cal = page.locator('[data-widget-panel="month-calendar"]');
    const input = cal.getByRole("textbox");
    await input.pressSequentially("31022026");
    expect(await input.inputValue()).toBe("31.02.2026");
    const danger = await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue("--morvanith-functional-danger").trim());
    const colours = await input.evaluate((el) => [getComputedStyle(el).color, getComputedStyle(el).borderTopColor]);
    const probe = await page.evaluate((c) => {
      const s = document.createElement("span");
      s.style.color = c;
      document.body.append(s);
      const out = getComputedStyle(s).color;
      s.remove();
      return out;
    }, danger);
    expect(colours).toEqual([probe, probe]);
    expect(await cal.locator('button[aria-pressed="true"]').getAttribute("aria-label")).toMatch(/15 March 2026$/);
    await input.fill("");
    await input.pressSequentially("20032026");
    expect(await cal.locator('button[aria-pressed="true"]').getAttribute("aria-label")).toMatch(/20 March 2026$/);
    await page.context().close();
  });

  it.each(["confirm", "with-time"])("the %s date sheet stays open on Done while its typed date is refused, and takes the mended one", async (field) => {
    const page = await openGallery("light");
    const trigger = page.locator(`[data-gallery-field="${field}"] button[aria-haspopup]`);
    const before = await trigger.textContent();
    await trigger.click();
    const sheet = page.locator("[data-dialog-card]");
    // Day cells a finger can hit: 40 × 40, once the sheet has grown to its size.
    await page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== "running"));
    const cell = (await sheet.locator("[role=gridcell] button").first().boundingBox())!;
    expect([cell.width, cell.height]).toEqual([40, 40]);
    await sheet.getByRole("textbox", { name: "Date, DD.MM.YYYY" }).click();
    await page.keyboard.type("31022026");
    await sheet.getByText("This date does not exist").waitFor();
    // A real press on the greyed button (the pointer does not know it is greyed).
    await sheet.locator("[data-date-done]").click({ force: true });
    await page.waitForTimeout(300);
    expect(await sheet.count()).toBe(1);
    expect(await trigger.textContent()).toBe(before);

    // Mended by the keyboard, the same press takes it and closes the sheet.
    await sheet.getByRole("textbox", { name: "Date, DD.MM.YYYY" }).click();
    await page.keyboard.press("Control+a");
    await page.keyboard.type("28022026");
    await sheet.locator("[data-date-done]").click();
    await sheet.waitFor({ state: "detached" });
    expect(await trigger.textContent()).toMatch(/28 Feb 2026/);
    await page.context().close();
  });

  it("a task completed out of the open list stays at its end until the list is left", async () => {
    const page = await openGallery("light");
    const cards = () => page.locator("[data-task-card]").evaluateAll((els) => els.map((e) => e.getAttribute("data-task-card")));
    const before = await cards();
    expect(before).not.toContain("g-dentist");
    await page.getByRole("checkbox", { name: "Read 20 pages" }).click();
    const after = await cards();
    expect(after.at(-1)).toBe("g-read");
    expect(await page.locator('[data-task-card="g-read"]').getAttribute("data-done")).toBe("1");
    await page.context().close();
  });

  it.each(["ru", "de", "fr"])("lays out in %s", async (locale) => {
    const page = await openGallery("light", locale, 1100);
    await settle(page);
    await page.screenshot({ path: `${outDir}light-${locale}.png`, fullPage: true });
    // Nothing spills out of its panel sideways.
    const spills = await page.evaluate(() =>
      [...document.querySelectorAll("[data-widget-panel]")].filter((p) => p.scrollWidth > p.clientWidth + 1).map((p) => p.getAttribute("data-widget-panel")),
    );
    expect(spills).toEqual([]);
    await page.context().close();
  });
});
