// The figures behind the statistics and the profile on the heavy planner
// (50,000 ledger entries, 10,000 tasks, 500 habits), computed the way the
// screens compute them; the time to show the screens in the real program is
// in progress-desktop.bench.ts. Two ledgers: the benchmark planner's, whose
// entries share one instant, and the same entries spread over a year at
// distinct minutes, as a long-used planner has them.
import { describe, it } from "vitest";

import { addDaysKey, todayKey } from "@/lib/day";
import { deriveAchievements } from "@/progress/achievements";
import { deadlineStats, logicalDayFinder, periodDays, qualityStats, sphereBalance, taskStats } from "@/progress/stats";
import { habitStreak } from "@/rules/habits";
import { ledgerTotals, xpByDay, xpBySphere } from "@/rules/ledger";
import type { LedgerEntry } from "@/types/records";

import { entryAt, GOALS, habitAt, HABITS, LEDGER, planAt, stageAt, taskAt, TASKS } from "./store-data";
import { median } from "./support";

const list = <T>(n: number, make: (i: number) => T) => Array.from({ length: n }, (_, i) => make(i));

describe("progress figures on the heavy planner", () => {
  const tasks = list(TASKS, taskAt);
  const habits = list(HABITS, habitAt);
  const plans = list(GOALS, planAt);
  const stages = list(GOALS, stageAt);
  const goals: never[] = [];
  const spheres = [{ id: "sphere-a" }, { id: "sphere-b" }];
  const shared = list(LEDGER, entryAt);
  const now = Date.now();
  const spread: LedgerEntry[] = shared.map((e, i) => ({ ...e, occurredAt: new Date(now - ((i * 631) % (365 * 1440)) * 60_000).toISOString() }));
  const today = todayKey(4);

  function stats(ledger: readonly LedgerEntry[]) {
    const days = periodDays(today, "30d");
    xpByDay(ledger, days, logicalDayFinder(days, 4));
    sphereBalance(ledger, spheres, goals, today, 4);
    taskStats(tasks, days[0], 4);
    deadlineStats(tasks);
    qualityStats(tasks);
    ledgerTotals(ledger);
  }

  function profile(ledger: readonly LedgerEntry[]) {
    ledgerTotals(ledger);
    const days = Array.from({ length: 30 }, (_, i) => addDaysKey(today, i - 29));
    xpByDay(ledger, days, logicalDayFinder(days, 4));
    xpBySphere(ledger);
    deriveAchievements({ goals, plans, stages, tasks, habits, ledger });
    habits.reduce((best, h) => Math.max(best, habitStreak(h, h.checkIns, today, [])), 0);
  }

  it("statistics and profile figures", () => {
    const parts: string[] = [];
    for (const [name, ledger] of [
      ["one instant", shared],
      ["spread over a year", spread],
    ] as const) {
      for (const [screen, run] of [
        ["statistics", stats],
        ["profile", profile],
      ] as const) {
        run(ledger);
        const runs: number[] = [];
        for (let i = 0; i < 7; i++) {
          const t0 = performance.now();
          run(ledger);
          runs.push(performance.now() - t0);
        }
        parts.push(`${screen}, ledger ${name}: median ${median(runs).toFixed(1)} ms`);
      }
    }
    console.log(`[bench] progress figures (${LEDGER} ledger entries, ${TASKS} tasks, ${HABITS} habits): ${parts.join("; ")}`);
  });
});
