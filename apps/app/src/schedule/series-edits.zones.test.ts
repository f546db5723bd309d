import fc from "fast-check";
import { describe, expect, it } from "vitest";
import type { Block } from "@/types/records";
import { planOccurrenceDelete, planOccurrenceEdit, type OccurrencePatch } from "./plans";
import { formatDate, formatUtc } from "./rrule";
import { expandBlocks, type OccurrenceRef, type OccurrenceScope } from "./series";
import { applyPlan, idMaker, makeBlock } from "../../tests/support/schedule";
import { DAY_MS, dateOfDay, dayNumber, keyOfDay, wallAt, wallToMs, type WallTime } from "./wall-time";

// Random edits of one series around a daylight-saving change, checked
// against a model of what each edit means: every occurrence of a series
// keeps the series' wall-clock time of day (resolved in the zone, so only an
// occurrence that falls into a gap reads later), stored occurrences keep
// their own times, and moves and splits keep the set of occurrences.

const NOW = "2026-06-01T12:00:00.000Z";
const MINUTE = 60_000;
/** Runs per zone, each a new series and one to three edits (about 1,500 edits per zone). */
const RUNS = 800;

// Each zone with the day its clocks go forward, the day they go back, and the
// hour the change happens at (series times are drawn around it).
const ZONES = [
  { zone: "Europe/Berlin", forward: [2026, 3, 29], back: [2026, 10, 25], hour: 2 },
  { zone: "America/New_York", forward: [2026, 3, 8], back: [2026, 11, 1], hour: 2 },
  { zone: "America/Havana", forward: [2026, 3, 8], back: [2026, 11, 1], hour: 0 },
  { zone: "Australia/Lord_Howe", forward: [2026, 10, 4], back: [2026, 4, 5], hour: 2 },
] as const;

type Zone = (typeof ZONES)[number];

const sameWall = (a: WallTime, b: WallTime) => a.y === b.y && a.m === b.m && a.d === b.d && a.h === b.h && a.mi === b.mi && a.s === b.s;

/** Calendar arithmetic on wall times, independent of any zone. */
function plus(w: WallTime, ms: number): WallTime {
  const t = Date.UTC(w.y, w.m - 1, w.d, w.h, w.mi, w.s) + ms;
  const d = new Date(t);
  return { y: d.getUTCFullYear(), m: d.getUTCMonth() + 1, d: d.getUTCDate(), h: d.getUTCHours(), mi: d.getUTCMinutes(), s: d.getUTCSeconds() };
}

const wallMs = (w: WallTime) => Date.UTC(w.y, w.m - 1, w.d, w.h, w.mi, w.s);
const iso = (t: number) => new Date(t).toISOString();

// ---------------------------------------------------------------------------
// The model

interface Entry {
  series: string;
  /** The wall time the series generates this occurrence at. */
  nominal: WallTime;
  excluded: boolean;
  stored?: { start: number; end: number; title: string | null };
}

interface SeriesModel {
  id: string;
  title: string | null;
  length: number;
  first: WallTime;
}

interface Model {
  zone: string;
  series: Map<string, SeriesModel>;
  entries: Entry[];
}

const keyOf = (m: Model, e: Entry) => wallToMs(e.nominal, m.zone);

function expectedRows(m: Model, from: number, to: number): string[] {
  const out: string[] = [];
  for (const e of m.entries) {
    if (e.excluded) continue;
    const key = keyOf(m, e);
    const s = m.series.get(e.series)!;
    const start = e.stored ? e.stored.start : key;
    const end = e.stored ? e.stored.end : key + s.length;
    const title = e.stored ? e.stored.title : s.title;
    if (start < to && end > from) out.push(`${e.series}|${iso(key)}|${iso(start)}|${iso(end)}|${title}`);
  }
  return out.sort();
}

function engineRows(blocks: readonly Block[], from: number, to: number): string[] {
  return expandBlocks(blocks, from, to)
    .filter((b) => Date.parse(b.start) < to && Date.parse(b.end) > from)
    .map((b) => `${b.isRecurring ? b.id : b.seriesId}|${b.originalStart}|${b.start}|${b.end}|${b.title}`)
    .sort();
}

// ---------------------------------------------------------------------------
// Generators

const RULES = [
  "RRULE:FREQ=DAILY",
  "RRULE:FREQ=DAILY;COUNT=9",
  "RRULE:FREQ=DAILY;INTERVAL=2",
  "RRULE:FREQ=WEEKLY",
  "RRULE:FREQ=WEEKLY;BYDAY=<start>,SU;COUNT=6",
  "RRULE:FREQ=DAILY;UNTIL=<at 8>",
  "RRULE:FREQ=DAILY;COUNT=12;UNTIL=<at 6>",
  "RRULE:FREQ=DAILY;UNTIL=<date 7>",
];

const seriesArb = fc.record({
  rule: fc.constantFrom(...RULES),
  // Mostly the forward change, at a time in the hour it skips.
  change: fc.constantFrom("forward", "forward", "forward", "back"),
  day: fc.integer({ min: -12, max: 2 }),
  hour: fc.constantFrom(0, 0, 0, -1, 1, 2),
  minute: fc.constantFrom(0, 15, 30, 45),
  length: fc.constantFrom(30, 60, 90),
});

const editArb = fc.record({
  op: fc.constantFrom("edit", "edit", "edit", "delete"),
  scope: fc.constantFrom<OccurrenceScope>("this", "following", "all"),
  pick: fc.nat(),
  days: fc.integer({ min: -2, max: 2 }),
  minutes: fc.constantFrom(0, 0, 0, 30, -30, 60, -90),
  lengthChange: fc.constantFrom(0, 0, 30, -15),
  title: fc.option(fc.constantFrom("A", "B", "C"), { nil: undefined }),
});

type Edit = typeof editArb extends fc.Arbitrary<infer T> ? T : never;
type Shape = typeof seriesArb extends fc.Arbitrary<infer T> ? T : never;

const WD = ["MO", "TU", "WE", "TH", "FR", "SA", "SU"];

function makeSeries(z: Zone, s: Shape): { master: Block; first: WallTime } {
  const [y, m, d] = s.change === "forward" ? z.forward : z.back;
  const day = dayNumber(y, m, d) + s.day;
  let first: WallTime = { ...dateOfDay(day), h: (z.hour + s.hour + 24) % 24, mi: s.minute, s: 0 };
  // A series created inside a gap is another matter: start the day before.
  if (!sameWall(wallAt(wallToMs(first, z.zone), z.zone), first)) first = plus(first, -DAY_MS);
  const start = wallToMs(first, z.zone);
  const firstDay = dayNumber(first.y, first.m, first.d);
  const rule = s.rule
    .replace("<start>", WD[(firstDay + 3) % 7])
    .replace(/<at (\d+)>/, (_, n) => formatUtc(wallToMs(plus(first, Number(n) * DAY_MS), z.zone)))
    .replace(/<date (\d+)>/, (_, n) => formatDate(keyOfDay(firstDay + Number(n))));
  const master = makeBlock({
    id: "s",
    title: "S",
    isRecurring: true,
    timeZone: z.zone,
    recurrenceRule: rule,
    start: iso(start),
    end: iso(start + s.length * MINUTE),
  });
  return { master, first };
}

// ---------------------------------------------------------------------------
// One edit, on the blocks and on the model

function applyEdit(blocks: Block[], model: Model, e: Edit, from: number, to: number, newId: () => string): Block[] {
  const zone = model.zone;
  const rows = expandBlocks(blocks, from, to)
    .filter((b) => Date.parse(b.start) >= from && Date.parse(b.start) < to)
    .filter((b) => e.scope === "this" || b.isRecurring)
    .sort((a, b) => a.start.localeCompare(b.start) || a.id.localeCompare(b.id));
  if (rows.length === 0) return blocks;
  const row = rows[e.pick % rows.length];
  const seriesId = row.isRecurring ? row.id : row.seriesId!;
  const entry = model.entries.find((x) => x.series === seriesId && !x.excluded && iso(keyOf(model, x)) === row.originalStart)!;
  expect(entry, `model entry of ${row.originalStart}`).toBeDefined();
  const series = model.series.get(seriesId)!;
  const ref: OccurrenceRef = { seriesId, originalStart: row.originalStart!, start: row.start, end: row.end };
  const cut = keyOf(model, entry);
  const isFirst = sameWall(entry.nominal, series.first);
  const inSeries = (x: Entry) => x.series === seriesId;
  const scope = e.scope === "following" && isFirst ? "all" : e.scope;

  if (e.op === "delete") {
    const plan = planOccurrenceDelete(blocks, ref, e.scope, NOW);
    for (const x of model.entries) {
      if (scope === "this" ? x === entry : inSeries(x) && (scope === "all" || keyOf(model, x) >= cut)) {
        x.excluded = true;
        x.stored = undefined;
      }
    }
    return applyPlan(blocks, plan);
  }

  // Where the occurrence is dropped: its wall time moved by whole days and
  // minutes, converted as the grid converts a drop. A stored occurrence
  // moves from its own clock time.
  const fromWall = entry.stored ? wallAt(entry.stored.start, zone) : entry.nominal;
  let minutes = e.minutes;
  let target = plus(fromWall, e.days * DAY_MS + minutes * MINUTE);
  // A drop that reads two ways (it lies in a gap, or the occurrence's own
  // time of day on that date lands on the same instant) has no single
  // meaning for the rest of the series: such drops move by whole days.
  if (minutes !== 0) {
    const t = wallToMs(target, zone);
    const own = wallToMs({ ...target, h: fromWall.h, mi: fromWall.mi, s: fromWall.s }, zone);
    if (!sameWall(wallAt(t, zone), target) || own === t) {
      minutes = 0;
      target = plus(fromWall, e.days * DAY_MS);
    }
  }
  const refLength = Date.parse(row.end) - Date.parse(row.start);
  const length = Math.max(15 * MINUTE, refLength + e.lengthChange * MINUTE);
  const moved = e.days !== 0 || minutes !== 0;
  const patch: OccurrencePatch = {};
  if (e.title !== undefined) patch.title = e.title;
  if (moved || length !== refLength) {
    const start = moved ? wallToMs(target, zone) : Date.parse(row.start);
    patch.start = iso(start);
    patch.end = iso(start + length);
  }
  const plan = planOccurrenceEdit(blocks, ref, e.scope, patch, NOW, newId);
  const after = applyPlan(blocks, plan);
  const start = patch.start ? Date.parse(patch.start) : Date.parse(row.start);
  const end = patch.end ? Date.parse(patch.end) : Date.parse(row.end);

  if (scope === "this") {
    entry.stored = { start, end, title: e.title ?? entry.stored?.title ?? series.title };
    return after;
  }
  const shift = moved ? wallMs(target) - wallMs(fromWall) : 0;
  if (scope === "following") {
    const id = plan.insert[0].id;
    model.series.set(id, { id, title: e.title ?? series.title, length, first: plus(entry.nominal, shift) });
    for (const x of model.entries) {
      if (!inSeries(x) || keyOf(model, x) < cut) continue;
      x.series = id;
      x.nominal = plus(x.nominal, shift);
      x.stored = undefined;
    }
    return after;
  }
  if (e.title !== undefined) series.title = e.title;
  series.length = length;
  series.first = plus(series.first, shift);
  for (const x of model.entries) if (inSeries(x)) x.nominal = plus(x.nominal, shift);
  return after;
}

describe.each(ZONES)("random series edits in $zone", (z) => {
  it(`keeps every series' time of day and its occurrences over ${RUNS} runs`, () => {
    fc.assert(
      fc.property(seriesArb, fc.array(editArb, { minLength: 1, maxLength: 3 }), (shape, edits) => {
        const { master, first } = makeSeries(z, shape);
        const center = Date.parse(master.start);
        // The model holds every occurrence of a wide window; rows are compared
        // on a narrower one that moves of a few days cannot reach past.
        const wideFrom = center - 40 * DAY_MS;
        const wideTo = center + 60 * DAY_MS;
        const from = center - 20 * DAY_MS;
        const to = center + 40 * DAY_MS;
        const model: Model = {
          zone: z.zone,
          series: new Map([["s", { id: "s", title: "S", length: Date.parse(master.end) - center, first }]]),
          entries: [],
        };
        for (const b of expandBlocks([master], wideFrom, wideTo)) {
          const w = wallAt(Date.parse(b.start), z.zone);
          const nominal = { y: w.y, m: w.m, d: w.d, h: first.h, mi: first.mi, s: 0 };
          expect(iso(wallToMs(nominal, z.zone)), "a new series at its time of day").toBe(b.start);
          model.entries.push({ series: "s", nominal, excluded: false });
        }
        let blocks = [master];
        const newId = idMaker();
        for (const e of edits) {
          blocks = applyEdit(blocks, model, e, from, to, newId);
          expect(engineRows(blocks, from, to)).toEqual(expectedRows(model, from, to));
        }
      }),
      { numRuns: RUNS },
    );
  }, 60_000);
});
