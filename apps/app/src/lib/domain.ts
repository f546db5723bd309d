// Constant tables shared by the game rules and the screens: settings defaults,
// difficulty levels, quality ratings and the task estimate limit.
//
// Every table is frozen: readers share one copy, and a settings change builds
// a new record instead of editing the defaults.

import type { Locale } from "@/lib/languages";
import type { DifficultyLevel, SettingsValues, TaskQuality as QualityRating } from "@/types/records";

export type { DifficultyLevel, QualityRating };

export const DIFFICULTY_LEVELS: readonly DifficultyLevel[] = Object.freeze(["trivial", "easy", "medium", "hard", "epic"]);
export const QUALITY_RATINGS: readonly QualityRating[] = Object.freeze(["rough", "ok", "great"]);

function deepFreeze<T>(value: T): T {
  if (value && typeof value === "object") {
    for (const inner of Object.values(value as object)) deepFreeze(inner);
    Object.freeze(value);
  }
  return value;
}

export const DEFAULT_SETTINGS: Readonly<SettingsValues> = deepFreeze({
  theme: "system",
  penaltiesEnabled: false,
  penaltyDailyCap: 100,
  hardcoreBalance: false,
  escrow: { enabled: false, payoutPercent: 50 },
  qualityPromptEnabled: true,
  pauseMode: false,
  pauseRanges: [],
  dayStartHour: 4,
  dailyNormWeight: 15,
  questCount: { daily: 3, weekly: 2 },
  uiScale: 1,
});

export const DIFFICULTY_WEIGHT: Readonly<Record<DifficultyLevel, number>> = deepFreeze({
  trivial: 1,
  easy: 2,
  medium: 3,
  hard: 5,
  epic: 8,
});

export const DIFFICULTY_XP: Readonly<Record<DifficultyLevel, number>> = deepFreeze({
  trivial: 5,
  easy: 15,
  medium: 25,
  hard: 40,
  epic: 60,
});

export const DIFFICULTY_LABELS: Readonly<Record<Locale, Readonly<Record<DifficultyLevel, string>>>> = deepFreeze({
  en: { trivial: "Trivial", easy: "Easy", medium: "Medium", hard: "Hard", epic: "Epic" },
  ru: { trivial: "Тривиально", easy: "Легко", medium: "Средне", hard: "Сложно", epic: "Эпично" },
  uk: { trivial: "Тривіально", easy: "Легко", medium: "Середньо", hard: "Складно", epic: "Епічно" },
  ro: { trivial: "Banal", easy: "Ușor", medium: "Mediu", hard: "Greu", epic: "Epic" },
  de: { trivial: "Trivial", easy: "Leicht", medium: "Mittel", hard: "Schwer", epic: "Episch" },
  fr: { trivial: "Trivial", easy: "Facile", medium: "Moyen", hard: "Difficile", epic: "Épique" },
  es: { trivial: "Trivial", easy: "Fácil", medium: "Media", hard: "Difícil", epic: "Épica" },
});

export const QUALITY_LABELS: Readonly<Record<Locale, Readonly<Record<QualityRating, string>>>> = deepFreeze({
  en: { rough: "Rough", ok: "OK", great: "Great" },
  ru: { rough: "Начерно", ok: "Нормально", great: "Отлично" },
  uk: { rough: "Начорно", ok: "Нормально", great: "Чудово" },
  ro: { rough: "Slab", ok: "OK", great: "Excelent" },
  de: { rough: "Mäßig", ok: "OK", great: "Super" },
  fr: { rough: "Bof", ok: "OK", great: "Top" },
  es: { rough: "Regular", ok: "Bien", great: "Genial" },
});

/** One day: the largest time estimate a task may carry. */
export const MAX_ESTIMATE_MINUTES = 1440;

export const NO_DEADLINE: Readonly<Record<Locale, string>> = deepFreeze({
  en: "No deadline",
  ru: "Без дедлайна",
  uk: "Без дедлайну",
  ro: "Fără termen",
  de: "Ohne Frist",
  fr: "Sans échéance",
  es: "Sin fecha límite",
});

/**
 * Whole minutes from a typed estimate, read the lenient way ("90min" is 90,
 * "1.5" is 1), capped at one day; undefined when nothing positive was typed.
 */
export function parseEstimate(text: string): number | undefined {
  const n = Number.parseInt(text, 10);
  if (!Number.isFinite(n) || n <= 0) return undefined;
  return Math.min(n, MAX_ESTIMATE_MINUTES);
}
