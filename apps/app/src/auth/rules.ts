// Password and code rules of the account forms, and how the backend's errors
// become the kinds the screens put into words.
import { isAuthRetryableFetchError, isAuthWeakPasswordError } from "@supabase/supabase-js";

export const MIN_PASSWORD_LENGTH = 6;
export const RESEND_COOLDOWN_SECONDS = 60;

export type PasswordResetErrorKind = "network" | "rate-limited" | "weak-password" | "same-password" | "invalid-code" | "unknown" | "signin-failed";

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
  if (isAuthRetryableFetchError(error)) return new PasswordResetError("network", message);
  if (e.status === 429 || RATE_LIMIT_CODES.has(code) || lower.includes("for security purposes, you can only request this after")) {
    const wait = /\bafter (\d+) seconds?\b/i.exec(message);
    return new PasswordResetError("rate-limited", message, wait ? Number(wait[1]) : null);
  }
  if (code === "weak_password" || isAuthWeakPasswordError(error)) return new PasswordResetError("weak-password", message);
  if (code === "same_password") return new PasswordResetError("same-password", message);
  if (code === "otp_expired" || lower.includes("token has expired or is invalid")) return new PasswordResetError("invalid-code", message);
  return new PasswordResetError("unknown", message);
}
