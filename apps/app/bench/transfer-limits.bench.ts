// The largest planner the import limits are sized for, through the real
// database: export of 100,000 tasks and 500,000 ledger entries, import of
// that text into a second database, and a load there that finds every row.
// Too slow for the test suites, which check the same limits in memory.
import { loadavg } from "node:os";

import { afterAll, describe, it } from "vitest";

import { initDb, setDbHost } from "@/db/adapter";
import { flushDb } from "@/db/persist";
import { createAppStore } from "@/store/create";

import { dbcliAvailable, dbcliPath, startDbCli, type DbCli } from "../tests/support/dbcli";
import { GOALS, SPHERE_IDS, entryAt, goalAt, planAt, sphereAt, stageAt, taskAt } from "./store-data";

const TASKS = 100_000;
const ENTRIES = 500_000;

describe.skipIf(!dbcliAvailable())(`export and import at the limits over morvanith-dbcli (${dbcliPath()})`, () => {
  let cli: DbCli | null = null;

  afterAll(async () => {
    setDbHost(null);
    await cli?.close();
  });

  async function freshDatabase() {
    await cli?.close();
    cli = startDbCli();
    setDbHost({ kind: "native", invoke: cli.invoke, customDataDir: () => null });
    await initDb();
    const store = createAppStore({ locale: "en" });
    await store.getState().hydrate();
    await flushDb();
    return store;
  }

  it(`round trip of ${TASKS} tasks and ${ENTRIES} ledger entries`, async () => {
    let store = await freshDatabase();
    const doc = JSON.stringify({
      schemaVersion: 1,
      profile: { name: "Largest", createdAt: "2026-12-01T08:00:00.000Z" },
      spheres: SPHERE_IDS.map(sphereAt),
      goals: Array.from({ length: GOALS }, (_, i) => goalAt(i)),
      plans: Array.from({ length: GOALS }, (_, i) => planAt(i)),
      stages: Array.from({ length: GOALS }, (_, i) => stageAt(i)),
      tasks: Array.from({ length: TASKS }, (_, i) => taskAt(i)),
      ledger: Array.from({ length: ENTRIES }, (_, i) => entryAt(i)),
    });
    let t0 = performance.now();
    const first = await store.getState().importState(doc);
    const firstImport = performance.now() - t0;
    if (first !== "ok") throw new Error(`first import gave ${first}`);

    t0 = performance.now();
    const text = store.getState().exportState();
    const exportMs = performance.now() - t0;

    store = await freshDatabase();
    t0 = performance.now();
    const second = await store.getState().importState(text);
    const importMs = performance.now() - t0;
    if (second !== "ok") throw new Error(`import of the export gave ${second}`);
    const loaded = createAppStore({ locale: "en" });
    await loaded.getState().hydrate();
    const s = loaded.getState();
    if (s.tasks.length !== TASKS || s.ledger.length !== ENTRIES) throw new Error(`loaded ${s.tasks.length} tasks and ${s.ledger.length} entries`);
    console.log(
      `[bench] export → import at the limits (${TASKS} tasks, ${ENTRIES} ledger entries) over morvanith-dbcli: export ${exportMs.toFixed(0)} ms, ` +
        `${(text.length / 1e6).toFixed(1)} M characters; import of the export ${importMs.toFixed(0)} ms (first import of the built document ${firstImport.toFixed(0)} ms); ` +
        `reloaded whole; load average ${loadavg()
          .map((x) => x.toFixed(2))
          .join(" ")}`,
    );
  }, 900_000);
});
