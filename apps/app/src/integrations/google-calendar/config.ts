// Where the integration runs and what it talks to. Google's origins are build
// settings (build-settings.json; a test build points them at local
// stand-ins), and so is the backend. Everything the integration needs of the
// account and sync features goes through one environment object, so tests
// can run it against the stand-ins without a signed-in page.
import { BACKEND_PUBLISHABLE_KEY, BACKEND_URL, getSupabase, isSyncConfigured, runLoopbackAuth, useAuthStore } from "@/auth";
import { hasDom } from "@/lib/platform";
import { isDesktopShell } from "@/platform/shell";

export const GOOGLE_ORIGINS: Readonly<{ accounts: string; oauth: string; api: string }> = __MORVANITH_GOOGLE_ORIGINS__;

/** The installed-application client; Google's fixed suffix completes it. */
export const DESKTOP_CLIENT_ID = "507284619033-k2w9rt5mz8vq1hx7jc4ngp0sdy6bfe3u" + ".apps.googleusercontent.com";

export const CONSENT_PATH = "/o/oauth2/v2/auth";
export const REVOKE_PATH = "/revoke";
export const API_BASE_PATH = "/calendar/v3";
export const BROKER_PATH = "/functions/v1/google-calendar";

export const CONSENT_SCOPES = [
  "openid",
  "email",
  "https://www.googleapis.com/auth/calendar.events",
  "https://www.googleapis.com/auth/calendar.calendarlist.readonly",
  "https://www.googleapis.com/auth/calendar.calendars",
] as const;

export interface GoogleEnvironment {
  /** The network; the page's fetch unless a test gives another. */
  fetch: typeof fetch;
  origins: { accounts: string; oauth: string; api: string };
  backend: { url: string; key: string } | null;
  desktopShell(): boolean;
  plainWeb(): boolean;
  /** The signed-in planner account's backend access token, or null when signed out. */
  backendAccessToken(): Promise<string | null>;
  reconciledOnce(): Promise<boolean>;
  syncNow(): Promise<void>;
  /** The loopback consent: the redirect URI to the prepared consent address, then the code. */
  runLoopback(prepare: (redirectUri: string) => Promise<{ url: string; state: string }>): Promise<{ code: string; redirectUri: string }>;
  now(): number;
}

function pageEnvironment(): GoogleEnvironment {
  return {
    fetch: (...args) => fetch(...args),
    origins: GOOGLE_ORIGINS,
    backend: isSyncConfigured() ? { url: BACKEND_URL, key: BACKEND_PUBLISHABLE_KEY } : null,
    desktopShell: isDesktopShell,
    plainWeb: () => hasDom && !isDesktopShell(),
    async backendAccessToken() {
      if (useAuthStore.getState().status !== "signed-in") return null;
      const { data } = await getSupabase().auth.getSession();
      return data.session?.access_token ?? null;
    },
    reconciledOnce: async () => (await import("@/sync")).getReconciledOnce(),
    syncNow: async () => (await import("@/sync")).syncNow(),
    runLoopback: (prepare) => runLoopbackAuth(prepare),
    now: () => Date.now(),
  };
}

let environment: GoogleEnvironment | null = null;

export function googleEnvironment(): GoogleEnvironment {
  environment ??= pageEnvironment();
  return environment;
}

/** Replaces the environment (tests); null returns to the page's own. */
export function setGoogleEnvironment(next: GoogleEnvironment | null): void {
  environment = next;
}

/** Whether the integration exists in this build and place: only inside the desktop shell with a backend. */
export function isGoogleCalendarConfiguredIn(env: GoogleEnvironment): boolean {
  return googleClientIdIn(env) !== null;
}

export function googleClientIdIn(env: GoogleEnvironment): string | null {
  if (env.plainWeb() || !env.backend) return null;
  return env.desktopShell() ? DESKTOP_CLIENT_ID : null;
}

export const isPlainWeb = (): boolean => googleEnvironment().plainWeb();
export const googleClientId = (): string | null => googleClientIdIn(googleEnvironment());
export const isGoogleCalendarConfigured = (): boolean => googleClientId() !== null;
