// Sync through the local backend stand-in on loopback, each device on its own
// encrypted database: the first upload of the heavy planner (10,000 tasks,
// 50,000 ledger rows), the first download into an empty device, and the time
// from an edit on one device to its arrival on another with both cycles run
// back to back. Budgets: ≤ 30 s, ≤ 30 s and ≤ 1 s.
import "../tests/support/node-websocket";

import { afterAll, beforeAll, describe, it } from "vitest";

import { setBackendTarget } from "@/auth/client";
import { ledger, tasks } from "@/db/schema";

import { spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";

import { freePort } from "../../../backend/stand-in/cluster.mjs";
import { STAND_IN_PUBLISHABLE_KEY } from "../../../backend/stand-in/server.mjs";
import { createAccount, editRow, openDevice, readOne, readRows, type Device } from "../tests/support/sync-device";
import { LEDGER, TASKS, entryAt, taskAt } from "./store-data";
import { median } from "./support";

// The stand-in runs in its own process, as the hosted backend would: its work
// must not share this process's thread with the devices'.
let server: ChildProcess;
let dataDir: string;
let standIn: { url: string; publishableKey: string };
const devices: Device[] = [];

beforeAll(async () => {
  dataDir = mkdtempSync(join(tmpdir(), "morvanith-sync-bench-"));
  const port = await freePort();
  server = spawn(process.execPath, [join(__dirname, "../../../backend/stand-in/main.mjs"), "--data", dataDir, "--port", String(port)], { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise<string>((resolve, reject) => {
    server.once("exit", (code) => reject(new Error(`stand-in exited (${code})`)));
    createInterface({ input: server.stdout! }).on("line", (line) => {
      const m = /^\[stand-in\] (\S+) /.exec(line);
      if (m) resolve(m[1]);
    });
  });
  standIn = { url, publishableKey: STAND_IN_PUBLISHABLE_KEY };
  setBackendTarget({ url: standIn.url, key: standIn.publishableKey });
}, 120_000);

afterAll(async () => {
  for (const d of devices) await d.close();
  setBackendTarget(null);
  if (server && server.exitCode === null) {
    const exited = new Promise((r) => server.once("exit", r));
    server.kill("SIGTERM");
    await exited;
  }
  rmSync(dataDir, { recursive: true, force: true });
});

async function insertInChunks(d: Device, table: typeof tasks | typeof ledger, rows: Record<string, unknown>[]): Promise<void> {
  for (let i = 0; i < rows.length; i += 500)
    await d.db
      .insert(table)
      .values(rows.slice(i, i + 500) as never)
      .run();
}

// Time spent waiting on the stand-in, by request, so that a figure tells the
// server's share from the device's (decrypting, encrypting, local writes).
const waited = new Map<string, { n: number; ms: number }>();
const plainFetch = globalThis.fetch;
globalThis.fetch = (async (input: RequestInfo | URL, init?: RequestInit) => {
  const started = performance.now();
  try {
    return await plainFetch(input, init);
  } finally {
    const url = new URL(input instanceof Request ? input.url : String(input));
    const key = `${init?.method ?? "GET"} ${url.pathname}`;
    const entry = waited.get(key) ?? { n: 0, ms: 0 };
    entry.n++;
    entry.ms += performance.now() - started;
    waited.set(key, entry);
  }
}) as typeof fetch;
function takeWaits(): string {
  const out = [...waited].map(([key, { n, ms }]) => `${key} ×${n} ${(ms / 1000).toFixed(2)} s`).join(", ");
  waited.clear();
  return out;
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
    await insertInChunks(
      a,
      tasks,
      Array.from({ length: TASKS }, (_, i) => ({ ...taskAt(i), ...dirty })),
    );
    await insertInChunks(
      a,
      ledger,
      Array.from({ length: LEDGER }, (_, i) => ({ ...entryAt(i), ...dirty })),
    );

    takeWaits();
    let started = performance.now();
    await a.engine.syncNow();
    const upload = performance.now() - started;
    const uploadWaits = takeWaits();
    if (a.engine.useSyncStore.getState().status !== "idle") throw new Error(`upload ended ${a.engine.useSyncStore.getState().error}`);
    if ((await readRows(a, "tasks")).some((r) => r.dirty)) throw new Error("upload left dirty rows");

    started = performance.now();
    await b.engine.syncNow();
    const download = performance.now() - started;
    const downloadWaits = takeWaits();
    if ((await readRows(b, "ledger")).length !== LEDGER) throw new Error("download incomplete");

    console.log(`[sync bench] first upload of ${TASKS} tasks + ${LEDGER} ledger rows: ${seconds(upload)} (budget 30 s; waiting on the stand-in: ${uploadWaits})`);
    console.log(`[sync bench] first download into an empty device: ${seconds(download)} (budget 30 s; waiting on the stand-in: ${downloadWaits})`);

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
    console.log(
      `[sync bench] edit to arrival, both cycles back to back: median ${median(arrivals).toFixed(0)} ms of ${arrivals.length} (budget 1,000 ms); load average ${loadavg()
        .map((x) => x.toFixed(2))
        .join(" ")}`,
    );
  });
});
