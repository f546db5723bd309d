// The title of the phone layout's top bar. Screens there draw no large title
// of their own; the one mounted last publishes it here and the bar shows it.
// Ownership is by component, not by text: two pages with the same title (two
// tasks in a row) must not clear each other's when the older one unmounts.
import { useEffect, useId, useLayoutEffect, useRef, type ReactNode } from "react";
import { create } from "zustand";

import { hasDom } from "@/lib/platform";
import { TextColor, TitleShadow, Typography } from "@/theme";

/** The bar's height without the top safe-area inset. */
export const MOBILE_TOP_BAR_HEIGHT = 48;
/** How far the content column reaches up under the bar, behind its fade. */
export const MOBILE_BAR_OVERLAP = 12;
/** The top padding screens give their scrolling content under the bar. */
export const MOBILE_CONTENT_TOP = 28;

export const TITLE_SIZE = 28;
/** 70 % of the full size: below this a title is cut instead. */
export const TITLE_MIN_SIZE = 19.6;
const FIT_STEPS = 4;

type TitleState = { owner: string | null; key: string; node: ReactNode };

export const useTopBarTitleStore = create<TitleState>()(() => ({ owner: null, key: "", node: null }));

/** Publishes `node` as the bar's title while the caller is mounted; the bar replays its reveal when `key` changes. */
export function useTopBarTitle(node: ReactNode, key: string): void {
  const id = useId();
  // After every render and before paint, so the bar never shows a stale title for a frame.
  useLayoutEffect(() => {
    useTopBarTitleStore.setState({ owner: id, key, node });
  });
  useLayoutEffect(
    () => () => {
      if (useTopBarTitleStore.getState().owner === id) useTopBarTitleStore.setState({ owner: null, key: "", node: null });
    },
    [id],
  );
}

/** One shrinking step of a title that overflows: proportional, a little under, never below the minimum. */
export function shrunkTitleSize(size: number, scrollWidth: number, clientWidth: number): number {
  return Math.max(TITLE_MIN_SIZE, Math.floor(((size * clientWidth) / scrollWidth) * 0.98));
}

/** Fits the element's text to its width from the full size down, in at most four steps. */
export function fitTitle(el: HTMLElement): number {
  el.style.fontSize = `${TITLE_SIZE}px`;
  let size = TITLE_SIZE;
  for (let i = 0; i < FIT_STEPS; i++) {
    if (!(el.scrollWidth > el.clientWidth) || size <= TITLE_MIN_SIZE) break;
    size = shrunkTitleSize(size, el.scrollWidth, el.clientWidth);
    el.style.fontSize = `${size}px`;
  }
  return size;
}

/** The standard title text of the bar. */
export function TopBarTitleText({ children }: { children: ReactNode }) {
  const ref = useRef<HTMLDivElement | null>(null);
  useLayoutEffect(() => {
    if (ref.current) fitTitle(ref.current);
  }, [children]);
  useEffect(() => {
    if (!hasDom) return;
    let gone = false;
    const refit = () => {
      if (!gone && ref.current) fitTitle(ref.current);
    };
    // The display font may arrive after the first fit and change the widths.
    void document.fonts?.ready.then(refit);
    window.addEventListener("resize", refit);
    return () => {
      gone = true;
      window.removeEventListener("resize", refit);
    };
  }, []);
  return (
    <div
      ref={ref}
      role="heading"
      aria-level={1}
      data-top-bar-title=""
      style={{
        ...Typography.display,
        color: TextColor.primary,
        textShadow: TitleShadow,
        whiteSpace: "nowrap",
        overflow: "hidden",
        textOverflow: "ellipsis",
        minWidth: 0,
      }}
    >
      {children}
    </div>
  );
}
