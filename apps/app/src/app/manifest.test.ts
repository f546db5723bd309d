import { readFileSync } from "node:fs";

import { describe, expect, it } from "vitest";

import { APP_MANIFEST, APP_VERSION } from "./manifest";

describe("manifest", () => {
  it("carries the version of the repository's VERSION file, which the native build reads too", () => {
    const version = readFileSync(new URL("../../../../VERSION", import.meta.url), "utf8").trim();
    expect(APP_MANIFEST.version).toBe(version);
    expect(APP_VERSION).toBe(version);
  });
});
