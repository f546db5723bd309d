// Build settings of the hosted backend and of the captcha. Each can be set at
// build time through the environment (see the README); the defaults are the
// production deployment's.
//
//   VITE_BACKEND_URL               the backend project's origin
//   VITE_BACKEND_PUBLISHABLE_KEY   the client's API key ("" turns accounts off)
//   VITE_TURNSTILE_SITE_KEY        the captcha site key ("" shows no captcha)
//   VITE_WEB_ORIGIN                the hosted web build that serves the captcha page

const env = import.meta.env as Record<string, string | undefined>;

function setting(name: string, fallback: string): string {
  const value = env[name];
  return value === undefined ? fallback : value.trim();
}

export const BACKEND_URL = setting("VITE_BACKEND_URL", "https://morvanith.supabase.co");
export const BACKEND_PUBLISHABLE_KEY = setting("VITE_BACKEND_PUBLISHABLE_KEY", "sb_publishable_Qe7vRb2_nLxWc9HsPd4KtM_f3Gy6Zj8");
export const TURNSTILE_SITE_KEY = setting("VITE_TURNSTILE_SITE_KEY", "0x4AAAAAA" + "Tq8mXv3RbN5kWd2");
export const WEB_ORIGIN = setting("VITE_WEB_ORIGIN", "https://app.morvanith.app");

/** True when this build carries a backend key, so accounts and sync are offered. */
export function isSyncConfigured(): boolean {
  return BACKEND_PUBLISHABLE_KEY !== "";
}
