import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { expandRuleDays } from "./expand";
import { anchorAt, iso, ms, rule, ruleArb, dayArb } from "../../tests/support/schedule";
import { DAY_MS, deviceZone, keyOfDay } from "./wall-time";

const device = deviceZone();

describe("a daily series at a wall time that a daylight-saving change skips or doubles", () => {
  // A series at 02:30 in Berlin and at 01:30 in New York, around both changes.
  it.each([
    [
      "Europe/Berlin",
      "2026-03-27T02:30",
      "2026-03-31T00:00:00Z",
      ["2026-03-27T01:30:00.000Z", "2026-03-28T01:30:00.000Z", "2026-03-29T01:30:00.000Z", "2026-03-30T00:30:00.000Z"],
      null,
    ],
    [
      "Europe/Berlin",
      "2026-10-23T02:30",
      "2026-10-27T00:00:00Z",
      ["2026-10-23T00:30:00.000Z", "2026-10-24T00:30:00.000Z", "2026-10-25T00:30:00.000Z", "2026-10-26T01:30:00.000Z"],
      null,
    ],
    [
      "America/New_York",
      "2026-10-30T01:30",
      "2026-11-03T00:00:00Z",
      ["2026-10-30T05:30:00.000Z", "2026-10-31T05:30:00.000Z", "2026-11-01T05:30:00.000Z", "2026-11-02T06:30:00.000Z"],
      null,
    ],
  ])("%s from %s", (zone, start, to, named, own) => {
    const a = anchorAt(start, zone);
    const starts = expandRuleDays(rule("FREQ=DAILY"), a, -1e15, ms(to)).map((d) => iso(a.startOf(d)));
    expect(starts).toEqual(zone === device && own ? own : named);
  });
});

describe("expandRuleDays windows", () => {
  it.each([[undefined], ["Europe/Berlin"], ["America/New_York"]])(
    "gives for any window what a full expansion cut to that window gives (zone %s)",
    (zone) => {
      fc.assert(
        fc.property(ruleArb, dayArb, fc.integer({ min: -400, max: 6000 }), fc.integer({ min: 0, max: 800 }), (line, d0, offset, len) => {
          const r = rule(line);
          const a = anchorAt(keyOfDay(d0) + "T02:30", zone);
          const from = (d0 + offset) * DAY_MS + 3_600_000;
          const to = from + len * DAY_MS;
          const full = expandRuleDays(r, a, a.startOf(d0), to).filter((d) => a.startOf(d) >= from);
          expect(expandRuleDays(r, a, from, to)).toEqual(full);
        }),
        { numRuns: 150 },
      );
      // A few seconds on a quiet machine; the zone suites run their files side by side.
    },
    30_000,
  );
});
