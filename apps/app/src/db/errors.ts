// Error classes of the local data layer and the one helper that turns any
// failure into text fit for the screen or the console.

/** Why the in-browser database could not be opened. */
export type WebStorageReason = "unsupported-browser" | "insecure-origin" | "private-window" | "open-in-another-tab" | "database-unreadable";

/**
 * `dbError` of the store: a web-storage reason; "read-only" when the database
 * cannot be written (the shell says so at open); "storage-full" when there
 * is no room left to write; "unknown" for anything else.
 */
export type DbErrorReason = WebStorageReason | "read-only" | "storage-full" | "unknown";

/** How the desktop shell's open starts its text when the file or its folder cannot be written. */
export const UNWRITABLE_PREFIX = "database cannot be written: ";

export class WebStorageUnavailableError extends Error {
  readonly reason: WebStorageReason;
  constructor(reason: WebStorageReason) {
    super(`local database unavailable: ${reason}`);
    this.name = "WebStorageUnavailableError";
    this.reason = reason;
  }
}

export const DB_NOT_INITIALIZED = "db not initialized - call initDb() first";

/** `getDb` (and so every writer) before the open succeeded. */
export class DbNotInitializedError extends Error {
  constructor() {
    super(DB_NOT_INITIALIZED);
    this.name = "DbNotInitializedError";
  }
}

const DETAIL_MAX = 300;

// Statement errors of the query builder append "\nparams: …" with every bound
// value. Those values can be user content, tokens or keys, so nothing after
// that marker may reach the screen or a log.
function clean(value: unknown): string {
  let text: string;
  if (value instanceof Error) text = value.message;
  else if (typeof value === "string") text = value;
  else {
    try {
      text = String(value);
    } catch {
      text = Object.prototype.toString.call(value);
    }
  }
  const cut = text.indexOf("\nparams:");
  return (cut >= 0 ? text.slice(0, cut) : text).trim();
}

/**
 * Text of an error for the database error screen and for "[db]" log lines:
 * the message without its parameter dump, then the cause, at most 300
 * characters in all.
 */
export function errorDetail(error: unknown): string {
  const main = clean(error);
  const cause = error instanceof Error && error.cause != null ? clean(error.cause).slice(0, DETAIL_MAX) : "";
  if (!cause) return main.slice(0, DETAIL_MAX);
  const room = DETAIL_MAX - cause.length - 1;
  return room > 0 ? `${main.slice(0, room)}\n${cause}` : cause;
}

// SQLite's own text for SQLITE_FULL, and the browser's name for a used-up
// storage quota.
const FULL = /database or disk is full|SQLITE_FULL|QuotaExceededError|storage is full/i;

/** Whether a failure says the disk, or the browser's share of it, is full. */
export function isStorageFull(error: unknown): boolean {
  const name = error instanceof Error ? error.name : "";
  return FULL.test(name) || FULL.test(errorDetail(error));
}

/** The error screen's reason for a failed open. */
export function dbErrorReason(error: unknown): DbErrorReason {
  if (error instanceof WebStorageUnavailableError) return error.reason;
  const text = errorDetail(error);
  if (text.includes(UNWRITABLE_PREFIX)) return "read-only";
  if (isStorageFull(error)) return "storage-full";
  return "unknown";
}
