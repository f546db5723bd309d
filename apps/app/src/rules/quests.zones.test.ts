// Quest periods by the logical day, in every time zone the test script sets.
import { describe, expect, it } from "vitest";

import { questPeriods } from "./quests";

describe("questPeriods", () => {
  it("gives the day and the Monday-first week as local wall-clock texts", () => {
    expect(questPeriods(new Date(2025, 2, 12, 10, 0), 4)).toEqual({
      dayStart: "2025-03-12T04:00:00",
      dayEnd: "2025-03-13T04:00:00",
      weekStart: "2025-03-10T04:00:00",
      weekEnd: "2025-03-17T04:00:00",
    });
  });

  it("at 02:30 on Thursday the logical day is still Wednesday", () => {
    expect(questPeriods(new Date(2025, 2, 13, 2, 30), 4).dayStart).toBe("2025-03-12T04:00:00");
  });

  it("a Sunday night before the day start still belongs to the old week", () => {
    expect(questPeriods(new Date(2025, 2, 17, 3, 0), 4).weekStart).toBe("2025-03-10T04:00:00");
    expect(questPeriods(new Date(2025, 2, 17, 3, 0), 0).weekStart).toBe("2025-03-17T00:00:00");
  });
});
