// The help hints in the development gallery, light and dark: the "?" button
// opens its entry and closes on the button, the backdrop and Escape; the XP
// guide lists the five difficulties in order. Screenshots of each open dialog
// land in test-output/help-hints/ for review.
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import type { AddressInfo } from "node:net";
import { fileURLToPath } from "node:url";
import { chromium, type Browser, type Page } from "playwright-core";
import { createServer, type ViteDevServer } from "vite";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

const appDir = fileURLToPath(new URL("../..", import.meta.url));
const outDir = fileURLToPath(new URL("../../test-output/help-hints/", import.meta.url));

let server: ViteDevServer;
let browser: Browser;
let base: string;

beforeAll(async () => {
  execFileSync(process.execPath, ["scripts/copy-fonts.mjs"], { cwd: appDir, stdio: "pipe" });
  mkdirSync(outDir, { recursive: true });
  server = await createServer({
    root: appDir,
    configFile: fileURLToPath(new URL("../../vite.config.ts", import.meta.url)),
    cacheDir: fileURLToPath(new URL("../../node_modules/.vite-gallery", import.meta.url)),
    logLevel: "error",
    server: { host: "127.0.0.1", port: 0, strictPort: false, watch: null, hmr: false },
  });
  await server.listen();
  base = `http://127.0.0.1:${(server.httpServer!.address() as AddressInfo).port}`;
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? "/usr/bin/chromium",
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--no-first-run"],
  });
});

afterAll(async () => {
  await browser?.close();
  await server?.close();
});

async function openGallery(scheme: "light" | "dark"): Promise<Page> {
  const context = await browser.newContext({ colorScheme: scheme, viewport: { width: 1000, height: 800 } });
  const page = await context.newPage();
  await page.goto(`${base}/gallery.html`);
  await page.waitForSelector('[data-gallery-ready="1"]', { timeout: 30_000 });
  await page.evaluate(() => document.fonts.ready);
  return page;
}

const dialog = (page: Page) => page.locator("[data-dialog-card]");

describe("help hints in the gallery", () => {
  it.each(["light", "dark"] as const)("open, show and close in %s", async (scheme) => {
    const page = await openGallery(scheme);
    const hints = page.locator('[data-gallery-section="hints"]');
    await hints.scrollIntoViewIfNeeded();
    await hints.screenshot({ path: `${outDir}${scheme}-row.png` });

    // The "?" names its entry; its box stays 16 px square in the row.
    const escrow = page.getByRole("button", { name: "What is this: Hold XP until the stage closes" });
    const box = await escrow.boundingBox();
    expect([box?.width, box?.height]).toEqual([16, 16]);
    await escrow.click();
    await expect.poll(() => dialog(page).count()).toBe(1);
    expect(await dialog(page).innerText()).toContain("Turning it off pays out everything held.");
    await page.waitForTimeout(400);
    await page.screenshot({ path: `${outDir}${scheme}-help.png` });
    await page.getByRole("button", { name: "Got it" }).click();
    await expect.poll(() => dialog(page).count()).toBe(0);

    await page.getByRole("button", { name: "What is this: Quests" }).click();
    await expect.poll(() => dialog(page).count()).toBe(1);
    await page.keyboard.press("Escape");
    await expect.poll(() => dialog(page).count()).toBe(0);

    await page.getByRole("button", { name: "How much XP to give" }).click();
    await expect.poll(() => dialog(page).count()).toBe(1);
    const rows = await page.locator("[data-dialog-card] [data-difficulty]").evaluateAll((els) => els.map((e) => (e as HTMLElement).innerText.replace(/\s+/g, " ").trim()));
    expect(rows).toEqual(["Trivial 5 1", "Easy 15 3", "Medium 25 5", "Hard 40 8", "Epic 60 12"]);
    await page.waitForTimeout(400);
    await page.screenshot({ path: `${outDir}${scheme}-xp-guide.png` });
    await page.mouse.click(5, 5);
    await expect.poll(() => dialog(page).count()).toBe(0);
    await page.context().close();
  });
});
