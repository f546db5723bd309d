import { describe, expect, it } from "vitest";

import { dbErrorReason, errorDetail, WebStorageUnavailableError } from "@/db/errors";

describe("errorDetail", () => {
  it.each([
    ["a plain string", "disk full", "disk full"],
    ["a statement error with its parameter dump", new Error("Failed query: insert into x values (?)\nparams: secret-token"), "Failed query: insert into x values (?)"],
    ["white space around the text", new Error("  boom \n"), "boom"],
    ["a long message", new Error("x".repeat(400)), "x".repeat(300)],
  ])("%s", (_name, error, expected) => {
    expect(errorDetail(error)).toBe(expected);
  });

  it("keeps the cause and makes room for it", () => {
    const error = new Error("m".repeat(400), { cause: "c".repeat(20) });
    const detail = errorDetail(error);
    expect(detail).toBe(`${"m".repeat(279)}\n${"c".repeat(20)}`);
    expect(detail).toHaveLength(300);
  });

  it("cuts the parameter dump from the cause as well", () => {
    const error = new Error("Failed query: update t set a = ?\nparams: hunter2", {
      cause: new Error("constraint failed\nparams: hunter2"),
    });
    expect(errorDetail(error)).toBe("Failed query: update t set a = ?\nconstraint failed");
  });

  it("shows the cause alone when it fills the room", () => {
    expect(errorDetail(new Error("main", { cause: "c".repeat(320) }))).toBe("c".repeat(300));
  });
});

it("WebStorageUnavailableError names itself and its reason", () => {
  const error = new WebStorageUnavailableError("open-in-another-tab");
  expect(error).toBeInstanceOf(Error);
  expect(error.name).toBe("WebStorageUnavailableError");
  expect(error.reason).toBe("open-in-another-tab");
  expect(error.message).toBe("local database unavailable: open-in-another-tab");
});

describe("dbErrorReason", () => {
  const quota = new Error("The operation failed because the quota was exceeded.");
  quota.name = "QuotaExceededError";
  it.each([
    ["the shell refusing a write-protected file", "database cannot be written: the file /home/a/morvanith.db is write-protected", "read-only"],
    ["the shell refusing a write-protected folder", "database cannot be written: the folder /home/a is write-protected", "read-only"],
    ["SQLite's full disk", new Error("database or disk is full"), "storage-full"],
    ["the browser's used-up quota", quota, "storage-full"],
    ["a web-storage reason", new WebStorageUnavailableError("private-window"), "private-window"],
    ["anything else", "failed to open encrypted database (wrong key or corrupt file): file is not a database", "unknown"],
  ])("%s", (_name, error, expected) => {
    expect(dbErrorReason(error)).toBe(expected);
  });
});
