// Shared fixtures of the schedule tests (not part of the app bundle: only test
// files import it).

import fc from "fast-check";
import type { Block } from "@/types/records";
import type { BlockPlan } from "@/schedule/plans";
import type { RuleAnchor } from "@/schedule/expand";
import { parseRecurrence, type ParsedRule } from "@/schedule/rrule";
import { DAY_MS, dateOfDay, dayNumber, wallToMs } from "@/schedule/wall-time";

/** The rule of an RRULE line; fails the test when the line is not a valid rule. */
export function rule(line: string): ParsedRule {
  const r = parseRecurrence(line.startsWith("RRULE:") ? line : `RRULE:${line}`).rrule;
  if (!r) throw new Error(`rule rejected: ${line}`);
  return r;
}

/** An anchor whose first occurrence is at the wall time "YYYY-MM-DDTHH:MM[:SS]" in a zone. */
export function anchorAt(wall: string, zone?: string, untilMs?: number): RuleAnchor {
  const [date, time = "00:00:00"] = wall.split("T");
  const [y, m, d] = date.split("-").map(Number);
  const [h, mi, s = 0] = time.split(":").map(Number);
  return {
    dtDay: dayNumber(y, m, d),
    startOf: (day) => {
      const dt = dateOfDay(day);
      return wallToMs({ ...dt, h, mi, s }, zone);
    },
    untilMs,
  };
}

export const ms = (iso: string) => Date.parse(iso);
export const iso = (t: number) => new Date(t).toISOString();

const WD = ["MO", "TU", "WE", "TH", "FR", "SA", "SU"];

/** RRULE values over every supported part. */
export const ruleArb = fc
  .record({
    freq: fc.constantFrom("DAILY", "WEEKLY", "MONTHLY", "YEARLY"),
    interval: fc.integer({ min: 1, max: 3 }),
    byDay: fc.option(
      fc.uniqueArray(fc.record({ wd: fc.integer({ min: 0, max: 6 }), n: fc.constantFrom(0, 0, 1, 2, -1, 5) }), { minLength: 1, maxLength: 3, selector: (x) => x.wd }),
    ),
    byMonthDay: fc.option(fc.uniqueArray(fc.constantFrom(1, 2, 15, 28, 29, 30, 31, -1, -2), { minLength: 1, maxLength: 3 })),
    byMonth: fc.option(fc.uniqueArray(fc.integer({ min: 1, max: 12 }), { minLength: 1, maxLength: 3 })),
    bySetPos: fc.option(fc.uniqueArray(fc.constantFrom(1, 2, -1), { minLength: 1, maxLength: 2 })),
    wkst: fc.integer({ min: 0, max: 6 }),
    count: fc.option(fc.integer({ min: 1, max: 40 })),
  })
  .map((r) => {
    const parts = [`FREQ=${r.freq}`, `INTERVAL=${r.interval}`, `WKST=${WD[r.wkst]}`];
    const ordinalOk = r.freq === "MONTHLY" || (r.freq === "YEARLY" && r.byMonth);
    if (r.byDay) parts.push(`BYDAY=${r.byDay.map((b) => (ordinalOk && b.n ? b.n : "") + WD[b.wd]).join(",")}`);
    if (r.byMonthDay) parts.push(`BYMONTHDAY=${r.byMonthDay.join(",")}`);
    if (r.byMonth) parts.push(`BYMONTH=${r.byMonth.join(",")}`);
    if (r.bySetPos) parts.push(`BYSETPOS=${r.bySetPos.join(",")}`);
    if (r.count) parts.push(`COUNT=${r.count}`);
    return parts.join(";");
  });

const FIRST = Date.UTC(2000, 0, 1) / DAY_MS;
export const dayArb = fc.integer({ min: FIRST, max: FIRST + 365 * 30 });

// ---------------------------------------------------------------------------
// Block fixtures

let nextId = 0;

export function makeBlock(fields: Partial<Block> & Pick<Block, "start" | "end">): Block {
  return {
    id: `b${++nextId}`,
    type: "free",
    taskId: null,
    habitId: null,
    title: null,
    isRecurring: false,
    recurrenceRule: null,
    xpAwardedFor: null,
    googleEventId: null,
    googleUpdatedAt: null,
    calendarId: null,
    timeZone: null,
    allDay: false,
    seriesId: null,
    originalStart: null,
    importedFromGoogle: false,
    createdAt: "2026-01-01T00:00:00.000Z",
    updatedAt: "2026-01-01T00:00:00.000Z",
    deletedAt: null,
    syncedAt: null,
    dirty: false,
    userId: null,
    ...fields,
  };
}

/** Applies a plan the way the store does: remove, then merge updates, then insert. */
export function applyPlan(blocks: readonly Block[], plan: BlockPlan): Block[] {
  const ids = [...plan.remove.map((b) => b.id), ...plan.update.map((u) => u.id), ...plan.insert.map((b) => b.id)];
  if (new Set(ids).size !== ids.length) throw new Error("a plan names a row twice");
  const removed = new Set(plan.remove.map((b) => b.id));
  const out = blocks
    .filter((b) => !removed.has(b.id))
    .map((b) => {
      const u = plan.update.find((x) => x.id === b.id);
      return u ? { ...b, ...u.patch } : b;
    });
  return [...out, ...plan.insert];
}

export function idMaker(prefix = "new"): () => string {
  let n = 0;
  return () => `${prefix}${++n}`;
}
