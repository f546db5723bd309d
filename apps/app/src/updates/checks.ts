// When the flow checks for updates: at once on every start, then on each
// return to the foreground once the check interval has passed.
import { useEffect } from "react";

import { hasDom } from "@/lib/platform";

import { createPlatformAdapter } from "./desktop-adapter";
import { setUpdateAdapter, shouldAutoCheck, useUpdateStore, type UpdateAdapter } from "./state";

function autoCheck(): void {
  const s = useUpdateStore.getState();
  if (shouldAutoCheck(s.lastCheckAt, Date.now())) void s.check();
}

/** Subscribes to the page coming back to the foreground. */
function onActive(listener: () => void): () => void {
  if (!hasDom) return () => {};
  const visible = () => document.visibilityState === "visible" && listener();
  const focused = () => listener();
  document.addEventListener("visibilitychange", visible);
  window.addEventListener("focus", focused);
  return () => {
    document.removeEventListener("visibilitychange", visible);
    window.removeEventListener("focus", focused);
  };
}

/** Starts the flow once: installs the platform's adapter and checks. */
export function startUpdateChecks(create: () => UpdateAdapter | null = createPlatformAdapter, subscribeActive: (listener: () => void) => () => void = onActive): () => void {
  const adapter = create();
  if (!adapter) return () => {};
  setUpdateAdapter(adapter);
  autoCheck();
  const off = subscribeActive(() => {
    useUpdateStore.getState().onForeground();
    autoCheck();
  });
  return () => {
    off();
    setUpdateAdapter(null);
  };
}

/** The start hook the root layout mounts once. */
export function useUpdateChecks(): void {
  useEffect(() => startUpdateChecks(), []);
}
