import { describe, expect, it } from "vitest";

import { ARCHIVE_TASK_LIMIT, archivedGoals, archivedPlans, finishedTasks, restoreNeedsConfirmation } from "./archive-lists";

const iso = (d: number) => `2026-12-${String(d).padStart(2, "0")}T10:00:00.000Z`;

describe("archive lists", () => {
  it("lists finished, archived and abandoned goals by completion, else update time, newest first", () => {
    const goals = [
      { id: "a", status: "completed" as const, completedAt: iso(3), updatedAt: iso(20) },
      { id: "b", status: "archived" as const, completedAt: null, updatedAt: iso(5) },
      { id: "c", status: "active" as const, completedAt: null, updatedAt: iso(30) },
      { id: "d", status: "abandoned" as const, completedAt: iso(9), updatedAt: iso(1) },
    ];
    expect(archivedGoals(goals).map((g) => g.id)).toEqual(["d", "b", "a"]);
  });

  it("lists finished and archived plans by update time, newest first", () => {
    const plans = [
      { id: "a", status: "completed" as const, updatedAt: iso(2) },
      { id: "b", status: "active" as const, updatedAt: iso(9) },
      { id: "c", status: "archived" as const, updatedAt: iso(4) },
    ];
    expect(archivedPlans(plans).map((p) => p.id)).toEqual(["c", "a"]);
  });

  it("shows the 50 most recently finished tasks and never a subtask", () => {
    const tasks = Array.from({ length: 60 }, (_, i) => ({
      id: `t${i}`,
      status: "done" as const,
      parentTaskId: null as string | null,
      completedAt: new Date(Date.UTC(2026, 10, 1) + i * 3_600_000).toISOString(),
    }));
    tasks.push({ id: "sub", status: "done", parentTaskId: "t1", completedAt: "2027-01-01T00:00:00.000Z" });
    tasks.push({ id: "open", status: "open" as never, parentTaskId: null, completedAt: "2027-01-01T00:00:00.000Z" });
    tasks.push({ id: "undated", status: "done", parentTaskId: null, completedAt: null as never });
    const shown = finishedTasks(tasks);
    expect(shown).toHaveLength(ARCHIVE_TASK_LIMIT);
    expect(shown[0].id).toBe("t59");
    expect(shown[49].id).toBe("t10");
  });
});

describe("restoreNeedsConfirmation", () => {
  it.each([
    [{ status: "archived" as const, completedAt: iso(2) }, true],
    [{ status: "abandoned" as const, completedAt: iso(2) }, true],
    [{ status: "archived" as const, completedAt: null }, false],
    [{ status: "active" as const, completedAt: iso(2) }, false],
    [null, false],
  ])("%j asks first: %s", (goal, asks) => {
    expect(restoreNeedsConfirmation(goal)).toBe(asks);
  });
});
