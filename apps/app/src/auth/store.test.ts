import { beforeEach, describe, expect, it, vi } from "vitest";

const events: ((event: string, session: unknown) => void)[] = [];
const neighbours = vi.hoisted(() => ({ forgetCachedDataKey: vi.fn(async () => {}), googleSignOutCleanup: vi.fn(async () => {}) }));

vi.mock("@/auth/neighbours", () => neighbours);
vi.mock("@/auth/client", () => ({
  getSupabase: () => ({
    auth: {
      onAuthStateChange: (cb: (event: string, session: unknown) => void) => {
        events.push(cb);
        return { data: { subscription: { unsubscribe: () => events.splice(events.indexOf(cb), 1) } } };
      },
    },
  }),
  createRecoveryClient: vi.fn(),
  endClient: vi.fn(),
  forgetStoredSession: vi.fn(),
}));

const { subscribeAuth, useAuthStore } = await import("@/auth/store");

const session = (email: string | undefined) => ({ user: { id: "u1", email, app_metadata: { providers: ["email"] }, identities: [] } });
const emit = (s: unknown) => events.forEach((cb) => cb("EVENT", s));

describe("subscribeAuth", () => {
  beforeEach(() => {
    useAuthStore.setState({ user: null, status: "unknown" });
    neighbours.forgetCachedDataKey.mockClear();
    neighbours.googleSignOutCleanup.mockClear();
  });

  it("subscribes once, and again after unsubscribing", () => {
    const stop = subscribeAuth();
    expect(subscribeAuth()).toBe(stop);
    expect(events).toHaveLength(1);
    stop();
    expect(events).toHaveLength(0);
    const again = subscribeAuth();
    expect(again).not.toBe(stop);
    again();
  });

  it("cleans up only when a signed-in user is lost", () => {
    const stop = subscribeAuth();
    emit(null);
    expect(useAuthStore.getState().status).toBe("signed-out");
    expect(neighbours.forgetCachedDataKey).not.toHaveBeenCalled();

    emit(session("a@b.c"));
    expect(useAuthStore.getState()).toMatchObject({ status: "signed-in", user: { id: "u1", email: "a@b.c" } });
    // A user without an address counts as signed out, and is a loss.
    emit(session(undefined));
    expect(useAuthStore.getState()).toMatchObject({ status: "signed-out", user: null });
    expect(neighbours.forgetCachedDataKey).toHaveBeenCalledTimes(1);
    expect(neighbours.googleSignOutCleanup).toHaveBeenCalledTimes(1);
    stop();
  });
});
