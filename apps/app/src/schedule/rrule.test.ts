import { describe, expect, it } from "vitest";
import { X_INSTANCES, blockRuleText, dateValueKey, dateValueMs, formatDate, formatUtc, parseDateValue, parseRecurrence, splitLine } from "./rrule";

describe("parseRecurrence: supported subset", () => {
  it.each([
    ["RRULE:FREQ=DAILY", true],
    ["RRULE:FREQ=DAILY;", false],
    ["rrule:freq=daily;byday=mo,we", true],
    ["RRULE:FREQ=HOURLY", false],
    ["RRULE:INTERVAL=2", false],
    ["RRULE:FREQ=DAILY;INTERVAL=0", false],
    ["RRULE:FREQ=DAILY;INTERVAL=x", false],
    ["RRULE:FREQ=DAILY;COUNT=3;UNTIL=20260101", true],
    ["RRULE:FREQ=DAILY;UNTIL=2026-01-01", false],
    ["RRULE:FREQ=DAILY;BYHOUR=9", false],
    ["RRULE:FREQ=YEARLY;BYWEEKNO=20", false],
    ["RRULE:FREQ=WEEKLY;BYDAY=1MO", false],
    ["RRULE:FREQ=DAILY;BYDAY=-1FR", false],
    ["RRULE:FREQ=YEARLY;BYDAY=-1SU", false],
    ["RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU", true],
    ["RRULE:FREQ=MONTHLY;BYDAY=2TU", true],
    ["RRULE:FREQ=MONTHLY;BYDAY=+2TU,-1FR", true],
    ["RRULE:FREQ=MONTHLY;BYDAY=100TU", false],
    ["RRULE:FREQ=WEEKLY;BYDAY=0MO", true],
    ["RRULE:FREQ=WEEKLY;BYDAY=", false],
    ["RRULE:FREQ=MONTHLY;BYMONTHDAY=0", false],
    ["RRULE:FREQ=MONTHLY;BYMONTHDAY=32", false],
    ["RRULE:FREQ=MONTHLY;BYMONTHDAY=-31", true],
    ["RRULE:FREQ=YEARLY;BYMONTH=13", false],
    ["RRULE:FREQ=MONTHLY;BYDAY=MO;BYSETPOS=0", false],
    ["RRULE:FREQ=MONTHLY;BYDAY=MO;BYSETPOS=367", false],
    ["RRULE:FREQ=MONTHLY;BYDAY=MO;BYSETPOS=-366", true],
    ["RRULE:FREQ=WEEKLY;WKST=SU", true],
    ["RRULE:FREQ=WEEKLY;WKST=XX", false],
    ["DTSTART:20260101T090000Z\nRRULE:FREQ=DAILY", false],
    ["EXRULE:FREQ=DAILY", false],
    ["EXDATE:20260101T090000Z", false],
    ["RDATE:20260101T090000Z,20260102", true],
    ["RDATE;VALUE=PERIOD:20260101T090000Z/PT1H", false],
    ["RRULE:FREQ=DAILY\nRDATE:20260101T0900", false],
    ["RRULE:FREQ=DAILY\r\n\r\n  EXDATE;TZID=Europe/Berlin:20260105T090000  \r\n", true],
    ["RRULE:FREQ=DAILY\nX-GOOGLE-THING:whatever", true],
    ["RRULE:FREQ=DAILY\nno colon here", false],
    ["RRULE:FREQ=DAILY\nRRULE:FREQ=WEEKLY", false],
    [`${X_INSTANCES};WINDOW-END=20270101T000000Z:20260101`, false],
    ["", false],
  ])("%j → supported %s", (text, supported) => {
    expect(parseRecurrence(text).supported).toBe(supported);
  });

  it("keeps the readable parts of an unsupported text", () => {
    const r = parseRecurrence("RRULE:FREQ=DAILY\nRRULE:FREQ=WEEKLY\nEXDATE:20260102T090000Z\nEXRULE:FREQ=DAILY");
    expect(r.supported).toBe(false);
    expect(r.rrule?.freq).toBe("DAILY");
    expect(r.exdates).toEqual([{ y: 2026, m: 1, d: 2, utc: true, time: { h: 9, mi: 0, s: 0 } }]);
  });

  it("reads every part of a full rule, a later duplicate replacing an earlier one", () => {
    const r = parseRecurrence("RRULE:FREQ=MONTHLY;INTERVAL=2;COUNT=5;UNTIL=20261231T235959Z;BYDAY=-1FR,MO;BYMONTHDAY=1,-2;BYMONTH=3,6;BYSETPOS=1,-1;WKST=SU;interval=3");
    expect(r.rrule).toEqual({
      freq: "MONTHLY",
      interval: 3,
      wkst: 6,
      count: 5,
      until: "20261231T235959Z",
      byDay: [
        { wd: 4, n: -1 },
        { wd: 0, n: 0 },
      ],
      byMonthDay: [1, -2],
      byMonth: [3, 6],
      bySetPos: [1, -1],
    });
  });

  it("refuses a whole RDATE/EXDATE line when one value fails", () => {
    const r = parseRecurrence("RRULE:FREQ=DAILY\nEXDATE:20260102T090000Z,bad\nEXDATE;TZID=America/New_York:20260103T090000");
    expect(r.supported).toBe(false);
    expect(r.exdates).toEqual([{ y: 2026, m: 1, d: 3, utc: false, time: { h: 9, mi: 0, s: 0 }, tzid: "America/New_York" }]);
  });

  it("reads the instance list", () => {
    const ok = parseRecurrence(`RRULE:FREQ=DAILY;BYHOUR=9\n${X_INSTANCES.toLowerCase()};WINDOW-END=20270101T000000Z:20260101,20260102T090000Z`);
    expect(ok.supported).toBe(false);
    expect(ok.instances?.values.map(dateValueKey)).toEqual(["2026-01-01", "2026-01-02"]);
    expect(ok.instances?.windowEnd && formatUtc(dateValueMs(ok.instances.windowEnd))).toBe("20270101T000000Z");

    const bad = parseRecurrence(`${X_INSTANCES};WINDOW-END=20270101T000000Z:20260101,2026-01-02`);
    expect(bad.instances?.values).toEqual([]);
    const noEnd = parseRecurrence(`${X_INSTANCES}:20260101`);
    expect(noEnd.instances?.values).toHaveLength(1);
    expect(noEnd.instances?.windowEnd).toBeUndefined();
    const badEnd = parseRecurrence(`${X_INSTANCES};WINDOW-END=soon:20260101`);
    expect(badEnd.instances?.windowEnd).toBeUndefined();
  });
});

describe("splitLine", () => {
  it("splits name, parameters and value at the first colon", () => {
    expect(splitLine(" exdate ;tzid=Europe/Berlin;=x;junk;VALUE=DATE-TIME:20260101T090000,20260102T090000")).toEqual({
      name: "EXDATE",
      params: { TZID: "Europe/Berlin", VALUE: "DATE-TIME" },
      value: "20260101T090000,20260102T090000",
    });
    expect(splitLine("RRULE:FREQ=DAILY:x")?.value).toBe("FREQ=DAILY:x");
    expect(splitLine("RRULE FREQ=DAILY")).toBeNull();
  });
});

describe("date values", () => {
  it.each([
    ["20260315", { y: 2026, m: 3, d: 15, utc: false }],
    [" 20260315T093000 ", { y: 2026, m: 3, d: 15, utc: false, time: { h: 9, mi: 30, s: 0 } }],
    ["20260315T093000Z", { y: 2026, m: 3, d: 15, utc: true, time: { h: 9, mi: 30, s: 0 } }],
    ["20261315", { y: 2026, m: 13, d: 15, utc: false }],
    ["20260315T093000+0100", null],
    ["20260315T093000.5Z", null],
    ["20260315T0930", null],
    ["2026-03-15", null],
    ["", null],
  ])("%j", (text, expected) => {
    expect(parseDateValue(text)).toEqual(expected);
  });

  it("carries the zone only for values that are not UTC", () => {
    expect(parseDateValue("20260315T093000", "Asia/Tokyo")?.tzid).toBe("Asia/Tokyo");
    expect(parseDateValue("20260315", "Asia/Tokyo")?.tzid).toBe("Asia/Tokyo");
    expect(parseDateValue("20260315T093000Z", "Asia/Tokyo")?.tzid).toBeUndefined();
  });

  it("reads a value in its zone, the default zone or UTC", () => {
    const tokyo = parseDateValue("20260315T093000", "Asia/Tokyo")!;
    expect(new Date(dateValueMs(tokyo, "UTC")).toISOString()).toBe("2026-03-15T00:30:00.000Z");
    expect(new Date(dateValueMs(parseDateValue("20260315T093000")!, "UTC")).toISOString()).toBe("2026-03-15T09:30:00.000Z");
    expect(new Date(dateValueMs(parseDateValue("20260315T093000Z")!, "Asia/Tokyo")).toISOString()).toBe("2026-03-15T09:30:00.000Z");
    expect(new Date(dateValueMs(parseDateValue("20260315")!, "Asia/Tokyo")).toISOString()).toBe("2026-03-14T15:00:00.000Z");
    expect(dateValueKey(tokyo)).toBe("2026-03-15");
  });

  it("formats instants and day keys", () => {
    expect(formatUtc(Date.UTC(2026, 0, 2, 3, 4, 5, 678))).toBe("20260102T030405Z");
    expect(formatDate("2026-01-02")).toBe("20260102");
  });
});

describe("blockRuleText", () => {
  it.each([
    ["RRULE:FREQ=WEEKLY;BYDAY=SA", "RRULE:FREQ=WEEKLY;BYDAY=SA"],
    ["  exdate:20260101T000000Z\nrrule:FREQ=DAILY ", "exdate:20260101T000000Z\nrrule:FREQ=DAILY"],
    ["X-ANYTHING:1", "X-ANYTHING:1"],
    ["weekdays", "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"],
    ["Weekdays", "RRULE:FREQ=DAILY"],
    ["monthly:last", "RRULE:FREQ=MONTHLY;BYMONTHDAY=-1"],
    ["monthly:5", "RRULE:FREQ=MONTHLY;BYMONTHDAY=5"],
    ["monthly:07", "RRULE:FREQ=MONTHLY;BYMONTHDAY=7"],
    ["monthly:28", "RRULE:FREQ=MONTHLY;BYMONTHDAY=28"],
    ["monthly:29", "RRULE:FREQ=MONTHLY;BYMONTHDAY=28,29;BYSETPOS=-1"],
    ["monthly:31", "RRULE:FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1"],
    ["monthly:0", "RRULE:FREQ=MONTHLY;BYMONTHDAY=0"],
    ["mon, fri", "RRULE:FREQ=WEEKLY;BYDAY=MO,FR"],
    ["sun,xyz,tue", "RRULE:FREQ=WEEKLY;BYDAY=SU,TU"],
    ["daily", "RRULE:FREQ=DAILY"],
    ["", "RRULE:FREQ=DAILY"],
  ])("%j → %j", (stored, rfc) => {
    expect(blockRuleText(stored)).toBe(rfc);
  });

  it("leaves out-of-range monthly shorthands unsupported", () => {
    expect(parseRecurrence(blockRuleText("monthly:0")).supported).toBe(false);
    expect(parseRecurrence(blockRuleText("monthly:45")).supported).toBe(false);
    expect(parseRecurrence(blockRuleText("monthly:31")).supported).toBe(true);
  });
});
