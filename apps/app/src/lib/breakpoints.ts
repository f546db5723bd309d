// Width tiers that switch between the phone, tablet and desktop layouts.

import { useEffect, useState } from "react";
import { addWindowListener, hasDom, removeWindowListener } from "@/lib/platform";

export const Breakpoint = { mobile: 768, tablet: 1024 } as const;

export type Tier = "mobile" | "tablet" | "desktop";

export function tierForWidth(width: number): Tier {
  if (width < Breakpoint.mobile) return "mobile";
  if (width < Breakpoint.tablet) return "tablet";
  return "desktop";
}

export type BreakpointState = {
  width: number;
  height: number;
  tier: Tier;
  isNarrow: boolean;
  isTablet: boolean;
  isMobile: boolean;
  isSmallMobile: boolean;
};

/**
 * The width flags are separate from the tier (a 1150 px window is tier
 * "desktop" and `isTablet`), and a 0 px window — before the first layout —
 * sets none of them.
 */
export function breakpointState(width: number, height: number): BreakpointState {
  return {
    width,
    height,
    tier: tierForWidth(width),
    isNarrow: width > 0 && width < 1100,
    isTablet: width >= 1100 && width < 1280,
    isMobile: width > 0 && width < 768,
    isSmallMobile: width > 0 && width < 390,
  };
}

function currentSize(): [number, number] {
  return hasDom ? [window.innerWidth, window.innerHeight] : [0, 0];
}

export function useBreakpoint(): BreakpointState {
  const [size, setSize] = useState(currentSize);
  useEffect(() => {
    const onResize = () => {
      const next = currentSize();
      setSize((prev) => (prev[0] === next[0] && prev[1] === next[1] ? prev : next));
    };
    addWindowListener("resize", onResize);
    onResize();
    return () => removeWindowListener("resize", onResize);
  }, []);
  return breakpointState(size[0], size[1]);
}
