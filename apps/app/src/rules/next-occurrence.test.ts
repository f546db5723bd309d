import { describe, expect, it } from "vitest";

import type { Task } from "@/types/records";

import { nextOccurrenceOf } from "./next-occurrence";

const AT = "2025-03-14T17:00:00.000Z";
const base = (t: Partial<Task> = {}) =>
  ({
    id: "t",
    title: "Report",
    kind: "recurring",
    recurrenceRule: "weekdays",
    deadline: "2025-03-14T18:00:00",
    scheduledStart: null,
    status: "open",
    lastOccurrenceAt: null,
    subtasks: [{ title: "a", done: true }],
    dirty: true,
    syncedAt: "2025-03-01T00:00:00.000Z",
    createdAt: "2025-03-01T00:00:00.000Z",
    ...t,
  }) as Task;

describe("nextOccurrenceOf", () => {
  it.each([
    { name: "a single task", task: base({ kind: "single" }), made: false },
    { name: "a recurring task without a rule", task: base({ recurrenceRule: null }), made: false },
    { name: "a recurring task without dates", task: base({ deadline: null }), made: false },
    { name: "a recurring task with a deadline", task: base(), made: true },
    { name: "a recurring task with a scheduled start only", task: base({ deadline: null, scheduledStart: "2025-03-14T09:00:00" }), made: true },
  ])("$name → copy made: $made", ({ task, made }) => {
    expect(nextOccurrenceOf([task], task, AT) !== null).toBe(made);
  });

  it("copies the task open, for the next date, without sync state or outcome", () => {
    const copy = nextOccurrenceOf([base()], base({ quality: "great", actualMinutes: 30 }), AT)!;
    expect(copy.id).not.toBe("t");
    expect(copy).toMatchObject({ status: "open", completedAt: null, quality: null, actualMinutes: null, lastOccurrenceAt: null, createdAt: AT, updatedAt: AT });
    expect(Date.parse(copy.deadline!)).toBe(new Date(2025, 2, 17, 18).getTime()); // Friday → Monday
    expect(copy.subtasks).toEqual([{ title: "a", done: false }]);
    expect("dirty" in copy || "syncedAt" in copy).toBe(false);
  });

  it("makes no second copy when the task was completed before and its copy is still there", () => {
    const first = nextOccurrenceOf([base()], base(), AT)!;
    const again = base({ lastOccurrenceAt: AT });
    expect(nextOccurrenceOf([again, first], again, "2025-03-14T17:05:00.000Z")).toBeNull();
  });

  it.each([
    { name: "renamed", edit: { title: "Other" } },
    { name: "moved", edit: { deadline: "2025-03-18T18:00:00" } },
    { name: "given another rule", edit: { recurrenceRule: "daily" } },
  ])("knows the earlier copy by its creation instant when it was $name", ({ edit }) => {
    const first = { ...nextOccurrenceOf([base()], base(), AT)!, ...edit };
    const again = base({ lastOccurrenceAt: AT });
    expect(nextOccurrenceOf([again, first], again, "2025-03-14T17:05:00.000Z")).toBeNull();
  });
});
