// The development gallery served by Vite on a free local port, with a
// headless Chromium to look at it; each browser test file starts its own.
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import type { AddressInfo } from "node:net";
import { fileURLToPath } from "node:url";
import { chromium, type Browser } from "playwright-core";
import { build, createServer, preview, type PreviewServer, type ViteDevServer } from "vite";

const appDir = fileURLToPath(new URL("../..", import.meta.url));

export interface GalleryServer {
  base: string;
  browser: Browser;
  close(): Promise<void>;
}

const configFile = fileURLToPath(new URL("../../vite.config.ts", import.meta.url));

/**
 * Starts the gallery; screenshots go to `outDir`, made here if missing. With
 * `production` the gallery is built as the product is (React's production
 * build, minified) into `outDir`/build and served from there, for benchmarks.
 */
export async function startGalleryServer(outDir: string, opts: { production?: boolean } = {}): Promise<GalleryServer> {
  execFileSync(process.execPath, ["scripts/copy-fonts.mjs"], { cwd: appDir, stdio: "pipe" });
  mkdirSync(outDir, { recursive: true });
  let server: ViteDevServer | PreviewServer | undefined;
  let browser: Browser | undefined;
  const close = async () => {
    await browser?.close();
    await server?.close();
  };
  try {
    if (opts.production) {
      const built = `${outDir.replace(/\/$/, "")}/build`;
      await build({
        root: appDir,
        configFile,
        logLevel: "error",
        mode: "production",
        build: { outDir: built, emptyOutDir: true, rollupOptions: { input: fileURLToPath(new URL("../../gallery.html", import.meta.url)) } },
      });
      server = await preview({ root: appDir, configFile, logLevel: "error", build: { outDir: built }, preview: { host: "127.0.0.1", port: 0, strictPort: false } });
    } else {
      const dev = await createServer({
        root: appDir,
        configFile,
        cacheDir: fileURLToPath(new URL("../../node_modules/.vite-gallery", import.meta.url)),
        logLevel: "error",
        server: { host: "127.0.0.1", port: 0, strictPort: false, watch: null, hmr: false },
      });
      server = dev;
      await dev.listen();
    }
    const base = `http://127.0.0.1:${(server.httpServer!.address() as AddressInfo).port}`;
    browser = await chromium.launch({
      executablePath: process.env.CHROMIUM_PATH ?? "/usr/bin/chromium",
      args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--no-first-run"],
    });
    return { base, browser, close };
  } catch (e) {
    await close();
    throw e;
  }
}
