// Expansion of a parsed rule into occurrence days. Days are UTC day numbers of
// the series zone's wall dates; the anchor turns a day into its start instant.

import type { ParsedRule } from "./rrule";
import { DAY_MS, dateOfDay, dayNumber, daysInMonth, weekdayOfDay } from "./wall-time";

export interface RuleAnchor {
  /** Day number of the series' first occurrence, read in the series' zone. */
  dtDay: number;
  /** Start instant (ms) of an occurrence on a day number. */
  startOf: (day: number) => number;
  /** No occurrence may start after this instant. */
  untilMs?: number | null;
  /**
   * The first occurrence's own start, when the series has one stored: it can
   * differ from `startOf(dtDay)` when it lies in an hour the clocks show twice.
   */
  firstMs?: number;
}

/** Periods visited per call; a rule that never produces stops here. */
export const MAX_PERIODS = 50_000;

interface Base {
  rule: ParsedRule;
  d0: number;
  y: number;
  m: number;
  dm: number;
  w: number;
  byDayWeekdays: Set<number>;
  /** Days from the start of a week (at WKST) to each weekly candidate, ascending and distinct. */
  weekOffsets: number[];
}

function monthCandidates(b: Base, y: number, m: number, out: number[]): void {
  const { rule } = b;
  const len = daysInMonth(y, m);
  const first = dayNumber(y, m, 1);
  const hasMd = rule.byMonthDay.length > 0;
  const hasBd = rule.byDay.length > 0;
  let mdDays: number[] = [];
  if (hasMd) {
    for (const v of rule.byMonthDay) {
      const d = v > 0 ? v : len + v + 1;
      if (d >= 1 && d <= len) mdDays.push(d);
    }
  }
  if (!hasBd) {
    if (!hasMd) {
      if (b.dm <= len) out.push(first + b.dm - 1);
      return;
    }
    for (const d of mdDays) out.push(first + d - 1);
    return;
  }
  const wdFirst = weekdayOfDay(first);
  const bdDays: number[] = [];
  for (const item of rule.byDay) {
    const firstDay = 1 + ((item.wd - wdFirst + 7) % 7);
    const matches: number[] = [];
    for (let d = firstDay; d <= len; d += 7) matches.push(d);
    if (item.n === 0) bdDays.push(...matches);
    else if (item.n > 0) {
      if (item.n <= matches.length) bdDays.push(matches[item.n - 1]);
    } else if (-item.n <= matches.length) bdDays.push(matches[matches.length + item.n]);
  }
  if (hasMd) {
    const set = new Set(bdDays);
    mdDays = mdDays.filter((d) => set.has(d));
    for (const d of mdDays) out.push(first + d - 1);
  } else {
    for (const d of bdDays) out.push(first + d - 1);
  }
}

function monthDayMatches(rule: ParsedRule, day: number): boolean {
  const { y, m, d } = dateOfDay(day);
  const len = daysInMonth(y, m);
  return rule.byMonthDay.some((v) => (v > 0 ? v : len + v + 1) === d);
}

/** The candidate days of period p, ascending and without duplicates. */
function periodCandidates(b: Base, p: number): number[] {
  const { rule } = b;
  let out: number[] = [];
  switch (rule.freq) {
    case "DAILY": {
      const day = b.d0 + p * rule.interval;
      const okMd = rule.byMonthDay.length === 0 || monthDayMatches(rule, day);
      const okBd = rule.byDay.length === 0 || b.byDayWeekdays.has(weekdayOfDay(day));
      if (okMd && okBd) out.push(day);
      break;
    }
    case "WEEKLY": {
      const s = b.d0 - ((b.w - rule.wkst + 7) % 7) + 7 * p * rule.interval;
      for (const offset of b.weekOffsets) out.push(s + offset);
      break;
    }
    case "MONTHLY": {
      const n = 12 * b.y + (b.m - 1) + p * rule.interval;
      monthCandidates(b, Math.floor(n / 12), (((n % 12) + 12) % 12) + 1, out);
      break;
    }
    case "YEARLY": {
      const y = b.y + p * rule.interval;
      const months = rule.byMonth.length > 0 ? rule.byMonth : rule.byMonthDay.length > 0 || rule.byDay.length > 0 ? [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12] : [b.m];
      for (const m of months) monthCandidates(b, y, m, out);
      break;
    }
  }
  if (rule.byMonth.length > 0 && rule.freq !== "YEARLY") {
    out = out.filter((day) => rule.byMonth.includes(dateOfDay(day).m));
  }
  out = sortedUnique(out);
  if (rule.bySetPos.length > 0) {
    const picked: number[] = [];
    for (const v of rule.bySetPos) {
      const i = v > 0 ? v - 1 : out.length + v;
      if (i >= 0 && i < out.length) picked.push(out[i]);
    }
    out = sortedUnique(picked);
  }
  return out;
}

function sortedUnique(days: number[]): number[] {
  // Most periods produce their candidates in order already.
  let ordered = true;
  for (let i = 1; i < days.length && ordered; i++) ordered = days[i] > days[i - 1];
  if (ordered) return days;
  const s = days.slice().sort((a, b) => a - b);
  const out = [s[0]];
  for (let i = 1; i < s.length; i++) if (s[i] !== s[i - 1]) out.push(s[i]);
  return out;
}

function firstPeriod(b: Base, fromMs: number): number {
  const { rule, d0 } = b;
  const w = Math.floor(fromMs / DAY_MS) - 1;
  if (rule.count !== undefined || w <= d0) return 0;
  let k: number;
  switch (rule.freq) {
    case "DAILY":
      k = w - d0;
      break;
    case "WEEKLY":
      k = Math.floor((w - d0) / 7);
      break;
    case "MONTHLY": {
      const dw = dateOfDay(w);
      k = 12 * (dw.y - b.y) + (dw.m - b.m);
      break;
    }
    case "YEARLY":
      k = dateOfDay(w).y - b.y;
      break;
  }
  return Math.max(0, Math.floor(k / rule.interval) - 1);
}

/** Receives one occurrence day of an expansion and its start instant. */
export type RuleDayVisitor = (day: number, start: number) => void;

/**
 * Day numbers of the occurrences whose start lies in [fromMs, toMs], ascending.
 * The first occurrence is always one of them when inside the window, counts
 * toward COUNT and is never held against UNTIL, even when the rule itself
 * would not produce its day.
 */
export function expandRuleDays(rule: ParsedRule, anchor: RuleAnchor, fromMs: number, toMs: number): number[] {
  const out: number[] = [];
  eachRuleDay(rule, anchor, fromMs, toMs, (day) => out.push(day));
  return out;
}

/**
 * `expandRuleDays` handing each day to `visit` with the start instant it was
 * checked by, so that callers need not convert the day a second time.
 */
export function eachRuleDay(rule: ParsedRule, anchor: RuleAnchor, fromMs: number, toMs: number, visit: RuleDayVisitor): void {
  const d0 = anchor.dtDay;
  const first = anchor.firstMs ?? anchor.startOf(d0);
  if (first > toMs) return;
  let produced = 1;
  if (first >= fromMs) visit(d0, first);
  const { y, m, d } = dateOfDay(d0);
  const w = weekdayOfDay(d0);
  const weekdays = rule.byDay.length > 0 ? rule.byDay.map((i) => i.wd) : [w];
  const b: Base = {
    rule,
    d0,
    y,
    m,
    dm: d,
    w,
    byDayWeekdays: new Set(rule.byDay.map((i) => i.wd)),
    weekOffsets: sortedUnique(weekdays.map((wd) => (wd - rule.wkst + 7) % 7)),
  };
  const until = anchor.untilMs ?? null;
  // Takes the next day after the first; false once the count or the end (the
  // rule's or the window's) is reached, which ends the whole expansion.
  const offer = (c: number): boolean => {
    if (rule.count !== undefined && produced >= rule.count) return false;
    const t = anchor.startOf(c);
    if ((until !== null && t > until) || t > toMs) return false;
    produced++;
    if (t >= fromMs) visit(c, t);
    return true;
  };
  const p0 = firstPeriod(b, fromMs);
  if (rule.freq === "DAILY" && rule.byDay.length === 0 && rule.byMonthDay.length === 0 && rule.byMonth.length === 0 && rule.bySetPos.length === 0) {
    // Plain daily rules are most of a schedule: one day per period, no candidate lists.
    for (let p = Math.max(1, p0); p < p0 + MAX_PERIODS; p++) {
      if (!offer(d0 + p * rule.interval)) return;
    }
    return;
  }
  for (let p = p0; p < p0 + MAX_PERIODS; p++) {
    for (const c of periodCandidates(b, p)) {
      if (c <= d0) continue;
      if (!offer(c)) return;
    }
  }
}
