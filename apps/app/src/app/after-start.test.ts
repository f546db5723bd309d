import { afterEach, describe, expect, it } from "vitest";

import { afterStartSettles, IDLE_WAIT_MS, resetStartSettledForTests, START_QUIET_MS } from "./after-start";

/** A host whose timers and idle callbacks run only when the test says so. */
function fakeHost(withIdle: boolean) {
  const timers: { at: number; run: () => void }[] = [];
  const idle: { run: () => void; timeout: number }[] = [];
  return {
    timers,
    idle,
    host: {
      setTimeout: (run: () => void, ms: number) => timers.push({ at: ms, run }),
      ...(withIdle ? { requestIdleCallback: (run: () => void, options: { timeout: number }) => idle.push({ run, timeout: options.timeout }) } : {}),
    },
  };
}

const flush = () => new Promise((r) => setTimeout(r, 0));

afterEach(() => resetStartSettledForTests());

describe("afterStartSettles", () => {
  it.each([
    { engine: "without idle callbacks (WebKitGTK)", withIdle: false },
    { engine: "with idle callbacks", withIdle: true },
  ])("holds work off for the quiet stretch, then for an idle moment, $engine", async ({ withIdle }) => {
    const { host, timers, idle } = fakeHost(withIdle);
    let settled = false;
    void afterStartSettles(host).then(() => (settled = true));
    void afterStartSettles(host);
    await flush();
    expect(settled).toBe(false);
    expect(timers.map((t) => t.at)).toEqual([START_QUIET_MS]);
    timers[0].run();
    await flush();
    if (withIdle) {
      expect(settled).toBe(false);
      expect(idle.map((i) => i.timeout)).toEqual([IDLE_WAIT_MS]);
      idle[0].run();
      await flush();
    }
    expect(settled).toBe(true);
    // Once settled, later callers (a layout mounted again) start at once.
    let again = false;
    void afterStartSettles(host).then(() => (again = true));
    await flush();
    expect(again).toBe(true);
    expect(timers).toHaveLength(1);
  });
});
