import { describe, expect, it } from "vitest";
import type { Block } from "@/types/records";
import { planOccurrenceDelete, planOccurrenceEdit, type OccurrencePatch } from "./plans";
import { expandBlocks, type OccurrenceRef, type OccurrenceScope } from "./series";
import { splitRule } from "./rule-edit";
import { applyPlan, idMaker, makeBlock } from "../../tests/support/schedule";
import { DAY_MS, dateOfDay, dayNumber, wallAt, wallToMs } from "./wall-time";

const NOW = "2026-06-01T12:00:00.000Z";
const HOUR = 3_600_000;

// Zones with the day their clocks go forward and a series time that falls
// into the skipped hour (Havana skips from midnight; Lord Howe skips half an
// hour). Each runs as a named zone and, under its own TZ, as the device's.
interface Gap {
  zone: string;
  gap: readonly [number, number, number];
  h: number;
  mi: number;
  /** The first clock time after the skipped one. */
  ends: readonly [number, number];
}

const GAPS: Gap[] = [
  { zone: "Europe/Berlin", gap: [2026, 3, 29], h: 2, mi: 30, ends: [3, 0] },
  { zone: "America/New_York", gap: [2026, 3, 8], h: 2, mi: 30, ends: [3, 0] },
  { zone: "America/Havana", gap: [2026, 3, 8], h: 0, mi: 30, ends: [1, 0] },
  { zone: "Australia/Lord_Howe", gap: [2026, 10, 4], h: 2, mi: 15, ends: [2, 30] },
];

const p2 = (n: number) => String(n).padStart(2, "0");

/** The instant of the series time on the day `offset` days from the gap day. */
function at(g: Gap, offset: number, h: number = g.h, mi: number = g.mi): number {
  const { y, m, d } = dateOfDay(dayNumber(g.gap[0], g.gap[1], g.gap[2]) + offset);
  return wallToMs({ y, m, d, h, mi, s: 0 }, g.zone);
}

const isoAt = (g: Gap, offset: number, h?: number, mi?: number) => new Date(at(g, offset, h, mi)).toISOString();

function series(g: Gap, offset: number, rule: string, fields: Partial<Block> = {}): Block {
  return makeBlock({
    id: "s",
    title: "S",
    isRecurring: true,
    timeZone: g.zone,
    recurrenceRule: rule,
    start: isoAt(g, offset),
    end: new Date(at(g, offset) + HOUR).toISOString(),
    ...fields,
  });
}

/** Occurrences from ten days before the gap day to twenty after, as "offset hh:mm title" in the zone. */
function view(g: Gap, blocks: readonly Block[]): string[] {
  const gapDay = dayNumber(g.gap[0], g.gap[1], g.gap[2]);
  return expandBlocks(blocks, at(g, -10, 0, 0), at(g, 20, 0, 0))
    .sort((a, b) => Date.parse(a.start) - Date.parse(b.start))
    .map((b) => {
      const w = wallAt(Date.parse(b.start), g.zone);
      const length = (Date.parse(b.end) - Date.parse(b.start)) / 60_000;
      return `${dayNumber(w.y, w.m, w.d) - gapDay} ${p2(w.h)}:${p2(w.mi)} ${b.title}${length === 60 ? "" : ` ${length}m`}`;
    });
}

/** What a series at the zone's time shows on the given day offsets: the skipped time reads one gap later. */
function expected(g: Gap, days: [number, string][]): string[] {
  return days.map(([offset, title]) => {
    const w = wallAt(at(g, offset), g.zone);
    return `${offset} ${p2(w.h)}:${p2(w.mi)} ${title}`;
  });
}

const range = (from: number, to: number, title: string): [number, string][] => Array.from({ length: to - from + 1 }, (_, i) => [from + i, title]);

function occurrence(blocks: readonly Block[], g: Gap, offset: number): OccurrenceRef {
  const start = at(g, offset);
  const row = expandBlocks(blocks, start - DAY_MS, start + DAY_MS).find((b) => Date.parse(b.start) === start);
  if (!row) throw new Error(`no occurrence on day ${offset}`);
  return { seriesId: row.seriesId ?? row.id, originalStart: row.originalStart!, start: row.start, end: row.end };
}

function edit(blocks: Block[], ref: OccurrenceRef, scope: OccurrenceScope, patch: OccurrencePatch): Block[] {
  return applyPlan(blocks, planOccurrenceEdit(blocks, ref, scope, patch, NOW, idMaker()));
}

function remove(blocks: Block[], ref: OccurrenceRef, scope: OccurrenceScope): Block[] {
  return applyPlan(blocks, planOccurrenceDelete(blocks, ref, scope, NOW));
}

/** The occurrence moved by whole days, dropped at its time of day on the new date (as the grid converts a drop). */
const byDays = (g: Gap, ref: OccurrenceRef, offset: number, days: number): OccurrencePatch => ({
  start: isoAt(g, offset + days),
  end: new Date(at(g, offset + days) + (Date.parse(ref.end) - Date.parse(ref.start))).toISOString(),
});

// Each case starts from a daily (or weekly on the gap's weekday) series at the
// zone's skipped time and lists what the days around the gap show after the
// edits: only the occurrence on the gap day reads at the later clock time.
const CASES: [string, (g: Gap) => Block[], (g: Gap) => [number, string][]][] = [
  [
    "a title-only edit of this and following on the gap day",
    (g) => {
      const blocks = [series(g, -3, "RRULE:FREQ=DAILY;COUNT=8")];
      return edit(blocks, occurrence(blocks, g, 0), "following", { title: "X" });
    },
    () => [...range(-3, -1, "S"), ...range(0, 4, "X")],
  ],
  [
    "a whole-series move that puts the first occurrence on the gap day",
    (g) => {
      const blocks = [series(g, -1, "RRULE:FREQ=DAILY;COUNT=5")];
      const ref = occurrence(blocks, g, -1);
      return edit(blocks, ref, "all", byDays(g, ref, -1, 1));
    },
    () => range(0, 4, "S"),
  ],
  [
    "a whole-series move from the occurrence on the gap day",
    (g) => {
      const blocks = [series(g, -2, "RRULE:FREQ=DAILY;COUNT=5")];
      const ref = occurrence(blocks, g, 0);
      return edit(blocks, ref, "all", byDays(g, ref, 0, 2));
    },
    () => range(0, 4, "S"),
  ],
  [
    "an occurrence deleted on the gap day, then the series moved a day",
    (g) => {
      let blocks = [series(g, -3, "RRULE:FREQ=DAILY;COUNT=6")];
      blocks = remove(blocks, occurrence(blocks, g, 0), "this");
      const ref = occurrence(blocks, g, -3);
      return edit(blocks, ref, "all", byDays(g, ref, -3, 1));
    },
    () => [...range(-2, 0, "S"), ...range(2, 3, "S")],
  ],
  [
    "an occurrence stored on the gap day, then the series moved a day",
    (g) => {
      let blocks = [series(g, -3, "RRULE:FREQ=DAILY;COUNT=6")];
      blocks = edit(blocks, occurrence(blocks, g, 0), "this", { title: "O" });
      const ref = occurrence(blocks, g, -3);
      return edit(blocks, ref, "all", byDays(g, ref, -3, 1));
    },
    () => [...range(-2, -1, "S"), [0, "S"], [0, "O"], ...range(2, 3, "S")],
  ],
  [
    "one occurrence dragged onto the gap day with scope all",
    (g) => {
      const weekday = (dayNumber(g.gap[0], g.gap[1], g.gap[2]) + 3) % 7; // 0 Monday
      const before = ["MO", "TU", "WE", "TH", "FR", "SA", "SU"][(weekday + 6) % 7];
      const blocks = [series(g, -8, `RRULE:FREQ=WEEKLY;BYDAY=${before};COUNT=4`)];
      const ref = occurrence(blocks, g, -1);
      return edit(blocks, ref, "all", byDays(g, ref, -1, 1));
    },
    () => [
      [-7, "S"],
      [0, "S"],
      [7, "S"],
      [14, "S"],
    ],
  ],
  [
    "this and following moved a day from the day before the gap",
    (g) => {
      const blocks = [series(g, -3, "RRULE:FREQ=DAILY;COUNT=7")];
      const ref = occurrence(blocks, g, -1);
      return edit(blocks, ref, "following", { ...byDays(g, ref, -1, 1), title: "X" });
    },
    () => [...range(-3, -2, "S"), ...range(0, 4, "X")],
  ],
];

describe.each(GAPS)("series edits around the gap in $zone", (g) => {
  it.each(CASES)("%s", (_name, run, days) => {
    // The same case as a named zone and, where TZ is that zone, as the device's zone.
    expect(view(g, run(g))).toEqual(expected(g, days(g)));
  });

  it("moves an end that lands in the gap without letting the next occurrence in", () => {
    // A series at the first clock time after the gap, cut the day before the
    // gap day: its UNTIL, a second before that time, moved a day lies in the gap.
    const late = { ...g, h: g.ends[0], mi: g.ends[1] };
    let blocks = [series(late, -3, "RRULE:FREQ=DAILY;COUNT=6")];
    blocks = edit(blocks, occurrence(blocks, late, -1), "following", { title: "X" });
    const ref = occurrence(blocks, late, -3);
    blocks = edit(blocks, ref, "all", byDays(late, ref, -3, 1));
    expect(view(late, blocks)).toEqual(
      expected(late, [
        [-2, "S"],
        [-1, "S"],
        [-1, "X"],
        [0, "X"],
        [1, "X"],
        [2, "X"],
      ]),
    );
  });
});

describe.each(GAPS)("a series that starts in the gap in $zone", (g) => {
  const wallLine = () => {
    const { y, m, d } = dateOfDay(dayNumber(g.gap[0], g.gap[1], g.gap[2]));
    return `X-MORVANITH-DTSTART:${y}${p2(m)}${p2(d)}T${p2(g.h)}${p2(g.mi)}00`;
  };

  it("keeps the skipped time of day named by its start line, and its cut keeps the line", () => {
    const s = series(g, 0, `RRULE:FREQ=DAILY;COUNT=4\n${wallLine()}`);
    expect(view(g, [s])).toEqual(expected(g, range(0, 3, "S")));
    expect(splitRule(s, isoAt(g, 2)).before.split("\n")).toContain(wallLine());
    expect(splitRule(s, isoAt(g, 2)).after).not.toContain("X-MORVANITH-DTSTART");
  });

  it("ignores a start line that no longer lands on the start", () => {
    // The start was moved by something that did not rewrite the rule.
    const s = series(g, 0, `RRULE:FREQ=DAILY;COUNT=3\n${wallLine()}`, { start: isoAt(g, 1), end: new Date(at(g, 1) + HOUR).toISOString() });
    expect(view(g, [s])).toEqual(expected(g, range(1, 3, "S")));
  });
});

// ---------------------------------------------------------------------------
// Edits that must keep the set of occurrences

describe("edits that keep the set of occurrences", () => {
  const utc = (d: number, h = 9) => `2026-03-${p2(d)}T${p2(h)}:00:00.000Z`;
  const daily = (rule: string) => makeBlock({ id: "s", title: "S", isRecurring: true, timeZone: "UTC", recurrenceRule: rule, start: utc(2), end: utc(2, 10) });
  const shown = (blocks: readonly Block[]) =>
    expandBlocks(blocks, 0, 4e12)
      .map((b) => `${b.start.slice(8, 13)} ${b.title}`)
      .sort();
  const ref = (d: number, h = 9): OccurrenceRef => ({ seriesId: "s", originalStart: utc(d), start: utc(d, h), end: utc(d, h + 1) });

  it.each<[string, string, OccurrenceScope, number, OccurrencePatch, string[]]>([
    // The UNTIL ends the series before the COUNT would.
    [
      "a split with COUNT and UNTIL",
      "RRULE:FREQ=DAILY;COUNT=10;UNTIL=20260307T090000Z",
      "following",
      4,
      { title: "X" },
      ["02T09 S", "03T09 S", "04T09 X", "05T09 X", "06T09 X", "07T09 X"],
    ],
    // The COUNT ends it first.
    ["a split with COUNT before UNTIL", "RRULE:FREQ=DAILY;COUNT=4;UNTIL=20260310T090000Z", "following", 4, { title: "X" }, ["02T09 S", "03T09 S", "04T09 X", "05T09 X"]],
    [
      "a moved split with COUNT and UNTIL",
      "RRULE:FREQ=DAILY;COUNT=10;UNTIL=20260307T090000Z",
      "following",
      4,
      { start: utc(4, 11), end: utc(4, 12) },
      ["02T09 S", "03T09 S", "04T11 S", "05T11 S", "06T11 S", "07T11 S"],
    ],
    [
      "a whole series moved later with a timed UNTIL",
      "RRULE:FREQ=DAILY;UNTIL=20260306T090000Z",
      "all",
      3,
      { start: utc(3, 11), end: utc(3, 12) },
      ["02T11 S", "03T11 S", "04T11 S", "05T11 S", "06T11 S"],
    ],
    [
      "a whole series moved a day later with a timed UNTIL",
      "RRULE:FREQ=DAILY;UNTIL=20260306T090000Z",
      "all",
      3,
      { start: utc(4), end: utc(4, 10) },
      ["03T09 S", "04T09 S", "05T09 S", "06T09 S", "07T09 S"],
    ],
    [
      "a whole series moved later with a floating UNTIL",
      "RRULE:FREQ=DAILY;UNTIL=20260306T090000",
      "all",
      3,
      { start: utc(3, 10), end: utc(3, 11) },
      ["02T10 S", "03T10 S", "04T10 S", "05T10 S", "06T10 S"],
    ],
    [
      "a whole series moved a day later with a date UNTIL",
      "RRULE:FREQ=DAILY;UNTIL=20260306",
      "all",
      3,
      { start: utc(4), end: utc(4, 10) },
      ["03T09 S", "04T09 S", "05T09 S", "06T09 S", "07T09 S"],
    ],
    // Not whole days: the date's last second, moved, becomes a UTC time.
    [
      "a series moved past midnight with a date UNTIL",
      "RRULE:FREQ=DAILY;UNTIL=20260306",
      "all",
      3,
      { start: utc(4, 1), end: utc(4, 2) },
      ["03T01 S", "04T01 S", "05T01 S", "06T01 S", "07T01 S"],
    ],
  ])("%s", (_name, rule, scope, day, patch, after) => {
    const blocks = [daily(rule)];
    const before = shown(blocks);
    const edited = applyPlan(blocks, planOccurrenceEdit(blocks, ref(day), scope, patch, NOW, idMaker()));
    expect(shown(edited)).toEqual(after);
    expect(after).toHaveLength(before.length);
  });
});
