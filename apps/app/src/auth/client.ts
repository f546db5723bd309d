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

/** The one client of the page; created on first use. */
export function getSupabase(): BackendClient {
  main ??= createClient(target.url, target.key, {
    auth: {
      storage: target.storage ?? sessionStorageAdapter,
      persistSession: true,
      autoRefreshToken: true,
      detectSessionInUrl: false,
    },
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
