// The account forms' checks, in the order the user is told about them, and
// the rules of the account screens: where a finished sign-in may return to
// and what a failed deletion means.
import {
  type AuthServiceError,
  isPlausibleEmail,
  isPlausibleResetCode,
  MAX_EMAIL_LENGTH,
  MAX_PASSWORD_LENGTH,
  MIN_PASSWORD_LENGTH,
  normalizeResetCode,
  PasswordResetError,
  WrongCodeError,
  WrongPasswordError,
} from "@/auth";

import type { AuthFormText, ResetFormText } from "./texts";

export type AuthMode = "signin" | "signup";
export type AuthFormProblem = "emailRequired" | "emailInvalid" | "passwordShort" | "passwordLong" | "passwordsMismatch";

// Control characters (NUL among them) are never part of an address; sent on,
// they come back as the database's own complaint.
const CONTROL = /[\u0000-\u001f\u007f]/;

/** What every form that sends an address checks first: one is given, and no mailbox could refuse it outright. */
export function addressProblem(email: string): "emailRequired" | "emailInvalid" | null {
  if (email.trim() === "") return "emailRequired";
  if (CONTROL.test(email) || email.trim().length > MAX_EMAIL_LENGTH) return "emailInvalid";
  return null;
}

/** The first problem of the sign-in or sign-up fields, or null. Only sign-up checks the address's shape. */
export function validateAuthForm(mode: AuthMode, email: string, password: string, confirmation: string): AuthFormProblem | null {
  const address = addressProblem(email);
  if (address) return address;
  if (mode === "signup" && !isPlausibleEmail(email)) return "emailInvalid";
  if (password.length < MIN_PASSWORD_LENGTH) return "passwordShort";
  if (password.length > MAX_PASSWORD_LENGTH) return "passwordLong";
  if (mode === "signup" && password !== confirmation) return "passwordsMismatch";
  return null;
}

/** The form's own wording of a refused sign-in or sign-up; the service's message only when it has no other. */
export function authFailureText(
  failure: AuthServiceError,
  t: Pick<AuthFormText, "serviceUnavailable" | "network" | "invalidCredentials" | "emailNotConfirmed" | "alreadyRegistered" | "weakPassword" | "rateLimited" | "emailInvalid">,
): string {
  switch (failure.kind) {
    case "unavailable":
      return t.serviceUnavailable;
    case "network":
      return t.network;
    case "invalid-credentials":
      return t.invalidCredentials;
    case "email-not-confirmed":
      return t.emailNotConfirmed;
    case "already-registered":
      return t.alreadyRegistered;
    case "weak-password":
      return t.weakPassword;
    case "rate-limited":
      return t.rateLimited;
    case "invalid-email":
      return t.emailInvalid;
    case "unknown":
      return failure.message;
  }
}

/** The reset form's wording of a failure; the service's message only when it has no other. */
export function resetErrorText(failure: unknown, t: ResetFormText): string {
  if (failure instanceof PasswordResetError) {
    switch (failure.kind) {
      case "invalid-code":
        return t.invalidCode;
      case "rate-limited":
        return t.rateLimited(failure.retryAfterSeconds);
      case "network":
        return t.network;
      case "unavailable":
        return t.serviceUnavailable;
      case "weak-password":
        return t.weakPassword;
      case "same-password":
        return t.samePassword;
      case "signin-failed":
        return t.signInFailed;
      default:
        return failure.message;
    }
  }
  return failure instanceof Error ? failure.message : String(failure);
}

export type ResetFormProblem = "codeFormat" | "passwordShort" | "passwordsMismatch";

/** The first problem of the reset form's code step: the code's shape comes before the passwords. */
export function validateResetForm(code: string, password: string, confirmation: string): ResetFormProblem | null {
  if (!isPlausibleResetCode(normalizeResetCode(code))) return "codeFormat";
  if (password.length < MIN_PASSWORD_LENGTH) return "passwordShort";
  if (password !== confirmation) return "passwordsMismatch";
  return null;
}

/** Seconds left of a cooldown ending at `endsAt`, rounded up, never below 0. */
export function cooldownLeft(endsAt: number, now: number): number {
  return Math.max(0, Math.ceil((endsAt - now) / 1000));
}

export const DELETE_ACCOUNT_PATH = "/delete-account";

/** The one page a sign-in on the account screen may go back to; anything else is none. */
export function resolveReturnTo(value: unknown): typeof DELETE_ACCOUNT_PATH | null {
  return value === DELETE_ACCOUNT_PATH ? DELETE_ACCOUNT_PATH : null;
}

export class DeleteRpcError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "DeleteRpcError";
  }
}

export type DeleteOutcome = "wrong" | "wrong-code" | "gone" | "failed";

/**
 * A deletion whose server call failed after the account was already removed
 * leaves a password that no longer signs in: after such a failure a wrong
 * password most likely means the account is gone.
 */
export function classifyDeleteError(error: unknown, rpcFailedBefore: boolean): DeleteOutcome {
  if (error instanceof WrongPasswordError) return rpcFailedBefore ? "gone" : "wrong";
  if (error instanceof WrongCodeError) return "wrong-code";
  return "failed";
}

/** A code proof counts once it has 6 to 10 digits; white space is ignored. */
export function codeProof(text: string): { code: string } | null {
  return isPlausibleResetCode(normalizeResetCode(text)) ? { code: text } : null;
}

/** The avatar's letter: the address's first letter in upper case, "?" for none. */
export function avatarLetter(email: string): string {
  const first = [...email.trim()][0];
  return first ? first.toLocaleUpperCase() : "?";
}

/** The authored tables in the order the synced tables travel, which is the order the device summary lists them. */
export const AUTHORED_ORDER = ["goals", "plans", "stages", "tasks", "habits", "rewards", "blocks", "routines"] as const;

/**
 * "1 goal, 3 tasks": every authored table with live rows, in travel order,
 * each count with its noun in the form for that count; `nothing` when none.
 */
export function deviceSummary(counts: Readonly<Record<string, number>>, nounFor: (table: (typeof AUTHORED_ORDER)[number], n: number) => string, nothing: string): string {
  const parts = AUTHORED_ORDER.filter((t) => (counts[t] ?? 0) > 0).map((t) => `${counts[t]} ${nounFor(t, counts[t])}`);
  return parts.length ? parts.join(", ") : nothing;
}
