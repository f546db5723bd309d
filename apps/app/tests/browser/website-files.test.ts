// The website's own files in headless Chromium: the service worker's build
// caches over deployments in a row (with tiny stand-in builds, so that the
// entry chunk's name is the only thing that changes), what it never caches,
// and the captcha page's messages to the page that frames it.
import { copyFileSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import type { Frame, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { distDir, openProfile, type Profile } from "../support/website-browser";
import { startWebsiteServer, type WebsiteServer } from "../support/website-server";

const folders: string[] = [];

/** A deployment whose shell names the entry chunk `index-<id>.js`. */
function deployment(id: string): string {
  const dir = mkdtempSync(path.join(tmpdir(), `morvanith-deploy-${id}-`));
  folders.push(dir);
  mkdirSync(path.join(dir, "assets"));
  copyFileSync(path.join(distDir, "sw.js"), path.join(dir, "sw.js"));
  writeFileSync(
    path.join(dir, "index.html"),
    `<!doctype html><html><head><script type="module" src="/assets/index-${id}.js"></script></head><body><script>navigator.serviceWorker.register("/sw.js")</script></body></html>`,
  );
  writeFileSync(path.join(dir, "assets", `index-${id}.js`), `window.__build = "${id}";\n`);
  writeFileSync(path.join(dir, "assets", "clip.bin"), Buffer.alloc(4096, 7));
  return dir;
}

afterAll(() => {
  for (const f of folders) rmSync(f, { recursive: true, force: true, maxRetries: 10 });
});

const cacheNames = (page: Page) => page.evaluate(() => caches.keys());
const cached = (page: Page, url: string) => page.evaluate(async (u) => !!(await caches.match(u)), url);

describe("service worker over deployments", () => {
  let server: WebsiteServer;
  let profile: Profile;
  let page: Page;

  beforeAll(async () => {
    server = await startWebsiteServer(deployment("a"));
    profile = await openProfile();
    page = await profile.context.newPage();
    await page.goto(server.base + "/");
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => !!navigator.serviceWorker.controller);
  });

  afterAll(async () => {
    await profile?.close();
    await server?.close();
  });

  const countOf = (p: string) => server.requests.filter((r) => r.path === p).length;

  it("keeps the newest two builds, and a window on the older one still gets its chunks", async () => {
    await page.reload();
    expect(await page.evaluate(() => (window as { __build?: string }).__build)).toBe("a");
    expect(await cacheNames(page)).toEqual(["morvanith-v2", "morvanith-build-1-index-a"]);
    server.deploy(deployment("b"));
    await page.reload();
    await page.waitForFunction(() => (window as { __build?: string }).__build === "b");
    expect((await cacheNames(page)).sort()).toEqual(["morvanith-build-1-index-a", "morvanith-build-2-index-b", "morvanith-v2"]);
    server.deploy(deployment("c"));
    await page.reload();
    await page.waitForFunction(() => (window as { __build?: string }).__build === "c");
    expect((await cacheNames(page)).sort()).toEqual(["morvanith-build-2-index-b", "morvanith-build-3-index-c", "morvanith-v2"]);
    // Build b is gone from the host (it answers its HTML fallback), but not from the cache.
    expect(await page.evaluate(() => fetch("/assets/index-b.js").then((r) => r.text()))).toBe('window.__build = "b";\n');
    expect(await page.evaluate(() => fetch("/").then((r) => r.text()))).toContain("index-c.js");
  });

  it("asks the host twice for a chunk it answers with HTML, and keeps neither answer", async () => {
    const answer = await page.evaluate(() => fetch("/assets/gone-0123.js").then((r) => r.headers.get("content-type")));
    expect(answer).toContain("text/html");
    expect(countOf("/assets/gone-0123.js")).toBe(2);
    expect(await cached(page, "/assets/gone-0123.js")).toBe(false);
  });

  it("never answers a Range request from the cache, nor stores its partial answer", async () => {
    const ranged = () => page.evaluate(() => fetch("/assets/clip.bin", { headers: { Range: "bytes=0-99" } }).then(async (r) => [r.status, (await r.arrayBuffer()).byteLength]));
    expect(await ranged()).toEqual([206, 100]);
    expect(await cached(page, "/assets/clip.bin")).toBe(false);
    expect(await page.evaluate(() => fetch("/assets/clip.bin").then((r) => r.status))).toBe(200);
    await page.waitForFunction(async () => !!(await caches.match("/assets/clip.bin")));
    const before = server.requests.filter((r) => r.path === "/assets/clip.bin" && r.range).length;
    expect(await ranged()).toEqual([206, 100]);
    expect(server.requests.filter((r) => r.path === "/assets/clip.bin" && r.range).length).toBe(before + 1);
  });
});

// Stands in for the widget library: renders at once, hands out one token, counts resets.
const TURNSTILE_STUB = `(function () {
  var seen = { resets: 0, options: null };
  window.__turnstile = seen;
  window.turnstile = {
    render: function (el, o) {
      seen.options = { sitekey: o.sitekey, theme: o.theme, appearance: o.appearance, size: o.size };
      setTimeout(function () { o.callback("token-1"); }, 20);
      return "w1";
    },
    reset: function () { seen.resets++; },
    remove: function () {},
  };
  window[new URL(document.currentScript.src).searchParams.get("onload")]();
})();`;

const HOST_PAGE = "<!doctype html><title>host</title><body></body>";

describe("captcha page", () => {
  let site: WebsiteServer;
  let bare: WebsiteServer;
  let other: WebsiteServer;
  let profile: Profile;

  beforeAll(async () => {
    site = await startWebsiteServer(distDir, { pages: { "/host.html": HOST_PAGE } });
    // The same files without the header rules: the page's own origin check is then the only guard.
    bare = await startWebsiteServer(distDir, { headers: false });
    other = await startWebsiteServer(distDir, { pages: { "/host.html": HOST_PAGE } });
    profile = await openProfile();
    await profile.context.route("https://challenges.cloudflare.com/**", (route) => route.fulfill({ contentType: "text/javascript", body: TURNSTILE_STUB }));
  });

  afterAll(async () => {
    await profile?.close();
    await Promise.all([site?.close(), bare?.close(), other?.close()]);
  });

  /** Frames `src` from the host page at `hostBase`; returns the page and a reader of what reached it. */
  async function frame(hostBase: string, src: string) {
    const page = await profile.context.newPage();
    await page.goto(`${hostBase}/host.html`);
    await page.evaluate((url) => {
      const w = window as unknown as { __events: unknown[] };
      w.__events = [];
      window.addEventListener("message", (e) => w.__events.push(e.data));
      const f = document.createElement("iframe");
      f.src = url;
      document.body.append(f);
    }, src);
    const events = () => page.evaluate(() => (window as unknown as { __events: unknown[] }).__events);
    const captcha = async (): Promise<Frame> => {
      for (let i = 0; i < 100; i++) {
        const f = page.frames().find((x) => x.url().includes("/captcha.html"));
        if (f && (await f.evaluate(() => !!(window as { __turnstile?: unknown }).__turnstile).catch(() => false))) return f;
        await page.waitForTimeout(50);
      }
      throw new Error("the captcha page did not render its widget");
    };
    const reset = (origin: string) => page.evaluate((o) => document.querySelector("iframe")!.contentWindow!.postMessage({ type: "turnstile-reset" }, o), origin);
    return { page, events, captcha, reset };
  }

  it("framed from an allowed origin: ready and the token arrive, a reset resets, an unknown theme is automatic", async () => {
    const f = await frame(site.base, `${site.base}/captcha.html?sitekey=key-1&theme=sepia`);
    await f.page.waitForFunction(() => (window as unknown as { __events: unknown[] }).__events.length >= 2);
    expect(await f.events()).toEqual([
      { type: "turnstile", event: "ready" },
      { type: "turnstile", event: "token", token: "token-1" },
    ]);
    const captcha = await f.captcha();
    expect(await captcha.evaluate(() => (window as unknown as { __turnstile: { options: unknown } }).__turnstile.options)).toEqual({
      sitekey: "key-1",
      theme: "auto",
      appearance: "always",
      size: "flexible",
    });
    await f.reset(site.base);
    await captcha.waitForFunction(() => (window as unknown as { __turnstile: { resets: number } }).__turnstile.resets === 1);
    await f.page.close();
  });

  it("without a site key reports an error and shows no widget", async () => {
    const f = await frame(site.base, `${site.base}/captcha.html`);
    await f.page.waitForFunction(() => (window as unknown as { __events: unknown[] }).__events.length >= 1);
    await f.page.waitForTimeout(300);
    expect(await f.events()).toEqual([{ type: "turnstile", event: "error" }]);
    await f.page.close();
  });

  it("framed from another origin: the host refuses the frame, and nothing arrives", async () => {
    const f = await frame(other.base, `${site.base}/captcha.html?sitekey=key-1`);
    await f.page.waitForTimeout(1500);
    expect(await f.events()).toEqual([]);
    await f.page.close();
  });

  it("framed from another origin where the host sends no rules: the page itself says nothing and ignores its resets", async () => {
    const f = await frame(other.base, `${bare.base}/captcha.html?sitekey=key-1`);
    const captcha = await f.captcha();
    await f.reset(bare.base);
    await f.page.waitForTimeout(500);
    expect(await f.events()).toEqual([]);
    expect(await captcha.evaluate(() => (window as unknown as { __turnstile: { resets: number; options: unknown } }).__turnstile)).toMatchObject({
      resets: 0,
      options: { sitekey: "key-1" },
    });
    await f.page.close();
  });
});
