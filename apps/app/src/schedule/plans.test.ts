import { describe, expect, it } from "vitest";
import type { Block } from "@/types/records";
import { planCalendarRemoval, planDuplicateCleanup } from "./plans";
import { makeBlock } from "../../tests/support/schedule";

const NOW = "2026-06-01T12:00:00.000Z";
const SYNCED = { googleUpdatedAt: "2026-05-01T00:00:00.000Z", updatedAt: "2026-05-01T00:00:00.000Z" };
const EDITED = { googleUpdatedAt: "2026-05-01T00:00:00.000Z", updatedAt: "2026-05-02T00:00:00.000Z" };
const T = { start: "2026-05-04T09:00:00.000Z", end: "2026-05-04T10:00:00.000Z" };

function imported(id: string, fields: Partial<Block> = {}): Block {
  return makeBlock({ id, ...T, calendarId: "cal", importedFromGoogle: true, googleEventId: `ev-${id}`, ...SYNCED, ...fields });
}

describe("planCalendarRemoval", () => {
  it("drops untouched imports with their untouched overrides and keeps the rest unlinked", () => {
    const blocks = [
      imported("series", { isRecurring: true, recurrenceRule: "RRULE:FREQ=DAILY" }),
      imported("ov-untouched", { seriesId: "series", originalStart: T.start }),
      imported("ov-edited", { seriesId: "series", originalStart: "2026-05-05T09:00:00.000Z", ...EDITED }),
      imported("ov-task", { seriesId: "series", originalStart: "2026-05-06T09:00:00.000Z", taskId: "t", calendarId: null }),
      imported("plain"),
      imported("rewarded", { xpAwardedFor: "2026-05-04" }),
      imported("rest", { type: "rest" }),
      imported("habit", { habitId: "h" }),
      imported("never-synced", { googleUpdatedAt: null }),
      makeBlock({ id: "own", ...T, calendarId: "cal", ...EDITED }),
      imported("other-cal", { calendarId: "other" }),
    ];
    const plan = planCalendarRemoval(blocks, "cal", NOW);
    expect(plan.drop).toEqual(["series", "ov-untouched", "plain"]);
    const base = { calendarId: null, importedFromGoogle: null, updatedAt: NOW };
    expect(plan.keep).toEqual([
      { id: "ov-edited", patch: { ...base, seriesId: null, originalStart: null } },
      { id: "ov-task", patch: { ...base, seriesId: null, originalStart: null, googleUpdatedAt: NOW } },
      { id: "rewarded", patch: { ...base, googleUpdatedAt: NOW } },
      { id: "rest", patch: { ...base, googleUpdatedAt: NOW } },
      { id: "habit", patch: { ...base, googleUpdatedAt: NOW } },
      { id: "never-synced", patch: base },
      { id: "own", patch: base },
    ]);
  });
});

describe("planDuplicateCleanup", () => {
  it("keeps the smallest id among imports and prefers a block made in the app", () => {
    const blocks = [
      imported("b", { googleEventId: "e1" }),
      imported("a", { googleEventId: "e1" }),
      imported("z", { googleEventId: "e2", isRecurring: true, recurrenceRule: "RRULE:FREQ=DAILY" }),
      imported("y", { googleEventId: "e2", ...EDITED }),
      makeBlock({ id: "zz", ...T, googleEventId: "e2", importedFromGoogle: false }),
      imported("single", { googleEventId: "e3" }),
      makeBlock({ id: "n", ...T }),
    ];
    expect(planDuplicateCleanup(blocks)).toEqual({
      drop: ["b", "z"],
      repoint: [{ from: "z", to: "zz" }],
    });
  });
});
