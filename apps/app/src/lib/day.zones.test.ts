import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  addDaysKey,
  addMonthsKey,
  dateFromKey,
  dayKeyOf,
  daysBetweenKeys,
  endOfLogicalDay,
  formatTime,
  isEndOfLogicalDay,
  isoAt,
  isoWeekNumber,
  monthGridKeys,
  parseDayKey,
  weekdayOfKey,
  weekStartKey,
} from "@/lib/day";

const HOUR = 3_600_000;

// Runs in whatever zone TZ names (the test script repeats it per zone).
describe("logical day in the ambient zone", () => {
  it("walks a whole year in 15-minute steps without skipping or repeating a key", () => {
    for (const dayStart of [0, 2, 4, 23]) {
      let prev = dayKeyOf(Date.UTC(2024, 11, 31, 0, 0), dayStart);
      for (let t = Date.UTC(2024, 11, 31, 0, 15); t < Date.UTC(2026, 0, 2); t += HOUR / 4) {
        const key = dayKeyOf(t, dayStart);
        if (key !== prev) {
          expect(key, `at ${new Date(t).toISOString()} start ${dayStart}`).toBe(addDaysKey(prev, 1));
          // the first instant of the new logical day is where isoAt puts the day start
          expect(Date.parse(isoAt(key, dayStart, 0, dayStart))).toBeLessThanOrEqual(t);
          expect(Date.parse(isoAt(key, dayStart, 0, dayStart))).toBeGreaterThan(t - HOUR / 4);
        }
        prev = key;
      }
    }
  });

  it("places every wall-clock time of a day inside that logical day", () => {
    for (let key = "2025-01-01"; key < "2026-01-01"; key = addDaysKey(key, 1)) {
      for (const [h, m] of [
        [4, 0],
        [12, 0],
        [23, 59],
        [0, 0],
        [3, 59],
      ] as const) {
        const at = isoAt(key, h, m, 4);
        // A wall time the change to summer time skips (03:59 where clocks
        // jump at 03:00, as in Kyiv) lands after the gap, in the next day.
        const d = new Date(at);
        if (d.getHours() !== h || d.getMinutes() !== m) continue;
        expect(dayKeyOf(at, 4), `${key} ${h}:${m}`).toBe(key);
      }
      // the next logical day begins one minute after endOfLogicalDay
      const end = Date.parse(endOfLogicalDay(key, 4));
      expect(end + 60_000).toBe(Date.parse(isoAt(addDaysKey(key, 1), 4, 0, 4)));
      expect(isEndOfLogicalDay(endOfLogicalDay(key, 4), 4)).toBe(true);
    }
  });

  it("keeps calendar arithmetic on whole dates all year", () => {
    let key = "2024-12-25";
    for (let i = 0; i < 400; i++) {
      const next = addDaysKey(key, 1);
      expect(daysBetweenKeys(key, next)).toBe(1);
      expect(weekdayOfKey(next)).toBe((weekdayOfKey(key) + 1) % 7);
      expect(parseDayKey(next)).toBe(next);
      key = next;
    }
    expect(daysBetweenKeys("2025-01-01", "2026-01-01")).toBe(365);
    expect(daysBetweenKeys("2026-01-01", "2025-01-01")).toBe(-365);
    expect(addDaysKey("2025-01-01", 365)).toBe("2026-01-01");
  });

  it("answers the listed calendar cases", () => {
    expect(addDaysKey("2024-12-31", 1)).toBe("2025-01-01");
    expect(addDaysKey("2024-03-01", -1)).toBe("2024-02-29");
    expect(weekStartKey("2025-03-30")).toBe("2025-03-24"); // Sunday
    expect(weekStartKey("2025-03-24")).toBe("2025-03-24"); // Monday
    expect(weekdayOfKey("2025-03-24")).toBe(0);
    expect(weekdayOfKey("2025-03-30")).toBe(6);
    expect(addMonthsKey("2024-01-31", 1)).toBe("2024-02-29");
    expect(addMonthsKey("2024-01-31", 13)).toBe("2025-02-28");
    expect(addMonthsKey("2024-03-31", -1)).toBe("2024-02-29");
    expect(addMonthsKey("2024-11-15", 3)).toBe("2025-02-15");
    expect(addMonthsKey("2024-01-15", -13)).toBe("2022-12-15");
    expect(parseDayKey("2023-02-29")).toBeNull();
    expect(parseDayKey("2024-02-29")).toBe("2024-02-29");
    expect(parseDayKey("2024-02-30")).toBeNull();
    expect(parseDayKey("2024-2-3")).toBeNull();
    expect(parseDayKey("2024-13-01")).toBeNull();
    expect(parseDayKey(20240101)).toBeNull();
    expect(dateFromKey("2024").getMonth()).toBe(0);
    expect(dateFromKey("2024-05").getDate()).toBe(1);
    expect(dateFromKey("2024-05-07").getHours()).toBe(12);
  });

  it("numbers ISO weeks around the turn of the year", () => {
    const cases: [string, number][] = [
      ["2024-12-30", 1], // Monday of the week holding 2 Jan 2025 (Thursday)
      ["2025-01-01", 1],
      ["2021-01-03", 53], // Sunday belonging to the last week of 2020
      ["2021-01-04", 1],
      ["2026-12-31", 53],
      ["2027-01-03", 53],
      ["2027-01-04", 1],
      ["2025-06-15", 24],
    ];
    for (const [key, week] of cases) expect(isoWeekNumber(key), key).toBe(week);
  });

  it("lays out six Monday-first weeks for a month grid", () => {
    const grid = monthGridKeys("2025-03-17");
    expect(grid).toHaveLength(42);
    expect(grid[0]).toBe("2025-02-24");
    expect(grid[41]).toBe("2025-04-06");
    expect(new Set(grid).size).toBe(42);
    // a month starting on Monday starts the grid on its first day
    expect(monthGridKeys("2024-04-30")[0]).toBe("2024-04-01");
  });

  it("handles day start hour 0 as plain calendar dates", () => {
    const t = isoAt("2025-07-10", 0, 0, 0);
    expect(dayKeyOf(t, 0)).toBe("2025-07-10");
    expect(dayKeyOf(Date.parse(t) - 1, 0)).toBe("2025-07-09");
    const end = endOfLogicalDay("2025-07-10", 0);
    expect(formatTime(end)).toBe("23:59");
    expect(dayKeyOf(end, 0)).toBe("2025-07-10");
  });

  it("rejects deadlines that are not the canonical end-of-day text", () => {
    const end = endOfLogicalDay("2025-07-10", 4);
    expect(isEndOfLogicalDay(end.replace(".000Z", ".001Z"), 4)).toBe(false);
    expect(isEndOfLogicalDay(end.replace(".000Z", "Z"), 4)).toBe(false);
    expect(isEndOfLogicalDay("not a date", 4)).toBe(false);
    expect(formatTime(end)).toBe("03:59");
  });
});

// Fixed zones with known transitions, whatever TZ the run started with.
function inZone(zone: string, body: () => void) {
  describe(zone, () => {
    let saved: string | undefined;
    beforeAll(() => {
      saved = process.env.TZ;
      process.env.TZ = zone;
    });
    afterAll(() => {
      if (saved === undefined) delete process.env.TZ;
      else process.env.TZ = saved;
    });
    body();
  });
}

inZone("Europe/Berlin", () => {
  it("splits the day at the day start hour", () => {
    // 10 March 2025 is winter time (UTC+1)
    expect(dayKeyOf("2025-03-10T02:59:00.000Z", 4)).toBe("2025-03-09"); // 03:59 local
    expect(dayKeyOf("2025-03-10T03:00:00.000Z", 4)).toBe("2025-03-10"); // 04:00 local
    expect(dayKeyOf("2025-03-09T23:30:00.000Z", 0)).toBe("2025-03-10"); // 00:30 local
  });

  it("spring forward: the gap moves forward, the day is 23 hours", () => {
    expect(endOfLogicalDay("2025-03-29", 4)).toBe("2025-03-30T01:59:00.000Z"); // 03:59 CEST
    expect(isEndOfLogicalDay("2025-03-30T01:59:00.000Z", 4)).toBe(true);
    expect(isEndOfLogicalDay("2025-03-30T01:59:00.500Z", 4)).toBe(false);
    expect(isoAt("2025-03-29", 2, 30, 4)).toBe("2025-03-30T01:30:00.000Z"); // 03:30 CEST
    const length = Date.parse(isoAt("2025-03-30", 4, 0, 4)) - Date.parse(isoAt("2025-03-29", 4, 0, 4));
    expect(length).toBe(23 * HOUR);
    expect(daysBetweenKeys("2025-03-24", "2025-03-31")).toBe(7);
  });

  it("a day start inside the skipped hour begins with the first time after the gap", () => {
    expect(dayKeyOf("2025-03-30T00:59:59.999Z", 2)).toBe("2025-03-29"); // 01:59:59 CET
    expect(dayKeyOf("2025-03-30T01:00:00.000Z", 2)).toBe("2025-03-30"); // 03:00 CEST
    expect(isoAt("2025-03-30", 2, 0, 2)).toBe("2025-03-30T01:00:00.000Z");
  });

  it("fall back: both passes through the repeated hour stay on the previous day", () => {
    expect(dayKeyOf("2025-10-26T00:30:00.000Z", 4)).toBe("2025-10-25"); // 02:30 CEST
    expect(dayKeyOf("2025-10-26T01:30:00.000Z", 4)).toBe("2025-10-25"); // 02:30 CET
    expect(dayKeyOf("2025-10-26T02:59:59.000Z", 4)).toBe("2025-10-25"); // 03:59 CET
    expect(dayKeyOf("2025-10-26T03:00:00.000Z", 4)).toBe("2025-10-26");
    expect(isoAt("2025-10-25", 2, 30, 4)).toBe("2025-10-26T00:30:00.000Z"); // the earlier 02:30
    const length = Date.parse(isoAt("2025-10-26", 4, 0, 4)) - Date.parse(isoAt("2025-10-25", 4, 0, 4));
    expect(length).toBe(25 * HOUR);
  });
});

inZone("America/Havana", () => {
  // Havana skips midnight: on 9 March 2025 the clocks go from 00:00 to 01:00.
  it("keeps dates whole where midnight does not exist", () => {
    expect(addDaysKey("2025-03-08", 1)).toBe("2025-03-09");
    expect(weekStartKey("2025-03-09")).toBe("2025-03-03");
    expect(isoAt("2025-03-09", 0, 0, 0)).toBe("2025-03-09T05:00:00.000Z"); // 01:00 CDT
    expect(dayKeyOf("2025-03-09T04:59:59.000Z", 0)).toBe("2025-03-08"); // 23:59:59 CST
    expect(dayKeyOf("2025-03-09T05:00:00.000Z", 0)).toBe("2025-03-09");
    expect(endOfLogicalDay("2025-03-08", 0)).toBe("2025-03-09T04:59:00.000Z");
  });
});

inZone("Asia/Kolkata", () => {
  it("works with a half-hour offset", () => {
    expect(dayKeyOf("2025-06-01T22:29:00.000Z", 4)).toBe("2025-06-01"); // 03:59 IST next day
    expect(dayKeyOf("2025-06-01T22:30:00.000Z", 4)).toBe("2025-06-02"); // 04:00 IST
    expect(endOfLogicalDay("2025-06-01", 4)).toBe("2025-06-01T22:29:00.000Z");
    expect(formatTime("2025-06-01T22:30:00.000Z", "12h")).toBe("4:00 AM");
  });
});

inZone("Pacific/Chatham", () => {
  it("puts the end of every logical day inside it, and the next minute in the next day, at every day start", () => {
    // The clocks here move by 45 minutes off the whole hour: 02:45 → 03:45 on 28 September 2025.
    expect(dayKeyOf(endOfLogicalDay("2025-09-27", 3), 3)).toBe("2025-09-27");
    for (let key = "2025-01-01"; key < "2026-01-01"; key = addDaysKey(key, 1)) {
      for (let start = 0; start < 24; start++) {
        const end = endOfLogicalDay(key, start);
        expect(dayKeyOf(end, start), `${key} start ${start}`).toBe(key);
        expect(dayKeyOf(Date.parse(end) + 60_000, start), `${key} start ${start}`).toBe(addDaysKey(key, 1));
        expect(isEndOfLogicalDay(end, start)).toBe(true);
      }
    }
  });
});
