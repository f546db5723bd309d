/**
 * The shell's updater commands. `check` reads the release manifest and
 * answers the newer release or null (or, at once and without a request, why
 * this copy does not update itself); `download` fetches and verifies the
 * release the last check found, reporting progress as
 * DOWNLOAD_PROGRESS_EVENT events; `install` puts the verified program in
 * place, and a restart (the process plugin) starts it.
 */
import { invoke } from "@/platform/shell";

export type UpdateInfo = { version: string; currentVersion?: string; date?: string; body?: string };

/** The event a running download reports its progress with. */
export const DOWNLOAD_PROGRESS_EVENT = "updater://download-progress";

export type DownloadEvent = { event: "Started"; data: { contentLength?: number | null } } | { event: "Progress"; data: { chunkLength: number } } | { event: "Finished" };

/**
 * Why a copy of the program does not update itself: built without a release
 * key, or installed by the system's package manager (which updates it).
 */
export type UpdatesUnavailable = "not-set-up" | "system-packages";

export const check = () => invoke<UpdateInfo | { unavailable: UpdatesUnavailable } | null>("plugin:updater|check");
export const download = () => invoke<null>("plugin:updater|download").then(() => undefined);
export const install = () => invoke<null>("plugin:updater|install").then(() => undefined);
