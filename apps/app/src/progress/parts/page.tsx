// The scrolling page the progress screens share: paddings by window width,
// one column, and the card surface their blocks sit on.
import { useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from "react";

import { useScrollMemory } from "@/components/lists";
import { useBreakpoint } from "@/components/use-breakpoint";
import { ContentMaxWidth, Radius, Surface } from "@/theme";

/** Top inset of page content under the phone layout's top bar. */
const MOBILE_CONTENT_TOP = 28;

type Column = { maxWidth?: number; gap: number; mobileGap?: number; narrowPadding?: boolean };

function padding(tier: { isMobile: boolean; isNarrow: boolean }, narrowPadding: boolean): CSSProperties {
  if (tier.isMobile) return { padding: `${MOBILE_CONTENT_TOP}px 16px 32px` };
  if (narrowPadding && tier.isNarrow) return { padding: "24px 24px 48px" };
  return { padding: "28px 36px 64px" };
}

export function ProgressPage({ column, children, label }: { column: Column; children: ReactNode; label?: string }) {
  const bp = useBreakpoint();
  const scroll = useScrollMemory();
  return (
    <div
      data-progress-page={label}
      ref={scroll.ref as React.RefObject<HTMLDivElement | null>}
      onScroll={scroll.onScroll}
      onPointerDown={scroll.onPointerDown}
      onWheel={scroll.onWheel}
      style={{ flex: 1, minHeight: 0, overflowY: "auto" }}
    >
      <div
        style={{
          ...padding(bp, column.narrowPadding ?? false),
          boxSizing: "border-box",
          width: "100%",
          maxWidth: column.maxWidth !== undefined ? column.maxWidth + (bp.isMobile ? 32 : bp.isNarrow && column.narrowPadding ? 48 : 72) : undefined,
          margin: "0 auto",
          display: "flex",
          flexDirection: "column",
          gap: bp.isMobile ? (column.mobileGap ?? column.gap) : column.gap,
        }}
      >
        {children}
      </div>
    </div>
  );
}

export const CONTENT_COLUMN: Column = { maxWidth: ContentMaxWidth, gap: 24, narrowPadding: true };

export const cardStyle: CSSProperties = { background: Surface.card, borderRadius: Radius.card };

export function Card({ children, style, ...rest }: { children?: ReactNode; style?: CSSProperties } & Record<`data-${string}`, string>) {
  return (
    <div {...rest} style={{ ...cardStyle, ...style }}>
      {children}
    </div>
  );
}

const SETTLE_MS = 150;
const SETTLE_SAME = 3;
const SETTLE_MAX = 20;

/**
 * The width of an element once laid out; 0 until known. A first reading can
 * land while the frame is still settling (a route's entry animation, a
 * window being resized), so after each change the width is read again every
 * 150 ms until the same positive width came three times in a row, at most
 * twenty readings; a zero width stops the re-reading.
 */
export function useMeasuredWidth<T extends HTMLElement>(): [React.RefObject<T | null>, number] {
  const ref = useRef<T | null>(null);
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    let timer: ReturnType<typeof setTimeout> | null = null;
    const measure = () => Math.round(el.getBoundingClientRect().width / zoomOf(el));
    const settle = () => {
      if (timer !== null) clearTimeout(timer);
      let last = -1;
      let same = 0;
      let readings = 0;
      const read = () => {
        timer = null;
        const w = measure();
        readings++;
        same = w === last ? same + 1 : 1;
        last = w;
        setWidth(w);
        if (w > 0 && same < SETTLE_SAME && readings < SETTLE_MAX) timer = setTimeout(read, SETTLE_MS);
      };
      read();
    };
    settle();
    const observer = new ResizeObserver(settle);
    observer.observe(el);
    window.addEventListener("resize", settle);
    return () => {
      observer.disconnect();
      window.removeEventListener("resize", settle);
      if (timer !== null) clearTimeout(timer);
    };
  }, []);
  return [ref, width];
}

/**
 * The interface zoom above an element. getBoundingClientRect reports zoomed
 * pixels in WebKitGTK, while the SVG is drawn in the layout's own pixels, so
 * the chart divides the zoom back out; clientWidth would round to whole pixels.
 */
function zoomOf(el: HTMLElement): number {
  const ratio = el.getBoundingClientRect().width / (el.clientWidth || 1);
  return el.clientWidth > 0 && Number.isFinite(ratio) && ratio > 0 ? Math.round(ratio * 100) / 100 : 1;
}
