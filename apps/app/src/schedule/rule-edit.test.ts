import { describe, expect, it } from "vitest";
import { exdateLine, googleRecurrence, mergeRecurrence, needsInstances, shiftExdates, shiftRuleDays, splitRule, withExdate, withInstances } from "./rule-edit";
import { parseRecurrence } from "./rrule";
import { makeBlock } from "../../tests/support/schedule";

describe("exception dates", () => {
  it("writes one line per key kind and adds it once", () => {
    expect(exdateLine("2026-03-04")).toBe("EXDATE;VALUE=DATE:20260304");
    expect(exdateLine("2026-03-04T09:00:00.000Z")).toBe("EXDATE:20260304T090000Z");
    const once = withExdate(" RRULE:FREQ=DAILY \n\n", "2026-03-04T09:00:00.000Z");
    expect(once).toBe("RRULE:FREQ=DAILY\nEXDATE:20260304T090000Z");
    expect(withExdate(once, "2026-03-04T09:00:00.000Z")).toBe(once);
  });

  it("keeps local exception dates when Google's lines replace the rule", () => {
    const previous = "RRULE:FREQ=DAILY\nexdate:20260304T090000Z\nEXDATE:20260305T090000Z\nX-MORVANITH-INSTANCES:20260101";
    expect(mergeRecurrence(["RRULE:FREQ=WEEKLY", " EXDATE:20260305T090000Z "], previous)).toBe("RRULE:FREQ=WEEKLY\nEXDATE:20260305T090000Z\nexdate:20260304T090000Z");
    expect(mergeRecurrence(["RRULE:FREQ=WEEKLY"], null)).toBe("RRULE:FREQ=WEEKLY");
  });

  it("sends Google everything but the app's own lines", () => {
    expect(googleRecurrence("RRULE:FREQ=DAILY\nx-morvanith-instances:20260101\nEXDATE:20260304T090000Z\nX-OTHER:1")).toEqual(["RRULE:FREQ=DAILY", "EXDATE:20260304T090000Z"]);
  });
});

describe("instance lists", () => {
  it("replaces any earlier list", () => {
    const text = withInstances(
      "RRULE:FREQ=DAILY;BYHOUR=9\nX-MORVANITH-INSTANCES;WINDOW-END=20200101T000000Z:20190101",
      ["2026-03-04", "2026-03-05T09:00:00.000Z"],
      Date.parse("2026-06-01T00:00:00Z"),
    );
    expect(text).toBe("RRULE:FREQ=DAILY;BYHOUR=9\nX-MORVANITH-INSTANCES;WINDOW-END=20260601T000000Z:20260304,20260305T090000Z");
    expect(parseRecurrence(text).instances?.values).toHaveLength(2);
  });

  it.each([
    ["RRULE:FREQ=DAILY", "2026-07-01T00:00:00Z", false],
    ["RRULE:FREQ=DAILY;BYHOUR=9", "2026-07-01T00:00:00Z", true],
    ["RRULE:FREQ=DAILY;BYHOUR=9\nX-MORVANITH-INSTANCES;WINDOW-END=20260601T000000Z:20260304", "2026-07-01T00:00:00Z", true],
    ["RRULE:FREQ=DAILY;BYHOUR=9\nX-MORVANITH-INSTANCES;WINDOW-END=20260801T000000Z:20260304", "2026-07-01T00:00:00Z", false],
  ])("needsInstances(%j, %s) is %s", (rule, horizon, expected) => {
    const b = makeBlock({ isRecurring: true, recurrenceRule: rule, start: "2026-03-04T09:00:00.000Z", end: "2026-03-04T10:00:00.000Z" });
    expect(needsInstances(b, Date.parse(horizon))).toBe(expected);
    expect(needsInstances({ ...b, isRecurring: false }, Date.parse(horizon))).toBe(false);
  });
});

describe("splitRule", () => {
  const timed = (rule: string) => makeBlock({ isRecurring: true, timeZone: "UTC", recurrenceRule: rule, start: "2026-03-02T09:00:00.000Z", end: "2026-03-02T10:00:00.000Z" });

  it("cuts a timed rule a second before the occurrence and sorts its dates to either side", () => {
    const rule = [
      "RRULE:FREQ=DAILY;INTERVAL=1;UNTIL=20261231T090000Z",
      "EXDATE:20260303T090000Z,20260310T090000Z,garbage",
      "RDATE;TZID=America/New_York:20260304T120000",
      "X-MORVANITH-INSTANCES:20260101",
      "X-GOOGLE:1",
    ].join("\n");
    expect(splitRule(timed(rule), "2026-03-05T09:00:00.000Z")).toEqual({
      before: "RRULE:FREQ=DAILY;INTERVAL=1;UNTIL=20260305T085959Z\nEXDATE:20260303T090000Z\nRDATE;TZID=America/New_York:20260304T120000",
      after: "RRULE:FREQ=DAILY;INTERVAL=1;UNTIL=20261231T090000Z\nEXDATE:20260310T090000Z,garbage",
    });
  });

  it("counts what is left of a COUNT, the first occurrence included", () => {
    expect(splitRule(timed("RRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=5"), "2026-03-09T09:00:00.000Z")).toEqual({
      // 2 March (Mon), 4 March (Wed) lie before the cut
      before: "RRULE:FREQ=WEEKLY;BYDAY=MO,WE;UNTIL=20260309T085959Z",
      after: "RRULE:FREQ=WEEKLY;BYDAY=MO,WE;COUNT=3",
    });
  });

  it("cuts an all-day rule at the day before and expands the shorthand first", () => {
    const b = makeBlock({ isRecurring: true, allDay: true, recurrenceRule: "weekdays", start: "2026-03-02T00:00:00.000Z", end: "2026-03-03T00:00:00.000Z" });
    expect(splitRule(b, "2026-03-05")).toEqual({
      before: "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;UNTIL=20260304",
      after: "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR",
    });
  });
});

describe("shifting a rule", () => {
  it.each([
    ["RRULE:FREQ=WEEKLY;BYDAY=MO", 1, "RRULE:FREQ=WEEKLY;BYDAY=TU"],
    ["RRULE:FREQ=WEEKLY;BYDAY=SU,sa", 1, "RRULE:FREQ=WEEKLY;BYDAY=MO,SU"],
    ["RRULE:FREQ=MONTHLY;BYDAY=-1FR,2MO", -2, "RRULE:FREQ=MONTHLY;BYDAY=-1WE,2SA"],
    ["RRULE:FREQ=MONTHLY;BYMONTHDAY=15,31,-1", 1, "RRULE:FREQ=MONTHLY;BYMONTHDAY=16,31,-1"],
    ["RRULE:FREQ=MONTHLY;BYMONTHDAY=1", -1, "RRULE:FREQ=MONTHLY;BYMONTHDAY=1"],
    ["RRULE:FREQ=WEEKLY;BYDAY=MO\nEXDATE:20260302T090000Z", 0, "RRULE:FREQ=WEEKLY;BYDAY=MO\nEXDATE:20260302T090000Z"],
    ["RRULE:FREQ=WEEKLY;COUNT=3;bYdAy=MO\nRDATE:20260302", 8, "RRULE:FREQ=WEEKLY;COUNT=3;bYdAy=TU\nRDATE:20260302"],
  ])("%j by %i days", (text, days, expected) => {
    expect(shiftRuleDays(text, days)).toBe(expected);
  });

  it("moves timed exception dates and keeps date-only ones", () => {
    const text = "RRULE:FREQ=DAILY\nEXDATE;TZID=America/New_York:20260302T090000,20260303\nEXDATE;VALUE=DATE:20260304";
    expect(shiftExdates(text, 90 * 60_000, "UTC")).toBe("RRULE:FREQ=DAILY\nEXDATE:20260302T153000Z,20260303\nEXDATE;VALUE=DATE:20260304");
  });
});
