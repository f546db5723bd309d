import { describe, expect, it } from "vitest";

import { periodCovered, questTemplates } from "./quests";

describe("questTemplates", () => {
  it.each([
    [1, 1, 10, 70],
    [5, 1, 20, 130],
    [10, 2, 40, 270],
    [15, 3, 60, 400],
    [20, 4, 80, 530],
    [25, 5, 100, 670],
    [30, 6, 120, 800],
  ])("norm %i → close %i tasks, earn %i XP a day and %i a week", (norm, c, h, w) => {
    const { daily, weekly } = questTemplates(norm);
    expect(daily.map((q) => q.target)).toEqual([c, h, 1]);
    expect(weekly.map((q) => q.target)).toEqual([1, w]);
  });

  it("pays the fixed bonuses", () => {
    const { daily, weekly } = questTemplates(15);
    expect([...daily, ...weekly].map((q) => [q.scope, q.kind, q.bonusXp, q.bonusCoins])).toEqual([
      ["daily", "closeTasks", 20, 4],
      ["daily", "earnXp", 15, 3],
      ["daily", "checkAllHabits", 15, 3],
      ["weekly", "noOverdueWeek", 80, 16],
      ["weekly", "earnXp", 60, 12],
    ]);
  });
});

describe("periodCovered", () => {
  const quest = (scope: "daily" | "weekly", periodStart: string) => ({ scope, periodStart }) as never;
  it.each([
    { name: "same scope and date", quests: [quest("daily", "2025-03-12T04:00:00")], covered: true },
    { name: "same date under another day start hour", quests: [quest("daily", "2025-03-12T00:00:00")], covered: true },
    { name: "another date", quests: [quest("daily", "2025-03-11T04:00:00")], covered: false },
    { name: "another scope", quests: [quest("weekly", "2025-03-12T04:00:00")], covered: false },
  ])("$name → $covered", ({ quests, covered }) => {
    expect(periodCovered(quests, "daily", "2025-03-12T04:00:00")).toBe(covered);
  });
});
