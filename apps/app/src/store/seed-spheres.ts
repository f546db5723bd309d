// The six preset spheres a fresh planner starts with, seeded once per
// database: the once-key is written in the same transaction as the spheres.
// Claimed first and the spheres refused after it, the key would stay and no
// later start would seed again; goals and habits made meanwhile would point
// at spheres that exist only in memory.
import { eq } from "drizzle-orm";

import { getDb } from "@/db/adapter";
import * as T from "@/db/schema";
import { uid } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import type { LifeSphere } from "@/types/records";

import { write } from "./commit";
import type { StoreContext } from "./context";
import { presetSphereRecords } from "./seeds";

const SEEDED_KEY = "spheres_seeded";

async function seededBefore(): Promise<boolean> {
  const row = await getDb().select().from(T.syncState).where(eq(T.syncState.key, SEEDED_KEY)).get();
  return row !== undefined;
}

/**
 * The spheres memory holds after seeding: the presets once they are on disk,
 * none when they were seeded before (the user may have removed them since)
 * or the disk refused them (the user is told, and the next start tries again).
 */
export async function seedPresetSpheres(ctx: StoreContext, locale: Locale, now: string, pendingFirstSync: boolean): Promise<LifeSphere[]> {
  if (await seededBefore()) return [];
  const presets: LifeSphere[] = presetSphereRecords(locale, now).map((s) => ({
    ...s,
    deletedAt: null,
    syncedAt: null,
    dirty: !pendingFirstSync,
    userId: null,
  }));
  // A plain insert of the key: should another load have claimed it since,
  // the whole transaction fails and its spheres stand.
  const writes = [...presets.map((s) => write.upsert(T.spheres, s)), write.insert(T.syncState, { key: SEEDED_KEY, value: uid() })];
  if (await ctx.commitLoaded(null, writes)) return presets;
  return [];
}
