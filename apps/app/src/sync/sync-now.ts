// The sync-now button: press feedback that shows "busy" for a minimum time and
// "done" for a while after a good cycle, and an indicator that appears only
// for cycles longer than a short hold.
import { useEffect, useRef, useState } from "react";

import { syncNow as pageSyncNow, useSyncStore as pageSyncStore } from "./engine";

export const SYNC_INDICATOR_HOLD_MS = 400;
export const SYNC_PRESS_MIN_MS = 600;
export const SYNC_CONFIRM_MS = 2_000;

export type SyncPressPhase = "idle" | "busy" | "done";

export interface SyncIndicatorHold {
  update(syncing: boolean): void;
  dispose(): void;
}

export function createSyncIndicatorHold(show: () => void, hide: () => void): SyncIndicatorHold {
  let timer: ReturnType<typeof setTimeout> | null = null;
  return {
    update(syncing) {
      if (syncing) {
        timer ??= setTimeout(() => {
          timer = null;
          show();
        }, SYNC_INDICATOR_HOLD_MS);
        return;
      }
      if (timer !== null) clearTimeout(timer);
      timer = null;
      hide();
    },
    dispose() {
      if (timer !== null) clearTimeout(timer);
      timer = null;
    },
  };
}

export interface SyncPressFeedback {
  press(result: Promise<boolean>): void;
  dispose(): void;
}

export function createSyncPressFeedback(setPhase: (phase: SyncPressPhase) => void): SyncPressFeedback {
  let timer: ReturnType<typeof setTimeout> | null = null;
  let generation = 0;
  const cancel = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
  return {
    press(result) {
      const mine = ++generation;
      const pressedAt = Date.now();
      cancel();
      setPhase("busy");
      void result
        .catch(() => false)
        .then((ok) => {
          if (mine !== generation) return;
          const finish = () => {
            if (mine !== generation) return;
            if (!ok) {
              setPhase("idle");
              return;
            }
            setPhase("done");
            timer = setTimeout(() => {
              timer = null;
              setPhase("idle");
            }, SYNC_CONFIRM_MS);
          };
          const wait = SYNC_PRESS_MIN_MS - (Date.now() - pressedAt);
          if (wait > 0) timer = setTimeout(finish, wait);
          else finish();
        });
    },
    dispose() {
      generation++;
      cancel();
    },
  };
}

/** What a sync-now button shows and does. */
export function useSyncNow(engine = { syncNow: pageSyncNow, useSyncStore: pageSyncStore }): { busy: boolean; done: boolean; press: () => void } {
  const [phase, setPhase] = useState<SyncPressPhase>("idle");
  const [shown, setShown] = useState(false);
  const status = engine.useSyncStore((s) => s.status);
  const feedback = useRef<SyncPressFeedback | null>(null);
  const hold = useRef<SyncIndicatorHold | null>(null);
  useEffect(() => {
    feedback.current = createSyncPressFeedback(setPhase);
    hold.current = createSyncIndicatorHold(
      () => setShown(true),
      () => setShown(false),
    );
    return () => {
      feedback.current?.dispose();
      hold.current?.dispose();
    };
  }, []);
  useEffect(() => hold.current?.update(status === "syncing"), [status]);
  const press = () => {
    const result = engine.syncNow().then(() => engine.useSyncStore.getState().status === "idle");
    feedback.current?.press(result);
  };
  return { busy: phase === "busy" || shown, done: phase === "done", press };
}
