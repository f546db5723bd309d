import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, relative } from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, describe, expect, it } from "vitest";

import { readVersion } from "../../build-settings";

import { APP_MANIFEST, APP_VERSION } from "./manifest";

describe("manifest", () => {
  it("carries the version of the repository's VERSION file, which the native build reads too", () => {
    const version = readFileSync(new URL("../../../../VERSION", import.meta.url), "utf8").trim();
    expect(APP_MANIFEST.version).toBe(version);
    expect(APP_VERSION).toBe(version);
  });
});

describe("the version file", () => {
  const dir = mkdtempSync(join(tmpdir(), "morvanith-version-"));
  afterAll(() => rmSync(dir, { recursive: true, force: true }));

  it.each([
    ["missing", null, /VERSION file cannot be read/],
    ["empty", "", /major\.minor\.patch/],
    ["not three numbers", "0.1\n", /major\.minor\.patch/],
  ])("stops the build when %s", (name, text, message) => {
    const file = join(dir, name);
    if (text !== null) writeFileSync(file, text);
    expect(() => readVersion(file)).toThrow(message);
  });

  it("reads a well-formed one, without its line end", () => {
    writeFileSync(join(dir, "good"), "2.10.3\n");
    expect(readVersion(join(dir, "good"))).toBe("2.10.3");
  });
});

it("only one module of the page reads the build's version, with no second literal to fall back to", () => {
  const srcDir = fileURLToPath(new URL("..", import.meta.url));
  const readers: string[] = [];
  const walk = (dir: string) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const full = join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (/\.tsx?$/.test(entry.name) && !/\.(test|bench)\.tsx?$|\.d\.ts$/.test(entry.name)) {
        const text = readFileSync(full, "utf8");
        if (text.includes("__MORVANITH_VERSION__") || /\|\|\s*"0\.1\.0"/.test(text)) readers.push(relative(srcDir, full));
      }
    }
  };
  walk(srcDir);
  expect(readers).toEqual(["lib/version.ts"]);
});
