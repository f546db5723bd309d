import { describe, expect, it } from "vitest";

import { closingLine } from "./about-text";
import { buildLicenseRows, licenseRowDesc, type LicenseList } from "./licenses";
import { LICENSES_COPY } from "./texts";

const entry = (name: string, version?: string) => ({ name, ...(version ? { version } : {}), license: "MIT", copyright: [], text: "MIT" });

const LIST: LicenseList = {
  texts: { MIT: "Permission is hereby granted" },
  fonts: [entry("Geist")],
  webPackages: [entry("react", "19.0.0"), entry("react", "19.3.1"), entry("zustand", "5.1.0")],
  desktopPackages: [entry("libgtk-3-0", "3.24"), entry("libssl3", "3.0")],
};

describe("licence rows", () => {
  it("has three sections inside the desktop shell and two in a browser, each counting its entries", () => {
    const items = buildLicenseRows(LIST, LICENSES_COPY.en, true);
    const sections = items.filter((i) => i.kind === "section");
    expect(sections.map((s) => [s.id, s.count, s.first])).toEqual([
      ["fonts", 1, true],
      ["webPackages", 3, false],
      ["desktopPackages", 2, false],
    ]);
    expect(buildLicenseRows(LIST, LICENSES_COPY.en, false).filter((i) => i.kind === "section")).toHaveLength(2);
  });

  it("marks each group's first and last row (a group of one carries both), and keeps versions apart", () => {
    const rows = buildLicenseRows(LIST, LICENSES_COPY.de, true).filter((i) => i.kind === "row");
    expect(rows.map((r) => [r.id, r.first, r.last])).toEqual([
      ["fonts:Geist@", true, true],
      ["webPackages:react@19.0.0", true, false],
      ["webPackages:react@19.3.1", false, false],
      ["webPackages:zustand@5.1.0", false, true],
      ["desktopPackages:libgtk-3-0@3.24", true, false],
      ["desktopPackages:libssl3@3.0", false, true],
    ]);
  });

  it("describes a row by version and licence, a font by its licence alone", () => {
    expect(licenseRowDesc(entry("react", "19.3.1"))).toBe("19.3.1 · MIT");
    expect(licenseRowDesc(entry("Geist"))).toBe("MIT");
  });
});

describe("About's closing line", () => {
  it("names the year and every author in order", () => {
    expect(closingLine(2026, [{ name: "hestrovale" }, { name: "morvanith" }])).toBe("© 2026 hestrovale, morvanith");
    expect(closingLine(2027, [{ name: "One" }])).toBe("© 2027 One");
  });
});
