// The sync store's scheduling with fake timers: single flight, the order of
// push and pull, the quota pause, paused jobs and the triggers. The steps of
// a cycle are stand-ins here; they are tested through the backend stand-in.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import type { SyncContext } from "./context";
import { createSyncEngine, type SyncEngine, type SyncTriggers } from "./engine";

const log: string[] = [];

vi.mock("./keys", async (importOriginal) => ({
  ...(await importOriginal<typeof import("./keys")>()),
  ensureDek: vi.fn(async () => new Uint8Array(32)),
}));
vi.mock("./push", async (importOriginal) => ({
  ...(await importOriginal<typeof import("./push")>()),
  pushDirtyRows: vi.fn(async () => {
    log.push("push");
    return { accepted: 1 };
  }),
  sendSyncPing: vi.fn(),
}));
vi.mock("./pull", () => ({
  pullRemoteRows: vi.fn(async () => {
    log.push("pull");
    return { applied: 0, failed: 0, cursor: null };
  }),
  scrubOldTombstones: vi.fn(async () => 0),
}));
vi.mock("./state", () => ({
  getSyncUserId: vi.fn(async () => "u1"),
  guardedHydrate: vi.fn(async () => {
    log.push("hydrate");
  }),
  isHydrating: vi.fn(() => false),
  setReconciledOnce: vi.fn(async () => {}),
}));
vi.mock("./adopt", () => ({
  hasAuthoredLocalData: vi.fn(async () => false),
  applyAdoptChoice: vi.fn(async () => {
    log.push("choice start");
    await new Promise((r) => setTimeout(r, 1000));
    log.push("choice end");
  }),
  localRowCounts: vi.fn(),
  reassignLocalRows: vi.fn(),
  remoteRowCount: vi.fn(),
}));

const keys = await import("./keys");
const push = await import("./push");
const pull = await import("./pull");

let user: { id: string; email: string } | null;
let engine: SyncEngine;
let triggers: SyncTriggers & { user(id: string | null): void; store(): void; app(state: "active" | "background"): void };

function makeTriggers() {
  const listeners = { user: [] as ((id: string | null) => void)[], store: [] as (() => void)[], app: [] as ((s: "active" | "background") => void)[] };
  return {
    subscribeUser: (cb: (id: string | null) => void) => (listeners.user.push(cb), () => (listeners.user = [])),
    subscribeStore: (cb: () => void) => (listeners.store.push(cb), () => (listeners.store = [])),
    appState: () => "active" as const,
    subscribeAppState: (cb: (s: "active" | "background") => void) => (listeners.app.push(cb), () => (listeners.app = [])),
    user: (id: string | null) => listeners.user.forEach((cb) => cb(id)),
    store: () => listeners.store.forEach((cb) => cb()),
    app: (s: "active" | "background") => listeners.app.forEach((cb) => cb(s)),
  };
}

beforeEach(() => {
  vi.useFakeTimers();
  log.length = 0;
  vi.clearAllMocks();
  user = { id: "u1", email: "u1@example.test" };
  const ctx = { signedInUser: () => user, hydrating: false } as unknown as SyncContext;
  triggers = makeTriggers();
  engine = createSyncEngine(
    () => ctx,
    () => triggers,
  );
});

afterEach(() => {
  vi.useRealTimers();
});

const cycles = () => log.filter((l) => l === "pull").length;

describe("cycles", () => {
  it("run one at a time: a second call joins the first", async () => {
    const one = engine.syncNow();
    const two = engine.syncNow();
    expect(two).toBe(one);
    await one;
    expect(cycles()).toBe(1);
    expect(engine.useSyncStore.getState()).toMatchObject({ status: "idle", error: null });
  });

  it("pull before pushing in the first cycle for a user, push first afterwards", async () => {
    await engine.syncNow();
    await engine.syncNow();
    expect(log).toEqual(["pull", "hydrate", "push", "push", "pull"]);
    user = { id: "u2", email: "u2@example.test" };
    log.length = 0;
    await engine.syncNow();
    expect(log).toEqual(["pull", "hydrate", "push"]);
  });

  it("a first cycle whose pull fails to apply rows still pushes the device's changes, and the next is again first", async () => {
    vi.mocked(pull.pullRemoteRows).mockImplementationOnce(async () => (log.push("pull"), { applied: 0, failed: 2, cursor: null }));
    await engine.syncNow();
    expect(engine.useSyncStore.getState()).toMatchObject({ status: "error", error: "2 row(s) failed to apply during pull", lastSyncedAt: null });
    await engine.syncNow();
    expect(log).toEqual(["pull", "push", "pull", "hydrate", "push"]);
  });

  it("a quota refusal pauses pushes for ten minutes; pulls go on", async () => {
    await engine.syncNow();
    vi.mocked(push.pushDirtyRows).mockImplementationOnce(async () => {
      throw new push.SyncLimitError("rows");
    });
    await engine.syncNow();
    expect(engine.useSyncStore.getState().status).toBe("quota-exceeded");
    log.length = 0;
    await vi.advanceTimersByTimeAsync(599_000);
    await engine.syncNow();
    expect(log).toEqual(["pull"]);
    expect(engine.useSyncStore.getState().status).toBe("quota-exceeded");
    await vi.advanceTimersByTimeAsync(1_000);
    await engine.syncNow();
    expect(log).toEqual(["pull", "push", "pull"]);
    expect(engine.useSyncStore.getState().status).toBe("idle");
  });

  it("clearPushPause ends the pause at once", async () => {
    await engine.syncNow();
    vi.mocked(push.pushDirtyRows).mockImplementationOnce(async () => {
      throw new push.SyncLimitError("bytes");
    });
    await engine.syncNow();
    engine.clearPushPause();
    log.length = 0;
    await engine.syncNow();
    expect(log).toEqual(["push", "pull"]);
  });

  it.each([
    [new keys.PassphraseRequiredError(), "needs-passphrase", null],
    [new keys.PassphraseDowngradeError(), "needs-downgrade-confirm", null],
    [new keys.AdoptChoiceRequiredError(), "needs-adopt-choice", null],
    [new Error("backend down"), "error", "backend down"],
    ["plain text", "error", "plain text"],
  ])("a key failure %s becomes a status", async (failure, status, error) => {
    vi.mocked(keys.ensureDek).mockRejectedValueOnce(failure);
    await expect(engine.syncNow()).resolves.toBeUndefined();
    expect(engine.useSyncStore.getState()).toMatchObject({ status, error });
  });

  it("a stale-key refusal ends idle and keeps lastSyncedAt", async () => {
    await engine.syncNow();
    const last = engine.useSyncStore.getState().lastSyncedAt;
    await vi.advanceTimersByTimeAsync(5_000);
    vi.mocked(push.pushDirtyRows).mockRejectedValueOnce(new push.StaleKeyError());
    await engine.syncNow();
    expect(engine.useSyncStore.getState()).toMatchObject({ status: "idle", lastSyncedAt: last });
  });
});

describe("withSyncPaused", () => {
  it("holds cycles off, passes its failure on and releases", async () => {
    let release!: () => void;
    const job = engine.withSyncPaused(
      () =>
        new Promise<void>((_, reject) => {
          release = () => reject(new Error("job failed"));
        }),
    );
    await Promise.resolve();
    const joined = engine.syncNow();
    release();
    await expect(job).rejects.toThrow("job failed");
    await joined;
    expect(cycles()).toBe(0);
    expect(engine.busy()).toBe(false);
    await engine.syncNow();
    expect(cycles()).toBe(1);
  });

  it("waits for a running cycle before it starts", async () => {
    const cycle = engine.syncNow();
    const job = engine.withSyncPaused(async () => log.push("job"));
    await Promise.all([cycle, job]);
    expect(log.indexOf("job")).toBeGreaterThan(log.lastIndexOf("push"));
  });

  it("the first-sync choice runs with sync held off, so a timer's cycle cannot interleave", async () => {
    const stop = engine.startAutoSync();
    await vi.advanceTimersByTimeAsync(0);
    log.length = 0;
    const choice = engine.applyFirstSyncChoice("discard", "u1");
    await vi.advanceTimersByTimeAsync(0);
    triggers.store();
    await vi.advanceTimersByTimeAsync(900); // store-change timer pending, choice still running
    triggers.app("active"); // kick during the choice
    await vi.advanceTimersByTimeAsync(200);
    await choice;
    expect(log).toEqual(["choice start", "choice end"]);
    stop();
  });
});

describe("triggers", () => {
  it("edits every second for 20 s start one cycle 5 s after the last, besides the interval", async () => {
    const stop = engine.startAutoSync();
    await vi.advanceTimersByTimeAsync(0);
    expect(cycles()).toBe(1);
    for (let i = 0; i < 20; i++) {
      triggers.store();
      await vi.advanceTimersByTimeAsync(1_000);
    }
    expect(cycles()).toBe(2); // the 15 s interval
    await vi.advanceTimersByTimeAsync(3_999);
    expect(cycles()).toBe(2);
    await vi.advanceTimersByTimeAsync(1);
    expect(cycles()).toBe(3);
    stop();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(cycles()).toBe(3);
  });

  it("going to the background during a cycle runs exactly one more after it", async () => {
    let finish!: () => void;
    vi.mocked(pull.pullRemoteRows).mockImplementationOnce(
      () =>
        new Promise((resolve) => {
          log.push("pull");
          finish = () => resolve({ applied: 0, failed: 0, cursor: null });
        }),
    );
    const stop = engine.startAutoSync();
    await vi.advanceTimersByTimeAsync(0);
    triggers.app("background");
    finish();
    await vi.advanceTimersByTimeAsync(0);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(cycles()).toBe(2);
    stop();
  });

  it("a change of user sets idle and starts a cycle; signing out clears the first-cycle marker", async () => {
    const stop = engine.startAutoSync();
    await vi.advanceTimersByTimeAsync(0);
    engine.useSyncStore.setState({ status: "error", error: "x" });
    user = null;
    triggers.user(null);
    expect(engine.useSyncStore.getState()).toMatchObject({ status: "idle", error: null });
    await engine.syncNow();
    user = { id: "u1", email: "u1@example.test" };
    log.length = 0;
    triggers.user("u1");
    await vi.advanceTimersByTimeAsync(0);
    expect(log).toEqual(["pull", "hydrate", "push"]);
    stop();
  });
});
