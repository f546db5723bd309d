// What the sync engine works against: one local database, one backend client
// with the signed-in session, and the store to reload. The page has one of
// each; tests build several, one per simulated device.
import { getSupabase, useAuthStore, type AuthUser, type BackendClient } from "@/auth";
import { getDb, type Db } from "@/db/adapter";

import { syncGoogleCalendar as google } from "./neighbours";

export interface SyncContext {
  db(): Db;
  /** The backend client whose session is the signed-in account. */
  client(): BackendClient;
  /** The signed-in user as the account store has it, or null. */
  signedInUser(): AuthUser | null;
  /** Reloads the store from the database. */
  hydrate(): Promise<void>;
  /** Lets a running Google Calendar pull finish (at most 5 s) before the tables are rewritten. */
  googlePullIdle(): Promise<void>;
  /** Forgets the Google Calendar state when the device's data changes hands. */
  forgetGoogleCalendarOnSwitch(): Promise<void>;
  /** The signed-in account was deleted elsewhere: sign this device out, keeping its planner. */
  onAccountGone?(): Promise<void>;
  /** Set while `guardedHydrate` runs. */
  hydrating: boolean;
}

export { registerSyncNeighbours, type GoogleSyncPort } from "./neighbours";

function pageFactory(): SyncContext {
  return {
    db: getDb,
    client: getSupabase,
    signedInUser: () => useAuthStore.getState().user,
    hydrate: async () => {
      const { useAppStore } = await import("@/store");
      await useAppStore.getState().hydrate();
    },
    googlePullIdle: async () => (await google())?.googlePullIdle(),
    forgetGoogleCalendarOnSwitch: async () => (await google())?.forgetGoogleCalendarOnSwitch(),
    onAccountGone: () => useAuthStore.getState().signOutDeletedAccount(),
    hydrating: false,
  };
}

let pageContext: SyncContext | null = null;
let pageContextFactory: () => SyncContext = pageFactory;

/** The page's context; created on first use. */
export function defaultContext(): SyncContext {
  if (pageContext) return pageContext;
  pageContext = pageContextFactory();
  return pageContext;
}

export function setDefaultContextFactory(factory: () => SyncContext): void {
  pageContextFactory = factory;
  pageContext = null;
}

/** The signed-in user's id from the backend client's own session. */
export async function currentUserId(ctx: SyncContext): Promise<string> {
  const { data } = await ctx.client().auth.getSession();
  const id = data.session?.user?.id;
  if (!id) throw new Error("not signed in");
  return id;
}
