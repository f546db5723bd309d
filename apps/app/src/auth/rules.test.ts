import { AuthApiError, AuthRetryableFetchError, AuthWeakPasswordError } from "@supabase/supabase-js";
import { describe, expect, it } from "vitest";

import { checkNewPassword, isPlausibleResetCode, normalizeResetCode, PasswordResetError, toResetError } from "@/auth/rules";

describe("toResetError", () => {
  const table: [string, unknown, string, number | null][] = [
    // case, backend error, kind, retryAfterSeconds
    ["network failure", new AuthRetryableFetchError("Failed to fetch", 0), "network", null],
    ["wait named in the message", new AuthApiError("For security purposes, you can only request this after 42 seconds.", 429, "over_email_send_rate_limit"), "rate-limited", 42],
    ["bare 429", new AuthApiError("Too many requests", 429, undefined), "rate-limited", null],
    ["rate-limit code without 429", new AuthApiError("email rate limit exceeded", 400, "over_email_send_rate_limit"), "rate-limited", null],
    ["message alone, one second", { message: "for security purposes, you can only request this after 1 second" }, "rate-limited", 1],
    ["weak password code", new AuthApiError("Password should be at least 6 characters.", 422, "weak_password"), "weak-password", null],
    ["weak password class", new AuthWeakPasswordError("too weak", 422, ["length"]), "weak-password", null],
    ["same password", new AuthApiError("New password should be different from the old password.", 422, "same_password"), "same-password", null],
    ["expired code", new AuthApiError("Token has expired or is invalid", 403, "otp_expired"), "invalid-code", null],
    ["expired code by message", { message: "TOKEN HAS EXPIRED OR IS INVALID", status: 403 }, "invalid-code", null],
    ["the gateway answering 503", new AuthRetryableFetchError("{}", 503), "unavailable", null],
    ["the service failing inside", new AuthApiError("Database error", 500, "unexpected_failure"), "unavailable", null],
    ["anything else", new AuthApiError("Signups not allowed for otp", 422, "otp_disabled"), "unknown", null],
  ];
  it.each(table)("%s", (_case, error, kind, retry) => {
    const mapped = toResetError(error);
    expect(mapped).toBeInstanceOf(PasswordResetError);
    expect(mapped.name).toBe("PasswordResetError");
    expect(mapped.kind).toBe(kind);
    expect(mapped.retryAfterSeconds).toBe(retry);
    expect(mapped.message).toBe((error as { message: string }).message);
  });
});

describe("code and password rules", () => {
  it.each([
    [" 123 456 ", true],
    ["12345678", true],
    ["1234567890", true],
    ["12345", false],
    ["12345678901", false],
    ["12a456", false],
    ["", false],
  ])("code %j is plausible after normalising: %s", (typed, plausible) => {
    expect(isPlausibleResetCode(normalizeResetCode(typed))).toBe(plausible);
  });

  it.each([
    ["abcde", "other", "short"],
    ["abcdef", "abcdeg", "mismatch"],
    ["abcdef", "abcdef", null],
    ["ab😀de", "ab😀de", null], // six UTF-16 code units
  ] as const)("checkNewPassword(%j, %j) is %s", (password, confirmation, result) => {
    expect(checkNewPassword(password, confirmation)).toBe(result);
  });
});
