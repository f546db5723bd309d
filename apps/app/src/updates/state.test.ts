// The update flow against a scripted platform: each adapter call waits for
// the test to settle it, so answers can arrive late, twice or never.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { startUpdateChecks } from "./checks";
import { createDesktopAdapter, progressTracker, type UpdaterBindings } from "./desktop-adapter";
import { unavailableLabel } from "./presentation";
import { CHECK_INTERVAL_MS, isNewerVersion, setUpdateAdapter, UpdatesUnavailableError, useUpdateStore, type InstallResult, type UpdateAdapter } from "./state";

type Deferred<T> = { promise: Promise<T>; resolve: (v: T) => void; reject: (e: unknown) => void };
function deferred<T>(): Deferred<T> {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

/** An adapter whose every call is held until the test answers it. */
function scripted() {
  const calls = {
    check: [] as Deferred<{ version: string } | null>[],
    download: [] as { d: Deferred<void>; onProgress: (f: number | null) => void }[],
    install: [] as { d: Deferred<InstallResult>; options: { openSettings: boolean } }[],
    restart: [] as Deferred<void>[],
  };
  const adapter: UpdateAdapter = {
    check: () => {
      const d = deferred<{ version: string } | null>();
      calls.check.push(d);
      return d.promise;
    },
    download: (onProgress) => {
      const d = deferred<void>();
      calls.download.push({ d, onProgress });
      return d.promise;
    },
    install: (options) => {
      const d = deferred<InstallResult>();
      calls.install.push({ d, options });
      return d.promise;
    },
    restart: () => {
      const d = deferred<void>();
      calls.restart.push(d);
      return d.promise;
    },
  };
  return { adapter, calls };
}

const flush = () => new Promise((r) => setTimeout(r, 0));
const store = () => useUpdateStore.getState();

let platform: ReturnType<typeof scripted>;
beforeEach(() => {
  vi.spyOn(console, "warn").mockImplementation(() => {});
  platform = scripted();
  setUpdateAdapter(platform.adapter);
});
afterEach(() => {
  setUpdateAdapter(null);
  vi.useRealTimers();
  vi.restoreAllMocks();
});

/** Checks and finds `version`. */
async function found(version: string, manual = true) {
  const done = store().check({ manual });
  platform.calls.check.at(-1)!.resolve({ version });
  await done;
}

describe("checking", () => {
  it("finds a release, finds none, and drops answers that arrive after the flow moved on", async () => {
    await found("0.1.7");
    expect(store()).toMatchObject({ phase: "available", version: "0.1.7", error: null });
    expect(store().lastSuccessAt).not.toBeNull();

    const none = store().check({ manual: true });
    platform.calls.check.at(-1)!.resolve(null);
    await none;
    expect(store()).toMatchObject({ phase: "idle", version: null });

    // An answer for an adapter that has been replaced meanwhile.
    const late = store().check({ manual: true });
    const old = platform.calls.check.at(-1)!;
    const next = scripted();
    setUpdateAdapter(next.adapter);
    old.resolve({ version: "9.9.9" });
    await late;
    expect(store()).toMatchObject({ phase: "idle", version: null, lastSuccessAt: null });
    old.reject("too late as well");
    await flush();
    expect(store()).toMatchObject({ phase: "idle", error: null });
  });

  it("shows failures of manual checks only, keeping a known version on the card", async () => {
    const auto = store().check();
    platform.calls.check.at(-1)!.reject("offline");
    await auto;
    expect(store()).toMatchObject({ phase: "idle", error: null });

    const manual = store().check({ manual: true });
    platform.calls.check.at(-1)!.reject("offline");
    await manual;
    expect(store()).toMatchObject({ phase: "error", error: "check" });

    await found("0.1.7");
    const again = store().check({ manual: true });
    platform.calls.check.at(-1)!.reject("offline");
    await again;
    expect(store()).toMatchObject({ phase: "available", version: "0.1.7", error: "check" });

    // A failed automatic check from "available" goes back there, quietly.
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(Date.now() + CHECK_INTERVAL_MS);
    const quiet = store().check();
    expect(store().phase).toBe("checking");
    platform.calls.check.at(-1)!.reject("offline");
    await quiet;
    expect(store()).toMatchObject({ phase: "available", version: "0.1.7", error: "check" });
  });

  it("does nothing while downloading, and an automatic check waits out the interval", async () => {
    await found("0.1.7");
    void store().update();
    expect(store().phase).toBe("downloading");
    await store().check({ manual: true });
    expect(platform.calls.check).toHaveLength(1);

    setUpdateAdapter(platform.adapter);
    await found("0.1.7", false);
    await store().check();
    expect(platform.calls.check).toHaveLength(2);
  });
});

describe("updating", () => {
  it("downloads with progress, installs, restarts; a second press joins the running task", async () => {
    await found("0.1.7");
    const first = store().update();
    expect(store().update()).toBe(first);
    expect(store()).toMatchObject({ phase: "downloading", progress: null });
    const { d, onProgress } = platform.calls.download[0];
    onProgress(0.25);
    expect(store().progress).toBe(0.25);
    d.resolve();
    await flush();
    expect(store()).toMatchObject({ phase: "installing", progress: null });
    expect(platform.calls.install[0].options).toEqual({ openSettings: true });
    platform.calls.install[0].d.resolve("needs-restart");
    await first;
    expect(store().phase).toBe("ready");

    const restart = store().restart();
    platform.calls.restart[0].reject("exec failed");
    await restart;
    expect(store()).toMatchObject({ phase: "ready", error: "install" });
  });

  it("keeps the downloaded bytes across a check that finds the same version, not a new one", async () => {
    await found("0.1.7");
    const task = store().update();
    platform.calls.download[0].d.resolve();
    await flush();
    platform.calls.install[0].d.resolve("cancelled");
    await task;
    expect(store().phase).toBe("available");

    await found("0.1.7");
    void store().update();
    expect(store().phase).toBe("installing");
    expect(platform.calls.download).toHaveLength(1);
    platform.calls.install[1].d.resolve("cancelled");
    await flush();

    await found("0.1.8");
    void store().update();
    expect(store().phase).toBe("downloading");
    expect(platform.calls.download).toHaveLength(2);
  });

  it("a failed download or install stays available with its error; after an install failure the next attempt downloads again", async () => {
    await found("0.1.7");
    let task = store().update();
    platform.calls.download[0].d.reject("the package was refused: the signature does not match the package");
    await task;
    expect(store()).toMatchObject({ phase: "available", error: "download", progress: null });

    task = store().update();
    platform.calls.download[1].d.resolve();
    await flush();
    platform.calls.install[0].d.reject("disk full");
    await task;
    expect(store()).toMatchObject({ phase: "available", error: "install" });

    void store().update();
    expect(store().phase).toBe("downloading");
    expect(platform.calls.download).toHaveLength(3);
  });

  it("resumes an install waiting for permission once on return to the foreground, without asking again", async () => {
    await found("0.1.7");
    const task = store().update();
    platform.calls.download[0].d.resolve();
    await flush();
    platform.calls.install[0].d.resolve("permission-pending");
    await task;
    expect(store().phase).toBe("available");

    store().onForeground();
    expect(store().phase).toBe("installing");
    expect(platform.calls.install[1].options).toEqual({ openSettings: false });
    platform.calls.install[1].d.resolve("permission-pending");
    await flush();
    store().onForeground();
    expect(platform.calls.install).toHaveLength(2);
  });

  it("an install that ends without an answer the flow knows is put back to available on return to the foreground", async () => {
    await found("0.1.7");
    const task = store().update();
    platform.calls.download[0].d.resolve();
    await flush();
    platform.calls.install[0].d.resolve("installed");
    await task;
    expect(store().phase).toBe("installing");
    store().onForeground();
    expect(store().phase).toBe("available");
  });
});

describe("the start hook", () => {
  it("checks at every start, then on return to the foreground only after 6 hours", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    const start = Date.UTC(2026, 11, 17, 8, 0);
    vi.setSystemTime(start);
    let active = () => {};
    const stop = startUpdateChecks(
      () => platform.adapter,
      (listener) => {
        active = listener;
        return () => (active = () => {});
      },
    );
    expect(platform.calls.check).toHaveLength(1);
    platform.calls.check[0].resolve(null);
    await flush();

    vi.setSystemTime(start + 5 * 3_600_000);
    active();
    expect(platform.calls.check).toHaveLength(1);
    vi.setSystemTime(start + 6 * 3_600_000);
    active();
    expect(platform.calls.check).toHaveLength(2);

    stop();
    active();
    expect(platform.calls.check).toHaveLength(2);
    expect(store().phase).toBe("idle");
  });

  it("does nothing without a platform adapter", () => {
    setUpdateAdapter(null);
    expect(startUpdateChecks(() => null)).toBeTypeOf("function");
    void store().check({ manual: true });
    expect(store().phase).toBe("idle");
  });
});

describe("isNewerVersion", () => {
  it.each([
    ["0.1.10", "0.1.9", true],
    ["0.1.7", "0.1.6", true],
    ["1.0.0", "0.9.9", true],
    ["0.1.6", "0.1.6", false],
    ["0.1.5", "0.1.6", false],
    ["0.2", "0.1.6", false],
    ["v0.2.0", "0.1.6", false],
    ["0.2.0", "v0.1.6", false],
    ["0.2.0-rc.1", "0.1.6", false],
    ["0.2.0", "", false],
  ])("%s against %s: %s", (a, b, newer) => {
    expect(isNewerVersion(a, b)).toBe(newer);
  });
});

describe("a copy that is never offered updates", () => {
  it.each(["not-set-up", "system-packages"] as const)("(%s) says why on the row, shows no error and checks no more", async (kind) => {
    const check = store().check({ manual: false });
    platform.calls.check[0].reject(new UpdatesUnavailableError(kind));
    await check;
    expect(store()).toMatchObject({ phase: "idle", error: null, unavailable: kind });
    expect(unavailableLabel(store(), "en")).toBe(kind === "not-set-up" ? "Updates are not set up for this build" : "Updates come with your system's package updates");
    // Neither a manual check nor a later automatic one asks the platform again.
    await store().check({ manual: true });
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(Date.now() + CHECK_INTERVAL_MS + 1);
    await store().check();
    expect(platform.calls.check).toHaveLength(1);
    expect(store().phase).toBe("idle");
  });

  it("reads the shell's answer as that refusal, and a copy that updates has no such row", async () => {
    const adapter = createDesktopAdapter({
      check: async () => ({ unavailable: "system-packages" }),
      download: async () => {},
      install: async () => {},
      relaunch: async () => {},
      onDownloadEvent: async () => () => {},
    });
    await expect(adapter.check()).rejects.toMatchObject({ name: "UpdatesUnavailableError", kind: "system-packages" });
    expect(unavailableLabel({ unavailable: null }, "en")).toBeNull();
  });
});

describe("the desktop adapter", () => {
  it("turns download events into fractions, with and without a total", () => {
    const seen: (number | null)[] = [];
    const track = progressTracker((f) => seen.push(f));
    track({ event: "Started", data: { contentLength: 400 } });
    track({ event: "Progress", data: { chunkLength: 100 } });
    track({ event: "Progress", data: { chunkLength: 300 } });
    track({ event: "Progress", data: { chunkLength: 50 } });
    track({ event: "Finished" });
    // A restarted download counts from zero, here without a size.
    track({ event: "Started", data: { contentLength: null } });
    track({ event: "Progress", data: { chunkLength: 100 } });
    track({ event: "Started", data: {} });
    expect(seen).toEqual([0, 0.25, 1, 1, null, null, null]);
  });

  it("keeps the checked release while the version stays, and refuses to download without a check", async () => {
    const answers: ({ version: string } | null)[] = [{ version: "0.1.7" }, { version: "0.1.7" }, null];
    const events: ((e: Parameters<Parameters<UpdaterBindings["onDownloadEvent"]>[0]>[0]) => void)[] = [];
    const unlistened = vi.fn();
    const bindings: UpdaterBindings = {
      check: async () => answers.shift() ?? null,
      download: async () => {
        events[0]({ event: "Started", data: { contentLength: 10 } });
        events[0]({ event: "Progress", data: { chunkLength: 5 } });
      },
      install: async () => {},
      relaunch: async () => {},
      onDownloadEvent: async (handler) => {
        events.push(handler);
        return unlistened;
      },
    };
    const adapter = createDesktopAdapter(bindings);
    await expect(adapter.download(() => {})).rejects.toThrow("no update checked");
    expect(await adapter.check()).toEqual({ version: "0.1.7" });
    const progress: (number | null)[] = [];
    await adapter.download((f) => progress.push(f));
    expect(progress).toEqual([0, 0.5]);
    expect(unlistened).toHaveBeenCalledOnce();
    expect(await adapter.install({ openSettings: false })).toBe("needs-restart");
    expect(await adapter.check()).toEqual({ version: "0.1.7" });
    expect(await adapter.check()).toBeNull();
    await expect(adapter.download(() => {})).rejects.toThrow("no update checked");
  });
});
