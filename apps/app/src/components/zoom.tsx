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
        width: `${100 / scale}%`,
        height: fullHeight ? `${100 / scale}%` : undefined,
        position: "relative",
        ...style,
      }}
    >
      {children}
    </div>
  );
}
