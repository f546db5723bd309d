// Long task lists draw their first rows at once and the rest as the user
// scrolls toward them: a list of thousands of cards would otherwise hold the
// first frame for seconds. Rows are only ever added, so the scroll position
// and the rows already drawn never move.
import { useCallback, useEffect, useRef, useState } from "react";

export const FIRST_ROWS = 60;
const MORE_ROWS = 200;

/**
 * The number of rows to draw, and a ref for an element after the last drawn
 * row: when it comes within a screen of the scroll container's view, more
 * rows are drawn.
 */
export function useGrowingLimit(total: number, scrollRoot: React.RefObject<HTMLElement | null>): { limit: number; sentinel: (el: HTMLElement | null) => void } {
  const [limit, setLimit] = useState(FIRST_ROWS);
  const observer = useRef<IntersectionObserver | null>(null);
  const sentinel = useCallback(
    (el: HTMLElement | null) => {
      observer.current?.disconnect();
      observer.current = null;
      if (!el || typeof IntersectionObserver === "undefined") return;
      observer.current = new IntersectionObserver(
        (entries) => {
          if (entries.some((e) => e.isIntersecting)) setLimit((l) => l + MORE_ROWS);
        },
        { root: scrollRoot.current, rootMargin: "0px 0px 1000px 0px" },
      );
      observer.current.observe(el);
    },
    [scrollRoot],
  );
  useEffect(() => () => observer.current?.disconnect(), []);
  return { limit: Math.min(limit, total), sentinel };
}

/** Cuts consecutive lists down to a shared row budget, in order. */
export function takeRows<T>(lists: readonly (readonly T[])[], budget: number): T[][] {
  let left = budget;
  return lists.map((list) => {
    const part = list.slice(0, Math.max(0, left));
    left -= part.length;
    return part;
  });
}
