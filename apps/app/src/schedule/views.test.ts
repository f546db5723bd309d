import { describe, expect, it } from "vitest";
import { durationMinutes, formatDuration, maskTimeDigits, parseHm, typedMinutes } from "./time-text";
import { claimsSwipe, daysToShowFor, initialAnchorDay, rolloverAnchor, stepAnchorKey, swipeStep } from "./views";
import {
  clampHourHeight,
  columnAt,
  columnWidthFor,
  initialScrollRow,
  movedStart,
  nextFullHour,
  nudgedStart,
  placedTaskPatch,
  resizedDuration,
  slotRange,
  zoomedScrollY,
} from "./grid";
import { splitOverflow, visibleChipCount } from "./day-items";

describe("views and paging", () => {
  it.each([
    ["2026-01-31", "day", -1, "2026-01-30"],
    ["2026-01-31", "3day", 1, "2026-02-03"],
    ["2026-01-31", "4day", 2, "2026-02-08"],
    ["2026-12-28", "week", 1, "2027-01-04"],
    ["2026-01-31", "month", 1, "2026-02-28"],
    ["2024-02-29", "year", 1, "2025-02-28"],
  ] as const)("stepAnchorKey(%s, %s, %i) = %s", (anchor, view, steps, expected) => {
    expect(stepAnchorKey(anchor, view, steps)).toBe(expected);
  });

  it("counts day columns", () => {
    expect(["day", "3day", "4day", "week", "month", "year"].map((v) => daysToShowFor(v as never))).toEqual([1, 3, 4, 7, 0, 0]);
  });

  it("opens on the route's day, else a day remembered today, else today", () => {
    const today = "2026-03-10";
    expect(initialAnchorDay("2026-04-01", today, { today, day: "2026-03-01" })).toBe("2026-04-01");
    expect(initialAnchorDay("2026-4-1", today, { today, day: "2026-03-01" })).toBe("2026-03-01");
    expect(initialAnchorDay("2026-02-30", today, null)).toBe(today);
    expect(initialAnchorDay(null, today, { today: "2026-03-09", day: "2026-03-01" })).toBe(today);
    expect(initialAnchorDay(undefined, today, { today, day: "garbage" })).toBe(today);
    expect(rolloverAnchor("2026-03-10", "2026-03-10", "2026-03-11")).toBe("2026-03-11");
    expect(rolloverAnchor("2026-03-05", "2026-03-10", "2026-03-11")).toBe("2026-03-05");
  });

  it.each([
    [13, 6, true],
    [12, 0, false],
    [-13, 6, true],
    [20, 10, false],
    [21, 10, true],
  ])("claimsSwipe(%i, %i) = %s", (dx, dy, expected) => {
    expect(claimsSwipe(dx, dy)).toBe(expected);
  });

  it("turns a page only past 60 px", () => {
    expect([swipeStep(60), swipeStep(-60), swipeStep(-61), swipeStep(61)]).toEqual([null, null, "next", "prev"]);
  });
});

describe("grid arithmetic", () => {
  it("keeps a drag inside the day, floored to whole slots", () => {
    expect(movedStart(2000, 0, 120)).toBe(1320);
    expect(movedStart(2000, 0, 50)).toBe(1380);
    expect(movedStart(-50, 0, 60)).toBe(0);
    expect(movedStart(608, 30, 60)).toBe(585);
  });

  it("nudges only when the block can move that way", () => {
    expect(nudgedStart(0, -15, 60)).toBeNull();
    expect(nudgedStart(1380, 15, 60)).toBeNull();
    expect(nudgedStart(60, 15, 60)).toBe(75);
    expect(nudgedStart(60, -15, 60)).toBe(45);
  });

  it("resizes to at least 15 minutes and at most the end of the day", () => {
    expect(resizedDuration(100, 100)).toBe(15);
    expect(resizedDuration(5000, 600)).toBe(840);
    expect(resizedDuration(700, 600, 10)).toBe(90);
  });

  it.each([
    [0, 5000, 0, 1425],
    [5000, 0, 15, 1440],
    [100, 40, 30, 105],
    [50, 50, 45, 60],
  ])("slotRange(%i, %i) = %i–%i", (press, current, start, end) => {
    expect(slotRange(press, current)).toEqual({ start, end });
  });

  it("measures columns, rows and zoom", () => {
    expect(columnWidthFor(760, 60, 7)).toBe(100);
    expect(columnWidthFor(0, 60, 7)).toBeNull();
    expect(columnWidthFor(760, 60, 0)).toBeNull();
    expect([columnAt(55, 60, 100, 7), columnAt(359, 60, 100, 7), columnAt(5000, 60, 100, 7)]).toEqual([0, 2, 6]);
    expect([initialScrollRow(2, 4, true), initialScrollRow(15, 4, false), initialScrollRow(15, 0, true)]).toEqual([22, 4, 15]);
    expect([nextFullHour(3, 4), nextFullHour(10, 4), nextFullHour(23, 0), nextFullHour(23, 4)]).toEqual([3, 11, 23, 0]);
    // 100 px into the body at 44 px/h stays under the focal line at 88 px/h
    expect(zoomedScrollY(50, 100, 44, 88, 30)).toBe(170);
    expect(zoomedScrollY(0, 10, 88, 44)).toBe(0);
    expect([clampHourHeight(10), clampHourHeight(55.6), clampHourHeight(999)]).toEqual([24, 56, 160]);
  });

  it("sets the estimate only for a drawn range", () => {
    expect(placedTaskPatch("2026-03-02T09:00:00.000Z", "2026-03-02T10:30:00.000Z", true)).toEqual({ scheduledStart: "2026-03-02T09:00:00.000Z", estimatedMinutes: 90 });
    expect(placedTaskPatch("2026-03-02T09:00:00.000Z", "2026-03-02T10:30:00.000Z", false)).toEqual({ scheduledStart: "2026-03-02T09:00:00.000Z" });
  });
});

describe("time texts", () => {
  it.each([
    ["9:30", { hour: 9, minute: 30 }],
    [" 23:59 ", { hour: 23, minute: 59 }],
    ["24:00", null],
    ["9:60", null],
    ["930", null],
    ["9:3", null],
  ])("parseHm(%j)", (text, expected) => {
    expect(parseHm(text)).toEqual(expected);
  });

  it("masks typed digits", () => {
    expect([maskTimeDigits("930"), maskTimeDigits("12345"), maskTimeDigits("9a"), maskTimeDigits("12:3")]).toEqual(["9:30", "12:34", "9", "1:23"]);
    expect([typedMinutes("930"), typedMinutes("2460"), typedMinutes("0015")]).toEqual([570, null, 15]);
  });

  it("counts a range over midnight forward", () => {
    expect([durationMinutes("23:30", "00:15"), durationMinutes("10:00", "10:00"), durationMinutes("10:00", "x")]).toEqual([45, null, null]);
  });

  it.each([
    [90, "en", "1h 30m"],
    [0, "en", "0m"],
    [120, "en", "2h"],
    [44.6, "en", "45m"],
    [-5, "en", "0m"],
    [90, "de", "1 h 30 min"],
    [45, "fr", "45 min"],
    [60, "ru", "1 ч"],
    [75, "uk", "1 год 15 хв"],
  ] as const)("formatDuration(%d, %s) = %j", (minutes, locale, expected) => {
    expect(formatDuration(minutes, locale)).toBe(expected);
  });
});

describe("month cells", () => {
  it("fits chips and keeps the last place for the overflow mark", () => {
    expect(visibleChipCount(5, 100, 17, 17, 15)).toBe(4);
    expect(visibleChipCount(4, 100, 17, 17, 15)).toBe(4);
    expect(visibleChipCount(9, 20, 17, 17, 15)).toBe(0);
    expect(splitOverflow([1, 2, 3], 3)).toEqual({ shown: [1, 2, 3], more: 0 });
    expect(splitOverflow([1, 2, 3, 4, 5], 3)).toEqual({ shown: [1, 2], more: 3 });
  });
});
