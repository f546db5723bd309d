// Profile, language and settings actions. A language change also renames
// what the device made up in the old language and nobody has touched since
// (preset spheres, this period's quests); a settings change keeps the pause
// ranges in step with pause mode and pays out held XP when escrow goes off.
import { and, eq, inArray, isNull } from "drizzle-orm";

import { getDb } from "@/db/adapter";
import { editablePatch } from "@/db/persist";
import * as T from "@/db/schema";
import { nowIso, todayKey } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { setStoredLocale } from "@/lib/prefs";
import { wellFormed } from "@/lib/well-formed";
import { questTitle } from "@/lib/texts";
import { releaseEntry } from "@/rules/ledger";
import { setPaused } from "@/rules/pause-ranges";
import { SPHERE_COLOR_KEYS, spherePresets } from "@/rules/spheres";
import type { Quest, Settings, SettingsRow } from "@/types/records";

import { periodMs, questPeriods, questTemplates, type QuestTemplate } from "@/rules/quests";

import { write, type Write } from "./commit";
import type { StoreContext } from "./context";

export type SettingsPatch = Partial<Omit<Settings, "id">>;

export interface SettingsActions {
  setProfileName(name: string): void;
  setLocale(locale: Locale): Promise<void>;
  updateSettings(patch: SettingsPatch): void;
}

/** The settings row's patch: `uiScale` lives in memory only. */
function settingsWrite(patch: SettingsPatch, at: string): Write {
  const { uiScale: _memoryOnly, ...stored } = patch;
  return write.patch(T.settings, "singleton", { ...(stored as Partial<SettingsRow>), updatedAt: at });
}

/** Of the given ids, those whose rows are clean and never synced. */
async function localSeeds(table: typeof T.spheres | typeof T.quests, ids: readonly string[]): Promise<Set<string>> {
  if (ids.length === 0) return new Set();
  const rows = await getDb()
    .select({ id: table.id })
    .from(table)
    .where(and(inArray(table.id, [...ids]), eq(table.dirty, false), isNull(table.syncedAt)));
  return new Set(rows.map((r) => r.id));
}

function templateTitle(t: Pick<QuestTemplate, "kind" | "target" | "scope">, locale: Locale): string {
  return questTitle({ ...t, title: "" }, locale);
}

export function settingsActions(ctx: StoreContext): SettingsActions {
  /** The quests of this day and week that still carry the title the device gave them. */
  function questRenames(from: Locale, to: Locale): Map<string, string> {
    const state = ctx.get();
    const now = new Date();
    const periods = questPeriods(now, state.settings.dayStartHour);
    const templates = questTemplates(state.settings.dailyNormWeight);
    const renames = new Map<string, string>();
    const scopes = [
      { scope: "daily", start: periods.dayStart, templates: templates.daily },
      { scope: "weekly", start: periods.weekStart, templates: templates.weekly },
    ] as const;
    for (const { scope, start, templates: list } of scopes) {
      for (const q of state.quests as Quest[]) {
        if (q.scope !== scope || q.periodStart.slice(0, 10) !== start.slice(0, 10)) continue;
        if (q.status === "expired" || !(periodMs(q.periodEnd) > now.getTime()) || q.rewardClaimed) continue;
        const template = list.find((t) => t.kind === q.kind);
        if (template && q.title === templateTitle(template, from)) renames.set(q.id, templateTitle(template, to));
      }
    }
    return renames;
  }

  return {
    setProfileName(raw: string): void {
      const name = wellFormed(raw);
      const at = nowIso();
      ctx.commit({ profile: { ...ctx.get().profile, name } }, [write.patch(T.profile, "singleton", { name, updatedAt: at })]);
    },

    async setLocale(locale: Locale): Promise<void> {
      const from = ctx.get().locale;
      if (locale !== from) {
        const oldNames = spherePresets(from);
        const newNames = spherePresets(locale);
        const sphereRenames = new Map<string, string>();
        for (const s of ctx.get().spheres) {
          const i = SPHERE_COLOR_KEYS.indexOf(s.colorKey as never);
          if (i >= 0 && s.name === oldNames[i].name) sphereRenames.set(s.id, newNames[i].name);
        }
        const sphereSeeds = await localSeeds(T.spheres, [...sphereRenames.keys()]);
        // A rename that follows the language is bookkeeping, not a user change:
        // the row stays clean with its `updatedAt`, so it is still a local seed.
        for (const id of sphereSeeds) {
          const name = sphereRenames.get(id)!;
          ctx.commit({ spheres: ctx.get().spheres.map((s) => (s.id === id ? { ...s, name } : s)) }, [write.columns(T.spheres, id, { name })]);
        }

        const questRenamesFound = questRenames(from, locale);
        const questSeeds = await localSeeds(T.quests, [...questRenamesFound.keys()]);
        for (const id of questSeeds) {
          const title = questRenamesFound.get(id)!;
          ctx.commit({ quests: ctx.get().quests.map((q) => (q.id === id ? { ...q, title } : q)) }, [write.columns(T.quests, id, { title })]);
        }
      }
      ctx.commit({ locale });
      setStoredLocale(locale);
    },

    updateSettings(patch: SettingsPatch): void {
      const state = ctx.get();
      const at = nowIso();
      // Fields without a value are not cleared, in memory as on disk; what
      // the row cannot hold (null in a required field, a field it has no
      // column for) is left out of memory too. The scale lives in memory only.
      const { uiScale, ...defined } = Object.fromEntries(Object.entries(patch).filter(([, v]) => v !== undefined)) as SettingsPatch;
      const change = editablePatch(T.settings, defined as Partial<SettingsRow>) as SettingsPatch;
      if (typeof uiScale === "number" && Number.isFinite(uiScale)) change.uiScale = uiScale;
      if (change.pauseMode !== undefined) {
        change.pauseRanges = setPaused(state.settings.pauseRanges ?? [], !!change.pauseMode, todayKey(state.settings.dayStartHour));
      }
      const settings: Settings = { ...state.settings, ...change, updatedAt: at };
      const held = change.escrow && change.escrow.enabled === false ? state.ledger.filter((e) => e.status === "held") : [];
      if (held.length > 0) {
        const releases = held.map((e) => releaseEntry(e, at));
        ctx.commit({ settings, ledger: [...state.ledger.filter((e) => e.status !== "held"), ...releases] }, [
          settingsWrite(change, at),
          write.deleteMany(
            T.ledger,
            held.map((e) => e.id),
          ),
          write.insertMany(T.ledger, releases),
        ]);
        return;
      }
      ctx.commit({ settings }, [settingsWrite(change, at)]);
    },
  };
}
