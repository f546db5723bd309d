// The store's calls into the account and sync features, through ports the
// store owns. The composition root registers the features present in the
// build; with none registered each call answers as if no account were
// configured (no user, never reconciled, nothing to restore).
//
// Google Calendar and the guided tour are reached by their module paths and
// loaded on first use; a build without them answers as if nothing were
// connected (no calendar to push to, no pull running, no tour).
import type { Block } from "@/types/records";

/** What the store asks of the account feature. */
export interface AccountPort {
  /** The signed-in user's id at this moment, or null. */
  signedInUserId(): string | null;
  /** Starts the session restore and the session subscription; reports its own failures. */
  restoreIfConfigured(): Promise<void>;
  subscribeAuth(): () => void;
}

/** What the store asks of the sync feature. */
export interface SyncStatePort {
  getReconciledOnce(): Promise<boolean>;
}

export type StorePorts = {
  account: (() => Promise<AccountPort>) | null;
  syncState: (() => Promise<SyncStatePort>) | null;
};

let ports: StorePorts = { account: null, syncState: null };

/** Called once by the composition root before the store starts loading. */
export function registerStorePorts(next: StorePorts): void {
  ports = next;
}

/** The signed-in user's id at this moment, or null. */
export async function signedInUserId(): Promise<string | null> {
  const account = ports.account ? await ports.account() : null;
  return account?.signedInUserId() ?? null;
}

export async function reconciledOnce(): Promise<boolean> {
  const sync = ports.syncState ? await ports.syncState() : null;
  return sync ? sync.getReconciledOnce() : false;
}

/** Starts the account-session restore and the session subscription; not awaited by the caller. */
export async function startAccountSession(): Promise<void> {
  const account = ports.account ? await ports.account() : null;
  if (!account) return;
  // The restore reports its own failures; a rejection here must not go unhandled.
  void account.restoreIfConfigured().catch(() => {});
  account.subscribeAuth();
}

// ---- Google Calendar, loaded on first use ----

async function load<M>(modules: Record<string, () => Promise<M>>): Promise<M | null> {
  const loader = Object.values(modules)[0];
  return loader ? loader() : null;
}

interface GoogleSyncModule {
  pushBlockToGoogle?: (block: Block, onLinked: (link: GoogleLinkFields) => void) => Promise<void>;
  pushBlockDeletedToGoogle?: (block: Block) => Promise<void>;
}

interface GoogleAuthModule {
  wipeGoogleCalendarState?: () => Promise<void>;
}

interface GooglePullModule {
  googlePullIdle?: () => Promise<void>;
}

export interface GoogleLinkFields {
  googleEventId: string;
  googleUpdatedAt: string;
}

const googleSyncModules = import.meta.glob<GoogleSyncModule>(["/src/integrations/google-calendar/sync.ts"]);
const googleAuthModules = import.meta.glob<GoogleAuthModule>(["/src/integrations/google-calendar/auth.ts"]);
const googlePullModules = import.meta.glob<GooglePullModule>(["/src/integrations/google-calendar/gated-pull.ts"]);

/** Sends a block's change to its Google calendar; a failure is logged, never thrown. */
export function pushBlockChange(block: Block, onLinked: (link: GoogleLinkFields) => void): void {
  void load(googleSyncModules)
    .then((google) => google?.pushBlockToGoogle?.(block, onLinked))
    .catch((error: unknown) => console.error("[google-calendar] push failed", error));
}

/** Deletes a block's Google event; a failure is logged, never thrown. */
export function pushBlockRemoval(block: Block): void {
  void load(googleSyncModules)
    .then((google) => google?.pushBlockDeletedToGoogle?.(block))
    .catch((error: unknown) => console.error("[google-calendar] delete push failed", error));
}

/** Resolves once no Google pull writes into the tables (at most 5 s); never rejects. */
export async function googlePullIdle(): Promise<void> {
  try {
    await (await load(googlePullModules))?.googlePullIdle?.();
  } catch {
    // A pull that cannot be waited for is one that cannot be running.
  }
}

/** Forgets the Google connection and its local state; rejects when a database step fails. */
export async function wipeGoogleCalendarState(): Promise<void> {
  await (await load(googleAuthModules))?.wipeGoogleCalendarState?.();
}

// ---- the guided tour ----

interface TourModule {
  useTourStore?: { getState(): { end?: () => void } };
}

const tourModules = import.meta.glob<TourModule>(["/src/onboarding/tour.ts"]);

/** Ends a running guided tour, when the tour exists in this build. */
export async function endTour(): Promise<void> {
  (await load(tourModules))?.useTourStore?.getState().end?.();
}
