// The reads of `hydrate` inside the real program: the 15 table queries the
// store sends at load, issued from the page through the shell's command
// channel in parallel, on the large planner of store.bench.ts. The page's
// build does not load the store yet, so the rest of `hydrate` (decoding and
// the store's own work) is the figure of store.bench.ts minus its reads.
import type { ChildProcess } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import path from "node:path";

import { isNull } from "drizzle-orm";
import { afterAll, beforeAll, describe, it } from "vitest";

import { createDb } from "@/db/adapter";
import * as T from "@/db/schema";

import { programPath, startProgram, type ProgramSession } from "../tests/support/webdriver";
import { GOALS, HABITS, LEDGER, TASKS, entryAt, goalAt, habitAt, planAt, stageAt, taskAt } from "./store-data";
import { median, startDisplay } from "./support";

// Builds statement texts only; nothing runs through this handle.
const sqlOnly = createDb(async () => ({ rows: [] }));

const LIVE_TABLES = [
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
] as const;

describe.skipIf(!existsSync(programPath))(`hydrate's reads in the real program (${programPath})`, () => {
  let app: ProgramSession | null = null;
  let xvfb: ChildProcess | null = null;
  const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-store-bench-"));

  async function run(statement: { toSQL(): { sql: string; params: unknown[] } }) {
    const { sql, params } = statement.toSQL();
    const reply = await app!.invoke("db_execute", { sql, params });
    if (!reply.ok) throw new Error(`seeding failed: ${JSON.stringify(reply.error)}`);
  }

  async function seed<R>(table: (typeof LIVE_TABLES)[number], make: (i: number) => R, count: number, batch: number) {
    for (let i = 0; i < count; i += batch) {
      const rows: R[] = [];
      for (let j = i; j < Math.min(count, i + batch); j++) rows.push(make(j));
      await run(sqlOnly.insert(table).values(rows as never));
    }
  }

  beforeAll(async () => {
    const screen = await startDisplay(90);
    xvfb = screen.xvfb;
    app = await startProgram({ xdgDataHome: dataHome, env: { DISPLAY: screen.display } });
    const opened = await app.invoke("db_init", { customDir: null });
    if (!opened.ok) throw new Error(`db_init failed: ${JSON.stringify(opened.error)}`);
    await seed(T.goals, goalAt, GOALS, 500);
    await seed(T.plans, planAt, GOALS, 500);
    await seed(T.stages, stageAt, GOALS, 500);
    await seed(T.tasks, taskAt, TASKS, 500);
    await seed(T.habits, habitAt, HABITS, 250);
    await seed(T.ledger, entryAt, LEDGER, 1000);
  }, 600_000);

  afterAll(async () => {
    await app?.close();
    xvfb?.kill();
    rmSync(dataHome, { recursive: true, force: true });
  });

  it("the 15 parallel table reads of hydrate", async () => {
    const queries = LIVE_TABLES.map((table) => {
      const { sql, params } = sqlOnly.select().from(table).where(isNull(table.deletedAt)).toSQL();
      return { sql, params };
    });
    const runs: number[] = [];
    for (let i = 0; i < 5; i++) {
      const result = await app!.executeAsync<{ ms: number; rows: number } | { error: string }>(
        `const [queries, done] = arguments;
         const t0 = performance.now();
         Promise.all(queries.map((q) => window.__MORVANITH_INTERNALS__.invoke("db_query", q))).then(
           (replies) => done({ ms: performance.now() - t0, rows: replies.reduce((n, r) => n + r.length, 0) }),
           (error) => done({ error: String(error) }));`,
        [queries],
      );
      if ("error" in result) throw new Error(result.error);
      // The app's own start adds its first-start rows (profile, settings, spheres, quests).
      if (result.rows < TASKS + LEDGER + 3 * GOALS + HABITS) throw new Error(`read ${result.rows} rows`);
      runs.push(result.ms);
    }
    console.log(
      `[bench] store (real program): hydrate's 15 table reads through the shell channel, ${TASKS} tasks, ${GOALS} goals/plans/stages each, ` +
        `${HABITS} habits, ${LEDGER} ledger entries: median ${median(runs).toFixed(1)} ms (runs ${runs.map((r) => r.toFixed(0)).join(", ")}); ` +
        `load average ${loadavg()
          .map((x) => x.toFixed(2))
          .join(" ")}`,
    );
  });
});
