// @vitest-environment jsdom
import { act, renderHook } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { useBreakpoint } from "@/components/use-breakpoint";

describe("useBreakpoint", () => {
  it("follows the window size on every resize", () => {
    const resize = (width: number, height: number) =>
      act(() => {
        Object.assign(window, { innerWidth: width, innerHeight: height });
        window.dispatchEvent(new Event("resize"));
      });
    resize(1400, 900);
    const { result, unmount } = renderHook(() => useBreakpoint());
    expect(result.current).toMatchObject({ width: 1400, height: 900, tier: "desktop", isNarrow: false });
    resize(1150, 800);
    expect(result.current).toMatchObject({ tier: "desktop", isTablet: true, isNarrow: false });
    resize(360, 700);
    expect(result.current).toMatchObject({ tier: "mobile", isMobile: true, isSmallMobile: true, isNarrow: true });
    unmount();
  });
});
