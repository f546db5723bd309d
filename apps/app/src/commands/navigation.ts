// The navigation entries of the sidebar, which the title bar, tab bar, top bar
// and command palette reuse, read off the navigation table.
import type { Locale } from "@/lib/languages";

import { screenById, screensIn, type Screen } from "./screens";

export type NavEntry = { label: string; href: string; icon: string };

export const ARCHIVE_ICON = screenById("archive").icon;

function entry(screen: Screen, locale: Locale): NavEntry {
  return { href: screen.href, label: screen.label[locale], icon: screen.icon };
}

export function navItems(locale: Locale): NavEntry[] {
  return screensIn("main").map((s) => entry(s, locale));
}

export function bottomItems(locale: Locale): NavEntry[] {
  return screensIn("bottom").map((s) => entry(s, locale));
}

export function archiveItem(locale: Locale): NavEntry {
  return entry(screenById("archive"), locale);
}

const SETTINGS_CHILDREN = new Set(["account", "spheres", "guide", "about", "licenses"]);

/** Whether a sidebar entry is the current place. Pages reached from Settings keep Settings lit. */
export function isEntryActive(href: string, path: string): boolean {
  if (href === "/" || href === "/today") return path === "/" || path === "" || path.startsWith("/today");
  const first = path.split("/").filter(Boolean)[0] ?? "";
  const mapped = SETTINGS_CHILDREN.has(first) ? "/settings" : path;
  return mapped.startsWith(href);
}
