// Loading the planner from the local database into the store, the seeds a
// fresh database lacks, the start-up repairs, and `init`, which brings the
// current period up to date (quests, expiry, rest payouts).
import { eq, inArray, isNotNull, isNull } from "drizzle-orm";

import { getDb, initDb } from "@/db/adapter";
import {
  flushDb,
  persistInsertMany,
  persistPatch,
  persistPatchMany,
  persistUpsert,
  tombstonePatch,
  track,
} from "@/db/persist";
import * as T from "@/db/schema";
import { DEFAULT_SETTINGS } from "@/lib/domain";
import { nowIso, todayKey, uid } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { makeEntry } from "@/rules/ledger";
import { setPaused } from "@/rules/pause-ranges";
import { findOrphans } from "@/rules/progress";
import { REST_BLOCK_XP, honoredRestBlocks, restPayoutId } from "@/rules/rest";
import { planSphereMerges, sphereRewrites, spherePresets } from "@/rules/spheres";
import type {
  Goal,
  Habit,
  LedgerEntry,
  LifeSphere,
  Profile,
  Quest,
  Settings,
  SettingsRow,
  Task,
} from "@/types/records";

import { asRecord, type NewRecord, type StoreContext } from "./context";
import { makeQuests, periodCovered, periodMs, questPeriods, questTemplates } from "./quests";
import { reconciledOnce, signedInUserId } from "./seams";
import type { AppData } from "./types";

/** Older than any copy an account can bring, so such a copy always wins the merge. */
export const EPOCH_INSTANT = "1970-01-01T00:00:00.000Z";

/** A load gives up waiting for a quiet moment after this many rereads and takes what it read last. */
const MAX_REREADS = 20;

/** The preset spheres in `locale`, each with a fresh id, stamped `at`. */
export function presetSphereRecords(locale: Locale, at: string): NewRecord<LifeSphere>[] {
  return spherePresets(locale).map((p, i) => ({
    id: uid(),
    name: p.name,
    colorKey: p.colorKey,
    icon: p.icon,
    description: null,
    isArchived: false,
    order: i,
    createdAt: at,
    updatedAt: at,
  }));
}

/**
 * Claims a once-key in `sync_state`: inserts it with a fresh value unless it
 * exists, reads it back, and wins exactly when the stored value is its own.
 */
export async function claimKey(key: string): Promise<boolean> {
  const mine = uid();
  const db = getDb();
  await db.insert(T.syncState).values({ key, value: mine }).onConflictDoNothing().run();
  const row = await db.select().from(T.syncState).where(eq(T.syncState.key, key)).get();
  return row?.value === mine;
}

/** The later of now and the row's previous `updatedAt` plus 1 ms, so the repair wins last-writer-wins. */
export function repairTimestamp(previous: string | null | undefined, now: number = Date.now()): string {
  const before = previous ? Date.parse(previous) : Number.NaN;
  return new Date(Math.max(now, (Number.isFinite(before) ? before : 0) + 1)).toISOString();
}

/** Clean and never synced: a row this device made up by itself. */
function isLocalSeed(row: { dirty?: boolean | null; syncedAt?: string | null }): boolean {
  return !row.dirty && !row.syncedAt;
}

async function readLiveTables() {
  const db = getDb();
  const [profile, settings, spheres, calendars, goals, plans, stages, tasks, habits, quests, rewards, redemptions, blocks, routines, ledger] =
    await Promise.all([
      db.select().from(T.profile).where(isNull(T.profile.deletedAt)),
      db.select().from(T.settings).where(isNull(T.settings.deletedAt)),
      db.select().from(T.spheres).where(isNull(T.spheres.deletedAt)),
      db.select().from(T.calendars).where(isNull(T.calendars.deletedAt)),
      db.select().from(T.goals).where(isNull(T.goals.deletedAt)),
      db.select().from(T.plans).where(isNull(T.plans.deletedAt)),
      db.select().from(T.stages).where(isNull(T.stages.deletedAt)),
      db.select().from(T.tasks).where(isNull(T.tasks.deletedAt)),
      db.select().from(T.habits).where(isNull(T.habits.deletedAt)),
      db.select().from(T.quests).where(isNull(T.quests.deletedAt)),
      db.select().from(T.rewards).where(isNull(T.rewards.deletedAt)),
      db.select().from(T.redemptions).where(isNull(T.redemptions.deletedAt)),
      db.select().from(T.blocks).where(isNull(T.blocks.deletedAt)),
      db.select().from(T.routines).where(isNull(T.routines.deletedAt)),
      db.select().from(T.ledger).where(isNull(T.ledger.deletedAt)),
    ]);
  return { profile, settings, spheres, calendars, goals, plans, stages, tasks, habits, quests, rewards, redemptions, blocks, routines, ledger };
}

type Loaded = Awaited<ReturnType<typeof readLiveTables>>;

/** The settings values without `uiScale`, which has no column. */
function defaultSettingsRow(): SettingsRow {
  const { uiScale: _uiScale, ...values } = DEFAULT_SETTINGS;
  return {
    id: "singleton",
    ...(structuredClone(values) as Omit<SettingsRow, "id" | "updatedAt" | "deletedAt" | "syncedAt" | "dirty" | "userId">),
    updatedAt: EPOCH_INSTANT,
    deletedAt: null,
    syncedAt: null,
    dirty: false,
    userId: null,
  };
}

export function hydrateActions(ctx: StoreContext) {
  /**
   * Reads the tables and prepares what the store will hold: seeds, the local
   * seed rules of a reconciled account, legacy subtasks. Every write it
   * issues is idempotent, so a reread after it sees the same outcome.
   */
  async function loadOnce(): Promise<Partial<AppData>> {
    const rows: Loaded = await readLiveTables();
    const now = nowIso();
    const locale = ctx.get().locale;

    let profile: Profile | undefined = rows.profile[0];
    if (!profile) {
      profile = { id: "singleton", name: "", createdAt: now, updatedAt: EPOCH_INSTANT, deletedAt: null, syncedAt: null, dirty: false, userId: null };
      persistUpsert(T.profile, profile);
    }

    let settingsRow: SettingsRow | undefined = rows.settings[0];
    if (!settingsRow) {
      settingsRow = defaultSettingsRow();
      persistUpsert(T.settings, settingsRow);
    }
    const ranges = settingsRow.pauseRanges ?? [];
    const repaired = setPaused(ranges, settingsRow.pauseMode, todayKey(settingsRow.dayStartHour));
    if (repaired !== ranges) {
      settingsRow = { ...settingsRow, pauseRanges: repaired };
      // Keeping pause ranges in step with the mode is bookkeeping, not a user change: not dirty, same `updatedAt`.
      track(getDb().update(T.settings).set({ pauseRanges: repaired }).where(eq(T.settings.id, settingsRow.id)).run());
    }

    const userId = await signedInUserId();
    const pendingFirstSync = !(userId && (await reconciledOnce()));

    let spheres: LifeSphere[] = rows.spheres;
    if (spheres.length === 0) {
      const presets: LifeSphere[] = presetSphereRecords(locale, now).map((s) => ({
        ...s,
        deletedAt: null,
        syncedAt: null,
        dirty: !pendingFirstSync,
        userId: null,
      }));
      if (await claimKey("spheres_seeded")) {
        spheres = presets;
        for (const s of presets) persistUpsert(T.spheres, s);
      } else spheres = [];
    } else if (!pendingFirstSync) {
      const seeds = spheres.filter(isLocalSeed);
      if (seeds.length > 0) {
        const ids = seeds.map((s) => s.id);
        if (spheres.some((s) => s.syncedAt)) {
          await getDb().delete(T.spheres).where(inArray(T.spheres.id, ids)).run();
          const gone = new Set(ids);
          spheres = spheres.filter((s) => !gone.has(s.id));
        } else {
          persistPatchMany(T.spheres, ids, { updatedAt: now });
          const marked = new Set(ids);
          spheres = spheres.map((s) => (marked.has(s.id) ? { ...s, dirty: true, updatedAt: now } : s));
        }
      }
    }

    let quests: Quest[] = rows.quests;
    if (!pendingFirstSync) {
      const seeds = quests.filter(isLocalSeed);
      if (seeds.length > 0) {
        const covered = new Set(quests.filter((q) => !isLocalSeed(q)).map((q) => `${q.scope}|${q.periodStart}`));
        const drop = seeds.filter((q) => covered.has(`${q.scope}|${q.periodStart}`)).map((q) => q.id);
        const keep = seeds.filter((q) => !covered.has(`${q.scope}|${q.periodStart}`)).map((q) => q.id);
        if (drop.length > 0) await getDb().delete(T.quests).where(inArray(T.quests.id, drop)).run();
        persistPatchMany(T.quests, keep, { updatedAt: now });
        const dropped = new Set(drop);
        const marked = new Set(keep);
        quests = quests
          .filter((q) => !dropped.has(q.id))
          .map((q) => (marked.has(q.id) ? { ...q, dirty: true, updatedAt: now } : q));
      }
    }

    let tasks: Task[] = rows.tasks;
    const parents = tasks.filter((t) => Array.isArray(t.subtasks) && t.subtasks.length > 0);
    if (parents.length > 0) {
      const children: Task[] = [];
      for (const parent of parents) {
        for (const item of parent.subtasks) {
          children.push(
            asRecord<Task>({
              id: uid(),
              title: item.title,
              notes: null,
              kind: "single",
              stageId: parent.stageId ?? null,
              goalId: parent.goalId ?? null,
              sphereId: parent.sphereId ?? null,
              parentTaskId: parent.id,
              difficulty: "trivial",
              xp: 0,
              deadline: null,
              scheduledStart: null,
              estimatedMinutes: null,
              priority: null,
              status: item.done ? "done" : "open",
              completedAt: null,
              actualMinutes: null,
              quality: null,
              subtasks: [],
              recurrenceRule: null,
              lastOccurrenceAt: null,
              targetCount: null,
              windowStart: null,
              windowEnd: null,
              streakMode: null,
              currentCount: 0,
              checkIns: [],
              createdAt: now,
              updatedAt: now,
            }),
          );
        }
      }
      const parentIds = new Set(parents.map((p) => p.id));
      tasks = [...tasks.map((t) => (parentIds.has(t.id) ? { ...t, subtasks: [], dirty: true, updatedAt: now } : t)), ...children];
      persistInsertMany(T.tasks, children);
      persistPatchMany(T.tasks, [...parentIds], { subtasks: [], updatedAt: now });
    }

    const settings: Settings = { ...(DEFAULT_SETTINGS as Settings), ...settingsRow };
    return {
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
  }

  /** Links to goals, plans and stages deleted elsewhere are moved or dropped. */
  async function repairOrphans(): Promise<void> {
    const db = getDb();
    const [goals, plans, stages] = await Promise.all([
      db.select().from(T.goals).where(isNotNull(T.goals.deletedAt)),
      db.select().from(T.plans).where(isNotNull(T.plans.deletedAt)),
      db.select().from(T.stages).where(isNotNull(T.stages.deletedAt)),
    ]);
    const state = ctx.get();
    const orphans = findOrphans(state, { goals, plans, stages });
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
    ctx.setLoaded({ tasks, habits, ledger: state.ledger.filter((e) => !heldIds.has(e.id)) });
    for (const t of tasks) {
      const fix = taskFix.get(t.id);
      if (fix) persistPatch(T.tasks, t.id, { stageId: t.stageId ?? null, goalId: t.goalId ?? null, updatedAt: stamps.get(t.id)! });
    }
    for (const id of habitIds) if (stamps.has(id)) persistPatch(T.habits, id, { goalId: null, updatedAt: stamps.get(id)! });
    for (const e of held) persistPatch(T.ledger, e.id, tombstonePatch(T.ledger, repairTimestamp(e.updatedAt, now)));
  }

  /** Spheres that are one sphere by their key (presets seeded on two devices) are merged into the oldest. */
  async function mergeDuplicateSpheres(): Promise<void> {
    const removed = await getDb().select().from(T.spheres).where(isNotNull(T.spheres.deletedAt));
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
    const ledger: LedgerEntry[] = state.ledger.map((e) =>
      ledgerFix.has(e.id) ? { ...e, sphereId: ledgerFix.get(e.id)!, updatedAt: stamp(e.updatedAt) } : e,
    );
    const duplicateRows = state.spheres.filter((s) => duplicates.has(s.id));
    const spheres: LifeSphere[] = state.spheres
      .filter((s) => !duplicates.has(s.id))
      .map((s) => {
        const patch = survivorPatches.get(s.id);
        return patch ? { ...s, ...patch, updatedAt: stamp(s.updatedAt) } : s;
      });
    ctx.setLoaded({ spheres, goals, tasks, habits, ledger });

    for (const g of goals) {
      if (goalFix.has(g.id)) persistPatch(T.goals, g.id, { primarySphereId: g.primarySphereId, secondarySphereIds: g.secondarySphereIds, updatedAt: g.updatedAt });
    }
    for (const t of tasks) if (taskFix.has(t.id)) persistPatch(T.tasks, t.id, { sphereId: t.sphereId, updatedAt: t.updatedAt });
    for (const h of habits) if (habitFix.has(h.id)) persistPatch(T.habits, h.id, { sphereId: h.sphereId, updatedAt: h.updatedAt });
    for (const e of ledger) if (ledgerFix.has(e.id)) persistPatch(T.ledger, e.id, { sphereId: e.sphereId, updatedAt: e.updatedAt });
    for (const s of spheres) {
      const patch = survivorPatches.get(s.id);
      if (patch) persistPatch(T.spheres, s.id, { ...patch, updatedAt: s.updatedAt });
    }
    for (const d of duplicateRows) persistPatch(T.spheres, d.id, tombstonePatch(T.spheres, stamp(d.updatedAt)));
  }

  const actions = {
    async hydrate(): Promise<void> {
      await initDb();
      let loaded: Partial<AppData> | null = null;
      for (let attempt = 0; ; attempt++) {
        const before = ctx.actionCount();
        loaded = await loadOnce();
        // An action that ran while the rows were read changed memory the rows
        // do not show yet: setting them would undo it in memory (and let the
        // user pay twice). Its writes are issued, so wait for them and read again.
        if (ctx.actionCount() === before || attempt >= MAX_REREADS) break;
        await flushDb();
      }
      ctx.setLoaded(loaded);
      if (!loaded.pendingFirstSync) {
        await repairOrphans();
        await mergeDuplicateSpheres();
      }
      await actions.init();
    },

    async init(): Promise<void> {
      const start = ctx.get();
      const now = new Date();
      const fresh: Quest[] = [];
      if (!start.settings.pauseMode) {
        const hour = start.settings.dayStartHour;
        const periods = questPeriods(now, hour);
        const templates = questTemplates(start.settings.dailyNormWeight);
        const createdAt = now.toISOString();
        if (!periodCovered(start.quests, "daily", periods.dayStart) && (await claimKey(`quests_seeded:daily:${periods.dayStart}`))) {
          fresh.push(...makeQuests(templates.daily, periods.dayStart, periods.dayEnd, start.locale, createdAt));
        }
        if (!periodCovered(start.quests, "weekly", periods.weekStart) && (await claimKey(`quests_seeded:weekly:${periods.weekStart}`))) {
          fresh.push(...makeQuests(templates.weekly, periods.weekStart, periods.weekEnd, start.locale, createdAt));
        }
      }

      // From here on the state is read anew: a claim may have waited while
      // another `init` or an action changed the quests.
      const expiryMs = Date.now();
      const expiryAt = new Date(expiryMs).toISOString();
      const state = ctx.get();
      const expired: string[] = [];
      const kept: Quest[] = [];
      for (const q of state.quests) {
        let quest = q;
        if (q.status === "active" && periodMs(q.periodEnd) < expiryMs) {
          quest = { ...q, status: "expired", updatedAt: expiryAt };
          expired.push(q.id);
        }
        if (quest.status === "expired" && quest.kind === "custom" && !quest.rewardClaimed) continue;
        kept.push(quest);
      }
      ctx.set({ quests: [...kept, ...fresh], ready: true });
      persistInsertMany(
        T.quests,
        fresh.map((q) => ({ ...q, updatedAt: q.createdAt, dirty: !state.pendingFirstSync, syncedAt: null })),
      );
      persistPatchMany(T.quests, expired, { status: "expired", updatedAt: expiryAt });

      const after = ctx.get();
      const due = honoredRestBlocks(after.blocks, after.tasks, after.ledger, expiryMs, after.settings.dayStartHour);
      if (due.length === 0) return;
      const restSphere = after.spheres.find((s) => s.colorKey === "rest")?.id ?? null;
      const entries = due.map(({ block, dayKey }) => ({
        ...makeEntry({ sourceType: "rest", sourceId: block.id, xpDelta: REST_BLOCK_XP, coinDelta: 0, sphereId: restSphere }, block.end),
        id: restPayoutId(dayKey),
      }));
      ctx.set({ ledger: [...after.ledger, ...entries], restPaidXp: after.restPaidXp + REST_BLOCK_XP * entries.length });
      // The day's id is fixed, so another device may have paid it and sync
      // brought the row already: that row wins and the insert is no failure.
      for (const entry of entries) track(getDb().insert(T.ledger).values(entry).onConflictDoNothing().run());
    },
  };
  return actions;
}

