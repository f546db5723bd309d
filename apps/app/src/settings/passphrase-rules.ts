// The passphrase dialog's field rules and phase machine. Lengths count the
// text exactly as typed: the key derivation normalises the passphrase itself.
import { MIN_EXPORT_PASSWORD_LEN } from "@/sync";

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
