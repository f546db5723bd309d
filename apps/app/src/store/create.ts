// The store factory. The page makes one store (`@/store`); tests make a
// fresh one each.
import { create } from "zustand";

import { DEFAULT_SETTINGS } from "@/lib/domain";
import { nowIso } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { getStoredLocale } from "@/lib/prefs";
import { persistTogether } from "@/db/persist";
import type { LifeSphere, Settings } from "@/types/records";

import { buildWrites } from "./commit";
import { asRecord, type StoreContext } from "./context";
import { goalActions } from "./goals";
import { hydrateActions } from "./hydrate";
import { createLanding } from "./landing";
import { takenBack } from "./loaded-writes";
import { questActions } from "./quests";
import { emptyTables, presetSphereRecords } from "./seeds";
import type { AppState } from "./state";
import { blockActions } from "./blocks";
import { habitActions } from "./habits";
import { penaltyActions } from "./penalties";
import { rewardActions } from "./rewards";
import { settingsActions } from "./settings";
import { sphereActions } from "./spheres";
import { taskActions } from "./tasks";
import { transferActions } from "./transfer";
import { noteUndone } from "./unsaved";
import { SCHEMA_VERSION, type AppData } from "./types";

/**
 * The state before loading: the preset spheres in the stored language, with
 * ids that are never stored (loading replaces them), and empty tables.
 */
export function initialData(locale: Locale = getStoredLocale()): AppData {
  const now = nowIso();
  const spheres = presetSphereRecords(locale, now).map((s) => asRecord<LifeSphere>(s));
  return {
    schemaVersion: SCHEMA_VERSION,
    profile: { name: "", createdAt: now },
    settings: structuredClone(DEFAULT_SETTINGS) as Settings,
    locale,
    spheres,
    ...emptyTables(),
    ready: false,
    restPaidXp: 0,
    pendingFirstSync: false,
    dbError: null,
    dbErrorDetail: null,
  };
}

export interface CreateAppStoreOptions {
  locale?: Locale;
}

export function createAppStore(options: CreateAppStoreOptions = {}) {
  return create<AppState>()((rawSet, get) => {
    let actionCommits = 0;
    const landing = createLanding(() => get().hydrate());
    // The one commit path: memory first, then the writes in order, as one
    // transaction after the changes before it.
    const ctx: StoreContext = {
      get,
      commit(partial, writes = []) {
        actionCommits++;
        if (partial && Object.keys(partial).length > 0) rawSet(partial);
        return landing.land(buildWrites(writes));
      },
      commitLoaded(partial, writes = []) {
        const keys = partial ? (Object.keys(partial) as (keyof AppData)[]) : [];
        const state = get();
        const before: Partial<AppData> = {};
        for (const key of keys) (before as Record<string, unknown>)[key] = state[key];
        if (partial && keys.length > 0) rawSet(partial);
        const statements = buildWrites(writes);
        if (statements.length === 0) return Promise.resolve(true);
        let refusal: unknown;
        return persistTogether(statements, (error) => (refusal = error)).then((landed) => {
          if (!landed) {
            noteUndone(refusal);
            if (partial && keys.length > 0) rawSet(takenBack(get(), before, partial));
          }
          return landed;
        });
      },
      actionCount: () => actionCommits,
      loadedFromDisk: () => landing.reloaded(),
    };
    return {
      ...initialData(options.locale),
      ...hydrateActions(ctx),
      ...questActions(ctx),
      ...taskActions(ctx),
      ...goalActions(ctx),
      ...habitActions(ctx),
      ...rewardActions(ctx),
      ...penaltyActions(ctx),
      ...sphereActions(ctx),
      ...blockActions(ctx),
      ...transferActions(ctx),
      ...settingsActions(ctx),
    };
  });
}

export type AppStore = ReturnType<typeof createAppStore>;
