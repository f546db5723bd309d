// A change lands whole or not at all: when the database refuses one
// statement of it, nothing of it stays on disk, memory is taken back to the
// disk (with the changes made on top of it meanwhile), and the user is told
// until they dismiss it. Failures are made inside the database itself, by
// triggers, so the statements before the refused one really ran.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { flushDb } from "@/db/persist";
import { ledgerTotals } from "@/rules/ledger";

import type { AppStore } from "./create";
import { useUnsavedChanges } from "./unsaved";
import { comparable, openHarness, type StoreHarness } from "../../tests/support/store-harness";

vi.setConfig({ testTimeout: 60_000, hookTimeout: 30_000 });

let harness: StoreHarness;
let store: AppStore;

beforeEach(async () => {
  harness = await openHarness();
  store = harness.newStore("en");
  await store.getState().hydrate();
  useUnsavedChanges.setState({ undone: 0, refusing: false, storageFull: false });
  vi.spyOn(console, "error").mockImplementation(() => {});
});

afterEach(async () => {
  vi.restoreAllMocks();
  await harness.close();
});

/** Makes the database refuse one kind of statement on one table until `allow`. */
async function refuse(when: "INSERT" | "UPDATE", table: string): Promise<void> {
  await harness.execute(`CREATE TEMP TRIGGER refuse_${table} BEFORE ${when} ON ${table} BEGIN SELECT RAISE(ABORT, 'refused for the test'); END`);
}

async function allow(table: string): Promise<void> {
  await harness.execute(`DROP TRIGGER IF EXISTS temp.refuse_${table}`);
}

/** What a restart would show. */
async function restarted(): Promise<AppStore> {
  await flushDb();
  const fresh = harness.newStore("en");
  await fresh.getState().hydrate();
  return fresh;
}

/** Waits until memory, after its reload, equals what a restart shows. */
async function expectMemoryEqualsDisk(): Promise<AppStore> {
  let disk!: AppStore;
  await vi.waitFor(
    async () => {
      await flushDb();
      disk = await restarted();
      expect(comparable(disk.getState(), store.getState())).toEqual(comparable(store.getState(), store.getState()));
    },
    { timeout: 20_000, interval: 200 },
  );
  return disk;
}

const xp = (s: AppStore) => ledgerTotals(s.getState().ledger).totalXp;
const coins = (s: AppStore) => ledgerTotals(s.getState().ledger).coinBalance;

function sphereId(): string {
  return store.getState().spheres[0].id;
}

describe("a change the database refuses", () => {
  it.each([
    {
      name: "a completion whose ledger row is refused",
      fail: ["INSERT", "ledger"] as const,
      act: () => {
        const task = store.getState().addTask({ title: "Write report", difficulty: "hard" });
        return { task, result: () => store.getState().completeTask(task.id) };
      },
    },
    {
      name: "a completion whose task update is refused",
      fail: ["UPDATE", "tasks"] as const,
      act: () => {
        const task = store.getState().addTask({ title: "Write report", difficulty: "hard" });
        return { task, result: () => store.getState().completeTask(task.id) };
      },
    },
  ])("$name leaves the task open and unpaid, in memory and on disk", async ({ fail, act }) => {
    const paid = store.getState().addTask({ title: "Warm up", difficulty: "easy" });
    store.getState().completeTask(paid.id);
    const { task, result } = act();
    await flushDb();
    const before = xp(store);
    await refuse(fail[0], fail[1]);
    expect(result()).not.toBeNull();
    const disk = await expectMemoryEqualsDisk();
    await allow(fail[1]);
    expect(store.getState().tasks.find((t) => t.id === task.id)?.status).toBe("open");
    expect(xp(store)).toBe(before);
    expect(xp(disk)).toBe(before);
    expect(useUnsavedChanges.getState()).toMatchObject({ undone: 1, refusing: true, storageFull: false });

    // Once the disk takes writes again, the same completion pays once.
    store.getState().completeTask(task.id);
    await flushDb();
    expect(useUnsavedChanges.getState().refusing).toBe(false);
    expect(xp(await restarted())).toBeGreaterThan(before);
    expect(xp(store)).toBe(xp(await restarted()));
  });

  it("a redemption whose ledger row is refused keeps both the reward and the coins", async () => {
    for (const title of ["A", "B", "C"]) {
      const t = store.getState().addTask({ title, difficulty: "hard" });
      store.getState().completeTask(t.id);
    }
    const reward = store.getState().addReward({ title: "Cinema", category: "bonus", cost: 5, isRepeatable: false });
    await flushDb();
    const balance = coins(store);
    await refuse("INSERT", "ledger");
    expect(store.getState().redeemReward(reward.id).ok).toBe(true);
    const disk = await expectMemoryEqualsDisk();
    expect(coins(store)).toBe(balance);
    expect(coins(disk)).toBe(balance);
    expect(store.getState().rewards.find((r) => r.id === reward.id)?.timesRedeemed).toBe(0);
    expect(store.getState().redemptions).toEqual([]);
  });

  it("a check-in whose habit update is refused pays nothing, so the day can still pay once", async () => {
    const habit = store.getState().addHabit({ title: "Stretch", sphereId: sphereId(), xpPerCheckIn: 7 });
    await flushDb();
    await refuse("UPDATE", "habits");
    expect(store.getState().checkInHabit(habit.id)).not.toBeNull();
    await expectMemoryEqualsDisk();
    await allow("habits");
    expect(xp(store)).toBe(0);
    expect(store.getState().checkInHabit(habit.id)).toMatchObject({ xp: 7 });
    await flushDb();
    expect(xp(await restarted())).toBe(7);
  });

  it("takes back the changes made on top of the refused one before the refusal was known", async () => {
    const task = store.getState().addTask({ title: "Write report", difficulty: "hard" });
    await flushDb();
    await refuse("INSERT", "ledger");
    // Completed and reopened at once: the reopening's reversal is built on a payment the disk never got.
    store.getState().completeTask(task.id);
    await allow("ledger").catch(() => undefined);
    const reopened = store.getState().reopenTask(task.id);
    expect(reopened).not.toBeNull();
    const disk = await expectMemoryEqualsDisk();
    expect(disk.getState().ledger).toEqual([]);
    expect(xp(store)).toBe(0);
    expect(useUnsavedChanges.getState().undone).toBe(2);
  });
});

describe("a full disk", () => {
  it("takes back every change made while it is full, counts each, says so, and saves again once there is room", async () => {
    store.getState().addTask({ title: "Before", difficulty: "easy" });
    await flushDb();
    const [[pages]] = (await harness.query("PRAGMA page_count")) as [[number]];
    await harness.query(`PRAGMA max_page_count = ${pages}`);
    // Each task needs pages the file cannot grow any more.
    const long = "x".repeat(50_000);
    for (let i = 0; i < 40; i++) store.getState().addTask({ title: `Task ${i}`, notes: long, difficulty: "easy" });
    await expectMemoryEqualsDisk();
    expect(store.getState().tasks.map((t) => t.title)).toEqual(["Before"]);
    expect(useUnsavedChanges.getState()).toMatchObject({ undone: 40, refusing: true, storageFull: true });

    await harness.query("PRAGMA max_page_count = 1000000");
    store.getState().addTask({ title: "After", difficulty: "easy" });
    await flushDb();
    expect(useUnsavedChanges.getState()).toMatchObject({ undone: 40, refusing: false });
    expect((await restarted()).getState().tasks.map((t) => t.title).sort()).toEqual(["After", "Before"]);
  });
});
