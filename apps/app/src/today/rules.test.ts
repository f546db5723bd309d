import { afterEach, describe, expect, it, vi } from "vitest";

import { dayKeyOf, endOfLogicalDay } from "@/lib/day";
import type { Task } from "@/types/records";

import { eveningRest, restPlannedOn, todayProgress, toastTitle } from "./rules";

const local = (y: number, m: number, d: number, h = 0, min = 0) => new Date(y, m - 1, d, h, min).toISOString();

describe("evening rest", () => {
  afterEach(() => vi.useRealTimers());

  it.each([
    // day start, today's key, start and end in local time
    [4, "2026-03-10", local(2026, 3, 10, 19), local(2026, 3, 10, 23)],
    [0, "2026-03-10", local(2026, 3, 10, 19), local(2026, 3, 10, 23)],
    [19, "2026-03-10", local(2026, 3, 10, 19), local(2026, 3, 10, 23)],
    // From a day start after 19 the evening lies on the next calendar date.
    [21, "2026-03-10", local(2026, 3, 11, 19), local(2026, 3, 11, 23)],
    [23, "2026-03-10", local(2026, 3, 11, 19), local(2026, 3, 11, 23)],
  ])("day start %i on %s: %s to %s", (hour, key, start, end) => {
    expect(eveningRest(key, hour)).toEqual({ start, end });
  });

  it("with day start 21 the planned block counts as today's, so a second press is not offered", () => {
    // 22:00 on 10 March is already the logical day of 10 March with day start 21.
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2026, 2, 10, 22, 0));
    const today = dayKeyOf(Date.now(), 21);
    expect(today).toBe("2026-03-10");
    const block = { type: "rest" as const, ...eveningRest(today, 21) };
    expect(restPlannedOn([block], today, 21)).toBe(true);
    // What 19:00 of the calendar date would have given: a block on yesterday's logical day.
    expect(restPlannedOn([{ type: "rest", start: local(2026, 3, 10, 19) }], today, 21)).toBe(false);
  });

  it("only rest blocks count", () => {
    expect(restPlannedOn([{ type: "free", start: local(2026, 3, 10, 19) }], "2026-03-10", 4)).toBe(false);
  });
});

describe("today's progress", () => {
  const task = (over: Partial<Task>) => ({ id: Math.random().toString(36), status: "open", parentTaskId: null, xp: 0, completedAt: null, ...over }) as Task;
  it("counts today's completions and what is left", () => {
    const done = task({ status: "done", completedAt: local(2026, 3, 10, 9) });
    const yesterday = task({ status: "done", completedAt: local(2026, 3, 9, 9) });
    const sub = task({ status: "done", completedAt: local(2026, 3, 10, 9), parentTaskId: "p" });
    const a = task({ xp: 25 });
    const b = task({ xp: 15 });
    expect(todayProgress([done, yesterday, sub, a, b], { overdue: [a], today: [b] }, 4, "2026-03-10")).toEqual({ done: 1, planned: 3, xpLeft: 40 });
  });

  it.each([0, 4, 23])("counts exactly the completions whose logical day is today, across a DST change, day start %i", (hour) => {
    // Every half hour over four days either side, in UTC and with an offset, plus texts that do not parse.
    const times: string[] = [];
    for (let ms = Date.UTC(2026, 2, 25) - 4 * 86_400_000; ms <= Date.UTC(2026, 2, 29) + 4 * 86_400_000; ms += 1_800_000) {
      times.push(new Date(ms).toISOString(), new Date(ms).toISOString().replace("Z", "+00:00"));
    }
    times.push("not a time", "");
    const tasks = times.map((completedAt) => task({ status: "done", completedAt }));
    for (const today of ["2026-03-27", "2026-03-28", "2026-03-29", "2026-03-30"]) {
      const expected = times.filter((t) => t && dayKeyOf(t, hour) === today).length;
      expect(expected).toBeGreaterThan(0);
      expect(todayProgress(tasks, { overdue: [], today: [] }, hour, today).done).toBe(expected);
    }
  });
});

describe("quick add", () => {
  it.each([
    ["a".repeat(40), "a".repeat(40)],
    ["a".repeat(41), "a".repeat(39) + "..."],
    ["🥛".repeat(41), "🥛".repeat(39) + "..."],
    ["🥛".repeat(40), "🥛".repeat(40)],
  ])("toast title of %j", (title, shown) => {
    expect(toastTitle(title)).toBe(shown);
  });

  it("a task added for a day is due at 03:59 of the next date with day start 4", () => {
    expect(endOfLogicalDay("2026-03-11", 4)).toBe(local(2026, 3, 12, 3, 59));
  });
});
