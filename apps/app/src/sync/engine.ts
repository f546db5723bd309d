// The sync store: one cycle at a time (push, pull, merge, reload), its status,
// the triggers that start cycles, and holding sync off for jobs that must not
// overlap with it.
import { create, type StoreApi, type UseBoundStore } from "zustand";

import {
  applyAdoptChoice,
  hasAuthoredLocalData,
  localRowCounts,
  reassignLocalRows,
  remoteRowCount,
  unsyncedAuthoredRowCount,
  unsyncedChangeCount,
  type AdoptChoice,
} from "./adopt";
import { defaultContext, type SyncContext } from "./context";
import { AdoptChoiceRequiredError, PassphraseDowngradeError, PassphraseRequiredError, ensureDek } from "./keys";
import { pullRemoteRows, scrubOldTombstones } from "./pull";
import { ResetIncompleteError, StaleKeyError, SyncLimitError, pushDirtyRows, sendSyncPing, type SetAsideRow } from "./push";
import { getSyncUserId, guardedHydrate, isHydrating, setReconciledOnce } from "./state";

export { applyAdoptChoice, hasAuthoredLocalData, localRowCounts, reassignLocalRows, remoteRowCount, unsyncedAuthoredRowCount, type AdoptChoice, type SetAsideRow };

export type SyncStatus = "idle" | "syncing" | "error" | "needs-adopt-choice" | "needs-passphrase" | "needs-downgrade-confirm" | "reset-incomplete" | "quota-exceeded";

export interface SyncState {
  status: SyncStatus;
  lastSyncedAt: string | null;
  error: string | null;
  /** Rows the last push kept on this device (too large, or refused by the server); the rest synced. */
  setAside: SetAsideRow[];
  syncNow(): Promise<void>;
  startAutoSync(): () => void;
}

export const AUTO_SYNC_INTERVAL_MS = 15_000;
export const STORE_CHANGE_DELAY_MS = 5_000;
export const QUOTA_PAUSE_MS = 600_000;

/** Where the triggers listen; the page's own sources unless a test passes others. */
export interface SyncTriggers {
  /** Calls back with the signed-in user's id whenever it changes; returns the unsubscribe. */
  subscribeUser(onChange: (userId: string | null) => void): () => void;
  /** Calls back on every change of the app store; returns the unsubscribe. */
  subscribeStore(onChange: () => void): () => void;
  /** Whether the app is active now, or null when that cannot be told. */
  appState(): "active" | "background" | "inactive" | null;
  subscribeAppState(onChange: (state: "active" | "background" | "inactive") => void): () => void;
}

export interface SyncEngine {
  useSyncStore: UseBoundStore<StoreApi<SyncState>>;
  syncNow(): Promise<void>;
  withSyncPaused<T>(job: () => Promise<T>): Promise<T>;
  clearPushPause(): void;
  startAutoSync(triggers?: SyncTriggers): () => void;
  /**
   * Applies the first-sync choice with sync held off, so that a cycle started
   * by a timer cannot interleave with the rewrite and erase what it stores.
   */
  applyFirstSyncChoice(choice: AdoptChoice, userId: string): Promise<void>;
  /** Whether a cycle or paused job runs now. */
  busy(): boolean;
  /**
   * Gives the device's changes one more chance to reach the cloud before the
   * session ends: runs a cycle (or joins the running one), then answers how
   * many changes are still only on this device.
   */
  pushBeforeSignOut(): Promise<number>;
}

/** The backend's word for a session whose account was deleted (on another device). */
function isAccountGone(error: unknown): boolean {
  return messageOf(error).includes("account_deleted");
}

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function createSyncEngine(context: () => SyncContext, defaultTriggers: () => SyncTriggers): SyncEngine {
  let runningJob: Promise<unknown> | null = null;
  let pushPausedUntil = 0;
  let pageReconciledUserId: string | null = null;

  const useSyncStore = create<SyncState>()(() => ({
    status: "idle",
    lastSyncedAt: null,
    error: null,
    setAside: [],
    syncNow: () => syncNow(),
    startAutoSync: () => startAutoSync(),
  }));
  const set = (patch: Partial<SyncState>) => useSyncStore.setState(patch);

  async function cycle(ctx: SyncContext, userId: string): Promise<void> {
    let resetIncomplete = false;
    let quotaPaused = false;
    let dek: Uint8Array;
    const pushStep = async () => {
      if (Date.now() < pushPausedUntil) {
        quotaPaused = true;
        return;
      }
      try {
        // The pull may have found the key rotated or the cloud copy reset and
        // switched to the account's new key: a push never encrypts under the
        // key this cycle started with unless it is still the account's.
        dek = await ensureDek(undefined, ctx);
        const { accepted, setAside } = await pushDirtyRows(dek, ctx);
        if (accepted > 0) sendSyncPing(ctx);
        set({ setAside: setAside ?? [] });
      } catch (error) {
        if (error instanceof SyncLimitError) {
          pushPausedUntil = Date.now() + QUOTA_PAUSE_MS;
          quotaPaused = true;
        } else if (error instanceof ResetIncompleteError) {
          resetIncomplete = true;
        } else {
          throw error;
        }
      }
    };
    try {
      if ((await getSyncUserId(ctx)) !== userId && (await hasAuthoredLocalData(ctx))) {
        set({ status: "needs-adopt-choice", error: null });
        return;
      }
      set({ status: "syncing", error: null });
      dek = await ensureDek(undefined, ctx);
      const first = pageReconciledUserId !== userId;
      if (!first) await pushStep();
      const { applied, failed } = await pullRemoteRows(dek, ctx);
      if (failed > 0) {
        if (applied > 0) await guardedHydrate(ctx);
        // Rows this device cannot read are kept for the retry pass; they never
        // hold the device's own changes back.
        if (first) await pushStep();
        set({ status: "error", error: `${failed} row(s) failed to apply during pull` });
        return;
      }
      pageReconciledUserId = userId;
      try {
        await scrubOldTombstones(ctx);
      } catch (error) {
        console.warn("[sync] tombstone scrub failed", error);
      }
      if (first) {
        await setReconciledOnce(ctx);
        await guardedHydrate(ctx);
        await pushStep();
      } else if (applied > 0) {
        await guardedHydrate(ctx);
      }
      set({
        status: resetIncomplete ? "reset-incomplete" : quotaPaused ? "quota-exceeded" : "idle",
        lastSyncedAt: new Date().toISOString(),
        error: null,
      });
    } catch (error) {
      if (error instanceof PassphraseRequiredError) set({ status: "needs-passphrase", error: null });
      else if (error instanceof PassphraseDowngradeError) set({ status: "needs-downgrade-confirm", error: null });
      else if (error instanceof AdoptChoiceRequiredError) set({ status: "needs-adopt-choice", error: null });
      else if (error instanceof ResetIncompleteError) set({ status: "reset-incomplete", error: null });
      else if (error instanceof StaleKeyError) set({ status: "idle", error: null });
      else if (isAccountGone(error)) {
        set({ status: "idle", error: null, setAside: [] });
        // Not awaited: signing out holds sync off, which waits for this very cycle.
        void ctx.onAccountGone?.().catch((e: unknown) => console.error("[sync] signing out of a deleted account failed", e));
      } else set({ status: "error", error: messageOf(error) });
    }
  }

  function syncNow(): Promise<void> {
    // Joins the running cycle or paused job; neither ever rejects here.
    if (runningJob) return runningJob as Promise<void>;
    const ctx = context();
    const user = ctx.signedInUser();
    if (!user) {
      pageReconciledUserId = null;
      pushPausedUntil = 0;
      return Promise.resolve();
    }
    const job = cycle(ctx, user.id).finally(() => {
      if (runningJob === job) runningJob = null;
    });
    runningJob = job;
    return job;
  }

  async function withSyncPaused<T>(job: () => Promise<T>): Promise<T> {
    while (runningJob) await runningJob.catch(() => {});
    const result = job();
    const holder: Promise<unknown> = result.then(
      () => {
        if (runningJob === holder) runningJob = null;
      },
      () => {
        if (runningJob === holder) runningJob = null;
      },
    );
    runningJob = holder;
    return result;
  }

  function startAutoSync(triggers: SyncTriggers = defaultTriggers()): () => void {
    let stopped = false;
    let interval: ReturnType<typeof setInterval> | null = null;
    let storeTimer: ReturnType<typeof setTimeout> | null = null;
    const kick = () => {
      if (!stopped) void syncNow();
    };
    const startInterval = () => {
      interval ??= setInterval(kick, AUTO_SYNC_INTERVAL_MS);
    };
    const stopInterval = () => {
      if (interval !== null) clearInterval(interval);
      interval = null;
    };
    kick();
    const offUser = triggers.subscribeUser((userId) => {
      set({ status: "idle", error: null, setAside: [] });
      if (userId) kick();
    });
    const state = triggers.appState();
    if (state === null || state === "active") startInterval();
    const offApp = triggers.subscribeAppState((next) => {
      if (next === "active") {
        kick();
        startInterval();
        return;
      }
      stopInterval();
      if (next === "background") {
        if (runningJob) void runningJob.then(kick, kick);
        else kick();
      }
    });
    const offStore = triggers.subscribeStore(() => {
      if (stopped || isHydrating(context())) return;
      if (storeTimer !== null) clearTimeout(storeTimer);
      storeTimer = setTimeout(() => {
        storeTimer = null;
        kick();
      }, STORE_CHANGE_DELAY_MS);
    });
    return () => {
      stopped = true;
      if (storeTimer !== null) clearTimeout(storeTimer);
      storeTimer = null;
      stopInterval();
      offApp();
      offStore();
      offUser();
    };
  }

  return {
    useSyncStore,
    syncNow,
    withSyncPaused,
    clearPushPause: () => {
      pushPausedUntil = 0;
    },
    startAutoSync,
    applyFirstSyncChoice: (choice, userId) => withSyncPaused(() => applyAdoptChoice(choice, userId, context())),
    busy: () => runningJob !== null,
    pushBeforeSignOut: async () => {
      await syncNow();
      return unsyncedChangeCount(context());
    },
  };
}

function pageTriggers(): SyncTriggers {
  return {
    subscribeUser(onChange) {
      let last: string | null = null;
      let off: (() => void) | null = null;
      let cancelled = false;
      void import("@/auth").then(({ useAuthStore }) => {
        if (cancelled) return;
        last = useAuthStore.getState().user?.id ?? null;
        off = useAuthStore.subscribe((s) => {
          const id = s.user?.id ?? null;
          if (id === last) return;
          last = id;
          onChange(id);
        });
      });
      return () => {
        cancelled = true;
        off?.();
      };
    },
    subscribeStore(onChange) {
      let off: (() => void) | null = null;
      let cancelled = false;
      void import("@/store").then(({ useAppStore }) => {
        if (!cancelled) off = useAppStore.subscribe(() => onChange());
      });
      return () => {
        cancelled = true;
        off?.();
      };
    },
    appState() {
      if (typeof document === "undefined") return null;
      return document.visibilityState === "visible" ? "active" : "background";
    },
    subscribeAppState(onChange) {
      if (typeof document === "undefined") return () => {};
      const listener = () => onChange(document.visibilityState === "visible" ? "active" : "background");
      document.addEventListener("visibilitychange", listener);
      return () => document.removeEventListener("visibilitychange", listener);
    },
  };
}

const page = createSyncEngine(defaultContext, pageTriggers);

export const useSyncStore = page.useSyncStore;
export const syncNow = page.syncNow;
export const withSyncPaused = page.withSyncPaused;
export const clearPushPause = page.clearPushPause;
export const startAutoSync = page.startAutoSync;
export const applyFirstSyncChoice = page.applyFirstSyncChoice;
export const pushBeforeSignOut = page.pushBeforeSignOut;

/** Push-token service: nothing to register in this build. */
export const startPushTokenSync = (): (() => void) => () => {};
export const unregisterPushToken = async (): Promise<void> => {};
export const registeredPushToken = (): string | null => null;
