// The store's calls into the account subsystem, Google Calendar and the
// guided tour, loaded on demand. Those modules are optional in a build: the
// glob finds them when they exist and yields nothing otherwise, in which case
// each call here answers as if nothing were configured (no user, never
// reconciled, nothing to restore, no calendar to push to, no tour running).
// The account module is typed from its source, so a change of its contract
// fails the build here.
import type * as Account from "@/auth/store";
import type { Block } from "@/types/records";

type AuthModule = Partial<Pick<typeof Account, "useAuthStore" | "restoreIfConfigured" | "subscribeAuth">>;

interface SyncStateModule {
  getReconciledOnce?: () => Promise<boolean>;
}

const authModules = import.meta.glob<AuthModule>(["/src/auth/store.ts", "/src/auth/store.tsx"]);
const syncStateModules = import.meta.glob<SyncStateModule>(["/src/sync/state.ts"]);

async function load<M>(modules: Record<string, () => Promise<M>>): Promise<M | null> {
  const loader = Object.values(modules)[0];
  return loader ? loader() : null;
}

/** The signed-in user's id at this moment, or null. */
export async function signedInUserId(): Promise<string | null> {
  const auth = await load(authModules);
  return auth?.useAuthStore?.getState().user?.id ?? null;
}

export async function reconciledOnce(): Promise<boolean> {
  const sync = await load(syncStateModules);
  return sync?.getReconciledOnce ? sync.getReconciledOnce() : false;
}

/** Starts the account-session restore and the session subscription; not awaited by the caller. */
export async function startAccountSession(): Promise<void> {
  const auth = await load(authModules);
  if (!auth) return;
  // The restore reports its own failures; a rejection here must not go unhandled.
  void auth.restoreIfConfigured?.()?.catch(() => {});
  auth.subscribeAuth?.();
}

// ---- Google Calendar, loaded on first use ----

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
