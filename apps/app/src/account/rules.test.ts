import { describe, expect, it } from "vitest";

import { WrongCodeError, WrongPasswordError } from "@/auth";
import { AUTHORED_TABLES, SYNC_TABLES } from "@/sync";

import { AUTHORED_ORDER, classifyDeleteError, cooldownLeft, DeleteRpcError, deviceSummary, resolveReturnTo, validateAuthForm, validateResetForm } from "./rules";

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
  ] as const)("%s with %j / %j / %j gives %s", (mode, email, password, confirmation, problem) => {
    expect(validateAuthForm(mode, email, password, confirmation)).toBe(problem);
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
