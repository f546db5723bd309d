// Small hooks the screens share.
import { useSyncExternalStore } from "react";

import { useBreakpoint } from "@/components/use-breakpoint";
import { todayKey } from "@/lib/day";
import { hasDom } from "@/lib/platform";

// One interval and one visibility listener for every user of useTodayKey.
const todayListeners = new Set<() => void>();
let todayTimer: ReturnType<typeof setInterval> | null = null;
const TODAY_TICK_MS = 60_000;

function tick(): void {
  for (const l of [...todayListeners]) l();
}

function onVisible(): void {
  if (document.visibilityState === "visible") tick();
}

function subscribeToday(listener: () => void): () => void {
  todayListeners.add(listener);
  if (todayListeners.size === 1) {
    todayTimer = setInterval(tick, TODAY_TICK_MS);
    if (hasDom) document.addEventListener("visibilitychange", onVisible);
  }
  return () => {
    todayListeners.delete(listener);
    if (todayListeners.size === 0) {
      if (todayTimer !== null) clearInterval(todayTimer);
      todayTimer = null;
      if (hasDom) document.removeEventListener("visibilitychange", onVisible);
    }
  };
}

/** Today's logical day key; re-renders only when the key changes. */
export function useTodayKey(dayStartHour: number): string {
  return useSyncExternalStore(
    subscribeToday,
    () => todayKey(dayStartHour),
    () => todayKey(dayStartHour),
  );
}

/** True in the phone layout, or without a DOM. */
export function useIsMobileShell(): boolean {
  const { tier } = useBreakpoint();
  return !hasDom || tier === "mobile";
}

/** Haptic feedback does nothing on the desktop. */
export function haptic(_kind: string): void {}
