// The navigation entries of the sidebar, which the title bar, tab bar, top bar
// and command palette reuse.
import type { Locale } from "@/lib/languages";

import { ARCHIVE_LABEL, BOTTOM_HREFS, BOTTOM_LABELS, NAV_HREFS, NAV_LABELS } from "./labels";

export type NavEntry = { label: string; href: string; icon: string };

const NAV_ICONS = ["light_mode", "checklist", "calendar_month", "autorenew", "my_location", "redeem", "bar_chart", "auto_awesome"];
const BOTTOM_ICONS = ["settings", "person"];

export const ARCHIVE_ICON = "archive";

export function navItems(locale: Locale): NavEntry[] {
  return NAV_HREFS.map((href, i) => ({ href, label: NAV_LABELS[locale][i], icon: NAV_ICONS[i] }));
}

export function bottomItems(locale: Locale): NavEntry[] {
  return BOTTOM_HREFS.map((href, i) => ({ href, label: BOTTOM_LABELS[locale][i], icon: BOTTOM_ICONS[i] }));
}

export function archiveItem(locale: Locale): NavEntry {
  return { href: "/archive", label: ARCHIVE_LABEL[locale], icon: ARCHIVE_ICON };
}

const SETTINGS_CHILDREN = new Set(["account", "spheres", "guide", "about", "licenses"]);

/** Whether a sidebar entry is the current place. Pages reached from Settings keep Settings lit. */
export function isEntryActive(href: string, path: string): boolean {
  if (href === "/" || href === "/today") return path === "/" || path === "" || path.startsWith("/today");
  const first = path.split("/").filter(Boolean)[0] ?? "";
  const mapped = SETTINGS_CHILDREN.has(first) ? "/settings" : path;
  return mapped.startsWith(href);
}
