// Sync at its edges, against the stand-in: rows too large for one request or
// for the server, a row this device cannot read, a write landing while its
// row is pushed, check-ins made on two devices at once, and tokens across a
// restart of the backend.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { createClient } from "@supabase/supabase-js";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";

import { getSupabase, setBackendTarget } from "@/auth/client";
import { passphraseFailureOf } from "@/settings/passphrase-rules";
import { unsyncedAuthoredRowCount } from "@/sync/adopt";
import { enablePassphrase, ensureDek } from "@/sync/keys";
import { BACKEND_REQUEST_BYTES } from "@/sync/limits";
import { pushDirtyRows } from "@/sync/push";
import { markAllRowsDirty } from "@/sync/rows";
import { tasks } from "@/db/schema";

import { REQUEST_LINE_LIMIT, startStandIn } from "../../../../backend/stand-in/server.mjs";
import { recordFixtures } from "../support/record-fixtures";
import { startTestStandIn, type StandInHandle } from "../support/stand-in";
import { createAccount, editRow, insertRow, openDevice, readOne, readRows, restartEngine, syncUntilQuiet, type Account, type Device } from "../support/sync-device";

let standIn: StandInHandle;
const open: Device[] = [];

beforeAll(async () => {
  standIn = await startTestStandIn();
  setBackendTarget({ url: standIn.url, key: standIn.publishableKey });
});

afterEach(async () => {
  vi.restoreAllMocks();
  for (const d of open.splice(0)) await d.close();
});

afterAll(async () => {
  setBackendTarget(null);
  await standIn?.stop();
});

async function joined(...names: string[]): Promise<{ account: Account; ds: Device[] }> {
  const account = await createAccount(standIn);
  const ds: Device[] = [];
  for (const name of names) {
    const d = await openDevice(name, standIn, account);
    open.push(d);
    ds.push(d);
    await d.engine.syncNow();
    expect(d.engine.useSyncStore.getState()).toMatchObject({ status: "idle", error: null });
  }
  return { account, ds };
}

const T = (min: number, ms = 0) => new Date(Date.UTC(2026, 0, 1, 8, min, 0, ms)).toISOString();
const note = (bytes: number, seed: string) => (seed + "-").repeat(Math.ceil(bytes / (seed.length + 1))).slice(0, bytes);

describe("rows the server cannot take", () => {
  /** Cuts the connection of the first call to the procedure, before it reaches the backend. */
  function cutFirst(d: Device, procedure: string): { cut: number } {
    const seen = { cut: 0 };
    d.intercept = (url) => {
      if (!url.includes(`/rpc/${procedure}`) || seen.cut > 0) return null;
      seen.cut++;
      throw new TypeError("fetch failed");
    };
    return seen;
  }

  it("200 tasks with 25 kB notes go out in requests well under the front's limit, one cut at the connection sent again; a 1.1 MB note is kept aside and named", async () => {
    const { ds } = await joined("a", "b");
    const [a, b] = ds;
    for (let i = 0; i < 200; i++) await insertRow(a, "tasks", `n${String(i).padStart(3, "0")}`, { title: `note ${i}`, notes: note(25_000, `n${i}`) }, T(1));
    await insertRow(a, "tasks", "huge", { title: "Thesis draft", notes: note(1_100_000, "x") }, T(1));
    await insertRow(a, "habits", "after", { title: "A table after tasks" }, T(1));
    const bodies: number[] = [];
    const real = a.client.rpc.bind(a.client);
    vi.spyOn(a.client, "rpc").mockImplementation(((name: string, args: unknown) => {
      if (name === "push_sync_rows") bodies.push(new TextEncoder().encode(JSON.stringify(args)).length);
      return real(name, args as never);
    }) as never);
    vi.spyOn(console, "warn").mockImplementation(() => {});
    const cuts = cutFirst(a, "push_sync_rows");

    await a.engine.syncNow();
    expect(cuts.cut).toBe(1);
    expect(a.engine.useSyncStore.getState()).toMatchObject({ status: "idle", error: null });
    await a.engine.syncNow();
    expect(a.engine.useSyncStore.getState()).toMatchObject({
      status: "idle",
      error: null,
      setAside: [{ table: "tasks", id: "huge", title: "Thesis draft", reason: "too-large" }],
    });
    // Headroom: requests near the front's limit were seen cut under load.
    expect(Math.max(...bodies)).toBeLessThanOrEqual(BACKEND_REQUEST_BYTES / 2);
    expect(standIn.requests.filter((r) => / 413 /.test(r))).toEqual([]);
    expect(await readOne(a, "tasks", "huge")).toMatchObject({ dirty: true });

    await b.engine.syncNow();
    const arrived = (await readRows(b, "tasks")).map((r) => r.id);
    expect(arrived).toHaveLength(200);
    expect(arrived).not.toContain("huge");
    expect((await readOne(b, "tasks", "n199"))?.notes).toBe(note(25_000, "n199"));
    expect((await readOne(b, "habits", "after"))?.title).toBe("A table after tasks");
  });

  it("turning on the passphrase re-encrypts a cloud copy of large notes in requests well under the front's limit, one cut at the connection sent again", async () => {
    const { account, ds } = await joined("a");
    const [a] = ds;
    for (let i = 0; i < 200; i++) await insertRow(a, "tasks", `p${String(i).padStart(3, "0")}`, { title: `note ${i}`, notes: note(25_000, `p${i}`) }, T(1));
    await a.engine.syncNow();
    expect(a.engine.useSyncStore.getState()).toMatchObject({ status: "idle", setAside: [] });
    const stages: number[] = [];
    const real = a.client.rpc.bind(a.client);
    vi.spyOn(a.client, "rpc").mockImplementation(((name: string, args: unknown) => {
      if (name === "stage_rotated_rows") stages.push(new TextEncoder().encode(JSON.stringify(args)).length);
      return real(name, args as never);
    }) as never);
    const cuts = cutFirst(a, "stage_rotated_rows");
    await a.engine.withSyncPaused(() => enablePassphrase("large notes passphrase", a.ctx));
    expect(cuts.cut).toBe(1);
    expect(stages.length).toBeGreaterThan(1);
    expect(Math.max(...stages)).toBeLessThanOrEqual(BACKEND_REQUEST_BYTES / 2);

    const b = await openDevice("b", standIn, account);
    open.push(b);
    await ensureDek("large notes passphrase", b.ctx);
    await b.engine.syncNow();
    expect(b.engine.useSyncStore.getState().status).toBe("idle");
    expect((await readOne(b, "tasks", "p123"))?.notes).toBe(note(25_000, "p123"));
  });

  it("a row the server refuses is found in its slice and kept aside; its neighbours are accepted", async () => {
    const { ds } = await joined("a");
    const [a] = ds;
    // The operators lowered the row limit below what this device knows of.
    await standIn.pool.query("update public.sync_quota set max_row_bytes = 60000");
    try {
      for (let i = 0; i < 9; i++) await insertRow(a, "tasks", `s${i}`, { title: `small ${i}` }, T(1));
      await insertRow(a, "tasks", "mid", { title: "Long letter", notes: note(80_000, "m") }, T(1));
      vi.spyOn(console, "error").mockImplementation(() => {});
      const dek = await ensureDek(undefined, a.ctx);
      const result = await pushDirtyRows(dek, a.ctx);
      expect(result).toEqual({ accepted: 9, setAside: [{ table: "tasks", id: "mid", title: "Long letter", reason: "too-large" }] });
      expect((await readRows(a, "tasks")).filter((r) => r.dirty).map((r) => r.id)).toEqual(["mid"]);
      // Refused once, the same version is not offered again.
      const calls = vi.spyOn(a.client, "rpc");
      expect(await pushDirtyRows(dek, a.ctx)).toEqual({ accepted: 0, setAside: [{ table: "tasks", id: "mid", title: "Long letter", reason: "too-large" }] });
      expect(calls).not.toHaveBeenCalled();
    } finally {
      await standIn.pool.query("update public.sync_quota set max_row_bytes = 1048576");
    }
  });

  it.each([0.1, 0.2])(
    "with %s of pushes answered 503, 29 refused rows among 200 are all found and named, and every good row syncs",
    async (failRate) => {
      const { ds } = await joined("a");
      const [a] = ds;
      await standIn.pool.query("update public.sync_quota set max_row_bytes = 60000");
      try {
        const base = recordFixtures("x").tasks;
        const rows = Array.from({ length: 200 }, (_, i) => {
          const big = i % 7 === 3;
          return {
            ...base,
            id: `f${String(i).padStart(3, "0")}`,
            title: `row ${i}`,
            notes: big ? note(70_000, `f${i}`) : null,
            updatedAt: T(1),
            deletedAt: null,
            syncedAt: null,
            dirty: true,
            userId: null,
          };
        });
        const refusedIds = rows.filter((r) => r.notes !== null).map((r) => r.id);
        expect(refusedIds).toHaveLength(29);
        await a.db.insert(tasks).values(rows).run();
        let seed = 7;
        const random = () => (seed = (seed * 1103515245 + 12345) % 2 ** 31) / 2 ** 31;
        let calls = 0;
        a.intercept = (url) => {
          if (!url.includes("/rpc/push_sync_rows")) return null;
          calls++;
          return random() < failRate ? new Response(JSON.stringify({ message: "service unavailable" }), { status: 503 }) : null;
        };
        vi.spyOn(console, "error").mockImplementation(() => {});
        let cycles = 0;
        const settled = async () => (await readRows(a, "tasks")).filter((r) => r.dirty).length === refusedIds.length && a.engine.useSyncStore.getState().status === "idle";
        while (!(await settled()) && cycles < 100) {
          await a.engine.syncNow();
          cycles++;
        }
        console.log(`[sync flaky] ${failRate}: ${cycles} cycles, ${calls} push calls`);
        expect(
          a.engine.useSyncStore
            .getState()
            .setAside.map((r) => r.id)
            .sort(),
        ).toEqual(refusedIds);
        expect((await readRows(a, "tasks")).filter((r) => r.dirty).map((r) => r.id)).toEqual(refusedIds);
        // Each failed call ends a cycle: about as many cycles as failures among
        // the ~230 calls of the whole search (25 and 56 here), never a search
        // started over.
        expect(cycles).toBeLessThanOrEqual(failRate < 0.15 ? 35 : 75);
      } finally {
        await standIn.pool.query("update public.sync_quota set max_row_bytes = 1048576");
      }
    },
    240_000,
  );

  it("an id longer than the server holds is kept aside; one of 200 characters outside the basic plane goes out", async () => {
    const { account, ds } = await joined("a");
    const [a] = ds;
    const tooLong = "i".repeat(201);
    const astral = "\u{1F600}".repeat(200);
    await insertRow(a, "tasks", tooLong, { title: "Imported long ago" }, T(1));
    await insertRow(a, "tasks", astral, { title: "Smiles" }, T(1));
    vi.spyOn(console, "error").mockImplementation(() => {});
    const dek = await ensureDek(undefined, a.ctx);
    expect(await pushDirtyRows(dek, a.ctx)).toEqual({ accepted: 1, setAside: [{ table: "tasks", id: tooLong, title: "Imported long ago", reason: "refused" }] });
    expect((await standIn.pool.query("select id from public.sync_rows where table_name = 'tasks' and user_id = $1", [account.id])).rows).toEqual([{ id: astral }]);
  });

  it("200 tasks with 190-character ids, all marked dirty again, settle in one cycle with request lines the front accepts", async () => {
    const { ds } = await joined("a");
    const [a] = ds;
    const id = (i: number) => `imported:${String(i).padStart(3, "0")}:`.padEnd(190, "x");
    const base = recordFixtures("x").tasks;
    const rows = Array.from({ length: 200 }, (_, i) => ({
      ...base,
      id: id(i),
      title: `imported ${i}`,
      updatedAt: T(1),
      deletedAt: null,
      syncedAt: null,
      dirty: true,
      userId: null,
    }));
    await a.db.insert(tasks).values(rows).run();
    await a.engine.syncNow();
    expect((await readRows(a, "tasks")).filter((r) => r.dirty)).toEqual([]);
    // A key change or a reset recovery: everything goes up again and is declined as known.
    await markAllRowsDirty(a.ctx);
    vi.spyOn(console, "warn").mockImplementation(() => {});
    await a.engine.syncNow();
    expect(a.engine.useSyncStore.getState()).toMatchObject({ status: "idle", error: null });
    expect((await readRows(a, "tasks")).filter((r) => r.dirty).map((r) => r.id)).toEqual([]);
    expect(standIn.requests.filter((r) => / 41[34] /.test(r))).toEqual([]);
    expect(Math.max(...standIn.requests.map((r) => r.split(" ")[1].length))).toBeLessThanOrEqual(REQUEST_LINE_LIMIT);
  });

  it("the front answers an oversized request with 413 and its size instead of cutting the connection", async () => {
    const response = await fetch(`${standIn.url}/rest/v1/rpc/push_sync_rows`, {
      method: "POST",
      headers: { apikey: standIn.publishableKey, "content-type": "application/json" },
      body: JSON.stringify({ p_rows: [{ ciphertext_hex: "ab".repeat(BACKEND_REQUEST_BYTES / 2) }], p_generation: 1 }),
    });
    expect(response.status).toBe(413);
    expect((await response.json()).message).toMatch(/^request body too large \(\d+ bytes, limit 8388608\)$/);
  });
});

describe("what never holds the device's changes back", () => {
  it("an unreadable last row on the server: after a restart the device still pushes, and reports the row once", async () => {
    const { account, ds } = await joined("a", "b");
    const [a, b] = ds;
    await standIn.pool.query(
      `insert into public.sync_rows (seq, user_id, table_name, id, updated_at, deleted_at, ciphertext)
       values (nextval('public.sync_rows_seq'), $1, 'tasks', 'garbled', now(), null, decode(repeat('01', 80), 'hex'))`,
      [account.id],
    );
    restartEngine(b);
    await insertRow(b, "tasks", "mine", { title: "Written offline" }, T(5));
    vi.spyOn(console, "error").mockImplementation(() => {});
    await b.engine.syncNow();
    expect(b.engine.useSyncStore.getState()).toMatchObject({ status: "error", error: "1 row(s) failed to apply during pull" });
    expect(await readOne(b, "tasks", "mine")).toMatchObject({ dirty: false });
    await b.engine.syncNow();
    expect(b.engine.useSyncStore.getState()).toMatchObject({ status: "idle", error: null });
    await a.engine.syncNow();
    expect((await readOne(a, "tasks", "mine"))?.title).toBe("Written offline");
  });

  it("an edit stamped with the same instant as the row being pushed stays dirty and arrives", async () => {
    const { ds } = await joined("a", "b");
    const [a, b] = ds;
    await insertRow(a, "tasks", "t", { title: "first words" }, T(1));
    const real = a.client.rpc.bind(a.client);
    let edited = false;
    vi.spyOn(a.client, "rpc").mockImplementation((async (name: string, args: unknown) => {
      const answer = await real(name, args as never);
      if (name === "push_sync_rows" && !edited) {
        edited = true;
        await editRow(a, "tasks", "t", { title: "second words" }, T(1));
      }
      return answer;
    }) as never);
    await a.engine.syncNow();
    expect(await readOne(a, "tasks", "t")).toMatchObject({ title: "second words", dirty: true });
    await syncUntilQuiet([a, b]);
    expect(await readOne(b, "tasks", "t")).toMatchObject({ title: "second words" });
    expect(await readOne(a, "tasks", "t")).toMatchObject({ title: "second words", dirty: false });
  });
});

describe("habits checked in on two devices", () => {
  it("both offline check-ins survive on both devices, with the streak of the union", async () => {
    const { ds } = await joined("a", "b");
    const [a, b] = ds;
    const daily = { cadence: { type: "daily" }, checkIns: ["2026-01-01"], currentStreak: 1, bestStreak: 1, polarity: "positive", isArchived: false };
    await insertRow(a, "habits", "h", { ...daily, title: "Walk" }, T(1));
    await a.engine.syncNow();
    await b.engine.syncNow();
    await editRow(a, "habits", "h", { checkIns: ["2026-01-01", "2026-01-02"], currentStreak: 2, bestStreak: 2 }, T(2));
    await editRow(b, "habits", "h", { checkIns: ["2026-01-01", "2026-01-03"], currentStreak: 1, bestStreak: 1, title: "Walk far" }, T(3));
    for (let round = 0; round < 3; round++) for (const d of [a, b]) await d.engine.syncNow();
    for (const d of [a, b]) {
      expect(await readOne(d, "habits", "h")).toMatchObject({
        title: "Walk far",
        checkIns: ["2026-01-01", "2026-01-02", "2026-01-03"],
        currentStreak: 3,
        bestStreak: 3,
        dirty: false,
      });
    }
  });

  const walk = { cadence: { type: "daily" }, checkIns: ["2026-01-01"], currentStreak: 1, bestStreak: 1, polarity: "positive", isArchived: false, title: "Walk" };
  const entry = { status: "paid", releaseOf: null, goalId: null, sphereId: null, xpDelta: 5, coinDelta: 1 };

  /** A habit checked on a and synced to b, then un-checked on a (its payment reversed); the devices sync in turns. */
  async function uncheckedOnA(meanwhileOnB: (b: Device) => Promise<void>): Promise<Device[]> {
    const { ds } = await joined("a", "b");
    const [a, b] = ds;
    await insertRow(a, "habits", "h", walk, T(1));
    await insertRow(a, "ledger", "pay", { ...entry, sourceType: "habit", sourceId: "h", note: null }, T(1));
    await syncUntilQuiet([a, b]);
    await editRow(a, "habits", "h", { checkIns: [], currentStreak: 0 }, T(2));
    await insertRow(a, "ledger", "undo", { ...entry, sourceType: "reversal", sourceId: "h", xpDelta: -5, coinDelta: -1, note: "reversal:pay" }, T(2));
    await meanwhileOnB(b);
    for (let round = 0; round < 3; round++) for (const d of [a, b]) await d.engine.syncNow();
    for (const d of [a, b]) {
      expect(d.engine.useSyncStore.getState()).toMatchObject({ status: "idle", error: null });
      const ledger = (await readRows(d, "ledger")).filter((e) => e.sourceId === "h");
      expect(ledger.map((e) => e.sourceType).sort()).toEqual(["habit", "reversal"]);
      expect(await readOne(d, "habits", "h")).toMatchObject({ dirty: false });
    }
    return ds;
  }

  it.each([
    ["b holds the day unchanged", async () => {}, [], "Walk"],
    ["b renamed the habit before the un-check", async (b: Device) => editRow(b, "habits", "h", { title: "Walk before" }, T(1, 500)), [], "Walk"],
    ["b renamed the habit after the un-check without having seen it", async (b: Device) => editRow(b, "habits", "h", { title: "Walk after" }, T(3)), [], "Walk after"],
    [
      "b checked another day meanwhile",
      async (b: Device) => editRow(b, "habits", "h", { checkIns: ["2026-01-01", "2026-01-05"], currentStreak: 1, bestStreak: 1 }, T(3)),
      ["2026-01-05"],
      "Walk",
    ],
  ] as const)("an un-check on one device stays un-checked on both when %s", async (_, meanwhile, days, title) => {
    const ds = await uncheckedOnA(meanwhile);
    for (const d of ds) expect(await readOne(d, "habits", "h")).toMatchObject({ checkIns: days, title });
  });
});

describe("leaving an account", () => {
  it("sign-out pushes what is dirty first; offline it counts what would stay behind", async () => {
    const { ds } = await joined("a", "b");
    const [a, b] = ds;
    await insertRow(a, "tasks", "late", { title: "Written just before leaving" }, T(1));
    expect(await a.engine.pushBeforeSignOut()).toBe(0);
    await b.engine.syncNow();
    expect((await readOne(b, "tasks", "late"))?.title).toBe("Written just before leaving");

    await insertRow(a, "tasks", "offline-1", { title: "one" }, T(2));
    await insertRow(a, "goals", "offline-2", { title: "two" }, T(2));
    vi.spyOn(globalThis, "fetch").mockRejectedValue(new TypeError("fetch failed"));
    expect(await a.engine.pushBeforeSignOut()).toBe(2);
  });

  it("the erase warning counts the authored rows that exist on no other device", async () => {
    const { ds } = await joined("a");
    const [a] = ds;
    await insertRow(a, "tasks", "synced", { title: "on the server" }, T(1));
    await a.engine.syncNow();
    await insertRow(a, "tasks", "new", { title: "only here" }, T(2));
    await insertRow(a, "habits", "changed", { title: "only here too" }, T(2));
    await insertRow(a, "ledger", "xp", {}, T(2));
    expect(await unsyncedAuthoredRowCount(a.ctx)).toBe(2);
  });

  it("an account deleted on another device signs this one out and leaves its planner in place", async () => {
    const { account, ds } = await joined("a");
    const [a] = ds;
    await insertRow(a, "tasks", "kept", { title: "Still mine" }, T(1));
    await a.engine.syncNow();
    const other = createClient(standIn.url, standIn.publishableKey, { auth: { persistSession: false, autoRefreshToken: false } });
    expect((await other.auth.signInWithPassword({ email: account.email, password: account.password })).error).toBeNull();
    expect((await other.rpc("delete_my_account")).error).toBeNull();

    let signedOut = 0;
    a.ctx.onAccountGone = async () => {
      signedOut++;
    };
    await editRow(a, "tasks", "kept", { title: "Still mine, edited" }, T(2));
    await a.engine.syncNow();
    await vi.waitFor(() => expect(signedOut).toBe(1));
    expect(a.engine.useSyncStore.getState()).toMatchObject({ status: "idle", error: null });
    expect(await readOne(a, "tasks", "kept")).toMatchObject({ title: "Still mine, edited", deletedAt: null });
  });
});

describe("the passphrase, entered on another device", () => {
  it("a wrong one is told apart from a server that cannot be reached", async () => {
    const { account, ds } = await joined("a");
    await ds[0].engine.withSyncPaused(() => enablePassphrase("correct horse battery", ds[0].ctx));
    const b = await openDevice("b", standIn, account);
    open.push(b);
    await b.engine.syncNow();
    expect(b.engine.useSyncStore.getState().status).toBe("needs-passphrase");
    const wrong = await ensureDek("battery staple horse", b.ctx).catch((e: unknown) => e);
    expect(passphraseFailureOf(wrong)).toBe("wrong");
    vi.spyOn(globalThis, "fetch").mockRejectedValue(new TypeError("fetch failed"));
    const offline = await ensureDek("correct horse battery", b.ctx).catch((e: unknown) => e);
    expect(passphraseFailureOf(offline)).toBe("network");
    vi.restoreAllMocks();
    expect(await ensureDek("correct horse battery", b.ctx)).toHaveLength(32);
  });
});

describe("tokens across a restart of the backend", () => {
  const dirs: string[] = [];
  afterAll(() => {
    for (const d of dirs) rmSync(d, { recursive: true, force: true });
  });

  it("the stand-in keeps its signing secret in its data folder: a token from before a restart is still accepted", async () => {
    const dir = mkdtempSync(join(tmpdir(), "stand-in-secret-"));
    dirs.push(dir);
    const secretFile = join(dir, "jwt-secret");
    const account = await createAccount(standIn);
    const first = await startStandIn({ databaseUrl: standIn.databaseUrl, secretFile });
    const port = Number(new URL(first.url).port);
    const client = createClient(first.url, first.publishableKey, { auth: { persistSession: false, autoRefreshToken: false } });
    expect((await client.auth.signInWithPassword({ email: account.email, password: account.password })).error).toBeNull();
    await first.close();
    const second = await startStandIn({ databaseUrl: standIn.databaseUrl, secretFile, port });
    try {
      const { error } = await client.from("sync_rows").select("seq").limit(1);
      expect(error).toBeNull();
    } finally {
      await client.auth.stopAutoRefresh();
      await second.close();
    }
  });

  it("a token the backend refuses is refreshed once and the call sent again", async () => {
    const account = await createAccount(standIn);
    const first = await startStandIn({ databaseUrl: standIn.databaseUrl });
    const port = Number(new URL(first.url).port);
    const sessions = new Map<string, string>();
    const storage = {
      getItem: async (k: string) => sessions.get(k) ?? null,
      setItem: async (k: string, v: string) => void sessions.set(k, v),
      removeItem: async (k: string) => void sessions.delete(k),
    };
    setBackendTarget({ url: first.url, key: first.publishableKey, storage });
    try {
      const client = getSupabase();
      expect((await client.auth.signInWithPassword({ email: account.email, password: account.password })).error).toBeNull();
      await client.auth.stopAutoRefresh();
      await first.close();
      // No secret file: a new secret, so every token issued before is refused.
      const lines: string[] = [];
      const second = await startStandIn({ databaseUrl: standIn.databaseUrl, port, log: (l) => lines.push(l) });
      try {
        const { error } = await client.from("sync_rows").select("seq").limit(1);
        expect(error).toBeNull();
        expect(lines.filter((l) => l.startsWith("GET /rest/v1/sync_rows")).map((l) => l.split(" ")[2])).toEqual(["401", "200"]);
        expect(lines.filter((l) => l.includes("grant_type=refresh_token"))).toHaveLength(1);
      } finally {
        await second.close();
      }
    } finally {
      setBackendTarget({ url: standIn.url, key: standIn.publishableKey });
    }
  });
});
