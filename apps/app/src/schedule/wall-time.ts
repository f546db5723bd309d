// Calendar arithmetic on UTC day numbers and wall-clock conversion in named
// time zones. Recurrence works on wall-clock days, so everything here is in
// terms of a zone's calendar, never in multiples of 24 hours.

export interface WallTime {
  y: number;
  m: number; // 1–12
  d: number;
  h: number; // 0–23
  mi: number;
  s: number;
}

export const DAY_MS = 86_400_000;

// Civil-date arithmetic on the proleptic Gregorian calendar (days since
// 1970-01-01). Expansion formats tens of thousands of dates per view; building
// platform date objects for each costs several times as much.

/** Day number of a UTC calendar date; months and days outside their range roll over. */
export function dayNumber(y: number, m: number, d: number): number {
  const mz = m - 1;
  const yy = y + Math.floor(mz / 12);
  const mm = mz - 12 * Math.floor(mz / 12) + 1;
  const yr = mm <= 2 ? yy - 1 : yy;
  const era = Math.floor(yr / 400);
  const yoe = yr - era * 400;
  const doy = Math.floor((153 * (mm > 2 ? mm - 3 : mm + 9) + 2) / 5);
  const doe = yoe * 365 + Math.floor(yoe / 4) - Math.floor(yoe / 100) + doy;
  return era * 146097 + doe - 719468 + (d - 1);
}

export function dateOfDay(day: number): { y: number; m: number; d: number } {
  const z = day + 719468;
  const era = Math.floor(z / 146097);
  const doe = z - era * 146097;
  const yoe = Math.floor((doe - Math.floor(doe / 1460) + Math.floor(doe / 36524) - Math.floor(doe / 146096)) / 365);
  const doy = doe - (365 * yoe + Math.floor(yoe / 4) - Math.floor(yoe / 100));
  const mp = Math.floor((5 * doy + 2) / 153);
  const d = doy - Math.floor((153 * mp + 2) / 5) + 1;
  const m = mp < 10 ? mp + 3 : mp - 9;
  return { y: yoe + era * 400 + (m <= 2 ? 1 : 0), m, d };
}

/** Milliseconds of a UTC calendar time; years 0–99 are taken literally. */
export function utcMs(y: number, m: number, d: number, h = 0, mi = 0, s = 0): number {
  return dayNumber(y, m, d) * DAY_MS + h * 3_600_000 + mi * 60_000 + s * 1000;
}

const PAD2 = Array.from({ length: 100 }, (_, i) => (i < 10 ? "0" : "") + i);
const PAD3 = (n: number) => (n < 10 ? "00" : n < 100 ? "0" : "") + n;

// Expanding a year of a thousand series writes the same few thousand
// instants over and over, since a schedule repeats its clock times; their
// texts are kept (bounded) and shared instead of built again for every row.
// Nearly every instant a schedule holds falls on a whole minute: those texts
// are keyed by the minute's number, a small integer that a map finds several
// times faster than a millisecond count.
const CACHE_LIMIT = 50_000;
const minuteTexts = new Map<number, string>();
const isoTexts = new Map<number, string>();

function remember(cache: Map<number, string>, key: number, text: string): string {
  if (cache.size >= CACHE_LIMIT) cache.clear();
  cache.set(key, text);
  return text;
}

/** ISO-8601 UTC text with milliseconds, as `Date.prototype.toISOString` writes it. */
export function isoOfMs(ms: number): string {
  if (ms % 60_000 === 0) {
    const minute = ms / 60_000;
    return minuteTexts.get(minute) ?? remember(minuteTexts, minute, isoUncached(ms));
  }
  return isoTexts.get(ms) ?? remember(isoTexts, ms, isoUncached(ms));
}

function isoUncached(ms: number): string {
  const day = Math.floor(ms / DAY_MS);
  if (!Number.isInteger(ms) || day < -719_162 || day > 2_932_896) return new Date(ms).toISOString();
  const rest = ms - day * DAY_MS;
  const h = Math.floor(rest / 3_600_000);
  const mi = Math.floor(rest / 60_000) % 60;
  const s = Math.floor(rest / 1000) % 60;
  return `${keyOfDay(day)}T${PAD2[h]}:${PAD2[mi]}:${PAD2[s]}.${PAD3(rest % 1000)}Z`;
}

/** Weekday index (0 Monday … 6 Sunday) of a day number; 1970-01-01 was a Thursday. */
export function weekdayOfDay(day: number): number {
  return (((day + 3) % 7) + 7) % 7;
}

export function daysInMonth(y: number, m: number): number {
  return dayNumber(y, m + 1, 1) - dayNumber(y, m, 1);
}

export function dayKeyOfDate(y: number, m: number, d: number): string {
  const yy = y >= 1000 && y <= 9999 ? String(y) : String(y).padStart(4, "0");
  return `${yy}-${PAD2[m] ?? String(m).padStart(2, "0")}-${PAD2[d] ?? String(d).padStart(2, "0")}`;
}

function keyOfDayUncached(day: number): string {
  const { y, m, d } = dateOfDay(day);
  return dayKeyOfDate(y, m, d);
}

const dayKeys = new Map<number, string>();

/** "YYYY-MM-DD" of a day number. */
export function keyOfDay(day: number): string {
  return dayKeys.get(day) ?? remember(dayKeys, day, keyOfDayUncached(day));
}

// ---------------------------------------------------------------------------
// Zones

let deviceZoneName: string | undefined;

/** The device's zone name, read once; empty when the platform does not tell. */
export function deviceZone(): string {
  if (deviceZoneName === undefined) {
    try {
      deviceZoneName = Intl.DateTimeFormat().resolvedOptions().timeZone ?? "";
    } catch {
      deviceZoneName = "";
    }
  }
  return deviceZoneName;
}

type Resolved = "utc" | "local" | NamedZone;

// Asking the platform's zone database costs microseconds per call, too much
// for a year of occurrences. Offsets are therefore sampled once per UTC day
// and zone; a day whose two ends agree has one offset throughout, and a day
// whose ends differ holds one change, found to the second by bisection. This
// assumes no zone changes its offset twice within one UTC day.
interface ZoneDays {
  /** Offset at an instant: its wall time read as UTC minus the instant in whole seconds. */
  offsetAt: (ms: number) => number;
  /** Offset at the UTC midnight that starts each day number asked for. */
  samples: Map<number, number>;
  /** Offset that holds around each day number asked for (see `steadyOffset`). */
  steady: Map<number, number>;
}

interface NamedZone extends ZoneDays {
  /** Instant of the change within each UTC day whose two ends differ. */
  changes: Map<number, number>;
}

// Failed resolutions are cached too, so an unknown name costs one lookup per page.
const zoneCache = new Map<string, NamedZone | null>();

function resolveZone(zone: string | undefined | null): Resolved {
  if (zone === "UTC") return "utc";
  if (!zone || zone === deviceZone()) return "local";
  let named = zoneCache.get(zone);
  if (named === undefined) {
    try {
      const fmt = new Intl.DateTimeFormat("en-US", {
        timeZone: zone,
        hourCycle: "h23",
        year: "numeric",
        month: "numeric",
        day: "numeric",
        hour: "numeric",
        minute: "numeric",
        second: "numeric",
        era: "short",
      });
      named = {
        offsetAt: (ms) => wallAsUtc(rawWall(fmt, ms)) - Math.floor(ms / 1000) * 1000,
        samples: new Map(),
        steady: new Map(),
        changes: new Map(),
      };
    } catch {
      named = null;
    }
    zoneCache.set(zone, named);
  }
  return named ?? "local";
}

function rawWall(fmt: Intl.DateTimeFormat, ms: number): WallTime {
  const w: WallTime = { y: 0, m: 1, d: 1, h: 0, mi: 0, s: 0 };
  let bc = false;
  for (const p of fmt.formatToParts(ms)) {
    switch (p.type) {
      case "year":
        w.y = Number(p.value);
        break;
      case "month":
        w.m = Number(p.value);
        break;
      case "day":
        w.d = Number(p.value);
        break;
      case "hour":
        w.h = Number(p.value) % 24;
        break;
      case "minute":
        w.mi = Number(p.value);
        break;
      case "second":
        w.s = Number(p.value);
        break;
      case "era":
        bc = p.value.startsWith("B");
        break;
    }
  }
  if (bc) w.y = 1 - w.y;
  return w;
}

function utcWall(ms: number): WallTime {
  const day = Math.floor(ms / DAY_MS);
  const { y, m, d } = dateOfDay(day);
  const rest = Math.floor((ms - day * DAY_MS) / 1000);
  return { y, m, d, h: Math.floor(rest / 3600), mi: Math.floor(rest / 60) % 60, s: rest % 60 };
}

function localWall(ms: number): WallTime {
  const dt = new Date(ms);
  return {
    y: dt.getFullYear(),
    m: dt.getMonth() + 1,
    d: dt.getDate(),
    h: dt.getHours(),
    mi: dt.getMinutes(),
    s: dt.getSeconds(),
  };
}

function localMs(y: number, m: number, d: number, h: number, mi: number, s: number): number {
  if (y >= 100) return new Date(y, m - 1, d, h, mi, s).getTime();
  const dt = new Date(2000, 0, 1);
  dt.setFullYear(y, m - 1, d);
  dt.setHours(h, mi, s, 0);
  return dt.getTime();
}

/** Wall-clock time of an instant in a zone (absent, unknown or the device's own: local time). */
export function wallAt(ms: number, zone?: string | null): WallTime {
  const z = resolveZone(zone);
  if (z === "utc") return utcWall(ms);
  if (z === "local") return localWall(ms);
  return namedWall(z, ms);
}

function wallAsUtc(w: WallTime): number {
  return utcMs(w.y, w.m, w.d, w.h, w.mi, w.s);
}

function sampleDay(z: ZoneDays, day: number): number {
  let o = z.samples.get(day);
  if (o === undefined) {
    o = z.offsetAt(day * DAY_MS);
    z.samples.set(day, o);
  }
  return o;
}

/**
 * The zone's offset when it holds from the UTC midnight before the day to the
 * second one after it, else NaN. A wall time on such a day lies within a day
 * of every instant that could read as it, so it has exactly one instant: the
 * wall time read as UTC minus this offset, under either zone rule.
 */
function steadyOffset(z: ZoneDays, day: number): number {
  let o = z.steady.get(day);
  if (o === undefined) {
    o = sampleDay(z, day - 1);
    for (let k = day; k <= day + 2; k++) if (sampleDay(z, k) !== o) o = NaN;
    if (z.steady.size >= CACHE_LIMIT) z.steady.clear();
    z.steady.set(day, o);
  }
  return o;
}

// The device's zone seen through the same day samples, for the day clocks.
let localZoneDays: ZoneDays | undefined;

/**
 * Forgets the device's zone and its offsets, read again on next use: the
 * device has moved to another zone (callers notice it; see `@/lib/zone`).
 */
export function forgetDeviceZone(): void {
  deviceZoneName = undefined;
  localZoneDays = undefined;
}

function localDays(): ZoneDays {
  localZoneDays ??= {
    offsetAt: (ms) => wallAsUtc(localWall(ms)) - Math.floor(ms / 1000) * 1000,
    samples: new Map(),
    steady: new Map(),
  };
  return localZoneDays;
}

/** Offset of a named zone at an instant: its wall time read as UTC minus the instant in whole seconds. */
function namedOffset(z: NamedZone, ms: number): number {
  const day = Math.floor(ms / DAY_MS);
  const before = sampleDay(z, day);
  const after = sampleDay(z, day + 1);
  if (before === after) return before;
  let at = z.changes.get(day);
  if (at === undefined) {
    let lo = day * DAY_MS;
    let hi = lo + DAY_MS;
    while (hi - lo > 1000) {
      const mid = lo + Math.floor((hi - lo) / 2000) * 1000;
      if (z.offsetAt(mid) === before) lo = mid;
      else hi = mid;
    }
    at = hi;
    z.changes.set(day, at);
  }
  return ms >= at ? after : before;
}

function namedWall(z: NamedZone, ms: number): WallTime {
  return utcWall(Math.floor(ms / 1000) * 1000 + namedOffset(z, ms));
}

/** Whether the fields name a real wall time (only such a time can read back). */
function isValidWall(y: number, m: number, d: number, h: number, mi: number, s: number): boolean {
  return m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m) && h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60;
}

/**
 * A named zone's instant of the wall time g (read as UTC). A time the clocks
 * show twice takes its first instant, whichever side of UTC the zone lies
 * on: that is where the device's own zone, RFC 5545 and Google put it, so two
 * devices of one user in different zones agree on the occurrence. A time the
 * clocks skip lands on the later candidate, one gap length on.
 */
function namedWallToMs(z: NamedZone, g: number, valid: boolean): number {
  const minute = Math.floor(g / 60_000);
  const readsBack = (t: number) => valid && Math.floor((Math.floor(t / 1000) * 1000 + namedOffset(z, t)) / 60_000) === minute;
  const a = g - namedOffset(z, g);
  const b = g - namedOffset(z, a);
  // The offsets in force a day either side: every instant that can read as g
  // lies within a day of it, and a zone changes at most once in that span.
  const before = g - namedOffset(z, g - DAY_MS);
  const after = g - namedOffset(z, g + DAY_MS);
  let first = Infinity;
  for (const t of [a, b, before, after]) if (t < first && readsBack(t)) first = t;
  return first !== Infinity ? first : Math.max(a, b);
}

export type WallClock = (y: number, m: number, d: number, h: number, mi: number, s: number) => number;

/** `wallToMs` for one zone, resolved once: what a series uses for each of its occurrences. */
export function wallClock(zone?: string | null): WallClock {
  const z = resolveZone(zone);
  if (z === "utc") return utcMs;
  if (z === "local") return localMs;
  return (y, m, d, h, mi, s) => namedWallToMs(z, utcMs(y, m, d, h, mi, s), isValidWall(y, m, d, h, mi, s));
}

export type DayClock = (day: number) => number;

/**
 * The instant of one wall-clock time of day on any day number, in a zone:
 * the start of a series' occurrence on that day, computed without building a
 * calendar date for each day.
 */
export function dayClock(h: number, mi: number, s: number, zone?: string | null): DayClock {
  const z = resolveZone(zone);
  const time = h * 3_600_000 + mi * 60_000 + s * 1000;
  const valid = h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60;
  if (z === "utc") return (day) => day * DAY_MS + time;
  const exact: DayClock =
    z === "local"
      ? // The Date constructor rolls day 1 + n of January 1970 over to the local
        // date of UTC day n; years below 100 need the literal-year path.
        (day) => (day > -678_000 ? new Date(1970, 0, 1 + day, h, mi, s).getTime() : localMs(...ymd(day), h, mi, s))
      : (day) => namedWallToMs(z, day * DAY_MS + time, valid);
  if (!valid) return exact;
  // Between changes a zone keeps one offset for months: there a day's instant
  // is plain arithmetic, and only the days next to a change ask the platform.
  const days = z === "local" ? localDays() : z;
  return (day) => {
    const offset = steadyOffset(days, day);
    return Number.isNaN(offset) ? exact(day) : day * DAY_MS + time - offset;
  };
}

function ymd(day: number): [number, number, number] {
  const { y, m, d } = dateOfDay(day);
  return [y, m, d];
}

/**
 * Instant of a wall-clock time in a zone: a skipped time moves forward by the
 * length of the gap and a doubled time takes its earlier instant, in a named
 * zone as in the device's own.
 */
export function wallToMs(w: WallTime, zone?: string | null): number {
  return wallClock(zone)(w.y, w.m, w.d, w.h, w.mi, w.s);
}

/**
 * The instant whose wall time in the zone is that of `ms` moved by `delta`
 * wall-clock milliseconds: a day later means the same clock time on the next
 * date, however long that day is.
 */
export function addWall(ms: number, delta: number, zone?: string | null): number {
  const rest = ((ms % 1000) + 1000) % 1000;
  return wallToMs(utcWall(wallAsUtc(wallAt(ms, zone)) + delta), zone) + rest;
}

/** A wall time moved by `delta` wall-clock milliseconds (calendar arithmetic, no zone). */
export function shiftWall(w: WallTime, delta: number): WallTime {
  return utcWall(wallAsUtc(w) + delta);
}

/** Wall-clock distance from one wall time to another, in milliseconds read as UTC. */
export function wallDistance(from: WallTime, to: WallTime): number {
  return wallAsUtc(to) - wallAsUtc(from);
}

export function sameTimeOfDay(a: Pick<WallTime, "h" | "mi" | "s">, b: Pick<WallTime, "h" | "mi" | "s">): boolean {
  return a.h === b.h && a.mi === b.mi && a.s === b.s;
}

/**
 * The skipped wall time that lands on this instant, when the clocks went
 * forward less than a gap's length before it: 02:30 on the day Berlin skips
 * from 02:00 to 03:00 is the instant that reads 03:30. Null for any other
 * instant.
 */
export function gapReading(ms: number, zone?: string | null): WallTime | null {
  const t = Math.floor(ms / 1000) * 1000;
  const w = wallAt(t, zone);
  const offsetNow = wallAsUtc(w) - t;
  // Half a day back reaches before any change the instant can be just after,
  // and zones change their offset at most once a day.
  const earlier = t - DAY_MS / 2;
  const offsetBefore = wallAsUtc(wallAt(earlier, zone)) - earlier;
  if (offsetBefore >= offsetNow) return null;
  const skipped = utcWall(t + offsetBefore);
  return wallToMs(skipped, zone) === t ? skipped : null;
}

/**
 * How a series whose occurrences start at `timeOfDay` reads an instant. An
 * instant just after a forward change has two readings (03:30, or the
 * skipped 02:30 that lands on it); the one at the series' own time of day
 * wins, so an occurrence that fell into the gap is still read as that
 * occurrence. Otherwise the reading that orders the instant against the
 * series' occurrence of that day as the instants do, else the clock's.
 */
export function seriesReading(ms: number, zone: string | null | undefined, timeOfDay: Pick<WallTime, "h" | "mi" | "s">): WallTime {
  const clock = wallAt(ms, zone);
  const skipped = gapReading(ms, zone);
  if (!skipped || sameTimeOfDay(clock, timeOfDay)) return clock;
  if (sameTimeOfDay(skipped, timeOfDay)) return skipped;
  const occurrence = { y: clock.y, m: clock.m, d: clock.d, h: timeOfDay.h, mi: timeOfDay.mi, s: timeOfDay.s };
  const startsBy = wallToMs(occurrence, zone) <= ms;
  const readsBy = (w: WallTime) => wallAsUtc(occurrence) <= wallAsUtc(w);
  return readsBy(clock) === startsBy || readsBy(skipped) !== startsBy ? clock : skipped;
}
