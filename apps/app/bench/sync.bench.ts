// Sync through the local backend stand-in on loopback, each device on its own
// encrypted database: the first upload of the heavy planner (10,000 tasks,
// 50,000 ledger rows), the first download into an empty device, and the time
// from an edit on one device to its arrival on another with both cycles run
// back to back. Budgets: ≤ 30 s, ≤ 30 s and ≤ 1 s.
import "../tests/support/node-websocket";

import { afterAll, beforeAll, describe, it } from "vitest";

import { setBackendTarget } from "@/auth/client";
import { ledger, tasks } from "@/db/schema";

import { startCluster, type Cluster } from "../../../backend/stand-in/cluster.mjs";
import { createDatabase, migrate, startStandIn, type StandIn } from "../../../backend/stand-in/server.mjs";
import { createAccount, editRow, openDevice, readOne, readRows, type Device } from "../tests/support/sync-device";
import { LEDGER, TASKS, entryAt, taskAt } from "./store-data";
import { median } from "./support";

let cluster: Cluster;
let standIn: StandIn;
const devices: Device[] = [];

beforeAll(async () => {
  cluster = await startCluster();
  const url = await createDatabase(cluster.url(), "sync_bench");
  await migrate(url);
  standIn = await startStandIn({ databaseUrl: url });
  setBackendTarget({ url: standIn.url, key: standIn.publishableKey });
}, 120_000);

afterAll(async () => {
  for (const d of devices) await d.close();
  setBackendTarget(null);
  await standIn?.close();
  cluster?.stop();
});

async function insertInChunks(d: Device, table: typeof tasks | typeof ledger, rows: Record<string, unknown>[]): Promise<void> {
  for (let i = 0; i < rows.length; i += 500) await d.db.insert(table).values(rows.slice(i, i + 500) as never).run();
}

const seconds = (ms: number) => `${(ms / 1000).toFixed(2)} s`;

describe("sync", () => {
  it("first upload, first download, edit to arrival", async () => {
    const account = await createAccount(standIn);
    const a = await openDevice("a", standIn, account);
    const b = await openDevice("b", standIn, account);
    devices.push(a, b);
    await a.engine.syncNow();
    const dirty = { syncedAt: null, dirty: true, userId: null, updatedAt: "2026-01-01T08:00:00.000Z" };
    await insertInChunks(a, tasks, Array.from({ length: TASKS }, (_, i) => ({ ...taskAt(i), ...dirty })));
    await insertInChunks(a, ledger, Array.from({ length: LEDGER }, (_, i) => ({ ...entryAt(i), ...dirty })));

    let started = performance.now();
    await a.engine.syncNow();
    const upload = performance.now() - started;
    if (a.engine.useSyncStore.getState().status !== "idle") throw new Error(`upload ended ${a.engine.useSyncStore.getState().error}`);
    if ((await readRows(a, "tasks")).some((r) => r.dirty)) throw new Error("upload left dirty rows");

    started = performance.now();
    await b.engine.syncNow();
    const download = performance.now() - started;
    if ((await readRows(b, "ledger")).length !== LEDGER) throw new Error("download incomplete");

    console.log(`[sync bench] first upload of ${TASKS} tasks + ${LEDGER} ledger rows: ${seconds(upload)} (budget 30 s)`);
    console.log(`[sync bench] first download into an empty device: ${seconds(download)} (budget 30 s)`);

    const arrivals: number[] = [];
    for (let i = 0; i < 7; i++) {
      const title = `edited ${i}`;
      await editRow(a, "tasks", "task-17", { title });
      started = performance.now();
      await a.engine.syncNow();
      await b.engine.syncNow();
      arrivals.push(performance.now() - started);
      if ((await readOne(b, "tasks", "task-17"))?.title !== title) throw new Error("edit did not arrive");
    }
    console.log(`[sync bench] edit to arrival, both cycles back to back: median ${median(arrivals).toFixed(0)} ms of ${arrivals.length} (budget 1,000 ms)`);
  });
});
