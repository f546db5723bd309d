// Figures of the central store over the real database (morvanith-dbcli):
// loading a large planner with `hydrate`, and the script time of
// `completeTask` on that store. Budgets: hydrate ≤ 1 s in the real program,
// completeTask ≤ 5 ms.
import { afterAll, beforeAll, describe, it } from "vitest";

import { setDbHost, initDb } from "@/db/adapter";
import { flushDb, persistInsertMany } from "@/db/persist";
import * as T from "@/db/schema";
import { createAppStore, type AppStore } from "@/store/create";
import type { Goal, Habit, LedgerEntry, Plan, Stage, Task } from "@/types/records";

import { dbcliAvailable, dbcliPath, startDbCli, type DbCli } from "../tests/support/dbcli";
import { recordFixtures } from "../tests/support/record-fixtures";

const TASKS = 10_000;
const GOALS = 2_000; // and as many plans and stages
const HABITS = 500;
const LEDGER = 50_000;
const COMPLETIONS = 300;

const at = "2026-12-01T08:00:00.000Z";

function goalAt(i: number): Goal {
  return { ...recordFixtures(`goal-${i}`).goals, status: "active", completedAt: null };
}
function planAt(i: number): Plan {
  return { ...recordFixtures(`plan-${i}`).plans, goalId: `goal-${i}`, status: "active" };
}
function stageAt(i: number): Stage {
  return { ...recordFixtures(`stage-${i}`).stages, planId: `plan-${i}`, order: 0, status: "active" };
}
function taskAt(i: number): Task {
  const done = i % 5 < 2;
  return {
    ...recordFixtures(`task-${i}`).tasks,
    title: `Task ${i}`,
    kind: "single",
    stageId: `stage-${i % GOALS}`,
    goalId: null,
    parentTaskId: null,
    xp: 5 + (i % 50),
    status: done ? "done" : "open",
    completedAt: done ? at : null,
    subtasks: [],
    recurrenceRule: null,
    deletedAt: null,
  };
}
function habitAt(i: number): Habit {
  return { ...recordFixtures(`habit-${i}`).habits, goalId: null, deletedAt: null };
}
function entryAt(i: number): LedgerEntry {
  return {
    ...recordFixtures(`entry-${i}`).ledger,
    sourceType: "task",
    sourceId: `task-${i % TASKS}`,
    status: "paid",
    note: null,
    releaseOf: null,
    xpDelta: i % 40,
    coinDelta: i % 8,
    occurredAt: at,
  };
}

function insertInBatches<R>(table: Parameters<typeof persistInsertMany>[0], make: (i: number) => R, count: number, batch: number) {
  for (let i = 0; i < count; i += batch) {
    const rows: R[] = [];
    for (let j = i; j < Math.min(count, i + batch); j++) rows.push(make(j));
    persistInsertMany(table, rows as never);
  }
}

const sorted = (xs: number[]) => [...xs].sort((a, b) => a - b);
const median = (xs: number[]) => sorted(xs)[Math.floor(xs.length / 2)];
const p95 = (xs: number[]) => sorted(xs)[Math.floor(xs.length * 0.95)];

describe.skipIf(!dbcliAvailable())(`store over morvanith-dbcli (${dbcliPath()})`, () => {
  let cli: DbCli;
  let store: AppStore;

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

  it("completeTask", async () => {
    const open = store.getState().tasks.filter((t) => t.status === "open").slice(0, COMPLETIONS);
    const times: number[] = [];
    for (const task of open) {
      const t0 = performance.now();
      const result = store.getState().completeTask(task.id);
      times.push(performance.now() - t0);
      if (!result) throw new Error(`task ${task.id} did not complete`);
    }
    await flushDb();
    console.log(
      `[bench] store: completeTask script time on that store (${COMPLETIONS} calls, writes not awaited): ` +
        `median ${median(times).toFixed(2)} ms, p95 ${p95(times).toFixed(2)} ms, max ${Math.max(...times).toFixed(2)} ms (budget 5 ms)`,
    );
  });
});
