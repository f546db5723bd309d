// The level curve and the ranks. Level, rank and progress are always derived
// from the ledger's total XP; nothing here is stored.

import type { Locale } from "@/lib/languages";
import { roundHalfUp } from "@/rules/round";

export const MAX_LEVEL = 200;

export type RankId = "bronze" | "silver" | "gold" | "platinum" | "sapphire" | "amethyst";

export interface Rank {
  id: RankId;
  minLevel: number;
  color: string;
}

/** Ascending by `minLevel`; a rank applies up to the next rank's minimum. */
export const RANKS: readonly Rank[] = Object.freeze([
  { id: "bronze", minLevel: 1, color: "#C68B4F" },
  { id: "silver", minLevel: 5, color: "#B4ADA4" },
  { id: "gold", minLevel: 10, color: "#E8B33C" },
  { id: "platinum", minLevel: 15, color: "#9FBFC4" },
  { id: "sapphire", minLevel: 20, color: "#4A86D8" },
  { id: "amethyst", minLevel: 25, color: "#C084FC" },
] as Rank[]);

export const RANK_LABELS: Readonly<Record<Locale, Readonly<Record<RankId, string>>>> = {
  en: { bronze: "Bronze", silver: "Silver", gold: "Gold", platinum: "Platinum", sapphire: "Sapphire", amethyst: "Amethyst" },
  ru: { bronze: "Бронза", silver: "Серебро", gold: "Золото", platinum: "Платина", sapphire: "Сапфир", amethyst: "Аметист" },
  uk: { bronze: "Бронза", silver: "Срібло", gold: "Золото", platinum: "Платина", sapphire: "Сапфір", amethyst: "Аметист" },
  ro: { bronze: "Bronz", silver: "Argint", gold: "Aur", platinum: "Platină", sapphire: "Safir", amethyst: "Ametist" },
  de: { bronze: "Bronze", silver: "Silber", gold: "Gold", platinum: "Platin", sapphire: "Saphir", amethyst: "Amethyst" },
  fr: { bronze: "Bronze", silver: "Argent", gold: "Or", platinum: "Platine", sapphire: "Saphir", amethyst: "Améthyste" },
  es: { bronze: "Bronce", silver: "Plata", gold: "Oro", platinum: "Platino", sapphire: "Zafiro", amethyst: "Amatista" },
};

export function rankLabel(rank: RankId, language: Locale): string {
  return (RANK_LABELS[language] ?? RANK_LABELS.en)[rank];
}

/** XP needed to go from `level` to the next one. */
export function xpForNextLevel(level: number): number {
  return 400 * level + 100;
}

/** Total XP at which `level` is reached (0 for level 1). */
export function totalXpToReachLevel(level: number): number {
  return level <= 1 ? 0 : 200 * level * level - 100 * level - 100;
}

export interface LevelInfo {
  level: number;
  xpIntoLevel: number;
  xpForNext: number;
  progressPercent: number;
  rank: Rank;
}

export function rankForLevel(level: number): Rank {
  let rank = RANKS[0];
  for (const r of RANKS) if (r.minLevel <= level) rank = r;
  return rank;
}

export function levelFromTotalXp(totalXp: number): LevelInfo {
  // A total exactly at a threshold already belongs to the higher level.
  let level = 1;
  while (level < MAX_LEVEL && totalXpToReachLevel(level + 1) <= totalXp) level++;
  const xpIntoLevel = totalXp - totalXpToReachLevel(level);
  const xpForNext = xpForNextLevel(level);
  // Beyond the cap xpIntoLevel keeps growing; the bar just stays full.
  const progressPercent = Math.min(100, roundHalfUp((xpIntoLevel / xpForNext) * 100));
  return { level, xpIntoLevel, xpForNext, progressPercent, rank: rankForLevel(level) };
}
