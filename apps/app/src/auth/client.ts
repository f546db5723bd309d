// The backend clients: one long-lived client whose session is the signed-in
// account, and throw-away clients for operations that must not touch that
// session (password reset, identity proofs, code e-mails).
import { createClient, type SupabaseClient } from "@supabase/supabase-js";

import { BACKEND_PUBLISHABLE_KEY, BACKEND_URL } from "@/auth/config";
import { sessionStorageAdapter, type SessionStorage } from "@/auth/session-storage";

export type BackendClient = SupabaseClient;

/** Where clients are created; tests point it at the local stand-in. */
export interface BackendTarget {
  url: string;
  key: string;
  /** Where the main client keeps its session; the database-backed adapter unless given. */
  storage?: SessionStorage;
}

let target: BackendTarget = { url: BACKEND_URL, key: BACKEND_PUBLISHABLE_KEY };
let main: BackendClient | null = null;
let recoveryCounter = 0;

/**
 * A fetch that answers a refused access token once by refreshing the session
 * and sending the request again with the new token. The client refreshes by
 * the token's expiry only; a token the backend no longer accepts before then
 * (its signing secret changed, the session was cut short) would otherwise fail
 * every table read and procedure call until the expiry passed.
 */
export function refreshingFetch(clientOf: () => BackendClient | null, base: typeof fetch = (...args) => fetch(...args)): typeof fetch {
  return async (input, init) => {
    const response = await base(input, init);
    if (response.status !== 401) return response;
    const url = typeof input === "string" ? input : input instanceof URL ? input.href : input.url;
    if (!/\/(rest|functions)\/v1\//.test(url)) return response;
    const headers = new Headers(init?.headers ?? (input instanceof Request ? input.headers : undefined));
    const sent = headers.get("authorization");
    const apiKey = headers.get("apikey");
    // Only a user's token can be renewed; the publishable key sent as the bearer cannot.
    if (!sent?.startsWith("Bearer ") || sent === `Bearer ${apiKey}`) return response;
    const client = clientOf();
    if (!client) return response;
    const { data, error } = await client.auth.refreshSession();
    const token = data.session?.access_token;
    if (error || !token || `Bearer ${token}` === sent) return response;
    headers.set("authorization", `Bearer ${token}`);
    return base(input instanceof Request ? new Request(input, { headers }) : input, { ...init, headers });
  };
}

/** The one client of the page; created on first use. */
export function getSupabase(): BackendClient {
  main ??= createClient(target.url, target.key, {
    auth: {
      storage: target.storage ?? sessionStorageAdapter,
      persistSession: true,
      autoRefreshToken: true,
      detectSessionInUrl: false,
    },
    global: { fetch: refreshingFetch(() => main) },
  });
  return main;
}

/** A new client whose session lives in memory only; end it with `endClient`. */
export function createRecoveryClient(): BackendClient {
  const storageKey = `morvanith-recovery-${recoveryCounter++}`;
  return createClient(target.url, target.key, {
    auth: {
      storageKey,
      persistSession: false,
      autoRefreshToken: false,
      detectSessionInUrl: false,
    },
  });
}

/** Signs a throw-away client out (this device only) and stops its timers; ignores errors. */
export async function endClient(client: BackendClient): Promise<void> {
  try {
    await client.auth.signOut({ scope: "local" });
  } catch {
    // The client is dropped either way.
  }
  try {
    await client.auth.stopAutoRefresh();
    await client.removeAllChannels();
  } catch {
    // Nothing left to stop.
  }
}

/**
 * Points every client made from now on at another backend and forgets the
 * main client. For tests and the local stand-in only.
 */
export function setBackendTarget(next: BackendTarget | null): void {
  target = next ?? { url: BACKEND_URL, key: BACKEND_PUBLISHABLE_KEY };
  if (main) void main.auth.stopAutoRefresh().catch(() => {});
  main = null;
}

/**
 * Removes the main client's stored session. The client keeps the session when
 * its sign-out request fails (for instance offline); signing out on this
 * device must not depend on reaching the backend.
 */
export async function forgetStoredSession(): Promise<void> {
  const client = getSupabase();
  const key = (client.auth as unknown as { storageKey?: unknown }).storageKey;
  if (typeof key !== "string") return;
  await (target.storage ?? sessionStorageAdapter).removeItem(key);
}
