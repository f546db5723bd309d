// Small hooks the screens share.
import { useEffect, useRef, useState, useSyncExternalStore } from "react";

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

/** Longest a new value waits for a frame: a hidden window draws none. */
const AFTER_FRAME_LIMIT_MS = 250;

/**
 * `value` as drawn one frame late: a new value reaches the caller only after
 * a frame has been drawn without it. A screen whose passes over every task
 * take longer than a frame puts them behind the answer to a press (the toast,
 * a closing dialog), which would otherwise wait for them. Changes that come
 * faster than frames are not starved: the latest one is taken when the frame
 * is.
 */
export function useAfterFrame<T>(value: T): T {
  const [shown, setShown] = useState(() => value);
  const latest = useRef(value);
  latest.current = value;
  const pending = useRef<(() => void) | null>(null);
  useEffect(() => {
    if (Object.is(shown, value) || pending.current) return;
    let frame: number | null = null;
    let timer: ReturnType<typeof setTimeout> | null = null;
    const cancel = () => {
      if (frame !== null && typeof cancelAnimationFrame === "function") cancelAnimationFrame(frame);
      if (timer !== null) clearTimeout(timer);
      clearTimeout(limit);
      pending.current = null;
    };
    const apply = () => {
      cancel();
      setShown(() => latest.current);
    };
    const limit = setTimeout(apply, AFTER_FRAME_LIMIT_MS);
    // After the frame's callbacks, so the frame itself is drawn first.
    if (typeof requestAnimationFrame === "function") frame = requestAnimationFrame(() => (timer = setTimeout(apply, 0)));
    pending.current = cancel;
  }, [shown, value]);
  useEffect(() => () => pending.current?.(), []);
  return shown;
}
