// Sizes of the tab bar that depend on the window and the labels.

/** The bar's height without the bottom safe-area inset. */
export const TAB_BAR_HEIGHT = 58;
/** The bar's padding on each side. */
export const TAB_BAR_SIDE = 2;
/** How long a finger rests on a tab before the bar turns to editing. */
export const LONG_PRESS_MS = 450;
/** How far a finger moves a tab in edit mode before it counts as a drag. */
export const DRAG_START_PX = 6;

/**
 * The labels' font size: smaller on narrow phones, and small enough that the
 * longest label (at about 0.6 em a character) fits its slot, but never below 9.
 */
export function tabLabelSize(windowWidth: number, count: number, longestLabel: number): number {
  const base = windowWidth < 340 ? 10 : windowWidth < 380 ? 11 : 12;
  const slot = (windowWidth - 2 * TAB_BAR_SIDE) / Math.max(count, 1);
  return Math.max(9, Math.min(base, Math.floor(slot / (0.6 * Math.max(longestLabel, 1)))));
}

/** The first letter of the trimmed name, upper-cased, for the avatar; null for a blank name. */
export function avatarInitial(name: string): string | null {
  const first = Array.from(name.trim())[0];
  return first === undefined ? null : first.toLocaleUpperCase();
}
