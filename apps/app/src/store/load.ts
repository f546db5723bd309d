// One read of the planner from the database into what the store will hold:
// the seeds a fresh database lacks, the local seeds of a reconciled account,
// the pause-range repair and the legacy subtasks.
import * as T from "@/db/schema";
import { readLiveTables } from "@/db/reads";
import { DEFAULT_SETTINGS } from "@/lib/domain";
import { nowIso, todayKey } from "@/lib/day";
import { setPaused } from "@/rules/pause-ranges";
import type { LifeSphere, Profile, Quest, Settings, SettingsRow, Task } from "@/types/records";

import { write, type Write } from "./commit";
import type { StoreContext } from "./context";
import { legacyChildren, legacyParents } from "./legacy-subtasks";
import { reconciledOnce, signedInUserId } from "./seams";
import { seedPresetSpheres } from "./seed-spheres";
import { isLocalSeed, seedProfileRow, seedSettingsRow } from "./seeds";
import type { AppData } from "./types";

export interface Loaded {
  data: Partial<AppData>;
  /**
   * Local seed spheres of a device whose account has spheres of its own. They
   * stay until the sphere merge has moved what points at them; then those
   * that nothing points at go (`settleSeedSpheres`).
   */
  seedSphereIds: string[];
}

/**
 * Reads the tables and prepares what the store will hold. Every write it
 * issues is idempotent, so a reread after it sees the same outcome.
 */
export async function loadOnce(ctx: StoreContext): Promise<Loaded> {
  const rows = await readLiveTables();
  const now = nowIso();
  const locale = ctx.get().locale;
  const writes: Write[] = [];

  let profile: Profile | undefined = rows.profile[0];
  if (!profile) {
    profile = seedProfileRow(now);
    writes.push(write.upsert(T.profile, profile));
  }

  let settingsRow: SettingsRow | undefined = rows.settings[0];
  if (!settingsRow) {
    settingsRow = seedSettingsRow();
    writes.push(write.upsert(T.settings, settingsRow));
  }
  const ranges = settingsRow.pauseRanges ?? [];
  const repaired = setPaused(ranges, settingsRow.pauseMode, todayKey(settingsRow.dayStartHour));
  if (repaired !== ranges) {
    settingsRow = { ...settingsRow, pauseRanges: repaired };
    // Keeping pause ranges in step with the mode is bookkeeping, not a user change: not dirty, same `updatedAt`.
    writes.push(write.columns(T.settings, settingsRow.id, { pauseRanges: repaired }));
  }
  // Refused, memory keeps the seeds (what a missing row means; the next
  // start writes them again) but not the repair the disk does not hold.
  if (!(await ctx.commitLoaded(null, writes.splice(0))) && repaired !== ranges) settingsRow = { ...settingsRow, pauseRanges: ranges };

  const userId = await signedInUserId();
  const pendingFirstSync = !(userId && (await reconciledOnce()));

  let spheres: LifeSphere[] = rows.spheres;
  let seedSphereIds: string[] = [];
  if (spheres.length === 0) {
    spheres = await seedPresetSpheres(ctx, locale, now, pendingFirstSync);
  } else if (!pendingFirstSync) {
    const seeds = spheres.filter(isLocalSeed);
    if (seeds.length > 0) {
      const ids = seeds.map((s) => s.id);
      if (spheres.some((s) => s.syncedAt)) {
        seedSphereIds = ids;
      } else {
        if (await ctx.commitLoaded(null, [write.patchMany(T.spheres, ids, { updatedAt: now })])) {
          const marked = new Set(ids);
          spheres = spheres.map((s) => (marked.has(s.id) ? { ...s, dirty: true, updatedAt: now } : s));
        }
      }
    }
  }

  let quests: Quest[] = rows.quests;
  if (!pendingFirstSync) {
    const seeds = quests.filter(isLocalSeed);
    if (seeds.length > 0) {
      // A seed goes only where the account holds the same quest (scope,
      // period and kind): another quest of that day, a custom one say, is no
      // reason to drop the day's own.
      const sameQuest = (q: Quest) => `${q.scope}|${q.periodStart}|${q.kind}`;
      const covered = new Set(quests.filter((q) => !isLocalSeed(q)).map(sameQuest));
      const drop = seeds.filter((q) => covered.has(sameQuest(q))).map((q) => q.id);
      const keep = seeds.filter((q) => !covered.has(sameQuest(q))).map((q) => q.id);
      const purged = await ctx.commitLoaded(null, [write.purgeLocalSeeds(T.quests, drop)]);
      const sent = await ctx.commitLoaded(null, [write.patchMany(T.quests, keep, { updatedAt: now })]);
      const dropped = new Set(purged ? drop : []);
      const marked = new Set(sent ? keep : []);
      quests = quests.filter((q) => !dropped.has(q.id)).map((q) => (marked.has(q.id) ? { ...q, dirty: true, updatedAt: now } : q));
    }
  }

  let tasks: Task[] = rows.tasks;
  const parents = legacyParents(tasks);
  if (parents.length > 0) {
    const children = legacyChildren(parents, now, locale);
    const parentIds = new Set(parents.map((p) => p.id));
    // The children and the emptied lists land together: the lists alone
    // would lose the items, the children alone come again at the next start.
    if (await ctx.commitLoaded(null, [write.insertMany(T.tasks, children), write.patchMany(T.tasks, [...parentIds], { subtasks: [], updatedAt: now })])) {
      tasks = [...tasks.map((t) => (parentIds.has(t.id) ? { ...t, subtasks: [], dirty: true, updatedAt: now } : t)), ...children];
    }
  }

  // The interface scale has no column: a reload (after a sync pull, or a
  // refused change) keeps the one the user set, as a restart does not.
  const settings: Settings = { ...(DEFAULT_SETTINGS as Settings), uiScale: ctx.get().settings.uiScale, ...settingsRow };
  const data: Partial<AppData> = {
    profile: { name: profile.name, createdAt: profile.createdAt },
    settings,
    spheres,
    calendars: rows.calendars,
    goals: rows.goals,
    plans: rows.plans,
    stages: rows.stages,
    tasks,
    habits: rows.habits,
    quests,
    rewards: rows.rewards,
    redemptions: rows.redemptions,
    blocks: rows.blocks,
    routines: rows.routines,
    ledger: rows.ledger,
    pendingFirstSync,
  };
  return { data, seedSphereIds };
}
