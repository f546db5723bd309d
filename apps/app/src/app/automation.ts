// A small hook for automated tests of the running program (Chromium through
// Playwright, the desktop program through WebKitWebDriver). Both set
// navigator.webdriver; an ordinary start never gets the hook. It only sets the
// in-memory interface scale, which the user can change anyway.
import { clampUiScale } from "@/theme/tokens";

type AutomationHooks = { setUiScale: (scale: number) => Promise<void> };

export function exposeAutomationHooks(): void {
  if (typeof window === "undefined" || typeof navigator === "undefined" || !navigator.webdriver) return;
  const hooks: AutomationHooks = {
    setUiScale: async (scale) => {
      const { useAppStore } = await import("@/store");
      useAppStore.setState((s) => ({ settings: { ...s.settings, uiScale: clampUiScale(scale) } }));
    },
  };
  (window as unknown as { __MORVANITH_AUTOMATION__?: AutomationHooks }).__MORVANITH_AUTOMATION__ = hooks;
}
