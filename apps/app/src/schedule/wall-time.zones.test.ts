import { describe, expect, it } from "vitest";
import { iso, ms } from "../../tests/support/schedule";
import { dateOfDay, dayClock, dayNumber, deviceZone, wallAt, wallToMs, type WallTime } from "./wall-time";

const device = deviceZone();

function wall(text: string): WallTime {
  const [date, time] = text.split("T");
  const [y, m, d] = date.split("-").map(Number);
  const [h, mi] = time.split(":").map(Number);
  return { y, m, d, h, mi, s: 0 };
}

// Each row: zone, wall time, instant when the zone is a named zone other than
// the device's, instant when it is the device's own zone.
const DST_TABLE: [string, string, string, string][] = [
  // clocks go forward: the skipped 02:30 reads as 03:30 either way
  ["Europe/Berlin", "2026-03-29T02:30", "2026-03-29T01:30:00.000Z", "2026-03-29T01:30:00.000Z"],
  // clocks go back: the first (daylight-time) instant, named zone or the device's own
  ["Europe/Berlin", "2026-10-25T02:30", "2026-10-25T00:30:00.000Z", "2026-10-25T00:30:00.000Z"],
  ["Europe/Berlin", "2026-10-25T03:30", "2026-10-25T02:30:00.000Z", "2026-10-25T02:30:00.000Z"],
  ["America/New_York", "2026-03-08T02:30", "2026-03-08T07:30:00.000Z", "2026-03-08T07:30:00.000Z"],
  // west of UTC the first candidate already reads back: the daylight-time instant
  ["America/New_York", "2026-11-01T01:30", "2026-11-01T05:30:00.000Z", "2026-11-01T05:30:00.000Z"],
  // Havana changes at midnight
  ["America/Havana", "2026-03-08T00:30", "2026-03-08T05:30:00.000Z", "2026-03-08T05:30:00.000Z"],
  ["America/Havana", "2026-11-01T00:30", "2026-11-01T04:30:00.000Z", "2026-11-01T04:30:00.000Z"],
  ["Asia/Kolkata", "2026-03-29T02:30", "2026-03-28T21:00:00.000Z", "2026-03-28T21:00:00.000Z"],
  // a half-hour change at a UTC time that is not on the hour
  ["Australia/Lord_Howe", "2026-10-04T02:15", "2026-10-03T15:45:00.000Z", "2026-10-03T15:45:00.000Z"],
  // and its doubled half hour: the first instant too
  ["Australia/Lord_Howe", "2026-04-05T01:45", "2026-04-04T14:45:00.000Z", "2026-04-04T14:45:00.000Z"],
  ["Australia/Sydney", "2026-04-05T02:30", "2026-04-04T15:30:00.000Z", "2026-04-04T15:30:00.000Z"],
];

describe("wall-clock conversion across daylight-saving changes", () => {
  it.each(DST_TABLE)("%s %s", (zone, text, named, own) => {
    expect(iso(wallToMs(wall(text), zone))).toBe(zone === device ? own : named);
  });

  it("reads wall times back in a zone", () => {
    expect(wallAt(ms("2026-10-25T00:30:00Z"), "Europe/Berlin")).toEqual({ y: 2026, m: 10, d: 25, h: 2, mi: 30, s: 0 });
    expect(wallAt(ms("2026-10-25T01:30:00Z"), "Europe/Berlin")).toEqual({ y: 2026, m: 10, d: 25, h: 2, mi: 30, s: 0 });
    expect(wallAt(ms("2026-10-25T00:59:59Z"), "Europe/Berlin").h).toBe(2);
    expect(wallAt(ms("2026-10-25T01:00:00Z"), "Europe/Berlin").h).toBe(2);
    expect(wallAt(ms("2026-03-29T00:59:59Z"), "Europe/Berlin").h).toBe(1);
    expect(wallAt(ms("2026-03-29T01:00:00Z"), "Europe/Berlin").h).toBe(3);
    expect(wallAt(ms("2026-06-01T12:00:00Z"), "UTC")).toEqual({ y: 2026, m: 6, d: 1, h: 12, mi: 0, s: 0 });
  });

  it("treats an unknown or empty zone as the device's", () => {
    const w = wall("2026-10-25T02:30");
    for (const zone of ["Mars/Olympus_Mons", "", undefined, null, device]) {
      expect(wallToMs(w, zone)).toBe(new Date(2026, 9, 25, 2, 30).getTime());
    }
    expect(wallAt(ms("2026-10-25T00:30:00Z"), "Mars/Olympus_Mons")).toEqual(wallAt(ms("2026-10-25T00:30:00Z")));
  });

  it("keeps a wall time of every instant of a year in a named zone", () => {
    // Hourly over a year that holds both changes, in a zone that is not the device's.
    const zone = device === "America/New_York" ? "Europe/Berlin" : "America/New_York";
    const fmt = new Intl.DateTimeFormat("en-US", {
      timeZone: zone,
      hourCycle: "h23",
      year: "numeric",
      month: "numeric",
      day: "numeric",
      hour: "numeric",
      minute: "numeric",
      second: "numeric",
    });
    for (let t = ms("2026-01-01T00:17:00Z"); t < ms("2027-01-01T00:00:00Z"); t += 3_600_000) {
      const parts = Object.fromEntries(fmt.formatToParts(t).map((p) => [p.type, p.value]));
      const w = wallAt(t, zone);
      expect([w.y, w.m, w.d, w.h, w.mi]).toEqual([+parts.year, +parts.month, +parts.day, +parts.hour % 24, +parts.minute]);
    }
    // Under a second on a quiet machine; the suites run their files side by side.
  }, 30_000);
});

describe("day clocks", () => {
  it("give on every day what the wall-clock conversion gives, across each change", () => {
    // Four years around both changes; times that a change skips or doubles in
    // Berlin, New York, Havana (midnight) and Lord Howe (half an hour at 02:00).
    const first = dayNumber(2025, 1, 1);
    const last = dayNumber(2029, 1, 1);
    for (const zone of [undefined, device, "UTC", "Europe/Berlin", "America/New_York", "America/Havana", "Australia/Lord_Howe", "Mars/Olympus_Mons"]) {
      for (const [h, mi] of [
        [0, 0],
        [0, 30],
        [1, 30],
        [2, 15],
        [2, 30],
        [3, 0],
        [12, 0],
        [23, 59],
      ]) {
        const clock = dayClock(h, mi, 0, zone);
        for (let day = first; day < last; day++) {
          const { y, m, d } = dateOfDay(day);
          const want = wallToMs({ y, m, d, h, mi, s: 0 }, zone);
          if (clock(day) !== want) expect([zone, y, m, d, h, mi, iso(clock(day))]).toEqual([zone, y, m, d, h, mi, iso(want)]);
        }
      }
    }
  });
});
