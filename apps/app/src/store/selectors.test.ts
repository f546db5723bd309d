// The task sections patched from each change equal a whole pass over the
// list, whatever the change: random sessions of completions, undos, edits,
// new, removed and moved tasks, checked against a plain model of the rules.
import { describe, expect, it } from "vitest";

import { dayKeyOf, todayKey } from "@/lib/day";
import type { Task } from "@/types/records";

import { seededRandom } from "../../tests/support/seeded-random";
import { selectTaskSections } from "./selectors";
import type { TaskSections } from "./types";

const HOUR = 4;
const DAY = 86_400_000;

// Sections as places in the list: a stale record in a section (its id right, its fields old) shows as -1.
function model(tasks: readonly Task[]): Record<keyof TaskSections, number[]> {
  const today = todayKey(HOUR);
  const out: Record<keyof TaskSections, number[]> = { overdue: [], today: [], upcoming: [], noDate: [] };
  for (const [i, t] of tasks.entries()) {
    if (t.parentTaskId || t.status !== "open") continue;
    if (t.kind === "streak") {
      out[t.deadline && dayKeyOf(t.deadline, HOUR) <= today ? "today" : "noDate"].push(i);
      continue;
    }
    const when = t.deadline || t.scheduledStart;
    if (!when) out.noDate.push(i);
    else {
      const day = dayKeyOf(when, HOUR);
      out[day < today ? "overdue" : day === today ? "today" : "upcoming"].push(i);
    }
  }
  return out;
}

function places(s: TaskSections, tasks: readonly Task[]): Record<keyof TaskSections, number[]> {
  const at = (list: readonly Task[]) => list.map((t) => tasks.indexOf(t));
  return { overdue: at(s.overdue), today: at(s.today), upcoming: at(s.upcoming), noDate: at(s.noDate) };
}

describe("selectTaskSections over a session of changes", () => {
  it.each([1, 2, 3, 4, 5, 6, 7, 8])("equals a whole pass after every change (seed %i)", (seed) => {
    const random = seededRandom(seed);
    const pick = <T,>(xs: readonly T[]): T => xs[Math.floor(random() * xs.length)];
    let next = 0;
    const fields = (): Partial<Task> => ({
      status: pick(["open", "open", "open", "done", "skipped", "archived"] as const),
      kind: pick(["single", "single", "streak"] as const),
      deadline: pick([null, new Date(Date.now() - 3 * DAY).toISOString(), new Date().toISOString(), new Date(Date.now() + 2 * DAY).toISOString()]),
      scheduledStart: pick([null, new Date(Date.now() + DAY).toISOString()]),
      parentTaskId: random() < 0.1 ? "parent" : null,
    });
    const make = (): Task => ({ id: `t${next++}`, ...fields() }) as Task;
    let tasks: Task[] = Array.from({ length: 40 }, make);
    for (let step = 0; step < 300; step++) {
      const i = Math.floor(random() * tasks.length);
      const op = random();
      if (op < 0.5) tasks = tasks.map((t, k) => (k === i ? { ...t, ...fields() } : t));
      else if (op < 0.6) tasks = tasks.map((t, k) => (k === i || k === (i * 7) % tasks.length ? { ...t, status: t.status === "open" ? "done" : "open" } : t));
      else if (op < 0.75) tasks = [...tasks, make()];
      else if (op < 0.85) tasks = tasks.filter((_, k) => k !== i);
      else if (op < 0.95) tasks = tasks.toSpliced(i, 0, make());
      else tasks = [...tasks];
      expect(places(selectTaskSections({ tasks, settings: { dayStartHour: HOUR } }), tasks)).toEqual(model(tasks));
    }
  });
});

it("leaves the sections a completion did not touch as they were, so what is derived from them holds", () => {
  const soon = new Date(Date.now() + 2 * DAY).toISOString();
  const tasks = [
    { id: "a", kind: "single", status: "open", parentTaskId: null, deadline: new Date().toISOString(), scheduledStart: null },
    { id: "b", kind: "single", status: "open", parentTaskId: null, deadline: soon, scheduledStart: null },
    { id: "c", kind: "single", status: "open", parentTaskId: null, deadline: null, scheduledStart: null },
  ] as Task[];
  const before = selectTaskSections({ tasks, settings: { dayStartHour: HOUR } });
  const done = tasks.map((t) => (t.id === "a" ? { ...t, status: "done" as const } : t));
  const after = selectTaskSections({ tasks: done, settings: { dayStartHour: HOUR } });
  expect(after.today).toEqual([]);
  expect([after.overdue, after.upcoming, after.noDate]).toEqual([before.overdue, before.upcoming, before.noDate]);
  expect(after.upcoming).toBe(before.upcoming);
  expect(after.noDate).toBe(before.noDate);
});
