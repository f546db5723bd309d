// The phone layout in headless Chromium at 390 × 844 with touch input: the
// bottom tab bar's scrub, long press into edit mode, reordering and slot menu,
// and the top bar's Back rule, fitted title and account menu. Fingers are
// real touch events sent through the browser's input domain, so the pointer
// events the bar reads are the ones a phone would produce.
import type { BrowserContext, CDPSession, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { openShellPage, outDir, startShellServer, type PageOptions, type ShellServer } from "../support/shell-harness";

let server: ShellServer;

beforeAll(async () => {
  server = await startShellServer();
});

afterAll(async () => {
  await server?.close();
});

const PHONE = { width: 390, height: 844, touch: true } as const;

type Phone = { context: BrowserContext; page: Page; finger: Finger };

/** Opens the app on a phone-sized touch screen and waits for the bars. */
async function openPhone(path: string, options: PageOptions = {}): Promise<Phone> {
  const { context, page } = await openShellPage(server, path, { ...PHONE, ...options });
  // Every path the app pushes or replaces, to see what a gesture opened on its way.
  await page.waitForSelector("[data-tab-bar]", { timeout: 30_000 });
  await page.waitForFunction(() => !document.getElementById("boot"), undefined, { timeout: 10_000 });
  await page.evaluate(() => {
    const w = window as unknown as { __visited: string[] };
    w.__visited = [];
    for (const name of ["pushState", "replaceState"] as const) {
      const original = history[name].bind(history);
      history[name] = (data: unknown, unused: string, url?: string | URL | null) => {
        if (url) w.__visited.push(new URL(String(url), location.href).pathname);
        original(data, unused, url);
      };
    }
  });
  return { context, page, finger: new Finger(await context.newCDPSession(page)) };
}

class Finger {
  constructor(private readonly cdp: CDPSession) {}
  down(x: number, y: number) {
    return this.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
  }
  async moveTo(from: [number, number], to: [number, number], steps = 8) {
    for (let i = 1; i <= steps; i++) {
      const x = from[0] + ((to[0] - from[0]) * i) / steps;
      const y = from[1] + ((to[1] - from[1]) * i) / steps;
      await this.cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x, y }] });
    }
  }
  up() {
    return this.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }
  async tap(x: number, y: number) {
    await this.down(x, y);
    await this.up();
  }
  async hold(x: number, y: number, ms = 600) {
    await this.down(x, y);
    await new Promise((r) => setTimeout(r, ms));
    await this.up();
  }
}

/** The centre of slot `i` of the bar. */
async function slotCentre(page: Page, i: number): Promise<[number, number]> {
  const r = await page.$eval("[data-tab-bar]", (el) => el.getBoundingClientRect().toJSON() as DOMRect);
  const w = (r.width - 4) / 5;
  return [r.left + 2 + w * (i + 0.5), r.top + 29];
}

const path = (page: Page) => page.evaluate(() => location.pathname);
const visited = (page: Page) => page.evaluate(() => (window as unknown as { __visited: string[] }).__visited);
const barOrder = (page: Page) => page.$$eval("[data-tab-bar] [data-tab]", (els) => els.map((e) => e.getAttribute("data-tab")));
const stored = (page: Page) => page.evaluate(() => JSON.parse(localStorage.getItem("tab-bar") ?? "null") as { tabs: string[]; start: string } | null);
const selectedTab = (page: Page) => page.$eval('[data-tab-bar] [aria-selected="true"]', (el) => el.getAttribute("data-tab"));
const editing = (page: Page) => page.$$("[data-tab-bar][data-editing]").then((l) => l.length === 1);
/** Waits until the bar lights `tab` (null: none). The address changes before a lazily loaded screen commits, so the bar may lag it. */
const lit = (page: Page, tab: string | null) =>
  page.waitForFunction((t) => (document.querySelector('[data-tab-bar] [aria-selected="true"]')?.getAttribute("data-tab") ?? null) === t, tab);

describe("bottom tab bar", () => {
  it("a tap opens a tab; tapping the active tab on its root does nothing", async () => {
    const { context, page, finger } = await openPhone("/today");
    expect(await barOrder(page)).toEqual(["tasks", "schedule", "today", "habits", "progress"]);
    expect(await selectedTab(page)).toBe("today");
    await finger.tap(...(await slotCentre(page, 0)));
    await page.waitForFunction(() => location.pathname === "/tasks");
    await lit(page, "tasks");
    await finger.tap(...(await slotCentre(page, 0)));
    await page.waitForTimeout(200);
    expect(await visited(page)).toEqual(["/tasks"]);

    // A screen deeper in a tab keeps the tab lit and has Back.
    expect(await page.$$("[data-top-bar-back]")).toHaveLength(0);
    await page.click("[data-top-bar-create]");
    await page.click('[data-create-kind="task"]');
    await page.waitForFunction(() => location.pathname === "/tasks/new");
    await page.waitForSelector("[data-top-bar-back]");
    expect(await selectedTab(page)).toBe("tasks");
    await context.close();
  });

  it("tapping the Progress tab on a goal's own page goes back to the section", async () => {
    const { context, page, finger } = await openPhone("/goals/missing");
    await lit(page, "progress");
    await finger.tap(...(await slotCentre(page, 4)));
    await page.waitForFunction(() => location.pathname === "/goals");
    await lit(page, "progress");
    await context.close();
  });

  it("a finger slid from the first slot to the fourth opens the fourth tab only", async () => {
    const { context, page, finger } = await openPhone("/today");
    const first = await slotCentre(page, 0);
    const fourth = await slotCentre(page, 3);
    await finger.down(...first);
    await finger.moveTo(first, fourth);
    // While the finger is down the slot under it is highlighted and nothing opens.
    expect(await selectedTab(page)).toBe("habits");
    expect(await path(page)).toBe("/today");
    await finger.up();
    await page.waitForFunction(() => location.pathname === "/habits");
    await lit(page, "habits");
    await page.waitForTimeout(200);
    expect(await visited(page)).toEqual(["/habits"]);
    await context.close();
  });

  it("long press turns on edit mode; a drag reorders and is stored; a tap opens the slot menu; the backdrop ends editing", async () => {
    const { context, page, finger } = await openPhone("/today");
    await finger.hold(...(await slotCentre(page, 2)));
    await page.waitForSelector("[data-tab-bar][data-editing]");
    // The long press opened nothing, and the start tab carries its dot.
    expect(await visited(page)).toEqual([]);
    expect(await page.$$eval("[data-start-dot]", (els) => els.map((e) => e.closest("[data-tab]")!.getAttribute("data-tab")))).toEqual(["today"]);

    // Drag the first tab three slots to the right.
    const from = await slotCentre(page, 0);
    const to = await slotCentre(page, 3);
    await finger.down(...from);
    await finger.moveTo(from, to, 10);
    await page.waitForSelector("[data-tab-tile]");
    await finger.up();
    await page.waitForFunction(() => JSON.parse(localStorage.getItem("tab-bar") ?? "{}").tabs?.[3] === "tasks");
    expect(await stored(page)).toEqual({ tabs: ["schedule", "today", "habits", "tasks", "progress"], start: "today" });
    expect(await barOrder(page)).toEqual(["schedule", "today", "habits", "tasks", "progress"]);
    expect(await path(page)).toBe("/today");
    expect(await editing(page)).toBe(true);

    // A tap in edit mode opens the slot menu instead of the tab.
    await finger.tap(...(await slotCentre(page, 0)));
    await page.waitForSelector('[data-slot-menu="schedule"]');
    expect(await page.$$eval("[data-slot-replace]", (els) => els.map((e) => e.getAttribute("data-slot-replace")))).toEqual(["goals", "rewards", "stats", "agent"]);
    expect(await page.$eval("[data-slot-start]", (el) => el.getAttribute("aria-checked"))).toBe("false");
    await page.click('[data-slot-replace="agent"]');
    await page.waitForSelector("[data-slot-menu]", { state: "detached" });
    expect(await stored(page)).toEqual({ tabs: ["agent", "today", "habits", "tasks", "progress"], start: "today" });
    expect(await editing(page)).toBe(true);

    await finger.tap(...(await slotCentre(page, 3)));
    await page.waitForSelector('[data-slot-menu="tasks"]');
    await page.click("[data-slot-start]");
    await page.waitForSelector("[data-slot-menu]", { state: "detached" });
    expect((await stored(page))?.start).toBe("tasks");
    expect(await visited(page)).toEqual([]);

    await finger.tap(200, 400);
    await page.waitForSelector("[data-tab-bar][data-editing]", { state: "detached" });

    // The stored bar survives a restart, and "/" opens the new start tab.
    await page.goto(server.base + "/");
    await page.waitForSelector("[data-tab-bar]");
    await page.waitForFunction(() => location.pathname === "/tasks");
    expect(await barOrder(page)).toEqual(["agent", "today", "habits", "tasks", "progress"]);
    await context.close();
  });

  it("edit mode belongs to the path it was turned on at", async () => {
    const { context, page, finger } = await openPhone("/today");
    await finger.hold(...(await slotCentre(page, 2)));
    await page.waitForSelector("[data-tab-bar][data-editing]");
    await page.click("[data-top-bar-account]");
    await page.click('[data-account-item="/settings"]');
    await page.waitForFunction(() => location.pathname === "/settings");
    await page.waitForSelector("[data-tab-bar][data-editing]", { state: "detached" });
    await lit(page, null);
    await context.close();
  });
});

describe("top bar", () => {
  it("Back shows off a tab root and takes the user back; Profile from the menu on /profile only closes it", async () => {
    const { context, page } = await openPhone("/today");
    expect(await page.$$("[data-top-bar-back]")).toHaveLength(0);
    expect(await page.$eval("[data-top-bar-title]", (el) => el.textContent)).toBe("Today");
    await page.click("[data-top-bar-account]");
    expect(await page.$eval("[data-top-bar-account]", (el) => el.getAttribute("aria-expanded"))).toBe("true");
    expect(await page.$$eval("[data-account-item]", (els) => els.map((e) => e.getAttribute("data-account-item")))).toEqual(["/archive", "/settings", "/profile"]);
    await page.click('[data-account-item="/archive"]');
    await page.waitForFunction(() => location.pathname === "/archive");
    await page.waitForSelector("[data-top-bar-back]");
    await page.waitForFunction(() => document.querySelector("[data-top-bar-title]")?.textContent === "Archive");
    await page.click("[data-top-bar-back]");
    await page.waitForFunction(() => location.pathname === "/today");
    await page.waitForSelector("[data-top-bar-back]", { state: "detached" });

    // A tab root with history behind it still has no Back; Agent is not on the bar, so it has one.
    await page.click('[data-tab="habits"]');
    await page.waitForFunction(() => location.pathname === "/habits");
    await lit(page, "habits");
    expect(await page.$$("[data-top-bar-back]")).toHaveLength(0);
    await page.click("[data-top-bar-agent]");
    await page.waitForFunction(() => location.pathname === "/agent");
    await page.waitForSelector("[data-top-bar-back]");
    await page.click("[data-top-bar-agent]");
    await page.waitForTimeout(150);

    await page.click("[data-top-bar-account]");
    await page.click('[data-account-item="/profile"]');
    await page.waitForFunction(() => location.pathname === "/profile");
    await page.click("[data-top-bar-account]");
    await page.click('[data-account-item="/profile"]');
    await page.waitForSelector("[data-account-menu]", { state: "detached" });
    expect(await visited(page)).toEqual(["/archive", "/habits", "/agent", "/profile"]);
    await context.close();
  });

  it("a long title shrinks to fit a narrow phone and grows back when the window widens", async () => {
    const { context, page } = await openPhone("/settings", { storage: { "morvanith-locale": "de" } });
    const title = () =>
      page.$eval("[data-top-bar-title]", (el) => ({ text: el.textContent, size: Number.parseFloat(getComputedStyle(el).fontSize), fits: el.scrollWidth <= el.clientWidth }));
    await page.waitForFunction(() => document.querySelector("[data-top-bar-title]")?.textContent === "Einstellungen");
    expect(await title()).toEqual({ text: "Einstellungen", size: 28, fits: true });
    await page.setViewportSize({ width: 300, height: 700 });
    await page.waitForFunction(() => Number.parseFloat(getComputedStyle(document.querySelector("[data-top-bar-title]")!).fontSize) < 28);
    const narrow = await title();
    expect(narrow.size).toBeGreaterThanOrEqual(19.6);
    expect(narrow.fits).toBe(true);
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForFunction(() => getComputedStyle(document.querySelector("[data-top-bar-title]")!).fontSize === "28px");
    await context.close();
  });
});

describe("screenshots at 390 × 844", () => {
  it.each(["light", "dark"] as const)("%s: the bars, edit mode, the slot menu and the account menu", async (scheme) => {
    const { context, page, finger } = await openPhone("/today", { colorScheme: scheme });
    await page.waitForTimeout(400);
    await page.screenshot({ path: `${outDir}mobile-${scheme}.png` });
    await page.click("[data-top-bar-account]");
    await page.waitForTimeout(250);
    await page.screenshot({ path: `${outDir}mobile-account-menu-${scheme}.png` });
    await page.click("[data-account-backdrop]", { position: { x: 40, y: 500 } });
    await page.waitForSelector("[data-account-menu]", { state: "detached" });
    await finger.hold(...(await slotCentre(page, 2)));
    await page.waitForSelector("[data-tab-bar][data-editing]");
    await page.waitForTimeout(300);
    await page.screenshot({ path: `${outDir}mobile-edit-${scheme}.png` });
    await finger.tap(...(await slotCentre(page, 4)));
    await page.waitForSelector('[data-slot-menu="progress"]');
    await page.waitForTimeout(300);
    await page.screenshot({ path: `${outDir}mobile-slot-menu-${scheme}.png` });
    // The schedule publishes its period as a title that opens the date picker.
    await page.goto(server.base + "/schedule");
    await page.waitForSelector("[data-top-bar] [data-top-bar-title]");
    await page.waitForTimeout(400);
    await page.screenshot({ path: `${outDir}mobile-schedule-${scheme}.png` });
    await context.close();
  });
});

/** Footer buttons of the open form that a finger cannot reach whole: clipped, off screen or under another layer, at their top or bottom edge. */
function cutFooterButtons(page: Page): Promise<string[]> {
  return page.$$eval("[data-form-footer] button", (buttons) =>
    buttons.flatMap((button) => {
      const r = button.getBoundingClientRect();
      const x = r.left + r.width / 2;
      const reachable = (y: number) => y >= 0 && y < innerHeight && button.contains(document.elementFromPoint(x, y));
      return reachable(r.top + 1) && reachable(r.bottom - 1) ? [] : [`${button.textContent} (${Math.round(r.top)}–${Math.round(r.bottom)} of ${innerHeight})`];
    }),
  );
}

describe("sizes for a finger", () => {
  it("every segment of the Progress tab's section switcher is at least 44 px tall", async () => {
    const { context, page } = await openPhone("/stats");
    await page.waitForSelector('[data-progress-sections] [role="tab"]');
    const heights = await page.$$eval('[data-progress-sections] [role="tab"]', (tabs) => tabs.map((t) => t.getBoundingClientRect().height));
    expect(heights.length).toBeGreaterThan(1);
    expect(Math.min(...heights)).toBeGreaterThanOrEqual(44);
    await context.close();
  });

  // The keyboard takes the lower part of the screen: the page is then that much shorter.
  it.each([844, 640, 520, 440])("at 390 × %i the new-task form's Cancel and Create are whole on screen", async (height) => {
    const { context, page } = await openPhone("/tasks/new");
    await page.waitForSelector('[data-screen="task-new"] [data-create]');
    await page.setViewportSize({ width: 390, height });
    await expect.poll(() => cutFooterButtons(page)).toEqual([]);
    await context.close();
  });
});
