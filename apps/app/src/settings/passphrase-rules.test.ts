import { describe, expect, it } from "vitest";

import { PassphraseAlreadyOnError, WrongPassphraseError } from "@/sync";

import { canSubmit, MIN_PASSPHRASE_LEN, passphraseFailureOf, reduceDialogPhase, validatePassphraseFields, type DialogAction, type DialogPhase } from "./passphrase-rules";

describe("validatePassphraseFields", () => {
  it("keeps the passphrase minimum equal to the export password minimum", () => {
    expect(MIN_PASSPHRASE_LEN).toBe(8);
  });

  it.each([
    ["enable", "", "", false, "too-short"],
    ["enable", "1234567", "1234567", true, "too-short"],
    ["enable", "12345678", "", true, "mismatch"],
    ["enable", "12345678", "1234567", true, "mismatch"],
    ["enable", "12345678", "12345678", false, "unacknowledged"],
    ["enable", "12345678", "12345678", true, null],
    // Nothing is trimmed: eight spaces are eight characters.
    ["enable", "        ", "        ", true, null],
    ["enable", "Äpfel-7!", "Äpfel-7!", true, null],
    ["unlock", "", "", false, "empty"],
    ["unlock", "x", "", false, null],
    ["disable", "", "whatever", true, "empty"],
    ["disable", " ", "", false, null],
  ] as const)("%s with %j / %j, ticked %s: %s", (mode, passphrase, confirmation, ack, reason) => {
    const result = validatePassphraseFields(mode, passphrase, confirmation, ack);
    expect(result).toEqual(reason === null ? { ok: true } : { ok: false, reason });
  });
});

describe("the dialog's phases", () => {
  const table: [DialogPhase, DialogAction, DialogPhase][] = [
    ["idle", "submit", "submitting"],
    ["error", "submit", "submitting"],
    ["submitting", "success", "idle"],
    ["submitting", "failure", "error"],
    ["error", "edit", "idle"],
    ["idle", "edit", "idle"],
    ["submitting", "edit", "submitting"],
  ];
  it.each(table)("%s by %s becomes %s", (phase, action, next) => {
    expect(reduceDialogPhase(phase, action)).toBe(next);
  });

  it("refuses a second submit only while one runs", () => {
    expect([canSubmit("idle"), canSubmit("error"), canSubmit("submitting")]).toEqual([true, true, false]);
  });
});

describe("why the dialog's operation failed", () => {
  it.each([
    ["the key wrap refused the passphrase", new WrongPassphraseError(), "wrong"],
    ["extra privacy turned on elsewhere", new PassphraseAlreadyOnError(), "already-on"],
    ["the page's fetch could not connect", new TypeError("Failed to fetch"), "network"],
    ["the backend client's wording of the same", new Error("TypeError: fetch failed"), "network"],
    ["the backend refused", new Error("permission denied for function switch_to_server"), "failed"],
    ["not signed in any more", new Error("not signed in"), "failed"],
  ])("%s: %s", (_, error, kind) => {
    expect(passphraseFailureOf(error)).toBe(kind);
  });
});
