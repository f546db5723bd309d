// Start-up of the real program: the time from the process's start to the
// root layout's first frame with the store ready, on an empty database and on
// the 10,000-task planner of the store benchmarks. Budget: ≤ 1.5 s on an empty
// database.
import type { ChildProcess } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, readlinkSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, beforeAll, describe, it } from "vitest";

import { createDb } from "@/db/adapter";
import * as T from "@/db/schema";

import { programPath, startProgram, type ProgramSession } from "../tests/support/webdriver";
import { GOALS, TASKS, goalAt, planAt, stageAt, taskAt } from "./store-data";
import { median, startDisplay } from "./support";

const RUNS = 5;
const sqlOnly = createDb(async () => ({ rows: [] }));

const CLOCK_TICKS = 100; // USER_HZ on Linux
const bootTime = () => Number(/^btime (\d+)$/m.exec(readFileSync("/proc/stat", "utf8"))![1]) * 1000;

/** Start time (ms since 1970) of the newest process running our binary. */
function programStartMs(): number {
  let best = -1;
  for (const pid of readdirSync("/proc").filter((d) => /^\d+$/.test(d))) {
    try {
      if (readlinkSync(`/proc/${pid}/exe`) !== path.resolve(programPath)) continue;
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      best = Math.max(best, Number(fields[19]));
    } catch {
      /* gone or not ours */
    }
  }
  if (best < 0) throw new Error("program process not found");
  return bootTime() + (best * 1000) / CLOCK_TICKS;
}

describe.skipIf(!existsSync(programPath))(`start-up of the real program (${programPath})`, () => {
  let xvfb: ChildProcess | null = null;
  let display = "";
  const homes: string[] = [];

  beforeAll(async () => {
    const screen = await startDisplay(190);
    xvfb = screen.xvfb;
    display = screen.display;
  });

  afterAll(() => {
    xvfb?.kill();
    for (const h of homes) rmSync(h, { recursive: true, force: true });
  });

  async function timeStart(dataHome: string): Promise<number> {
    const app = await startProgram({ xdgDataHome: dataHome, env: { DISPLAY: display }, waitForPage: false });
    try {
      const started = programStartMs();
      const at = await app.waitFor<number>(`const m = performance.getEntriesByName("morvanith:first-frame")[0]; return m ? performance.timeOrigin + m.startTime : 0`, [], 60_000);
      return at - started;
    } finally {
      await app.close();
    }
  }

  async function seeded(tasks: boolean): Promise<string> {
    const home = mkdtempSync(path.join(tmpdir(), "morvanith-boot-bench-"));
    homes.push(home);
    // A first start creates the key and the database and seeds the singleton rows.
    const app: ProgramSession = await startProgram({ xdgDataHome: home, env: { DISPLAY: display } });
    try {
      await app.waitFor(`return performance.getEntriesByName("morvanith:first-frame").length > 0`, [], 60_000);
      if (tasks) {
        const insert = async <R>(table: Parameters<typeof sqlOnly.insert>[0], make: (i: number) => R, count: number) => {
          for (let i = 0; i < count; i += 500) {
            const rows: R[] = [];
            for (let j = i; j < Math.min(count, i + 500); j++) rows.push(make(j));
            const { sql, params } = sqlOnly
              .insert(table)
              .values(rows as never)
              .toSQL();
            const reply = await app.invoke("db_execute", { sql, params });
            if (!reply.ok) throw new Error(`seeding failed: ${JSON.stringify(reply.error)}`);
          }
        };
        await insert(T.goals, goalAt, GOALS);
        await insert(T.plans, planAt, GOALS);
        await insert(T.stages, stageAt, GOALS);
        await insert(T.tasks, taskAt, TASKS);
      }
    } finally {
      await app.close();
    }
    return home;
  }

  it.each([
    ["an empty database", false],
    [`${TASKS.toLocaleString("en")} tasks (with ${GOALS} goals, plans and stages)`, true],
  ])("process start to the first frame with the store ready: %s", async (label, tasks) => {
    const home = await seeded(tasks);
    const runs: number[] = [];
    for (let i = 0; i < RUNS; i++) runs.push(await timeStart(home));
    console.log(
      `[bench] boot: process start → root layout's first frame with the store ready, ${label}: median ${median(runs).toFixed(0)} ms ` +
        `(runs ${runs.map((r) => r.toFixed(0)).join(", ")}; budget on an empty database 1500 ms)`,
    );
  });
});
