// Loading against the real encrypted database (through morvanith-dbcli).
import { afterEach, describe, expect, it, vi } from "vitest";

import { flushDb } from "@/db/persist";
import type { NativeInvoke } from "@/db/runner";
import { dayKeyOf, todayKey, weekStartKey } from "@/lib/day";

import { EPOCH_INSTANT } from "./seeds";
import { openHarness, reloadSides, type StoreHarness } from "../../tests/support/store-harness";

// Several loads on the real database each: room for a busy machine.
const SLOW_MS = 30_000;

let harness: StoreHarness | null = null;
afterEach(async () => {
  vi.restoreAllMocks();
  await harness?.close();
  harness = null;
});

async function count(h: StoreHarness, table: string, where = "1=1"): Promise<number> {
  const rows = await h.query(`SELECT count(*) FROM ${table} WHERE ${where}`);
  return rows[0][0] as number;
}

const HOUR = 3_600_000;

function blockRow(id: string, startMs: number, endMs: number, touchedMs: number) {
  const iso = (ms: number) => new Date(ms).toISOString();
  return [id, iso(startMs), iso(endMs), "rest", 0, iso(touchedMs), iso(touchedMs)];
}
const INSERT_BLOCK = "INSERT INTO blocks (id, start, end, type, is_recurring, created_at, updated_at, dirty) VALUES (?, ?, ?, ?, ?, ?, ?, 1)";

describe("first start on an empty database", () => {
  it("makes exactly the first-start rows, as local seeds, in the store's language", async () => {
    harness = await openHarness();
    const store = harness.newStore("de");
    await store.getState().hydrate();
    await flushDb();
    const state = store.getState();
    expect(state.ready).toBe(true);
    expect(state.pendingFirstSync).toBe(true);

    expect(await harness.query("SELECT id, name, updated_at, dirty, synced_at FROM profile")).toEqual([["singleton", "", EPOCH_INSTANT, 0, null]]);
    expect(await harness.query("SELECT id, updated_at, dirty, day_start_hour, pause_ranges FROM settings")).toEqual([["singleton", EPOCH_INSTANT, 0, 4, "[]"]]);
    const spheres = await harness.query("SELECT name, color_key, sort_order, dirty FROM spheres ORDER BY sort_order");
    expect(spheres.map((r) => r[1])).toEqual(["career", "health", "finance", "relations", "growth", "rest"]);
    expect(spheres[1][0]).toBe("Gesundheit");
    expect(spheres.every((r) => r[3] === 0)).toBe(true);

    const quests = await harness.query("SELECT scope, kind, target, period_start, dirty FROM quests ORDER BY scope, kind");
    const day = todayKey(4);
    expect(
      quests
        .filter((q) => q[0] === "daily")
        .map((q) => q[1])
        .sort(),
    ).toEqual(["checkAllHabits", "closeTasks", "earnXp"]);
    expect(
      quests
        .filter((q) => q[0] === "weekly")
        .map((q) => q[1])
        .sort(),
    ).toEqual(["earnXp", "noOverdueWeek"]);
    expect(quests.every((q) => q[4] === 0)).toBe(true);
    expect(quests.find((q) => q[0] === "daily")![3]).toBe(`${day}T04:00:00`);

    const claims = (await harness.query("SELECT key FROM sync_state ORDER BY key")).map((r) => r[0]);
    expect(claims).toEqual(["quests_seeded:daily:" + `${day}T04:00:00`, "quests_seeded:weekly:" + `${weekStartKey(day)}T04:00:00`, "spheres_seeded"]);

    // Loading again adds nothing and memory matches the database.
    const { memory, disk } = await reloadSides(harness, store);
    expect(disk).toEqual(memory);
    expect(await count(harness, "quests")).toBe(5);
    expect(await count(harness, "spheres")).toBe(6);
  });

  it("seeds no spheres again once the user deleted them all", async () => {
    harness = await openHarness();
    await harness.newStore().getState().hydrate();
    await flushDb();
    await harness.execute("UPDATE spheres SET deleted_at = ?, dirty = 1", [new Date().toISOString()]);
    const store = harness.newStore();
    await store.getState().hydrate();
    await flushDb();
    expect(store.getState().spheres).toEqual([]);
    expect(await count(harness, "spheres", "deleted_at IS NULL")).toBe(0);
  });
});

describe("start-up repairs", () => {
  it("opens a pause range for a stored pause mode without marking the row dirty", async () => {
    harness = await openHarness();
    await harness.newStore().getState().hydrate();
    await flushDb();
    await harness.execute("UPDATE settings SET pause_mode = 1, dirty = 0");
    const store = harness.newStore();
    await store.getState().hydrate();
    await flushDb();
    const today = todayKey(4);
    expect(store.getState().settings.pauseRanges).toEqual([{ from: today, to: null }]);
    expect(await harness.query("SELECT pause_ranges, dirty, updated_at FROM settings")).toEqual([[JSON.stringify([{ from: today, to: null }]), 0, EPOCH_INSTANT]]);
    // Pause mode stops quest generation: the first load made them, nothing more since.
    expect(store.getState().quests).toHaveLength(5);
  });

  it("makes no quests and claims no keys in pause mode; the first init after it ends makes the day's", async () => {
    harness = await openHarness();
    const at = new Date().toISOString();
    await harness.execute(
      "INSERT INTO settings (id, theme, penalties_enabled, penalty_daily_cap, hardcore_balance, escrow, quality_prompt_enabled, pause_mode, pause_ranges, day_start_hour, daily_norm_weight, quest_count, updated_at, dirty) VALUES ('singleton', 'system', 0, 100, 0, '{\"enabled\":false,\"payoutPercent\":50}', 1, 1, '[]', 4, 15, '{\"daily\":3,\"weekly\":2}', ?, 0)",
      [at],
    );
    const store = harness.newStore();
    await store.getState().hydrate();
    await flushDb();
    expect(store.getState().ready).toBe(true);
    expect(store.getState().quests).toEqual([]);
    expect(await harness.query("SELECT key FROM sync_state WHERE key LIKE 'quests_seeded:%'")).toEqual([]);

    store.setState({ settings: { ...store.getState().settings, pauseMode: false } });
    await store.getState().init();
    await flushDb();
    expect(
      store
        .getState()
        .quests.map((q) => q.scope)
        .sort(),
    ).toEqual(["daily", "daily", "daily", "weekly", "weekly"]);
    expect(await count(harness, "sync_state", "key LIKE 'quests_seeded:%'")).toBe(2);
  });

  it("turns legacy subtask items into child tasks and empties the list", async () => {
    harness = await openHarness();
    await harness.newStore().getState().hydrate();
    await flushDb();
    const at = new Date().toISOString();
    await harness.execute(
      "INSERT INTO tasks (id, title, kind, sphere_id, difficulty, xp, status, subtasks, current_count, check_ins, created_at, updated_at, dirty) VALUES ('p', 'Parent', 'single', 's1', 'easy', 15, 'open', ?, 0, '[]', ?, ?, 0)",
      [
        JSON.stringify([
          { title: "one", done: true },
          { title: "two", done: false },
        ]),
        at,
        at,
      ],
    );
    const store = harness.newStore();
    await store.getState().hydrate();
    const tasks = store.getState().tasks;
    expect(tasks.find((t) => t.id === "p")!.subtasks).toEqual([]);
    const children = tasks.filter((t) => t.parentTaskId === "p");
    expect(children.map((c) => [c.title, c.status, c.completedAt ?? null, c.sphereId, c.xp, c.difficulty])).toEqual([
      ["one", "done", null, "s1", 0, "trivial"],
      ["two", "open", null, "s1", 0, "trivial"],
    ]);
    const { memory, disk } = await reloadSides(harness, store);
    expect(disk).toEqual(memory);
    expect(await harness.query("SELECT subtasks, dirty FROM tasks WHERE id = 'p'")).toEqual([["[]", 1]]);
  });

  it("leaves an expired quest alone at the next init", async () => {
    harness = await openHarness();
    const old = "2020-01-06T04:00:00";
    await harness.execute(
      "INSERT INTO quests (id, scope, title, kind, target, bonus_xp, bonus_coins, status, period_start, period_end, reward_claimed, created_at, updated_at, dirty) VALUES ('q-old', 'daily', 'x', 'earnXp', 10, 1, 1, 'active', ?, '2020-01-07T04:00:00', 0, ?, ?, 0)",
      [old, "2020-01-06T05:00:00.000Z", "2020-01-06T05:00:00.000Z"],
    );
    const store = harness.newStore();
    await store.getState().hydrate();
    await flushDb();
    const [[status, updatedAt]] = await harness.query("SELECT status, updated_at FROM quests WHERE id = 'q-old'");
    expect(status).toBe("expired");
    await store.getState().init();
    await flushDb();
    expect(await harness.query("SELECT status, updated_at FROM quests WHERE id = 'q-old'")).toEqual([["expired", updatedAt]]);
  });
});

describe("rest payouts", () => {
  it("pays a rest block kept yesterday once, dated at its end, and never again on reload", async () => {
    harness = await openHarness();
    const end = Date.now() - 20 * HOUR;
    const start = end - HOUR;
    await harness.execute(INSERT_BLOCK, blockRow("rest-1", start, end, start - HOUR));
    const store = harness.newStore();
    await store.getState().hydrate();
    await flushDb();
    const day = dayKeyOf(start, 4);
    const restSphere = store.getState().spheres.find((s) => s.colorKey === "rest")!.id;
    expect(store.getState().restPaidXp).toBe(8);
    expect(await harness.query("SELECT id, source_type, source_id, xp_delta, coin_delta, occurred_at, sphere_id FROM ledger")).toEqual([
      [`rest:${day}`, "rest", "rest-1", 8, 0, new Date(end).toISOString(), restSphere],
    ]);
    const again = harness.newStore();
    await again.getState().hydrate();
    await flushDb();
    expect(again.getState().restPaidXp).toBe(0);
    expect(await count(harness, "ledger")).toBe(1);
  });

  it("lets a payout row that sync brought in meanwhile win, without a failed write", async () => {
    const end = Date.now() - 20 * HOUR;
    const start = end - HOUR;
    const day = dayKeyOf(start, 4);
    const synced = [`rest:${day}`, new Date(end).toISOString(), "rest", "rest-on-other-device", 8, 0, "paid", new Date(end).toISOString()];
    let cli: NativeInvoke | null = null;
    let injected = false;
    harness = await openHarness({
      invoke: (inner) => {
        cli = inner;
        return async (cmd, args) => {
          const reply = await inner(cmd, args);
          // Right after the store read the ledger, another device's payout for the same day arrives.
          if (!injected && typeof args.sql === "string" && /from "ledger"/i.test(args.sql)) {
            injected = true;
            await cli!("db_execute", {
              sql: "INSERT INTO ledger (id, occurred_at, source_type, source_id, xp_delta, coin_delta, status, updated_at, dirty) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)",
              params: synced,
            });
          }
          return reply;
        };
      },
    });
    await harness.execute(INSERT_BLOCK, blockRow("rest-1", start, end, start - HOUR));
    const errors = vi.spyOn(console, "error");
    const store = harness.newStore();
    await store.getState().hydrate();
    await flushDb();
    expect(injected).toBe(true);
    expect(errors).not.toHaveBeenCalled();
    expect(await harness.query("SELECT id, source_id, dirty FROM ledger")).toEqual([[`rest:${day}`, "rest-on-other-device", 0]]);
  });
});

describe("loading while the user acts", () => {
  it("keeps a completion made while the rows were being read, so it cannot be paid twice", async () => {
    let hold: Promise<void> | null = null;
    let release = () => {};
    let held = false;
    harness = await openHarness({
      invoke: (inner) => async (cmd, args) => {
        const reply = inner(cmd, args);
        if (hold && !held && typeof args.sql === "string" && /from "ledger"/i.test(args.sql)) {
          held = true;
          await hold;
        }
        return reply;
      },
    });
    const store = harness.newStore();
    await store.getState().hydrate();
    const task = store.getState().addTask({ title: "Write report", difficulty: "medium" });
    await flushDb();

    hold = new Promise((r) => (release = r));
    const reload = store.getState().hydrate();
    await vi.waitFor(() => expect(held).toBe(true));
    // The read of the ledger is answered already; the user completes the task before it is delivered.
    expect(store.getState().completeTask(task.id)).not.toBeNull();
    release();
    await reload;

    const state = store.getState();
    expect(state.tasks.find((t) => t.id === task.id)!.status).toBe("done");
    expect(state.ledger.filter((e) => e.sourceId === task.id)).toHaveLength(1);
    expect(store.getState().completeTask(task.id)).toBeNull();
    await flushDb();
    expect(await count(harness, "ledger", `source_id = '${task.id}'`)).toBe(1);
  });

  it("ends equal to the disk however many reads an action lands in", { timeout: 120_000 }, async () => {
    // An action in each of the first 25 reads of the ledger: more than any fixed number of rereads would wait for.
    const ACTIONS = 25;
    let act: (() => void) | null = null;
    let acted = 0;
    harness = await openHarness({
      invoke: (inner) => async (cmd, args) => {
        const reply = await inner(cmd, args);
        if (act && acted < ACTIONS && typeof args.sql === "string" && /from "ledger"/i.test(args.sql)) {
          acted++;
          act();
        }
        return reply;
      },
    });
    vi.spyOn(console, "warn").mockImplementation(() => {});
    const store = harness.newStore();
    await store.getState().hydrate();
    const tasks = Array.from({ length: ACTIONS }, (_, i) => store.getState().addTask({ title: `Task ${i}`, difficulty: "easy" }));
    await flushDb();

    let next = 0;
    act = () => void store.getState().completeTask(tasks[next++].id);
    await store.getState().hydrate();
    act = null;
    expect(acted).toBe(ACTIONS);
    // Every task completed during the load shows done, so none can be paid again.
    expect(store.getState().tasks.filter((t) => t.status === "done")).toHaveLength(ACTIONS);
    for (const task of tasks) expect(store.getState().completeTask(task.id)).toBeNull();
    await flushDb();
    const { memory, disk } = await reloadSides(harness, store);
    expect(disk).toEqual(memory);
  });

  it("two overlapping init runs keep each other's new quests", async () => {
    harness = await openHarness();
    const store = harness.newStore();
    await store.getState().hydrate();
    await flushDb();
    await harness.execute("DELETE FROM quests");
    await harness.execute("DELETE FROM sync_state WHERE key LIKE 'quests_seeded:%'");
    store.setState({ quests: [] });

    await Promise.all([store.getState().init(), store.getState().init()]);
    await flushDb();
    const ids = store
      .getState()
      .quests.map((q) => q.id)
      .sort();
    expect(ids).toHaveLength(5);
    expect((await harness.query("SELECT id FROM quests ORDER BY id")).map((r) => r[0])).toEqual(ids);
  });
});

describe("damaged rows at start", () => {
  const INSERT_PARENT =
    "INSERT INTO tasks (id, title, kind, difficulty, xp, status, subtasks, current_count, check_ins, created_at, updated_at, dirty) VALUES (?, ?, 'single', 'easy', 15, 'open', ?, 0, '[]', ?, ?, 0)";

  it(
    "keeps every legacy subtask when some items have no usable title",
    async () => {
      harness = await openHarness();
      await harness.newStore().getState().hydrate();
      await flushDb();
      const at = new Date().toISOString();
      await harness.execute(INSERT_PARENT, ["a", "A", JSON.stringify([{ title: "fine", done: true }, { done: false }, "plain"]), at, at]);
      await harness.execute(INSERT_PARENT, ["b", "B", JSON.stringify([{ title: null, done: true }, { title: "   " }]), at, at]);
      const store = harness.newStore("de");
      await store.getState().hydrate();
      await flushDb();
      const reloaded = harness.newStore("de");
      await reloaded.getState().hydrate();
      const children = (parent: string) =>
        reloaded
          .getState()
          .tasks.filter((t) => t.parentTaskId === parent)
          .map((t) => [t.title, t.status])
          .sort();
      expect(children("a")).toEqual([
        ["Unteraufgabe", "open"],
        ["fine", "done"],
        ["plain", "open"],
      ]);
      expect(children("b")).toEqual([
        ["Unteraufgabe", "done"],
        ["Unteraufgabe", "open"],
      ]);
      expect(await harness.query("SELECT id, subtasks FROM tasks WHERE id IN ('a', 'b') ORDER BY id")).toEqual([
        ["a", "[]"],
        ["b", "[]"],
      ]);
    },
    SLOW_MS,
  );

  it(
    "opens the planner over a JSON cell that does not parse, reading it as empty and saying where it is",
    async () => {
      harness = await openHarness();
      await harness.newStore().getState().hydrate();
      await flushDb();
      const at = new Date().toISOString();
      await harness.execute(INSERT_PARENT, ["bad", "Damaged", "[{", at, at]);
      await harness.execute(INSERT_PARENT, ["good", "Fine", "[]", at, at]);
      const errors: unknown[][] = [];
      vi.spyOn(console, "error").mockImplementation((...args: unknown[]) => void errors.push(args));
      const store = harness.newStore();
      await store.getState().hydrate();
      expect(store.getState().ready).toBe(true);
      expect(store.getState().dbError).toBeNull();
      expect(
        store
          .getState()
          .tasks.filter((t) => t.id === "bad" || t.id === "good")
          .map((t) => [t.id, t.title, t.subtasks]),
      ).toEqual([
        ["bad", "Damaged", []],
        ["good", "Fine", []],
      ]);
      expect(errors).toContainEqual(["[db] bad json", { table: "tasks", id: "bad", column: "subtasks" }]);
    },
    SLOW_MS,
  );
});

describe("overlapping loads", () => {
  it(
    "a second hydrate joins the running one: six spheres in memory and on disk, legacy items converted once",
    async () => {
      harness = await openHarness();
      const at = new Date().toISOString();
      await harness.execute(
        "INSERT INTO tasks (id, title, kind, difficulty, xp, status, subtasks, current_count, check_ins, created_at, updated_at, dirty) VALUES ('p', 'P', 'single', 'easy', 15, 'open', ?, 0, '[]', ?, ?, 0)",
        [JSON.stringify([{ title: "one", done: false }]), at, at],
      );
      const store = harness.newStore();
      await Promise.all([store.getState().hydrate(), store.getState().hydrate()]);
      await flushDb();
      expect(store.getState().spheres).toHaveLength(6);
      expect(await count(harness, "spheres")).toBe(6);
      expect(await count(harness, "tasks", "parent_task_id = 'p'")).toBe(1);
      const { memory, disk } = await reloadSides(harness, store);
      expect(disk).toEqual(memory);
    },
    SLOW_MS,
  );
});
