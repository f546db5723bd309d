// The check-in log of a habit: what a version changed against the log it was
// made on, and two logs merged day by day.
import { describe, expect, it } from "vitest";

import { mergedCheckIns } from "@/rules/habits";

import { checkedDays, mergeLogs, readLog, versionLog, type CheckInLog } from "./checkin-log";

const at = (ms: number) => new Date(Date.UTC(2026, 0, 1, 8, 0, 0, ms)).toISOString();
const on = (ms: number) => ({ on: true, at: at(ms) });
const off = (ms: number) => ({ on: false, at: at(ms) });

describe("the log of a version", () => {
  it("marks the days the version checks or drops against its log, at its instant", () => {
    const base: CheckInLog = { "2026-01-01": on(1), "2026-01-02": on(1), "2026-01-03": off(1) };
    expect(versionLog(base, ["2026-01-01", "2026-01-03", "2026-01-04"], at(5))).toEqual({
      "2026-01-01": on(1),
      "2026-01-02": off(5),
      "2026-01-03": on(5),
      "2026-01-04": on(5),
    });
    expect(versionLog(null, ["2026-01-01"], at(5))).toEqual({ "2026-01-01": on(5) });
  });

  it("stamps an un-check after the check it undoes, even on a clock behind the other device's", () => {
    expect(versionLog({ "2026-01-01": on(9) }, [], at(5))).toEqual({ "2026-01-01": off(10) });
  });

  it("reads a stored or carried log, and nothing malformed", () => {
    expect(readLog({ "2026-01-01": on(1) })).toEqual({ "2026-01-01": on(1) });
    for (const bad of [null, [], "x", { "2026-01-01": { on: "yes", at: at(1) } }, { "2026-01-01": { on: true, at: "soon" } }]) expect(readLog(bad)).toBeNull();
  });
});

describe("two logs merged", () => {
  // ours, theirs → checked days
  it.each([
    ["an un-check after the check wins", { d1: on(1) }, { d1: off(2) }, []],
    ["a check after an un-check wins", { d1: off(2) }, { d1: on(3) }, ["d1"]],
    ["a day only one side knows of stays as that side has it", { d1: on(1) }, { d2: on(2) }, ["d1", "d2"]],
    ["a day one side dropped and the other never saw stays dropped", { d1: off(2) }, {}, []],
    ["on a tie the day stays checked", { d1: off(2) }, { d1: on(2) }, ["d1"]],
  ] as const)("%s", (_, ours, theirs, days) => {
    const a = mergeLogs(ours as CheckInLog, theirs as CheckInLog);
    expect(checkedDays(a)).toEqual(days);
    expect(mergeLogs(theirs as CheckInLog, ours as CheckInLog)).toEqual(a);
  });
});

describe("the winning version with the merged days", () => {
  const daily = { type: "daily" } as const;
  it("takes the days, with the streak they make and the best streak either side saw; null when it holds them", () => {
    const winner = { cadence: daily, checkIns: ["2026-01-01", "2026-01-03"], bestStreak: 1 };
    expect(mergedCheckIns(winner, { checkIns: ["2026-01-02"], bestStreak: 4 }, ["2026-01-01", "2026-01-02", "2026-01-03"])).toMatchObject({
      checkIns: ["2026-01-01", "2026-01-02", "2026-01-03"],
      currentStreak: 3,
      bestStreak: 4,
    });
    expect(mergedCheckIns(winner, { checkIns: [], bestStreak: 0 }, ["2026-01-03", "2026-01-01"])).toBeNull();
  });
});
