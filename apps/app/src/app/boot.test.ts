// @vitest-environment jsdom
import { describe, expect, it } from "vitest";

import { isChunkLoadError, pageBuildId, reloadForNewBuild } from "./boot";

function memoryStorage(initial: Record<string, string> = {}, failing = false): Storage {
  const data = new Map(Object.entries(initial));
  return {
    getItem: (k: string) => data.get(k) ?? null,
    setItem: (k: string, v: string) => {
      if (failing) throw new Error("quota");
      data.set(k, v);
    },
    removeItem: (k: string) => void data.delete(k),
    clear: () => data.clear(),
    key: () => null,
    get length() {
      return data.size;
    },
  } as Storage;
}

describe("reloadForNewBuild", () => {
  it("reloads once for two failed chunks within a minute, again after it", () => {
    let reloads = 0;
    const storage = memoryStorage();
    const env = { online: () => true, storage: () => storage, reload: () => void reloads++ };
    expect(reloadForNewBuild(1_000_000, env)).toBe(true);
    expect(reloadForNewBuild(1_030_000, env)).toBe(false);
    expect(reloads).toBe(1);
    expect(reloadForNewBuild(1_060_000, env)).toBe(true);
    expect(reloads).toBe(2);
  });

  it.each([
    ["offline", { online: () => false, storage: () => memoryStorage() }],
    ["without storage", { online: () => true, storage: () => null }],
    ["when storing fails", { online: () => true, storage: () => memoryStorage({}, true) }],
  ])("does not reload %s", (_name, partial) => {
    let reloads = 0;
    expect(reloadForNewBuild(5, { ...partial, reload: () => void reloads++ })).toBe(false);
    expect(reloads).toBe(0);
  });
});

describe("pageBuildId", () => {
  it.each([
    [
      "the built page's entry chunk, the last module script",
      '<script type="module" src="/assets/vendor-a1.js"></script><script type="module" crossorigin src="/assets/index-Bx9_z.js"></script>',
      "index-Bx9_z",
    ],
    ["none on a development server's page", '<script type="module" src="/src/app/main.tsx"></script>', null],
  ])("%s", (_name, html, id) => {
    const doc = new DOMParser().parseFromString(`<html><head>${html}</head></html>`, "text/html");
    expect(pageBuildId(doc)).toBe(id);
  });
});

describe("isChunkLoadError", () => {
  it.each([
    ["Chromium", new TypeError("Failed to fetch dynamically imported module: https://x/assets/a-1.js"), true],
    ["Firefox", new TypeError("error loading dynamically imported module: https://x/assets/a-1.js"), true],
    ["WebKit", new TypeError("Importing a module script failed."), true],
    ["a style sheet the bundler preloads", new Error("Unable to preload CSS for /assets/a-1.css"), true],
    ["a refused database open after the import", Object.assign(new Error("local database unavailable: database-unreadable"), { name: "WebStorageUnavailableError" }), false],
    ["nothing", null, false],
  ])("%s → %s", (_name, error, expected) => {
    expect(isChunkLoadError(error)).toBe(expected);
  });
});
