// Statistics figures. Logical days read local time, so this file runs once
// per time zone; instants are built from local wall-clock times.
import { describe, expect, it } from "vitest";


import type { LedgerLike } from "@/rules/ledger";

import { addDaysKey, dayKeyOf, isoAt } from "@/lib/day";

import { deadlineStats, logicalDayFinder, nearestDifficulty, nearestDifficultyLabel, periodDays, qualityStats, sphereBalance, taskStats } from "./stats";

const TODAY = "2026-12-17";
const at = (day: string, hour = 12, minute = 0) => isoAt(day, hour, minute, 0);

function paid(id: string, sphereId: string | null, xp: number, day: string, over: Partial<LedgerLike> = {}): LedgerLike {
  return { id, occurredAt: at(day), sourceType: "task", sourceId: id, xpDelta: xp, coinDelta: 0, status: "paid", note: null, sphereId, ...over };
}

const spheres = [{ id: "career" }, { id: "health" }, { id: "finance" }, { id: "rest" }];

describe("periodDays", () => {
  it("lists the last 7 or 30 logical days, oldest first", () => {
    expect(periodDays(TODAY, "7d")).toEqual(["2026-12-11", "2026-12-12", "2026-12-13", "2026-12-14", "2026-12-15", "2026-12-16", "2026-12-17"]);
    const month = periodDays(TODAY, "30d");
    expect([month.length, month[0], month[29]]).toEqual([30, "2026-11-18", TODAY]);
  });
});

describe("logicalDayFinder", () => {
  it.each([
    // last day of a 30-day window spanning a change of the clocks somewhere, day-start hours
    ["2026-04-10", [0, 3, 4]], // spring changes of March
    ["2026-11-15", [0, 2, 4, 23]], // autumn changes of October and early November
  ])("agrees with dayKeyOf every 7 minutes through the window ending %s", (last, hours) => {
    const days = Array.from({ length: 30 }, (_, i) => addDaysKey(last, i - 29));
    for (const hour of hours as number[]) {
      const find = logicalDayFinder(days, hour);
      const from = Date.parse(`${addDaysKey(days[0], -1)}T00:00:00.000Z`);
      const to = Date.parse(`${addDaysKey(last, 2)}T00:00:00.000Z`);
      const wrong: string[] = [];
      for (let t = from; t < to; t += 7 * 60_000) {
        const iso = new Date(t).toISOString();
        const key = dayKeyOf(iso, hour);
        const want = days.includes(key) ? key : "";
        if (find(iso) !== want) wrong.push(`${iso} (day start ${hour}): ${find(iso)} ≠ ${want}`);
      }
      expect(wrong.slice(0, 3)).toEqual([]);
    }
  });
});

describe("sphereBalance", () => {
  it("counts the last 30 logical days by the day-start hour, with no upper bound", () => {
    const ledger = [
      paid("a", "career", 10, "2026-11-18"), // first day of the window
      paid("b", "career", 99, "2026-11-17"), // a day before it
      { ...paid("c", "health", 7, "2026-11-18"), occurredAt: isoAt("2026-11-19", 2, 30, 0) }, // 02:30 on the 19th, day start 4: the 18th
      { ...paid("d", "health", 5, "2026-11-18"), occurredAt: isoAt("2026-11-18", 2, 30, 0) }, // 02:30 on the 18th: the 17th
      paid("e", "finance", 3, "2026-12-20"), // a future entry still counts
    ];
    expect(sphereBalance(ledger, spheres, [], TODAY, 4).rows).toEqual([
      { sphereId: "career", xp: 10 },
      { sphereId: "health", xp: 7 },
      { sphereId: "finance", xp: 3 },
    ]);
  });

  it("leaves out held, negative and sphere-less entries and keeps store order on equal sums", () => {
    const ledger = [
      paid("a", "finance", 20, TODAY),
      paid("b", "career", 20, TODAY),
      paid("c", "health", 50, TODAY, { status: "held" }),
      paid("d", "health", -5, TODAY, { sourceType: "reversal" }),
      paid("e", null, 500, TODAY),
    ];
    const b = sphereBalance(ledger, spheres, [], TODAY, 4);
    expect(b.rows.map((r) => r.sphereId)).toEqual(["career", "finance"]);
    expect(b.maximum).toBe(20);
  });

  it("names the spheres of active goals that earned nothing, only when some sphere has XP", () => {
    const goals = [
      { status: "active" as const, primarySphereId: "health" },
      { status: "completed" as const, primarySphereId: "finance" },
      { status: "active" as const, primarySphereId: "career" },
      { status: "active" as const, primarySphereId: "rest" },
    ];
    const old = paid("old", "health", 40, "2026-11-17"); // 31 days ago
    expect(sphereBalance([old], spheres, goals, TODAY, 4)).toEqual({ rows: [], maximum: 0, untouched: [] });
    const b = sphereBalance([old, paid("new", "career", 5, TODAY)], spheres, goals, TODAY, 4);
    expect(b.untouched).toEqual(["health", "rest"]);
  });
});

describe("deadlineStats", () => {
  it("counts a task closed exactly at its deadline as on time and rounds the share", () => {
    const d = "2026-12-10T18:00:00.000Z";
    const tasks = [
      { status: "done" as const, deadline: d, completedAt: d },
      { status: "done" as const, deadline: d, completedAt: "2026-12-10T17:00:00.000Z" },
      { status: "done" as const, deadline: d, completedAt: "2026-12-01T00:00:00.000Z" },
      { status: "done" as const, deadline: d, completedAt: "2026-12-10T18:00:00.001Z" },
      { status: "open" as const, deadline: d, completedAt: null },
      { status: "done" as const, deadline: null, completedAt: d },
    ];
    expect(deadlineStats(tasks)).toEqual({ onTime: 3, late: 1, total: 4, percent: 75 });
    expect(deadlineStats([])).toEqual({ onTime: 0, late: 0, total: 0, percent: 0 });
  });
});

describe("taskStats", () => {
  const start = "2026-12-11";
  const task = (created: string, done: string | null, difficulty = "medium") => ({
    status: done ? ("done" as const) : ("open" as const),
    createdAt: at(created),
    completedAt: done ? at(done) : null,
    difficulty: difficulty as never,
  });

  it("may put done above created when older tasks are finished in the period", () => {
    const s = taskStats([task("2026-11-01", "2026-12-12"), task("2026-11-02", "2026-12-13"), task("2026-12-12", null), task("2026-11-03", "2026-12-10")], start, 4);
    expect(s).toMatchObject({ created: 1, done: 2, ratio: 200 });
  });

  it("reads times written in another ISO form by their instant", () => {
    const offset = { ...task(start, null), createdAt: "2026-12-11T05:00:00+01:00" };
    const bare = { ...task(start, null), createdAt: new Date(Date.parse(isoAt("2026-12-10", 12, 0, 0))).toISOString().replace(".000Z", "Z") };
    const start0 = isoAt(start, 0, 0, 0).replace(".000Z", "Z");
    const s = taskStats([offset, bare, { ...task(start, null), createdAt: start0 }, { ...task(start, null), createdAt: "not a time" }], start, 0);
    expect(s.created).toBe((Date.parse("2026-12-11T05:00:00+01:00") >= Date.parse(isoAt(start, 0, 0, 0)) ? 1 : 0) + 1);
  });

  it("has no ratio and no mean without created or done tasks", () => {
    expect(taskStats([task("2026-11-01", null)], start, 4)).toEqual({ created: 0, done: 0, ratio: null, meanWeight: null });
  });

  it("takes the period start by the logical day", () => {
    const early = { ...task(start, null), createdAt: isoAt(start, 3, 0, 0) }; // 03:00 is the day before with day start 4
    expect(taskStats([early], start, 4).created).toBe(0);
    expect(taskStats([early], start, 0).created).toBe(1);
  });

  it.each([
    // difficulties of the done tasks, mean, nearest
    [["trivial"], 1, "trivial"],
    [["easy", "epic"], 5, "hard"],
    [["medium", "hard"], 4, "medium"], // a tie keeps the lighter one
    [["hard", "epic"], 6.5, "hard"],
    [["trivial", "easy"], 1.5, "trivial"],
    [["epic"], 8, "epic"],
  ])("maps the mean of %j to the nearest difficulty", (levels, mean, nearest) => {
    const s = taskStats(
      levels.map((d) => task(start, start, d)),
      start,
      4,
    );
    expect(s.meanWeight).toBe(mean);
    expect(nearestDifficulty(s.meanWeight!)).toBe(nearest);
  });

  it("shows medium when a done task has an unknown difficulty", () => {
    const s = taskStats([task(start, start, "hard"), task(start, start, "legendary")], start, 4);
    expect(Number.isNaN(s.meanWeight)).toBe(true);
    expect(nearestDifficultyLabel(s.meanWeight!, "en")).toBe("Medium");
    expect(nearestDifficultyLabel(4, "de")).toBe("Mittel");
  });
});

describe("qualityStats", () => {
  it("counts rated done tasks and the rough share", () => {
    const tasks = [
      { status: "done" as const, quality: "rough" as const },
      { status: "done" as const, quality: "ok" as const },
      { status: "done" as const, quality: "great" as const },
      { status: "done" as const, quality: "great" as const },
      { status: "open" as const, quality: "rough" as const },
      { status: "done" as const, quality: null },
    ];
    expect(qualityStats(tasks)).toEqual({ rough: 1, ok: 1, great: 2, total: 4, roughShare: 25 });
    expect(qualityStats([]).roughShare).toBe(0);
  });
});
