// What one progress page hands to the next across a route change: the strip's
// last thumb position, so a new strip starts where the old one stood, and the
// direction of the swipe that left, so the arriving page enters from the
// matching side. App-wide because the two pages never share a component.
import type { SlideDirection } from "@/components/page-slide";

export type EnteringTransition = { step: SlideDirection; path: string };

let lastStripIndex = -1;
let entering: EnteringTransition | null = null;

export function getLastStripIndex(): number {
  return lastStripIndex;
}

export function setLastStripIndex(index: number): void {
  lastStripIndex = index;
}

export function setEnteringTransition(transition: EnteringTransition | null): void {
  entering = transition;
}

/** The pending transition, cleared as it is taken: only the first page to mount enters by it. */
export function takeEnteringTransition(): EnteringTransition | null {
  const t = entering;
  entering = null;
  return t;
}
