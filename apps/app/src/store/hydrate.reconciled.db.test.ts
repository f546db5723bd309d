// Loading for a signed-in account that finished its first reconcile: local
// seeds the account already holds are dropped, the rest are sent, links to
// items deleted on another device are repaired and duplicate spheres merged.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { flushDb } from "@/db/persist";

import { openHarness, reloadSides, type StoreHarness } from "../../tests/support/store-harness";

// Every case runs on the real database through its own process: room for a busy machine.
vi.setConfig({ testTimeout: 30_000, hookTimeout: 30_000 });

// The account subsystem is not part of this build yet; this is the answer it gives for a reconciled user.
vi.mock("./seams", () => ({
  signedInUserId: async () => "user-1",
  reconciledOnce: async () => true,
  startAccountSession: async () => {},
}));

let harness: StoreHarness;
beforeEach(async () => {
  harness = await openHarness();
});
afterEach(async () => {
  await harness.close();
});

const T0 = "2025-01-01T00:00:00.000Z";

async function sphere(id: string, name: string, colorKey: string, opts: { syncedAt?: string | null; dirty?: number; createdAt?: string; deletedAt?: string | null } = {}) {
  await harness.execute(
    "INSERT INTO spheres (id, name, color_key, icon, is_archived, sort_order, created_at, updated_at, deleted_at, synced_at, dirty) VALUES (?, ?, ?, 'heart', 0, 0, ?, ?, ?, ?, ?)",
    [id, name, colorKey, opts.createdAt ?? T0, T0, opts.deletedAt ?? null, opts.syncedAt ?? null, opts.dirty ?? 0],
  );
}

async function quest(id: string, periodStart: string, synced: boolean) {
  await harness.execute(
    "INSERT INTO quests (id, scope, title, kind, target, bonus_xp, bonus_coins, status, period_start, period_end, reward_claimed, created_at, updated_at, synced_at, dirty) VALUES (?, 'daily', 't', 'earnXp', 10, 1, 1, 'expired', ?, ?, 0, ?, ?, ?, 0)",
    [id, periodStart, periodStart, T0, T0, synced ? T0 : null],
  );
}

const ids = async (sql: string) => (await harness.query(sql)).map((r) => r[0]);

describe("local seeds after the first reconcile", () => {
  it("drops seed spheres for good when the account has synced spheres", async () => {
    await sphere("seed-a", "Finance", "finance");
    await sphere("seed-b", "Growth", "growth");
    await sphere("synced", "Career", "career", { syncedAt: T0 });
    const store = harness.newStore();
    await store.getState().hydrate();
    await flushDb();
    expect(store.getState().pendingFirstSync).toBe(false);
    expect(store.getState().spheres.map((s) => s.id)).toEqual(["synced"]);
    expect(await ids("SELECT id FROM spheres")).toEqual(["synced"]);
  });

  it("marks seed spheres dirty when the account has none yet", async () => {
    await sphere("seed-a", "Finance", "finance");
    await sphere("seed-b", "Growth", "growth");
    const store = harness.newStore();
    await store.getState().hydrate();
    await flushDb();
    expect(await harness.query("SELECT id, dirty FROM spheres ORDER BY id")).toEqual([
      ["seed-a", 1],
      ["seed-b", 1],
    ]);
    const { memory, disk } = await reloadSides(harness, store);
    expect(disk).toEqual(memory);
  });

  it("drops a seed quest that a synced quest of the same period covers and sends the others", async () => {
    await quest("synced", "2025-01-06T04:00:00", true);
    await quest("seed-same", "2025-01-06T04:00:00", false);
    await quest("seed-other", "2025-01-07T04:00:00", false);
    const store = harness.newStore();
    await store.getState().hydrate();
    await flushDb();
    expect(await ids("SELECT id FROM quests WHERE id IN ('synced', 'seed-same', 'seed-other') ORDER BY id")).toEqual(["seed-other", "synced"]);
    expect(await harness.query("SELECT dirty FROM quests WHERE id = 'seed-other'")).toEqual([[1]]);
  });
});

describe("repairs", () => {
  it("relinks a task whose stage was deleted elsewhere, stamping a time later than its old one", async () => {
    const future = new Date(Date.now() + 86_400_000).toISOString();
    await sphere("s1", "Health", "health", { syncedAt: T0, dirty: 1 });
    await harness.execute(
      "INSERT INTO goals (id, title, primary_sphere_id, secondary_sphere_ids, difficulty, bonus_xp, status, progress_mode, created_at, updated_at) VALUES ('g', 'Goal', 's1', '[]', 'hard', 0, 'active', 'auto', ?, ?)",
      [T0, T0],
    );
    await harness.execute("INSERT INTO plans (id, title, goal_id, bonus_xp, status, created_at, updated_at) VALUES ('p', 'Plan', 'g', 0, 'active', ?, ?)", [T0, T0]);
    await harness.execute(
      "INSERT INTO stages (id, title, plan_id, sort_order, bonus_xp, status, gating, created_at, updated_at, deleted_at) VALUES ('st', '', 'p', 0, 0, 'active', 'parallel', ?, ?, ?)",
      [T0, T0, T0],
    );
    await harness.execute(
      "INSERT INTO tasks (id, title, kind, stage_id, difficulty, xp, status, subtasks, current_count, check_ins, created_at, updated_at) VALUES ('t', 'Task', 'single', 'st', 'easy', 15, 'open', '[]', 0, '[]', ?, ?)",
      [T0, future],
    );
    await harness.execute(
      "INSERT INTO ledger (id, occurred_at, source_type, source_id, xp_delta, coin_delta, status, note, updated_at) VALUES ('held', ?, 'task', 't', 12, 0, 'held', 'stage:st', ?)",
      [T0, T0],
    );
    const store = harness.newStore();
    await store.getState().hydrate();
    await flushDb();
    const task = store.getState().tasks.find((t) => t.id === "t")!;
    expect([task.stageId, task.goalId]).toEqual([null, "g"]);
    expect(task.updatedAt > future).toBe(true);
    expect(store.getState().ledger.some((e) => e.id === "held")).toBe(false);
    expect(await harness.query("SELECT stage_id, goal_id, updated_at, dirty FROM tasks WHERE id = 't'")).toEqual([[null, "g", task.updatedAt, 1]]);
    expect(await harness.query("SELECT deleted_at IS NOT NULL FROM ledger WHERE id = 'held'")).toEqual([[1]]);
    const { memory, disk } = await reloadSides(harness, store);
    expect(disk).toEqual(memory);
  });

  it("merges the same preset seeded on two devices into the older one and moves references to it", async () => {
    await sphere("older", "Health", "health", { syncedAt: T0, dirty: 1, createdAt: "2024-01-01T00:00:00.000Z" });
    await sphere("newer", "Здоровье", "health", { syncedAt: T0, dirty: 1, createdAt: "2024-06-01T00:00:00.000Z" });
    await harness.execute(
      "INSERT INTO tasks (id, title, kind, sphere_id, difficulty, xp, status, subtasks, current_count, check_ins, created_at, updated_at) VALUES ('t', 'Task', 'single', 'newer', 'easy', 15, 'open', '[]', 0, '[]', ?, ?)",
      [T0, T0],
    );
    const store = harness.newStore();
    await store.getState().hydrate();
    await flushDb();
    expect(store.getState().spheres.map((s) => s.id)).toEqual(["older"]);
    expect(store.getState().tasks.find((t) => t.id === "t")!.sphereId).toBe("older");
    expect(await harness.query("SELECT id, deleted_at IS NOT NULL, name FROM spheres ORDER BY id")).toEqual([
      ["newer", 1, "Здоровье"],
      ["older", 0, "Health"],
    ]);
    const { memory, disk } = await reloadSides(harness, store);
    expect(disk).toEqual(memory);
  });
});

describe("merge before dropping seeds", () => {
  it("a seed sphere in use is merged into the account's equal sphere, not dropped from under what points at it", async () => {
    await sphere("synced-health", "Health", "health", { syncedAt: T0, createdAt: "2024-01-01T00:00:00.000Z" });
    await sphere("seed-health", "Health", "health", { createdAt: "2025-02-01T00:00:00.000Z" });
    await sphere("seed-growth", "Growth", "growth", { createdAt: "2025-02-01T00:00:00.000Z" });
    await sphere("seed-finance", "Finance", "finance", { createdAt: "2025-02-01T00:00:00.000Z" });
    await harness.execute(
      "INSERT INTO goals (id, title, primary_sphere_id, secondary_sphere_ids, difficulty, bonus_xp, status, progress_mode, created_at, updated_at) VALUES ('g', 'Run', 'seed-health', '[\"seed-growth\"]', 'hard', 0, 'active', 'auto', ?, ?)",
      [T0, T0],
    );
    await harness.execute(
      "INSERT INTO ledger (id, occurred_at, source_type, source_id, xp_delta, coin_delta, status, sphere_id, updated_at) VALUES ('e', ?, 'task', 't', 5, 1, 'paid', 'seed-health', ?)",
      [T0, T0],
    );
    const store = harness.newStore();
    await store.getState().hydrate();
    await flushDb();
    const s = store.getState();
    expect(s.goals.find((g) => g.id === "g")).toMatchObject({ primarySphereId: "synced-health", secondarySphereIds: ["seed-growth"] });
    expect(s.ledger.find((e) => e.id === "e")!.sphereId).toBe("synced-health");
    expect(s.spheres.map((x) => x.id).sort()).toEqual(["seed-growth", "synced-health"]);
    // The unused seed and the merged one are gone without a tombstone; the used one is sent.
    expect(await harness.query("SELECT id, deleted_at IS NOT NULL, dirty FROM spheres ORDER BY id")).toEqual([
      ["seed-growth", 0, 1],
      ["synced-health", 0, 0],
    ]);
    const { memory, disk } = await reloadSides(harness, store);
    expect(disk).toEqual(memory);
  });

  it("keeps the day's own quests when the account brought another quest of that day", async () => {
    const day = "2025-01-06T04:00:00";
    const insert = (id: string, kind: string, synced: boolean) =>
      harness.execute(
        "INSERT INTO quests (id, scope, title, kind, target, bonus_xp, bonus_coins, status, period_start, period_end, reward_claimed, created_at, updated_at, synced_at, dirty) VALUES (?, 'daily', 't', ?, 10, 1, 1, 'expired', ?, ?, 0, ?, ?, ?, 0)",
        [id, kind, day, day, T0, T0, synced ? T0 : null],
      );
    await insert("synced-custom", "custom", true);
    await insert("synced-close", "closeTasks", true);
    await insert("seed-close", "closeTasks", false);
    await insert("seed-earn", "earnXp", false);
    await insert("seed-habits", "checkAllHabits", false);
    const store = harness.newStore();
    await store.getState().hydrate();
    await flushDb();
    expect(await ids(`SELECT id FROM quests WHERE period_start = '${day}' ORDER BY id`)).toEqual(["seed-earn", "seed-habits", "synced-close", "synced-custom"]);
    expect(await harness.query("SELECT dirty FROM quests WHERE id IN ('seed-earn', 'seed-habits')")).toEqual([[1], [1]]);
  });
});
