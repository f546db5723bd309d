// Habit, reward and penalty actions on the real database: check-ins and
// their reversal, slips within the daily cap and the balance floor, the
// reward shop and the redemption history. Every case ends with memory and
// disk in agreement.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { flushDb } from "@/db/persist";
import { makeEntry } from "@/rules/ledger";
import { selectQuestsWithProgress } from "@/store";
import type { LedgerEntry, Settings } from "@/types/records";

import type { AppStore } from "./create";
import { openHarness, reloadSides, type StoreHarness } from "../../tests/support/store-harness";

let harness: StoreHarness;
let store: AppStore;

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(2025, 2, 12, 10, 0)); // Wednesday 12 March 2025, 10:00 local
  harness = await openHarness();
  store = harness.newStore("en");
  await store.getState().hydrate();
});

afterEach(async () => {
  vi.useRealTimers();
  await harness.close();
});

async function expectMemoryOnDisk(): Promise<void> {
  const { memory, disk } = await reloadSides(harness, store);
  expect(disk).toEqual(memory);
}

function sphereId(colorKey = "health"): string {
  return store.getState().spheres.find((s) => s.colorKey === colorKey)!.id;
}

/** Settings changed in memory and in the row, as a settings screen would leave them. */
async function setSettings(patch: Partial<Settings>): Promise<void> {
  store.getState().updateSettings(patch);
  await flushDb();
}

/** Coins earned earlier today (a quest bonus, which no penalty rule looks at). */
async function giveCoins(coins: number): Promise<void> {
  const entry = makeEntry({ sourceType: "quest", sourceId: "seed", coinDelta: coins });
  store.setState({ ledger: [...store.getState().ledger, entry] });
  await harness.execute("INSERT INTO ledger (id, occurred_at, source_type, source_id, xp_delta, coin_delta, status, updated_at) VALUES (?, ?, 'quest', 'seed', 0, ?, 'paid', ?)", [
    entry.id,
    entry.occurredAt,
    coins,
    entry.updatedAt,
  ]);
}

function balance(): number {
  return store.getState().ledger.reduce((s, e) => (e.status === "held" ? s : s + e.coinDelta), 0);
}

function lastEntry(): LedgerEntry {
  const ledger = store.getState().ledger;
  return ledger[ledger.length - 1];
}

describe("habits", () => {
  it("makes a habit with its defaults, and treats negative amounts as the defaults", async () => {
    const plain = store.getState().addHabit({ title: "Read", sphereId: sphereId() });
    expect(plain).toMatchObject({ polarity: "positive", cadence: { type: "daily" }, xpPerCheckIn: 5, coinPenalty: 10, freezesLeft: 1, checkIns: [] });
    const odd = store.getState().addHabit({ title: "Odd", sphereId: sphereId(), xpPerCheckIn: -3, coinPenalty: -20 });
    expect([odd.xpPerCheckIn, odd.coinPenalty]).toEqual([5, 10]);
    store.getState().updateHabit(plain.id, { xpPerCheckIn: -1, coinPenalty: -1 });
    expect(store.getState().habits.find((h) => h.id === plain.id)).toMatchObject({ xpPerCheckIn: 5, coinPenalty: 10 });
    await expectMemoryOnDisk();
  });

  it("pays a check-in once a day, never for a negative habit", async () => {
    const s = store.getState();
    const habit = s.addHabit({ title: "Run", sphereId: sphereId(), xpPerCheckIn: 7 });
    const bad = s.addHabit({ title: "Smoke", sphereId: sphereId(), polarity: "negative" });
    expect(store.getState().checkInHabit(habit.id)).toEqual({ xp: 7, streak: 1 });
    expect(lastEntry()).toMatchObject({ sourceType: "habit", sourceId: habit.id, xpDelta: 7, coinDelta: 1, sphereId: habit.sphereId, note: null });
    expect(store.getState().checkInHabit(habit.id)).toBeNull();
    expect(store.getState().checkInHabit(bad.id)).toBeNull();
    expect(store.getState().habits.find((h) => h.id === habit.id)).toMatchObject({ checkIns: ["2025-03-12"], currentStreak: 1, bestStreak: 1 });
    await expectMemoryOnDisk();
  });

  it("unchecking reverses what that day's check-in paid, not the current amount, and the quest stops counting it", async () => {
    const habit = store.getState().addHabit({ title: "Run", sphereId: sphereId(), xpPerCheckIn: 7 });
    store.getState().checkInHabit(habit.id);
    const paid = lastEntry();
    store.getState().updateHabit(habit.id, { xpPerCheckIn: 10 });
    store.getState().uncheckHabit(habit.id, "2025-03-12");
    expect(lastEntry()).toMatchObject({ sourceType: "reversal", sourceId: habit.id, xpDelta: -7, coinDelta: -1, note: `reversal:${paid.id}` });
    const earn = selectQuestsWithProgress(store.getState()).find((q) => q.scope === "daily" && q.kind === "earnXp")!;
    expect(earn.current).toBe(0);
    expect(store.getState().habits.find((h) => h.id === habit.id)).toMatchObject({ checkIns: [], currentStreak: 0, bestStreak: 1 });
    await expectMemoryOnDisk();
  });

  it("a day that comes back after its payment was reversed is un-checked again without a second reversal", async () => {
    const habit = store.getState().addHabit({ title: "Run", sphereId: sphereId(), xpPerCheckIn: 5 });
    store.getState().checkInHabit(habit.id);
    store.getState().uncheckHabit(habit.id, "2025-03-12");
    // Another device still held the day and sent it back.
    store.setState({ habits: store.getState().habits.map((h) => (h.id === habit.id ? { ...h, checkIns: ["2025-03-12"] } : h)) });
    await harness.execute("UPDATE habits SET check_ins = ? WHERE id = ?", ['["2025-03-12"]', habit.id]);
    store.getState().uncheckHabit(habit.id, "2025-03-12");
    const entries = store.getState().ledger.filter((e) => e.sourceId === habit.id);
    expect(entries.map((e) => [e.sourceType, e.xpDelta])).toEqual([
      ["habit", 5],
      ["reversal", -5],
    ]);
    expect(store.getState().habits.find((h) => h.id === habit.id)?.checkIns).toEqual([]);
    await expectMemoryOnDisk();
  });

  it("unchecking a day without a paid check-in falls back to the current amount", async () => {
    const habit = store.getState().addHabit({ title: "Run", sphereId: sphereId(), xpPerCheckIn: 10 });
    // A day checked on another device whose entry is not here.
    store.setState({ habits: store.getState().habits.map((h) => (h.id === habit.id ? { ...h, checkIns: ["2025-03-10"] } : h)) });
    await harness.execute("UPDATE habits SET check_ins = ? WHERE id = ?", ['["2025-03-10"]', habit.id]);
    store.getState().uncheckHabit(habit.id, "2025-03-10");
    expect(lastEntry()).toMatchObject({ sourceType: "reversal", xpDelta: -10, coinDelta: -2, note: null });
    store.getState().uncheckHabit(habit.id, "2025-03-10");
    expect(store.getState().ledger.filter((e) => e.sourceType === "reversal")).toHaveLength(1);
    await expectMemoryOnDisk();
  });

  it("deleting a habit frees its blocks and keeps the ledger", async () => {
    const habit = store.getState().addHabit({ title: "Run", sphereId: sphereId() });
    store.getState().checkInHabit(habit.id);
    const block = store.getState().addBlock({ start: "2025-03-12T07:00:00.000Z", end: "2025-03-12T08:00:00.000Z", type: "habit", habitId: habit.id });
    store.getState().deleteHabit(habit.id);
    expect(store.getState().habits).toHaveLength(0);
    expect(store.getState().blocks.find((b) => b.id === block.id)).toMatchObject({ habitId: null, type: "free" });
    expect(store.getState().ledger.some((e) => e.sourceId === habit.id)).toBe(true);
    await expectMemoryOnDisk();
  });
});

describe("slips and penalties", () => {
  it.each([
    { name: "cap 100 with 95 taken today leaves 5", balance: 50, takenToday: 95, hardcore: false, slip: 5, after: 45 },
    { name: "balance 4 without hardcore takes 4", balance: 4, takenToday: 0, hardcore: false, slip: 4, after: 0 },
    { name: "balance 4 with hardcore takes 10", balance: 4, takenToday: 0, hardcore: true, slip: 10, after: -6 },
    { name: "balance 0 without hardcore takes nothing", balance: 0, takenToday: 0, hardcore: false, slip: 0, after: 0 },
  ])("$name", async ({ balance: start, takenToday, hardcore, slip, after }) => {
    await setSettings({ penaltiesEnabled: true, penaltyDailyCap: 100, hardcoreBalance: hardcore });
    await giveCoins(start + takenToday);
    if (takenToday > 0) expect(store.getState().applyManualPenalty(takenToday)).toEqual({ applied: takenToday });
    const habit = store.getState().addHabit({ title: "Smoke", sphereId: sphereId(), polarity: "negative", coinPenalty: 10 });
    const entries = store.getState().ledger.length;
    const result = store.getState().slipHabit(habit.id)!;
    expect(result.coins).toBe(slip);
    expect(balance()).toBe(after);
    if (slip === 0) {
      expect(result.entryId).toBeUndefined();
      expect(store.getState().ledger).toHaveLength(entries);
    } else {
      expect(lastEntry()).toMatchObject({ id: result.entryId, sourceType: "penalty", sourceId: habit.id, coinDelta: -slip, note: "slip:Smoke" });
    }
    await expectMemoryOnDisk();
  });

  it("undoing a slip gives its coins back to the balance and to today's allowance, once", async () => {
    await setSettings({ penaltiesEnabled: true, penaltyDailyCap: 100 });
    await giveCoins(150);
    store.getState().applyManualPenalty(95);
    const habit = store.getState().addHabit({ title: "Smoke", sphereId: sphereId(), polarity: "negative", coinPenalty: 10 });
    const slip = store.getState().slipHabit(habit.id)!;
    expect(slip.coins).toBe(5);
    expect(store.getState().undoSlip(slip.entryId!)).toBe(true);
    expect(store.getState().undoSlip(slip.entryId!)).toBe(false);
    expect(lastEntry()).toMatchObject({ sourceType: "reversal", sourceId: habit.id, coinDelta: 5, note: `reversal:${slip.entryId}` });
    expect(store.getState().slipHabit(habit.id)!.coins).toBe(5);
    await expectMemoryOnDisk();
  });

  it("a negative coin penalty slips the default 10", async () => {
    await setSettings({ penaltiesEnabled: true });
    await giveCoins(50);
    const habit = store.getState().addHabit({ title: "Smoke", sphereId: sphereId(), polarity: "negative" });
    store.setState({ habits: store.getState().habits.map((h) => ({ ...h, coinPenalty: -30 })) });
    await harness.execute("UPDATE habits SET coin_penalty = -30");
    expect(store.getState().slipHabit(habit.id)!.coins).toBe(10);
    expect(balance()).toBe(40);
  });

  it("with penalties off neither a slip nor a manual penalty takes anything", async () => {
    await giveCoins(50);
    const habit = store.getState().addHabit({ title: "Smoke", sphereId: sphereId(), polarity: "negative" });
    expect(store.getState().slipHabit(habit.id)).toBeNull();
    expect(store.getState().applyManualPenalty(10)).toEqual({ applied: 0 });
    expect(balance()).toBe(50);
  });

  it("a manual penalty without a note carries the language's default note", async () => {
    store.setState({ locale: "de" });
    await setSettings({ penaltiesEnabled: true });
    await giveCoins(50);
    expect(store.getState().applyManualPenalty(12)).toEqual({ applied: 12 });
    expect(lastEntry()).toMatchObject({ sourceType: "penalty", sourceId: "manual", coinDelta: -12, note: "manuelle Strafe" });
    store.getState().applyManualPenalty(3, "late");
    expect(lastEntry().note).toBe("late");
    await expectMemoryOnDisk();
  });
});

describe("rewards", () => {
  it("a recovery reward costs nothing and pays 8 XP to the rest sphere", async () => {
    const reward = store.getState().addReward({ title: "Nap", category: "recovery", cost: 30 });
    expect(reward).toMatchObject({ cost: 0, icon: "gift", isRepeatable: true, timesRedeemed: 0 });
    expect(store.getState().redeemReward(reward.id)).toEqual({ ok: true, coinsSpent: 0, xpEarned: 8 });
    expect(lastEntry()).toMatchObject({ sourceType: "reward", sourceId: reward.id, xpDelta: 8, coinDelta: 0, sphereId: sphereId("rest") });
    expect(store.getState().redemptions[0]).toMatchObject({ rewardTitle: "Nap", category: "recovery", coinsSpent: 0, xpEarned: 8 });
    await expectMemoryOnDisk();
  });

  it("refuses a missing reward, a second one-off redemption and a purchase beyond the balance", async () => {
    await giveCoins(39);
    const once = store.getState().addReward({ title: "Cinema", category: "bonus", cost: 20, isRepeatable: false });
    const pricey = store.getState().addReward({ title: "Trip", category: "bonus", cost: 20 });
    expect(store.getState().redeemReward("nope")).toEqual({ ok: false, reason: "not-found", coinsSpent: 0, xpEarned: 0 });
    expect(store.getState().redeemReward(once.id)).toEqual({ ok: true, coinsSpent: 20, xpEarned: 0 });
    expect(lastEntry()).toMatchObject({ sourceType: "reward", coinDelta: -20, sphereId: null });
    expect(store.getState().redeemReward(once.id)).toMatchObject({ ok: false, reason: "already-redeemed" });
    expect(store.getState().redeemReward(pricey.id)).toMatchObject({ ok: false, reason: "not-enough-coins" });
    expect(balance()).toBe(19);
    await expectMemoryOnDisk();
  });

  it("keeps the 200 newest redemptions by time in memory and on disk, whatever order memory had", async () => {
    const reward = store.getState().addReward({ title: "Tea", category: "recovery" });
    // 200 older redemptions, stored in an order that is not their time order.
    const old = Array.from({ length: 200 }, (_, i) => ({
      id: `r${String(i).padStart(3, "0")}`,
      rewardId: reward.id,
      rewardTitle: "Tea",
      category: "recovery" as const,
      coinsSpent: 0,
      xpEarned: 8,
      occurredAt: new Date(Date.UTC(2025, 0, 1) + ((i * 7919) % 200) * 60_000).toISOString(),
      updatedAt: "2025-01-01T00:00:00.000Z",
    }));
    await harness.execute(
      `INSERT INTO redemptions (id, reward_id, reward_title, category, coins_spent, xp_earned, occurred_at, updated_at) VALUES ${old.map(() => "(?, ?, ?, ?, ?, ?, ?, ?)").join(", ")}`,
      old.flatMap((r) => [r.id, r.rewardId, r.rewardTitle, r.category, r.coinsSpent, r.xpEarned, r.occurredAt, r.updatedAt]),
    );
    await store.getState().hydrate();
    const oldest = [...old].sort((a, b) => a.occurredAt.localeCompare(b.occurredAt))[0];
    store.getState().redeemReward(reward.id);
    const kept = store.getState().redemptions;
    expect(kept).toHaveLength(200);
    expect(kept.some((r) => r.id === oldest.id)).toBe(false);
    await flushDb();
    const [[live]] = await harness.query("SELECT COUNT(*) FROM redemptions WHERE deleted_at IS NULL");
    expect(live).toBe(200);
    const [[gone]] = await harness.query("SELECT deleted_at IS NOT NULL FROM redemptions WHERE id = ?", [oldest.id]);
    expect(gone).toBe(1);
    await expectMemoryOnDisk();
  });
});
