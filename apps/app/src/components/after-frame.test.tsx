// @vitest-environment jsdom
// A value drawn one frame late: the frame with the old value comes first,
// a burst of changes ends on its latest value, and a window that draws no
// frames still gets the value.
import { act, cleanup, render } from "@testing-library/react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";

import { useAfterFrame } from "./hooks";

function Shown({ value }: { value: number }) {
  return <span data-shown="">{useAfterFrame(value)}</span>;
}

const shown = () => Number(document.querySelector("[data-shown]")!.textContent);

beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "performance"] }));
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

it("keeps the old value for the next frame and takes the latest of a burst after it", () => {
  const { rerender } = render(<Shown value={1} />);
  expect(shown()).toBe(1);
  rerender(<Shown value={2} />);
  rerender(<Shown value={3} />);
  expect(shown()).toBe(1);
  // The frame is drawn with the old value; the new one comes right after it.
  act(() => void vi.advanceTimersToNextFrame());
  expect(shown()).toBe(1);
  act(() => void vi.advanceTimersByTime(1));
  expect(shown()).toBe(3);
  rerender(<Shown value={4} />);
  act(() => void vi.advanceTimersToNextFrame());
  act(() => void vi.advanceTimersByTime(1));
  expect(shown()).toBe(4);
});

it("takes a new value without a frame when no frame comes, as in a hidden window", () => {
  const { rerender } = render(<Shown value={1} />);
  vi.stubGlobal("requestAnimationFrame", () => 0);
  try {
    rerender(<Shown value={2} />);
    act(() => void vi.advanceTimersByTime(100));
    expect(shown()).toBe(1);
    act(() => void vi.advanceTimersByTime(200));
    expect(shown()).toBe(2);
  } finally {
    vi.unstubAllGlobals();
  }
});
