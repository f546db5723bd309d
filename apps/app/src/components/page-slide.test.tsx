// @vitest-environment jsdom
import { act, cleanup, renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

import { usePageSlide } from "./page-slide";

function prefersReducedMotion(reduce: boolean) {
  window.matchMedia = ((query: string) => ({
    matches: reduce && query.includes("reduce"),
    media: query,
    addEventListener: () => {},
    removeEventListener: () => {},
    addListener: () => {},
    removeListener: () => {},
  })) as unknown as typeof window.matchMedia;
}

describe("usePageSlide", () => {
  afterEach(cleanup);

  it("leaves by the page's share of the width, then enters from the other side and comes to rest", async () => {
    prefersReducedMotion(false);
    const { result } = renderHook(() => usePageSlide());
    const s = result.current;
    const positions: number[] = [];
    s.style.x.on("change", (v) => positions.push(v));
    const change = vi.fn();
    act(() => s.slide("next", change));
    expect(change).not.toHaveBeenCalled();
    await waitFor(() => expect(change).toHaveBeenCalledTimes(1));
    // 360 wide before any layout: out to −180, back in from +90.
    expect(Math.min(...positions)).toBeCloseTo(-180, 0);
    await waitFor(() => expect(s.style.x.get()).toBe(0));
    expect(positions.some((v) => v > 80)).toBe(true);
    expect(s.style.opacity.get()).toBe(1);
  });

  it("follows with a fading page, and a second movement replaces one under way", async () => {
    prefersReducedMotion(false);
    const { result } = renderHook(() => usePageSlide());
    const s = result.current;
    act(() => s.follow(-90));
    expect(s.style.x.get()).toBe(-90);
    expect(s.style.opacity.get()).toBeCloseTo(0.75);
    act(() => s.follow(-400));
    expect(s.style.opacity.get()).toBe(0.5);
    const done = vi.fn();
    act(() => s.leave("prev", done));
    act(() => s.settle());
    await waitFor(() => expect(s.style.x.get()).toBeCloseTo(0, 1), { timeout: 3000 });
    await act(() => new Promise((r) => setTimeout(r, 200)));
    expect(done).not.toHaveBeenCalled();
  });
});
