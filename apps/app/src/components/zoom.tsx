// The interface scale and the zoom block that layers drawn outside the page
// root wrap their content in, so they have the same scale as the page.
import type { CSSProperties, ReactNode } from "react";

import { useAppStore } from "@/store";

export function useUiScale(): number {
  const scale = useAppStore((s) => s.settings.uiScale);
  return typeof scale === "number" && Number.isFinite(scale) && scale > 0 ? scale : 1;
}

export function ZoomBlock({ children, fullHeight = true, style }: { children: ReactNode; fullHeight?: boolean; style?: CSSProperties }) {
  const scale = useUiScale();
  return (
    <div
      style={{
        zoom: scale,
        // Pinned to the layer's edges rather than sized 100/scale %: the
        // engines disagree on whether a zoomed box's percentages are scaled
        // (see the root layout), while zero offsets mean the same in both.
        ...(fullHeight ? { position: "absolute", inset: 0 } : { position: "relative", width: "100%" }),
        ...style,
      }}
    >
      {children}
    </div>
  );
}
