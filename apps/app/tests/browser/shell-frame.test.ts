// The application frame in headless Chromium over the built app, with the
// fake shell internals standing in for the desktop program.
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { openShellPage, outDir, startShellServer, waitForFrame, type ShellServer } from "../support/shell-harness";
import { WINDOW_RECT_SCRIPT, type Rect } from "../support/window-rect";

let server: ShellServer;

beforeAll(async () => {
  server = await startShellServer();
});

afterAll(async () => {
  await server?.close();
});

const sidebarWidth = (page: Page) => page.$eval("[data-sidebar]", (el) => el.getBoundingClientRect().width);
const path = (page: Page) => page.evaluate(() => location.pathname);
const backEnabled = (page: Page) => page.$eval('[data-title-bar] button[aria-label="Back"]', (b) => !(b as HTMLButtonElement).disabled);
const forwardEnabled = (page: Page) => page.$eval('[data-title-bar] button[aria-label="Forward"]', (b) => !(b as HTMLButtonElement).disabled);

describe("frame at 1440 × 900", () => {
  it.each([
    ["light", "rgb(245, 245, 247)"],
    ["dark", "rgb(28, 28, 30)"],
  ] as const)("%s: sidebar expanded and collapsed, screenshots kept", async (scheme, canvas) => {
    const { context, page } = await openShellPage(server, "/", { colorScheme: scheme });
    await waitForFrame(page);
    expect(await path(page)).toBe("/today");
    expect(await page.title()).toBe("Today · morvanith");
    expect(await page.$eval("[data-main-column]", (el) => getComputedStyle(el).backgroundColor)).toBe(canvas);
    expect(await page.evaluate(() => document.documentElement.style.getPropertyValue("color-scheme"))).toBe(scheme);
    expect(await sidebarWidth(page)).toBe(264);
    expect(await page.$eval("[data-trail]", (el) => el.textContent)).toMatch(/^Today\w+/);
    await page.screenshot({ path: `${outDir}frame-${scheme}-expanded.png` });

    await page.click('button[aria-label="Toggle sidebar"]');
    await page.waitForFunction(() => document.querySelector("[data-sidebar]")!.getBoundingClientRect().width === 60);
    expect(await page.evaluate(() => localStorage.getItem("sidebar-collapsed"))).toBe("1");
    await page.screenshot({ path: `${outDir}frame-${scheme}-collapsed.png` });
    await context.close();
  });

  it("follows the system appearance at once while the theme is the system's", async () => {
    const { context, page } = await openShellPage(server, "/today", { colorScheme: "light" });
    await waitForFrame(page);
    const canvas = () => page.evaluate(() => document.documentElement.style.getPropertyValue("--morvanith-surface-canvas"));
    expect(await canvas()).toBe("#F5F5F7");
    await page.emulateMedia({ colorScheme: "dark" });
    await page.waitForFunction(() => document.documentElement.style.getPropertyValue("color-scheme") === "dark");
    expect(await canvas()).not.toBe("#F5F5F7");
    await context.close();
  });

  it("reads the stored collapsed flag and width at start", async () => {
    const { context, page } = await openShellPage(server, "/tasks", { storage: { "sidebar-width": "500" } });
    await waitForFrame(page);
    expect(await sidebarWidth(page)).toBe(320);
    expect(await page.title()).toBe("Tasks · morvanith");
    await context.close();
  });
});

describe("navigation history", () => {
  it("A, B, C, Back, Back, D leaves A, D with Back on and Forward off", async () => {
    const { context, page } = await openShellPage(server, "/tasks");
    await waitForFrame(page);
    const go = async (href: string) => {
      await page.click(`[data-sidebar] [data-nav-href="${href}"]`);
      await page.waitForFunction((h) => location.pathname === h, href);
    };
    expect(await backEnabled(page)).toBe(false);
    await go("/habits");
    await go("/goals");
    expect(await backEnabled(page)).toBe(true);
    await page.click('button[aria-label="Back"]');
    await page.waitForFunction(() => location.pathname === "/habits");
    expect(await forwardEnabled(page)).toBe(true);
    await page.click('button[aria-label="Back"]');
    await page.waitForFunction(() => location.pathname === "/tasks");
    expect(await backEnabled(page)).toBe(false);
    expect(await forwardEnabled(page)).toBe(true);
    await go("/rewards");
    expect(await backEnabled(page)).toBe(true);
    expect(await forwardEnabled(page)).toBe(false);
    expect(await page.$eval("[data-trail-current]", (el) => el.textContent)).toBe("Rewards");
    expect(await page.title()).toBe("Rewards · morvanith");
    await page.click('button[aria-label="Back"]');
    await page.waitForFunction(() => location.pathname === "/tasks");
    expect(await page.$eval('[data-nav-href="/tasks"]', (el) => el.getAttribute("aria-current"))).toBe("page");
    await context.close();
  });
});

describe("sidebar resize under the interface scale", () => {
  async function startAtScale(scale: number) {
    const opened = await openShellPage(server, "/today");
    await waitForFrame(opened.page);
    await opened.page.evaluate(
      (s) => (window as unknown as { __MORVANITH_AUTOMATION__: { setUiScale: (s: number) => Promise<void> } }).__MORVANITH_AUTOMATION__.setUiScale(s),
      scale,
    );
    await opened.page.waitForFunction((s) => Math.abs(document.querySelector("[data-sidebar]")!.getBoundingClientRect().width - 264 * s) < 0.5, scale);
    return opened;
  }
  const edge = (page: Page) => page.$eval("[data-sidebar-resize]", (el) => el.getBoundingClientRect());

  it("at 1.25 the edge lands under the pointer; width is stored in layout pixels", async () => {
    const { context, page } = await startAtScale(1.25);
    const strip = await edge(page);
    const x = strip.x + strip.width / 2;
    const y = 400;
    await page.mouse.move(x, y);
    await page.mouse.down();
    expect(await page.evaluate(() => document.body.style.cursor)).toBe("col-resize");
    await page.mouse.move(x - 50, y, { steps: 5 });
    await page.mouse.move(x - 100, y, { steps: 5 });
    await page.mouse.up();
    const after = await edge(page);
    // The strip moved with the pointer: 100 window pixels are 80 layout pixels.
    expect(after.x + after.width / 2).toBeCloseTo(x - 100, 0);
    expect(await page.evaluate(() => localStorage.getItem("sidebar-width"))).toBe("184");
    // Far past the end the width stops at its limit.
    const strip2 = await edge(page);
    await page.mouse.move(strip2.x + strip2.width / 2, y);
    await page.mouse.down();
    await page.mouse.move(1000, y, { steps: 5 });
    await page.mouse.up();
    expect(await page.evaluate(() => localStorage.getItem("sidebar-width"))).toBe("320");
    expect(await page.evaluate(() => document.body.getAttribute("style") ?? "")).toBe("");
    await page.screenshot({ path: `${outDir}resize-scale-1.25.png` });
    await context.close();
  });

  it.each([
    ["window blur", () => window.dispatchEvent(new Event("blur"))],
    ["pointer cancel", () => window.dispatchEvent(new PointerEvent("pointercancel", { pointerId: 1 }))],
  ])("a drag ended by %s leaves no resize mode behind", async (_name, end) => {
    const { context, page } = await startAtScale(1.25);
    const strip = await edge(page);
    const x = strip.x + strip.width / 2;
    await page.mouse.move(x, 300);
    await page.mouse.down();
    await page.mouse.move(x + 40, 300, { steps: 4 });
    await page.evaluate(end);
    expect(await page.evaluate(() => document.body.getAttribute("style") ?? "")).toBe("");
    const stored = await page.evaluate(() => localStorage.getItem("sidebar-width"));
    expect(stored).toBe("296");
    // Later moves no longer resize.
    await page.mouse.move(x - 120, 300, { steps: 4 });
    expect(await page.evaluate(() => localStorage.getItem("sidebar-width"))).toBe(stored);
    await page.mouse.up();
    await context.close();
  });
});

describe("interface scale", () => {
  it("at 0.85, 1.2, 1.25 and 1.4 the frame covers the window exactly", async () => {
    const { context, page } = await openShellPage(server, "/today");
    await waitForFrame(page);
    for (const scale of [0.85, 1.2, 1.25, 1.4]) {
      await page.evaluate((s) => (window as unknown as { __MORVANITH_AUTOMATION__: { setUiScale: (s: number) => Promise<void> } }).__MORVANITH_AUTOMATION__.setUiScale(s), scale);
      await page.waitForFunction((s) => getComputedStyle(document.querySelector("[data-root]")!).zoom === String(s), scale);
      const got = (await page.evaluate(
        `(() => { ${WINDOW_RECT_SCRIPT}; return { root: windowRect(document.querySelector("[data-root]")), w: innerWidth, h: innerHeight }; })()`,
      )) as { root: Rect; w: number; h: number };
      expect([got.root.left, got.root.top], `origin at ${scale}`).toEqual([0, 0]);
      expect(Math.abs(got.root.right - got.w), `right edge at ${scale}`).toBeLessThan(1.5);
      expect(Math.abs(got.root.bottom - got.h), `bottom edge at ${scale}`).toBeLessThan(1.5);
    }
    await context.close();
  });
});

describe("small details", () => {
  it("the Beta pill is set in the caption font, the focus ring of a sidebar entry has room, /progress redirects", async () => {
    const { context, page } = await openShellPage(server, "/today");
    await waitForFrame(page);
    const fonts = await page.$eval("[data-beta-pill]", (el) => ({
      pill: getComputedStyle(el).fontFamily,
      size: getComputedStyle(el).fontSize,
      body: getComputedStyle(document.body).fontFamily,
    }));
    expect(fonts).toEqual({ pill: fonts.body, size: "12px", body: fonts.body });

    // Tab from the page to the first sidebar entry shows its ring.
    await page.focus('[data-sidebar] [data-nav-href="/today"]');
    await page.keyboard.press("Shift+Tab");
    await page.keyboard.press("Tab");
    const room = await page.$eval('[data-sidebar] [data-nav-href="/today"]', (el) => {
      const nav = el.closest("[data-sidebar-nav]")!.getBoundingClientRect();
      const r = el.getBoundingClientRect();
      const s = getComputedStyle(el);
      const ring = Number.parseFloat(s.outlineWidth) + Math.max(0, Number.parseFloat(s.outlineOffset));
      return { focused: el.matches(":focus-visible"), ring, left: r.left - nav.left, right: nav.right - r.right, top: r.top - nav.top };
    });
    expect(room.focused).toBe(true);
    expect(room.left).toBeGreaterThanOrEqual(room.ring);
    expect(room.right).toBeGreaterThanOrEqual(room.ring);
    await page.screenshot({ path: `${outDir}sidebar-focus.png`, clip: { x: 0, y: 0, width: 300, height: 200 } });

    await page.goto(server.base + "/progress");
    await page.waitForFunction(() => location.pathname === "/goals");
    await context.close();
  });
});

describe("tablet width", () => {
  it("at 900 px the rail opens a drawer that closes on navigation", async () => {
    const { context, page } = await openShellPage(server, "/today", { width: 900 });
    await waitForFrame(page);
    expect(await sidebarWidth(page)).toBe(60);
    expect(await page.$$("[data-sidebar-resize]")).toHaveLength(0);
    await page.click('button[aria-label="Toggle sidebar"]');
    await page.waitForSelector("[data-drawer] [data-sidebar]");
    expect(await page.$eval("[data-drawer] [data-sidebar]", (el) => el.getAttribute("data-shortcuts-block"))).toBe("");
    await page.screenshot({ path: `${outDir}drawer-900.png` });
    await page.click('[data-drawer] [data-nav-href="/habits"]');
    await page.waitForFunction(() => location.pathname === "/habits");
    expect(await page.$$("[data-drawer]")).toHaveLength(0);
    // The stored collapsed flag is untouched by the drawer.
    expect(await page.evaluate(() => localStorage.getItem("sidebar-collapsed"))).toBeNull();
    await context.close();
  });
});

describe("database error", () => {
  it("a rejected db_init shows the error screen, not the launch screen", async () => {
    const message = "file is not a database";
    const { context, page } = await openShellPage(server, "/", { dbInitError: message });
    await page.waitForSelector('[data-db-error="unknown"]', { timeout: 30_000 });
    await page.waitForFunction(() => !document.getElementById("boot"), undefined, { timeout: 5_000 });
    expect(await page.$eval("[data-db-error]", (el) => el.textContent)).toContain("morvanith could not open its local database.");
    expect(await page.$eval("[data-db-error-detail]", (el) => el.textContent)).toBe(message);
    expect(await page.$$eval("[data-db-error] button", (bs) => bs.map((b) => b.textContent))).toEqual(["Try again"]);
    expect(await page.$$("[data-title-bar]")).toHaveLength(0);
    await page.screenshot({ path: `${outDir}db-error.png` });
    await context.close();
  });
});

describe("layers", () => {
  it("a path whose screen is not built yet leaves the frame clickable", async () => {
    // Every creation path has its screen now; the guide is still a path without one.
    const { context, page } = await openShellPage(server, "/guide");
    await waitForFrame(page);
    await page.waitForFunction(() => location.pathname === "/guide");
    expect(await page.$$("[data-modal-layer]")).toHaveLength(0);
    // The sidebar takes the click at once; no Escape needed first.
    await page.click('[data-sidebar] [data-nav-href="/habits"]', { timeout: 2_000 });
    await page.waitForFunction(() => location.pathname === "/habits");
    await context.close();
  });

  it("one Escape closes the palette opened over a drop-down, the next closes the drop-down", async () => {
    const { context, page } = await openShellPage(server, "/today");
    await waitForFrame(page);
    await page.focus('[data-title-bar] button[aria-label="Create"]');
    await page.keyboard.press("Enter");
    await page.waitForSelector("[data-create-dropdown]");
    await page.keyboard.press("Control+k");
    await page.waitForSelector("[data-palette]");
    await page.keyboard.press("Escape");
    await page.waitForSelector("[data-palette]", { state: "detached", timeout: 2_000 });
    await page.waitForTimeout(100);
    expect(await page.$$("[data-create-dropdown]")).toHaveLength(1);
    await page.keyboard.press("Escape");
    await page.waitForSelector("[data-create-dropdown]", { state: "detached", timeout: 2_000 });
    await context.close();
  });

  it("the click that opens the create drop-down does not close it; a second click does", async () => {
    const { context, page } = await openShellPage(server, "/today");
    await waitForFrame(page);
    await page.click('[data-title-bar] button[aria-label="Create"]');
    await page.waitForTimeout(50);
    expect(await page.$$eval("[data-create-kind]", (els) => els.map((e) => e.getAttribute("data-create-kind")))).toEqual(["task", "goal", "habit", "reward", "block", "template"]);
    await page.click('[data-title-bar] button[aria-label="Create"]');
    await page.waitForSelector("[data-create-dropdown]", { state: "detached", timeout: 2_000 });
    await page.click('[data-title-bar] button[aria-label="Create"]');
    await page.waitForSelector("[data-create-dropdown]");
    await page.waitForTimeout(50);
    await page.mouse.click(700, 500);
    await page.waitForSelector("[data-create-dropdown]", { state: "detached", timeout: 2_000 });
    await context.close();
  });
});
