// The window title for a path: the screen's label and the product name.
import { BRAND_NAME } from "@/components/brand";
import type { Locale } from "@/lib/languages";
import {
  ACCOUNT_LABEL,
  ARCHIVE_LABEL,
  BOTTOM_HREFS,
  BOTTOM_LABELS,
  DELETE_ACCOUNT_LABEL,
  GUIDE_LABEL,
  isItemList,
  ITEM_LABEL,
  NAV_HREFS,
  NAV_LABELS,
  NEW_ITEM_LABEL,
  PROGRESS_LABEL,
  SPHERES_LABEL,
  STAGE_LABEL,
} from "@/commands/labels";

const SINGLE: Readonly<Record<string, Readonly<Record<Locale, string>>>> = {
  progress: PROGRESS_LABEL,
  archive: ARCHIVE_LABEL,
  account: ACCOUNT_LABEL,
  guide: GUIDE_LABEL,
  spheres: SPHERES_LABEL,
  "delete-account": DELETE_ACCOUNT_LABEL,
};

function screenLabel(path: string, locale: Locale): string | null {
  const [a, b, c, d] = path.split("/").filter(Boolean);
  if (a === undefined) return null;
  if (b === undefined) {
    const nav = (NAV_HREFS as readonly string[]).indexOf("/" + a);
    if (nav >= 0) return NAV_LABELS[locale][nav];
    const bottom = (BOTTOM_HREFS as readonly string[]).indexOf("/" + a);
    if (bottom >= 0) return BOTTOM_LABELS[locale][bottom];
    return Object.hasOwn(SINGLE, a) ? SINGLE[a][locale] : null;
  }
  if (!isItemList(a)) return null;
  if (b === "new") return NEW_ITEM_LABEL[locale][a];
  if (a === "goals" && c === "stages" && d !== undefined) return STAGE_LABEL[locale];
  return ITEM_LABEL[locale][a];
}

/** An item's title is never part of it: a task's page is "Task · morvanith". */
export function screenTitle(path: string, locale: Locale): string {
  const label = screenLabel(path, locale);
  return label ? `${label} · ${BRAND_NAME}` : BRAND_NAME;
}
