// Where the tour's bubble stands beside the highlighted control, and how far a
// scroll container moves to bring a control into view where there is no DOM to
// do it. Pixels of the coach layer, y growing downwards.

/** The bubble height assumed until the bubble has been laid out and measured. */
export const BUBBLE_H = 190;
export const BUBBLE_W = 340;
export const BUBBLE_GAP = 12;
export const EDGE_MARGIN = 16;

export type Hole = { x: number; y: number; w: number; h: number };

export type PlacementInput = {
  hole: Hole | null;
  winW: number;
  winH: number;
  shell: "desktop" | "mobile";
  dockBottom: number;
  dockTop: number;
  bubbleH?: number;
};

export type Placement = { left: number; width: number } & ({ top: number } | { bottom: number });

/** `lo` wins over `hi` when the range is empty (a window too small for both margins). */
const hold = (v: number, lo: number, hi: number) => Math.max(lo, Math.min(v, hi));

export function placeBubble({ hole, winW, winH, shell, dockBottom, dockTop, bubbleH }: PlacementInput): Placement {
  const width = Math.min(BUBBLE_W, winW - 2 * EDGE_MARGIN);
  const height = bubbleH ?? BUBBLE_H;
  if (!hole) return { left: (winW - width) / 2, width, top: Math.max(EDGE_MARGIN, (winH - height) / 2) };
  const bottomEdge = hole.y + hole.h;
  if (shell === "mobile") {
    const full = winW - 2 * EDGE_MARGIN;
    return bottomEdge + BUBBLE_GAP <= winH - dockBottom - height ? { left: EDGE_MARGIN, width: full, bottom: dockBottom } : { left: EDGE_MARGIN, width: full, top: dockTop };
  }
  const right = hole.x + hole.w;
  const below = bottomEdge + BUBBLE_GAP + height < winH;
  const above = hole.y - BUBBLE_GAP - height > 0;
  const toRight = !below && !above && right + BUBBLE_GAP + width < winW;
  const left = toRight ? right + BUBBLE_GAP : hold(hole.x, EDGE_MARGIN, winW - width - EDGE_MARGIN);
  if (below) return { left, width, top: bottomEdge + BUBBLE_GAP };
  if (toRight) return { left, width, top: hold(hole.y, EDGE_MARGIN, winH - EDGE_MARGIN - height) };
  return { left, width, bottom: Math.min(winH - hole.y + BUBBLE_GAP, winH - EDGE_MARGIN - height) };
}
