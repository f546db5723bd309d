import { afterEach, describe, expect, it, vi } from "vitest";

import { LOOPBACK_TIMEOUT_TEXT, parseLoopbackCallback, runLoopbackAuth, type LoopbackPlatform } from "@/auth/loopback";

describe("parseLoopbackCallback", () => {
  it.each([
    ["code with matching state", "http://127.0.0.1:5000/?state=s1&code=abc", "s1", { code: "abc" }],
    ["provider error", "http://127.0.0.1:5000/?state=s1&error=access_denied", "s1", { error: "access_denied" }],
    ["neither code nor error", "http://127.0.0.1:5000/?state=s1", "s1", { error: "loopback callback carried neither a code nor an error" }],
    ["empty code", "http://127.0.0.1:5000/?state=s1&code=", "s1", { error: "loopback callback carried neither a code nor an error" }],
    ["foreign state with a code", "http://127.0.0.1:5000/?state=s2&code=abc", "s1", { error: "loopback callback state mismatch" }],
    ["foreign state with an error", "http://127.0.0.1:5000/?state=s2&error=access_denied", "s1", { error: "loopback callback state mismatch" }],
    ["no state expected", "http://127.0.0.1:5000/?state=&code=abc", "", { error: "loopback callback state mismatch" }],
    ["not an address", "nonsense", "s1", { error: "loopback callback state mismatch" }],
  ])("%s", (_case, address, state, outcome) => {
    if ("code" in outcome) expect(parseLoopbackCallback(address, state)).toBe(outcome.code);
    else expect(() => parseLoopbackCallback(address, state)).toThrow(outcome.error);
  });
});

/** A shell whose callbacks reach every listener, as the real event does. */
function fakeShell() {
  let nextPort = 41000;
  const listeners = new Set<(url: string) => void>();
  const opened: string[] = [];
  const cancelled: number[] = [];
  const platform: LoopbackPlatform = {
    start: async () => nextPort++,
    cancel: async (port) => void cancelled.push(port),
    onUrl: async (handler) => {
      listeners.add(handler);
      return () => listeners.delete(handler);
    },
    openUrl: async (url) => void opened.push(url),
  };
  return { platform, opened, cancelled, listeners, callback: (url: string) => [...listeners].forEach((l) => l(url)) };
}

const prepareWith = (state: string) => async (redirectUri: string) => ({
  url: `https://accounts.example/auth?redirect_uri=${encodeURIComponent(redirectUri)}&state=${state}`,
  state,
});

describe("runLoopbackAuth", () => {
  afterEach(() => vi.useRealTimers());

  it("gives the code and the redirect URI of its port, and stops the listener", async () => {
    const shell = fakeShell();
    const run = runLoopbackAuth(prepareWith("s1"), shell.platform);
    await vi.waitFor(() => expect(shell.opened).toHaveLength(1));
    expect(shell.opened[0]).toContain(encodeURIComponent("http://127.0.0.1:41000"));
    shell.callback("http://127.0.0.1:41000/?state=s1&code=the-code");
    await expect(run).resolves.toEqual({ code: "the-code", redirectUri: "http://127.0.0.1:41000" });
    expect(shell.cancelled).toEqual([41000]);
    expect(shell.listeners.size).toBe(0);
  });

  it("settles two waiting runs with the first callback: the one whose state it carries gets the code", async () => {
    const shell = fakeShell();
    const first = runLoopbackAuth(prepareWith("first"), shell.platform);
    const second = runLoopbackAuth(prepareWith("second"), shell.platform);
    await vi.waitFor(() => expect(shell.listeners.size).toBe(2));
    shell.callback("http://127.0.0.1:41001/?state=second&code=c2");
    await expect(second).resolves.toEqual({ code: "c2", redirectUri: "http://127.0.0.1:41001" });
    await expect(first).rejects.toThrow("loopback callback state mismatch");
    expect(shell.cancelled.sort()).toEqual([41000, 41001]);
  });

  it("times out after 180 s and stops the listener; a late callback changes nothing", async () => {
    vi.useFakeTimers();
    const shell = fakeShell();
    const run = runLoopbackAuth(prepareWith("s1"), shell.platform);
    const outcome = run.catch((e: Error) => e);
    await vi.advanceTimersByTimeAsync(179_999);
    expect(shell.cancelled).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(((await outcome) as Error).message).toBe(LOOPBACK_TIMEOUT_TEXT);
    expect(shell.cancelled).toEqual([41000]);
    shell.callback("http://127.0.0.1:41000/?state=s1&code=late");
  });

  it("fails at once with the opener's error, and with prepare's, stopping the listener each time", async () => {
    const shell = fakeShell();
    shell.platform.openUrl = async () => {
      throw "Not allowed to open url";
    };
    await expect(runLoopbackAuth(prepareWith("s1"), shell.platform)).rejects.toBe("Not allowed to open url");
    await expect(
      runLoopbackAuth(async () => {
        throw new Error("no client id");
      }, shell.platform),
    ).rejects.toThrow("no client id");
    expect(shell.cancelled).toEqual([41000, 41001]);
  });
});
