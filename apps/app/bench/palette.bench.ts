// The command palette with 10,000 tasks: script time from a keystroke to the
// new rows, typing a word one character at a time. Budget: ≤ 16 ms per
// keystroke (one frame).
import { describe, it } from "vitest";

import { buildRows } from "@/palette/rows";

import { TASKS, taskAt } from "./store-data";
import { median } from "./support";

describe("command palette", () => {
  it("rows per keystroke with 10,000 tasks", () => {
    const tasks = Array.from({ length: TASKS }, (_, i) => taskAt(i));
    const base = { locale: "en" as const, mac: false, todayKey: "2026-03-10", dayStartHour: 4, tasks, habits: [], goals: [] };
    const word = "task 9";
    // Warm the compiled code once.
    for (let i = 1; i <= word.length; i++) buildRows({ ...base, text: word.slice(0, i) });
    const times: number[] = [];
    for (let round = 0; round < 20; round++) {
      for (let i = 1; i <= word.length; i++) {
        const t0 = performance.now();
        buildRows({ ...base, text: word.slice(0, i) });
        times.push(performance.now() - t0);
      }
    }
    times.sort((a, b) => a - b);
    const p95 = times[Math.floor(times.length * 0.95)];
    console.log(`[bench] palette rows per keystroke, ${TASKS} tasks: median ${median(times).toFixed(2)} ms, p95 ${p95.toFixed(2)} ms (budget 16 ms)`);
  });
});
