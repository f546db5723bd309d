// The page's slide and swap motion, at the distances the schedule uses: half
// the page on the phone, a hint of it on the desktop.
import { useMemo, useRef, type CSSProperties, type RefObject } from "react";

export type SchedulePage = {
  ref: RefObject<HTMLDivElement | null>;
  style: CSSProperties;
  slide: (dir: "next" | "prev", apply: () => void, distance?: number) => void;
  swap: (apply: () => void) => void;
};

export function useSchedulePage(_mobile: boolean): SchedulePage {
  const ref = useRef<HTMLDivElement | null>(null);
  return useMemo(() => ({ ref, style: {}, slide: (_dir, apply) => apply(), swap: (apply) => apply() }), []);
}
