// What the reward shop shows: the two sections, each row's state against the
// coin balance, the toast a redemption ends in, the newest history rows, and
// the new-reward form's input.
import { readWholeNumber } from "@/habits";
import type { AddRewardInput, RedeemResult } from "@/store";
import type { Redemption, Reward } from "@/types/records";

export const HISTORY_ROWS = 10;

export interface RewardRowState {
  recovery: boolean;
  /** A recovery reward is free whatever its stored cost. */
  costShown: number;
  used: boolean;
  affordable: boolean;
  enabled: boolean;
  /** Coins still missing for a bonus reward that is neither used nor affordable; 0 otherwise. */
  missing: number;
}

export function rewardRowState(reward: Pick<Reward, "category" | "cost" | "isRepeatable" | "timesRedeemed">, balance: number): RewardRowState {
  const recovery = reward.category === "recovery";
  const costShown = recovery ? 0 : (reward.cost ?? 0);
  const used = !reward.isRepeatable && (reward.timesRedeemed ?? 0) > 0;
  const affordable = balance >= costShown;
  return { recovery, costShown, used, affordable, enabled: recovery || affordable, missing: !recovery && !used && !affordable ? costShown - balance : 0 };
}

export function rewardSections<R extends Pick<Reward, "category">>(rewards: readonly R[]): { recovery: R[]; bonus: R[] } {
  return { recovery: rewards.filter((r) => r.category === "recovery"), bonus: rewards.filter((r) => r.category === "bonus") };
}

/** The ten newest redemptions, newest first. */
export function recentRedemptions<R extends Pick<Redemption, "occurredAt" | "id">>(redemptions: readonly R[], n = HISTORY_ROWS): R[] {
  return [...redemptions]
    .sort((a, b) => (a.occurredAt !== b.occurredAt ? (a.occurredAt < b.occurredAt ? 1 : -1) : a.id < b.id ? 1 : a.id > b.id ? -1 : 0))
    .slice(0, n);
}

export type RedeemToast = { kind: "spent"; coins: number } | { kind: "credited"; xp: number } | { kind: "not-enough" } | null;

/** What a press on Buy or Check off says; a refusal other than the balance says nothing. */
export function redeemToast(result: RedeemResult): RedeemToast {
  if (result.ok) return result.coinsSpent > 0 ? { kind: "spent", coins: result.coinsSpent } : { kind: "credited", xp: result.xpEarned };
  return result.reason === "not-enough-coins" ? { kind: "not-enough" } : null;
}

export interface RewardFormValues {
  name: string;
  category: "recovery" | "bonus";
  cost: string;
  repeatable: boolean;
}

export function emptyRewardForm(): RewardFormValues {
  return { name: "", category: "recovery", cost: "50", repeatable: true };
}

/** The input for the store, or null while the name is blank. The store makes a negative cost 0. */
export function rewardInput(values: RewardFormValues): AddRewardInput | null {
  const title = values.name.trim();
  if (!title) return null;
  return { title, category: values.category, cost: readWholeNumber(values.cost) ?? 0, isRepeatable: values.repeatable };
}
