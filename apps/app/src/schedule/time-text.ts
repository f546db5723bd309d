// Typed clock times of the schedule's fields and the texts of durations.

import type { Locale } from "@/lib/languages";

export function parseHm(text: string): { hour: number; minute: number } | null {
  const m = /^(\d{1,2}):(\d{2})$/.exec(text.trim());
  if (!m) return null;
  const hour = Number(m[1]);
  const minute = Number(m[2]);
  return hour <= 23 && minute <= 59 ? { hour, minute } : null;
}

/** Digits as they are typed, with the colon put in before the last two (930 → 9:30). */
export function maskTimeDigits(text: string): string {
  const digits = text.replace(/\D/g, "").slice(0, 4);
  return digits.length > 2 ? `${digits.slice(0, -2)}:${digits.slice(-2)}` : digits;
}

/** Minutes since midnight of a typed time, or null. */
export function typedMinutes(text: string): number | null {
  const hm = parseHm(maskTimeDigits(text));
  return hm ? hm.hour * 60 + hm.minute : null;
}

/** Minutes from one clock time to the next occurrence of another; a range over midnight counts forward. */
export function durationMinutes(from: string, to: string): number | null {
  const a = parseHm(from);
  const b = parseHm(to);
  if (!a || !b) return null;
  const d = (b.hour * 60 + b.minute - (a.hour * 60 + a.minute) + 1440) % 1440;
  return d > 0 ? d : null;
}

const UNITS: Record<Locale, { h: string; m: string; gap: string }> = {
  en: { h: "h", m: "m", gap: "" },
  ro: { h: "h", m: "min", gap: " " },
  de: { h: "h", m: "min", gap: " " },
  fr: { h: "h", m: "min", gap: " " },
  es: { h: "h", m: "min", gap: " " },
  ru: { h: "ч", m: "мин", gap: " " },
  uk: { h: "год", m: "хв", gap: " " },
};

export function formatDuration(minutes: number, locale: Locale): string {
  const total = Math.max(0, Math.round(minutes));
  const h = Math.floor(total / 60);
  const m = total % 60;
  const u = UNITS[locale] ?? UNITS.en;
  const hours = `${h}${u.gap}${u.h}`;
  const mins = `${m}${u.gap}${u.m}`;
  if (h === 0) return mins;
  if (m === 0) return hours;
  return `${hours} ${mins}`;
}
