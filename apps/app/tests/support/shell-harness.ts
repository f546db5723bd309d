// Shared set-up of the shell's browser tests: the built app served by Vite's
// preview server, headless Debian Chromium, and the fake shell internals
// (tests/support/fake-internals.ts) installed before any page script runs, with
// database commands answered by a tiny in-page stand-in.
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import type { AddressInfo } from "node:net";
import { fileURLToPath } from "node:url";
import { execFileSync } from "node:child_process";
import { chromium, type Browser, type BrowserContext, type Page } from "playwright-core";
import ts from "typescript";
import { preview, type PreviewServer } from "vite";

export const appDir = fileURLToPath(new URL("../..", import.meta.url));
export const outDir = fileURLToPath(new URL("../../test-output/shell/", import.meta.url));

const CHROMIUM_ARGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--no-first-run"];

/** The fake internals module as a classic script that leaves `installFakeInternals` on window. */
function fakeInternalsScript(): string {
  const source = readFileSync(fileURLToPath(new URL("./fake-internals.ts", import.meta.url)), "utf8");
  const js = ts.transpileModule(source, { compilerOptions: { module: ts.ModuleKind.CommonJS, target: ts.ScriptTarget.ES2022 } }).outputText;
  return `(function(){var exports={};var module={exports:exports};${js};window.__installFakeInternals=exports.installFakeInternals;})();`;
}

export type ShellServer = { base: string; browser: Browser; close: () => Promise<void> };

export async function startShellServer(): Promise<ShellServer> {
  if (!existsSync(`${appDir}/dist/index.html`)) {
    execFileSync("npm", ["run", "build"], { cwd: appDir, stdio: "pipe" });
  }
  mkdirSync(outDir, { recursive: true });
  const server: PreviewServer = await preview({
    root: appDir,
    configFile: fileURLToPath(new URL("../../vite.config.ts", import.meta.url)),
    logLevel: "error",
    preview: { host: "127.0.0.1", port: 0, strictPort: false },
  });
  const address = server.httpServer.address() as AddressInfo;
  const base = `http://127.0.0.1:${address.port}`;
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM_PATH ?? "/usr/bin/chromium", args: CHROMIUM_ARGS });
  return {
    base,
    browser,
    close: async () => {
      await browser.close();
      await new Promise<void>((resolve) => server.httpServer.close(() => resolve()));
    },
  };
}

export type PageOptions = {
  width?: number;
  height?: number;
  colorScheme?: "light" | "dark";
  /** Rejects `db_init` with this message. */
  dbInitError?: string;
  /** Local-storage entries set before the app starts; the welcome counts as seen unless they say otherwise. */
  storage?: Record<string, string>;
  /** The interface scale the store holds, applied once it is ready. */
  uiScale?: number;
  /** A phone: touch input and the mobile viewport. */
  touch?: boolean;
};

export async function openShellPage(server: ShellServer, path: string, options: PageOptions = {}): Promise<{ context: BrowserContext; page: Page }> {
  const context = await server.browser.newContext({
    viewport: { width: options.width ?? 1440, height: options.height ?? 900 },
    colorScheme: options.colorScheme ?? "light",
    ...(options.touch ? { hasTouch: true, isMobile: true } : {}),
  });
  await context.addInitScript({ content: fakeInternalsScript() });
  await context.addInitScript(
    ({ dbInitError, storage }) => {
      for (const [k, v] of Object.entries(storage ?? {})) localStorage.setItem(k, v);
      const w = window as unknown as {
        __installFakeInternals: (h: Record<string, (args: Record<string, unknown>) => unknown>) => unknown;
        __shellCalls: unknown[];
        __fake: { calls: unknown[] };
      };
      // An empty database: every read finds nothing, every write succeeds.
      w.__fake = w.__installFakeInternals({
        db_init: () => {
          if (dbInitError) throw new Error(dbInitError);
          return null;
        },
        db_query: () => [],
        db_execute: () => null,
        db_execute_batch: () => null,
        seat_traffic_lights: () => null,
      }) as { calls: unknown[] };
    },
    { dbInitError: options.dbInitError ?? null, storage: { "morvanith-onboarding-seen": "1", ...options.storage } },
  );
  const page = await context.newPage();
  await page.goto(server.base + path);
  return { context, page };
}

/** Waits for the frame with the store ready and the launch screen gone. */
export async function waitForFrame(page: Page): Promise<void> {
  await page.waitForSelector("[data-title-bar]", { timeout: 30_000 });
  await page.waitForFunction(() => !document.getElementById("boot"), undefined, { timeout: 10_000 });
}
