// How the coach overlay treats input around a step's control, and the hole it
// cuts around the control in the layer's own pixels.
import type { Rect } from "./store";
import type { Hole } from "./placement";
import type { TourStep } from "./model";

export type HighlightMode = "do" | "form" | "show";

/**
 * "do": only the control takes input; "form": the whole form stays usable
 * under the dimming (saving it, or a field inside it); "show": nothing but
 * the bubble's buttons.
 */
export function highlightMode(step: Pick<TourStep, "kind" | "group" | "until">): HighlightMode {
  if (step.kind === "show") return step.group ? "form" : "show";
  const saves = step.until.type === "created" || step.until.type === "updated";
  return step.group && saves ? "form" : "do";
}

export const HOLE_MARGIN = 6;

/** A measured rectangle (window pixels) as the hole of a layer drawn at `scale`. */
export function holeOf(rect: Rect, scale: number): Hole {
  return { x: rect.x / scale - HOLE_MARGIN, y: rect.y / scale - HOLE_MARGIN, w: rect.width / scale + 2 * HOLE_MARGIN, h: rect.height / scale + 2 * HOLE_MARGIN };
}
