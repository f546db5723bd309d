// Crash and error reports: strictly opt-out and stripped of personal data.
//
// Whether reporting exists at all is a build setting, the reporting address.
// This build has none, so the reporting client is never loaded and the
// settings screen hides the switch. With an address, every event and
// breadcrumb passes through the scrubbers below before it leaves the device.

import { useDevicePrefs } from "@/lib/prefs";

/** The reporting address built into this build; none. */
export const CRASH_REPORT_ADDRESS: string | null = null;

export const crashReportingAvailable: boolean = CRASH_REPORT_ADDRESS !== null;

export type Breadcrumb = {
  category?: string;
  type?: string;
  level?: string;
  timestamp?: number;
  message?: string;
  data?: Record<string, unknown>;
  [key: string]: unknown;
};

export type ReportEvent = {
  user?: unknown;
  extra?: unknown;
  request?: { url?: unknown; [key: string]: unknown };
  breadcrumbs?: Breadcrumb[];
  [key: string]: unknown;
};

/** The address without its query and fragment, where personal data tends to hide. */
export function stripUrl(url: string): string {
  const cut = url.search(/[?#]/);
  return cut === -1 ? url : url.slice(0, cut);
}

/** A breadcrumb reduced to what may leave the device, or null to drop it. */
export function scrubBreadcrumb(breadcrumb: Breadcrumb): Breadcrumb | null {
  const kept: Breadcrumb = {};
  for (const key of ["category", "type", "level", "timestamp"] as const) {
    if (breadcrumb[key] !== undefined) (kept as Record<string, unknown>)[key] = breadcrumb[key];
  }
  const data = breadcrumb.data ?? {};
  switch (breadcrumb.category) {
    case "navigation": {
      const out: Record<string, unknown> = {};
      if (typeof data.from === "string") out.from = stripUrl(data.from);
      if (typeof data.to === "string") out.to = stripUrl(data.to);
      return { ...kept, data: out };
    }
    case "fetch":
    case "xhr": {
      if (typeof data.url !== "string") return null;
      let origin: string;
      try {
        origin = new URL(data.url).origin;
      } catch {
        return null;
      }
      return { ...kept, data: { url: origin, method: data.method, status_code: data.status_code } };
    }
    default:
      // Console output and clicks can carry anything the user typed or saw.
      return null;
  }
}

/** Reduces a report in place: no user, no extras, no query strings, only safe breadcrumbs. */
export function scrubEvent<E extends ReportEvent>(event: E): E {
  delete event.user;
  delete event.extra;
  if (event.request && typeof event.request.url === "string") event.request = { url: stripUrl(event.request.url) };
  else delete event.request;
  if (Array.isArray(event.breadcrumbs)) {
    event.breadcrumbs = event.breadcrumbs.map(scrubBreadcrumb).filter((b): b is Breadcrumb => b !== null);
  } else {
    delete event.breadcrumbs;
  }
  return event;
}

export type ReportingClientOptions = {
  dsn: string;
  release: string;
  environment: "production";
  sendDefaultPii: false;
  autoSessionTracking: false;
  beforeBreadcrumb: (breadcrumb: Breadcrumb) => Breadcrumb | null;
  beforeSend: (event: ReportEvent) => ReportEvent | null;
};

export type ReportingClient = {
  init: (options: ReportingClientOptions) => void;
  close: () => unknown;
};

export type CrashReportSetup = {
  /** The reporting address; without one nothing is loaded. */
  address: string | null;
  /** Loads the reporting client on demand. */
  loadClient: () => Promise<ReportingClient>;
  appVersion?: string;
};

/**
 * Starts reporting when an address is built in and the device preference is
 * on. Turning the preference off closes the client; turning it on again takes
 * effect at the next page load. Resolves once set-up is done.
 */
export async function setupCrashReports(setup: CrashReportSetup): Promise<void> {
  if (!setup.address) return;
  if (!useDevicePrefs.getState().crashReports) return;
  const client = await setup.loadClient();
  client.init({
    dsn: setup.address,
    release: `morvanith@${setup.appVersion || "0.0.0"}`,
    environment: "production",
    sendDefaultPii: false,
    autoSessionTracking: false,
    beforeBreadcrumb: scrubBreadcrumb,
    beforeSend: (event) => (useDevicePrefs.getState().crashReports ? scrubEvent(event) : null),
  });
  const unsubscribe = useDevicePrefs.subscribe((state, previous) => {
    if (previous.crashReports && !state.crashReports) {
      unsubscribe();
      void client.close();
    }
  });
}

/** Set-up of this build, run once when the root layout's module loads: with no address, nothing happens. */
export function initCrashReports(appVersion?: string): Promise<void> {
  return setupCrashReports({
    address: CRASH_REPORT_ADDRESS,
    appVersion,
    loadClient: () => Promise.reject(new Error("[crash-reports] no reporting client in this build")),
  });
}
