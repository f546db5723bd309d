import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { MAX_PERIODS, expandRuleDays, type RuleAnchor } from "./expand";
import type { ParsedRule } from "./rrule";
import { anchorAt, dayArb, ms, rule, ruleArb } from "../../tests/support/schedule";
import { dateOfDay, daysInMonth, keyOfDay, weekdayOfDay } from "./wall-time";

const ALL = [-1e15, 1e15] as const;

function keys(line: string, anchor: RuleAnchor, from: number = ALL[0], to: number = ALL[1]): string[] {
  return expandRuleDays(rule(line), anchor, from, to).map(keyOfDay);
}

describe("expandRuleDays", () => {
  it.each([
    ["COUNT from an anchor the rule does not produce", "FREQ=WEEKLY;BYDAY=MO,WE;COUNT=3", "2026-01-02T09:00", ["2026-01-02", "2026-01-05", "2026-01-07"]],
    ["INTERVAL", "FREQ=DAILY;INTERVAL=3;COUNT=4", "2026-02-26T09:00", ["2026-02-26", "2026-03-01", "2026-03-04", "2026-03-07"]],
    [
      "monthly on the 31st skips short months",
      "FREQ=MONTHLY;COUNT=7",
      "2026-01-31T09:00",
      ["2026-01-31", "2026-03-31", "2026-05-31", "2026-07-31", "2026-08-31", "2026-10-31", "2026-12-31"],
    ],
    [
      "monthly:31 shorthand takes the last day of short months",
      "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1;COUNT=5",
      "2028-01-31T09:00",
      ["2028-01-31", "2028-02-29", "2028-03-31", "2028-04-30", "2028-05-31"],
    ],
    ["last day of the month", "FREQ=MONTHLY;BYMONTHDAY=-1;COUNT=3", "2027-01-31T09:00", ["2027-01-31", "2027-02-28", "2027-03-31"]],
    ["last Sunday of October", "FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;COUNT=3", "2026-10-25T10:00", ["2026-10-25", "2027-10-31", "2028-10-29"]],
    ["second Tuesday", "FREQ=MONTHLY;BYDAY=2TU;COUNT=4", "2026-01-13T10:00", ["2026-01-13", "2026-02-10", "2026-03-10", "2026-04-14"]],
    ["BYSETPOS: last workday of the month", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=4", "2026-01-30T10:00", ["2026-01-30", "2026-02-27", "2026-03-31", "2026-04-30"]],
    ["BYSETPOS: first and last Monday", "FREQ=MONTHLY;BYDAY=MO;BYSETPOS=-1,1;COUNT=5", "2026-01-05T10:00", ["2026-01-05", "2026-01-26", "2026-02-02", "2026-02-23", "2026-03-02"]],
    ["WKST=MO", "FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=MO", "1997-08-05T09:00", ["1997-08-05", "1997-08-10", "1997-08-19", "1997-08-24"]],
    ["WKST=SU", "FREQ=WEEKLY;INTERVAL=2;COUNT=4;BYDAY=TU,SU;WKST=SU", "1997-08-05T09:00", ["1997-08-05", "1997-08-17", "1997-08-19", "1997-08-31"]],
    ["BYMONTH filters a monthly rule", "FREQ=MONTHLY;BYMONTH=1,7;COUNT=3", "2026-01-10T10:00", ["2026-01-10", "2026-07-10", "2027-01-10"]],
    ["BYDAY filters a daily rule", "FREQ=DAILY;BYDAY=MO,FR;COUNT=3", "2026-01-05T10:00", ["2026-01-05", "2026-01-09", "2026-01-12"]],
    ["BYMONTHDAY has no say in a weekly rule", "FREQ=WEEKLY;BYMONTHDAY=3;COUNT=2", "2026-01-05T10:00", ["2026-01-05", "2026-01-12"]],
    ["yearly on 29 February", "FREQ=YEARLY;COUNT=3", "2024-02-29T10:00", ["2024-02-29", "2028-02-29", "2032-02-29"]],
    ["yearly BYMONTHDAY runs through every month", "FREQ=YEARLY;BYMONTHDAY=31;COUNT=4", "2026-01-31T10:00", ["2026-01-31", "2026-03-31", "2026-05-31", "2026-07-31"]],
  ])("%s", (_name, line, start, expected) => {
    expect(keys(line, anchorAt(start, "UTC"))).toEqual(expected);
  });

  it("takes UNTIL inclusive to the second and never holds the first occurrence against it", () => {
    const at = (until: string) => keys("FREQ=DAILY", anchorAt("2026-01-01T09:00", "UTC", ms(until)));
    expect(at("2026-01-03T09:00:00Z")).toEqual(["2026-01-01", "2026-01-02", "2026-01-03"]);
    expect(at("2026-01-03T08:59:59Z")).toEqual(["2026-01-01", "2026-01-02"]);
    expect(at("2025-01-01T00:00:00Z")).toEqual(["2026-01-01"]);
  });

  it("limits by COUNT and UNTIL together", () => {
    const a = anchorAt("2026-01-01T09:00", "UTC", ms("2026-01-03T09:00:00Z"));
    expect(keys("FREQ=DAILY;COUNT=2", a)).toEqual(["2026-01-01", "2026-01-02"]);
    expect(keys("FREQ=DAILY;COUNT=9", a)).toEqual(["2026-01-01", "2026-01-02", "2026-01-03"]);
  });

  it("counts occurrences before the window toward COUNT", () => {
    const a = anchorAt("2026-01-01T09:00", "UTC");
    expect(keys("FREQ=DAILY;COUNT=5", a, ms("2026-01-04T00:00:00Z"), ms("2026-02-01T00:00:00Z"))).toEqual(["2026-01-04", "2026-01-05"]);
  });

  it("returns nothing when the first occurrence lies after the window", () => {
    expect(keys("FREQ=DAILY", anchorAt("2026-01-10T09:00", "UTC"), ms("2026-01-01T00:00:00Z"), ms("2026-01-09T00:00:00Z"))).toEqual([]);
  });

  it.each([
    ["FREQ=DAILY", ["2036-06-01", "2036-06-02", "2036-06-03"]],
    ["FREQ=WEEKLY;BYDAY=MO,TU", ["2036-06-02", "2036-06-03"]],
    ["FREQ=MONTHLY;BYMONTHDAY=2", ["2036-06-02"]],
    ["FREQ=YEARLY;BYMONTH=6;BYMONTHDAY=3", ["2036-06-03"]],
  ])("finds the days of a window ten years after the first occurrence: %s", (line, expected) => {
    const a = anchorAt("2026-01-01T09:00", "UTC");
    expect(keys(line, a, ms("2036-06-01T00:00:00Z"), ms("2036-06-03T23:59:59Z"))).toEqual(expected);
  });

  it("stops a rule that never produces after the period cap", () => {
    const a = anchorAt("2026-01-31T09:00", "UTC");
    let calls = 0;
    const counting: RuleAnchor = { ...a, startOf: (d) => (calls++, a.startOf(d)) };
    expect(keys("FREQ=MONTHLY;BYMONTH=2;BYMONTHDAY=31", counting)).toEqual(["2026-01-31"]);
    expect(keys("FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30", a)).toEqual(["2026-01-31"]);
    expect(calls).toBe(1);
    expect(MAX_PERIODS).toBe(50_000);
  });
});

// ---------------------------------------------------------------------------
// Properties

/** Whether a day (> d0) belongs to the rule, judged one day at a time without periods. */
function matchesDay(r: ParsedRule, d0: number, day: number): boolean {
  const a = dateOfDay(d0);
  const c = dateOfDay(day);
  const len = daysInMonth(c.y, c.m);
  const wd = weekdayOfDay(day);
  const mdOk = () => r.byMonthDay.some((v) => (v > 0 ? v : len + v + 1) === c.d);
  const bdOk = () =>
    r.byDay.some((b) => {
      if (b.wd !== wd) return false;
      if (b.n > 0) return Math.ceil(c.d / 7) === b.n;
      if (b.n < 0) return Math.floor((len - c.d) / 7) + 1 === -b.n;
      return true;
    });
  const inMonth = () => {
    const md = r.byMonthDay.length > 0;
    const bd = r.byDay.length > 0;
    if (md && bd) return mdOk() && bdOk();
    if (md) return mdOk();
    if (bd) return bdOk();
    return c.d === a.d;
  };
  if (r.byMonth.length > 0 && !r.byMonth.includes(c.m)) return false;
  switch (r.freq) {
    case "DAILY":
      return (day - d0) % r.interval === 0 && (r.byMonthDay.length === 0 || mdOk()) && (r.byDay.length === 0 || bdOk());
    case "WEEKLY": {
      const ws = (x: number) => x - ((weekdayOfDay(x) - r.wkst + 7) % 7);
      if (((ws(day) - ws(d0)) / 7) % r.interval !== 0) return false;
      return r.byDay.length === 0 ? wd === weekdayOfDay(d0) : r.byDay.some((b) => b.wd === wd);
    }
    case "MONTHLY":
      return (12 * (c.y - a.y) + c.m - a.m) % r.interval === 0 && inMonth();
    case "YEARLY":
      if ((c.y - a.y) % r.interval !== 0) return false;
      if (r.byMonth.length === 0 && r.byMonthDay.length === 0 && r.byDay.length === 0 && c.m !== a.m) return false;
      return inMonth();
  }
}

describe("expandRuleDays properties", () => {
  it("matches a day-by-day check of the rule (rules without BYSETPOS)", () => {
    fc.assert(
      fc.property(
        ruleArb.filter((l) => !l.includes("BYSETPOS")),
        dayArb,
        fc.integer({ min: 1, max: 2000 }),
        (line, d0, span) => {
          const r = rule(line);
          const a = anchorAt(keyOfDay(d0) + "T10:00", "UTC");
          const to = a.startOf(d0 + span);
          const expected = [d0];
          for (let d = d0 + 1; d <= d0 + span; d++) {
            if (r.count !== undefined && expected.length >= r.count) break;
            if (matchesDay(r, d0, d)) expected.push(d);
          }
          expect(expandRuleDays(r, a, ALL[0], to)).toEqual(expected);
        },
      ),
      { numRuns: 300 },
    );
    // A few seconds on a quiet machine; the suites run their files side by side.
  }, 30_000);
});
