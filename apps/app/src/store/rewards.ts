// The reward shop: bonus rewards bought with coins, recovery rewards that pay
// rest XP, and the redemption history, of which the 200 newest are kept.
import { and, isNull, notInArray, sql } from "drizzle-orm";

import { getDb } from "@/db/adapter";
import { editablePatch, tombstonePatch } from "@/db/persist";
import * as T from "@/db/schema";
import { nowIso, uid } from "@/lib/day";
import { ledgerTotals, makeEntry } from "@/rules/ledger";
import { REST_BLOCK_XP } from "@/rules/rest";
import type { LedgerEntry, Redemption, Reward } from "@/types/records";

import { write, type Write } from "./commit";
import { asRecord, type NewRecord, type StoreContext } from "./context";
import type { AddRewardInput, RedeemResult } from "./types";

export const MAX_REDEMPTIONS = 200;

/** Newest first by `occurredAt`; equal times by id, so memory and storage keep the same rows. */
export function newestFirst(a: Pick<Redemption, "occurredAt" | "id">, b: Pick<Redemption, "occurredAt" | "id">): number {
  if (a.occurredAt !== b.occurredAt) return a.occurredAt < b.occurredAt ? 1 : -1;
  return a.id < b.id ? 1 : a.id > b.id ? -1 : 0;
}

/** The 200 newest redemptions, newest first. */
export function keepNewest(redemptions: readonly Redemption[]): Redemption[] {
  return [...redemptions].sort(newestFirst).slice(0, MAX_REDEMPTIONS);
}

/** Tombstones every live redemption row after the 200 newest, in one statement ordered as `newestFirst`. */
const trimStoredRedemptions: Write = () => {
  const r = T.redemptions;
  const newest = getDb()
    .select({ id: r.id })
    .from(r)
    .where(isNull(r.deletedAt))
    .orderBy(sql`${r.occurredAt} DESC`, sql`${r.id} DESC`)
    .limit(MAX_REDEMPTIONS);
  return getDb()
    .update(r)
    .set(tombstonePatch(r))
    .where(and(isNull(r.deletedAt), notInArray(r.id, newest)));
};

export interface RewardActions {
  addReward(input: AddRewardInput): Reward;
  updateReward(id: string, patch: Partial<Reward>): void;
  deleteReward(id: string): void;
  redeemReward(id: string): RedeemResult;
}

/** The trim's read runs after the redemption's insert, so it counts the new row. */
function redemptionWrites(reward: Pick<Reward, "id" | "timesRedeemed" | "updatedAt">, redemption: Redemption, entry: LedgerEntry): Write[] {
  return [
    write.patch(T.rewards, reward.id, { timesRedeemed: reward.timesRedeemed, updatedAt: reward.updatedAt }),
    write.insert(T.redemptions, { ...redemption, updatedAt: redemption.occurredAt }),
    trimStoredRedemptions,
    write.insert(T.ledger, entry),
  ];
}

const refused = (reason: NonNullable<RedeemResult["reason"]>): RedeemResult => ({ ok: false, reason, coinsSpent: 0, xpEarned: 0 });

export function rewardActions(ctx: StoreContext): RewardActions {
  return {
    addReward(input: AddRewardInput): Reward {
      const at = nowIso();
      const recovery = input.category === "recovery";
      const reward = asRecord<Reward>({
        id: uid(),
        title: input.title,
        category: input.category,
        cost: recovery ? 0 : Math.max(0, input.cost ?? 0),
        icon: input.icon ?? "gift",
        isRepeatable: input.isRepeatable ?? true,
        timesRedeemed: 0,
        createdAt: at,
        updatedAt: at,
      });
      ctx.commit({ rewards: [...ctx.get().rewards, reward] }, [write.insert(T.rewards, reward)]);
      return reward;
    },

    updateReward(id: string, patch: Partial<Reward>): void {
      const at = nowIso();
      const state = ctx.get();
      // What the row cannot hold never reaches memory either.
      const edit = { ...editablePatch(T.rewards, patch), updatedAt: at };
      ctx.commit({ rewards: state.rewards.map((r) => (r.id === id ? { ...r, ...edit } : r)) }, [write.patch(T.rewards, id, edit)]);
    },

    deleteReward(id: string): void {
      ctx.commit({ rewards: ctx.get().rewards.filter((r) => r.id !== id) }, [write.delete(T.rewards, id)]);
    },

    redeemReward(id: string): RedeemResult {
      const state = ctx.get();
      const reward = state.rewards.find((r) => r.id === id);
      if (!reward) return refused("not-found");
      if (!reward.isRepeatable && reward.timesRedeemed > 0) return refused("already-redeemed");
      const bonus = reward.category !== "recovery";
      if (bonus && reward.cost > ledgerTotals(state.ledger).coinBalance) return refused("not-enough-coins");
      const at = nowIso();
      const coinsSpent = bonus ? reward.cost : 0;
      const xpEarned = bonus ? 0 : REST_BLOCK_XP;
      const entry = bonus
        ? makeEntry({ sourceType: "reward", sourceId: id, coinDelta: -reward.cost }, at)
        : makeEntry(
            {
              sourceType: "reward",
              sourceId: id,
              xpDelta: REST_BLOCK_XP,
              sphereId: state.spheres.find((s) => s.colorKey === "rest")?.id ?? null,
            },
            at,
          );
      // Like a quest made by `init`, a redemption carries no `updatedAt` in memory; its row gets `occurredAt`.
      const redemption = asRecord<Redemption>({
        id: uid(),
        rewardId: id,
        rewardTitle: reward.title,
        category: reward.category,
        coinsSpent,
        xpEarned,
        occurredAt: at,
      } as NewRecord<Redemption>);
      const redeemed = { ...reward, timesRedeemed: reward.timesRedeemed + 1, updatedAt: at };
      ctx.commit(
        {
          rewards: state.rewards.map((r) => (r.id === id ? redeemed : r)),
          redemptions: keepNewest([redemption, ...state.redemptions]),
          ledger: [...state.ledger, entry],
        },
        redemptionWrites(redeemed, redemption, entry),
      );
      return { ok: true, coinsSpent, xpEarned };
    },
  };
}
