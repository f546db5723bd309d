// The automatic pulls while Google Calendar is connected and the planner has
// calendars: one at once, one a minute while the app is in the foreground,
// one on return to the foreground and one when the window gains focus. The
// gate lets at most one of them start per 30 s.
import { useCallback, useEffect, useRef } from "react";

import { useAuthStore } from "@/auth";
import { useToast } from "@/chrome";
import { addWindowListener, removeWindowListener } from "@/lib/platform";
import { useAppStore } from "@/store";
import { useSyncStore } from "@/sync";

import { getGoogleCalendarStatus } from "./auth";
import { isGoogleCalendarConfigured } from "./config";
import { AUTO_PULL_PERIOD_MS, runPull, useGoogleConnection, type PullErrorKind } from "./gated-pull";
import { onPushRefused } from "./sync";
import { GOOGLE_REFUSAL_TEXT } from "./texts";

const reload = () => useAppStore.getState().hydrate();

function foreground(): boolean {
  return typeof document === "undefined" || document.visibilityState === "visible";
}

/** Tracks whether Google Calendar is connected; re-read when calendars appear or vanish, after each account sync and on sign-in changes. */
function useConnectionTracking(hasCalendars: boolean): void {
  const lastSyncedAt = useSyncStore((s) => s.lastSyncedAt);
  const status = useAuthStore((s) => s.status);
  useEffect(() => {
    if (!hasCalendars || !isGoogleCalendarConfigured()) {
      useGoogleConnection.setState({ connected: false });
      return;
    }
    let current = true;
    getGoogleCalendarStatus().then(
      (s) => {
        if (!current) return;
        useGoogleConnection.setState({ connected: s.kind === "connected" });
        if (s.kind === "connected" && s.expired) useGoogleConnection.setState({ error: "expired" });
      },
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [hasCalendars, lastSyncedAt, status]);
}

export function useGoogleAutoPull(): void {
  const hasCalendars = useAppStore((s) => s.calendars.length > 0);
  const connected = useGoogleConnection((s) => s.connected);
  useConnectionTracking(hasCalendars);
  const active = connected && hasCalendars;
  useEffect(() => {
    if (!active) return;
    const pull = () => void runPull(false, reload);
    pull();
    const timer = setInterval(() => {
      if (foreground()) pull();
    }, AUTO_PULL_PERIOD_MS);
    const onVisible = () => {
      if (foreground()) pull();
    };
    addWindowListener("focus", pull);
    if (typeof document !== "undefined") document.addEventListener("visibilitychange", onVisible);
    return () => {
      clearInterval(timer);
      removeWindowListener("focus", pull);
      if (typeof document !== "undefined") document.removeEventListener("visibilitychange", onVisible);
    };
  }, [active]);
}

/** Tells the user, once, of each change Google refused for good, naming the block. */
function useRefusalNotices(): void {
  useEffect(
    () =>
      onPushRefused((refusal) => {
        const text = GOOGLE_REFUSAL_TEXT[useAppStore.getState().locale] ?? GOOGLE_REFUSAL_TEXT.en;
        useToast.getState().showToast(text[refusal.kind](refusal.title));
      }),
    [],
  );
}

/** Mounted once by the root layout; draws nothing. */
export function GoogleAutoPull() {
  useGoogleAutoPull();
  useRefusalNotices();
  return null;
}

export interface GoogleRefresh {
  busy: boolean;
  error: PullErrorKind | null;
  refresh(): void;
}

/** The schedule's refresh control while connected with calendars; null otherwise. */
export function useGoogleRefresh(onError?: (kind: PullErrorKind) => void): GoogleRefresh | null {
  const hasCalendars = useAppStore((s) => s.calendars.length > 0);
  const { connected, busy, error } = useGoogleConnection();
  const active = connected && hasCalendars;
  const onErrorRef = useRef(onError);
  onErrorRef.current = onError;
  useEffect(() => {
    if (active) void runPull(false, reload);
  }, [active]);
  const refresh = useCallback(() => void runPull(true, reload, (kind) => onErrorRef.current?.(kind)), []);
  return active ? { busy, error, refresh } : null;
}
