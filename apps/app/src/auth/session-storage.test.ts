import { afterEach, describe, expect, it, vi } from "vitest";

import { createSessionStorage, type LocalStore, type SessionRows } from "@/auth/session-storage";

function setup(options: { desktop?: boolean; rows?: Record<string, string>; local?: Record<string, string> } = {}) {
  const rows = new Map(Object.entries(options.rows ?? {}));
  const local = new Map(Object.entries(options.local ?? {}));
  const failing = new Set<keyof SessionRows>();
  const rowStore: SessionRows = {
    get: async (k) => {
      if (failing.has("get")) throw new Error("read failed");
      return rows.get(k) ?? null;
    },
    put: async (k, v) => {
      if (failing.has("put")) throw new Error("disk full");
      rows.set(k, v);
    },
    delete: async (k) => {
      if (failing.has("delete")) throw new Error("locked");
      rows.delete(k);
    },
  };
  const localStore: LocalStore = { get: (k) => local.get(k) ?? null, set: (k, v) => void local.set(k, v), remove: (k) => void local.delete(k) };
  const storage = createSessionStorage({ isDesktop: () => options.desktop ?? true, rows: rowStore, local: localStore });
  return { storage, rows, local, failing };
}

describe("session storage on the desktop", () => {
  afterEach(() => vi.restoreAllMocks());

  it("moves a session left in web storage by an older install into the database", async () => {
    const { storage, rows, local } = setup({ local: { k: "legacy" } });
    expect(await storage.getItem("k")).toBe("legacy");
    expect(rows.get("k")).toBe("legacy");
    expect(local.has("k")).toBe(false);
  });

  it("prefers the database copy and drops the web-storage one", async () => {
    const { storage, local } = setup({ rows: { k: "db" }, local: { k: "legacy" } });
    expect(await storage.getItem("k")).toBe("db");
    expect(local.has("k")).toBe(false);
  });

  it("keeps the web-storage copy, and says so, when the move fails", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const { storage, local, failing } = setup({ local: { k: "legacy" } });
    failing.add("put");
    expect(await storage.getItem("k")).toBe("legacy");
    expect(local.get("k")).toBe("legacy");
    expect(warn).toHaveBeenCalledWith("[auth] moving the session into the database failed, keeping it in localStorage", "k", expect.any(Error));
  });

  it("reads a failure as no session, and logs failed writes without passing them on", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const { storage, failing } = setup({ rows: { k: "db" } });
    failing.add("get");
    expect(await storage.getItem("k")).toBeNull();
    failing.add("put");
    await expect(storage.setItem("k", "v")).resolves.toBeUndefined();
    expect(warn).toHaveBeenCalledWith("[auth] session storage setItem failed", "k", expect.any(Error));
  });

  it("neutralises a session it cannot remove by writing null over it", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const { storage, rows, failing } = setup({ rows: { k: "session" } });
    failing.add("delete");
    await storage.removeItem("k");
    expect(rows.get("k")).toBe("null");
    failing.add("put");
    await storage.removeItem("k");
    expect(warn).toHaveBeenLastCalledWith("[auth] session storage neutralise after removeItem failure also failed", "k", expect.any(Error));
  });
});

describe("session storage in a browser", () => {
  it("uses web storage only", async () => {
    const { storage, rows, local } = setup({ desktop: false, rows: { k: "db" } });
    await storage.setItem("k", "web");
    expect(await storage.getItem("k")).toBe("web");
    expect(rows.get("k")).toBe("db");
    await storage.removeItem("k");
    expect(local.has("k")).toBe(false);
  });
});
