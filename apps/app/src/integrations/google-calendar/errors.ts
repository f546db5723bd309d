// The integration's error classes; callers branch on the class, never on the text.

export class GoogleAuthExpiredError extends Error {
  constructor(message = "Google Calendar access expired") {
    super(message);
    this.name = "GoogleAuthExpiredError";
  }
}

export class GoogleAuthCancelledError extends Error {
  constructor(message = "Google Calendar connection cancelled") {
    super(message);
    this.name = "GoogleAuthCancelledError";
  }
}

export class GoogleSyncTokenInvalidError extends Error {
  constructor(message = "Google sync token expired or invalid") {
    super(message);
    this.name = "GoogleSyncTokenInvalidError";
  }
}

/** Google's first error reason of an error body, if it is JSON and names one. */
export function errorReason(bodyText: string): string | undefined {
  try {
    const body = JSON.parse(bodyText) as { error?: { errors?: { reason?: unknown }[] } };
    const reason = body?.error?.errors?.[0]?.reason;
    return typeof reason === "string" ? reason : undefined;
  } catch {
    return undefined;
  }
}

/** A Retry-After header (seconds, or an HTTP date) as a wait in ms; undefined when absent or unreadable. */
export function parseRetryAfter(value: string | null | undefined, now: number = Date.now()): number | undefined {
  const text = value?.trim();
  if (!text) return undefined;
  if (/^\d+$/.test(text)) return Number(text) * 1000;
  const at = Date.parse(text);
  return Number.isFinite(at) ? Math.max(0, at - now) : undefined;
}

export class GoogleApiError extends Error {
  readonly status: number;
  readonly reason: string | undefined;
  readonly isRateLimit: boolean;
  /** How long Google asked the caller to wait before trying again, in ms, when it said so. */
  readonly retryAfterMs: number | undefined;

  constructor(method: string, path: string, status: number, bodyText: string, retryAfter?: string | null) {
    super(`Google Calendar API ${method} ${path} returned ${status}: ${bodyText}`);
    this.name = "GoogleApiError";
    this.status = status;
    this.reason = errorReason(bodyText);
    const reason = (this.reason ?? "").toLowerCase();
    this.isRateLimit = status === 429 || (status === 403 && (reason.includes("ratelimit") || reason.includes("quotaexceeded")));
    this.retryAfterMs = parseRetryAfter(retryAfter);
  }
}
