// The recurrence text of a repeating block: a subset of iCalendar recurrence
// lines, the app's shorthand, and the instance-list line that makes rules
// outside the subset displayable. Nothing here throws; what cannot be read
// makes the text unsupported while the readable parts are kept.

import { dayKeyOfDate, utcMs, wallToMs } from "./wall-time";

export const X_INSTANCES = "X-MORVANITH-INSTANCES";
/**
 * The wall-clock start of a timed series whose first occurrence fell into a
 * daylight-saving gap: its start instant reads later on the clock (by the
 * gap's length) than the time of day every other occurrence keeps, and the
 * instant alone cannot tell the two apart.
 */
export const X_DTSTART = "X-MORVANITH-DTSTART";

export type Freq = "DAILY" | "WEEKLY" | "MONTHLY" | "YEARLY";

export interface DateValue {
  y: number;
  m: number;
  d: number;
  utc: boolean;
  time?: { h: number; mi: number; s: number };
  tzid?: string;
}

export interface ByDayItem {
  /** Weekday index, 0 Monday … 6 Sunday. */
  wd: number;
  /** Ordinal within the month; 0 for every such weekday. */
  n: number;
}

export interface ParsedRule {
  freq: Freq;
  interval: number;
  wkst: number;
  count?: number;
  /** The UNTIL date-value text as written (upper-cased). */
  until?: string;
  byDay: ByDayItem[];
  byMonthDay: number[];
  byMonth: number[];
  bySetPos: number[];
}

export interface InstanceList {
  values: DateValue[];
  windowEnd?: DateValue;
}

export interface ParsedRecurrence {
  rrule?: ParsedRule;
  rdates: DateValue[];
  exdates: DateValue[];
  instances?: InstanceList;
  /** The floating date-time of the X-MORVANITH-DTSTART line, when one is readable. */
  wallStart?: DateValue;
  supported: boolean;
}

export interface SplitLine {
  name: string;
  params: Record<string, string>;
  value: string;
}

export const WEEKDAY_CODES = ["MO", "TU", "WE", "TH", "FR", "SA", "SU"] as const;

/** Lines of a recurrence text: LF or CR LF separated, trimmed, blanks dropped. */
export function ruleLines(text: string | null | undefined): string[] {
  if (!text) return [];
  return text
    .split("\n")
    .map((l) => l.trim())
    .filter((l) => l.length > 0);
}

export function splitLine(line: string): SplitLine | null {
  const colon = line.indexOf(":");
  if (colon < 0) return null;
  const pieces = line.slice(0, colon).split(";");
  const params: Record<string, string> = {};
  for (const piece of pieces.slice(1)) {
    const eq = piece.indexOf("=");
    if (eq <= 0) continue;
    params[piece.slice(0, eq).toUpperCase()] = piece.slice(eq + 1);
  }
  return { name: pieces[0].trim().toUpperCase(), params, value: line.slice(colon + 1) };
}

const DATE_VALUE = /^(\d{4})(\d{2})(\d{2})(?:T(\d{2})(\d{2})(\d{2})(Z)?)?$/;

export function parseDateValue(text: string, zone?: string | null): DateValue | null {
  const m = DATE_VALUE.exec(text.trim());
  if (!m) return null;
  const dv: DateValue = { y: Number(m[1]), m: Number(m[2]), d: Number(m[3]), utc: m[7] === "Z" };
  if (m[4] !== undefined) dv.time = { h: Number(m[4]), mi: Number(m[5]), s: Number(m[6]) };
  if (zone && !dv.utc) dv.tzid = zone;
  return dv;
}

/** Instant of a date value: UTC as is, else its wall time in its TZID, the default zone, or the device's. */
export function dateValueMs(dv: DateValue, defaultZone?: string | null): number {
  const t = dv.time ?? { h: 0, mi: 0, s: 0 };
  if (dv.utc) return utcMs(dv.y, dv.m, dv.d, t.h, t.mi, t.s);
  return wallToMs({ y: dv.y, m: dv.m, d: dv.d, h: t.h, mi: t.mi, s: t.s }, dv.tzid ?? defaultZone);
}

/** "YYYY-MM-DD" of the value's own date digits, without zone conversion. */
export function dateValueKey(dv: DateValue): string {
  return dayKeyOfDate(dv.y, dv.m, dv.d);
}

const p2 = (n: number) => String(n).padStart(2, "0");

/** YYYYMMDDTHHMMSSZ of an instant (whole seconds). */
export function formatUtc(ms: number): string {
  const d = new Date(ms);
  return (
    String(d.getUTCFullYear()).padStart(4, "0") + p2(d.getUTCMonth() + 1) + p2(d.getUTCDate()) + "T" + p2(d.getUTCHours()) + p2(d.getUTCMinutes()) + p2(d.getUTCSeconds()) + "Z"
  );
}

/** YYYYMMDD of a day key. */
export function formatDate(dayKey: string): string {
  return dayKey.replace(/-/g, "");
}

// ---------------------------------------------------------------------------
// RRULE

const FREQS: readonly string[] = ["DAILY", "WEEKLY", "MONTHLY", "YEARLY"];
const WHOLE = /^\d+$/;
const SIGNED = /^[+-]?\d+$/;
const BYDAY_ITEM = /^([+-]?\d{1,2})?(MO|TU|WE|TH|FR|SA|SU)$/;

function weekdayIndex(code: string): number {
  return (WEEKDAY_CODES as readonly string[]).indexOf(code);
}

function numberList(v: string, ok: (n: number) => boolean, pattern: RegExp): number[] | null {
  const out: number[] = [];
  for (const item of v.split(",")) {
    const t = item.trim();
    if (!pattern.test(t)) return null;
    const n = Number(t);
    if (!ok(n)) return null;
    out.push(n);
  }
  return out;
}

/** The rule of an RRULE value, or null when the rule is rejected. */
export function parseRule(value: string): ParsedRule | null {
  const parts = new Map<string, string>();
  for (const part of value.split(";")) {
    if (!part.includes("=")) return null;
    const [k, v] = part.split("=");
    parts.set(k.trim().toUpperCase(), (v ?? "").trim().toUpperCase());
  }
  const rule: ParsedRule = {
    freq: "DAILY",
    interval: 1,
    wkst: 0,
    byDay: [],
    byMonthDay: [],
    byMonth: [],
    bySetPos: [],
  };
  let hasFreq = false;
  for (const [k, v] of parts) {
    switch (k) {
      case "FREQ":
        if (!FREQS.includes(v)) return null;
        rule.freq = v as Freq;
        hasFreq = true;
        break;
      case "INTERVAL":
      case "COUNT": {
        if (!WHOLE.test(v) || Number(v) < 1) return null;
        if (k === "INTERVAL") rule.interval = Number(v);
        else rule.count = Number(v);
        break;
      }
      case "UNTIL":
        if (!parseDateValue(v)) return null;
        rule.until = v;
        break;
      case "BYDAY": {
        const items: ByDayItem[] = [];
        for (const item of v.split(",")) {
          const m = BYDAY_ITEM.exec(item.trim());
          if (!m) return null;
          items.push({ wd: weekdayIndex(m[2]), n: m[1] ? Number(m[1]) : 0 });
        }
        rule.byDay = items;
        break;
      }
      case "BYMONTHDAY": {
        const l = numberList(v, (n) => n !== 0 && Math.abs(n) <= 31, SIGNED);
        if (!l) return null;
        rule.byMonthDay = l;
        break;
      }
      case "BYMONTH": {
        const l = numberList(v, (n) => n >= 1 && n <= 12, SIGNED);
        if (!l) return null;
        rule.byMonth = l;
        break;
      }
      case "BYSETPOS": {
        const l = numberList(v, (n) => n !== 0 && Math.abs(n) <= 366, SIGNED);
        if (!l) return null;
        rule.bySetPos = l;
        break;
      }
      case "WKST": {
        const i = weekdayIndex(v);
        if (i < 0) return null;
        rule.wkst = i;
        break;
      }
      default:
        return null;
    }
  }
  if (!hasFreq) return null;
  const ordinal = rule.byDay.some((b) => b.n !== 0);
  if (ordinal && (rule.freq === "DAILY" || rule.freq === "WEEKLY" || (rule.freq === "YEARLY" && rule.byMonth.length === 0))) {
    return null;
  }
  return rule;
}

function parseValueList(value: string, zone: string | undefined): DateValue[] | null {
  const out: DateValue[] = [];
  for (const v of value.split(",")) {
    const dv = parseDateValue(v, zone);
    if (!dv) return null;
    out.push(dv);
  }
  return out;
}

function parseInstances(line: SplitLine): InstanceList {
  const list: InstanceList = { values: parseValueList(line.value, undefined) ?? [] };
  const we = line.params["WINDOW-END"];
  const end = we === undefined ? null : parseDateValue(we);
  if (end && end.utc) list.windowEnd = end;
  return list;
}

export function parseRecurrence(text: string | null | undefined): ParsedRecurrence {
  const out: ParsedRecurrence = { rdates: [], exdates: [], supported: true };
  let sawRule = false;
  for (const raw of ruleLines(text)) {
    const line = splitLine(raw);
    if (!line) {
      out.supported = false;
      continue;
    }
    switch (line.name) {
      case "RRULE": {
        const rule = parseRule(line.value);
        if (!rule || sawRule) out.supported = false;
        if (rule && !out.rrule) out.rrule = rule;
        sawRule = true;
        break;
      }
      case "RDATE":
      case "EXDATE": {
        const values = line.params.VALUE === "PERIOD" ? null : parseValueList(line.value, line.params.TZID);
        if (!values) {
          out.supported = false;
          break;
        }
        (line.name === "RDATE" ? out.rdates : out.exdates).push(...values);
        break;
      }
      default:
        if (line.name === X_INSTANCES) {
          out.instances = parseInstances(line);
        } else if (line.name === X_DTSTART) {
          const dv = parseDateValue(line.value);
          if (dv?.time && !dv.utc) out.wallStart = dv;
        } else if (!line.name.startsWith("X-")) {
          out.supported = false;
        }
    }
  }
  if (!out.rrule && out.rdates.length === 0) out.supported = false;
  return out;
}

// ---------------------------------------------------------------------------
// Shorthand

const RFC_LINE = /^(RRULE|RDATE|EXDATE|EXRULE|X-)/i;
const SHORT_DAYS = ["mon", "tue", "wed", "thu", "fri", "sat", "sun"];

/** RFC lines of a block's stored rule, expanding the app's shorthand. */
export function blockRuleText(stored: string | null | undefined): string {
  const text = (stored ?? "").trim();
  if (ruleLines(text).some((l) => RFC_LINE.test(l))) return text;
  if (text === "weekdays") return "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR";
  if (text === "monthly:last") return "RRULE:FREQ=MONTHLY;BYMONTHDAY=-1";
  const monthly = /^monthly:(\d{1,2})$/.exec(text);
  if (monthly) {
    const n = Number(monthly[1]);
    if (n <= 28) return `RRULE:FREQ=MONTHLY;BYMONTHDAY=${n}`;
    const days: number[] = [];
    for (let d = 28; d <= n; d++) days.push(d);
    return `RRULE:FREQ=MONTHLY;BYMONTHDAY=${days.join(",")};BYSETPOS=-1`;
  }
  const codes = text
    .split(",")
    .map((s) => SHORT_DAYS.indexOf(s.trim()))
    .filter((i) => i >= 0)
    .map((i) => WEEKDAY_CODES[i]);
  if (codes.length > 0) return `RRULE:FREQ=WEEKLY;BYDAY=${codes.join(",")}`;
  return "RRULE:FREQ=DAILY";
}
