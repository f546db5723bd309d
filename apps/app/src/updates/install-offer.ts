// The install offer of the browser build: which system the visitor is on,
// what can be offered there (the native download, the browser's own install
// prompt, or the steps to add the page by hand), and the browser's prompt
// kept for the card's button. Inside the desktop shell all of this is off.
import { hasDom } from "@/lib/platform";
import { readLocal, StorageKey, writeLocal } from "@/lib/prefs";
import { isDesktopShell } from "@/platform/shell";

export type InstallTarget = "ios" | "android" | "windows" | "mac" | "linux";

export const DISMISSED_KEY = StorageKey.installOfferDismissed;
export const WEB_INSTALLED_KEY = StorageKey.installOfferWebInstalled;

const DOWNLOAD_ORIGIN: string = __MORVANITH_DOWNLOAD_ORIGIN__;

export const DOWNLOAD_URLS: Readonly<Record<Exclude<InstallTarget, "ios">, string>> = {
  mac: `${DOWNLOAD_ORIGIN}/latest/morvanith-mac.dmg`,
  windows: `${DOWNLOAD_ORIGIN}/latest/morvanith-windows-setup.exe`,
  linux: `${DOWNLOAD_ORIGIN}/latest/morvanith-linux.AppImage`,
  android: `${DOWNLOAD_ORIGIN}/latest/morvanith.apk`,
};

export type InstallOptions = { download: string | null; web: "prompt" | "steps" | null };

export function installTarget(userAgent: string, touchPoints: number, standalone: boolean): InstallTarget | null {
  if (standalone) return null;
  if (/iPhone|iPad|iPod/.test(userAgent) || (userAgent.includes("Macintosh") && touchPoints > 1)) return "ios";
  if (userAgent.includes("Android")) return "android";
  if (userAgent.includes("CrOS")) return null;
  if (userAgent.includes("Windows")) return "windows";
  if (userAgent.includes("Macintosh")) return "mac";
  if (userAgent.includes("Linux") && !/aarch64|arm/i.test(userAgent) && touchPoints === 0) return "linux";
  return null;
}

/** The target of this browser. */
export function browserInstallTarget(standalone: boolean): InstallTarget | null {
  if (typeof navigator === "undefined") return null;
  return installTarget(navigator.userAgent ?? "", navigator.maxTouchPoints ?? 0, standalone);
}

export function installOptions(target: InstallTarget | null, canPrompt: boolean, webInstalled: boolean): InstallOptions {
  switch (target) {
    case "ios":
      return { download: null, web: "steps" };
    case "android":
      if (webInstalled) return { download: null, web: null };
      return { download: DOWNLOAD_URLS.android, web: canPrompt ? "prompt" : "steps" };
    case "windows":
    case "mac":
    case "linux":
      return { download: DOWNLOAD_URLS[target], web: canPrompt && !webInstalled ? "prompt" : null };
    default:
      return { download: null, web: null };
  }
}

// ---- The browser's install prompt ---------------------------------------

export type InstallPromptState = { canPrompt: boolean; webInstalled: boolean; standalone: boolean };

/** The part of the browser's install-prompt event the offer uses. */
type PromptEvent = Event & { prompt(): Promise<unknown>; userChoice?: Promise<{ outcome: string }> };

const OFF: InstallPromptState = { canPrompt: false, webInstalled: false, standalone: false };

let state: InstallPromptState = OFF;
let offer: PromptEvent | null = null;
let started = false;
const listeners = new Set<() => void>();

function publish(next: Partial<InstallPromptState>): void {
  state = { ...state, ...next };
  for (const l of [...listeners]) l();
}

function browserOnly(): boolean {
  return hasDom && typeof document !== "undefined" && !isDesktopShell();
}

function markInstalled(): void {
  offer = null;
  writeLocal(WEB_INSTALLED_KEY, "1");
  publish({ canPrompt: false, webInstalled: true });
}

function start(): void {
  if (started || !browserOnly()) return;
  started = true;
  const query = typeof window.matchMedia === "function" ? window.matchMedia("(display-mode: standalone)") : null;
  const standalone = () => query?.matches === true || (navigator as { standalone?: boolean }).standalone === true;
  state = { canPrompt: false, webInstalled: readLocal(WEB_INSTALLED_KEY) === "1", standalone: standalone() };
  query?.addEventListener?.("change", () => publish({ standalone: standalone() }));
  window.addEventListener("beforeinstallprompt", (event) => {
    offer = event as PromptEvent;
    if (state.webInstalled) writeLocal(WEB_INSTALLED_KEY, "0");
    // The card offers the prompt itself; the browser's own stays for a
    // visitor who dismissed the card or whose system the card does not serve.
    if (readLocal(DISMISSED_KEY) !== "1" && browserInstallTarget(state.standalone) !== null) event.preventDefault();
    publish({ canPrompt: true, webInstalled: false });
  });
  window.addEventListener("appinstalled", markInstalled);
}

export function getInstallPromptState(): InstallPromptState {
  if (!browserOnly()) return OFF;
  start();
  return state;
}

export function subscribeInstallPrompt(listener: () => void): () => void {
  start();
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Shows the browser's kept install prompt, once. */
export async function promptInstall(): Promise<void> {
  const kept = offer;
  if (!kept) return;
  offer = null;
  publish({ canPrompt: false });
  try {
    await kept.prompt();
    const choice = await kept.userChoice;
    if (choice?.outcome === "accepted") markInstalled();
  } catch (error) {
    console.warn("[install] prompt failed", error);
  }
}
