// Width tiers that switch between the phone, tablet and desktop layouts.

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
