// The pieces of the install-and-update subsystem that only phones and the
// browser build use. In this desktop build they stay dormant: the web-push
// copy has no push key, the power settings have no phone module, and the
// Android update adapter is chosen by no platform. Their interfaces are
// complete so that code written against them runs unchanged here.
import { hasDom } from "@/lib/platform";
import { APP_VERSION } from "@/lib/version";
import { isDesktopShell } from "@/platform/shell";

import { isNewerVersion, updateChannel, type UpdateAdapter } from "./state";

/** The application push key; none is configured in this build. */
const PUSH_KEY: string | null = null;

/** How far ahead wake-up times are sent: a week less one minute. */
const PUSH_HORIZON_MS = 691_140_000;
const PUSH_MAX_TIMES = 200;

type PlannedReminder = { id: string; at: string; title: string; body: string; url: string };

export function webPushSupported(): boolean {
  return (
    hasDom &&
    typeof document !== "undefined" &&
    !isDesktopShell() &&
    PUSH_KEY !== null &&
    typeof navigator !== "undefined" &&
    "serviceWorker" in navigator &&
    "PushManager" in window &&
    "Notification" in window
  );
}

/** The distinct reminder moments after `now` and within the horizon, ascending, at most 200, as ISO texts. */
export function scheduleTimes(plan: readonly Pick<PlannedReminder, "at">[], now: number): string[] {
  const times = new Set<number>();
  for (const r of plan) {
    const t = Date.parse(r.at);
    if (Number.isFinite(t) && t > now && t - now <= PUSH_HORIZON_MS) times.add(t);
  }
  return [...times]
    .sort((a, b) => a - b)
    .slice(0, PUSH_MAX_TIMES)
    .map((t) => new Date(t).toISOString());
}

/** Copies the reminder plan to the push service; off unless `webPushSupported`. */
export async function syncWebPush(_plan: readonly PlannedReminder[]): Promise<void> {
  if (!webPushSupported()) return;
}

// ---- Phone power settings (without the phone's module: allowed, nothing to open)

export async function canScheduleExactAlarms(): Promise<boolean> {
  return true;
}
export async function isIgnoringBatteryOptimizations(): Promise<boolean> {
  return true;
}
export async function openExactAlarmSettings(): Promise<void> {}
export async function requestIgnoreBatteryOptimizations(): Promise<void> {}

// ---- The Android update adapter -------------------------------------------

export type AndroidManifest = { version: string; versionCode: number; size: number; sha256: string; url: string };

const DOWNLOAD_ORIGIN: string = __MORVANITH_DOWNLOAD_ORIGIN__;

export function androidManifestUrl(channel: "prod" | "test"): string {
  return `${DOWNLOAD_ORIGIN}/${channel === "test" ? "test/" : ""}android/latest.json`;
}

const isPositiveInteger = (v: unknown): v is number => typeof v === "number" && Number.isInteger(v) && v > 0;

/** The manifest when every field is as required, else null. */
export function parseAndroidManifest(json: unknown): AndroidManifest | null {
  if (typeof json !== "object" || json === null) return null;
  const m = json as Record<string, unknown>;
  if (typeof m.version !== "string" || !/^\d+\.\d+\.\d+$/.test(m.version)) return null;
  if (!isPositiveInteger(m.versionCode) || !isPositiveInteger(m.size)) return null;
  if (typeof m.sha256 !== "string" || !/^[0-9a-f]{64}$/.test(m.sha256)) return null;
  if (typeof m.url !== "string") return null;
  let url: URL;
  try {
    url = new URL(m.url);
  } catch {
    return null;
  }
  if (url.protocol !== "https:" || url.origin !== new URL(DOWNLOAD_ORIGIN).origin) return null;
  return { version: m.version, versionCode: m.versionCode, size: m.size, sha256: m.sha256, url: m.url };
}

/**
 * The phone's adapter. Checking works anywhere; fetching and installing the
 * package need the phone's own module, which this build does not carry.
 */
export function createAndroidAdapter(currentVersion: string = APP_VERSION, fetcher: typeof fetch = fetch): UpdateAdapter {
  const unavailable = () => Promise.reject(new Error("installing packages needs the Android module"));
  return {
    async check() {
      const res = await fetcher(androidManifestUrl(updateChannel), { cache: "no-store" });
      if (!res.ok) throw new Error(`manifest ${res.status}`);
      const manifest = parseAndroidManifest(await res.json());
      if (!manifest) throw new Error("manifest invalid");
      return isNewerVersion(manifest.version, currentVersion) ? { version: manifest.version } : null;
    },
    download: unavailable,
    install: unavailable,
    restart: async () => {},
  };
}
