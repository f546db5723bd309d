import { describe, expect, it } from "vitest";

import type { Reward } from "@/types/records";

import { emptyRewardForm, recentRedemptions, redeemToast, rewardInput, rewardRowState, rewardSections } from "./rules";
import { NEW_REWARD_TEXT, REWARD_TEXT } from "./texts";

const reward = (over: Partial<Reward>): Pick<Reward, "category" | "cost" | "isRepeatable" | "timesRedeemed"> => ({
  category: "bonus",
  cost: 50,
  isRepeatable: true,
  timesRedeemed: 0,
  ...over,
});

describe("reward rows against the balance", () => {
  it.each([
    ["bonus, affordable", reward({}), 60, { costShown: 50, enabled: true, used: false, missing: 0 }],
    ["bonus, 10 short", reward({}), 40, { enabled: false, missing: 10 }],
    ["bonus with a negative balance", reward({}), -20, { enabled: false, missing: 70 }],
    ["bonus costing 0 with a negative balance", reward({ cost: 0 }), -5, { costShown: 0, enabled: false, missing: 5 }],
    ["bonus costing 0", reward({ cost: 0 }), 0, { enabled: true, missing: 0 }],
    ["used: no missing line even when unaffordable", reward({ isRepeatable: false, timesRedeemed: 1 }), 0, { used: true, missing: 0 }],
    ["repeatable after redemptions is not used", reward({ timesRedeemed: 4 }), 100, { used: false, enabled: true }],
    ["recovery is free whatever its stored cost", reward({ category: "recovery", cost: 30 }), -100, { recovery: true, costShown: 0, enabled: true, missing: 0 }],
  ] as const)("%s", (_name, r, balance, expected) => {
    expect(rewardRowState(r, balance)).toMatchObject(expected);
  });

  it("splits the sections in store order and leaves out unknown categories", () => {
    const rows = [
      { id: "a", category: "bonus" },
      { id: "b", category: "recovery" },
      { id: "c", category: "other" },
      { id: "d", category: "bonus" },
    ] as unknown as Reward[];
    const { recovery, bonus } = rewardSections(rows);
    expect([recovery.map((r) => r.id), bonus.map((r) => r.id)]).toEqual([["b"], ["a", "d"]]);
  });
});

describe("what a redemption says", () => {
  it.each([
    ["bought", { ok: true, coinsSpent: 50, xpEarned: 0 }, "-50 coins, A movie night", "-50 монет · A movie night"],
    ["checked off", { ok: true, coinsSpent: 0, xpEarned: 8 }, "Credited, +8 XP", "Зачислено · +8 XP"],
    ["a free bonus", { ok: true, coinsSpent: 0, xpEarned: 0 }, "Credited, +0 XP", "Зачислено · +0 XP"],
    ["refused for the balance", { ok: false, reason: "not-enough-coins", coinsSpent: 0, xpEarned: 0 }, "Not enough coins", "Не хватает монет"],
    ["already used", { ok: false, reason: "already-redeemed", coinsSpent: 0, xpEarned: 0 }, null, null],
    ["gone", { ok: false, reason: "not-found", coinsSpent: 0, xpEarned: 0 }, null, null],
  ] as const)("%s", (_name, result, en, ru) => {
    const toast = redeemToast(result);
    const text = (locale: "en" | "ru") => {
      const t = REWARD_TEXT[locale];
      if (toast?.kind === "spent") return t.coinsSpent(toast.coins, "A movie night");
      if (toast?.kind === "credited") return t.credited(toast.xp);
      if (toast?.kind === "not-enough") return t.notEnoughCoins;
      return null;
    };
    expect([text("en"), text("ru")]).toEqual([en, ru]);
  });

  it("coin words agree with the count where the language asks", () => {
    expect(REWARD_TEXT.en.coins(1)).toBe("1 coins");
    expect(REWARD_TEXT.de.coins(1)).toBe("1 Münze");
    expect(REWARD_TEXT.ro.coinsSpent(20, "Film")).toBe("-20 de monede · Film");
    expect(REWARD_TEXT.en.recoveryXp(8, null)).toBe("+8 XP");
    expect(REWARD_TEXT.en.recoveryXp(8, "Rest")).toBe("+8 XP to the Rest sphere");
  });
});

describe("history", () => {
  it("shows the ten newest, newest first", () => {
    const rows = Array.from({ length: 15 }, (_, i) => ({ id: `r${String(i).padStart(2, "0")}`, occurredAt: new Date(Date.UTC(2025, 0, 1 + i)).toISOString() }));
    const shuffled = [...rows].reverse().sort((a, b) => (a.id.charCodeAt(2) % 3) - (b.id.charCodeAt(2) % 3));
    expect(recentRedemptions(shuffled).map((r) => r.id)).toEqual(rows.slice(5).reverse().map((r) => r.id));
  });
});

describe("the new-reward input", () => {
  it.each([
    ["defaults: a repeatable recovery reward", {}, { category: "recovery", isRepeatable: true, cost: 50 }],
    ["bonus abc costs 0", { category: "bonus", cost: "abc" }, { cost: 0 }],
    ["bonus empty costs 0", { category: "bonus", cost: "" }, { cost: 0 }],
    ["bonus -5 goes to the store as -5 (the store makes it 0)", { category: "bonus", cost: "-5" }, { cost: -5 }],
    ["bonus 12.7 costs 12", { category: "bonus", cost: "12.7" }, { cost: 12 }],
    ["bonus 007 costs 7", { category: "bonus", cost: "007" }, { cost: 7 }],
    ["not repeatable", { repeatable: false }, { isRepeatable: false }],
  ] as const)("%s", (_name, over, expected) => {
    expect(rewardInput({ ...emptyRewardForm(), name: " Film night ", ...over })).toMatchObject({ title: "Film night", ...expected });
  });

  it("needs a name that is not blank", () => {
    expect(rewardInput({ ...emptyRewardForm(), name: "   " })).toBeNull();
    expect(NEW_REWARD_TEXT.en.balanceHint(-20)).toBe("Balance: -20");
  });
});
