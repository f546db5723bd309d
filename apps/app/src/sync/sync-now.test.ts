// The sync-now button's two timer objects.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("./engine", () => ({ syncNow: vi.fn(), useSyncStore: vi.fn() }));

const { createSyncIndicatorHold, createSyncPressFeedback } = await import("./sync-now");

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("press feedback", () => {
  it("a good cycle shows busy for at least 600 ms, then done for 2 s", async () => {
    const phases: string[] = [];
    const fb = createSyncPressFeedback((p) => phases.push(p));
    fb.press(Promise.resolve(true));
    await vi.advanceTimersByTimeAsync(599);
    expect(phases).toEqual(["busy"]);
    await vi.advanceTimersByTimeAsync(1);
    expect(phases).toEqual(["busy", "done"]);
    await vi.advanceTimersByTimeAsync(2_000);
    expect(phases).toEqual(["busy", "done", "idle"]);
  });

  it("a failed or rejected cycle returns to idle without done; a later press wins", async () => {
    const phases: string[] = [];
    const fb = createSyncPressFeedback((p) => phases.push(p));
    fb.press(Promise.reject(new Error("x")));
    await vi.advanceTimersByTimeAsync(300);
    fb.press(new Promise((r) => setTimeout(() => r(false), 1_000)));
    await vi.advanceTimersByTimeAsync(5_000);
    expect(phases).toEqual(["busy", "busy", "idle"]);
    fb.press(new Promise((r) => setTimeout(() => r(true), 100)));
    fb.dispose();
    await vi.advanceTimersByTimeAsync(5_000);
    expect(phases.at(-1)).toBe("busy");
  });
});

describe("indicator hold", () => {
  it("shows only after 400 ms of syncing and hides at once", async () => {
    const log: string[] = [];
    const hold = createSyncIndicatorHold(
      () => log.push("show"),
      () => log.push("hide"),
    );
    hold.update(true);
    await vi.advanceTimersByTimeAsync(399);
    hold.update(false);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(log).toEqual(["hide"]);
    hold.update(true);
    hold.update(true);
    await vi.advanceTimersByTimeAsync(400);
    expect(log).toEqual(["hide", "show"]);
  });
});
