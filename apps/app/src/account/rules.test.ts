import { describe, expect, it } from "vitest";

import { WrongCodeError, WrongPasswordError } from "@/auth";
import { AUTHORED_TABLES, SYNC_TABLES } from "@/sync";

import { AuthError, AuthRetryableFetchError, AuthApiError } from "@supabase/supabase-js";

import { toAuthServiceError, toResetError } from "@/auth/rules";

import { AUTH_FORM_TEXT, RESET_FORM_TEXT } from "./texts";
import {
  addressProblem,
  AUTHORED_ORDER,
  authFailureText,
  classifyDeleteError,
  cooldownLeft,
  DeleteRpcError,
  deviceSummary,
  resetErrorText,
  resolveReturnTo,
  validateAuthForm,
  validateResetForm,
} from "./rules";

describe("what a refused sign-in or sign-up tells the person", () => {
  const t = AUTH_FORM_TEXT.de;
  // the service's error → the form's text (German, so no English message slips through)
  it.each([
    ["a 500 whose body the client could not read", new AuthApiError("{}", 500, undefined), t.serviceUnavailable],
    ["a 503 from the gateway", new AuthRetryableFetchError("{}", 503), t.serviceUnavailable],
    ["no answer at all", new AuthRetryableFetchError("fetch failed", 0), t.network],
    ["wrong credentials by code", new AuthApiError("Invalid login credentials", 400, "invalid_credentials"), t.invalidCredentials],
    ["wrong credentials by message only", new AuthError("Invalid login credentials", 400), t.invalidCredentials],
    ["an unconfirmed address", new AuthApiError("Email not confirmed", 400, "email_not_confirmed"), t.emailNotConfirmed],
    ["an address taken", new AuthApiError("User already registered", 422, "user_already_exists"), t.alreadyRegistered],
    ["too many tries", new AuthApiError("Request rate limit reached", 429, "over_request_rate_limit"), t.rateLimited],
    ["an address the service refuses", new AuthApiError("Unable to validate email address: invalid format", 400, "validation_failed"), t.emailInvalid],
    ["anything else, in the service's own words", new AuthApiError("Signups not allowed for this instance", 422, "signup_disabled"), "Signups not allowed for this instance"],
  ])("%s", (_, error, text) => {
    expect(authFailureText(toAuthServiceError(error), t)).toBe(text);
  });

  it("every language has every text", () => {
    for (const table of Object.values(AUTH_FORM_TEXT)) for (const key of Object.keys(AUTH_FORM_TEXT.en)) expect(table[key as keyof typeof table]).toBeTruthy();
  });
});

describe("the sign-in and sign-up checks", () => {
  // mode, address, password, confirmation → the one problem reported
  it.each([
    ["signin", "  ", "abc", "", "emailRequired"],
    ["signup", "", "abc", "xyz", "emailRequired"],
    ["signin", "not-an-address", "abcdef", "", null],
    ["signup", "not-an-address", "abc", "xyz", "emailInvalid"],
    ["signin", "a@b.co", "abcde", "", "passwordShort"],
    ["signup", "a@example.com", "abcde", "abcde", "passwordShort"],
    ["signup", "a@example.com", "abcdef", "abcdeX", "passwordsMismatch"],
    ["signin", "a@example.com", "abcdef", "other", null],
    ["signup", "a@example.com", "abcdef", "abcdef", null],
    // A NUL or another control character is never part of an address, in either mode.
    ["signin", "a\u0000@example.com", "abcdef", "", "emailInvalid"],
    ["signup", "a@example.com\u0007", "abcdef", "abcdef", "emailInvalid"],
    ["signin", `${"a".repeat(242)}@example.com`, "abcdef", "", null],
    ["signin", `${"a".repeat(243)}@example.com`, "abcdef", "", "emailInvalid"],
    ["signin", "a@example.com", "p".repeat(256), "", null],
    ["signup", "a@example.com", "p".repeat(257), "p".repeat(257), "passwordLong"],
  ] as const)("%s with %j / %j / %j gives %s", (mode, email, password, confirmation, problem) => {
    expect(validateAuthForm(mode, email, password, confirmation)).toBe(problem);
  });
});

describe("what the password-reset form tells the person", () => {
  const t = RESET_FORM_TEXT.de;
  // the service's error → the form's text (German, so no English message slips through)
  it.each([
    ["a 503 from the gateway", new AuthRetryableFetchError("{}", 503), t.serviceUnavailable],
    ["a 500 from the service", new AuthApiError("Database error finding user", 500, "unexpected_failure"), t.serviceUnavailable],
    ["no answer at all", new AuthRetryableFetchError("fetch failed", 0), t.network],
    ["an expired code", new AuthApiError("Token has expired or is invalid", 403, "otp_expired"), t.invalidCode],
  ])("%s", (_, error, text) => {
    expect(resetErrorText(toResetError(error), t)).toBe(text);
  });

  // The address is checked as the sign-in form checks it, before anything is sent.
  it.each([
    ["  ", "emailRequired"],
    ["a\u0000@example.com", "emailInvalid"],
    ["a@example.com\u001b", "emailInvalid"],
    [`${"a".repeat(243)}@example.com`, "emailInvalid"],
    ["not-an-address", null],
    [" a@example.com ", null],
  ] as const)("the address %j gives %s", (email, problem) => {
    expect(addressProblem(email)).toBe(problem);
    if (problem) expect(t[problem]).toBe(AUTH_FORM_TEXT.de[problem]);
  });

  it("every language has every text", () => {
    for (const table of Object.values(RESET_FORM_TEXT)) for (const key of Object.keys(RESET_FORM_TEXT.en)) expect(table[key as keyof typeof table]).toBeTruthy();
  });
});

describe("the reset code step's checks", () => {
  it.each([
    ["12345", "abc", "xyz", "codeFormat"],
    ["12 34 5", "abcdef", "abcdef", "codeFormat"],
    ["12345678901", "abcdef", "abcdef", "codeFormat"],
    ["1234 5678", "abc", "abc", "passwordShort"],
    ["123456", "abcdef", "abcdeg", "passwordsMismatch"],
    ["123456", "abcdef", "abcdef", null],
    [" 1234567890 ", "abcdef", "abcdef", null],
  ] as const)("code %j with %j / %j gives %s", (code, password, confirmation, problem) => {
    expect(validateResetForm(code, password, confirmation)).toBe(problem);
  });

  it("counts a cooldown in whole seconds, rounded up, never below zero", () => {
    expect(cooldownLeft(60_000, 0)).toBe(60);
    expect(cooldownLeft(60_000, 59_001)).toBe(1);
    expect(cooldownLeft(60_000, 60_000)).toBe(0);
    expect(cooldownLeft(0, 5_000)).toBe(0);
  });
});

describe("resolveReturnTo", () => {
  it.each([
    ["/delete-account", "/delete-account"],
    ["/delete-account/", null],
    ["/settings", null],
    ["https://evil.example/delete-account", null],
    ["//evil.example", null],
    [null, null],
    [undefined, null],
    [["/delete-account"], null],
  ])("%j resolves to %j", (value, expected) => {
    expect(resolveReturnTo(value)).toBe(expected);
  });
});

describe("classifyDeleteError", () => {
  it.each([
    [new WrongPasswordError(), false, "wrong"],
    [new WrongPasswordError(), true, "gone"],
    [new WrongCodeError(), false, "wrong-code"],
    [new WrongCodeError(), true, "wrong-code"],
    [new DeleteRpcError("db down"), false, "failed"],
    [new Error("network"), true, "failed"],
    ["weird", false, "failed"],
  ])("%s after a failed call %s reads %s", (error, before, outcome) => {
    expect(classifyDeleteError(error, before)).toBe(outcome);
  });
});

describe("the first-sync choice's device summary", () => {
  const noun = (table: string, n: number) => (n === 1 ? table.slice(0, -1) : table);

  it("lists the authored tables in the order they travel", () => {
    expect(AUTHORED_ORDER).toEqual(SYNC_TABLES.map((t) => t.name).filter((name) => AUTHORED_TABLES.has(name)));
  });

  it("puts goals before tasks, leaves out empty and unauthored tables, and says nothing for none", () => {
    expect(deviceSummary({ tasks: 3, goals: 1, spheres: 6, settings: 1 }, noun, "nothing")).toBe("1 goal, 3 tasks");
    expect(deviceSummary({ tasks: 1 }, noun, "nothing")).toBe("1 task");
    expect(deviceSummary({ tasks: 0, profile: 1, quests: 4 }, noun, "nothing")).toBe("nothing");
  });
});
