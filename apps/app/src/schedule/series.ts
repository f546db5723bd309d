// Repeating blocks as rows: a series master carries the rule, override rows
// replace single occurrences, and a list of blocks expands into the
// occurrences of a time window.

import type { Block } from "@/types/records";
import { eachRuleDay, type RuleAnchor } from "./expand";
import { blockRuleText, dateValueKey, dateValueMs, parseDateValue, parseRecurrence, type DateValue, type ParsedRecurrence } from "./rrule";
import { DAY_MS, dayClock, dayNumber, isoOfMs, keyOfDay, wallAt, wallToMs, type WallTime } from "./wall-time";

export type OccurrenceScope = "this" | "following" | "all";

export interface SeriesFrame extends RuleAnchor {
  rec: ParsedRecurrence;
  allDay: boolean;
  /** "UTC" for an all-day series, else the master's zone (absent: the device's). */
  tz: string | undefined;
  startMs: number;
  endMs: number;
  /** The first occurrence's wall-clock start in `tz`; its time of day is every occurrence's. */
  startWall: WallTime;
}

export interface SeriesOccurrence {
  start: string;
  end: string;
  originalStart: string;
}

/** What the screens pass for one occurrence of a series. */
export interface OccurrenceRef {
  seriesId: string;
  originalStart: string;
  start: string;
  end: string;
}

const DAY_KEY = /^\d{4}-\d{2}-\d{2}$/;

export function isDayKey(key: string): boolean {
  return DAY_KEY.test(key);
}

/** UTC date "YYYY-MM-DD" of an instant. */
export function allDayKey(instant: string | number): string {
  const t = typeof instant === "number" ? instant : Date.parse(instant);
  return Number.isFinite(t) ? keyOfDay(Math.floor(t / DAY_MS)) : "";
}

export function allDayIso(dayKey: string): string {
  return `${dayKey}T00:00:00.000Z`;
}

/** First and last day (inclusive) of an all-day block; its end is exclusive. */
export function allDaySpan(block: Pick<Block, "start" | "end">): { first: string; last: string } {
  const first = allDayKey(block.start);
  const last = allDayKey(Date.parse(block.end) - DAY_MS);
  return { first, last: last && last >= first ? last : first };
}

/** Instant of an occurrence key: UTC midnight of a day key, else the parsed instant. */
export function occurrenceKeyMs(key: string): number {
  return Date.parse(isDayKey(key) ? allDayIso(key) : key);
}

const iso = isoOfMs;

function hasRule(block: Block): boolean {
  return !!block.recurrenceRule && block.recurrenceRule.trim() !== "";
}

export function seriesZone(master: Pick<Block, "allDay" | "timeZone">): string | undefined {
  return master.allDay ? "UTC" : (master.timeZone ?? undefined);
}

/** The occurrence key of the series' own first occurrence. */
export function masterKey(master: Block): string {
  const t = Date.parse(master.start);
  if (!Number.isFinite(t)) return master.start;
  return master.allDay ? allDayKey(t) : iso(t);
}

// Schedules hold few distinct rule texts and expand them on every view
// change; parsed recurrences are shared (and must not be changed).
const parsedRules = new Map<string, ParsedRecurrence>();

function parsedRule(stored: string): ParsedRecurrence {
  let rec = parsedRules.get(stored);
  if (!rec) {
    if (parsedRules.size >= 1000) parsedRules.clear();
    rec = parseRecurrence(blockRuleText(stored));
    parsedRules.set(stored, rec);
  }
  return rec;
}

export function seriesFrame(master: Block): SeriesFrame | null {
  if (!master.isRecurring || !hasRule(master)) return null;
  const startMs = Date.parse(master.start);
  const endMs = Date.parse(master.end);
  if (!Number.isFinite(startMs) || !Number.isFinite(endMs)) return null;
  const allDay = !!master.allDay;
  const tz = seriesZone(master);
  const rec = parsedRule(master.recurrenceRule!);
  const sw = startWall(rec, startMs, allDay, tz);
  const startOf = dayClock(sw.h, sw.mi, sw.s, tz);
  let untilMs: number | undefined;
  const until = rec.rrule?.until ? parseDateValue(rec.rrule.until) : null;
  if (until) {
    if (until.time) untilMs = dateValueMs(until, tz);
    else if (allDay) untilMs = wallToMs({ y: until.y, m: until.m, d: until.d, h: 0, mi: 0, s: 0 }, tz);
    else untilMs = wallToMs({ y: until.y, m: until.m, d: until.d, h: 23, mi: 59, s: 59 }, tz);
  }
  // A timed series' first occurrence is its own start, even in the second
  // pass of a doubled hour, where the wall-clock rule would give the first.
  const firstMs = allDay ? undefined : startMs;
  return { rec, allDay, tz, startMs, endMs, startWall: sw, dtDay: dayNumber(sw.y, sw.m, sw.d), startOf, untilMs, firstMs };
}

/**
 * The wall time a series starts at: its start read in its zone, unless the
 * rule names a skipped wall time that lands on exactly that start (a series
 * moved or cut so that it begins inside a daylight-saving gap). A line that
 * no longer lands on the start (the start was changed elsewhere, or the
 * device's zone is another one now) is ignored.
 */
function startWall(rec: ParsedRecurrence, startMs: number, allDay: boolean, tz: string | undefined): WallTime {
  const ws = rec.wallStart;
  if (ws?.time && !allDay) {
    const w = { y: ws.y, m: ws.m, d: ws.d, h: ws.time.h, mi: ws.time.mi, s: ws.time.s };
    if (wallToMs(w, tz) === Math.floor(startMs / 1000) * 1000) return w;
  }
  return wallAt(startMs, tz);
}

interface Candidate {
  day: number;
  start: number;
}

function valueCandidate(v: DateValue, frame: SeriesFrame): Candidate {
  if (v.time && !frame.allDay) {
    const start = dateValueMs(v, frame.tz);
    const w = wallAt(start, frame.tz);
    return { day: dayNumber(w.y, w.m, w.d), start };
  }
  const day = dayNumber(v.y, v.m, v.d);
  return { day, start: frame.startOf(day) };
}

/**
 * Occurrences of a series that overlap [fromMs, toMs); null when the master
 * has no frame, or an unsupported rule without an instance list.
 */
export function seriesOccurrences(master: Block, fromMs: number, toMs: number, skipKeys?: Iterable<string>): SeriesOccurrence[] | null {
  const out: SeriesOccurrence[] = [];
  const ok = eachOccurrence(master, fromMs, toMs, skipKeys, (start, end, originalStart) => {
    out.push({ start, end, originalStart });
  });
  return ok ? out : null;
}

type Emit = (start: string, end: string, key: string) => void;

/**
 * Occurrence keys to skip, tested by number. A generated key is the text of
 * its start instant (timed) or of its day (all-day), so a key that reads back
 * as exactly such a text is kept as that instant or day number; any other
 * text is compared as text.
 */
class SkipKeys {
  private readonly instants = new Set<number>();
  private readonly days = new Set<number>();
  private readonly texts = new Set<string>();

  add(key: string): void {
    // Date.parse reads a date-only text as its UTC midnight.
    const t = Date.parse(key);
    if (Number.isFinite(t) && iso(t) === key) this.instants.add(t);
    else if (Number.isInteger(t / DAY_MS) && keyOfDay(t / DAY_MS) === key) this.days.add(t / DAY_MS);
    else this.texts.add(key);
  }

  /** Whether the occurrence on a day (and, for a timed series, at a start) is skipped. */
  has(day: number, start: number | null): boolean {
    if (this.days.size > 0 && this.days.has(day)) return true;
    if (start !== null && this.instants.size > 0 && this.instants.has(start)) return true;
    return this.texts.size > 0 && (this.texts.has(keyOfDay(day)) || (start !== null && this.texts.has(iso(start))));
  }
}

/** Hands each occurrence to `emit`, in order; false when the master is not expandable. */
function eachOccurrence(master: Block, fromMs: number, toMs: number, skipKeys: Iterable<string> | undefined, emit: Emit, knownFrame?: SeriesFrame | null): boolean {
  const frame = knownFrame === undefined ? seriesFrame(master) : knownFrame;
  if (!frame) return false;
  const { rec, allDay, tz } = frame;
  if (!rec.supported && !rec.instances) return false;
  const ew = wallAt(frame.endMs, tz);
  const span = Math.max(1, dayNumber(ew.y, ew.m, ew.d) - frame.dtDay);
  const duration = Math.max(0, frame.endMs - frame.startMs);
  const lookBack = allDay ? (span + 1) * DAY_MS : duration;

  const skip = new SkipKeys();
  if (skipKeys) for (const k of skipKeys) skip.add(k);
  for (const v of rec.exdates) skip.add(v.time && !allDay ? iso(dateValueMs(v, tz)) : dateValueKey(v));
  // The texts of an occurrence, built only for those that are kept.
  const visit = (day: number, start: number) => {
    const end = allDay ? frame.startOf(day + span) : start + duration;
    if (start < toMs && end > fromMs) {
      const startText = iso(start);
      emit(startText, iso(end), allDay ? keyOfDay(day) : startText);
    }
  };

  if (rec.supported && rec.rrule && rec.rdates.length === 0) {
    // Rule days come ascending and distinct, so their keys need no sorting or
    // de-duplication: the common case, kept free of intermediate objects.
    eachRuleDay(rec.rrule, frame, fromMs - lookBack, toMs, (day, start) => {
      if (!skip.has(day, allDay ? null : start)) visit(day, start);
    });
    return true;
  }

  const candidates: Candidate[] = [];
  if (rec.supported) {
    if (rec.rrule) {
      eachRuleDay(rec.rrule, frame, fromMs - lookBack, toMs, (day, start) => candidates.push({ day, start }));
    } else {
      candidates.push({ day: frame.dtDay, start: frame.startMs });
    }
    for (const v of rec.rdates) candidates.push(valueCandidate(v, frame));
  } else {
    for (const v of rec.instances!.values) candidates.push(valueCandidate(v, frame));
  }

  // Array.prototype.sort is stable: rule days stay ahead of RDATE values at equal instants.
  candidates.sort((a, b) => a.start - b.start);
  // A key is its day (all-day) or its start instant (timed): the same test by number.
  const produced = new Set<number>();
  for (const c of candidates) {
    const key = allDay ? c.day : c.start;
    if (produced.has(key) || skip.has(c.day, allDay ? null : c.start)) continue;
    produced.add(key);
    visit(c.day, c.start);
  }
  return true;
}

/** A series master with a rule, or a row whose series is in the list. */
export function isSeriesRow(block: Block, blocks: readonly Block[]): boolean {
  if (block.isRecurring) return hasRule(block);
  return !!block.seriesId && blocks.some((b) => b.id === block.seriesId);
}

export function isExpandableSeries(block: Block): boolean {
  return block.isRecurring && hasRule(block) && parseRecurrence(blockRuleText(block.recurrenceRule)).supported;
}

/**
 * Every series replaced by its occurrences in the window (each keeping the
 * master's fields and id), minus the occurrences an override row replaces;
 * overrides of a vanished series become plain blocks; everything else is
 * returned as it is, in input order.
 */
export function expandBlocks(blocks: readonly Block[], fromMs: number, toMs: number, cache?: ExpansionCache): Block[] {
  const recurring = new Set<string>();
  const overrideKeys = new Map<string, string[]>();
  for (const b of blocks) {
    if (b.isRecurring) recurring.add(b.id);
    if (b.seriesId && b.originalStart) {
      const list = overrideKeys.get(b.seriesId);
      if (list) list.push(b.originalStart);
      else overrideKeys.set(b.seriesId, [b.originalStart]);
    }
  }
  const out: Block[] = [];
  for (const b of blocks) {
    if (b.seriesId && !recurring.has(b.seriesId)) {
      out.push({ ...b, seriesId: null, originalStart: null });
    } else if (b.isRecurring) {
      if (cache) {
        for (const row of cachedOccurrences(cache, b, fromMs, toMs, overrideKeys.get(b.id))) out.push(row);
        continue;
      }
      const ok = eachOccurrence(b, fromMs, toMs, overrideKeys.get(b.id), (start, end, originalStart) => {
        out.push({ ...b, start, end, originalStart });
      });
      if (!ok) out.push(b);
    } else {
      out.push(b);
    }
  }
  return out;
}

/**
 * The rows of each series master expanded for recent windows, kept by the
 * master's record: a screen that expands the same blocks for the same few
 * windows again and again (paging back and forth, coming back to a view, an
 * edit of one block among a thousand series) expands only what changed. The
 * rows handed out are shared between calls and must not be changed.
 */
export type ExpansionCache = WeakMap<Block, { frame: SeriesFrame | null; windows: Map<string, Block[]> }>;

/** Windows kept per master: enough for paging to and fro and a few views. */
const CACHED_WINDOWS = 8;

export function createExpansionCache(): ExpansionCache {
  return new WeakMap();
}

function cachedOccurrences(cache: ExpansionCache, master: Block, fromMs: number, toMs: number, skipKeys: readonly string[] | undefined): Block[] {
  let entry = cache.get(master);
  if (!entry) {
    entry = { frame: seriesFrame(master), windows: new Map() };
    cache.set(master, entry);
  }
  const key = skipKeys ? `${fromMs}/${toMs}/${skipKeys.join("\n")}` : `${fromMs}/${toMs}`;
  let rows = entry.windows.get(key);
  if (!rows) {
    const made: Block[] = [];
    const ok = eachOccurrence(master, fromMs, toMs, skipKeys, (start, end, originalStart) => made.push({ ...master, start, end, originalStart }), entry.frame);
    rows = ok ? made : [master];
    if (entry.windows.size >= CACHED_WINDOWS) entry.windows.delete(entry.windows.keys().next().value!);
    entry.windows.set(key, rows);
  }
  return rows;
}
