// The Google connection: consent through the loopback redirect with PKCE,
// the code exchange and every refresh through the backend's token broker
// (the program holds no client secret), short-lived access tokens kept in
// memory only, the connection status, and the clean-ups when the link ends.
import { createOAuthState, createPkcePair } from "@/auth";

import { BROKER_PATH, CONSENT_PATH, CONSENT_SCOPES, REVOKE_PATH, googleClientIdIn, googleEnvironment, type GoogleEnvironment } from "./config";
import { GoogleAuthExpiredError } from "./errors";
import {
  clearAllGoogleState,
  clearGoogleStateOnSignOut,
  clearLegacyTokens,
  deleteGoogleLinks,
  getGoogleLink,
  getLegacyTokens,
  isLinkExpired,
  markLinkExpired,
  tombstoneGoogleLink,
  writeGoogleLink,
  type LegacyTokens,
} from "./state";

export { GoogleAuthCancelledError, GoogleAuthExpiredError } from "./errors";

/** An access token counts as expired this long before Google says it does. */
export const ACCESS_TOKEN_MARGIN_MS = 60_000;
export const REVOKE_WAIT_MS = 3_000;

export interface TokenCache {
  refreshToken: string;
  accessToken: string;
  expiresAt: string;
}

export type GoogleCalendarStatus =
  | { kind: "signedOut"; hadConnection: boolean }
  | { kind: "connected"; email: string; expired: boolean }
  | { kind: "reconnectAfterUpdate"; email: string | null }
  | { kind: "notConnected" };

let cache: TokenCache | null = null;
let inFlight: Promise<string | null> | null = null;

export function isAccessTokenExpired(token: Pick<TokenCache, "expiresAt">, now: number): boolean {
  const at = Date.parse(token.expiresAt);
  return !Number.isFinite(at) || now >= at - ACCESS_TOKEN_MARGIN_MS;
}

/** Forgets the cached access token when it is this one: Google refused it before it expired (revoked elsewhere). */
export function dropAccessToken(accessToken: string): void {
  if (cache?.accessToken === accessToken) cache = null;
}

function clearCache(): void {
  cache = null;
}

// ---- the token broker ----

interface BrokerReply {
  status: number;
  body: Record<string, unknown>;
}

async function callBroker(env: GoogleEnvironment, backendToken: string, body: Record<string, unknown>): Promise<BrokerReply> {
  if (!env.backend) throw new Error("Google Calendar is not configured on this build");
  const response = await env.fetch(env.backend.url + BROKER_PATH, {
    method: "POST",
    headers: { apikey: env.backend.key, Authorization: `Bearer ${backendToken}`, "Content-Type": "application/json" },
    body: JSON.stringify(body),
  });
  let parsed: unknown = {};
  try {
    parsed = await response.json();
  } catch {
    parsed = {};
  }
  return { status: response.status, body: parsed && typeof parsed === "object" ? (parsed as Record<string, unknown>) : {} };
}

function brokerFailure(action: string, reply: BrokerReply): Error {
  const error = typeof reply.body.error === "string" ? reply.body.error : "";
  return new Error(`google-calendar ${action} answered ${reply.status} ${error}`.trim());
}

const text = (v: unknown): v is string => typeof v === "string" && v !== "";

// ---- connecting ----

/** The consent address for one attempt, and what the exchange needs of it. */
export function consentRequest(env: GoogleEnvironment, clientId: string, redirectUri: string) {
  const pkce = createPkcePair();
  const state = createOAuthState();
  const url = new URL(env.origins.accounts + CONSENT_PATH);
  url.search = new URLSearchParams({
    client_id: clientId,
    redirect_uri: redirectUri,
    response_type: "code",
    scope: CONSENT_SCOPES.join(" "),
    state,
    code_challenge: pkce.challenge,
    code_challenge_method: pkce.method,
    access_type: "offline",
    prompt: "consent",
  }).toString();
  return { url: url.toString(), state, verifier: pkce.verifier };
}

export async function connectGoogleCalendar(): Promise<string> {
  const env = googleEnvironment();
  const clientId = googleClientIdIn(env);
  if (!clientId) throw new Error("Google Calendar is not configured on this build");
  const backendToken = await env.backendAccessToken();
  if (!backendToken) throw new Error("Sign in to connect Google Calendar");
  let verifier: string | null = null;
  const { code, redirectUri } = await env.runLoopback(async (redirect) => {
    const request = consentRequest(env, clientId, redirect);
    verifier = request.verifier;
    return { url: request.url, state: request.state };
  });
  if (!verifier) throw new Error("PKCE code verifier was not generated");
  const reply = await callBroker(env, backendToken, { action: "exchange", client: "desktop", code, redirectUri, codeVerifier: verifier });
  const b = reply.body;
  if (reply.status !== 200 || !text(b.refreshToken) || !text(b.accessToken) || !text(b.expiresAt) || !text(b.email)) throw brokerFailure("exchange", reply);
  await writeGoogleLink(b.email, "desktop", b.refreshToken);
  await clearLegacyTokens();
  cache = { refreshToken: b.refreshToken, accessToken: b.accessToken, expiresAt: b.expiresAt };
  requestSync(env);
  return b.email;
}

function requestSync(env: GoogleEnvironment): void {
  void env.syncNow().catch((error: unknown) => console.error("[google-calendar] sync after link change failed", error));
}

// ---- access tokens ----

async function adoptLegacyTokens(env: GoogleEnvironment): Promise<void> {
  const legacy = await getLegacyTokens();
  if (!legacy) return;
  if (!(await env.reconciledOnce())) return;
  if (await getGoogleLink()) {
    await clearLegacyTokens();
    return;
  }
  if (!env.desktopShell() || legacy.native || legacy.grantExpired || !legacy.refreshToken) return;
  await writeGoogleLink(legacy.email ?? "", "desktop", legacy.refreshToken);
  await clearLegacyTokens();
  requestSync(env);
}

async function computeAccessToken(): Promise<string | null> {
  const env = googleEnvironment();
  if (!googleClientIdIn(env)) return null;
  const backendToken = await env.backendAccessToken();
  if (!backendToken) return null;
  await adoptLegacyTokens(env);
  const link = await getGoogleLink();
  if (!link) return null;
  if (await isLinkExpired(link)) throw new GoogleAuthExpiredError();
  if (cache && cache.refreshToken === link.refreshToken && !isAccessTokenExpired(cache, env.now())) return cache.accessToken;
  const reply = await callBroker(env, backendToken, { action: "refresh", client: link.client, refreshToken: link.refreshToken });
  if (reply.status === 410) {
    clearCache();
    await markLinkExpired(link);
    throw new GoogleAuthExpiredError();
  }
  const b = reply.body;
  if (reply.status !== 200 || !text(b.accessToken) || !text(b.expiresAt)) throw brokerFailure("refresh", reply);
  cache = { refreshToken: link.refreshToken, accessToken: b.accessToken, expiresAt: b.expiresAt };
  return b.accessToken;
}

/** A valid access token, or null when not configured, signed out or not linked. Concurrent callers share one computation. */
export function getValidGoogleAccessToken(): Promise<string | null> {
  if (inFlight) return inFlight;
  const run = computeAccessToken();
  inFlight = run;
  const forget = () => {
    if (inFlight === run) inFlight = null;
  };
  run.then(forget, forget);
  return run;
}

// ---- status ----

export async function getGoogleCalendarStatus(): Promise<GoogleCalendarStatus> {
  const env = googleEnvironment();
  const signedIn = googleClientIdIn(env) !== null && (await env.backendAccessToken()) !== null;
  if (!signedIn) {
    const hadConnection = (await getGoogleLink()) !== null || (await getLegacyTokens()) !== null;
    return { kind: "signedOut", hadConnection };
  }
  await adoptLegacyTokens(env);
  const link = await getGoogleLink();
  if (link) return { kind: "connected", email: link.email, expired: await isLinkExpired(link) };
  const legacy = await getLegacyTokens();
  if (legacy) return { kind: "reconnectAfterUpdate", email: legacy.email ?? null };
  return { kind: "notConnected" };
}

export async function getConnectedEmail(): Promise<string | null> {
  const env = googleEnvironment();
  if (!(await env.backendAccessToken())) return null;
  return (await getGoogleLink())?.email ?? null;
}

// ---- revocation and ending the link ----

export async function revokeToken(token: string): Promise<void> {
  const env = googleEnvironment();
  const response = await env.fetch(env.origins.oauth + REVOKE_PATH, {
    method: "POST",
    headers: { "Content-Type": "application/x-www-form-urlencoded" },
    body: new URLSearchParams({ token }).toString(),
  });
  if (!response.ok) throw new Error(`Google revoke endpoint returned ${response.status}`);
}

export async function connectNative(): Promise<never> {
  throw new Error("native Google Calendar auth is Android only");
}

export async function revokeNative(): Promise<never> {
  throw new Error("native Google Calendar auth is Android only");
}

/** Revokes what is given; never fails and never waits longer than 3 s. */
async function revokeAll(refreshToken: string | null, legacy: LegacyTokens | null): Promise<void> {
  const jobs: Promise<void>[] = [];
  if (refreshToken) jobs.push(revokeToken(refreshToken));
  if (legacy) {
    if (legacy.native) jobs.push(revokeNative());
    else if (legacy.refreshToken) jobs.push(revokeToken(legacy.refreshToken));
  }
  if (jobs.length === 0) return;
  const settled = Promise.all(jobs.map((job) => job.catch((error: unknown) => console.warn("[google-calendar] revoke failed", error))));
  let timer: ReturnType<typeof setTimeout> | undefined;
  await Promise.race([settled, new Promise<void>((resolve) => (timer = setTimeout(resolve, REVOKE_WAIT_MS)))]);
  clearTimeout(timer);
}

/**
 * Ends the link here and, through sync, on the other devices. The link row
 * is tombstoned last among the local steps, so a failure before it leaves
 * the connection as it was.
 */
export async function disconnectGoogleCalendar(): Promise<void> {
  const env = googleEnvironment();
  const [link, legacy] = await Promise.all([getGoogleLink(), getLegacyTokens()]);
  clearCache();
  await clearAllGoogleState();
  if (link) {
    await tombstoneGoogleLink();
    requestSync(env);
  }
  await revokeAll(link?.refreshToken ?? null, legacy);
}

export async function wipeGoogleCalendarState(): Promise<void> {
  const legacy = await getLegacyTokens();
  clearCache();
  await clearAllGoogleState();
  await deleteGoogleLinks();
  await revokeAll(null, legacy);
}

export async function forgetGoogleCalendarOnSignOut(): Promise<void> {
  clearCache();
  await clearGoogleStateOnSignOut();
}

export async function forgetGoogleCalendarOnSwitch(): Promise<void> {
  clearCache();
  await clearAllGoogleState();
  await deleteGoogleLinks();
}

export async function revokeGoogleOnAccountDeletion(): Promise<void> {
  try {
    const [link, legacy] = await Promise.all([getGoogleLink(), getLegacyTokens()]);
    await revokeAll(link?.refreshToken ?? null, legacy);
  } catch (error) {
    console.error("[google-calendar] revoke after deletion failed", error);
  }
}
