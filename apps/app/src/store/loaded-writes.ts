// The load's own writes (seeds, conversions, start-up repairs) follow the
// rule the user's changes follow: when the disk refuses one, memory does not
// keep it, and the user is told. The load does not take a refusal back by
// loading again, as an action's does: that load would make the same repair,
// be refused again, and load again for as long as the disk refuses.
// Instead, each record the repair changed is put back as the disk holds it,
// unless something else has replaced it in memory meanwhile; the next start
// finds the repair still to do.
import type { AppData } from "./types";

type Keyed = { id: string };

/** `current` with the change from `before` to `after` taken back, record by record. */
function takenBackList(current: readonly Keyed[], before: readonly Keyed[], after: readonly Keyed[]): Keyed[] {
  const beforeById = new Map(before.map((r) => [r.id, r]));
  const afterRecords = new Set(after);
  const afterIds = new Set(after.map((r) => r.id));
  const out: Keyed[] = [];
  for (const r of current) {
    if (!afterRecords.has(r))
      out.push(r); // not the repair's, or replaced since
    else if (beforeById.has(r.id)) out.push(beforeById.get(r.id)!);
    // else: a record the repair added, which the disk does not hold
  }
  const present = new Set(out.map((r) => r.id));
  for (const r of before) if (!afterIds.has(r.id) && !present.has(r.id)) out.push(r);
  return out;
}

/**
 * The keys of `after` as they were in `before`, where memory (`current`)
 * still holds what `after` set; arrays record by record.
 */
export function takenBack(current: AppData, before: Partial<AppData>, after: Partial<AppData>): Partial<AppData> {
  const out: Record<string, unknown> = {};
  for (const key of Object.keys(after) as (keyof AppData)[]) {
    const was = before[key];
    const set = after[key];
    const now = current[key];
    if (Array.isArray(set) && Array.isArray(was) && Array.isArray(now)) out[key] = takenBackList(now as Keyed[], was as Keyed[], set as Keyed[]);
    else if (now === set) out[key] = was;
  }
  return out as Partial<AppData>;
}
