// The passes the task list makes after a completion, computed as the screen
// computes them, on 100,000 tasks of the benchmark planner (two in five done):
// what lies between pressing a row's check and the toast's first frame that
// grows with the planner. The Done list is sorted only in the views that draw
// it; its figure is what the open view no longer pays. The first pass over
// the same tasks is the baseline of the same run. The time in the real
// program is in screens-desktop.bench.ts.
import { loadavg } from "node:os";

import { it } from "vitest";

import { StickyMemory, stickyCompleted } from "@/components/lists";
import { selectTaskSections } from "@/store";
import { doneList, listSections, NO_FILTERS, stageGoals } from "@/tasks/list-rules";
import type { Task } from "@/types/records";

import { GOALS, planAt, stageAt, taskAt } from "./store-data";
import { median } from "./support";

const SIZE = 100_000;
const ROUNDS = 5;

it(`task list passes after a completion, ${SIZE.toLocaleString("en")} tasks`, () => {
  let tasks: Task[] = Array.from({ length: SIZE }, (_, i) => taskAt(i));
  const stageGoal = stageGoals(
    Array.from({ length: GOALS }, (_, i) => stageAt(i)),
    Array.from({ length: GOALS }, (_, i) => planAt(i)),
  );
  const hour = 4;
  const memories = [0, 1, 2, 3].map(() => new StickyMemory<Task>());
  const names = ["sections", "list sections", "sticky completed", "done list"] as const;
  const figures: Record<(typeof names)[number], number[]> = { sections: [], "list sections": [], "sticky completed": [], "done list": [] };
  const timed = (name: (typeof names)[number], f: () => unknown) => {
    const t0 = performance.now();
    const r = f();
    figures[name].push(performance.now() - t0);
    return r;
  };
  const pass = () => {
    const sections = timed("sections", () => selectTaskSections({ tasks, settings: { dayStartHour: hour } })) as ReturnType<typeof selectTaskSections>;
    const shown = timed("list sections", () => listSections(sections, NO_FILTERS, stageGoal)) as ReturnType<typeof listSections>;
    timed("sticky completed", () => [shown.overdue, shown.today, shown.upcoming, shown.noDate].map((l, i) => stickyCompleted(l, tasks, memories[i])));
    timed("done list", () => doneList(tasks, NO_FILTERS, stageGoal));
  };
  pass();
  const first = Object.fromEntries(names.map((n) => [n, figures[n].pop()!]));
  let next = 0;
  for (let round = 0; round < ROUNDS; round++) {
    while (tasks[next].status !== "open") next++;
    tasks = tasks.slice();
    tasks[next] = { ...tasks[next], status: "done", completedAt: new Date().toISOString() };
    pass();
  }
  const line = names.map((n) => `${n} ${median(figures[n]).toFixed(1)} ms (first pass ${first[n].toFixed(1)})`).join(", ");
  console.log(`[bench] task list after a completion, ${SIZE.toLocaleString("en")} tasks, median of ${ROUNDS}: ${line} (load ${loadavg()[0].toFixed(1)})`);
});
