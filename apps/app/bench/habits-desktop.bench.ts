// The habits list in the real program with 500 habits and a year of
// check-ins each, timed with the page's clock from pressing the sidebar's
// Habits entry: to the list laid out (header, summary and the first rows,
// each with its streak, record, freeze and 30-day strip), and to all 500
// rows in the page. Budget: ≤ 150 ms to show the list.
import { existsSync } from "node:fs";
import { loadavg } from "node:os";

import { afterAll, beforeAll, describe, it } from "vitest";

import { heavyHabitsText } from "../tests/support/heavy-habits";
import { programPath, type ProgramSession } from "../tests/support/webdriver";
import { HABITS } from "./store-data";
import { median, startWithPlanner, type BenchProgram } from "./support";

describe.skipIf(!existsSync(programPath))(`habits list in the real program (${programPath})`, () => {
  let app: ProgramSession | null = null;
  let bench: BenchProgram | null = null;

  beforeAll(async () => {
    bench = await startWithPlanner("habits", 190, heavyHabitsText(), 300_000);
    app = bench.app;
  }, 400_000);

  afterAll(() => bench?.stop());

  it("shows 500 habits with a year of check-ins", async () => {
    // Polled on the task queue with a forced layout, not on animation
    // frames: a window nobody looks at under Xvfb gets its frames held back,
    // so frames would measure the throttle, not the page. The page keeps
    // polling for the last row on its own, so that a slow round never runs
    // into the driver's script time limit.
    const show = async () => {
      const shown = await app!.executeAsync<number>(
        `const [count, done] = arguments;
         window.__habitsAll = null;
         const away = document.querySelector('[data-nav-href="/rewards"]');
         const waitGone = () => (document.querySelector("[data-habit]") ? setTimeout(waitGone, 0) : setTimeout(start, 50));
         const start = () => {
           const t0 = performance.now();
           let shown = 0;
           document.querySelector('[data-nav-href="/habits"]').click();
           const check = () => {
             const rows = document.querySelectorAll("[data-habit]").length;
             if (!shown && rows > 0) {
               document.body.getBoundingClientRect();
               shown = performance.now() - t0;
               done(shown);
             }
             if (rows === count) {
               document.body.getBoundingClientRect();
               window.__habitsAll = performance.now() - t0;
             } else setTimeout(check, 0);
           };
           check();
         };
         if (location.pathname === "/habits") { away.click(); waitGone(); } else start();`,
        [HABITS],
      );
      const all = await app!.waitFor<number>("return window.__habitsAll", [], 120_000);
      return { shown, all };
    };
    // The first visit also loads the screen's code.
    const first = await show();
    const runs: { shown: number; all: number }[] = [];
    for (let i = 0; i < 5; i++) runs.push(await show());
    const shown = runs.map((r) => r.shown);
    const all = runs.map((r) => r.all);
    console.log(
      `[bench] habits list (real program, 1100×720): ${HABITS} habits with a year of check-ins each, press to the list shown: ` +
        `median ${median(shown).toFixed(1)} ms (runs ${shown.map((r) => r.toFixed(0)).join(", ")}; budget 150 ms); ` +
        `to all ${HABITS} rows in the page: median ${median(all).toFixed(0)} ms; first visit with the code load ${first.shown.toFixed(0)} ms / ${first.all.toFixed(0)} ms; ` +
        `load average ${loadavg()
          .map((x) => x.toFixed(2))
          .join(" ")}`,
    );
  }, 600_000);
});
