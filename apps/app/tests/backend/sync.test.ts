// Sync between simulated devices, each on its own encrypted database, through
// the backend stand-in on PostgreSQL: convergence, the merge rules, the data
// key's modes, cloud reset, the first-sync choice and what leaves a device.
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";

import { setBackendTarget } from "@/auth/client";
import { applyAdoptChoice, localRowCounts, reassignLocalRows, remoteRowCount } from "@/sync/adopt";
import { toHex } from "@/sync/bytes";
import { encryptRow, rowAad } from "@/sync/cipher";
import { ensureDek, enablePassphrase } from "@/sync/keys";
import { applyPulledRow, pullHooks, pullRemoteRows } from "@/sync/pull";
import { pushDirtyRows } from "@/sync/push";
import { resetCloud } from "@/sync/reset";
import * as S from "@/sync/state";

import { startTestStandIn, type StandInHandle } from "../support/stand-in";
import {
  content,
  createAccount,
  deleteRow,
  editRow,
  insertRow,
  openDevice,
  readOne,
  readRows,
  restartEngine,
  syncUntilQuiet,
  type Account,
  type Device,
} from "../support/sync-device";

let standIn: StandInHandle;
const open: Device[] = [];

beforeAll(async () => {
  standIn = await startTestStandIn();
  setBackendTarget({ url: standIn.url, key: standIn.publishableKey });
});

afterEach(async () => {
  vi.restoreAllMocks();
  pullHooks.afterLocalRead = undefined;
  for (const d of open.splice(0)) await d.close();
});

afterAll(async () => {
  setBackendTarget(null);
  await standIn?.stop();
});

async function devices(account: Account, ...names: string[]): Promise<Device[]> {
  const out: Device[] = [];
  for (const name of names) {
    const d = await openDevice(name, standIn, account);
    open.push(d);
    out.push(d);
  }
  return out;
}

/** Devices that have each finished a first, empty sync with the account. */
async function joined(...names: string[]): Promise<{ account: Account; ds: Device[] }> {
  const account = await createAccount(standIn);
  const ds = await devices(account, ...names);
  for (const d of ds) {
    await d.engine.syncNow();
    expect(d.engine.useSyncStore.getState()).toMatchObject({ status: "idle", error: null });
  }
  return { account, ds };
}

const T = (min: number, ms = 0) => new Date(Date.UTC(2026, 0, 1, 8, min, 0, ms)).toISOString();

describe("devices converge", () => {
  it("two devices exchange new rows, edits, deletions and revivals", async () => {
    const { ds } = await joined("a", "b");
    const [a, b] = ds;
    await insertRow(a, "goals", "g1", { title: "Run a marathon" }, T(1));
    await insertRow(a, "tasks", "t1", { title: "Buy shoes", goalId: "g1" }, T(1));
    await insertRow(a, "tasks", "t2", { title: "Stretch" }, T(1));
    await a.engine.syncNow();
    await b.engine.syncNow();
    expect((await readOne(b, "tasks", "t1"))?.title).toBe("Buy shoes");
    expect(b.hydrations).toBeGreaterThan(0);

    await editRow(b, "tasks", "t1", { title: "Buy trail shoes" }, T(2));
    await deleteRow(b, "tasks", "t2", T(2));
    await b.engine.syncNow();
    await a.engine.syncNow();
    expect((await readOne(a, "tasks", "t1"))?.title).toBe("Buy trail shoes");
    expect(await readOne(a, "tasks", "t2")).toMatchObject({ deletedAt: T(2), title: "" });

    // A newer live version revives the tombstone everywhere.
    await editRow(a, "tasks", "t2", { title: "Stretch again", deletedAt: null }, T(3));
    await syncUntilQuiet([a, b]);
    for (const key of ["tasks", "goals"] as const) expect(await content(b, key)).toEqual(await content(a, key));
    expect((await readOne(b, "tasks", "t2"))?.title).toBe("Stretch again");
  });

  it("three devices converge and no title leaves a device in plaintext", async () => {
    const { ds } = await joined("a", "b", "c");
    const titles: string[] = [];
    let n = 0;
    for (const d of ds) {
      for (let i = 0; i < 5; i++) {
        const title = `secret-${d.name}-${i}-${"ü".repeat(i)}`;
        titles.push(title);
        await insertRow(d, "tasks", `${d.name}${i}`, { title }, T(10 + n++));
      }
      await insertRow(d, "googleLinks", "google", { refreshToken: `refresh-token-of-${d.name}` }, T(5));
    }
    await editRow(ds[1], "tasks", "a0", { title: "secret-edit-b" }, T(59));
    titles.push("secret-edit-b");
    await syncUntilQuiet(ds);
    for (const d of ds.slice(1)) {
      expect(await content(d, "tasks")).toEqual(await content(ds[0], "tasks"));
      expect(await content(d, "googleLinks")).toEqual(await content(ds[0], "googleLinks"));
    }
    expect((await readRows(ds[0], "tasks")).length).toBe(15);
    const everything = ds.flatMap((d) => d.sent).join("\n");
    expect(everything).toContain("push_sync_rows".length > 0 ? "ciphertext_hex" : "");
    for (const secret of [...titles, "refresh-token-of-a", "refresh-token-of-b", "refresh-token-of-c"]) {
      expect(everything).not.toContain(secret);
      expect(everything).not.toContain(JSON.stringify(secret).slice(1, -1));
    }
    const stored = await standIn.pool.query("select encode(ciphertext, 'escape') as c from public.sync_rows");
    const storedText = stored.rows.map((r: { c: string }) => r.c).join("\n");
    for (const secret of titles) expect(storedText).not.toContain(secret);
  });

  it("sends 450 dirty tasks in slices of 200, 200 and 50 after the tables before them", async () => {
    const { ds } = await joined("a", "b");
    const [a, b] = ds;
    await insertRow(a, "goals", "g", { title: "g" }, T(1));
    for (let i = 0; i < 450; i++) await insertRow(a, "tasks", `t${String(i).padStart(3, "0")}`, { title: `task ${i}` }, T(2));
    const calls: { table: string; n: number }[] = [];
    const real = a.client.rpc.bind(a.client);
    vi.spyOn(a.client, "rpc").mockImplementation(((name: string, args: { p_rows: { table_name: string }[] }) => {
      if (name === "push_sync_rows") calls.push({ table: args.p_rows[0].table_name, n: args.p_rows.length });
      return real(name, args as never);
    }) as never);
    const dek = await ensureDek(undefined, a.ctx);
    expect(await pushDirtyRows(dek, a.ctx)).toEqual({ accepted: 451, setAside: [] });
    expect(calls).toEqual([
      { table: "goals", n: 1 },
      { table: "tasks", n: 200 },
      { table: "tasks", n: 200 },
      { table: "tasks", n: 50 },
    ]);
    await b.engine.syncNow();
    expect((await readRows(b, "tasks")).length).toBe(450);
  });
});

describe("merge rules", () => {
  it.each([
    { name: "newer remote beats an older local edit", local: T(1), remote: T(2), localDirty: true, wins: "remote" },
    { name: "newer local edit stays and goes up", local: T(3), remote: T(2), localDirty: true, wins: "local" },
    { name: "equal instants, clean local: left alone", local: T(2), remote: T(2), localDirty: false, wins: "local" },
    { name: "equal instants, dirty local: remote wins", local: T(2), remote: T(2), localDirty: true, wins: "remote" },
    // The stored text lacks milliseconds; compared as text it would look newer.
    { name: "non-canonical local instant older than remote", local: "2026-01-01T08:02:00Z", remote: T(2, 500), localDirty: true, wins: "remote" },
    { name: "unreadable local instant loses", local: "yesterday-ish", remote: T(2), localDirty: true, wins: "remote" },
  ])("$name", async ({ local, remote, localDirty, wins }) => {
    const { ds } = await joined("a", "b");
    const [a, b] = ds;
    await insertRow(a, "tasks", "x", { title: "remote" }, remote);
    await a.engine.syncNow();
    await insertRow(b, "tasks", "x", { title: "local", dirty: localDirty }, local);
    await b.db
      .update((await import("@/db/schema")).tasks)
      .set({ dirty: localDirty })
      .run();
    const dek = (await S.getCachedDek(b.ctx))!;
    await pullRemoteRows(dek, b.ctx);
    const row = await readOne(b, "tasks", "x");
    expect(row?.title).toBe(wins);
    if (wins === "remote") expect(row).toMatchObject({ updatedAt: remote, dirty: false });
    // A clean row never differs from the account's at the same instant in use.
    if (!localDirty) return;
    await syncUntilQuiet([a, b]);
    expect(await content(a, "tasks")).toEqual(await content(b, "tasks"));
    if (local !== "yesterday-ish") expect((await readOne(a, "tasks", "x"))?.title).toBe(wins === "remote" && !localDirty ? "remote" : (await readOne(b, "tasks", "x"))?.title);
  });

  it("tombstones and edits: the newer side wins both ways", async () => {
    const { ds } = await joined("a", "b");
    const [a, b] = ds;
    await insertRow(a, "tasks", "old-del", { title: "one" }, T(1));
    await insertRow(a, "tasks", "new-del", { title: "two" }, T(1));
    await syncUntilQuiet([a, b]);
    await deleteRow(a, "tasks", "old-del", T(2));
    await editRow(b, "tasks", "old-del", { title: "one edited later" }, T(3));
    await deleteRow(a, "tasks", "new-del", T(4));
    await editRow(b, "tasks", "new-del", { title: "two edited earlier" }, T(3));
    await syncUntilQuiet([a, b]);
    for (const d of [a, b]) {
      expect(await readOne(d, "tasks", "old-del")).toMatchObject({ title: "one edited later", deletedAt: null });
      expect(await readOne(d, "tasks", "new-del")).toMatchObject({ title: "", deletedAt: T(4) });
    }
  });

  it("a local write between the pull's read and its write survives and goes out next", async () => {
    const { ds } = await joined("a", "b");
    const [a, b] = ds;
    await insertRow(a, "tasks", "x", { title: "v1" }, T(1));
    await syncUntilQuiet([a, b]);
    await editRow(a, "tasks", "x", { title: "v2 from a" }, T(2));
    await a.engine.syncNow();
    pullHooks.afterLocalRead = async (table, id) => {
      if (table === "tasks" && id === "x") {
        pullHooks.afterLocalRead = undefined;
        await editRow(b, "tasks", "x", { title: "v3 typed on b" }, T(3));
      }
    };
    await pullRemoteRows((await S.getCachedDek(b.ctx))!, b.ctx);
    expect(await readOne(b, "tasks", "x")).toMatchObject({ title: "v3 typed on b", dirty: true, updatedAt: T(3) });
    await syncUntilQuiet([a, b]);
    expect((await readOne(a, "tasks", "x"))?.title).toBe("v3 typed on b");
  });

  it("settings: local closed pause ranges survive beside the remote ones", async () => {
    const { ds } = await joined("a", "b");
    const [a, b] = ds;
    await insertRow(a, "settings", "singleton", { pauseRanges: [{ from: "2026-02-01", to: "2026-02-03" }] }, T(5));
    await a.engine.syncNow();
    await insertRow(
      b,
      "settings",
      "singleton",
      {
        pauseRanges: [
          { from: "2026-01-10", to: "2026-01-12" },
          { from: "2026-03-01", to: null },
        ],
      },
      T(1),
    );
    await S.setReconciledOnce(b.ctx);
    await b.db
      .update((await import("@/db/schema")).settings)
      .set({ syncedAt: T(0), userId: "x" })
      .run();
    await pullRemoteRows((await S.getCachedDek(b.ctx))!, b.ctx);
    expect((await readOne(b, "settings", "singleton"))?.pauseRanges).toEqual([
      { from: "2026-01-10", to: "2026-01-12" },
      { from: "2026-02-01", to: "2026-02-03" },
    ]);
  });

  it("a never-synced seed profile takes the account's; a synced newer one stays", async () => {
    const { ds } = await joined("a", "b");
    const [a, b] = ds;
    await insertRow(a, "profile", "singleton", { name: "Account name" }, T(1));
    await a.engine.syncNow();
    await insertRow(b, "profile", "singleton", { name: "Seed edited later", dirty: false }, T(9));
    await pullRemoteRows((await S.getCachedDek(b.ctx))!, b.ctx);
    expect((await readOne(b, "profile", "singleton"))?.name).toBe("Account name");
    await editRow(b, "profile", "singleton", { name: "Newer on b" }, T(10));
    await editRow(a, "profile", "singleton", { name: "Older on a" }, T(5));
    await syncUntilQuiet([a, b]);
    expect((await readOne(a, "profile", "singleton"))?.name).toBe("Newer on b");
  });

  it("pulled table names and record keys never reach a statement", async () => {
    const { account, ds } = await joined("a");
    const [a] = ds;
    const dek = (await S.getCachedDek(a.ctx))!;
    const at = T(7);
    const hostile = { id: "h", title: "ok", [`title" = 'pwned'; --`]: 1, __proto__: { dirty: true }, bogusColumn: "x" };
    // The server keeps to known names; a pulled row is still looked up, never spliced.
    for (const name of ["tasks; DROP TABLE tasks", "__proto__", "constructor", "sync_state", "agent_messages"]) {
      const row = {
        seq: 1,
        user_id: account.id,
        table_name: name,
        id: "h",
        updated_at: at,
        deleted_at: null,
        ciphertext: "\\x" + toHex(encryptRow(hostile, dek, rowAad(account.id, name, "h", at))),
      };
      expect(await applyPulledRow(row, dek, a.ctx)).toBe("unknown-table");
    }
    const rows = [
      {
        table_name: "tasks",
        id: "h",
        updated_at: at,
        deleted_at: null,
        ciphertext_hex: toHex(encryptRow({ ...(await import("../support/record-fixtures")).recordFixtures("h").tasks, ...hostile }, dek, rowAad(account.id, "tasks", "h", at))),
      },
    ];
    const { error } = await a.client.rpc("push_sync_rows", { p_rows: rows, p_generation: 1 });
    expect(error).toBeNull();
    const result = await pullRemoteRows(dek, a.ctx);
    expect(result.failed).toBe(0);
    expect(await readOne(a, "tasks", "h")).toMatchObject({ title: "ok", dirty: false });
    expect((await a.cli.invoke("db_query", { sql: "select count(*) from tasks", params: [] })) as unknown[][]).toEqual([[1]]);
  });

  it("a row with an unreadable updatedAt is skipped and named; the rest still go out", async () => {
    const { ds } = await joined("a", "b");
    const [a, b] = ds;
    await insertRow(a, "goals", "bad", { title: "bad" }, "not a date");
    await insertRow(a, "tasks", "good", { title: "good" }, T(1));
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    await a.engine.syncNow();
    await a.engine.syncNow();
    expect(errors).toHaveBeenCalledWith("[sync] row has an unreadable updatedAt and was not pushed", "goals", "bad");
    expect(await readOne(a, "goals", "bad")).toMatchObject({ dirty: true });
    expect(await readOne(a, "tasks", "good")).toMatchObject({ dirty: false });
    await b.engine.syncNow();
    expect((await readOne(b, "tasks", "good"))?.title).toBe("good");
  });
});

describe("data key", () => {
  it("passphrase turned on while another device pushes: stale rows retried, the other device unlocks and nothing is lost", async () => {
    const { ds } = await joined("a", "b");
    const [a, b] = ds;
    await insertRow(a, "tasks", "t1", { title: "one" }, T(1));
    await insertRow(a, "tasks", "t2", { title: "two" }, T(1));
    await syncUntilQuiet([a, b]);

    const real = a.client;
    const procedures: string[] = [];
    a.ctx.client = () =>
      new Proxy(real, {
        get(target, prop) {
          if (prop === "rpc") {
            return async (name: string, args: Record<string, unknown>) => {
              procedures.push(name);
              if (name === "rotate_dek_to_passphrase" && procedures.filter((p) => p === name).length === 1) {
                await editRow(b, "tasks", "t1", { title: "one, edited on b during the rotation" }, T(2));
                await b.engine.syncNow();
              }
              return target.rpc(name, args);
            };
          }
          const value = Reflect.get(target, prop);
          return typeof value === "function" ? value.bind(target) : value;
        },
      });
    await a.engine.withSyncPaused(() => enablePassphrase("correct horse battery", a.ctx));
    a.ctx.client = () => real;
    expect(procedures.filter((p) => p === "begin_dek_rotation")).toHaveLength(2);
    expect(await S.getPassphraseMode((await a.client.auth.getUser()).data.user!.id, a.ctx)).toBe(true);

    await editRow(b, "tasks", "t2", { title: "two, edited on b after" }, T(3));
    // Refused under the old generation; the recovery finds the passphrase wrap.
    await b.engine.syncNow();
    expect(b.engine.useSyncStore.getState().status).toBe("needs-passphrase");
    expect(await S.getCachedDek(b.ctx)).toBeNull();
    await expect(ensureDek("wrong passphrase", b.ctx)).rejects.toThrow();
    await ensureDek("correct horse battery", b.ctx);
    await syncUntilQuiet([a, b]);
    for (const d of [a, b]) {
      expect(d.engine.useSyncStore.getState().status).toBe("idle");
      expect((await readOne(d, "tasks", "t1"))?.title).toBe("one, edited on b during the rotation");
      expect((await readOne(d, "tasks", "t2"))?.title).toBe("two, edited on b after");
    }
  });

  it("cloud reset on one device while another holds a cached key", async () => {
    const { account, ds } = await joined("a", "b");
    const [a, b] = ds;
    await insertRow(a, "tasks", "t1", { title: "kept" }, T(1));
    await syncUntilQuiet([a, b]);
    await expect(resetCloud({ password: "wrong password" }, a.ctx)).rejects.toThrow();
    expect(await S.isResetPending(a.ctx)).toBe(false);
    await resetCloud({ password: account.password }, a.ctx);
    expect(await S.isResetPending(a.ctx)).toBe(false);
    expect(await S.getCachedDek(a.ctx)).toBeNull();
    expect(await S.getSyncUserId(a.ctx)).toBe(account.id);
    expect((await readRows(a, "tasks")).every((r) => r.dirty)).toBe(true);
    await a.engine.syncNow();
    await editRow(b, "tasks", "t1", { title: "edited on b with the old key" }, T(2));
    await b.engine.syncNow(); // refused: stale generation, recovers
    await syncUntilQuiet([a, b]);
    for (const d of [a, b]) expect((await readOne(d, "tasks", "t1"))?.title).toBe("edited on b with the old key");
    expect(await content(a, "tasks")).toEqual(await content(b, "tasks"));
  });

  it("a device that starts with the key of a reset cloud copy uploads nothing under it: every row reads on the resetting device and on a new one", async () => {
    const { account, ds } = await joined("a", "b");
    const [a, b] = ds;
    await insertRow(a, "tasks", "shared", { title: "on both" }, T(1));
    await syncUntilQuiet([a, b]);
    // b is offline: an edit, and a row nobody else has seen.
    await editRow(b, "tasks", "shared", { title: "edited on b offline" }, T(2));
    await insertRow(b, "tasks", "only-b", { title: "only on b" }, T(3));
    await resetCloud({ password: account.password }, a.ctx);
    await a.engine.syncNow();
    expect(a.engine.useSyncStore.getState()).toMatchObject({ status: "idle", error: null });

    // b's page starts again, its old key still cached.
    vi.spyOn(console, "error").mockImplementation(() => {});
    restartEngine(b);
    await b.engine.syncNow();
    await syncUntilQuiet([a, b]);
    const c = (await devices(account, "c"))[0];
    await c.engine.syncNow();
    for (const d of [a, b, c]) {
      expect(d.engine.useSyncStore.getState()).toMatchObject({ status: "idle", error: null });
      expect(await readOne(d, "tasks", "shared")).toMatchObject({ title: "edited on b offline" });
      expect(await readOne(d, "tasks", "only-b")).toMatchObject({ title: "only on b" });
    }
    // Every stored row opens under the account's current key.
    const dek = await ensureDek(undefined, c.ctx);
    const { rows } = await standIn.pool.query("select * from public.sync_rows where user_id = $1", [account.id]);
    expect(rows.length).toBeGreaterThan(0);
    for (const row of rows) {
      const server = { ...row, ciphertext: `\\x${(row.ciphertext as Buffer).toString("hex")}`, updated_at: (row.updated_at as Date).toISOString() };
      expect(await applyPulledRow(server, dek, c.ctx)).not.toMatch(/failed|corrupt/);
    }
  });
});

describe("first-sync choice", () => {
  async function accountWithData(): Promise<{ account: Account; a: Device }> {
    const { account, ds } = await joined("a");
    const [a] = ds;
    await insertRow(a, "profile", "singleton", { name: "Account name" }, T(1));
    await insertRow(a, "tasks", "remote-task", { title: "remote task" }, T(1));
    await a.engine.syncNow();
    return { account, a };
  }

  async function localDevice(account: Account): Promise<Device> {
    const [d] = await devices(account, "local");
    await insertRow(d, "profile", "singleton", { name: "Local name" }, T(30));
    await insertRow(d, "tasks", "local-task", { title: "local task" }, T(2));
    await insertRow(d, "googleLinks", "google", {}, T(2));
    await d.engine.syncNow();
    expect(d.engine.useSyncStore.getState().status).toBe("needs-adopt-choice");
    expect(d.sent).toEqual([]);
    expect((await localRowCounts(d.ctx)).tasks).toBe(1);
    expect(await remoteRowCount(d.ctx)).toBe(1);
    return d;
  }

  it.each([
    { choice: "merge" as const, name: "Account name", tasks: ["local-task", "remote-task"] },
    // Upload promises to replace the account's name, also on a device that never synced.
    { choice: "upload" as const, name: "Local name", tasks: ["local-task", "remote-task"] },
    { choice: "discard" as const, name: "Account name", tasks: ["remote-task"] },
  ])("$choice", async ({ choice, name, tasks }) => {
    const { account, a } = await accountWithData();
    const d = await localDevice(account);
    await d.engine.withSyncPaused(() => applyAdoptChoice(choice, account.id, d.ctx));
    expect(await readRows(d, "googleLinks")).toEqual([]);
    await d.engine.syncNow();
    expect(d.engine.useSyncStore.getState().status).toBe("idle");
    await syncUntilQuiet([a, d]);
    for (const dev of [a, d]) {
      expect((await readOne(dev, "profile", "singleton"))?.name).toBe(name);
      expect((await readRows(dev, "tasks")).filter((r) => !r.deletedAt).map((r) => r.id)).toEqual(tasks);
    }
  });

  it("a failed reassignment puts back owner, dirty flag and instant", async () => {
    const account = await createAccount(standIn);
    const [d] = await devices(account, "local");
    await insertRow(d, "profile", "singleton", { name: "x" }, T(1));
    await insertRow(d, "tasks", "t", { title: "t", dirty: false }, T(1));
    await d.db
      .update((await import("@/db/schema")).tasks)
      .set({ dirty: false })
      .run();
    const before = { profile: await readRows(d, "profile"), tasks: await readRows(d, "tasks") };
    const realDb = d.db;
    let updates = 0;
    d.ctx.db = () =>
      new Proxy(realDb, {
        get(target, prop) {
          if (prop === "update" && ++updates === 9) throw new Error("disk full");
          const value = Reflect.get(target, prop);
          return typeof value === "function" ? value.bind(target) : value;
        },
      });
    await expect(reassignLocalRows("upload", account.id, d.ctx)).rejects.toThrow("disk full");
    d.ctx.db = () => realDb;
    expect({ profile: await readRows(d, "profile"), tasks: await readRows(d, "tasks") }).toEqual(before);
  });
});
