// Slots of the root layout for the features of `features.ts`: a component
// that draws the feature's part once its chunk is in, or nothing while the
// feature is not part of the build; and a hook that starts a feature's
// service for as long as the layout stands.
import { lazy, Suspense, useEffect, type ComponentType } from "react";

import type { Lazy, Stop } from "./ports";

/** A component drawn from a lazily loaded feature, or nothing when the feature is absent. */
export function featureSlot<M, P extends object>(load: Lazy<M> | null, pick: (m: M) => ComponentType<P>): ComponentType<P> {
  if (!load) return () => null;
  const Part = lazy(async () => ({ default: pick(await load()) }));
  const Slot = (props: P) => (
    <Suspense fallback={null}>
      <Part {...props} />
    </Suspense>
  );
  return Slot;
}

/**
 * Runs `start` of a feature once `enabled` holds and stops it when the layout
 * goes away. A start that fails is the service's own business: its module
 * logs it.
 */
export function useFeatureService<M>(enabled: boolean, name: string, load: Lazy<M> | null, start: (m: M) => Stop | Promise<Stop>): void {
  useEffect(() => {
    if (!enabled || !load) return;
    let stopped = false;
    let stop: Stop;
    void load()
      .then(async (m) => {
        if (stopped) return;
        stop = await start(m);
        if (stopped && typeof stop === "function") stop();
      })
      .catch((error: unknown) => console.error("[app] service start failed", name, error));
    return () => {
      stopped = true;
      if (typeof stop === "function") stop();
    };
    // The loader and the start function are fixed per call site.
  }, [enabled]); // eslint-disable-line react-hooks/exhaustive-deps
}
