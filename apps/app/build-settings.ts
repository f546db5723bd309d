// Settings the page's build and its tests share, declared once: the `@/`
// alias, the program version, read from the repository's VERSION file (the
// native build reads the same file), and the model gateway's origin.
import { readFileSync } from "node:fs";
import { fileURLToPath, URL } from "node:url";

export const alias = { "@": fileURLToPath(new URL("./src", import.meta.url)) };

/** The program's version from a VERSION file; a build without one, or with anything but major.minor.patch in it, stops here. */
export function readVersion(file: URL | string): string {
  let text: string;
  try {
    text = readFileSync(file, "utf8").trim();
  } catch (error) {
    throw new Error(`[build] the VERSION file cannot be read: ${error instanceof Error ? error.message : String(error)}`);
  }
  if (!/^\d+\.\d+\.\d+$/.test(text)) throw new Error(`[build] VERSION must read major.minor.patch, found "${text}"`);
  return text;
}

export const version = readVersion(new URL("../../VERSION", import.meta.url));

/*
 * The model gateway. Defaults live in build-settings.json, which the native
 * build reads too, so the page's gateway and the native program's connect-src
 * cannot name different origins. Either build takes an override:
 * MORVANITH_LLM_ORIGIN in the environment here, the CMake cache variable of
 * the same name there (the Makefile's LLM_ORIGIN sets both).
 */
const defaults = JSON.parse(readFileSync(new URL("./build-settings.json", import.meta.url), "utf8")) as {
  llmOrigin: string;
  siteUrl: string;
  webOrigin: string;
  backendUrl: string;
  googleAccountsOrigin: string;
  googleOAuthOrigin: string;
  googleApiOrigin: string;
  downloadOrigin: string;
  backendRequestBytes: number;
  syncRowBytes: number;
};

/** Google's three origins: the consent page, the OAuth service (revocation) and the Calendar API. */
export type GoogleOrigins = { accounts: string; oauth: string; api: string };

export type WebBuildSettings = { llmOrigin: string; siteUrl: string; downloadOrigin: string; testBuild: boolean; google: GoogleOrigins };

const LOOPBACK_HOSTS = new Set(["127.0.0.1", "localhost", "[::1]"]);

/**
 * The gateway origin as the page will use it, or an error naming the
 * setting. Only https leaves the machine; plain http is accepted for a
 * loopback stand-in, and only in a test build.
 */
export function checkGatewayOrigin(origin: string, testBuild: boolean): string {
  return checkOrigin("MORVANITH_LLM_ORIGIN", origin, testBuild);
}

/** The same rule for any origin setting, named in its errors. */
export function checkOrigin(setting: string, origin: string, testBuild: boolean): string {
  let url: URL;
  try {
    url = new URL(origin);
  } catch {
    throw new Error(`build setting ${setting} is not an origin: "${origin}"`);
  }
  if (url.origin !== origin || url.username !== "" || url.password !== "") {
    throw new Error(`build setting ${setting} is not an origin: "${origin}"`);
  }
  if (url.protocol === "https:") return origin;
  if (url.protocol === "http:" && testBuild && LOOPBACK_HOSTS.has(url.hostname)) return origin;
  throw new Error(testBuild ? `build setting ${setting} must be https or a loopback origin: "${origin}"` : `build setting ${setting} must be https: "${origin}"`);
}

export function webBuildSettings(env: Record<string, string | undefined>): WebBuildSettings {
  const testBuild = env.MORVANITH_TEST_BUILD === "1";
  const llmOrigin = checkGatewayOrigin(env.MORVANITH_LLM_ORIGIN || defaults.llmOrigin, testBuild);
  // Google's hosts: a test build points them at the local stand-ins.
  const google: GoogleOrigins = {
    accounts: checkOrigin("MORVANITH_GOOGLE_ACCOUNTS_ORIGIN", env.MORVANITH_GOOGLE_ACCOUNTS_ORIGIN || defaults.googleAccountsOrigin, testBuild),
    oauth: checkOrigin("MORVANITH_GOOGLE_OAUTH_ORIGIN", env.MORVANITH_GOOGLE_OAUTH_ORIGIN || defaults.googleOAuthOrigin, testBuild),
    api: checkOrigin("MORVANITH_GOOGLE_API_ORIGIN", env.MORVANITH_GOOGLE_API_ORIGIN || defaults.googleApiOrigin, testBuild),
  };
  return { llmOrigin, siteUrl: defaults.siteUrl, downloadOrigin: defaults.downloadOrigin, testBuild, google };
}

/** The page's constants of the gateway settings. */
export function buildDefines(settings: WebBuildSettings): Record<string, string> {
  return {
    __MORVANITH_LLM_ORIGIN__: JSON.stringify(settings.llmOrigin),
    __MORVANITH_SITE_URL__: JSON.stringify(settings.siteUrl),
    __MORVANITH_GOOGLE_ORIGINS__: JSON.stringify(settings.google),
    __MORVANITH_DOWNLOAD_ORIGIN__: JSON.stringify(settings.downloadOrigin),
    __MORVANITH_SYNC_LIMITS__: JSON.stringify(syncLimits),
  };
}

/** What one backend request and one synced row may carry (the stand-in reads the same file). */
export const syncLimits = { backendRequestBytes: defaults.backendRequestBytes, syncRowBytes: defaults.syncRowBytes };

/** Compile-time constants of the page; `src/types/build.d.ts` declares them. */
export const define = {
  __MORVANITH_VERSION__: JSON.stringify(version),
  ...buildDefines(webBuildSettings(process.env)),
};

/**
 * What the website's own files name: the hosted web build's origin (robots
 * file, sitemap) and the backend (the site's connect-src). The same
 * environment overrides as the page's (`src/auth/config.ts`) apply, so the
 * two cannot name different hosts; an empty backend URL leaves it out.
 */
export function websiteSettings(env: Record<string, string | undefined>): { webOrigin: string; backendOrigin: string | null; llmOrigin: string; staticDir: string } {
  const pick = (name: string, fallback: string) => (env[name] === undefined ? fallback : env[name]!.trim());
  const backend = pick("VITE_BACKEND_URL", defaults.backendUrl);
  return {
    webOrigin: pick("VITE_WEB_ORIGIN", defaults.webOrigin),
    backendOrigin: backend ? new URL(backend).origin : null,
    llmOrigin: webBuildSettings(env).llmOrigin,
    staticDir: "assets",
  };
}
