// Figures of the central store over the real database (morvanith-dbcli):
// loading a large planner with `hydrate`, and the script time of
// `completeTask` and of its undo (`reopenTask`) on that store. Budgets:
// hydrate ≤ 1 s in the real program, completeTask ≤ 5 ms.
import { loadavg } from "node:os";

import { afterAll, beforeAll, describe, it } from "vitest";

import { isNull } from "drizzle-orm";

import { getDb, initDb, setDbHost } from "@/db/adapter";
import { flushDb, persistInsertMany } from "@/db/persist";
import * as T from "@/db/schema";
import { reopenBooking } from "@/rules/reopen";
import { createAppStore, type AppStore } from "@/store/create";

import { dbcliAvailable, dbcliPath, startDbCli, type DbCli } from "../tests/support/dbcli";
import { GOALS, HABITS, LEDGER, TASKS, entryAt, goalAt, habitAt, planAt, stageAt, taskAt } from "./store-data";
import { median } from "./support";

const COMPLETIONS = 300;

function insertInBatches<R>(table: Parameters<typeof persistInsertMany>[0], make: (i: number) => R, count: number, batch: number) {
  for (let i = 0; i < count; i += batch) {
    const rows: R[] = [];
    for (let j = i; j < Math.min(count, i + batch); j++) rows.push(make(j));
    persistInsertMany(table, rows as never);
  }
}

const sorted = (xs: number[]) => [...xs].sort((a, b) => a - b);
const p95 = (xs: number[]) => sorted(xs)[Math.floor(xs.length * 0.95)];

describe.skipIf(!dbcliAvailable())(`store over morvanith-dbcli (${dbcliPath()})`, () => {
  let cli: DbCli;
  let store: AppStore;
  const completed: string[] = [];

  beforeAll(async () => {
    cli = startDbCli();
    setDbHost({ kind: "native", invoke: cli.invoke, customDataDir: () => null });
    await initDb();
    insertInBatches(T.goals, goalAt, GOALS, 500);
    insertInBatches(T.plans, planAt, GOALS, 500);
    insertInBatches(T.stages, stageAt, GOALS, 500);
    insertInBatches(T.tasks, taskAt, TASKS, 500);
    insertInBatches(T.habits, habitAt, HABITS, 250);
    insertInBatches(T.ledger, entryAt, LEDGER, 1000);
    await flushDb();
    // The first load seeds the singleton rows, spheres and quests; the timed loads find them.
    await createAppStore({ locale: "en" }).getState().hydrate();
    await flushDb();
  }, 600_000);

  afterAll(async () => {
    await flushDb();
    setDbHost(null);
    await cli?.close();
  });

  it("hydrate", async () => {
    const runs: number[] = [];
    for (let run = 0; run < 5; run++) {
      const fresh = createAppStore({ locale: "en" });
      const t0 = performance.now();
      await fresh.getState().hydrate();
      runs.push(performance.now() - t0);
      store = fresh;
      const s = fresh.getState();
      if (s.tasks.length !== TASKS || s.ledger.length !== LEDGER || s.goals.length !== GOALS) {
        throw new Error(`loaded ${s.tasks.length} tasks, ${s.ledger.length} entries, ${s.goals.length} goals`);
      }
    }
    console.log(
      `[bench] store: hydrate of ${TASKS} tasks, ${GOALS} goals + ${GOALS} plans + ${GOALS} stages, ${HABITS} habits, ${LEDGER} ledger entries over morvanith-dbcli: ` +
        `median ${median(runs).toFixed(1)} ms (runs ${runs.map((r) => r.toFixed(0)).join(", ")}; budget 1000 ms in the real program)`,
    );
  });

  it("the reads alone", async () => {
    // The same 15 queries hydrate sends, without the store's own work: the difference is the store's share.
    const tables = [
      T.profile,
      T.settings,
      T.spheres,
      T.calendars,
      T.goals,
      T.plans,
      T.stages,
      T.tasks,
      T.habits,
      T.quests,
      T.rewards,
      T.redemptions,
      T.blocks,
      T.routines,
      T.ledger,
    ];
    const runs: number[] = [];
    for (let run = 0; run < 5; run++) {
      const t0 = performance.now();
      await Promise.all(tables.map((t) => getDb().select().from(t).where(isNull(t.deletedAt))));
      runs.push(performance.now() - t0);
    }
    console.log(`[bench] store: hydrate's 15 table reads alone over morvanith-dbcli: median ${median(runs).toFixed(1)} ms (runs ${runs.map((r) => r.toFixed(0)).join(", ")})`);
  });

  it("completeTask", async () => {
    const open = store
      .getState()
      .tasks.filter((t) => t.status === "open")
      .slice(0, COMPLETIONS);
    const times: number[] = [];
    for (const task of open) {
      const t0 = performance.now();
      const result = store.getState().completeTask(task.id);
      times.push(performance.now() - t0);
      if (!result) throw new Error(`task ${task.id} did not complete`);
      completed.push(task.id);
    }
    await flushDb();
    console.log(
      `[bench] store: completeTask script time on that store (${COMPLETIONS} calls, writes not awaited): ` +
        `median ${median(times).toFixed(2)} ms, p95 ${p95(times).toFixed(2)} ms, max ${Math.max(...times).toFixed(2)} ms (budget 5 ms)`,
    );
  });

  it("reopenTask", async () => {
    // The completions just made, undone; the baseline is what finding an undo's
    // entries cost before, one walk over the whole ledger, on the same ledger.
    const times: number[] = [];
    const baseline: number[] = [];
    for (const id of completed) {
      const b0 = performance.now();
      reopenBooking(store.getState().ledger, id);
      baseline.push(performance.now() - b0);
      const t0 = performance.now();
      const result = store.getState().reopenTask(id);
      times.push(performance.now() - t0);
      if (!result?.reversed) throw new Error(`task ${id} was not undone`);
    }
    await flushDb();
    console.log(
      `[bench] store: reopenTask script time on that store (${completed.length} calls over ${store.getState().ledger.length} ledger entries, writes not awaited): ` +
        `median ${median(times).toFixed(2)} ms, p95 ${p95(times).toFixed(2)} ms; baseline, the booking read from the whole ledger: ` +
        `median ${median(baseline).toFixed(2)} ms, p95 ${p95(baseline).toFixed(2)} ms (load ${loadavg()[0].toFixed(1)})`,
    );
  });
});
