/**
 * The licence list as the build wrote it (the chunk in dist/, which the
 * program embeds): every shipped package is listed once with a licence and
 * its own licence text, nothing the build does not ship is listed, and the
 * format rules the screen relies on hold.
 */
import { existsSync, readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { beforeAll, describe, expect, it } from "vitest";

import { compareEntries, type GeneratedEntry, type GeneratedList } from "../../scripts/licenses.mjs";

const appDir = fileURLToPath(new URL("../../", import.meta.url));
const assets = path.join(appDir, "dist", "assets");
let list: GeneratedList;

beforeAll(async () => {
  // Two chunks share the name: the screen's and the list's; the list's is one JSON document.
  const chunk = readdirSync(assets).find((f) => /^licenses-.*\.js$/.test(f) && readFileSync(path.join(assets, f), "utf8").startsWith("export default JSON.parse("));
  if (!chunk) throw new Error("the build wrote no licence list (run the web build first)");
  list = (await import(pathToFileURL(path.join(assets, chunk)).href)).default as GeneratedList;
});

const groups = () => ({ fonts: list.fonts, webPackages: list.webPackages, desktopPackages: list.desktopPackages });

/** The bare package names the app's own source imports. */
function importedPackages(): Set<string> {
  const names = new Set<string>();
  const walk = (dir: string) => {
    for (const e of readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, e.name);
      if (e.isDirectory()) walk(full);
      else if (/\.tsx?$/.test(e.name) && !/\.(test|bench)\.tsx?$|\.d\.ts$/.test(e.name)) {
        const text = readFileSync(full, "utf8");
        for (const m of text.matchAll(/^import (?!type )[^;]*?from "([^"./@][^"]*|@[^"/]+\/[^"]+)";/gm)) {
          const specifier = m[1];
          if (specifier.startsWith("@/")) continue;
          names.add(specifier.startsWith("@") ? specifier.split("/").slice(0, 2).join("/") : specifier.split("/")[0]);
        }
      }
    }
  };
  walk(path.join(appDir, "src"));
  return names;
}

describe("the generated licence list", () => {
  it("has its four members in order, every text used and every key resolving", () => {
    expect(Object.keys(list)).toEqual(["texts", "fonts", "webPackages", "desktopPackages"]);
    const used = new Set(Object.values(groups()).flatMap((g) => g.map((e) => e.text)));
    expect([...used].every((k) => typeof list.texts[k] === "string" && list.texts[k].trim().length > 0)).toBe(true);
    expect(Object.keys(list.texts).filter((k) => !used.has(k))).toEqual([]);
    const keys = Object.keys(list.texts);
    expect(keys).toEqual([...keys].sort((a, b) => a.toLowerCase().localeCompare(b.toLowerCase())));
  });

  it("lists every entry once, sorted, with a declared licence, and none unknown", () => {
    for (const [group, entries] of Object.entries(groups())) {
      const ids = entries.map((e: GeneratedEntry) => `${e.name}@${e.version ?? ""}`);
      expect(new Set(ids).size, group).toBe(ids.length);
      expect(entries.map((e) => e.name), group).toEqual([...entries].sort(compareEntries).map((e) => e.name));
      for (const e of entries) {
        expect(e.license, `${group} ${e.name}`).toMatch(/\S/);
        expect(e.license.toLowerCase(), `${group} ${e.name}`).not.toMatch(/unknown|unlicensed|see license/);
      }
    }
    expect(list.fonts.every((f) => f.version === undefined)).toBe(true);
  });

  it("names a second text under one licence with a number, by descending use", () => {
    const count = new Map<string, number>();
    for (const e of Object.values(groups()).flat()) count.set(e.text, (count.get(e.text) ?? 0) + 1);
    for (const key of Object.keys(list.texts)) {
      const m = /^(.*)#(\d+)$/.exec(key);
      if (!m) continue;
      const previous = Number(m[2]) === 2 ? m[1] : `${m[1]}#${Number(m[2]) - 1}`;
      expect(list.texts[previous], key).toBeDefined();
      expect(count.get(previous)!, key).toBeGreaterThanOrEqual(count.get(key)!);
    }
  });

  it("lists the npm packages the page ships, each a production package of the lock file, each with its own licence text", () => {
    const lock = JSON.parse(readFileSync(path.join(appDir, "..", "..", "package-lock.json"), "utf8")) as { packages: Record<string, { version?: string; dev?: boolean }> };
    const shipped = new Map<string, string>();
    for (const [where, info] of Object.entries(lock.packages)) {
      const name = where.slice(where.lastIndexOf("node_modules/") + 13);
      if (where.includes("node_modules/") && !info.dev) shipped.set(`${name}@${info.version}`, where);
    }
    for (const e of list.webPackages) expect(shipped.has(`${e.name}@${e.version}`), `${e.name}@${e.version}`).toBe(true);
    const names = new Set(list.webPackages.map((e) => e.name));
    // What the source imports at run time is in the bundle, hence in the list.
    for (const pkg of importedPackages()) {
      if (pkg === "motion") expect(names.has("framer-motion") || names.has("motion")).toBe(true);
      else expect(names.has(pkg), pkg).toBe(true);
    }
    for (const dev of ["vitest", "vite", "typescript", "jsdom", "prettier", "playwright-core", "fast-check"]) expect(names.has(dev), dev).toBe(false);
    // A package's text is its own licence file.
    const react = list.webPackages.find((e) => e.name === "react")!;
    expect(list.texts[react.text]).toBe(readFileSync(path.join(appDir, "..", "..", "node_modules", "react", "LICENSE"), "utf8").replace(/\s+$/, "") + "\n");
  });

  it("lists every font family the page serves with the licence file shipped beside it", () => {
    const css = readFileSync(path.join(appDir, "src", "theme", "fonts.css"), "utf8");
    const families = new Set([...css.matchAll(/font-family:\s*"([^"]+)"/g)].map((m) => m[1]));
    expect(new Set(list.fonts.map((f) => f.name))).toEqual(families);
    for (const folder of new Set([...css.matchAll(/url\(\/fonts\/([^/]+)\//g)].map((m) => m[1]))) {
      const shipped = readFileSync(path.join(appDir, "public", "fonts", folder, "LICENSE"), "utf8").replace(/\s+$/, "") + "\n";
      expect(Object.values(list.texts), folder).toContain(shipped);
    }
  });

  it("lists the Debian packages of the libraries the program links, with their copyright files", () => {
    const names = list.desktopPackages.map((e) => e.name);
    for (const lib of ["libsqlcipher", "libssl3", "libwebkit2gtk-4.1", "libgtk-3", "libsoup-3.0", "libbrotli", "libsecret-1", "libglib2.0", "nlohmann-json3"]) {
      expect(
        names.some((n) => n.startsWith(lib)),
        lib,
      ).toBe(true);
    }
    for (const e of list.desktopPackages) {
      const file = `/usr/share/doc/${e.name}/copyright`;
      expect(existsSync(file), file).toBe(true);
      expect(list.texts[e.text]).toBe(readFileSync(file, "utf8").replace(/\r\n?/g, "\n").replace(/\s+$/, "") + "\n");
      expect(e.version).toMatch(/\d/);
    }
  });
});
