// The schedule page's slide and swap, at the distances the schedule uses:
// half the page on the phone, a hint of it on the desktop; swipes go further.
import { useMemo, useRef } from "react";
import { flushSync } from "react-dom";

import { usePageSlide, type PageSlide } from "@/components/page-slide";

export const SWIPE_SLIDE_FRACTION = 0.6;

export type SchedulePage = {
  ref: PageSlide["onLayout"];
  style: PageSlide["style"];
  slide: (dir: "next" | "prev", apply: () => void, fraction?: number) => void;
  swap: (apply: () => void) => void;
  follow: (dx: number) => void;
  settle: () => void;
};

export function useSchedulePage(mobile: boolean): SchedulePage {
  const page = usePageSlide();
  const fraction = mobile ? 0.5 : 0.04;
  // A new movement stops the one under way before its change is applied; the
  // change still happens, so two quick presses of ] step two pages.
  const pending = useRef<(() => void) | null>(null);
  return useMemo(() => {
    const flush = () => {
      const change = pending.current;
      pending.current = null;
      change?.();
    };
    const hold = (apply: () => void) => {
      flush();
      let applied = false;
      const once = () => {
        if (pending.current === once) pending.current = null;
        if (applied) return;
        applied = true;
        // The change is drawn at once, while the page is out of sight, rather
        // than after whatever frame the browser paints next.
        flushSync(apply);
      };
      pending.current = once;
      return once;
    };
    return {
      ref: page.onLayout,
      style: page.style,
      slide: (dir, apply, f = fraction) => page.slide(dir, hold(apply), f),
      swap: (apply) => page.swap(hold(apply)),
      follow: (dx) => {
        flush();
        page.follow(dx);
      },
      settle: page.settle,
    };
  }, [page, fraction]);
}
