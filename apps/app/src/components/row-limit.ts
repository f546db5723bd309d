// Long lists whose rows are cheap to lay out but dear to render: the first
// screenful goes into the first render and the rest follows a batch per
// frame, so a list of hundreds shows as fast as a short one. Every row is
// drawn in the end, so scroll position, find-in-page and keyboard order stay
// those of the whole list.
import { startTransition, useEffect, useState } from "react";

/**
 * How many rows of `total` to draw now: `first` at once, then `batch` more
 * after each frame until all are drawn; from then on every row (rows added
 * later are drawn at once).
 */
export function useRowLimit(total: number, first: number, batch: number): number {
  const [limit, setLimit] = useState(first);
  useEffect(() => {
    if (limit >= total) {
      if (limit !== Infinity) setLimit(Infinity);
      return;
    }
    let timer: ReturnType<typeof setTimeout> | null = null;
    // After the frame has been painted, not before it: the batch must not hold
    // the first screenful back. As a transition it yields to input and
    // drawing while it renders.
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(() => startTransition(() => setLimit((l) => l + batch)), 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      if (timer !== null) clearTimeout(timer);
    };
  }, [limit, total, batch]);
  return limit;
}

/** False in the first render and true once its frame has been painted: for what lies below the fold. */
export function useAfterFirstFrame(): boolean {
  return useRowLimit(1, 0, 1) > 0;
}
