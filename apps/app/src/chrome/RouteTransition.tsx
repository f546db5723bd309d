// The short fade-and-rise that runs when the screen changes.
import { useLayoutEffect, useRef, type ReactNode } from "react";
import { useLocation } from "react-router";

import { hasDom } from "@/lib/platform";
import { Duration } from "@/lib/motion";

import { isOverlayRoute } from "@/lib/overlay-routes";

/** Progress sections slide by their own rule; the tab bar's module answers which paths are sections. */
export type SectionTest = (path: string) => boolean;

export function shouldAnimateRoute(previous: string, next: string, isProgressSection: SectionTest = () => false): boolean {
  if (previous === next) return false;
  if (isOverlayRoute(previous) || isOverlayRoute(next)) return false;
  if (isProgressSection(previous) && isProgressSection(next)) return false;
  return true;
}

export function RouteTransition({ children, isProgressSection }: { children: ReactNode; isProgressSection?: SectionTest }) {
  const { pathname } = useLocation();
  const view = useRef<HTMLDivElement>(null);
  const previous = useRef(pathname);
  useLayoutEffect(() => {
    const from = previous.current;
    previous.current = pathname;
    const el = view.current;
    if (!hasDom || !el || typeof el.animate !== "function" || !shouldAnimateRoute(from, pathname, isProgressSection)) return;
    if (window.matchMedia?.("(prefers-reduced-motion: reduce)").matches) return;
    el.animate(
      [
        { opacity: 0, transform: "translateY(8px)" },
        { opacity: 1, transform: "translateY(0)" },
      ],
      { duration: Duration.slow, easing: "ease-out" },
    );
  }, [pathname, isProgressSection]);
  return (
    <div ref={view} style={{ flex: 1, minHeight: 0, display: "flex", flexDirection: "column", position: "relative" }}>
      {children}
    </div>
  );
}
