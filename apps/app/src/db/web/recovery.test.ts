import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import {
  autoRetries,
  clearAutoRetries,
  countAutoRetry,
  dbRecovery,
  holdDbLock,
  isOpenInAnotherTabError,
  isUnreadableDatabaseError,
  requestPersistentStorage,
  requestStartFresh,
  resetPersistenceForTests,
  storagePersistence,
  retryWhenFree,
  takeStartFreshRequest,
  webStorageUnavailableReason,
} from "@/db/web/recovery";

const g = globalThis as unknown as Record<string, unknown>;

function fakeSessionStorage(opts: { broken?: boolean } = {}) {
  const map = new Map<string, string>();
  g.sessionStorage = {
    getItem: (k: string) => {
      if (opts.broken) throw new Error("SecurityError");
      return map.get(k) ?? null;
    },
    setItem: (k: string, v: string) => {
      if (opts.broken) throw new Error("SecurityError");
      map.set(k, v);
    },
    removeItem: (k: string) => void map.delete(k),
  };
  return map;
}

afterEach(() => {
  delete g.sessionStorage;
  vi.unstubAllGlobals();
});

describe("recovery choice", () => {
  it.each([
    // reason, enabled, retries → waitForOtherTab, tryAgain, startFresh
    ["open-in-another-tab", true, 0, true, true, false],
    ["open-in-another-tab", true, 2, true, true, false],
    ["open-in-another-tab", true, 3, false, true, false],
    ["database-unreadable", true, 0, false, false, true],
    ["private-window", true, 0, false, true, false],
    ["insecure-origin", true, 0, false, true, false],
    ["unsupported-browser", true, 0, false, true, false],
    ["unknown", true, 0, false, true, false],
    ["open-in-another-tab", false, 0, false, false, false],
    ["database-unreadable", false, 0, false, false, false],
  ] as const)("%s (enabled %s, %i retries)", (reason, enabled, retries, waitForOtherTab, tryAgain, startFresh) => {
    expect(dbRecovery(reason, enabled, retries)).toEqual({ waitForOtherTab, tryAgain, startFresh });
  });
});

describe("start-fresh request", () => {
  beforeEach(() => void fakeSessionStorage());

  it.each([
    ["made just now", 1_000_000, 1_000_000, true],
    ["29,999 ms old", 1_000_000, 1_029_999, true],
    ["30,000 ms old", 1_000_000, 1_030_000, false],
    ["from the future", 1_000_500, 1_000_000, false],
  ])("%s", (_label, madeAt, now, taken) => {
    requestStartFresh(madeAt);
    expect(takeStartFreshRequest(now)).toBe(taken);
    // Consumed either way: a second open never starts fresh again.
    expect(takeStartFreshRequest(now)).toBe(false);
  });

  it("a stored value that is not a time is discarded", () => {
    (g.sessionStorage as Storage).setItem("morvanith-db-start-fresh", "soon");
    expect(takeStartFreshRequest(1_000)).toBe(false);
  });
});

describe("automatic retries", () => {
  it("count up until cleared", () => {
    fakeSessionStorage();
    expect(autoRetries()).toBe(0);
    expect(countAutoRetry()).toBe(true);
    expect(countAutoRetry()).toBe(true);
    expect(autoRetries()).toBe(2);
    clearAutoRetries();
    expect(autoRetries()).toBe(0);
  });

  it("without working session storage nothing counts, so nothing reloads and nothing starts fresh", () => {
    fakeSessionStorage({ broken: true });
    expect(autoRetries()).toBe(0);
    expect(countAutoRetry()).toBe(false);
    requestStartFresh(5);
    expect(takeStartFreshRequest(6)).toBe(false);
  });

  it("reload a second after the other tab lets go, and not after a cancel", async () => {
    vi.useFakeTimers();
    fakeSessionStorage();
    let release!: () => void;
    const freed = new Promise<void>((r) => (release = r));
    vi.stubGlobal("navigator", { locks: { request: (_n: string, _o: unknown, grant: (l: unknown) => unknown) => freed.then(() => grant({})) } });
    const reload = vi.fn();
    retryWhenFree(reload);
    const cancelled = vi.fn();
    const cancel = retryWhenFree(cancelled);
    await vi.advanceTimersByTimeAsync(5_000);
    expect(reload).not.toHaveBeenCalled();
    release();
    cancel();
    await vi.advanceTimersByTimeAsync(999);
    expect(reload).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(reload).toHaveBeenCalledTimes(1);
    expect(cancelled).not.toHaveBeenCalled();
    expect(autoRetries()).toBe(1);
    vi.useRealTimers();
  });
});

describe("error recognition", () => {
  it.each([
    [new DOMException("Access Handles cannot be created if there is another open Access Handle", "NoModificationAllowedError"), true, false],
    [{ name: "InvalidStateError", message: "the file is locked" }, true, false],
    ["NoModificationAllowedError: taken", true, false],
    [new Error("SQLITE_NOTADB: sqlite3 result code 26: file is not a database"), false, true],
    [new Error("SQLITE_CORRUPT: sqlite3 result code 11: database disk image is malformed"), false, true],
    [new Error("Error code 26: file is not a database"), false, true],
    [new Error("SQLITE_ERROR: sqlite3 result code 1: no such table: tasks"), false, false],
    [new Error("result code 110"), false, false],
    [new Error("Error code 2611"), false, false],
  ])("%s", (error, anotherTab, unreadable) => {
    expect(isOpenInAnotherTabError(error)).toBe(anotherTab);
    expect(isUnreadableDatabaseError(error)).toBe(unreadable);
  });
});

describe("storage checks", () => {
  it.each([
    ["offers the file system", { storage: { getDirectory: () => null } }, true, null],
    ["hides it from an insecure page", { storage: {} }, false, "insecure-origin"],
    ["has none in a secure context", { storage: {} }, true, "unsupported-browser"],
    ["has no storage manager at all", {}, true, "unsupported-browser"],
  ])("a browser that %s", (_label, nav, secure, reason) => {
    vi.stubGlobal("navigator", nav);
    vi.stubGlobal("isSecureContext", secure);
    expect(webStorageUnavailableReason()).toBe(reason);
  });

  it("the tab lock: held, taken by another tab, or not to be had", async () => {
    const grantWith = (lock: unknown) => ({ request: (_n: string, _o: unknown, grant: (l: unknown) => unknown) => (grant(lock), Promise.resolve()) });
    vi.stubGlobal("navigator", { locks: grantWith(null) });
    expect(await holdDbLock()).toBe(false);
    vi.stubGlobal("navigator", { locks: { request: () => Promise.reject(new Error("SecurityError")) } });
    expect(await holdDbLock()).toBe(true);
    vi.stubGlobal("navigator", {});
    expect(await holdDbLock()).toBe(true);
    vi.stubGlobal("navigator", { locks: grantWith({ name: "morvanith-db" }) });
    expect(await holdDbLock()).toBe(true);
  });
});

describe("requestPersistentStorage", () => {
  afterEach(() => resetPersistenceForTests());

  it.each([
    ["already persistent: true, without asking", { persisted: async () => true, persist: async () => false }, true, 0],
    ["granted: true", { persisted: async () => false, persist: async () => true }, true, 1],
    ["refused (a private window, a temporary origin): false", { persisted: async () => false, persist: async () => false }, false, 1],
    ["the browser fails to answer: unknown", { persisted: async () => false, persist: async () => Promise.reject(new Error("nope")) }, null, 1],
  ])("%s", async (_name, manager, answer, asks) => {
    let asked = 0;
    const storage = { persisted: manager.persisted, persist: () => (asked++, manager.persist()) };
    expect(storagePersistence()).toBeNull();
    await expect(requestPersistentStorage(storage)).resolves.toBe(answer);
    // Once per page: a second request and the notice read the same answer.
    await expect(requestPersistentStorage(storage)).resolves.toBe(answer);
    await expect(storagePersistence()).resolves.toBe(answer);
    expect(asked).toBe(asks);
  });

  it("a browser without the storage manager cannot say", async () => {
    await expect(requestPersistentStorage(undefined)).resolves.toBeNull();
  });
});
