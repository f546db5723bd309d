// What the load writes itself (the preset spheres of a fresh planner, the
// repairs of what older builds left) follows the rule of every change: when
// the disk refuses it, memory equals the disk, the user is told, and the next
// start does it again.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { flushDb } from "@/db/persist";
import { ledgerTotals } from "@/rules/ledger";

import type { AppStore } from "./create";
import { useUnsavedChanges } from "./unsaved";
import { openHarness, reloadSides, type StoreHarness } from "../../tests/support/store-harness";

vi.setConfig({ testTimeout: 30_000, hookTimeout: 30_000 });

let harness: StoreHarness;

beforeEach(async () => {
  harness = await openHarness();
  useUnsavedChanges.setState({ undone: 0, refusing: false, storageFull: false });
});

afterEach(async () => {
  vi.restoreAllMocks();
  await harness.close();
});

async function loaded(): Promise<AppStore> {
  const store = harness.newStore("en");
  await store.getState().hydrate();
  await flushDb();
  return store;
}

async function refuse(when: "INSERT" | "UPDATE", table: string): Promise<void> {
  vi.spyOn(console, "error").mockImplementation(() => {});
  await harness.execute(`CREATE TEMP TRIGGER refuse_${table} BEFORE ${when} ON ${table} BEGIN SELECT RAISE(ABORT, 'refused for the test'); END`);
}

async function allow(table: string): Promise<void> {
  await harness.execute(`DROP TRIGGER IF EXISTS temp.refuse_${table}`);
}

async function expectMemoryOnDisk(store: AppStore): Promise<void> {
  const { memory, disk } = await reloadSides(harness, store);
  expect(disk).toEqual(memory);
}

describe("the preset spheres of a fresh planner", () => {
  it("refused, are neither in memory nor claimed, the user is told, and the next start seeds them", async () => {
    await refuse("INSERT", "spheres");
    const first = await loaded();
    expect(first.getState().spheres).toEqual([]);
    expect(useUnsavedChanges.getState().undone).toBe(1);
    expect(await harness.query("SELECT count(*) FROM spheres")).toEqual([[0]]);
    expect(await harness.query("SELECT count(*) FROM sync_state WHERE key = 'spheres_seeded'")).toEqual([[0]]);

    await allow("spheres");
    const next = await loaded();
    expect(next.getState().spheres).toHaveLength(6);
    expect(await harness.query("SELECT count(*) FROM spheres")).toEqual([[6]]);
    await expectMemoryOnDisk(next);
  });

  it("are seeded once: a planner whose spheres were all removed stays without", async () => {
    const first = await loaded();
    await harness.execute("UPDATE spheres SET deleted_at = updated_at");
    expect(first.getState().spheres).toHaveLength(6);
    expect((await loaded()).getState().spheres).toEqual([]);
  });
});

describe("escrow an older build left held for a stage that can no longer close", () => {
  /** A goal whose stage holds escrow, then archived the way an older build did it: nothing released. */
  async function stuckEscrow(): Promise<{ held: number; paidBefore: number }> {
    const store = await loaded();
    const escrow = { enabled: true, payoutPercent: 50 };
    store.setState({ settings: { ...store.getState().settings, escrow } });
    await harness.execute("UPDATE settings SET escrow = ?", [JSON.stringify(escrow)]);
    const s = () => store.getState();
    const goal = s().addGoal({ title: "Run", primarySphereId: s().spheres[0].id, difficulty: "hard", createPlan: true, planStages: ["A"] });
    const stage = s().stages[0];
    const task = s().addTask({ title: "Train", difficulty: "hard", stageId: stage.id });
    s().completeTask(task.id);
    await flushDb();
    await harness.execute("UPDATE goals SET status = 'archived' WHERE id = ?", [goal.id]);
    const held = s()
      .ledger.filter((e) => e.status === "held")
      .reduce((sum, e) => sum + e.xpDelta, 0);
    expect(held).toBeGreaterThan(0);
    return { held, paidBefore: ledgerTotals(s().ledger).totalXp };
  }

  it("is released by the load, once, as archiving releases it", async () => {
    const { held, paidBefore } = await stuckEscrow();
    const store = await loaded();
    expect(store.getState().ledger.filter((e) => e.status === "held")).toEqual([]);
    expect(ledgerTotals(store.getState().ledger).totalXp).toBe(paidBefore + held);
    await expectMemoryOnDisk(store);
    // The next start finds nothing left to release.
    expect(ledgerTotals((await loaded()).getState().ledger).totalXp).toBe(paidBefore + held);
    expect(await harness.query("SELECT count(*) FROM ledger WHERE source_type = 'escrow_release' AND deleted_at IS NULL")).toEqual([[1]]);
  });

  it("refused, stays held in memory as on disk, the user is told, and the next start releases it", async () => {
    const { held, paidBefore } = await stuckEscrow();
    await refuse("INSERT", "ledger");
    const store = await loaded();
    await vi.waitFor(() => expect(useUnsavedChanges.getState().undone).toBe(1));
    expect(ledgerTotals(store.getState().ledger).totalXp).toBe(paidBefore);
    await expectMemoryOnDisk(store);

    await allow("ledger");
    expect(ledgerTotals((await loaded()).getState().ledger).totalXp).toBe(paidBefore + held);
  });
});
