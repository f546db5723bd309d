// Start-up helpers of the root layout: the launch screen hand-off and the
// reload guard for script chunks that a new deployment replaced.
import { hasDom } from "@/lib/platform";
import { isDesktopShell } from "@/platform/shell";
import { SessionKey } from "@/lib/prefs";

const RELOAD_SPACING_MS = 60_000;

type ReloadEnv = { online: () => boolean; storage: () => Storage | null; reload: () => void };

const browserEnv: ReloadEnv = {
  online: () => typeof navigator === "undefined" || navigator.onLine !== false,
  storage: () => {
    try {
      return typeof sessionStorage === "undefined" ? null : sessionStorage;
    } catch {
      return null;
    }
  },
  reload: () => window.location.reload(),
};

/** Reloads after a failed chunk at most once a minute; true when it reloaded. */
export function reloadForNewBuild(now: number, env: ReloadEnv = browserEnv): boolean {
  if (!env.online()) return false;
  try {
    const storage = env.storage();
    if (!storage) return false;
    const last = Number(storage.getItem(SessionKey.chunkReloadAt));
    if (Number.isFinite(last) && last > 0 && now - last < RELOAD_SPACING_MS) return false;
    storage.setItem(SessionKey.chunkReloadAt, String(now));
  } catch {
    return false;
  }
  env.reload();
  return true;
}

/** The folder the bundler writes its chunks to, as a path under the origin. */
export const STATIC_OUTPUT_PATH = "/assets/";

let reloadAsked = false;
/** Whether the launch screen was handed off to the app: the start arrived. */
let bootHandled = false;
let pendingScreen: () => string | undefined = () => undefined;

/** Tells the reload where the page is going: the address of a screen still being opened, if any. */
export function followPendingScreen(where: () => string | undefined): void {
  pendingScreen = where;
}

/**
 * Whether an error is a module file that did not arrive, as each engine words
 * it (Chromium, Firefox, WebKit, and the bundler's style-sheet preload). The
 * bundler's loader also reports errors thrown after the import succeeded
 * (a refused database open, for one); those are no reason to reload.
 */
export function isChunkLoadError(error: unknown): boolean {
  const message = error instanceof Error ? error.message : String(error);
  return /Failed to fetch dynamically imported module|error loading dynamically imported module|Importing a module script failed|Unable to preload CSS/i.test(message);
}

/**
 * A chunk of this page could not be loaded: reload onto the build the host
 * serves now, at most once a minute. A screen being opened loads at its own
 * address, where the person was going. True while that reload is on its way,
 * so a second failure of the same start does not fall back to the error
 * element in the meantime. Before the start arrived, the launch page decides.
 */
export function reloadAfterFailedChunk(error?: unknown): boolean {
  if (!hasDom || isDesktopShell()) return false;
  if (error !== undefined && !isChunkLoadError(error)) return false;
  if (!bootHandled && launchPageTookOver()) return true;
  if (reloadAsked) return true;
  const to = pendingScreen();
  const env: ReloadEnv = to ? { ...browserEnv, reload: () => window.location.assign(to) } : browserEnv;
  reloadAsked = reloadForNewBuild(Date.now(), env);
  return reloadAsked;
}

/**
 * The launch page's own guard for a start that never arrived: the event is
 * cancelled when it takes over (a reload onto the build the service worker
 * holds, or its message with Try again). Asked only before the launch screen
 * is handed off: a chunk that fails later belongs to a start that worked.
 */
export const START_FAILED_EVENT = "morvanith:start-failed";

function launchPageTookOver(): boolean {
  return !window.dispatchEvent(new Event(START_FAILED_EVENT, { cancelable: true }));
}

let guardInstalled = false;

/** Browser only: the shell's files cannot change under a running page. */
export function installChunkReloadGuard(): void {
  if (guardInstalled || !hasDom || isDesktopShell()) return;
  guardInstalled = true;
  const prefix = window.location.origin + STATIC_OUTPUT_PATH;
  window.addEventListener(
    "error",
    (event) => {
      const target = event.target;
      if (target instanceof HTMLScriptElement && target.src.startsWith(prefix)) reloadAfterFailedChunk();
    },
    true,
  );
  // Chunks loaded by import() fail as a rejected promise, not as an element's
  // error event; the bundler's loader announces those failures with this event.
  window.addEventListener("vite:preloadError", (event) => void reloadAfterFailedChunk((event as Event & { payload?: unknown }).payload ?? null));
}

/** The build id of this page: its entry chunk's file name, as the service worker names builds. */
export function pageBuildId(doc: Document = document): string | null {
  let id: string | null = null;
  for (const script of Array.from(doc.querySelectorAll<HTMLScriptElement>('script[type="module"][src]'))) {
    let path: string;
    try {
      // Only the path counts; the base merely makes a relative source parse.
      path = new URL(script.getAttribute("src") ?? "", "http://page.invalid").pathname;
    } catch {
      continue;
    }
    if (path.startsWith(STATIC_OUTPUT_PATH) && path.endsWith(".js")) id = path.slice(STATIC_OUTPUT_PATH.length, -3);
  }
  return id;
}

/**
 * After a start that went well online, asks the service worker to fetch and
 * keep every file of this build, so that screens not opened yet also open
 * offline. Browser only, and only for a built page (a development server's
 * page has no build id).
 */
export function keepBuildForOffline(): void {
  if (!hasDom || isDesktopShell() || !("serviceWorker" in navigator) || navigator.onLine === false) return;
  const build = pageBuildId();
  if (!build) return;
  void navigator.serviceWorker.ready.then((registration) => registration.active?.postMessage({ type: "keep-build", build })).catch(() => undefined);
}

const BOOT_FONT_WAIT_MS = 1500;
const BOOT_REMOVE_MS = 400;

/** Fades the launch page's screen out and removes it; once per page. */
export function dismissLaunchScreen(doc: Document = document): void {
  if (bootHandled) return;
  const boot = doc.getElementById("boot");
  if (!boot) return;
  bootHandled = true;
  const fontsReady = doc.fonts?.ready ?? Promise.resolve();
  const wait = new Promise<void>((resolve) => {
    const t = setTimeout(resolve, BOOT_FONT_WAIT_MS);
    void fontsReady.then(
      () => {
        clearTimeout(t);
        resolve();
      },
      () => undefined,
    );
  });
  void wait.then(() => {
    boot.classList.add("out");
    const remove = () => boot.remove();
    boot.addEventListener("transitionend", remove, { once: true });
    setTimeout(remove, BOOT_REMOVE_MS);
  });
}

/** For tests: allow the launch screen to be handled again. */
export function resetLaunchScreenForTests(): void {
  bootHandled = false;
}
