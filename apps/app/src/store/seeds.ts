// What a fresh database lacks and the device makes up by itself: the
// singleton rows and the preset spheres. Such rows are local seeds (clean and
// never synced) until the first reconcile with an account tells them apart.
import { DEFAULT_SETTINGS } from "@/lib/domain";
import { uid } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { spherePresets } from "@/rules/spheres";
import type { LifeSphere, Profile, SettingsRow } from "@/types/records";

import type { NewRecord } from "./context";
import type { AppData } from "./types";

/** Older than any copy an account can bring, so such a copy always wins the merge. */
export const EPOCH_INSTANT = "1970-01-01T00:00:00.000Z";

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

type EmptyTables = Pick<AppData, "calendars" | "goals" | "plans" | "stages" | "tasks" | "habits" | "quests" | "rewards" | "redemptions" | "blocks" | "routines" | "ledger">;

/** Every record table except the spheres, empty (a fresh or wiped database). */
export function emptyTables(): EmptyTables {
  return {
    calendars: [],
    goals: [],
    plans: [],
    stages: [],
    tasks: [],
    habits: [],
    quests: [],
    rewards: [],
    redemptions: [],
    blocks: [],
    routines: [],
    ledger: [],
  };
}

export function seedProfileRow(now: string): Profile {
  return { id: "singleton", name: "", createdAt: now, updatedAt: EPOCH_INSTANT, deletedAt: null, syncedAt: null, dirty: false, userId: null };
}

/** The settings values without `uiScale`, which has no column. */
export function seedSettingsRow(): SettingsRow {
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

/** Clean and never synced: a row this device made up by itself. */
export function isLocalSeed(row: { dirty?: boolean | null; syncedAt?: string | null }): boolean {
  return !row.dirty && !row.syncedAt;
}
