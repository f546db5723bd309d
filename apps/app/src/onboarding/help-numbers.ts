// The game's figures as the help and guide texts state them, each taken from
// the rule that decides it, so a changed rule changes every language's text.
import { DIFFICULTY_LEVELS, DIFFICULTY_WEIGHT, DIFFICULTY_XP, type DifficultyLevel } from "@/lib/domain";
import type { Locale } from "@/lib/languages";
import { HABIT_XP_USUAL, NEW_HABIT_XP, STREAK_CHECKIN_XP } from "@/rules/habits";
import { suggestCoins } from "@/rules/ledger";
import { xpForNextLevel } from "@/rules/levels";
import { questTemplates } from "@/rules/quests";

/** The bonus the texts advise for a stage or goal: about this share of what is inside. */
export const BONUS_SHARE = 0.25;

const quests = questTemplates(1);
const bonusSpan = (list: readonly { bonusXp: number }[]) => [Math.min(...list.map((q) => q.bonusXp)), Math.max(...list.map((q) => q.bonusXp))] as const;

const stageTasks: DifficultyLevel[] = ["medium", "easy", "hard"];
const stageTasksXp = stageTasks.map((d) => DIFFICULTY_XP[d]);
const stageSum = stageTasksXp.reduce((a, b) => a + b, 0);
const goalInside = 600;
const streakRuns = 20;

export const N = {
  xp: DIFFICULTY_XP,
  weight: DIFFICULTY_WEIGHT,
  coins: Object.fromEntries(DIFFICULTY_LEVELS.map((d) => [d, suggestCoins(DIFFICULTY_XP[d])])) as Record<DifficultyLevel, number>,
  minXp: Math.min(...DIFFICULTY_LEVELS.map((d) => DIFFICULTY_XP[d])),
  maxXp: Math.max(...DIFFICULTY_LEVELS.map((d) => DIFFICULTY_XP[d])),
  xpPerCoin: 100 / suggestCoins(100),
  level2: xpForNextLevel(1),
  levelSteps: [xpForNextLevel(2), xpForNextLevel(3)] as const,
  levelGrowth: xpForNextLevel(2) - xpForNextLevel(1),
  streakCheckIn: STREAK_CHECKIN_XP,
  streakRuns,
  streakTotal: (streakRuns - 1) * STREAK_CHECKIN_XP + DIFFICULTY_XP.hard,
  habitXp: NEW_HABIT_XP,
  habitUsual: HABIT_XP_USUAL,
  bonusPercent: Math.round(BONUS_SHARE * 100),
  stageTasksXp,
  stageSum,
  stageBonus: Math.round(stageSum * BONUS_SHARE),
  goalInside,
  goalBonus: Math.round(goalInside * BONUS_SHARE),
  dailyQuest: bonusSpan(quests.daily),
  weeklyQuest: bonusSpan(quests.weekly),
  filmCoins: 4 * suggestCoins(DIFFICULTY_XP.medium),
  filmTasks: 4,
  showcaseStages: [100, 35, 0] as const,
};

/** A whole number in the language's usual form (1,300 / 1 300 / 1.300). */
export function num(n: number, locale: Locale): string {
  return new Intl.NumberFormat(locale === "uk" ? "uk-UA" : locale).format(n);
}
