// Figures of the local data layer over the real database: reading a large
// planner (10,000 tasks and 50,000 ledger rows) through the adapter, and the
// throughput of write-behind persistence. Budget for the read: 500 ms.
import { isNull } from "drizzle-orm";
import { afterAll, beforeAll, describe, it } from "vitest";

import { getDb, initDb, setDbHost } from "@/db/adapter";
import { flushDb, persistInsert, persistInsertMany, persistPatch } from "@/db/persist";
import { ledger, tasks } from "@/db/schema";
import type { LedgerEntry, Task } from "@/types/records";

import { dbcliAvailable, dbcliPath, startDbCli, type DbCli } from "../tests/support/dbcli";
import { recordFixtures } from "../tests/support/record-fixtures";

const TASKS = 10_000;
const LEDGER = 50_000;
const WRITES = 5_000;

function taskAt(i: number): Task {
  return { ...recordFixtures(`task-${i}`).tasks, title: `Task ${i}`, xp: i % 60, deletedAt: null };
}

function entryAt(i: number): LedgerEntry {
  return { ...recordFixtures(`entry-${i}`).ledger, xpDelta: i % 40, coinDelta: i % 8 };
}

/** Inserts in statements small enough for the engine's bound-parameter limit. */
function insertInBatches<T>(write: (rows: T[]) => void, make: (i: number) => T, count: number, batch: number) {
  for (let i = 0; i < count; i += batch) {
    const rows: T[] = [];
    for (let j = i; j < Math.min(count, i + batch); j++) rows.push(make(j));
    write(rows);
  }
}

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

describe.skipIf(!dbcliAvailable())(`data layer over morvanith-dbcli (${dbcliPath()})`, () => {
  let cli: DbCli;

  beforeAll(async () => {
    cli = startDbCli();
    setDbHost({ kind: "native", invoke: cli.invoke, customDataDir: () => null });
    await initDb();
    insertInBatches((rows) => persistInsertMany(tasks, rows), taskAt, TASKS, 500);
    insertInBatches((rows) => persistInsertMany(ledger, rows), entryAt, LEDGER, 1000);
    await flushDb();
  }, 600_000);

  afterAll(async () => {
    setDbHost(null);
    await cli?.close();
  });

  it("reads 10,000 tasks and 50,000 ledger rows", async () => {
    const runs: number[] = [];
    for (let run = 0; run < 5; run++) {
      const t0 = performance.now();
      const [t, l] = await Promise.all([
        getDb().select().from(tasks).where(isNull(tasks.deletedAt)),
        getDb().select().from(ledger).where(isNull(ledger.deletedAt)),
      ]);
      runs.push(performance.now() - t0);
      if (t.length !== TASKS || l.length !== LEDGER) throw new Error(`read ${t.length} tasks, ${l.length} entries`);
    }
    console.log(`[bench] dbcli: read ${TASKS} tasks + ${LEDGER} ledger rows: median ${median(runs).toFixed(1)} ms (runs ${runs.map((r) => r.toFixed(0)).join(", ")}; budget 500 ms)`);
  });

  it("write-behind throughput", async () => {
    let t0 = performance.now();
    for (let i = 0; i < WRITES; i++) persistInsert(tasks, taskAt(TASKS + i));
    await flushDb();
    const inserts = WRITES / ((performance.now() - t0) / 1000);
    t0 = performance.now();
    for (let i = 0; i < WRITES; i++) persistPatch(tasks, `task-${i}`, { title: `Renamed ${i}`, xp: 7 });
    await flushDb();
    const patches = WRITES / ((performance.now() - t0) / 1000);
    console.log(`[bench] dbcli: write-behind ${WRITES} single-row inserts: ${inserts.toFixed(0)} rows/s; ${WRITES} patches: ${patches.toFixed(0)} rows/s`);
  });
});
