// The store's calls into the account, sync, Google Calendar and tour
// features, through ports the store owns. The composition root registers the
// features present in the build; with none registered each call answers as if
// the feature were absent (no user, never reconciled, nothing to restore, no
// calendar to push to, no pull running, no tour).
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
  googleCalendar: (() => Promise<GoogleCalendarStorePort>) | null;
  tour: (() => Promise<TourEndPort>) | null;
};

let ports: StorePorts = { account: null, syncState: null, googleCalendar: null, tour: null };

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

// ---- Google Calendar and the guided tour, loaded on first use ----

export interface GoogleLinkFields {
  googleEventId: string;
  googleUpdatedAt: string;
}

/** What the store asks of the Google Calendar connection. */
export interface GoogleCalendarStorePort {
  pushBlockToGoogle(block: Block, onLinked: (link: GoogleLinkFields) => void): Promise<void>;
  pushBlockDeletedToGoogle(block: Block): Promise<void>;
  /** Resolves once no Google pull writes into the tables (at most 5 s). */
  googlePullIdle(): Promise<void>;
  wipeGoogleCalendarState(): Promise<void>;
}

/** What the store asks of the guided tour. */
export interface TourEndPort {
  endTour(): void;
}

async function google(): Promise<GoogleCalendarStorePort | null> {
  return ports.googleCalendar ? ports.googleCalendar() : null;
}

// Pushes asked for while the calendar code is still loading: whoever waits for
// the pushes to settle (a pull, a test) must count these too, or the first
// push of a session could start after the wait is over.
let handingOver = 0;
/** The same, per block: a pull must not write over a block whose change is on its way to Google. */
const handingOverBlocks = new Map<string, number>();

/** How many pushes the store has asked for that have not reached the calendar code yet. */
export function pushesHandingOver(): number {
  return handingOver;
}

/** Whether a change of this block has been asked for and has not reached the calendar code yet. */
export function isHandingOver(blockId: string): boolean {
  return handingOverBlocks.has(blockId);
}

function handOver(what: string, blockId: string, push: (g: GoogleCalendarStorePort) => Promise<void>): void {
  handingOver++;
  handingOverBlocks.set(blockId, (handingOverBlocks.get(blockId) ?? 0) + 1);
  const done = () => {
    handingOver--;
    const left = (handingOverBlocks.get(blockId) ?? 1) - 1;
    if (left > 0) handingOverBlocks.set(blockId, left);
    else handingOverBlocks.delete(blockId);
  };
  void google()
    .then(
      (g) => {
        const pushed = g ? push(g) : undefined;
        done();
        return pushed;
      },
      (error: unknown) => {
        done();
        throw error;
      },
    )
    .catch((error: unknown) => console.error(`[google-calendar] ${what} failed`, error));
}

/** Sends a block's change to its Google calendar; a failure is logged, never thrown. */
export function pushBlockChange(block: Block, onLinked: (link: GoogleLinkFields) => void): void {
  handOver("push", block.id, (g) => g.pushBlockToGoogle(block, onLinked));
}

/** Deletes a block's Google event; a failure is logged, never thrown. */
export function pushBlockRemoval(block: Block): void {
  handOver("delete push", block.id, (g) => g.pushBlockDeletedToGoogle(block));
}

/** Resolves once no Google pull writes into the tables (at most 5 s); never rejects. */
export async function googlePullIdle(): Promise<void> {
  try {
    await (await google())?.googlePullIdle();
  } catch {
    // A pull that cannot be waited for is one that cannot be running.
  }
}

/** Forgets the Google connection and its local state; rejects when a database step fails. */
export async function wipeGoogleCalendarState(): Promise<void> {
  await (await google())?.wipeGoogleCalendarState();
}

/** Ends a running guided tour, when the tour exists in this build. */
export async function endTour(): Promise<void> {
  (ports.tour ? await ports.tour() : null)?.endTour();
}
