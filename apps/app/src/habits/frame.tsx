// The scrolling page the habit screens sit in, their cards and hairlines.
import type { CSSProperties, ReactNode } from "react";

import { useBreakpoint } from "@/components/use-breakpoint";
import { useScrollMemory } from "@/components/lists";
import { Border, ContentMaxWidth, Radius, Surface } from "@/theme";

/** Top inset of page content under the phone layout's top bar. */
const MOBILE_CONTENT_TOP = 28;

export function screenPadding(bp: { isMobile: boolean; isNarrow: boolean }): CSSProperties {
  if (bp.isMobile) return { padding: `${MOBILE_CONTENT_TOP}px 16px 32px` };
  if (bp.isNarrow) return { padding: "24px 24px 48px" };
  return { padding: "28px 36px 64px" };
}

export function ScreenScroll({ maxWidth = ContentMaxWidth, children, label }: { maxWidth?: number; children?: ReactNode; label?: string }) {
  const bp = useBreakpoint();
  const scroll = useScrollMemory();
  return (
    <div
      ref={scroll.ref as React.RefObject<HTMLDivElement>}
      onScroll={scroll.onScroll}
      onPointerDown={scroll.onPointerDown}
      onWheel={scroll.onWheel}
      data-screen={label}
      style={{ flex: 1, minHeight: 0, overflowY: "auto", background: Surface.canvas }}
    >
      <div style={{ ...screenPadding(bp), boxSizing: "border-box", width: "100%", maxWidth: maxWidth + 72, margin: "0 auto" }}>
        <div style={{ display: "flex", flexDirection: "column", gap: 24, maxWidth, margin: "0 auto" }}>{children}</div>
      </div>
    </div>
  );
}

export const cardStyle: CSSProperties = {
  background: Surface.card,
  borderRadius: Radius.card,
  border: `1px solid ${Border.hairline}`,
  overflow: "hidden",
};

export function Hairline({ inset = 16 }: { inset?: number }) {
  return <div aria-hidden="true" style={{ height: 1, background: Border.hairline, marginLeft: inset }} />;
}

/** A section's header and its card, 10 apart. */
export function Section({ header, children }: { header: ReactNode; children?: ReactNode }) {
  return (
    <section style={{ display: "flex", flexDirection: "column", gap: 10 }}>
      {header}
      {children}
    </section>
  );
}
