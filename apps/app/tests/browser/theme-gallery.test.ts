// The development theme gallery in headless Chromium, light and dark: the
// palettes switch through the custom properties, every font family and the
// icon font actually load from our own origin, and a screenshot of each
// appearance lands in test-output/theme-gallery/ for review.
import { fileURLToPath } from "node:url";
import type { Browser } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { startGalleryServer, type GalleryServer } from "../support/gallery-server";

const outDir = fileURLToPath(new URL("../../test-output/theme-gallery/", import.meta.url));

const FAMILIES = ["Geist", "Onest", "Unbounded", "Manrope", "Rubik", "Space Grotesk", "Material Symbols Outlined"];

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

describe("theme gallery", () => {
  it.each([
    ["light", "rgb(245, 245, 247)", "rgb(29, 29, 31)"],
    ["dark", "rgb(28, 28, 30)", "rgb(245, 245, 247)"],
  ] as const)("renders in %s with its palette, fonts and icons", async (scheme, canvas, text) => {
    const context = await browser.newContext({ colorScheme: scheme, viewport: { width: 1280, height: 900 } });
    const page = await context.newPage();
    const offOrigin: string[] = [];
    page.on("request", (r) => {
      if (!r.url().startsWith(base) && !r.url().startsWith("data:")) offOrigin.push(r.url());
    });
    await page.goto(`${base}/gallery.html`);
    await page.waitForSelector('[data-gallery-ready="1"]', { timeout: 30_000 });
    // Wait for every face the page asked for; `ready` can settle before late layout requests some.
    await page.evaluate(async () => {
      await document.fonts.ready;
      await Promise.all([...document.fonts].filter((f) => f.status === "loading").map((f) => f.loaded.catch(() => f)));
    });

    const state = await page.evaluate(() => ({
      palette: document.querySelector("main")!.getAttribute("data-palette-active"),
      background: getComputedStyle(document.body).backgroundColor,
      color: getComputedStyle(document.body).color,
      faces: [...document.fonts].map((f) => ({ family: f.family.replace(/["']/g, ""), status: f.status })),
      // An icon drawn by its ligature is one glyph wide; the fallback font spells out its name.
      iconWidths: [...document.querySelectorAll<HTMLElement>(".gallery-icon")].map((el) => [el.textContent, el.scrollWidth] as const),
    }));

    expect(state.palette).toBe(scheme);
    expect(state.background).toBe(canvas);
    expect(state.color).toBe(text);
    for (const family of FAMILIES) {
      const faces = state.faces.filter((f) => f.family === family);
      expect(
        faces.some((f) => f.status === "loaded"),
        `${family} loaded`,
      ).toBe(true);
    }
    expect(state.faces.filter((f) => f.status === "error")).toEqual([]);
    expect(state.iconWidths.length).toBeGreaterThan(10);
    for (const [name, width] of state.iconWidths) expect(width, `icon ${name}`).toBeLessThanOrEqual(30);
    expect(offOrigin).toEqual([]);

    await page.screenshot({ path: `${outDir}${scheme}.png`, fullPage: true });
    await context.close();
  });
});
