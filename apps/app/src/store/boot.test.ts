// Loading the planner starts where the page boots the store, not on import.
import { describe, expect, it, vi } from "vitest";

const initDb = vi.fn(() => Promise.reject(new Error("closed for the test")));
vi.mock("@/db/adapter", async (importOriginal) => ({ ...(await importOriginal<object>()), initDb }));

describe("store boot", () => {
  it("importing the store and its selectors starts no load; bootStore starts one, once", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const { useAppStore } = await import("@/store");
    await import("@/store/selectors");
    await Promise.resolve();
    expect(initDb).not.toHaveBeenCalled();

    const { bootStore } = await import("@/store/boot");
    bootStore();
    bootStore();
    await vi.waitFor(() => expect(useAppStore.getState().dbError).toBe("unknown"));
    expect(initDb).toHaveBeenCalledTimes(1);
  }, 30_000);
});
