// Headless Chromium on a profile of its own (a real folder, so the
// origin-private file system, the service worker and its caches live on disk
// as they do for a user), for the website build.
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium, type BrowserContext, type Page } from "playwright-core";

export const appDir = fileURLToPath(new URL("../..", import.meta.url));
export const distDir = path.join(appDir, "dist");
export const websiteOutDir = path.join(appDir, "test-output", "website");

const CHROMIUM_ARGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--no-first-run"];

export interface Profile {
  context: BrowserContext;
  close(): Promise<void>;
}

export async function openProfile(
  options: {
    width?: number;
    height?: number;
    colorScheme?: "light" | "dark";
    touch?: boolean;
    serviceWorkers?: "allow" | "block";
    /** How the browser answers the request for persistent storage (default: granted, so no notice about it shows). */
    persistentStorage?: boolean;
    /** An empty folder to keep the profile in. */
    dir?: string;
  } = {},
): Promise<Profile> {
  mkdirSync(websiteOutDir, { recursive: true });
  const dir = options.dir ?? mkdtempSync(path.join(tmpdir(), "morvanith-website-"));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: process.env.CHROMIUM_PATH ?? "/usr/bin/chromium",
    args: CHROMIUM_ARGS,
    viewport: { width: options.width ?? 1280, height: options.height ?? 800 },
    colorScheme: options.colorScheme ?? "light",
    serviceWorkers: options.serviceWorkers ?? "allow",
    // A phone: touch input and the mobile viewport.
    ...(options.touch ? { hasTouch: true, isMobile: true } : {}),
  });
  // Headless Chromium's own answer depends on the profile's history with the site.
  await context.addInitScript((answer) => {
    const storage = navigator.storage as unknown as Record<string, unknown> | undefined;
    if (!storage) return;
    storage.persisted = async () => answer;
    storage.persist = async () => answer;
  }, options.persistentStorage ?? true);
  return {
    context,
    close: async () => {
      await context.close();
      if (!options.dir) rmSync(dir, { recursive: true, force: true, maxRetries: 10 });
    },
  };
}

/** Marks the welcome as seen before the app starts, for tests about what comes after it. */
export async function skipWelcome(context: BrowserContext): Promise<void> {
  await context.addInitScript(() => {
    if (location.pathname.startsWith("/captcha")) return;
    localStorage.setItem("morvanith-onboarding-seen", "1");
  });
}

/** Waits until the app shows its frame, its welcome or its database error screen, and says which. */
export async function waitForApp(page: Page, timeout = 30_000): Promise<"frame" | "welcome" | string> {
  const handle = await page.waitForFunction(
    () => {
      const error = document.querySelector("[data-db-error]");
      if (error) return `error:${error.getAttribute("data-db-error")}`;
      if (document.querySelector("[data-welcome]")) return "welcome";
      // The wide layouts draw the title bar and the sidebar; the phone layout its top bar.
      if (document.querySelector("[data-title-bar], [data-top-bar], [data-sidebar]") && !document.getElementById("boot")) return "frame";
      return null;
    },
    undefined,
    { timeout },
  );
  return (await handle.jsonValue()) as string;
}
