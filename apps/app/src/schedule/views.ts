// View modes of the schedule, paging between periods, the day it opens on,
// and the horizontal swipe rules (also used by the shell's pagers).

import { addDaysKey, addMonthsKey, parseDayKey } from "@/lib/day";

export type ViewMode = "day" | "3day" | "4day" | "week" | "month" | "year";

export const VIEW_MODES: readonly ViewMode[] = ["day", "3day", "4day", "week", "month", "year"];

/** Day columns of a view; month and year have none. */
export function daysToShowFor(view: ViewMode): number {
  switch (view) {
    case "day":
      return 1;
    case "3day":
      return 3;
    case "4day":
      return 4;
    case "week":
      return 7;
    default:
      return 0;
  }
}

/** The anchor day moved by whole pages of the view. */
export function stepAnchorKey(anchor: string, view: ViewMode, steps: number): string {
  if (view === "month") return addMonthsKey(anchor, steps);
  if (view === "year") return addMonthsKey(anchor, 12 * steps);
  return addDaysKey(anchor, steps * daysToShowFor(view));
}

export interface RememberedDay {
  today: string;
  day: string;
}

/** The route's day, else the day remembered on this same today, else today. */
export function initialAnchorDay(routeDay: string | null | undefined, today: string, remembered?: RememberedDay | null): string {
  const fromRoute = parseDayKey(routeDay);
  if (fromRoute) return fromRoute;
  if (remembered && remembered.today === today) {
    const day = parseDayKey(remembered.day);
    if (day) return day;
  }
  return today;
}

/** Follows the day change when the schedule was showing the old today. */
export function rolloverAnchor(anchor: string, oldToday: string, newToday: string): string {
  return anchor === oldToday ? newToday : anchor;
}

export const SWIPE_CLAIM_PX = 12;
export const SWIPE_TURN_PX = 60;

/** A drag is a horizontal swipe once it is clearly sideways and past the claim distance. */
export function claimsSwipe(dx: number, dy: number): boolean {
  return Math.abs(dx) > SWIPE_CLAIM_PX && Math.abs(dx) > 2 * Math.abs(dy);
}

/** The page a released swipe turns to: leftward shows the next one. */
export function swipeStep(dx: number): "next" | "prev" | null {
  if (Math.abs(dx) <= SWIPE_TURN_PX) return null;
  return dx < 0 ? "next" : "prev";
}
