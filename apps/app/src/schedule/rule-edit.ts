// Edits of a series' recurrence text: exception dates, Google's lines, the
// instance list, cutting a rule at an occurrence and shifting it in time.
// Rebuilt texts are trimmed lines without blanks, joined with LF.

import type { Block } from "@/types/records";
import { expandRuleDays } from "./expand";
import { WEEKDAY_CODES, X_DTSTART, X_INSTANCES, blockRuleText, dateValueMs, formatDate, formatUtc, parseDateValue, parseRecurrence, ruleLines, splitLine } from "./rrule";
import { allDayKey, isDayKey, occurrenceKeyMs, seriesFrame, seriesZone } from "./series";
import { DAY_MS, addWall, dayNumber, seriesReading, shiftWall, wallAt, wallDistance, wallToMs, type WallTime } from "./wall-time";

const nameOf = (line: string) => splitLine(line)?.name ?? "";
const startsWithCi = (line: string, prefix: string) => line.slice(0, prefix.length).toUpperCase() === prefix;

function parseInstant(key: string): number {
  return occurrenceKeyMs(key);
}

/** The EXDATE line that excludes one occurrence key. */
export function exdateLine(key: string): string {
  return isDayKey(key) ? `EXDATE;VALUE=DATE:${formatDate(key)}` : `EXDATE:${formatUtc(parseInstant(key))}`;
}

export function withExdate(text: string, key: string): string {
  const lines = ruleLines(text);
  const line = exdateLine(key);
  if (lines.includes(line)) return text;
  return [...lines, line].join("\n");
}

/** Google's recurrence lines, plus the exception dates of the previous text that Google does not list. */
export function mergeRecurrence(googleLines: readonly string[], previous: string | null | undefined): string {
  const out = googleLines.map((l) => l.trim()).filter((l) => l.length > 0);
  for (const line of ruleLines(previous)) {
    if (startsWithCi(line, "EXDATE") && !out.includes(line)) out.push(line);
  }
  return out.join("\n");
}

/** The lines Google receives: everything but the app's own "X-" lines. */
export function googleRecurrence(text: string | null | undefined): string[] {
  return ruleLines(text).filter((l) => !startsWithCi(l, "X-"));
}

export function withInstances(text: string | null | undefined, starts: readonly string[], windowEnd: number | string): string {
  const endMs = typeof windowEnd === "number" ? windowEnd : Date.parse(windowEnd);
  const values = starts.map((s) => (isDayKey(s) ? formatDate(s) : formatUtc(Date.parse(s))));
  const lines = ruleLines(text).filter((l) => !startsWithCi(l, X_INSTANCES));
  lines.push(`${X_INSTANCES};WINDOW-END=${formatUtc(endMs)}:${values.join(",")}`);
  return lines.join("\n");
}

/** An unsupported rule whose instance list is missing or ends before the horizon. */
export function needsInstances(block: Block, horizon: number | string): boolean {
  if (!block.isRecurring || !block.recurrenceRule?.trim()) return false;
  const rec = parseRecurrence(blockRuleText(block.recurrenceRule));
  if (rec.supported) return false;
  const end = rec.instances?.windowEnd;
  if (!end) return true;
  const h = typeof horizon === "number" ? horizon : Date.parse(horizon);
  return dateValueMs(end) < h;
}

function ruleParts(value: string): { key: string; text: string }[] {
  return value.split(";").map((text) => ({ key: text.split("=")[0].trim().toUpperCase(), text }));
}

/**
 * The rule cut at an occurrence: `before` ends just ahead of it, `after`
 * continues from it (with what is left of a COUNT). Exception and extra dates
 * go to the side their instant falls on; unreadable ones stay after the cut.
 */
export function splitRule(master: Block, key: string): { before: string; after: string } {
  const cut = occurrenceKeyMs(key);
  const allDay = !!master.allDay;
  const tz = seriesZone(master);
  const frame = seriesFrame(master);
  const before: string[] = [];
  const after: string[] = [];
  for (const line of ruleLines(blockRuleText(master.recurrenceRule))) {
    const name = nameOf(line);
    if (name === "RRULE") {
      const value = line.slice(line.indexOf(":") + 1);
      const parts = ruleParts(value);
      const kept = parts.filter((p) => p.key !== "UNTIL" && p.key !== "COUNT").map((p) => p.text);
      const countPart = parts.filter((p) => p.key === "COUNT").pop();
      const untilPart = parts.filter((p) => p.key === "UNTIL").pop();
      const until = allDay ? formatDate(allDayKey(cut - DAY_MS)) : formatUtc(cut - 1000);
      before.push("RRULE:" + [...kept, `UNTIL=${until}`].join(";"));
      const tail = [...kept];
      const count = countPart ? Number(countPart.text.split("=")[1]?.trim()) : NaN;
      if (countPart && frame?.rec.rrule && Number.isFinite(count)) {
        const k = expandRuleDays(frame.rec.rrule, frame, frame.startMs, cut - 1).length;
        tail.push(`COUNT=${Math.max(1, count - k)}`);
      }
      // Both limits stay: with COUNT alone the tail could outrun the end the
      // series had, and the two halves would hold more than the series did.
      if (untilPart) tail.push(untilPart.text);
      after.push("RRULE:" + tail.join(";"));
    } else if (name === "EXDATE" || name === "RDATE") {
      const colon = line.indexOf(":");
      const head = line.slice(0, colon);
      const tzid = splitLine(line)?.params.TZID;
      const b: string[] = [];
      const a: string[] = [];
      for (const raw of line.slice(colon + 1).split(",")) {
        const dv = parseDateValue(raw, tzid);
        if (dv && dateValueMs(dv, tz) < cut) b.push(raw);
        else a.push(raw);
      }
      if (b.length > 0) before.push(`${head}:${b.join(",")}`);
      if (a.length > 0) after.push(`${head}:${a.join(",")}`);
    } else if (name === X_DTSTART) {
      // It describes the master's own start, which the cut leaves in place.
      before.push(line);
    } else if (startsWithCi(name, "X-")) {
      continue;
    } else {
      before.push(line);
      after.push(line);
    }
  }
  return { before: before.join("\n"), after: after.join("\n") };
}

const BYDAY_ITEM = /^([+-]?\d{1,2})?(MO|TU|WE|TH|FR|SA|SU)$/i;

/** The rule's weekdays and month days moved by a number of days. */
export function shiftRuleDays(text: string, days: number): string {
  if (days === 0) return text;
  const lines = ruleLines(text).map((line) => {
    if (nameOf(line) !== "RRULE") return line;
    const colon = line.indexOf(":");
    const parts = ruleParts(line.slice(colon + 1)).map(({ key, text: part }) => {
      const eq = part.indexOf("=");
      if (eq < 0) return part;
      const head = part.slice(0, eq);
      const items = part.slice(eq + 1).split(",");
      if (key === "BYDAY") {
        return (
          head +
          "=" +
          items
            .map((item) => {
              const m = BYDAY_ITEM.exec(item.trim());
              if (!m) return item;
              const wd = WEEKDAY_CODES.indexOf(m[2].toUpperCase() as (typeof WEEKDAY_CODES)[number]);
              return (m[1] ?? "") + WEEKDAY_CODES[(((wd + days) % 7) + 7) % 7];
            })
            .join(",")
        );
      }
      if (key === "BYMONTHDAY") {
        return (
          head +
          "=" +
          items
            .map((item) => {
              const v = Number(item.trim());
              return Number.isInteger(v) && v > 0 && v + days >= 1 && v + days <= 31 ? String(v + days) : item;
            })
            .join(",")
        );
      }
      return part;
    });
    return line.slice(0, colon + 1) + parts.join(";");
  });
  return lines.join("\n");
}

type TimeOfDay = Pick<WallTime, "h" | "mi" | "s">;

/** An instant moved by wall-clock time, read as the series reads it when its time of day is known. */
function shiftInstant(ms: number, wallShift: number, zone: string | undefined, timeOfDay?: TimeOfDay): number {
  if (!timeOfDay) return addWall(ms, wallShift, zone);
  return wallToMs(shiftWall(seriesReading(ms, zone, timeOfDay), wallShift), zone);
}

/**
 * Timed exception dates moved by `wallShift` wall-clock milliseconds of the
 * series zone. Moving them by wall time, not by a fixed number of
 * milliseconds, keeps them on the regenerated occurrences when the move
 * crosses a daylight-saving change; with the series' time of day, one that
 * excludes an occurrence that fell into a gap moves with that occurrence.
 */
export function shiftExdates(text: string, wallShift: number, zone: string | undefined, timeOfDay?: TimeOfDay): string {
  return ruleLines(text)
    .map((line) => {
      const sl = splitLine(line);
      if (!sl || sl.name !== "EXDATE" || sl.params.VALUE === "DATE") return line;
      const values = sl.value.split(",").map((raw) => {
        const dv = parseDateValue(raw, sl.params.TZID);
        if (!dv || !dv.time) return raw.trim();
        return formatUtc(shiftInstant(dateValueMs(dv, zone), wallShift, zone, timeOfDay));
      });
      return `EXDATE:${values.join(",")}`;
    })
    .join("\n");
}

const p2 = (n: number) => String(n).padStart(2, "0");

function formatWall(w: WallTime): string {
  return `${String(w.y).padStart(4, "0")}${p2(w.m)}${p2(w.d)}T${p2(w.h)}${p2(w.mi)}${p2(w.s)}`;
}

/**
 * The rule's UNTIL moved with its series by `wallShift`, so that the
 * occurrences it let through before the move are the ones it lets through
 * after. Every occurrence starts at the series' time of day, so an UNTIL
 * stands for the last date whose occurrence it lets through; it becomes that
 * occurrence's start, moved (a date stays a date when the move is whole
 * days). Moving the UNTIL's own clock time instead could put it into a
 * daylight-saving gap, whose forward resolution lets one more occurrence in.
 */
export function shiftUntil(text: string, wallShift: number, zone: string | undefined, timeOfDay: TimeOfDay): string {
  if (wallShift === 0) return text;
  const onDate = (w: Pick<WallTime, "y" | "m" | "d">): WallTime => ({ y: w.y, m: w.m, d: w.d, h: timeOfDay.h, mi: timeOfDay.mi, s: timeOfDay.s });
  const dayBefore = (w: WallTime) => shiftWall(w, -DAY_MS);
  return ruleLines(text)
    .map((line) => {
      if (nameOf(line) !== "RRULE") return line;
      const colon = line.indexOf(":");
      const parts = ruleParts(line.slice(colon + 1)).map(({ key, text: part }) => {
        if (key !== "UNTIL") return part;
        const eq = part.indexOf("=");
        const dv = parseDateValue(part.slice(eq + 1));
        if (!dv) return part;
        const head = part.slice(0, eq + 1);
        if (!dv.time) {
          // A date lets through the occurrence on that date.
          const last = onDate(dv);
          if (wallShift % DAY_MS === 0) return head + formatDate(dayKeyOf(shiftWall(last, wallShift)));
          return head + formatUtc(wallToMs(shiftWall(last, wallShift), zone));
        }
        if (!dv.utc) {
          const until = { y: dv.y, m: dv.m, d: dv.d, h: dv.time.h, mi: dv.time.mi, s: dv.time.s };
          const own = onDate(until);
          return head + formatWall(shiftWall(wallDistance(own, until) >= 0 ? own : dayBefore(own), wallShift));
        }
        const until = dateValueMs(dv);
        const own = onDate(wallAt(until, zone));
        const last = wallToMs(own, zone) <= until ? own : dayBefore(own);
        return head + formatUtc(wallToMs(shiftWall(last, wallShift), zone));
      });
      return line.slice(0, colon + 1) + parts.join(";");
    })
    .join("\n");
}

function dayKeyOf(w: WallTime): string {
  return `${String(w.y).padStart(4, "0")}-${p2(w.m)}-${p2(w.d)}`;
}

/**
 * The rule with its X-MORVANITH-DTSTART line set for a series that starts at
 * `wall`: written only when the start instant does not read back as that wall
 * time (it fell into a gap), dropped otherwise.
 */
export function withWallStart(text: string, wall: WallTime, startMs: number, zone: string | undefined): string {
  const lines = ruleLines(text).filter((l) => nameOf(l) !== X_DTSTART);
  const reads = wallAt(startMs, zone);
  const same = reads.y === wall.y && reads.m === wall.m && reads.d === wall.d && reads.h === wall.h && reads.mi === wall.mi && reads.s === wall.s;
  if (!same) lines.push(`${X_DTSTART}:${formatWall(wall)}`);
  return lines.join("\n");
}

/** Calendar days from one wall date to another. */
export function wallDays(from: WallTime, to: WallTime): number {
  return dayNumber(to.y, to.m, to.d) - dayNumber(from.y, from.m, from.d);
}
