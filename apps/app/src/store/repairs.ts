// Start-up repairs after the first reconcile with an account: links to goals,
// plans and stages deleted elsewhere, and spheres that are one sphere by their
// key (presets seeded on two devices before they met).
import * as T from "@/db/schema";
import { readTombstonedGoalTree, readTombstonedSpheres } from "@/db/reads";
import { tombstonePatch } from "@/db/persist";
import { uid } from "@/lib/day";
import { isSyncableId } from "@/db/import-data";
import { releaseEntry, stageOfNote } from "@/rules/ledger";
import { findOrphans } from "@/rules/progress";
import { planSphereMerges, sphereRewrites } from "@/rules/spheres";
import type { Goal, Habit, LedgerEntry, LifeSphere, Task } from "@/types/records";

import { write, type Write } from "./commit";
import type { StoreContext } from "./context";
import { isLocalSeed } from "./seeds";

/** The later of now and the row's previous `updatedAt` plus 1 ms, so the repair wins last-writer-wins. */
export function repairTimestamp(previous: string | null | undefined, now: number = Date.now()): string {
  const before = previous ? Date.parse(previous) : Number.NaN;
  return new Date(Math.max(now, (Number.isFinite(before) ? before : 0) + 1)).toISOString();
}

/** Links to goals, plans and stages deleted elsewhere are moved or dropped. */
export async function repairOrphans(ctx: StoreContext): Promise<void> {
  const tombstones = await readTombstonedGoalTree();
  const state = ctx.get();
  const orphans = findOrphans(state, tombstones);
  if (orphans.tasks.length === 0 && orphans.habitIds.length === 0 && orphans.heldEntryIds.length === 0) return;
  const now = Date.now();
  const taskFix = new Map(orphans.tasks.map((o) => [o.id, o]));
  const habitIds = new Set(orphans.habitIds);
  const heldIds = new Set(orphans.heldEntryIds);
  const stamps = new Map<string, string>();
  const tasks = state.tasks.map((t) => {
    const fix = taskFix.get(t.id);
    if (!fix) return t;
    const at = repairTimestamp(t.updatedAt, now);
    stamps.set(t.id, at);
    return { ...t, stageId: fix.stageId ?? null, goalId: fix.goalId ?? null, updatedAt: at };
  });
  const habits = state.habits.map((h) => {
    if (!habitIds.has(h.id)) return h;
    const at = repairTimestamp(h.updatedAt, now);
    stamps.set(h.id, at);
    return { ...h, goalId: null, updatedAt: at };
  });
  const held = state.ledger.filter((e) => heldIds.has(e.id));
  const writes: Write[] = [];
  for (const t of tasks) {
    if (taskFix.has(t.id)) writes.push(write.patch(T.tasks, t.id, { stageId: t.stageId ?? null, goalId: t.goalId ?? null, updatedAt: stamps.get(t.id)! }));
  }
  for (const id of habitIds) if (stamps.has(id)) writes.push(write.patch(T.habits, id, { goalId: null, updatedAt: stamps.get(id)! }));
  for (const e of held) writes.push(write.patch(T.ledger, e.id, tombstonePatch(T.ledger, repairTimestamp(e.updatedAt, now))));
  ctx.commitLoaded({ tasks, habits, ledger: state.ledger.filter((e) => !heldIds.has(e.id)) }, writes);
}

/** Spheres that are one sphere by their key are merged into the oldest. */
export async function mergeDuplicateSpheres(ctx: StoreContext): Promise<void> {
  const removed = await readTombstonedSpheres();
  const state = ctx.get();
  const merges = planSphereMerges(state.spheres, removed);
  const rewrites = sphereRewrites(merges, state);
  const survivorPatches = new Map<string, Partial<LifeSphere>>();
  for (const m of merges) {
    const patch: Partial<LifeSphere> = {};
    if (m.unhide) patch.isArchived = false;
    if (m.inherit?.description !== undefined) patch.description = m.inherit.description;
    if (m.inherit?.icon !== undefined) patch.icon = m.inherit.icon;
    if (Object.keys(patch).length > 0) survivorPatches.set(m.survivorId, patch);
  }
  const duplicates = new Set(merges.flatMap((m) => m.duplicateIds));
  const rewriteCount = rewrites.goals.length + rewrites.tasks.length + rewrites.habits.length + rewrites.ledger.length;
  if (duplicates.size === 0 && survivorPatches.size === 0 && rewriteCount === 0) return;

  const now = Date.now();
  const stamp = (previous: string | null | undefined) => repairTimestamp(previous, now);
  const goalFix = new Map(rewrites.goals.map((g) => [g.id, g]));
  const taskFix = new Map(rewrites.tasks.map((r) => [r.id, r.sphereId]));
  const habitFix = new Map(rewrites.habits.map((r) => [r.id, r.sphereId]));
  const ledgerFix = new Map(rewrites.ledger.map((r) => [r.id, r.sphereId]));

  const goals: Goal[] = state.goals.map((g) => {
    const fix = goalFix.get(g.id);
    return fix ? { ...g, primarySphereId: fix.primarySphereId, secondarySphereIds: fix.secondarySphereIds, updatedAt: stamp(g.updatedAt) } : g;
  });
  const tasks: Task[] = state.tasks.map((t) => (taskFix.has(t.id) ? { ...t, sphereId: taskFix.get(t.id)!, updatedAt: stamp(t.updatedAt) } : t));
  const habits: Habit[] = state.habits.map((h) => (habitFix.has(h.id) ? { ...h, sphereId: habitFix.get(h.id)!, updatedAt: stamp(h.updatedAt) } : h));
  const ledger: LedgerEntry[] = state.ledger.map((e) => (ledgerFix.has(e.id) ? { ...e, sphereId: ledgerFix.get(e.id)!, updatedAt: stamp(e.updatedAt) } : e));
  const duplicateRows = state.spheres.filter((s) => duplicates.has(s.id));
  const spheres: LifeSphere[] = state.spheres
    .filter((s) => !duplicates.has(s.id))
    .map((s) => {
      const patch = survivorPatches.get(s.id);
      return patch ? { ...s, ...patch, updatedAt: stamp(s.updatedAt) } : s;
    });

  const writes: Write[] = [];
  for (const g of goals) {
    if (goalFix.has(g.id)) writes.push(write.patch(T.goals, g.id, { primarySphereId: g.primarySphereId, secondarySphereIds: g.secondarySphereIds, updatedAt: g.updatedAt }));
  }
  for (const t of tasks) if (taskFix.has(t.id)) writes.push(write.patch(T.tasks, t.id, { sphereId: t.sphereId, updatedAt: t.updatedAt }));
  for (const h of habits) if (habitFix.has(h.id)) writes.push(write.patch(T.habits, h.id, { sphereId: h.sphereId, updatedAt: h.updatedAt }));
  for (const e of ledger) if (ledgerFix.has(e.id)) writes.push(write.patch(T.ledger, e.id, { sphereId: e.sphereId, updatedAt: e.updatedAt }));
  for (const s of spheres) {
    const patch = survivorPatches.get(s.id);
    if (patch) writes.push(write.patch(T.spheres, s.id, { ...patch, updatedAt: s.updatedAt }));
  }
  // A duplicate this device only seeded was never seen elsewhere: it goes
  // without a tombstone for sync to carry.
  const seedDuplicates = duplicateRows.filter(isLocalSeed).map((d) => d.id);
  for (const d of duplicateRows) {
    if (!isLocalSeed(d)) writes.push(write.patch(T.spheres, d.id, tombstonePatch(T.spheres, stamp(d.updatedAt))));
  }
  writes.push(write.purgeLocalSeeds(T.spheres, seedDuplicates));
  ctx.commitLoaded({ spheres, goals, tasks, habits, ledger }, writes);
}

/**
 * The local seed spheres of a device whose account has spheres: those that
 * something points at (after the merge moved what it could) are the user's
 * and are sent; the rest go for good, no tombstone.
 */
export async function settleSeedSpheres(ctx: StoreContext, seedIds: readonly string[]): Promise<void> {
  const state = ctx.get();
  const present = new Set(state.spheres.map((s) => s.id));
  const seeds = seedIds.filter((id) => present.has(id));
  if (seeds.length === 0) return;
  const used = new Set<string>();
  for (const g of state.goals) {
    used.add(g.primarySphereId);
    for (const id of g.secondarySphereIds ?? []) used.add(id);
  }
  for (const list of [state.tasks, state.habits, state.ledger] as const) {
    for (const r of list) if (r.sphereId) used.add(r.sphereId);
  }
  const keep = seeds.filter((id) => used.has(id));
  const drop = new Set(seeds.filter((id) => !used.has(id)));
  const now = new Date().toISOString();
  const marked = new Set(keep);
  await ctx.commitLoaded(
    {
      spheres: state.spheres.filter((s) => !drop.has(s.id)).map((s) => (marked.has(s.id) ? { ...s, dirty: true, updatedAt: now } : s)),
    },
    [write.purgeLocalSeeds(T.spheres, [...drop]), write.patchMany(T.spheres, keep, { updatedAt: now })],
  );
}

/**
 * Escrow held for a stage of an archived or abandoned goal, or of an archived
 * plan: archiving releases it now, an older build left it held for a stage
 * that can no longer close. It is released as archiving does. Every device
 * that loads such a ledger makes this repair, so a release's id is made from
 * its held entry's: two devices make one row, not two payments.
 */
export function releaseStuckEscrow(ctx: StoreContext): void {
  const state = ctx.get();
  const closed = (status: string) => status === "archived" || status === "abandoned";
  const closedGoals = new Set(state.goals.filter((g) => closed(g.status)).map((g) => g.id));
  const closedPlans = new Set(state.plans.filter((p) => closed(p.status) || closedGoals.has(p.goalId)).map((p) => p.id));
  if (closedPlans.size === 0) return;
  const stuckStages = new Set(state.stages.filter((st) => st.status !== "completed" && closedPlans.has(st.planId)).map((st) => st.id));
  const held = state.ledger.filter((e) => {
    if (e.status !== "held" || e.sourceType !== "task") return false;
    const stage = stageOfNote(e.note);
    return stage !== null && stuckStages.has(stage);
  });
  if (held.length === 0) return;
  const now = Date.now();
  const at = new Date(now).toISOString();
  const releases = held.map((e) => {
    const id = `release:${e.id}`;
    return { ...releaseEntry(e, at), id: isSyncableId(id) ? id : uid() };
  });
  const heldIds = new Set(held.map((e) => e.id));
  const writes: Write[] = releases.map((r) => write.insertOrIgnore(T.ledger, r));
  for (const e of held) writes.push(write.patch(T.ledger, e.id, tombstonePatch(T.ledger, repairTimestamp(e.updatedAt, now))));
  void ctx.commitLoaded({ ledger: [...state.ledger.filter((e) => !heldIds.has(e.id)), ...releases] }, writes);
}
