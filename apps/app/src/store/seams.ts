// The store's calls into the account and sync features, through ports the
// store owns. The composition root registers the features present in the
// build; with none registered each call answers as if no account were
// configured (no user, never reconciled, nothing to restore).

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
