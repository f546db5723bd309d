import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { StickyMemory, stickyCompleted } from "@/components/lists";
import { selectTaskSections } from "@/store/selectors";
import type { Task } from "@/types/records";

import { doneList, listSections, NO_FILTERS, passesFilters, stageGoals } from "./list-rules";

const local = (y: number, m: number, d: number, h = 0, min = 0) => new Date(y, m - 1, d, h, min).toISOString();
let n = 0;
function task(over: Partial<Task>): Task {
  n++;
  return {
    id: `t${n}`,
    title: `t${n}`,
    kind: "single",
    status: "open",
    parentTaskId: null,
    sphereId: null,
    goalId: null,
    stageId: null,
    difficulty: "medium",
    priority: null,
    deadline: null,
    scheduledStart: null,
    createdAt: local(2026, 1, 1),
    completedAt: null,
    ...over,
  } as Task;
}
const ids = (list: readonly Task[]) => list.map((t) => t.title);

describe("sections", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    // 02:00 on 11 March with day start 4: still the logical day of 10 March.
    vi.setSystemTime(new Date(2026, 2, 11, 2, 0));
  });
  afterEach(() => vi.useRealTimers());

  it("places tasks by the logical day of their deadline, else their start", () => {
    const tasks = [
      task({ title: "yesterday 23:00", deadline: local(2026, 3, 10, 23) }),
      task({ title: "today 03:00", deadline: local(2026, 3, 11, 3) }),
      task({ title: "yesterday 01:00", deadline: local(2026, 3, 10, 1) }),
      task({ title: "passed earlier today", deadline: local(2026, 3, 10, 9) }),
      task({ title: "next week, slot today", deadline: local(2026, 3, 17, 9), scheduledStart: local(2026, 3, 10, 15) }),
      task({ title: "slot only", scheduledStart: local(2026, 3, 10, 15) }),
      task({ title: "no date" }),
      task({ title: "streak no deadline", kind: "streak" }),
      task({ title: "streak later", kind: "streak", deadline: local(2026, 3, 20, 9) }),
      task({ title: "subtask", parentTaskId: "x", deadline: local(2026, 3, 10, 9) }),
      task({ title: "done", status: "done", deadline: local(2026, 3, 10, 9) }),
    ];
    const s = listSections(selectTaskSections({ tasks, settings: { dayStartHour: 4 } }), NO_FILTERS, new Map());
    expect({ overdue: ids(s.overdue), today: ids(s.today), upcoming: ids(s.upcoming), noDate: ids(s.noDate) }).toEqual({
      overdue: ["yesterday 01:00"],
      // By due text; a streak task without a deadline sorts by its creation.
      today: ["streak no deadline", "passed earlier today", "slot only", "yesterday 23:00", "today 03:00", "streak later"],
      upcoming: ["next week, slot today"],
      noDate: ["no date"],
    });
  });

  it("after a completion, filters and sorts again only the section it left; the others stay the same arrays", () => {
    const tasks = [
      task({ title: "late", deadline: local(2026, 3, 9, 9) }),
      task({ title: "today", deadline: local(2026, 3, 10, 9) }),
      task({ title: "soon", deadline: local(2026, 3, 14, 9) }),
      task({ title: "no date" }),
      task({ title: "streak", kind: "streak" }),
    ];
    const stageGoal = new Map<string, string>();
    const of = (list: Task[]) => listSections(selectTaskSections({ tasks: list, settings: { dayStartHour: 4 } }), NO_FILTERS, stageGoal);
    const before = of(tasks);
    const after = of(tasks.map((t) => (t.title === "soon" ? { ...t, status: "done" as const } : t)));
    expect(ids(after.upcoming)).toEqual([]);
    expect([after.overdue, after.today, after.noDate]).toEqual([before.overdue, before.today, before.noDate]);
    expect(after.overdue).toBe(before.overdue);
    expect(after.today).toBe(before.today);
    expect(after.noDate).toBe(before.noDate);
  });
});

describe("filters", () => {
  const stageGoal = stageGoals([{ id: "s1", planId: "p1" }], [{ id: "p1", goalId: "g1" }]);
  it.each([
    ["own sphere matches", { sphereId: "health" }, { sphereId: "health" }, true],
    ["inherited sphere does not", { sphereId: "health" }, { goalId: "g1" }, false],
    ["goal through stage → plan", { goalId: "g1" }, { stageId: "s1" }, true],
    ["goal of its own", { goalId: "g1" }, { goalId: "g1" }, true],
    ["other goal", { goalId: "g2" }, { stageId: "s1" }, false],
    ["missing priority is normal", { priority: "normal" }, { priority: null }, true],
    ["missing priority is not high", { priority: "high" }, { priority: null }, false],
    ["difficulty", { difficulty: "hard" }, { difficulty: "medium" }, false],
  ] as const)("%s", (_name, filter, over, passes) => {
    expect(passesFilters(task(over as Partial<Task>), { ...NO_FILTERS, ...filter }, stageGoal)).toBe(passes);
  });
});

describe("done list and kept-completed rows", () => {
  it("lists done top-level tasks newest first, undated last", () => {
    const a = task({ title: "a", status: "done", completedAt: local(2026, 3, 1) });
    const b = task({ title: "b", status: "done", completedAt: local(2026, 3, 5) });
    const c = task({ title: "c", status: "done", completedAt: null });
    const sub = task({ title: "sub", status: "done", completedAt: local(2026, 3, 6), parentTaskId: "a" });
    expect(ids(doneList([a, c, b, sub], NO_FILTERS, new Map()))).toEqual(["b", "a", "c"]);
  });

  it("keeps a task completed in a section at its end until the screen goes, and returns a reopened one to its place", () => {
    const seen = new StickyMemory<Task>();
    const x = task({ title: "x", deadline: local(2026, 3, 10, 9) });
    const y = task({ title: "y", deadline: local(2026, 3, 10, 8) });
    expect(ids(stickyCompleted([y, x], [x, y], seen))).toEqual(["y", "x"]);
    const yDone = { ...y, status: "done" as const };
    expect(ids(stickyCompleted([x], [x, yDone], seen))).toEqual(["x", "y"]);
    expect(ids(stickyCompleted([y, x], [x, y], seen))).toEqual(["y", "x"]);
  });
});
