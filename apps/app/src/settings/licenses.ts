// The licence list the build generates, and the flat items the licence
// screen draws from it.
import type { LicensesCopy } from "./texts";

export type LicenseEntry = { name: string; version?: string; license: string; copyright: string[]; text: string };

export type LicenseList = {
  texts: Record<string, string>;
  fonts: LicenseEntry[];
  webPackages: LicenseEntry[];
  desktopPackages: LicenseEntry[];
};

export type LicenseGroup = "fonts" | "webPackages" | "desktopPackages";

export type LicenseListItem =
  | { kind: "section"; id: LicenseGroup; title: string; count: number; first: boolean }
  | { kind: "row"; id: string; entry: LicenseEntry; first: boolean; last: boolean };

/** Sections and rows in stored order; the desktop program's libraries only inside the desktop shell. */
export function buildLicenseRows(list: LicenseList, copy: LicensesCopy, desktop: boolean): LicenseListItem[] {
  const groups: LicenseGroup[] = desktop ? ["fonts", "webPackages", "desktopPackages"] : ["fonts", "webPackages"];
  const items: LicenseListItem[] = [];
  groups.forEach((group, g) => {
    const entries = list[group];
    items.push({ kind: "section", id: group, title: copy[group], count: entries.length, first: g === 0 });
    entries.forEach((entry, i) => {
      items.push({ kind: "row", id: `${group}:${entry.name}@${entry.version ?? ""}`, entry, first: i === 0, last: i === entries.length - 1 });
    });
  });
  return items;
}

/** A row's description: version and licence, leaving out what is absent. */
export function licenseRowDesc(entry: LicenseEntry): string {
  return [entry.version, entry.license].filter((part) => part).join(" \u00b7 ");
}
