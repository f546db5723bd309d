// A planner of any size written straight into the program's database in
// bulk statements (the import refuses documents this large): n tasks over
// n/5 goals with a plan and a stage each, n/20 habits, 5n ledger rows and
// n/10 block series, in the spheres they name, so that it is a planner the
// program itself would accept (its export imports again). It is written by
// the native harness on the program's data folder while the program is
// closed: through the page's bridge a large one outlasts any time limit on a
// busy machine.
import { createDb } from "@/db/adapter";
import * as T from "@/db/schema";
import { addDaysKey, isoAt } from "@/lib/day";

import { makeBlock } from "../tests/support/schedule";
import { startDbCli } from "../tests/support/dbcli";
import { SPHERE_IDS, entryAt, goalAt, habitAt, planAt, sphereAt, stageAt, taskAt } from "./store-data";

const sqlOnly = createDb(async () => ({ rows: [] }));

// Series rules as in the schedule benchmark: mostly weekly and monthly.
const RULES = ["RRULE:FREQ=WEEKLY", "RRULE:FREQ=MONTHLY", "RRULE:FREQ=WEEKLY;INTERVAL=2", "RRULE:FREQ=WEEKLY;BYDAY=TU,TH", "RRULE:FREQ=DAILY;COUNT=10"];

/** Rows of a planner with `n` tasks: n/5 goals with a plan and stage each, n/20 habits, 5n ledger rows, n/10 block series. */
function plannerRows(n: number) {
  const goals = Math.max(1, n / 5);
  return [
    // After the six the first start seeded.
    [T.spheres, SPHERE_IDS.length, (i: number) => sphereAt(SPHERE_IDS[i], 6 + i)],
    [T.goals, goals, goalAt],
    [T.plans, goals, planAt],
    [T.stages, goals, stageAt],
    [T.tasks, n, (i: number) => ({ ...taskAt(i), stageId: `stage-${i % goals}` })],
    [T.habits, n / 20, habitAt],
    [T.ledger, n * 5, (i: number) => ({ ...entryAt(i), sourceId: `task-${i % n}` })],
    [
      T.blocks,
      n / 10,
      (i: number) => {
        const start = isoAt(addDaysKey("2026-12-01", -400 + (i % 400)), 6 + (i % 16), (i % 4) * 15, 4);
        return makeBlock({
          id: `series-${i}`,
          start,
          end: new Date(Date.parse(start) + (30 + 15 * (i % 5)) * 60_000).toISOString(),
          type: i % 7 === 0 ? "rest" : "free",
          title: `Series ${i}`,
          isRecurring: true,
          recurrenceRule: RULES[i % RULES.length],
        });
      },
    ],
  ] as const;
}


/**
 * Writes the planner of `n` tasks into the database of the data folder
 * `dataHome` (an XDG_DATA_HOME a first start of the program has made, the
 * program closed since); resolves with the seconds it took.
 */
export async function seedPlanner(dataHome: string, n: number): Promise<number> {
  const t0 = Date.now();
  const cli = startDbCli({ dataHome });
  try {
    await cli.invoke("db_init", { customDir: null });
    for (const [table, count, make] of plannerRows(n)) {
      const perRow = sqlOnly.insert(table).values(make(0) as never).toSQL().params.length;
      const rowsPerStatement = Math.floor(30_000 / perRow);
      const statements: { sql: string; params: unknown[] }[] = [];
      for (let i = 0; i < count; i += rowsPerStatement) {
        const rows = [];
        for (let j = i; j < Math.min(count, i + rowsPerStatement); j++) rows.push(make(j));
        statements.push(sqlOnly.insert(table).values(rows as never).toSQL());
      }
      await cli.invoke("db_execute_batch", { statements, transaction: true });
    }
  } finally {
    await cli.close();
  }
  return (Date.now() - t0) / 1000;
}
