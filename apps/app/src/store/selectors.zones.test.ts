// Sections of the task list by the logical day, in every time zone the test script sets.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import type { Task } from "@/types/records";

import { selectTaskSections } from "./selectors";

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
});
afterEach(() => {
  vi.useRealTimers();
});

const local = (y: number, m: number, d: number, h: number, min = 0) => new Date(y, m - 1, d, h, min).toISOString();

function task(id: string, fields: Partial<Task>): Task {
  return { id, kind: "single", status: "open", parentTaskId: null, deadline: null, scheduledStart: null, ...fields } as Task;
}

describe("selectTaskSections (day start 4, now Wednesday 12 March 2025 10:00 local)", () => {
  beforeEach(() => vi.setSystemTime(new Date(2025, 2, 12, 10, 0)));

  it.each([
    { name: "deadline 02:00 on the next date belongs to today", t: { deadline: local(2025, 3, 13, 2) }, section: "today" },
    { name: "deadline 05:00 on the next date is upcoming", t: { deadline: local(2025, 3, 13, 5) }, section: "upcoming" },
    { name: "deadline earlier today is today, not overdue", t: { deadline: local(2025, 3, 12, 8) }, section: "today" },
    { name: "deadline 03:00 today belongs to yesterday: overdue", t: { deadline: local(2025, 3, 12, 3) }, section: "overdue" },
    { name: "only a scheduled start, tomorrow", t: { scheduledStart: local(2025, 3, 13, 9) }, section: "upcoming" },
    { name: "deadline wins over the scheduled start", t: { deadline: local(2025, 3, 11, 9), scheduledStart: local(2025, 3, 14, 9) }, section: "overdue" },
    { name: "no dates", t: {}, section: "noDate" },
    { name: "streak task with a scheduled start only", t: { kind: "streak" as const, scheduledStart: local(2025, 3, 11, 9) }, section: "noDate" },
    { name: "streak task with a past deadline", t: { kind: "streak" as const, deadline: local(2025, 3, 10, 9) }, section: "today" },
    { name: "streak task with a future deadline", t: { kind: "streak" as const, deadline: local(2025, 3, 20, 9) }, section: "noDate" },
    { name: "done task", t: { status: "done" as const, deadline: local(2025, 3, 12, 8) }, section: null },
    { name: "skipped task", t: { status: "skipped" as const }, section: null },
    { name: "archived task", t: { status: "archived" as const }, section: null },
    { name: "subtask", t: { parentTaskId: "p" }, section: null },
  ])("$name → $section", ({ t, section }) => {
    const sections = selectTaskSections({ tasks: [task("x", t)], settings: { dayStartHour: 4 } });
    const found = Object.entries(sections)
      .filter(([, list]) => list.length > 0)
      .map(([key]) => key);
    expect(found).toEqual(section ? [section] : []);
  });

  it("keeps the order of the tasks array within a section", () => {
    const tasks = [task("b", { deadline: local(2025, 3, 12, 20) }), task("a", { deadline: local(2025, 3, 12, 6) })];
    expect(selectTaskSections({ tasks, settings: { dayStartHour: 4 } }).today.map((t) => t.id)).toEqual(["b", "a"]);
  });
});

describe("selectTaskSections after a change", () => {
  beforeEach(() => vi.setSystemTime(new Date(2025, 2, 12, 10, 0)));

  // Tasks that count how often their due time is read.
  let reads = 0;
  const counted = (id: string, deadline: string): Task => {
    const t = task(id, {});
    return Object.defineProperty(t, "deadline", { get: () => (reads++, deadline), enumerable: true });
  };

  it("places again only the replaced tasks, and every task again on a new day or day start", () => {
    const tasks = Array.from({ length: 200 }, (_, i) => counted(`t${i}`, local(2025, 3, 10 + (i % 5), 9)));
    const first = selectTaskSections({ tasks, settings: { dayStartHour: 4 } });
    expect([first.overdue.length, first.today.length, first.upcoming.length]).toEqual([80, 40, 80]);

    reads = 0;
    const changed = tasks.map((t, i) => (i === 3 ? task("t3", { deadline: local(2025, 3, 11, 9) }) : t));
    const after = selectTaskSections({ tasks: changed, settings: { dayStartHour: 4 } });
    expect(reads).toBe(0);
    expect([after.overdue.length, after.today.length, after.upcoming.length]).toEqual([81, 40, 79]);
    expect(after.overdue.map((t) => t.id).indexOf("t3")).toBe(after.overdue.findIndex((t) => t.id === "t5") - 1);

    // The next logical day: yesterday's today is overdue now.
    vi.setSystemTime(new Date(2025, 2, 13, 10, 0));
    const tomorrow = selectTaskSections({ tasks: changed, settings: { dayStartHour: 4 } });
    expect(reads).toBeGreaterThan(0);
    expect([tomorrow.overdue.length, tomorrow.today.length, tomorrow.upcoming.length]).toEqual([121, 39, 40]);
    reads = 0;
    selectTaskSections({ tasks: changed, settings: { dayStartHour: 11 } });
    expect(reads).toBeGreaterThan(0);
  });
});

describe("selectTaskSections after the device moves to another zone", () => {
  let saved: string | undefined;
  beforeEach(() => {
    saved = process.env.TZ;
    // Thursday 10 July 2025, 14:00 UTC: daylight-saving time in New York and Berlin, none in Cancún.
    vi.setSystemTime(new Date("2025-07-10T14:00:00.000Z"));
  });
  afterEach(() => {
    if (saved === undefined) delete process.env.TZ;
    else process.env.TZ = saved;
  });

  it.each([
    // 08:30 UTC is 04:30 in New York (today, after the day start) and 03:30 in Cancún (still yesterday's logical day).
    { from: "America/New_York", to: "America/Cancun", deadline: "2025-07-10T08:30:00.000Z", before: "today", after: "overdue" },
    // 03:00 UTC on the 11th is 05:00 in Berlin (tomorrow) and 23:00 on the 10th in New York (today).
    { from: "Europe/Berlin", to: "America/New_York", deadline: "2025-07-11T03:00:00.000Z", before: "upcoming", after: "today" },
  ])("from $from to $to places the same tasks by the new zone's days", ({ from, to, deadline, before, after }) => {
    const state = { tasks: [task("x", { deadline })], settings: { dayStartHour: 4 } };
    const sectionOf = () => Object.entries(selectTaskSections(state)).find(([, list]) => list.length > 0)?.[0];
    process.env.TZ = from;
    expect(sectionOf()).toBe(before);
    process.env.TZ = to;
    expect(sectionOf()).toBe(after);
  });
});
