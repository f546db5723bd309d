import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { pressUndo, useToast } from "./toast-store";

describe("toast timing", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    useToast.getState().hideToast();
    vi.useRealTimers();
  });

  const text = () => useToast.getState().toast?.text ?? null;

  it.each([
    ["with Undo stays 5 s", true, 5000],
    ["without Undo stays 3 s", false, 3000],
  ])("%s", (_name, undo, ms) => {
    useToast.getState().showToast("Saved", undo ? () => undefined : undefined);
    vi.advanceTimersByTime(ms - 1);
    expect(text()).toBe("Saved");
    vi.advanceTimersByTime(1);
    expect(text()).toBeNull();
  });

  it("a new toast replaces the shown one and restarts the timer", () => {
    useToast.getState().showToast("First", () => undefined);
    vi.advanceTimersByTime(4000);
    useToast.getState().showToast("Second", () => undefined);
    expect(text()).toBe("Second");
    // The first toast's timer must not cut the second one short.
    vi.advanceTimersByTime(4999);
    expect(text()).toBe("Second");
    vi.advanceTimersByTime(1);
    expect(text()).toBeNull();
  });

  it("a plain toast replacing an undo toast gets 3 s", () => {
    useToast.getState().showToast("Done", () => undefined);
    useToast.getState().showToast("Plain");
    vi.advanceTimersByTime(3000);
    expect(text()).toBeNull();
  });

  it("Undo hides the toast before running the action", () => {
    const seen: (string | null)[] = [];
    useToast.getState().showToast("Done", () => seen.push(text()));
    pressUndo();
    expect(seen).toEqual([null]);
    expect(text()).toBeNull();
  });

  it("hideToast hides at once and leaves no timer behind", () => {
    useToast.getState().showToast("Done");
    useToast.getState().hideToast();
    expect(text()).toBeNull();
    expect(vi.getTimerCount()).toBe(0);
  });
});
