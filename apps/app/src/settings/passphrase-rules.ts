// The passphrase dialog's field rules and phase machine. Lengths count the
// text exactly as typed: the key derivation normalises the passphrase itself.
import { MIN_EXPORT_PASSWORD_LEN, PassphraseAlreadyOnError, WrongPassphraseError } from "@/sync";

export const MIN_PASSPHRASE_LEN = MIN_EXPORT_PASSWORD_LEN;

export type PassphraseMode = "enable" | "unlock" | "disable";
export type PassphraseProblem = "empty" | "too-short" | "mismatch" | "unacknowledged";
export type FieldCheck = { ok: true } | { ok: false; reason: PassphraseProblem };

export function validatePassphraseFields(mode: PassphraseMode, passphrase: string, confirmation: string, acknowledged: boolean): FieldCheck {
  if (mode !== "enable") return passphrase !== "" ? { ok: true } : { ok: false, reason: "empty" };
  if (passphrase.length < MIN_PASSPHRASE_LEN) return { ok: false, reason: "too-short" };
  if (passphrase !== confirmation) return { ok: false, reason: "mismatch" };
  if (!acknowledged) return { ok: false, reason: "unacknowledged" };
  return { ok: true };
}

export type DialogPhase = "idle" | "submitting" | "error";
export type DialogAction = "submit" | "success" | "failure" | "edit";

export function canSubmit(phase: DialogPhase): boolean {
  return phase !== "submitting";
}

export function reduceDialogPhase(phase: DialogPhase, action: DialogAction): DialogPhase {
  switch (action) {
    case "submit":
      return "submitting";
    case "success":
      return "idle";
    case "failure":
      return "error";
    case "edit":
      return phase === "error" ? "idle" : phase;
  }
}

/** Why the dialog's operation failed, as far as the person can act on it. */
export type PassphraseFailure = "already-on" | "wrong" | "network" | "failed";

// What the page's fetch and the backend client say when a request never arrived.
const UNREACHABLE = /fetch failed|failed to fetch|networkerror|load failed|network request failed|could not connect/i;

export function passphraseFailureOf(error: unknown): PassphraseFailure {
  if (error instanceof PassphraseAlreadyOnError) return "already-on";
  if (error instanceof WrongPassphraseError) return "wrong";
  if (error instanceof TypeError || UNREACHABLE.test(error instanceof Error ? error.message : String(error))) return "network";
  return "failed";
}
