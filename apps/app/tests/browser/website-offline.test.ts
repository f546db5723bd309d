// The website where its network and its host let it down: every screen
// opens offline once the app has started online, a tab left open over a
// deployment moves onto the new build with one reload, reminders arrive
// through the browser's notifications, a browser that may delete the data
// says so once, and the header rules draw no warning from the browser.
import { cpSync, mkdtempSync, readdirSync, readFileSync, renameSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { screenTitle } from "@/app/screen-title";

import { distDir, openProfile, skipWelcome, waitForApp, websiteOutDir, type Profile } from "../support/website-browser";
import { startWebsiteServer, type WebsiteServer } from "../support/website-server";

/** Every path of the route table, parameters filled with ids that name nothing. */
const PATHS = [
  "/today",
  "/tasks",
  "/tasks/new",
  "/tasks/none",
  "/goals",
  "/goals/new",
  "/goals/none",
  "/goals/none/stages/none",
  "/habits",
  "/habits/new",
  "/habits/none",
  "/rewards",
  "/rewards/new",
  "/progress",
  "/profile",
  "/stats",
  "/archive",
  "/spheres",
  "/schedule",
  "/agent",
  "/account",
  "/delete-account",
  "/settings",
  "/guide",
  "/about",
  "/licenses",
];

/** Waits until `path` (or where it redirects) is the committed screen, and says that it is a screen, not an error. */
async function expectScreen(page: Page, target: string): Promise<void> {
  await expect
    .poll(
      async () => {
        const [at, title] = await page.evaluate(() => [location.pathname, document.title]);
        const arrived = target === "/progress" ? at !== "/progress" : at === target;
        return arrived && title === screenTitle(at, "en");
      },
      { timeout: 20_000 },
    )
    .toBe(true);
  expect(await page.$("[data-screen-error]"), target).toBeNull();
  expect(await page.textContent("body"), target).not.toContain("Unexpected Application Error");
  expect(await waitForApp(page), target).toBe("frame");
}

/** In-app navigation, as a link inside the app makes it. */
async function goInApp(page: Page, to: string): Promise<void> {
  await page.evaluate((p) => {
    history.pushState(null, "", p);
    dispatchEvent(new PopStateEvent("popstate"));
  }, to);
}

/** Resolves once the service worker's cache of the page's build stops growing. */
async function buildKept(page: Page): Promise<number> {
  // The walk puts scripts in the build's cache and the style sheet's fonts in
  // the shared one, so it is done once neither grows; on a busy machine the
  // fonts may still arrive after the scripts have.
  let last = "";
  let kept = 0;
  let steady = 0;
  for (let i = 0; i < 120 && steady < 3; i++) {
    const counts = await page.evaluate(async () => {
      const names = await caches.keys();
      const build = names.find((n) => n.startsWith("morvanith-build-"));
      const sizes = await Promise.all(names.map(async (n) => (await (await caches.open(n)).keys()).length));
      return { build: build ? sizes[names.indexOf(build)] : 0, all: sizes.join() };
    });
    steady = counts.all === last && counts.build > 0 ? steady + 1 : 0;
    last = counts.all;
    kept = counts.build;
    await page.waitForTimeout(1000);
  }
  return kept;
}

describe("every screen offline", () => {
  let server: WebsiteServer;
  let profile: Profile;

  beforeAll(async () => {
    server = await startWebsiteServer(distDir);
    profile = await openProfile();
    await skipWelcome(profile.context);
  });

  afterAll(async () => {
    await profile?.close();
    await server?.close();
  });

  it("after one start online, the server stopped: every route opens cold and by navigation", async () => {
    const page = await profile.context.newPage();
    await page.goto(server.base + "/today");
    expect(await waitForApp(page)).toBe("frame");
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => !!navigator.serviceWorker.controller);
    // Started under the worker once more, so the page asks it to keep its build.
    await page.reload();
    expect(await waitForApp(page)).toBe("frame");
    const scripts = readdirSync(path.join(distDir, "assets")).filter((f) => f.endsWith(".js")).length;
    expect(await buildKept(page)).toBeGreaterThan(scripts / 2);
    // The style sheet's fonts were asked for where the sheet says they are.
    expect(server.requests.filter((r) => /\.woff2?$/.test(r.path) && !r.path.startsWith("/fonts/"))).toEqual([]);
    await server.close();

    // Every font face, used at start or not, loads from what the browser keeps.
    const unloaded = await page.evaluate(async () => {
      const faces = [...document.fonts];
      await Promise.all(faces.map((f) => f.load().catch(() => null)));
      return faces.filter((f) => f.status !== "loaded").map((f) => `${f.family} ${f.unicodeRange.slice(0, 12)}`);
    });
    expect(unloaded).toEqual([]);

    for (const target of PATHS) {
      await page.goto(server.base + target);
      await expectScreen(page, target);
    }
    await page.goto(server.base + "/today");
    await expectScreen(page, "/today");
    for (const target of PATHS.filter((p) => p !== "/today")) {
      await goInApp(page, target);
      await expectScreen(page, target);
      await goInApp(page, "/today");
      await expectScreen(page, "/today");
    }
    await page.close();
    // 26 cold starts and 50 navigations: about two seconds a start on a quiet machine.
  }, 240_000);
});

describe("a screen that cannot load", () => {
  it("shows its error inside the frame, in the user's language, with Try again", async () => {
    const server = await startWebsiteServer(distDir);
    const profile = await openProfile({ serviceWorkers: "block" });
    try {
      await skipWelcome(profile.context);
      await profile.context.addInitScript(() => localStorage.setItem("morvanith-locale", "de"));
      const page = await profile.context.newPage();
      await page.goto(server.base + "/today");
      expect(await waitForApp(page)).toBe("frame");
      // Offline, so no reload is tried: the agent screen's chunk never came.
      await profile.context.setOffline(true);
      await page.click('[data-sidebar] [data-nav-href="/agent"]');
      await page.waitForSelector("[data-screen-error]");
      expect(await page.textContent("[data-screen-error]")).toContain("Du bist offline");
      expect(await page.textContent("[data-screen-error] button")).toBe("Erneut versuchen");
      expect(await page.$("[data-sidebar]")).not.toBeNull();
      await page.screenshot({ path: `${websiteOutDir}/screen-error-offline.png` });
      await profile.context.setOffline(false);
      const reloaded = page.waitForEvent("load");
      await page.click("[data-screen-error] button");
      await reloaded;
      await expectScreen(page, "/agent");
    } finally {
      await profile.close();
      await server.close();
    }
  });
});

/** A copy of the build in which every script has another name, as a new deployment has. */
function nextDeployment(): string {
  const dir = mkdtempSync(path.join(tmpdir(), "morvanith-next-build-"));
  cpSync(distDir, dir, { recursive: true });
  const assets = path.join(dir, "assets");
  const renamed = new Map<string, string>();
  for (const file of readdirSync(assets)) {
    if (!file.endsWith(".js")) continue;
    const next = file.replace(/\.js$/, "n.js");
    renameSync(path.join(assets, file), path.join(assets, next));
    renamed.set(file, next);
  }
  const texts = [
    path.join(dir, "index.html"),
    ...readdirSync(assets)
      .filter((f) => /\.(js|css)$/.test(f))
      .map((f) => path.join(assets, f)),
  ];
  for (const file of texts) {
    const text = readFileSync(file, "utf8").replace(/[\w.-]+\.js\b/g, (name) => renamed.get(name) ?? name);
    writeFileSync(file, text);
  }
  return dir;
}

const entryOf = (page: Page) => page.evaluate(() => [...document.querySelectorAll<HTMLScriptElement>('script[type="module"][src]')].map((s) => new URL(s.src).pathname).pop());

describe("a deployment while a tab is open", () => {
  let next: string;

  beforeAll(() => {
    next = nextDeployment();
  });

  afterAll(() => {
    rmSync(next, { recursive: true, force: true, maxRetries: 10 });
  });

  it("the tab moves to a screen it had not loaded and lands on the new build after one reload", async () => {
    const server = await startWebsiteServer(distDir);
    // The first visit: no worker keeps the old build's files yet.
    const profile = await openProfile({ serviceWorkers: "block" });
    try {
      await skipWelcome(profile.context);
      const page = await profile.context.newPage();
      await page.goto(server.base + "/today");
      expect(await waitForApp(page)).toBe("frame");
      const oldEntry = await entryOf(page);
      let loads = 0;
      page.on("load", () => loads++);
      server.deploy(next);
      const reloaded = page.waitForEvent("load");
      await page.click('[data-sidebar] [data-nav-href="/agent"]');
      await reloaded;
      await expectScreen(page, "/agent");
      const newEntry = await entryOf(page);
      expect(newEntry).not.toBe(oldEntry);
      expect(newEntry).toBe(oldEntry!.replace(/\.js$/, "n.js"));
      await page.waitForTimeout(1000);
      expect(loads).toBe(1);
    } finally {
      await profile.close();
      await server.close();
    }
  });
});

/** `build` (a folder of the build) with one start-up chunk gone, as a deployment that lost a file is served. */
function withoutChunk(build: string, chunk: RegExp): string {
  const dir = mkdtempSync(path.join(tmpdir(), "morvanith-broken-build-"));
  cpSync(build, dir, { recursive: true });
  const assets = path.join(dir, "assets");
  const file = readdirSync(assets).find((f) => chunk.test(f));
  if (!file) throw new Error(`no chunk matches ${chunk}`);
  rmSync(path.join(assets, file));
  return dir;
}

/** The launch page's own message for a start that did not arrive, once it shows. */
const launchFailure = (page: Page) => page.waitForSelector("#boot [data-start-failed]", { timeout: 30_000 });

describe("a deployment missing a start-up chunk", () => {
  // One the entry imports itself, and one the router loads after the entry
  // has run; named as in the next deployment's copy.
  const CHUNKS: [string, RegExp][] = [
    ["a chunk the entry imports", /^react-dom-[\w-]+n\.js$/],
    ["the root layout's chunk", /^RootLayout-[\w-]+n\.js$/],
  ];
  let next: string;
  const broken: string[] = [];

  beforeAll(() => {
    next = nextDeployment();
  });

  afterAll(() => {
    for (const dir of [next, ...broken]) rmSync(dir, { recursive: true, force: true, maxRetries: 10 });
  });

  it.each(CHUNKS)("%s: a first visit reloads once, then says so with Try again, which starts the mended deployment", async (_name, chunk) => {
    const dir = withoutChunk(next, chunk);
    broken.push(dir);
    const server = await startWebsiteServer(dir);
    const profile = await openProfile();
    try {
      await skipWelcome(profile.context);
      const page = await profile.context.newPage();
      let starts = 0;
      page.on("request", (r) => void (r.isNavigationRequest() && r.frame() === page.mainFrame() && starts++));
      await page.goto(server.base + "/today");
      await launchFailure(page);
      expect(await page.textContent("#boot [data-start-failed]")).toContain("could not start");
      await page.screenshot({ path: `${websiteOutDir}/start-failed.png` });
      // Nothing reloads by itself any more.
      await page.waitForTimeout(1500);
      expect(starts).toBe(2);
      server.deploy(distDir);
      const reloaded = page.waitForEvent("load");
      await page.click("#boot [data-start-failed] button");
      await reloaded;
      expect(await waitForApp(page)).toBe("frame");
    } finally {
      await profile.close();
      await server.close();
    }
  });

  it.each(CHUNKS)("%s: a visitor whose browser keeps a whole earlier build starts on it after one reload", async (_name, chunk) => {
    const dir = withoutChunk(next, chunk);
    broken.push(dir);
    const server = await startWebsiteServer(distDir);
    const profile = await openProfile();
    try {
      await skipWelcome(profile.context);
      const page = await profile.context.newPage();
      await page.goto(server.base + "/today");
      expect(await waitForApp(page)).toBe("frame");
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(() => !!navigator.serviceWorker.controller);
      await page.reload();
      expect(await waitForApp(page)).toBe("frame");
      const good = await entryOf(page);
      const scripts = readdirSync(path.join(distDir, "assets")).filter((f) => f.endsWith(".js")).length;
      expect(await buildKept(page)).toBeGreaterThan(scripts / 2);

      server.deploy(dir);
      let starts = 0;
      page.on("request", (r) => void (r.isNavigationRequest() && r.frame() === page.mainFrame() && starts++));
      await page.goto(server.base + "/today");
      expect(await waitForApp(page)).toBe("frame");
      expect(await entryOf(page)).toBe(good);
      expect(starts).toBe(2);
      // The next start goes straight to the kept build, and its screens open.
      await page.reload();
      expect(await waitForApp(page)).toBe("frame");
      expect(await entryOf(page)).toBe(good);
      expect(starts).toBe(3);
      await goInApp(page, "/agent");
      await expectScreen(page, "/agent");
    } finally {
      await profile.close();
      await server.close();
    }
  });
});

type SettledShows = { settledShows: string[] };

/**
 * Init script: records the tag of every service-worker notification once the
 * browser has answered its show. Chromium's getNotifications() (seen in 156) forgets a
 * notification whose show is still under way (it keeps only those already on
 * screen, and drops the stored one from its records for good), so the list is
 * read once the page's show has settled, never polled across it.
 */
function recordSettledShows(): void {
  const settled: string[] = [];
  (window as unknown as SettledShows).settledShows = settled;
  const show = ServiceWorkerRegistration.prototype.showNotification;
  ServiceWorkerRegistration.prototype.showNotification = function (title: string, options?: NotificationOptions) {
    return show.call(this, title, options).finally(() => settled.push(options?.tag ?? ""));
  };
}

describe("reminders in a tab", () => {
  let server: WebsiteServer;

  beforeAll(async () => {
    server = await startWebsiteServer(distDir);
  });

  afterAll(async () => {
    await server?.close();
  });

  async function openSettings(profile: Profile): Promise<Page> {
    await skipWelcome(profile.context);
    const page = await profile.context.newPage();
    return page;
  }

  const master = (page: Page) => page.locator('[role="switch"][aria-label="Reminders"]');

  it("with notifications allowed, the switch stays on and a due reminder is shown by the service worker", async () => {
    const profile = await openProfile();
    try {
      await profile.context.grantPermissions(["notifications"], { origin: server.base });
      await profile.context.addInitScript(recordSettledShows);
      const page = await openSettings(profile);
      const today = new Date();
      // A minute before the morning plan reminder (08:00 by default).
      await page.clock.install({ time: new Date(today.getFullYear(), today.getMonth(), today.getDate(), 7, 59, 0) });
      await page.goto(server.base + "/settings");
      expect(await waitForApp(page)).toBe("frame");
      await page.evaluate(() => navigator.serviceWorker.ready);
      // A locator's click is a real mouse press: it waits for the control to receive the pointer at its centre, then moves, presses and releases there.
      await master(page).click();
      await expect.poll(() => master(page).getAttribute("aria-checked")).toBe("true");
      expect(await page.textContent("body")).not.toContain("Notifications are blocked");
      await page.screenshot({ path: `${websiteOutDir}/reminders-allowed.png` });
      await page.waitForTimeout(2500);
      await page.clock.fastForward("02:00");
      await expect.poll(() => page.evaluate(() => (window as unknown as SettledShows).settledShows), { timeout: 15_000 }).toEqual([expect.stringMatching(/^dailyPlan:/)]);
      const shown = await page.evaluate(async () =>
        (await (await navigator.serviceWorker.ready).getNotifications()).map((n) => ({ tag: n.tag, url: (n.data as { url?: string })?.url })),
      );
      expect(shown).toEqual([expect.objectContaining({ url: "/today", tag: expect.stringMatching(/^dailyPlan:/) })]);
    } finally {
      await profile.close();
    }
  });

  it("with notifications denied, the switch stays off and says they are blocked", async () => {
    const profile = await openProfile();
    try {
      const page = await openSettings(profile);
      await profile.context.addInitScript(() => {
        Object.defineProperty(Notification, "permission", { get: () => "denied" });
        Notification.requestPermission = async () => "denied";
      });
      await page.goto(server.base + "/settings");
      expect(await waitForApp(page)).toBe("frame");
      await master(page).click();
      await page.waitForSelector("text=Notifications are blocked for morvanith");
      expect(await master(page).getAttribute("aria-checked")).toBe("false");
      await page.screenshot({ path: `${websiteOutDir}/reminders-denied.png` });
    } finally {
      await profile.close();
    }
  });
});

describe("storage the browser may delete", () => {
  let server: WebsiteServer;

  beforeAll(async () => {
    server = await startWebsiteServer(distDir);
  });

  afterAll(async () => {
    await server?.close();
  });

  it.each([
    ["not persistent: the notice once, never again after a reload", false, 1],
    ["persistent: no notice", true, 0],
  ])("%s", async (_name, persistent, notices) => {
    const profile = await openProfile({ persistentStorage: persistent });
    try {
      await skipWelcome(profile.context);
      const page = await profile.context.newPage();
      await page.goto(server.base + "/today");
      expect(await waitForApp(page)).toBe("frame");
      await page.waitForTimeout(1500);
      expect(await page.$$("[data-storage-notice]")).toHaveLength(notices);
      if (notices) {
        expect(await page.textContent("[data-storage-notice]")).toContain("Settings → Data");
        await page.screenshot({ path: `${websiteOutDir}/storage-notice.png` });
        await page.click('[data-storage-notice] button:text-is("OK")');
        await page.waitForSelector("[data-storage-notice]", { state: "detached" });
      }
      await page.reload();
      expect(await waitForApp(page)).toBe("frame");
      await page.waitForTimeout(1500);
      expect(await page.$$("[data-storage-notice]")).toHaveLength(0);
    } finally {
      await profile.close();
    }
  });
});

describe("header rules", () => {
  it("draw no warning about the permissions policy", async () => {
    const server = await startWebsiteServer(distDir);
    const profile = await openProfile();
    try {
      await skipWelcome(profile.context);
      const page = await profile.context.newPage();
      const warnings: string[] = [];
      page.on("console", (m) => warnings.push(m.text()));
      await page.goto(server.base + "/today");
      expect(await waitForApp(page)).toBe("frame");
      expect(warnings.filter((w) => /permissions.policy|unrecognized feature/i.test(w))).toEqual([]);
    } finally {
      await profile.close();
      await server.close();
    }
  });
});
