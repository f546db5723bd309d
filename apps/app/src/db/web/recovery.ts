// Why the browser build's database may not open, and the ways back: the
// checks made before opening, the tab lock that keeps a second tab off the
// database, the automatic retry while another tab holds it, and the "start
// fresh" request that the next open carries out. Nothing here runs in the
// desktop shell, whose database belongs to the shell.
import type { DbErrorReason, WebStorageReason } from "@/db/errors";

export const MAX_AUTO_RETRIES = 3;
export const START_FRESH_VALID_MS = 30_000;
export const DB_LOCK_NAME = "morvanith-db";
const RETRIES_KEY = "morvanith-db-retries";
const START_FRESH_KEY = "morvanith-db-start-fresh";

export type RecoveryChoice = { waitForOtherTab: boolean; tryAgain: boolean; startFresh: boolean };

/** A reason found before opening, or null when the origin-private file system is offered. */
export function webStorageUnavailableReason(): WebStorageReason | null {
  const storage = typeof navigator !== "undefined" ? (navigator.storage as Partial<StorageManager> | undefined) : undefined;
  if (typeof storage?.getDirectory === "function") return null;
  // Browsers withhold the file system from pages that are not a secure context.
  if (typeof globalThis.isSecureContext === "boolean" && !globalThis.isSecureContext) return "insecure-origin";
  return "unsupported-browser";
}

/** The file system is there but refuses this window: private browsing or blocked site data. */
export async function isPrivateWindow(): Promise<boolean> {
  try {
    await navigator.storage.getDirectory();
    return false;
  } catch (e) {
    const name = (e as { name?: unknown } | null)?.name;
    return name === "SecurityError" || name === "QuotaExceededError";
  }
}

let lockHeld = false;

type Locks = {
  request(name: string, options: { ifAvailable?: boolean }, grant: (lock: unknown) => unknown): Promise<unknown>;
};

function locks(): Locks | null {
  const l = typeof navigator !== "undefined" ? (navigator as { locks?: Locks }).locks : undefined;
  return l && typeof l.request === "function" ? l : null;
}

/**
 * Takes the tab lock for the life of this tab. False only when another tab
 * holds it; a browser without Web Locks (or a failing request) cannot tell,
 * and the engine's own file locks are the last guard then.
 */
export function holdDbLock(): Promise<boolean> {
  const l = locks();
  if (!l) return Promise.resolve(true);
  return new Promise<boolean>((resolve) => {
    l.request(DB_LOCK_NAME, { ifAvailable: true }, (lock) => {
      lockHeld = lock != null;
      resolve(lockHeld);
      // A promise that never settles keeps the lock until the tab goes away.
      return lockHeld ? new Promise<never>(() => {}) : undefined;
    }).catch(() => resolve(true));
  });
}

/** Resolves once no other tab holds the database (at once when this tab holds it). */
export async function waitForDbLock(): Promise<void> {
  const l = locks();
  if (!l || lockHeld) return;
  await l.request(DB_LOCK_NAME, {}, () => undefined);
}

function text(error: unknown): string {
  if (error instanceof Error || (typeof error === "object" && error !== null && "message" in error)) {
    const e = error as { name?: unknown; message?: unknown };
    return `${String(e.name ?? "")} ${String(e.message ?? "")}`;
  }
  return String(error);
}

/** The engine could not take its files: another tab or window has them. */
export function isOpenInAnotherTabError(error: unknown): boolean {
  const t = text(error);
  return t.includes("NoModificationAllowedError") || t.includes("InvalidStateError");
}

/**
 * SQLite's corrupt (11) and not-a-database (26) results. The browser
 * engine writes them as "result code N"; "Error code N" is accepted as well.
 */
export function isUnreadableDatabaseError(error: unknown): boolean {
  return /\b(?:Error|result) code (?:11|26)\b/.test(text(error));
}

let persistence: Promise<boolean | null> | null = null;

/**
 * Asks the browser not to evict the site's storage, once per page. The
 * answer: true when the storage is persistent, false when the browser may
 * delete it (a private window, a temporary origin, a refused request), null
 * when the browser cannot say.
 */
export function requestPersistentStorage(storage: Pick<StorageManager, "persist" | "persisted"> | undefined = globalThis.navigator?.storage): Promise<boolean | null> {
  persistence ??= (async () => {
    if (!storage?.persist) return null;
    try {
      if (await storage.persisted?.()) return true;
      return await storage.persist();
    } catch {
      return null;
    }
  })();
  return persistence;
}

/** The answer of this page's request for persistent storage, or null when none was made (the desktop program). */
export function storagePersistence(): Promise<boolean | null> | null {
  return persistence;
}

/** For tests: forget this page's request. */
export function resetPersistenceForTests(): void {
  persistence = null;
}

function readSession(key: string): string | null {
  try {
    return sessionStorage.getItem(key);
  } catch {
    return null;
  }
}

function writeSession(key: string, value: string | null): void {
  try {
    if (value === null) sessionStorage.removeItem(key);
    else sessionStorage.setItem(key, value);
  } catch {
    /* storage refused: the caller reads the key back to find out */
  }
}

export function autoRetries(): number {
  const n = Number(readSession(RETRIES_KEY));
  return Number.isFinite(n) && n > 0 ? Math.floor(n) : 0;
}

/** Counts one automatic reload; false when the count did not stick, which ends the loop. */
export function countAutoRetry(): boolean {
  const next = autoRetries() + 1;
  writeSession(RETRIES_KEY, String(next));
  return readSession(RETRIES_KEY) === String(next);
}

export function clearAutoRetries(): void {
  writeSession(RETRIES_KEY, null);
}

export function requestStartFresh(now: number = Date.now()): void {
  writeSession(START_FRESH_KEY, String(now));
}

/** Consumes the start-fresh request; true only for one made in the last 30 s. */
export function takeStartFreshRequest(now: number = Date.now()): boolean {
  const raw = readSession(START_FRESH_KEY);
  writeSession(START_FRESH_KEY, null);
  const at = Number(raw);
  return raw !== null && at > 0 && now >= at && now - at < START_FRESH_VALID_MS;
}

/** Which ways back the error screen offers for a reason. */
export function dbRecovery(reason: DbErrorReason | string, enabled: boolean, retries: number): RecoveryChoice {
  const none = { waitForOtherTab: false, tryAgain: false, startFresh: false };
  if (!enabled) return none;
  if (reason === "open-in-another-tab") return { ...none, waitForOtherTab: retries < MAX_AUTO_RETRIES, tryAgain: true };
  if (reason === "database-unreadable") return { ...none, startFresh: true };
  return { ...none, tryAgain: true };
}

/**
 * The automatic retry while another tab holds the database: once it lets
 * go, wait a second (its engine is still closing its files) and reload.
 * Returns a function that cancels the wait.
 */
export function retryWhenFree(reload: () => void, pauseMs = 1000): () => void {
  let cancelled = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  void waitForDbLock().then(() => {
    if (cancelled) return;
    timer = setTimeout(() => {
      if (!cancelled && countAutoRetry()) reload();
    }, pauseMs);
  });
  return () => {
    cancelled = true;
    if (timer !== undefined) clearTimeout(timer);
  };
}
