// One Google pull at a time. Automatic pulls start at most once per 30 s;
// a forced pull (the user asked) starts at once unless one is running, in
// which case it joins that one. Callers that are about to change
// Google-related data wait briefly for a running pull (`googlePullIdle`).
import { create } from "zustand";

import { GoogleAuthExpiredError } from "./errors";
import { pullGoogleCalendarEvents } from "./sync";

export const MIN_PULL_INTERVAL_MS = 30_000;
export const PULL_IDLE_WAIT_MS = 5_000;
export const AUTO_PULL_PERIOD_MS = 60_000;

export interface PullGate {
  (force?: boolean): Promise<number> | null;
  idle(): Promise<void>;
}

export function createPullGate(run: () => Promise<number>, interval: number, clock: () => number = Date.now): PullGate {
  let running: Promise<number> | null = null;
  let lastStart = -Infinity;
  const gate = ((force = false) => {
    if (running) return running;
    if (!force && clock() - lastStart < interval) return null;
    lastStart = clock();
    const started = run();
    running = started;
    const done = () => {
      if (running === started) running = null;
    };
    started.then(done, done);
    return started;
  }) as PullGate;
  gate.idle = async () => {
    if (!running) return;
    await running.then(
      () => undefined,
      () => undefined,
    );
  };
  return gate;
}

const gate = createPullGate(() => pullGoogleCalendarEvents(), MIN_PULL_INTERVAL_MS);

/** Starts a pull (or joins the running one); null when an unforced call came too soon. */
export function pullGoogleCalendar(force = false): Promise<number> | null {
  return gate(force);
}

/** Resolves when no pull runs, or after 5 s at the latest; never fails. */
export async function googlePullIdle(): Promise<void> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  await Promise.race([gate.idle(), new Promise<void>((resolve) => (timer = setTimeout(resolve, PULL_IDLE_WAIT_MS)))]);
  clearTimeout(timer);
}

export type PullErrorKind = "expired" | "failed";

export interface GoogleConnectionState {
  connected: boolean;
  busy: boolean;
  error: PullErrorKind | null;
}

export const useGoogleConnection = create<GoogleConnectionState>()(() => ({ connected: false, busy: false, error: null }));

/**
 * One pull as a screen or the automatic path runs it: the store is reloaded
 * after a pull that changed something, and after a failed one (part of it
 * may have been written). Never throws.
 */
export async function runPull(force: boolean, reload: () => Promise<void>, onError?: (kind: PullErrorKind) => void): Promise<void> {
  const pull = pullGoogleCalendar(force);
  if (!pull) return;
  if (force) useGoogleConnection.setState({ busy: true });
  try {
    const count = await pull;
    if (count > 0) await reload();
    useGoogleConnection.setState({ error: null });
  } catch (error) {
    await reload().catch(() => undefined);
    const kind: PullErrorKind = error instanceof GoogleAuthExpiredError ? "expired" : "failed";
    useGoogleConnection.setState({ error: kind });
    console.warn("[google-calendar] refresh failed", error);
    onError?.(kind);
  } finally {
    if (force) useGoogleConnection.setState({ busy: false });
  }
}
