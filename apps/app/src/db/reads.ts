// The reads the store makes when it loads: every live row of the planner's
// tables, the tombstones the start-up repairs look at, and the once-keys that
// make a seed happen on one device only once. The store goes through these
// and the writers of `persist.ts`, never through the query builder itself.
import { eq, isNotNull, isNull } from "drizzle-orm";

import { getDb } from "@/db/adapter";
import * as T from "@/db/schema";
import { uid } from "@/lib/day";

export async function readLiveTables() {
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

export type LiveTables = Awaited<ReturnType<typeof readLiveTables>>;

/** The tombstoned goals, plans and stages. */
export async function readTombstonedGoalTree() {
  const db = getDb();
  const [goals, plans, stages] = await Promise.all([
    db.select().from(T.goals).where(isNotNull(T.goals.deletedAt)),
    db.select().from(T.plans).where(isNotNull(T.plans.deletedAt)),
    db.select().from(T.stages).where(isNotNull(T.stages.deletedAt)),
  ]);
  return { goals, plans, stages };
}

export function readTombstonedSpheres() {
  return getDb().select().from(T.spheres).where(isNotNull(T.spheres.deletedAt));
}

/**
 * Claims a once-key in `sync_state`: inserts it with a fresh value unless it
 * exists, reads it back, and wins exactly when the stored value is its own.
 */
export async function claimOnceKey(key: string): Promise<boolean> {
  const mine = uid();
  const db = getDb();
  await db.insert(T.syncState).values({ key, value: mine }).onConflictDoNothing().run();
  const row = await db.select().from(T.syncState).where(eq(T.syncState.key, key)).get();
  return row?.value === mine;
}
