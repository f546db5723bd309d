// Two versions of one habit changed apart on two devices: their check-in days
// are merged against the days last synced, so an un-check on one side is not
// undone by the other side merely still holding the day.
import { describe, expect, it } from "vitest";

import { mergedCheckIns } from "@/rules/habits";

const daily = { type: "daily" } as const;
const side = (checkIns: string[], bestStreak = 0) => ({ cadence: daily, checkIns, bestStreak });

describe("merging the check-ins of two versions of a habit", () => {
  // winner, other, base (null: none kept), merged days (null: the winner already holds them)
  const cases: [string, string[], string[], string[] | null, string[] | null][] = [
    ["the other side un-checked a day this side still holds", ["2026-01-01", "2026-01-02"], ["2026-01-01"], ["2026-01-01", "2026-01-02"], ["2026-01-01"]],
    ["this side un-checked a day the other side still holds", ["2026-01-01"], ["2026-01-01", "2026-01-02"], ["2026-01-01", "2026-01-02"], null],
    ["each side checked a day of its own", ["2026-01-01", "2026-01-02"], ["2026-01-01", "2026-01-03"], ["2026-01-01"], ["2026-01-01", "2026-01-02", "2026-01-03"]],
    [
      "the other side un-checked one day and checked another",
      ["2026-01-01", "2026-01-02"],
      ["2026-01-02", "2026-01-03"],
      ["2026-01-01", "2026-01-02"],
      ["2026-01-02", "2026-01-03"],
    ],
    ["un-checked here, another day checked there", ["2026-01-02"], ["2026-01-01", "2026-01-02", "2026-01-03"], ["2026-01-01", "2026-01-02"], ["2026-01-02", "2026-01-03"]],
    ["both un-checked the same day", ["2026-01-02"], ["2026-01-02"], ["2026-01-01", "2026-01-02"], null],
    ["the other side un-checked the only day", ["2026-01-01"], [], ["2026-01-01"], []],
    ["without a base every day of both sides stays", ["2026-01-01"], ["2026-01-02"], null, ["2026-01-01", "2026-01-02"]],
    ["without a base a day only one side holds is not dropped", ["2026-01-01", "2026-01-02"], ["2026-01-01"], null, null],
  ];
  it.each(cases)("%s", (_, winner, other, base, merged) => {
    const result = mergedCheckIns(side(winner), side(other), base);
    expect(result?.checkIns ?? null).toEqual(merged);
  });

  it("the streak follows the merged days; the best streak is the best either side saw", () => {
    const result = mergedCheckIns(side(["2026-01-01", "2026-01-02", "2026-01-03"], 3), side(["2026-01-01", "2026-01-03"], 1), ["2026-01-01", "2026-01-02", "2026-01-03"]);
    expect(result).toEqual({ checkIns: ["2026-01-01", "2026-01-03"], currentStreak: expect.any(Number), freezesLeft: expect.any(Number), bestStreak: 3 });
    const union = mergedCheckIns(side(["2026-01-01"], 1), side(["2026-01-02", "2026-01-03"], 2), null);
    expect(union).toMatchObject({ checkIns: ["2026-01-01", "2026-01-02", "2026-01-03"], currentStreak: 3, bestStreak: 3 });
  });
});
