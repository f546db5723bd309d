import { describe, expect, it } from "vitest";
import { levelFromTotalXp, rankLabel, RANKS, totalXpToReachLevel, xpForNextLevel } from "@/rules/levels";

describe("levelFromTotalXp", () => {
  it.each([
    // total, level, xpIntoLevel, xpForNext, progressPercent, rank
    [0, 1, 0, 500, 0, "bronze"],
    [499, 1, 499, 500, 100, "bronze"], // 99.8 rounds to 100
    [500, 2, 0, 900, 0, "bronze"],
    [1399, 2, 899, 900, 100, "bronze"],
    [1400, 3, 0, 1300, 0, "bronze"],
    [4399, 4, 1699, 1700, 100, "bronze"],
    [4400, 5, 0, 2100, 0, "silver"],
    [18_900, 10, 0, 4100, 0, "gold"],
    [43_400, 15, 0, 6100, 0, "platinum"],
    [77_900, 20, 0, 8100, 0, "sapphire"],
    [122_399, 24, 9699, 9700, 100, "sapphire"],
    [122_400, 25, 0, 10_100, 0, "amethyst"],
    [7_979_899, 199, 79_699, 79_700, 100, "amethyst"],
    [7_979_900, 200, 0, 80_100, 0, "amethyst"],
    [10_000_000, 200, 2_020_100, 80_100, 100, "amethyst"],
    [-50, 1, -50, 500, -10, "bronze"],
  ])("%d XP", (total, level, into, next, pct, rank) => {
    const info = levelFromTotalXp(total);
    expect(info).toMatchObject({ level, xpIntoLevel: into, xpForNext: next, progressPercent: pct });
    expect(info.rank.id).toBe(rank);
  });

  it("half a percent rounds up", () => {
    // 2.5 of 500 is 0.5 %: rounds to 1, not to the even 0.
    expect(levelFromTotalXp(2.5).progressPercent).toBe(1);
  });
});

describe("level curve", () => {
  it("each step is the difference of the cumulative thresholds", () => {
    for (let level = 1; level < 200; level++) {
      expect(totalXpToReachLevel(level + 1) - totalXpToReachLevel(level)).toBe(xpForNextLevel(level));
    }
    expect(totalXpToReachLevel(1)).toBe(0);
    expect(totalXpToReachLevel(0)).toBe(0);
  });

  it("ranks change exactly at their minimum level", () => {
    for (const rank of RANKS) {
      expect(levelFromTotalXp(totalXpToReachLevel(rank.minLevel)).rank.id).toBe(rank.id);
      if (rank.minLevel > 1) expect(levelFromTotalXp(totalXpToReachLevel(rank.minLevel) - 1).rank.id).not.toBe(rank.id);
    }
  });

  it("labels ranks per language", () => {
    expect(rankLabel("amethyst", "fr")).toBe("Améthyste");
    expect(rankLabel("silver", "ro")).toBe("Argint");
    expect(rankLabel("sapphire", "uk")).toBe("Сапфір");
  });
});
