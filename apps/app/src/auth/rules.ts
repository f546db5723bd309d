// Password and code rules of the account forms, and how the backend's errors
// become the kinds the screens put into words.
import { isAuthRetryableFetchError, isAuthWeakPasswordError } from "@supabase/supabase-js";

export const MIN_PASSWORD_LENGTH = 6;
/** Longest address a mailbox can have (RFC 5321's path limit less its brackets). */
export const MAX_EMAIL_LENGTH = 254;
/** Longest password the forms take; far beyond any a person types, short of what strains the service. */
export const MAX_PASSWORD_LENGTH = 256;
export const RESEND_COOLDOWN_SECONDS = 60;

export type PasswordResetErrorKind = "network" | "unavailable" | "rate-limited" | "weak-password" | "same-password" | "invalid-code" | "unknown" | "signin-failed";

export class PasswordResetError extends Error {
  readonly kind: PasswordResetErrorKind;
  readonly retryAfterSeconds: number | null;
  constructor(kind: PasswordResetErrorKind, message: string, retryAfterSeconds: number | null = null) {
    super(message);
    this.name = "PasswordResetError";
    this.kind = kind;
    this.retryAfterSeconds = retryAfterSeconds;
  }
}

/** "short" before "mismatch": a short password is reported even when the two differ. */
export function checkNewPassword(password: string, confirmation: string): "short" | "mismatch" | null {
  if (password.length < MIN_PASSWORD_LENGTH) return "short";
  if (password !== confirmation) return "mismatch";
  return null;
}

export function normalizeResetCode(text: string): string {
  return text.replace(/\s+/g, "");
}

export function isPlausibleResetCode(text: string): boolean {
  return /^[0-9]{6,10}$/.test(text);
}

interface BackendErrorShape {
  message?: unknown;
  status?: unknown;
  code?: unknown;
}

const RATE_LIMIT_CODES = new Set(["over_request_rate_limit", "over_email_send_rate_limit"]);

export function toResetError(error: unknown): PasswordResetError {
  const e = (error ?? {}) as BackendErrorShape;
  const message = typeof e.message === "string" ? e.message : String(error);
  const code = typeof e.code === "string" ? e.code : "";
  const lower = message.toLowerCase();
  const status = typeof e.status === "number" ? e.status : null;
  // As for sign-in: no answer at all is the connection; a gateway's 502, 503
  // or 504, or the service failing inside (any 5xx), is the service.
  if (isAuthRetryableFetchError(error) && (status === null || status === 0)) return new PasswordResetError("network", message);
  if ((status !== null && status >= 500) || isAuthRetryableFetchError(error)) return new PasswordResetError("unavailable", message);
  if (e.status === 429 || RATE_LIMIT_CODES.has(code) || lower.includes("for security purposes, you can only request this after")) {
    const wait = /\bafter (\d+) seconds?\b/i.exec(message);
    return new PasswordResetError("rate-limited", message, wait ? Number(wait[1]) : null);
  }
  if (code === "weak_password" || isAuthWeakPasswordError(error)) return new PasswordResetError("weak-password", message);
  if (code === "same_password") return new PasswordResetError("same-password", message);
  if (code === "otp_expired" || lower.includes("token has expired or is invalid")) return new PasswordResetError("invalid-code", message);
  return new PasswordResetError("unknown", message);
}

/** What a failed sign-in or sign-up means to the person at the form. */
export type AuthFailureKind =
  "network" | "unavailable" | "invalid-credentials" | "email-not-confirmed" | "already-registered" | "weak-password" | "rate-limited" | "invalid-email" | "unknown";

/** A refused sign-in or sign-up; the message is the service's own, the kind is what the form words. */
export class AuthServiceError extends Error {
  readonly kind: AuthFailureKind;
  readonly status: number | null;
  constructor(kind: AuthFailureKind, message: string, status: number | null = null) {
    super(message);
    this.name = "AuthServiceError";
    this.kind = kind;
    this.status = status;
  }
}

const UNREADABLE_MESSAGE = /^\s*(\{\s*\}|\[\s*\]|null|undefined)?\s*$/;

export function toAuthServiceError(error: unknown): AuthServiceError {
  const e = (error ?? {}) as BackendErrorShape;
  const raw = typeof e.message === "string" ? e.message : "";
  const code = typeof e.code === "string" ? e.code : "";
  const status = typeof e.status === "number" ? e.status : null;
  const lower = raw.toLowerCase();
  const kind = ((): AuthFailureKind => {
    // The client's retryable failure covers both a request that never arrived
    // (no status) and the gateway answering 502, 503 or 504.
    if (isAuthRetryableFetchError(error) && (status === null || status === 0)) return "network";
    if ((status !== null && status >= 500) || isAuthRetryableFetchError(error)) return "unavailable";
    if (status === 429 || RATE_LIMIT_CODES.has(code) || lower.includes("for security purposes, you can only request this after")) return "rate-limited";
    if (code === "invalid_credentials" || lower.includes("invalid login credentials")) return "invalid-credentials";
    if (code === "email_not_confirmed" || lower.includes("email not confirmed")) return "email-not-confirmed";
    if (code === "user_already_exists" || code === "email_exists" || lower.includes("already registered")) return "already-registered";
    if (code === "weak_password" || isAuthWeakPasswordError(error)) return "weak-password";
    if (code === "email_address_invalid" || code === "validation_failed") return "invalid-email";
    // A body the client could not read says nothing the user can act on.
    if (UNREADABLE_MESSAGE.test(raw)) return "unavailable";
    return "unknown";
  })();
  return new AuthServiceError(kind, raw || String(error), status);
}
