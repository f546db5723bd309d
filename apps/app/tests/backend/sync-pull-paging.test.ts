/**
 * The pull's bookkeeping over the local backend stand-in: pages of 500 read
 * up to the last row and one read past a full page, rows that fail to apply
 * waiting in the retry list until they do, the retry list's cap, and the
 * one-time tombstone scrub.
 */
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";

import { setBackendTarget } from "@/auth/client";
import { tasks } from "@/db/schema";
import { pullRemoteRows, scrubOldTombstones } from "@/sync/pull";
import { ensureDek } from "@/sync/keys";
import * as S from "@/sync/state";

import { startTestStandIn, type StandInHandle } from "../support/stand-in";
import { createAccount, insertRow, openDevice, readOne, readRows, tableOf, type Account, type Device } from "../support/sync-device";
import { recordFixtures } from "../support/record-fixtures";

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

async function device(name: string, account: Account | null): Promise<Device> {
  const d = await openDevice(name, standIn, account);
  open.push(d);
  return d;
}

const at = new Date(Date.UTC(2026, 0, 1, 8, 0, 0)).toISOString();

/** Writes `n` dirty tasks in statements of 50 rows. */
async function manyTasks(d: Device, n: number): Promise<void> {
  const base = recordFixtures("t").tasks;
  const rows = Array.from({ length: n }, (_, i) => ({
    ...base,
    id: `t${String(i).padStart(4, "0")}`,
    title: `task ${i}`,
    updatedAt: at,
    deletedAt: null,
    syncedAt: null,
    dirty: true,
    userId: null,
  }));
  for (let i = 0; i < rows.length; i += 50)
    await d.db
      .insert(tasks)
      .values(rows.slice(i, i + 50) as never)
      .run();
}

/** Counts the page reads (`seq > cursor`) a device makes of the server's rows. */
function countPageReads(d: Device): { pages: number } {
  const counter = { pages: 0 };
  const from = d.client.from.bind(d.client);
  vi.spyOn(d.client, "from").mockImplementation(((name: string) => {
    const builder = from(name as never) as unknown as { select: (...a: unknown[]) => { gt: (...b: unknown[]) => unknown } };
    if (name !== "sync_rows") return builder;
    const select = builder.select.bind(builder);
    builder.select = (...a: unknown[]) => {
      const q = select(...a);
      const gt = q.gt.bind(q);
      q.gt = (...b: unknown[]) => {
        counter.pages++;
        return gt(...b);
      };
      return q;
    };
    return builder;
  }) as never);
  return counter;
}

describe("pull pages", () => {
  it.each([
    { rows: 499, pages: 1 },
    { rows: 500, pages: 2 },
    { rows: 501, pages: 2 },
    { rows: 1000, pages: 3 },
  ])("$rows rows arrive in $pages page reads and the cursor stops at the last seq", async ({ rows, pages }) => {
    const account = await createAccount(standIn);
    const a = await device("a", account);
    const b = await device("b", account);
    await a.engine.syncNow();
    await b.engine.syncNow();
    await manyTasks(a, rows);
    await a.engine.syncNow();

    const reads = countPageReads(b);
    const dek = await ensureDek(undefined, b.ctx);
    const result = await pullRemoteRows(dek, b.ctx);
    const last = await standIn.pool.query("select max(seq)::text as seq from public.sync_rows where user_id = $1", [account.id]);
    expect(result).toMatchObject({ applied: rows, failed: 0, cursor: last.rows[0].seq });
    expect(reads.pages).toBe(pages);
    expect((await readRows(b, "tasks")).length).toBe(rows);
  });
});

describe("rows that fail to apply", () => {
  it("wait in the retry list past the cursor and apply once the server's copy reads again", async () => {
    const account = await createAccount(standIn);
    const a = await device("a", account);
    const b = await device("b", account);
    await a.engine.syncNow();
    await b.engine.syncNow();
    await insertRow(a, "tasks", "good", { title: "Readable" }, at);
    await insertRow(a, "tasks", "bad", { title: "Unreadable for now" }, at);
    await a.engine.syncNow();
    const bad = await standIn.pool.query("select seq::text as seq, ciphertext from public.sync_rows where user_id = $1 and id = 'bad'", [account.id]);
    const { seq, ciphertext } = bad.rows[0] as { seq: string; ciphertext: Buffer };
    const damaged = Buffer.from(ciphertext);
    damaged[damaged.length - 1] ^= 0xff;
    await standIn.pool.query("update public.sync_rows set ciphertext = $1 where seq = $2", [damaged, seq]);

    vi.spyOn(console, "error").mockImplementation(() => {});
    const dek = await ensureDek(undefined, b.ctx);
    const first = await pullRemoteRows(dek, b.ctx);
    expect(first.failed).toBe(1);
    expect(await S.getFailedSeqs(b.ctx)).toEqual([Number(seq)]);
    expect(await readOne(b, "tasks", "bad")).toBeNull();
    expect((await readOne(b, "tasks", "good"))?.title).toBe("Readable");

    await standIn.pool.query("update public.sync_rows set ciphertext = $1 where seq = $2", [ciphertext, seq]);
    const second = await pullRemoteRows(dek, b.ctx);
    expect(second).toMatchObject({ applied: 1, failed: 0 });
    expect((await readOne(b, "tasks", "bad"))?.title).toBe("Unreadable for now");
    expect(await S.getFailedSeqs(b.ctx)).toEqual([]);
  });

  it("keeps at most the 200 highest seqs", async () => {
    const d = await device("solo", null);
    await S.setFailedSeqs(
      Array.from({ length: 250 }, (_, i) => i + 1),
      d.ctx,
    );
    expect(await S.getFailedSeqs(d.ctx)).toEqual(Array.from({ length: 200 }, (_, i) => i + 51));
  });
});

describe("the tombstone scrub", () => {
  it("blanks tombstones that still carry content once, bumping those the server has seen", async () => {
    const d = await device("solo", null);
    const table = tableOf("tasks");
    const old = "2026-01-01T08:00:00.000Z";
    const tombstone = (id: string, extra: Record<string, unknown>) => ({
      ...recordFixtures(id).tasks,
      id,
      title: `secret ${id}`,
      updatedAt: old,
      deletedAt: old,
      dirty: false,
      syncedAt: null,
      userId: null,
      ...extra,
    });
    await d.db
      .insert(table)
      .values([
        tombstone("local-only", {}),
        tombstone("synced", { syncedAt: "2026-01-02T00:00:00.000Z", userId: "u" }),
        tombstone("dirty", { dirty: true }),
        tombstone("unreadable-instant", { dirty: true, updatedAt: "not an instant" }),
        { ...recordFixtures("live").tasks, id: "live", title: "still here", deletedAt: null },
      ] as never)
      .run();

    expect(await scrubOldTombstones(d.ctx)).toBe(4);
    const rows = Object.fromEntries((await readRows(d, "tasks")).map((r) => [r.id, r]));
    expect(rows["local-only"]).toMatchObject({ title: "", updatedAt: old, dirty: false });
    expect(rows.synced).toMatchObject({ title: "", updatedAt: "2026-01-01T08:00:00.001Z", dirty: true });
    expect(rows.dirty).toMatchObject({ title: "", updatedAt: "2026-01-01T08:00:00.001Z", dirty: true });
    expect(rows["unreadable-instant"]).toMatchObject({ title: "", updatedAt: "1970-01-01T00:00:00.001Z", dirty: true });
    expect(rows.live).toMatchObject({ title: "still here" });

    // Once only: a later tombstone with content is left for deletions to blank.
    await d.db
      .insert(table)
      .values(tombstone("later", {}) as never)
      .run();
    expect(await scrubOldTombstones(d.ctx)).toBe(0);
    expect((await readOne(d, "tasks", "later"))?.title).toBe("secret later");
  });
});
