// The schedule page's slide and swap, at the distances the schedule uses:
// half the page on the phone, a hint of it on the desktop; swipes go further.
import { useMemo } from "react";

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
  return useMemo(
    () => ({ ref: page.onLayout, style: page.style, slide: (dir, apply, f = fraction) => page.slide(dir, apply, f), swap: page.swap, follow: page.follow, settle: page.settle }),
    [page, fraction],
  );
}
