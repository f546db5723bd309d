import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { dateOfDay, dayKeyOfDate, dayNumber, isoOfMs, utcMs, weekdayOfDay } from "./wall-time";

describe("civil-date arithmetic", () => {
  it("agrees with the platform's UTC calendar", () => {
    fc.assert(
      fc.property(fc.integer({ min: -62_135_596_800_000, max: 253_402_300_799_999 }), (ms) => {
        expect(isoOfMs(ms)).toBe(new Date(ms).toISOString());
        const minute = Math.floor(ms / 60_000) * 60_000; // kept apart from other instants
        expect(isoOfMs(minute)).toBe(new Date(minute).toISOString());
        const day = Math.floor(ms / 86_400_000);
        const dt = new Date(day * 86_400_000);
        const { y, m, d } = dateOfDay(day);
        expect([y, m, d]).toEqual([dt.getUTCFullYear(), dt.getUTCMonth() + 1, dt.getUTCDate()]);
        expect(dayNumber(y, m, d)).toBe(day);
        expect(weekdayOfDay(day)).toBe((dt.getUTCDay() + 6) % 7);
      }),
      { numRuns: 2000 },
    );
    // Under a second on a quiet machine; the suites run their files side by side.
  }, 30_000);

  it("rolls months and days over and takes two-digit years literally", () => {
    expect(dayNumber(2026, 13, 1)).toBe(dayNumber(2027, 1, 1));
    expect(dayNumber(2026, 0, 1)).toBe(dayNumber(2025, 12, 1));
    expect(dayNumber(2026, 3, 0)).toBe(dayNumber(2026, 2, 28));
    expect(new Date(utcMs(99, 1, 1, 12)).getUTCFullYear()).toBe(99);
    expect(dayKeyOfDate(987, 3, 4)).toBe("0987-03-04");
  });
});
