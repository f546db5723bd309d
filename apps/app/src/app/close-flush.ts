// Changes the page has shown must reach the disk before the page goes away.
// The desktop shell asks for this before it closes its window (and waits a
// few seconds at most); a browser tab gets no such wait, so the website asks
// as soon as the tab is hidden or left. Everything still waiting goes to the
// database in one transaction as soon as the one on its way has answered
// (the landing's group commit): sent before that answer, a change built on a
// refused one could land without it.
import { flushDb } from "@/db/persist";

/** The function the desktop shell calls, by this name, before closing the window. */
export const BEFORE_CLOSE_HOOK = "__morvanithBeforeClose";

export async function flushBeforeClose(): Promise<void> {
  await flushDb();
}

export function installCloseFlush(): void {
  if (typeof window === "undefined") return;
  Object.defineProperty(window, BEFORE_CLOSE_HOOK, { value: flushBeforeClose, configurable: false, writable: false });
  const hidden = () => void flushBeforeClose();
  window.addEventListener("pagehide", hidden);
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") hidden();
  });
}
