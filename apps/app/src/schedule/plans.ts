// Row changes that carry out an edit or deletion of occurrences, a calendar
// removal and the clean-up of blocks that share one Google event. Every plan
// is pure; the store applies it (remove, then update, then insert). A plan
// never names a row twice, its inserts are complete rows, and a removed
// master always takes its overrides with it.

import type { Block } from "@/types/records";
import { blockRuleText } from "./rrule";
import { shiftExdates, shiftRuleDays, shiftUntil, splitRule, wallDays, withExdate, withWallStart } from "./rule-edit";
import { isDayKey, masterKey, occurrenceKeyMs, seriesFrame, seriesZone, type OccurrenceRef, type OccurrenceScope } from "./series";
import { gapReading, isoOfMs, sameTimeOfDay, seriesReading, shiftWall, wallAt, wallDistance, wallToMs, type WallTime } from "./wall-time";

/** A change to an existing row; a field set to null clears the stored column. */
export type BlockPatch = Partial<Omit<Block, "id">>;

export interface BlockPlan {
  insert: Block[];
  update: { id: string; patch: BlockPatch }[];
  remove: Block[];
}

export interface OccurrencePatch {
  start?: string;
  end?: string;
  title?: string | null;
}

export interface CalendarRemovalPlan {
  drop: string[];
  keep: { id: string; patch: BlockPatch }[];
}

export interface DuplicateCleanupPlan {
  drop: string[];
  repoint: { from: string; to: string }[];
}

export const emptyPlan = (): BlockPlan => ({ insert: [], update: [], remove: [] });

const iso = isoOfMs;

function findMaster(blocks: readonly Block[], seriesId: string): Block | undefined {
  return blocks.find((b) => b.id === seriesId && b.isRecurring);
}

function overridesOf(blocks: readonly Block[], masterId: string): Block[] {
  return blocks.filter((b) => b.seriesId === masterId);
}

function isFirstOccurrence(master: Block, ref: OccurrenceRef): boolean {
  return ref.originalStart === masterKey(master);
}

function newOverride(master: Block, ref: OccurrenceRef, patch: OccurrencePatch, now: string, id: string): Block {
  return {
    id,
    start: patch.start ?? ref.start,
    end: patch.end ?? ref.end,
    type: master.type,
    taskId: master.taskId,
    habitId: master.habitId,
    title: patch.title ?? master.title,
    isRecurring: false,
    recurrenceRule: null,
    xpAwardedFor: null,
    googleEventId: null,
    googleUpdatedAt: null,
    calendarId: master.calendarId,
    timeZone: null,
    allDay: master.allDay,
    seriesId: master.id,
    originalStart: ref.originalStart,
    importedFromGoogle: null,
    createdAt: now,
    updatedAt: now,
    deletedAt: null,
    syncedAt: null,
    dirty: true,
    userId: master.userId,
  };
}

type TimeOfDay = Pick<WallTime, "h" | "mi" | "s">;

/**
 * The rule text moved by a time shift: timed exception dates and the end by
 * wall time, weekdays and month days by whole days.
 */
function shiftedRule(text: string, wallShift: number, dayShift: number, zone: string | undefined, timeOfDay: TimeOfDay): string {
  return shiftRuleDays(shiftUntil(shiftExdates(text, wallShift, zone, timeOfDay), wallShift, zone, timeOfDay), dayShift);
}

/**
 * Where a drop lands in wall-clock terms. A drop just after a forward change
 * reads two ways (03:30, or the skipped 02:30 that lands there); the one at
 * the moved occurrence's own time of day wins, so a move onto the gap day is
 * a move by whole days and not an hour more.
 */
function dropReading(ms: number, zone: string | undefined, from: WallTime): WallTime {
  const clock = wallAt(ms, zone);
  const skipped = gapReading(ms, zone);
  return skipped && !sameTimeOfDay(clock, from) && sameTimeOfDay(skipped, from) ? skipped : clock;
}

export function planOccurrenceEdit(blocks: readonly Block[], ref: OccurrenceRef, scope: OccurrenceScope, patch: OccurrencePatch, now: string, newId: () => string): BlockPlan {
  const master = findMaster(blocks, ref.seriesId);
  if (!master) return emptyPlan();
  const overrides = overridesOf(blocks, master.id);
  const plan = emptyPlan();

  if (scope === "this") {
    const existing = overrides.find((o) => o.originalStart === ref.originalStart);
    if (existing) plan.update.push({ id: existing.id, patch: { ...patch, updatedAt: now } });
    else plan.insert.push(newOverride(master, ref, patch, now, newId()));
    return plan;
  }

  const allDay = !!master.allDay;
  const zone = seriesZone(master);
  const refStart = Date.parse(ref.start);
  const refEnd = Date.parse(ref.end);
  const newStart = Date.parse(patch.start ?? ref.start);
  const newEnd = Date.parse(patch.end ?? ref.end);
  const newLength = newEnd - newStart;
  const masterStart = Date.parse(master.start);
  const masterEnd = Date.parse(master.end);
  // All-day occurrences change only their title here.
  const shift = allDay ? 0 : newStart - refStart;
  // A move is the occurrence's wall-clock move, and the series' start, its
  // end, its exception dates and its stored occurrences' keys all move by
  // that wall time: an occurrence moved a day at the same clock time moves
  // the series a day, even across a daylight-saving change, so the keys keep
  // matching the regenerated occurrences. Instants are read at the series'
  // time of day where they can be: an occurrence that fell into a gap (02:30
  // shown at 03:30) is still an occurrence at 02:30, and the gap stays with it
  // instead of moving the whole series an hour.
  const startWall = seriesFrame(master)?.startWall ?? wallAt(masterStart, zone);
  const refWall = seriesReading(refStart, zone, startWall);
  const dropWall = dropReading(newStart, zone, refWall);
  const wallShift = shift === 0 ? 0 : wallDistance(refWall, dropWall);
  const dayShift = shift === 0 ? 0 : wallDays(refWall, dropWall);
  const moved = (text: string) => shiftedRule(text, wallShift, dayShift, zone, startWall);

  if (scope === "following" && !isFirstOccurrence(master, ref)) {
    const cut = occurrenceKeyMs(ref.originalStart);
    const { before, after } = splitRule(master, ref.originalStart);
    const tailWall = shiftWall(seriesReading(cut, zone, startWall), wallShift);
    const startMs = shift === 0 ? cut : wallToMs(tailWall, zone);
    const start = allDay ? ref.start : iso(startMs);
    const end = allDay ? ref.end : iso(startMs + newLength);
    let rule = shift !== 0 ? moved(after) : after;
    if (!allDay) rule = withWallStart(rule, tailWall, startMs, zone);
    plan.insert.push({
      ...newOverride(master, ref, patch, now, newId()),
      start,
      end,
      timeZone: master.timeZone,
      isRecurring: true,
      recurrenceRule: rule,
      seriesId: null,
      originalStart: null,
    });
    plan.update.push({ id: master.id, patch: { recurrenceRule: before, updatedAt: now } });
    for (const o of overrides) {
      if (o.originalStart && occurrenceKeyMs(o.originalStart) >= cut) plan.remove.push(o);
    }
    return plan;
  }

  // Scope all, or following from the first occurrence.
  const masterPatch: BlockPatch = { updatedAt: now };
  if (patch.title !== undefined) masterPatch.title = patch.title;
  const lengthChange = newLength - (refEnd - refStart);
  const newWall = shiftWall(startWall, wallShift);
  const start = shift === 0 ? masterStart : wallToMs(newWall, zone);
  if (!allDay && (shift !== 0 || lengthChange !== 0)) {
    masterPatch.start = iso(start);
    masterPatch.end = iso(start + (masterEnd - masterStart) + lengthChange);
  }
  plan.update.push({ id: master.id, patch: masterPatch });
  if (shift !== 0) {
    masterPatch.recurrenceRule = withWallStart(moved(blockRuleText(master.recurrenceRule)), newWall, start, zone);
    for (const o of overrides) {
      if (!o.originalStart || isDayKey(o.originalStart)) continue;
      const key = Date.parse(o.originalStart);
      if (!Number.isFinite(key)) continue;
      const movedKey = wallToMs(shiftWall(seriesReading(key, zone, startWall), wallShift), zone);
      // Its event was the instance at the old start; the one to change now is found again at the new one.
      const relink: BlockPatch = o.googleEventId ? { googleEventId: null, googleUpdatedAt: null } : {};
      plan.update.push({ id: o.id, patch: { originalStart: iso(movedKey), ...relink, updatedAt: now } });
    }
  }
  return plan;
}

export function planOccurrenceDelete(blocks: readonly Block[], ref: OccurrenceRef, scope: OccurrenceScope, now: string): BlockPlan {
  const master = findMaster(blocks, ref.seriesId);
  if (!master) return emptyPlan();
  const overrides = overridesOf(blocks, master.id);
  const plan = emptyPlan();
  if (scope === "all" || (scope === "following" && isFirstOccurrence(master, ref))) {
    plan.remove.push(master, ...overrides);
    return plan;
  }
  if (scope === "this") {
    plan.update.push({
      id: master.id,
      patch: { recurrenceRule: withExdate(blockRuleText(master.recurrenceRule), ref.originalStart), updatedAt: now },
    });
    const existing = overrides.find((o) => o.originalStart === ref.originalStart);
    if (existing) plan.remove.push(existing);
    return plan;
  }
  const cut = occurrenceKeyMs(ref.originalStart);
  plan.update.push({ id: master.id, patch: { recurrenceRule: splitRule(master, ref.originalStart).before, updatedAt: now } });
  for (const o of overrides) {
    if (o.originalStart && occurrenceKeyMs(o.originalStart) >= cut) plan.remove.push(o);
  }
  return plan;
}

/** Changed in the app since its last Google sync (or never synced). */
export function isLocallyChanged(block: Pick<Block, "googleUpdatedAt" | "updatedAt">): boolean {
  return !block.googleUpdatedAt || block.updatedAt > block.googleUpdatedAt;
}

/** An imported block nobody has touched: unchanged, busy, unlinked and never rewarded. */
export function isUntouchedImport(block: Block): boolean {
  return !isLocallyChanged(block) && block.type === "free" && !block.taskId && !block.habitId && !block.xpAwardedFor;
}

export function planCalendarRemoval(blocks: readonly Block[], calendarId: string, now: string): CalendarRemovalPlan {
  const dropped = new Set(blocks.filter((b) => b.calendarId === calendarId && !b.seriesId && b.importedFromGoogle && isUntouchedImport(b)).map((b) => b.id));
  const plan: CalendarRemovalPlan = { drop: [], keep: [] };
  for (const b of blocks) {
    const ofDropped = !!b.seriesId && dropped.has(b.seriesId);
    if (dropped.has(b.id) || (ofDropped && isUntouchedImport(b))) {
      plan.drop.push(b.id);
    } else if (ofDropped || b.calendarId === calendarId) {
      const patch: BlockPatch = { calendarId: null, importedFromGoogle: null };
      if (ofDropped) {
        patch.seriesId = null;
        patch.originalStart = null;
      }
      if (!isLocallyChanged(b)) patch.googleUpdatedAt = now;
      patch.updatedAt = now;
      plan.keep.push({ id: b.id, patch });
    }
  }
  return plan;
}

export function planDuplicateCleanup(blocks: readonly Block[]): DuplicateCleanupPlan {
  const groups = new Map<string, Block[]>();
  for (const b of blocks) {
    if (!b.googleEventId) continue;
    const g = groups.get(b.googleEventId);
    if (g) g.push(b);
    else groups.set(b.googleEventId, [b]);
  }
  const plan: DuplicateCleanupPlan = { drop: [], repoint: [] };
  for (const group of groups.values()) {
    if (group.length < 2) continue;
    const ordered = group.slice().sort((a, b) => {
      const ia = a.importedFromGoogle ? 1 : 0;
      const ib = b.importedFromGoogle ? 1 : 0;
      if (ia !== ib) return ia - ib;
      return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
    });
    const kept = ordered[0];
    for (const b of ordered.slice(1)) {
      if (!b.importedFromGoogle || !isUntouchedImport(b)) continue;
      plan.drop.push(b.id);
      if (b.isRecurring) plan.repoint.push({ from: b.id, to: kept.id });
    }
  }
  return plan;
}
