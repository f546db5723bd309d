// Life spheres: the six presets, the colour keys, the guards on sphere
// changes, and the merge of spheres that are the same sphere twice (presets
// seeded on two devices, or the same name created twice by hand).

import { LOCALES, type Locale } from "@/lib/languages";
import type { Goal, LedgerEntry, LifeSphere, Habit, Task } from "@/types/records";

export type SphereColorKey = "career" | "health" | "finance" | "relations" | "growth" | "rest";

/** Preset order; the last one, rest, is reserved for the one rest sphere. */
export const SPHERE_COLOR_KEYS: readonly SphereColorKey[] = ["career", "health", "finance", "relations", "growth", "rest"];

/** The keys a user may pick for a sphere of their own. */
export const CUSTOM_SPHERE_COLORS: readonly SphereColorKey[] = ["career", "health", "finance", "relations", "growth"];

export const SPHERE_ICONS: Readonly<Record<SphereColorKey, string>> = {
  career: "briefcase",
  health: "heart",
  finance: "coins",
  relations: "users",
  growth: "book",
  rest: "leaf",
};

const PRESET_NAMES: Readonly<Record<Locale, Readonly<Record<SphereColorKey, string>>>> = {
  en: { career: "Career", health: "Health", finance: "Finance", relations: "Relationships", growth: "Growth", rest: "Rest" },
  ru: { career: "Карьера", health: "Здоровье", finance: "Финансы", relations: "Отношения", growth: "Развитие", rest: "Отдых" },
  uk: { career: "Кар'єра", health: "Здоров'я", finance: "Фінанси", relations: "Стосунки", growth: "Розвиток", rest: "Відпочинок" },
  ro: { career: "Carieră", health: "Sănătate", finance: "Finanțe", relations: "Relații", growth: "Dezvoltare", rest: "Odihnă" },
  de: { career: "Karriere", health: "Gesundheit", finance: "Finanzen", relations: "Beziehungen", growth: "Entwicklung", rest: "Erholung" },
  fr: { career: "Carrière", health: "Santé", finance: "Finances", relations: "Relations", growth: "Développement", rest: "Repos" },
  es: { career: "Carrera", health: "Salud", finance: "Finanzas", relations: "Relaciones", growth: "Crecimiento", rest: "Descanso" },
};

export interface SpherePreset {
  name: string;
  colorKey: SphereColorKey;
  icon: string;
}

export function spherePresets(language: Locale): SpherePreset[] {
  const names = PRESET_NAMES[language] ?? PRESET_NAMES.en;
  return SPHERE_COLOR_KEYS.map((colorKey) => ({ name: names[colorKey], colorKey, icon: SPHERE_ICONS[colorKey] }));
}

type SphereLike = Pick<LifeSphere, "id" | "name" | "colorKey" | "isArchived">;

export function pickableSpheres<S extends Pick<LifeSphere, "id" | "isArchived">>(spheres: readonly S[], selectedId?: string | null): S[] {
  return spheres.filter((s) => !s.isArchived || s.id === selectedId);
}

/** The rest sphere and the last visible sphere can never be hidden. */
export function canHideSphere(spheres: readonly Pick<LifeSphere, "id" | "colorKey" | "isArchived">[], id: string): boolean {
  const sphere = spheres.find((s) => s.id === id);
  if (!sphere || sphere.colorKey === "rest") return false;
  return spheres.some((s) => s.id !== id && !s.isArchived);
}

/** The custom colour used least (hidden spheres included); ties go to the earlier key. */
export function nextSphereColor(spheres: readonly Pick<LifeSphere, "colorKey">[]): SphereColorKey {
  let best = CUSTOM_SPHERE_COLORS[0];
  let bestCount = Infinity;
  for (const key of CUSTOM_SPHERE_COLORS) {
    const count = spheres.filter((s) => s.colorKey === key).length;
    if (count < bestCount) {
      best = key;
      bestCount = count;
    }
  }
  return best;
}

function normalName(name: string | null | undefined): string {
  // Plain Unicode lower case on purpose: locale rules (Turkish i) would make
  // the key differ between devices.
  return String(name ?? "")
    .trim()
    .toLowerCase();
}

const PRESET_KEYS: ReadonlySet<string> = new Set(SPHERE_COLOR_KEYS.flatMap((colorKey) => LOCALES.map((l) => `${colorKey}:${normalName(PRESET_NAMES[l][colorKey])}`)));

/** Same key, same sphere: the colour key plus the name, or ":preset" for a preset's name in any language. */
export function sphereKey(sphere: Pick<LifeSphere, "name" | "colorKey">): string {
  const key = `${sphere.colorKey}:${normalName(sphere.name)}`;
  return PRESET_KEYS.has(key) ? `${sphere.colorKey}:preset` : key;
}

export function sphereKeyTaken(
  spheres: readonly Pick<LifeSphere, "id" | "name" | "colorKey">[],
  candidate: Pick<LifeSphere, "name" | "colorKey">,
  ignoreId?: string | null,
): boolean {
  if (normalName(candidate.name) === "") return false;
  const key = sphereKey(candidate);
  return spheres.some((s) => s.id !== ignoreId && sphereKey(s) === key);
}

export type SpherePatch = Partial<Pick<LifeSphere, "name" | "colorKey" | "icon" | "description" | "isArchived" | "order">>;

/** A copy of the patch without the changes that are not allowed. */
export function guardSpherePatch<P extends SpherePatch>(spheres: readonly SphereLike[], id: string, patch: P): P {
  const out: P = { ...patch };
  const sphere = spheres.find((s) => s.id === id);
  if (out.isArchived === true && !canHideSphere(spheres, id)) delete out.isArchived;
  if (sphere && out.colorKey !== undefined && (sphere.colorKey === "rest") !== (out.colorKey === "rest")) delete out.colorKey;
  if (sphere && (out.name !== undefined || out.colorKey !== undefined)) {
    const candidate = { name: out.name ?? sphere.name, colorKey: out.colorKey ?? sphere.colorKey };
    if (sphereKey(candidate) !== sphereKey(sphere) && sphereKeyTaken(spheres, candidate, id)) {
      delete out.name;
      delete out.colorKey;
    }
  }
  return out;
}

// ---- merges ----

export interface SphereMergeItem {
  survivorId: string;
  duplicateIds: string[];
  removedIds: string[];
  unhide: boolean;
  inherit: { description?: string; icon?: string };
}

type MergeSphere = Pick<LifeSphere, "id" | "name" | "colorKey" | "icon" | "description" | "isArchived" | "createdAt" | "updatedAt">;

function cmp(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

function isBlank(text: string | null | undefined): boolean {
  return String(text ?? "").trim() === "";
}

export function planSphereMerges(live: readonly MergeSphere[], tombstoned: readonly Pick<LifeSphere, "id" | "name" | "colorKey">[] = []): SphereMergeItem[] {
  // A sphere with an empty name is never merged.
  const groups = new Map<string, MergeSphere[]>();
  for (const s of live) {
    if (normalName(s.name) === "") continue;
    const key = sphereKey(s);
    const group = groups.get(key);
    if (group) group.push(s);
    else groups.set(key, [s]);
  }

  const items: SphereMergeItem[] = [];
  for (const [key, members] of groups) {
    const ordered = [...members].sort((a, b) => cmp(a.createdAt, b.createdAt) || cmp(a.id, b.id));
    const survivor = ordered[0];
    const duplicates = ordered.slice(1);
    const removedIds = tombstoned
      .filter((t) => normalName(t.name) !== "" && sphereKey(t) === key)
      .map((t) => t.id)
      .sort(cmp);
    if (duplicates.length === 0 && removedIds.length === 0) continue;

    const recentFirst = [...duplicates].sort((a, b) => cmp(b.updatedAt, a.updatedAt) || cmp(b.id, a.id));
    const inherit: SphereMergeItem["inherit"] = {};
    if (isBlank(survivor.description)) {
      const donor = recentFirst.find((d) => !isBlank(d.description));
      if (donor) inherit.description = donor.description!;
    }
    const presetIcon = SPHERE_ICONS[survivor.colorKey as SphereColorKey];
    if (survivor.icon === presetIcon) {
      const donor = recentFirst.find((d) => d.icon !== presetIcon);
      if (donor && donor.icon) inherit.icon = donor.icon;
    }
    items.push({
      survivorId: survivor.id,
      duplicateIds: duplicates.map((d) => d.id).sort(cmp),
      removedIds,
      unhide: survivor.isArchived && duplicates.some((d) => !d.isArchived),
      inherit,
    });
  }
  return items;
}

export interface SphereRewrites {
  goals: { id: string; primarySphereId: string; secondarySphereIds: string[] }[];
  tasks: { id: string; sphereId: string }[];
  habits: { id: string; sphereId: string }[];
  ledger: { id: string; sphereId: string }[];
}

/** Every reference to a duplicate or removed sphere moved to its survivor. */
export function sphereRewrites(
  plan: readonly SphereMergeItem[],
  state: {
    goals: readonly Pick<Goal, "id" | "primarySphereId" | "secondarySphereIds">[];
    tasks: readonly Pick<Task, "id" | "sphereId">[];
    habits: readonly Pick<Habit, "id" | "sphereId">[];
    ledger: readonly Pick<LedgerEntry, "id" | "sphereId">[];
  },
): SphereRewrites {
  const map = new Map<string, string>();
  for (const item of plan) for (const id of [...item.duplicateIds, ...item.removedIds]) map.set(id, item.survivorId);
  const out: SphereRewrites = { goals: [], tasks: [], habits: [], ledger: [] };
  if (map.size === 0) return out;

  for (const g of state.goals) {
    const secondaries = g.secondarySphereIds ?? [];
    if (!map.has(g.primarySphereId) && !secondaries.some((id) => map.has(id))) continue;
    const primarySphereId = map.get(g.primarySphereId) ?? g.primarySphereId;
    const secondarySphereIds: string[] = [];
    for (const id of secondaries) {
      const mapped = map.get(id) ?? id;
      if (mapped !== primarySphereId && !secondarySphereIds.includes(mapped)) secondarySphereIds.push(mapped);
    }
    out.goals.push({ id: g.id, primarySphereId, secondarySphereIds });
  }
  const moved = (records: readonly { id: string; sphereId: string | null }[]) =>
    records.filter((r) => r.sphereId !== null && map.has(r.sphereId)).map((r) => ({ id: r.id, sphereId: map.get(r.sphereId!)! }));
  out.tasks = moved(state.tasks);
  out.habits = moved(state.habits);
  out.ledger = moved(state.ledger);
  return out;
}
