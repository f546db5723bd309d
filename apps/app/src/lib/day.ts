// The logical day and clock texts.
//
// A logical day is a calendar date of the device's local time zone that starts
// at the day-start hour instead of midnight, so work finished after midnight
// still counts for the evening before. Day keys ("YYYY-MM-DD") are compared as
// plain text all over the app, which is why their width and zero padding are
// part of the format.
//
// Calendar arithmetic always starts from the key's local noon and reads the
// calendar date back: noon is never inside a daylight-saving gap or overlap, so
// a 23- or 25-hour day cannot push a result onto a neighbouring date. Nothing
// here adds multiples of 24 hours to an instant.
//
// Local wall-clock times are turned into instants by the platform's `Date`
// constructor, which already resolves a skipped time by moving it forward by
// the length of the jump and a repeated time to its earlier instant.

import type { Locale } from "@/lib/languages";

export const DAY_START_HOUR_DEFAULT = 4;

const MS_PER_DAY = 86_400_000;

export type TimeFormat = "24h" | "12h";

/** An instant as ISO text, milliseconds since 1970, or a platform time value. */
export type InstantInput = string | number | Date;

export function pad2(n: number): string {
  return n < 10 ? `0${n}` : String(n);
}

/** A Date of the instant of its own (a Date passed in is copied, never shared). */
export function toDate(instant: InstantInput): Date {
  return instant instanceof Date ? new Date(instant.getTime()) : new Date(instant);
}

/** Milliseconds since 1970 of the instant; NaN when there is none or it does not parse. */
export function instantMs(instant: InstantInput | null | undefined): number {
  if (instant === null || instant === undefined) return Number.NaN;
  if (instant instanceof Date) return instant.getTime();
  if (typeof instant === "number") return instant;
  return Date.parse(instant);
}

/** A local date at 12:00, built so that years 0–99 are not read as 19xx. */
function localNoon(year: number, monthIndex: number, day: number): Date {
  const d = new Date(2000, 0, 1, 12, 0, 0, 0);
  d.setFullYear(year, monthIndex, day);
  return d;
}

function pad4(n: number): string {
  return String(n).padStart(4, "0");
}

/** The key of a local date (used to walk days with one Date instead of parsing each key). */
export function keyOfLocalDate(d: Date): string {
  return `${pad4(d.getFullYear())}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`;
}

/** The key of the logical day that contains the instant. */
export function dayKeyOf(instant: InstantInput, dayStartHour: number = DAY_START_HOUR_DEFAULT): string {
  const d = toDate(instant);
  const y = d.getFullYear();
  const m = d.getMonth();
  const day = d.getDate();
  // Step back by calendar day, not by 24 hours: the night after a DST change
  // is not 24 hours long.
  const noon = d.getHours() < dayStartHour ? localNoon(y, m, day - 1) : localNoon(y, m, day);
  return keyOfLocalDate(noon);
}

export function todayKey(dayStartHour: number = DAY_START_HOUR_DEFAULT): string {
  return dayKeyOf(Date.now(), dayStartHour);
}

function keyParts(key: string): [number, number, number] {
  const [y, m, d] = key.split("-");
  return [Number(y), m === undefined || m === "" ? 1 : Number(m), d === undefined || d === "" ? 1 : Number(d)];
}

/** Local 12:00 of the key's date: the anchor for all calendar arithmetic. */
export function dateFromKey(key: string): Date {
  const [y, m, d] = keyParts(key);
  return localNoon(y, m - 1, d);
}

const DAY_KEY_SHAPE = /^\d{4}-\d{2}-\d{2}$/;

/** The text itself when it is a well-formed key of a date that exists, else null. */
export function parseDayKey(text: unknown): string | null {
  if (typeof text !== "string" || !DAY_KEY_SHAPE.test(text)) return null;
  return keyOfLocalDate(dateFromKey(text)) === text ? text : null;
}

export function addDaysKey(key: string, n: number): string {
  const d = dateFromKey(key);
  d.setDate(d.getDate() + n);
  return keyOfLocalDate(d);
}

export function daysBetweenKeys(a: string, b: string): number {
  return Math.round((dateFromKey(b).getTime() - dateFromKey(a).getTime()) / MS_PER_DAY);
}

/** 0 = Monday … 6 = Sunday. */
export function weekdayOfKey(key: string): number {
  return (dateFromKey(key).getDay() + 6) % 7;
}

export function weekStartKey(key: string): string {
  return addDaysKey(key, -weekdayOfKey(key));
}

/** ISO 8601 week number, on the calendar date alone (no time zone involved). */
export function isoWeekNumber(key: string): number {
  const [y, m, d] = keyParts(key);
  const date = new Date(0);
  date.setUTCFullYear(y, m - 1, d);
  const weekday = (date.getUTCDay() + 6) % 7;
  // The Thursday of this week decides which year the week belongs to.
  date.setUTCDate(date.getUTCDate() - weekday + 3);
  const thursdayYear = date.getUTCFullYear();
  const jan1 = new Date(0);
  jan1.setUTCFullYear(thursdayYear, 0, 1);
  return 1 + Math.floor((date.getTime() - jan1.getTime()) / MS_PER_DAY / 7);
}

/** Six Monday-first weeks covering the key's month. */
export function monthGridKeys(key: string): string[] {
  const [y, m] = keyParts(key);
  const first = weekStartKey(keyOfLocalDate(localNoon(y, m - 1, 1)));
  const keys: string[] = [];
  for (let i = 0; i < 42; i++) keys.push(addDaysKey(first, i));
  return keys;
}

/** The same day n months later, clamped to the target month's last day. */
export function addMonthsKey(key: string, n: number): string {
  const [y, m, d] = keyParts(key);
  const target = localNoon(y, m - 1 + n, 1);
  const lastDay = localNoon(target.getFullYear(), target.getMonth() + 1, 0).getDate();
  return keyOfLocalDate(localNoon(target.getFullYear(), target.getMonth(), Math.min(d, lastDay)));
}

/**
 * The instant of local hour:minute inside the logical day `key`: hours before
 * the day start lie on the next calendar date.
 */
export function isoAt(key: string, hour: number, minute: number, dayStartHour: number): string {
  const [y, m, d] = keyParts(key);
  const day = hour < dayStartHour ? d + 1 : d;
  // Start from noon so that the date is right even where midnight is skipped.
  const at = localNoon(y, m - 1, day);
  at.setHours(hour, minute, 0, 0);
  return at.toISOString();
}

/** The start of the last minute of the logical day: a deadline "on that day, no time". */
export function endOfLogicalDay(key: string, dayStartHour: number): string {
  // One minute before the next day starts, rather than the wall time of the
  // last minute: where summer time begins or ends in that hour (Kyiv moves
  // its clocks at 03:00 and 04:00) that wall time is missing, putting the end
  // inside the next day, or there twice, the first an hour early.
  const next = Date.parse(isoAt(addDaysKey(key, 1), dayStartHour, 0, dayStartHour));
  let end = next - 60_000;
  // Where the clocks skip the day-start hour itself, and not by a whole hour
  // (Pacific/Chatham moves from 02:45 to 03:45), that wall time resolves to
  // an instant after the next day has begun: step back to the day's own
  // last minute. A change moves the clock by at most a few hours.
  for (let i = 0; i < 6 * 60 && dayKeyOf(end, dayStartHour) !== key; i++) end -= 60_000;
  return new Date(end).toISOString();
}

export function isEndOfLogicalDay(text: string, dayStartHour: number): boolean {
  if (typeof text !== "string" || Number.isNaN(new Date(text).getTime())) return false;
  return endOfLogicalDay(dayKeyOf(text, dayStartHour), dayStartHour) === text;
}

export function nowIso(): string {
  return new Date().toISOString();
}

export function uid(): string {
  const c = (globalThis as { crypto?: { randomUUID?: () => string } }).crypto;
  if (c && typeof c.randomUUID === "function") return c.randomUUID();
  return `id-${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`;
}

// ---- clock times ----

function hmParts(hm: string): [number, number] {
  const [h, m] = hm.split(":");
  return [Number(h), Number(m)];
}

export function formatHm(hm: string, format: TimeFormat = "24h"): string {
  if (format !== "12h") return hm;
  const { text, pm } = splitHm12(hm);
  return `${text} ${pm ? "PM" : "AM"}`;
}

export function splitHm12(hm: string): { text: string; pm: boolean } {
  const [h, m] = hmParts(hm);
  return { text: `${h % 12 === 0 ? 12 : h % 12}:${pad2(m)}`, pm: h >= 12 };
}

const TYPED_HM = /^(\d{1,2})[:.]?(\d{2})$/;

/** A typed 12-hour time and its AM/PM flag as "HH:MM", or null. */
export function joinHm12(typed: string, pm: boolean): string | null {
  const match = TYPED_HM.exec(typed.trim());
  if (!match) return null;
  let h = Number(match[1]);
  const m = Number(match[2]);
  if (h > 23 || m > 59) return null;
  // 0 and 13–23 can only be 24-hour times, whatever the flag says.
  if (h >= 1 && h <= 12) h = (h % 12) + (pm ? 12 : 0);
  return `${pad2(h)}:${pad2(m)}`;
}

export function formatHourLabel(hour: number, format: TimeFormat = "24h"): string {
  if (format !== "12h") return `${pad2(hour)}:00`;
  return `${hour % 12 === 0 ? 12 : hour % 12} ${hour < 12 ? "AM" : "PM"}`;
}

export function formatTime(instant: InstantInput, format: TimeFormat = "24h"): string {
  const d = toDate(instant);
  return formatHm(`${pad2(d.getHours())}:${pad2(d.getMinutes())}`, format);
}

export const HM12_PLACEHOLDER: Readonly<Record<Locale, string>> = {
  en: "h:mm",
  ru: "ч:мм",
  uk: "г:хх",
  ro: "h:mm",
  de: "h:mm",
  fr: "h:mm",
  es: "h:mm",
};

export function clampHm(text: string, fallback = "12:00"): string {
  const match = /^(\d{1,2}):(\d{2})$/.exec(String(text).trim());
  if (!match) return fallback;
  return `${pad2(Math.min(23, Number(match[1])))}:${pad2(Math.min(59, Number(match[2])))}`;
}

// ---- typed dates (day.month.year) ----

const TYPED_DATE_TIME = /^(\d{2})\.(\d{2})\.(\d{4})(?:[,\s]+(\d{2}:\d{2}))?$/;

export function parseRuDateTime(text: string): { dayKey: string; hm: string } | null {
  const match = TYPED_DATE_TIME.exec(text.trim());
  if (!match) return null;
  return { dayKey: `${match[3]}-${match[2]}-${match[1]}`, hm: match[4] ?? "" };
}

export function parseTypedDate(text: string): string | null {
  const match = /^(\d{2})\.(\d{2})\.(\d{4})$/.exec(text);
  return match ? parseDayKey(`${match[3]}-${match[2]}-${match[1]}`) : null;
}

export function formatRuDateTime(key: string, hm?: string): string {
  const [y, m, d] = key.split("-");
  const date = `${d}.${m}.${y}`;
  return hm ? `${date} ${hm}` : date;
}
