// @vitest-environment jsdom
// A file of its own: the animation library reads the system's motion
// preference once per page, and each test file is a page of its own.
import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

import { usePageSlide } from "./page-slide";

describe("usePageSlide with reduced motion", () => {
  window.matchMedia = ((query: string) => ({
    matches: query.includes("reduce"),
    media: query,
    addEventListener: () => {},
    removeEventListener: () => {},
    addListener: () => {},
    removeListener: () => {},
  })) as unknown as typeof window.matchMedia;

  it("with reduced motion changes at once and never moves the page", () => {
    const { result } = renderHook(() => usePageSlide());
    const s = result.current;
    act(() => s.follow(-90));
    act(() => s.enter("next", 0.6, true));
    expect([s.style.x.get(), s.style.opacity.get()]).toEqual([0, 1]);
    const done = vi.fn();
    const change = vi.fn();
    act(() => s.leave("next", done));
    act(() => s.swap(change));
    expect(done).toHaveBeenCalledTimes(1);
    expect(change).toHaveBeenCalledTimes(1);
  });
});
