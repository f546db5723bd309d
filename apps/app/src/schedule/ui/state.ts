// What the schedule screen decides before it draws: the view it opens in, the
// stored row height, the day it remembers for this page load, the days it
// shows and how full they are.
import { addDaysKey, dateFromKey, isoWeekNumber, monthGridKeys, weekStartKey } from "@/lib/day";
import { readLocal, writeLocal } from "@/lib/platform";
import { clampHourHeight } from "@/schedule/grid";
import { daysToShowFor, VIEW_MODES, type RememberedDay, type ViewMode } from "@/schedule/views";

export const VIEW_MODE_KEY = "schedule-view-mode";
export const HOUR_HEIGHT_KEY = "schedule-hour-height";
/** The hour height is written this long after the last zoom step. */
export const HOUR_HEIGHT_SAVE_MS = 400;

export function isViewMode(value: unknown): value is ViewMode {
  return typeof value === "string" && (VIEW_MODES as readonly string[]).includes(value);
}

/** The route's view, else the stored one, else the layout's own. */
export function initialViewMode(routeView: string | null | undefined, stored: string | null | undefined, mobile: boolean): ViewMode {
  if (isViewMode(routeView)) return routeView;
  if (isViewMode(stored)) return stored;
  return mobile ? "day" : "week";
}

export function readStoredView(): string | null {
  return readLocal(VIEW_MODE_KEY);
}

export function writeStoredView(view: ViewMode): void {
  writeLocal(VIEW_MODE_KEY, view);
}

/** The stored hour height, or null when it is missing or not a positive number. */
export function parseHourHeight(text: string | null | undefined): number | null {
  if (text == null || text.trim() === "") return null;
  const n = Number(text);
  return Number.isFinite(n) && n > 0 ? clampHourHeight(n) : null;
}

export function readHourHeight(): number | null {
  return parseHourHeight(readLocal(HOUR_HEIGHT_KEY));
}

export function writeHourHeight(px: number): void {
  writeLocal(HOUR_HEIGHT_KEY, String(px));
}

// Kept for the page's lifetime only, so the schedule reopens on the same day
// within one logical day and on today after it.
let remembered: RememberedDay | null = null;

export function rememberedAnchor(): RememberedDay | null {
  return remembered;
}

export function rememberAnchor(day: string, today: string): void {
  remembered = { day, today };
}

export function forgetAnchor(): void {
  remembered = null;
}

export type VisibleRange = { first: string; end: string; days: number };

/** First day and end (exclusive) of what a view shows around its anchor. */
export function visibleRange(view: ViewMode, anchor: string): VisibleRange {
  const days = daysToShowFor(view);
  if (days === 0) {
    const first = monthGridKeys(anchor)[0];
    return { first, end: addDaysKey(first, 42), days };
  }
  const first = view === "week" ? weekStartKey(anchor) : anchor;
  return { first, end: addDaysKey(first, days), days };
}

/** The window series are expanded over: one day of margin on each side, noon to noon. */
export function expansionWindow(range: VisibleRange): { fromMs: number; toMs: number } {
  return { fromMs: dateFromKey(addDaysKey(range.first, -1)).getTime(), toMs: dateFromKey(addDaysKey(range.end, 1)).getTime() };
}

export function gridDays(range: VisibleRange): string[] {
  return Array.from({ length: range.days }, (_, i) => addDaysKey(range.first, i));
}

export type LoadSummary = { weight: number; norm: number; over: boolean; pct: number };

export function loadSummary(days: readonly { load: { weight: number; norm: number; state: string } }[]): LoadSummary {
  let weight = 0;
  let norm = 0;
  let over = false;
  for (const d of days) {
    weight += d.load.weight;
    norm += d.load.norm;
    if (d.load.state === "over") over = true;
  }
  return { weight, norm, over, pct: Math.min(100, Math.round((weight / Math.max(norm, 1)) * 100)) };
}

/** The week badge: a full week on a window 1280 px or wider. */
export function weekBadge(days: readonly string[], wide: boolean): number | null {
  return days.length === 7 && wide ? isoWeekNumber(days[0]) : null;
}

/** The view a guided-tour step shows: month and year give way to a grid. */
export function shownViewFor(stored: ViewMode, tourStep: string | null, mobile: boolean): ViewMode {
  if (tourStep?.startsWith("schedule.") && (stored === "month" || stored === "year")) return mobile ? "day" : "week";
  return stored;
}

/** Hidden calendars' blocks go; blocks of calendars that no longer exist stay. */
export function visibleBlocks<B extends { calendarId: string | null }>(blocks: readonly B[], calendarIds: readonly string[], hidden: readonly string[] | null): readonly B[] {
  if (calendarIds.length === 0 || !hidden || hidden.length === 0) return blocks;
  const off = new Set(hidden.filter((id) => calendarIds.includes(id)));
  if (off.size === 0) return blocks;
  return blocks.filter((b) => !b.calendarId || !off.has(b.calendarId));
}

/** The period title: the year for the year view, else month and year (the mobile bar drops this year's). */
export function periodTitle(view: ViewMode, anchor: string, monthName: (index: number) => string, todayYear?: number): string {
  const year = Number(anchor.slice(0, 4));
  if (view === "year") return String(year);
  const month = monthName(Number(anchor.slice(5, 7)) - 1);
  return todayYear !== undefined && todayYear === year ? month : `${month} ${year}`;
}
