// The desktop program's update adapter: the shell's updater plugin finds,
// fetches, verifies and installs the release; the process plugin restarts
// the program into it.
import { relaunch } from "@/platform/plugins/process";
import * as updater from "@/platform/plugins/updater";
import { isDesktopShell, listen, type UnlistenFn } from "@/platform/shell";

import { UpdatesUnavailableError, type UpdateAdapter } from "./state";

export type UpdaterBindings = {
  check(): Promise<updater.UpdateInfo | { unavailable: updater.UpdatesUnavailable } | null>;
  download(): Promise<void>;
  install(): Promise<void>;
  relaunch(): Promise<void>;
  onDownloadEvent(handler: (event: updater.DownloadEvent) => void): Promise<UnlistenFn>;
};

const shellBindings: UpdaterBindings = {
  check: updater.check,
  download: updater.download,
  install: updater.install,
  relaunch,
  onDownloadEvent: (handler) => listen<updater.DownloadEvent>(updater.DOWNLOAD_PROGRESS_EVENT, (e) => handler(e.payload)),
};

/**
 * Turns download events into fractions: "Started" gives the total (which may
 * be absent) and resets the count, each "Progress" adds its chunk.
 */
export function progressTracker(onProgress: (fraction: number | null) => void): (event: updater.DownloadEvent) => void {
  let total: number | null = null;
  let count = 0;
  const report = () => onProgress(total ? Math.min(count / total, 1) : null);
  return (event) => {
    if (event.event === "Started") {
      const length = event.data?.contentLength;
      total = typeof length === "number" && length > 0 ? length : null;
      count = 0;
      report();
    } else if (event.event === "Progress") {
      count += event.data?.chunkLength ?? 0;
      report();
    }
  };
}

export function createDesktopAdapter(bindings: UpdaterBindings = shellBindings): UpdateAdapter {
  // The release found by the last check; the same version again keeps it,
  // so bytes already downloaded stay good.
  let kept: updater.UpdateInfo | null = null;
  return {
    async check() {
      const answer = await bindings.check();
      if (answer && "unavailable" in answer) throw new UpdatesUnavailableError(answer.unavailable);
      if (!answer) kept = null;
      else if (!kept || kept.version !== answer.version) kept = answer;
      return kept ? { version: kept.version } : null;
    },
    async download(onProgress) {
      if (!kept) throw new Error("no update checked");
      const unlisten = await bindings.onDownloadEvent(progressTracker(onProgress));
      try {
        await bindings.download();
      } finally {
        unlisten();
      }
    },
    async install() {
      await bindings.install();
      return "needs-restart";
    },
    restart: () => bindings.relaunch(),
  };
}

/** True where the program can update itself: inside the desktop shell. */
export function updatesSupported(): boolean {
  return isDesktopShell();
}

/** The desktop adapter inside the desktop shell; elsewhere none (the browser build has no updates). */
export function createPlatformAdapter(): UpdateAdapter | null {
  return isDesktopShell() ? createDesktopAdapter() : null;
}
