// The store's calls into the account subsystem, loaded on demand. Those
// modules are optional in a build: the glob finds them when they exist and
// yields nothing otherwise, in which case each call here answers as if no
// account were configured (no user, never reconciled, nothing to restore).
// The account module is typed from its source, so a change of its contract
// fails the build here.
import type * as Account from "@/auth/store";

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
