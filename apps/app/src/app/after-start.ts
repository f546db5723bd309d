// When work that can wait may start. The first seconds after the frame
// appears are when a person starts reading and pressing: background services
// (sync's first cycle with its reload, the calendar pull with its reload, the
// update check) and the chunks of parts that show nothing yet would take
// the page's thread, and the database, from under those first presses. They
// start once the start has settled: a quiet stretch after the store is ready,
// then an idle moment where the engine reports one.
import { useEffect, useState } from "react";

/** How long after the store is ready work that can wait holds off. */
export const START_QUIET_MS = 3_000;
/** The longest an idle moment is waited for after the quiet stretch. */
export const IDLE_WAIT_MS = 1_000;

type IdleHost = {
  setTimeout: (run: () => void, ms: number) => unknown;
  // WebKitGTK 2.50 has no requestIdleCallback; Chromium and Firefox do.
  requestIdleCallback?: (run: () => void, options: { timeout: number }) => unknown;
};

let settled = false;
let waiting: Promise<void> | null = null;

/**
 * Resolves once the start has settled (at once when it already has). The
 * wait starts at the first call, which the root layout makes when the store
 * is ready; it is once per page.
 */
export function afterStartSettles(host: IdleHost = globalThis as unknown as IdleHost): Promise<void> {
  if (settled) return Promise.resolve();
  waiting ??= new Promise<void>((resolve) => {
    const done = () => {
      settled = true;
      resolve();
    };
    host.setTimeout(() => {
      if (typeof host.requestIdleCallback === "function") host.requestIdleCallback(done, { timeout: IDLE_WAIT_MS });
      else done();
    }, START_QUIET_MS);
  });
  return waiting;
}

/** Whether the start has settled; false until `ready`, then true once `afterStartSettles` resolves. */
export function useStartSettled(ready: boolean): boolean {
  const [now, setNow] = useState(settled);
  useEffect(() => {
    if (!ready || now) return;
    let gone = false;
    void afterStartSettles().then(() => {
      if (!gone) setNow(true);
    });
    return () => {
      gone = true;
    };
  }, [ready, now]);
  return now;
}

/** For tests: a page that has not started yet. */
export function resetStartSettledForTests(): void {
  settled = false;
  waiting = null;
}
