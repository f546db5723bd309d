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
      if (target instanceof HTMLScriptElement && target.src.startsWith(prefix)) reloadForNewBuild(Date.now());
    },
    true,
  );
}

const BOOT_FONT_WAIT_MS = 1500;
const BOOT_REMOVE_MS = 400;
let bootHandled = false;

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
