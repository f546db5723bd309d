import { describe, expect, it } from "vitest";

import type { SyncStatus } from "@/sync";

import { createWrapMethodReader, forUser, lastSyncedLine, sectionRows, type WrapMethod } from "./sync-section-rules";

describe("the sync section by status", () => {
  // status → sync-now button, status row, privacy row (method known), reset and delete rows
  it.each([
    ["idle", true, null, true, true],
    ["syncing", true, null, true, true],
    ["error", true, null, true, true],
    ["needs-adopt-choice", false, "adopt", false, false],
    ["needs-passphrase", false, "passphrase", false, true],
    ["needs-downgrade-confirm", false, "downgrade", false, true],
    ["quota-exceeded", true, "quota", true, true],
    ["reset-incomplete", false, "reset-incomplete", true, true],
  ] as const)("%s", (status, button, row, privacy, rest) => {
    expect(sectionRows(status as SyncStatus, "server")).toEqual({ syncButton: button, statusRow: row, privacy, resetAndDelete: rest });
  });

  it("shows the privacy switch only once the wrap method is known and exists", () => {
    expect(sectionRows("idle", undefined).privacy).toBe(false);
    expect(sectionRows("idle", null).privacy).toBe(false);
    expect(sectionRows("idle", "passphrase").privacy).toBe(true);
  });
});

describe("the last-synced line", () => {
  const now = Date.parse("2026-03-02T12:00:00.000Z");
  const ago = (ms: number) => new Date(now - ms).toISOString();
  it.each([
    [null, "idle", "Not synced yet"],
    [null, "error", "Not synced yet · having trouble reaching the server"],
    [ago(59_000), "idle", "Last synced just now"],
    [ago(61 * 60_000), "idle", "Last synced 1 hour ago"],
    [ago(3 * 86_400_000), "error", "Last synced 3 days ago · having trouble reaching the server"],
  ] as const)("%s in %s", (at, status, line) => {
    expect(lastSyncedLine(at, status, "en", now)).toBe(line);
  });
});

describe("records made for one account", () => {
  it("count only while that account is signed in", () => {
    const record = { userId: "a", value: "passphrase" as WrapMethod };
    expect(forUser(record, "a")).toBe("passphrase");
    expect(forUser(record, "b")).toBeUndefined();
    expect(forUser(record, null)).toBeUndefined();
    expect(forUser(null, "a")).toBeUndefined();
  });

  it("drop a wrap-method answer that arrives after the user changed", async () => {
    const answers: ((m: WrapMethod) => void)[] = [];
    const published: { userId: string; value: WrapMethod }[] = [];
    const reader = createWrapMethodReader(
      () => new Promise<WrapMethod>((resolve) => answers.push(resolve)),
      (r) => published.push(r),
    );
    reader.userChanged({ id: "a" });
    reader.userChanged({ id: "b" });
    answers[1]("server");
    answers[0]("passphrase");
    await Promise.resolve();
    await Promise.resolve();
    expect(published).toEqual([{ userId: "b", value: "server" }]);

    reader.userChanged(null);
    reader.userChanged({ id: "c" });
    reader.dispose();
    answers[2]("passphrase");
    await Promise.resolve();
    expect(published).toHaveLength(1);
  });

  it("leave the method unknown when the read fails", async () => {
    const published: unknown[] = [];
    const reader = createWrapMethodReader(
      () => Promise.reject(new Error("offline")),
      (r) => published.push(r),
    );
    reader.userChanged({ id: "a" });
    await new Promise((r) => setTimeout(r, 0));
    expect(published).toEqual([]);
  });
});
