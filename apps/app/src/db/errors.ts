// Error classes of the local data layer and the one helper that turns any
// failure into text fit for the screen or the console.

/** Why the in-browser database could not be opened. */
export type WebStorageReason = "unsupported-browser" | "insecure-origin" | "private-window" | "open-in-another-tab" | "database-unreadable";

/** `dbError` of the store: a web-storage reason, or "unknown" for anything else. */
export type DbErrorReason = WebStorageReason | "unknown";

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
