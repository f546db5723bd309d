// Whole-table reads in slices, against the real encrypted database.
import { afterEach, describe, expect, it, vi } from "vitest";

import { readLiveTables } from "@/db/reads";
import { nextTask } from "@/lib/page-turns";
import type { NativeInvoke } from "@/db/runner";
import { ledgerTotals } from "@/rules/ledger";

import { openHarness, type StoreHarness } from "../../tests/support/store-harness";

let harness: StoreHarness | null = null;
afterEach(async () => {
  vi.restoreAllMocks();
  await harness?.close();
  harness = null;
});

const INSERT_ENTRY =
  "INSERT INTO ledger (id, occurred_at, source_type, source_id, xp_delta, coin_delta, status, updated_at, deleted_at, dirty) VALUES (?, ?, 'task', 't', ?, 0, 'paid', ?, ?, 0)";
const INSERT_TASK =
  "INSERT INTO tasks (id, title, kind, difficulty, xp, status, subtasks, current_count, check_ins, created_at, updated_at, dirty) VALUES (?, ?, 'single', 'easy', 15, 'open', ?, 0, '[]', ?, ?, 0)";

describe("reading the tables in slices", () => {
  it("reads every live row once, in the order stored, with a damaged cell read as empty in its own slice", async () => {
    harness = await openHarness();
    const at = "2026-12-01T10:00:00.000Z";
    // Ids that sort differently from the order of insertion: the ledger's order is its rowid order.
    const ids = Array.from({ length: 23 }, (_, i) => `e${(23 - i).toString().padStart(2, "0")}`);
    for (const [i, id] of ids.entries()) await harness.execute(INSERT_ENTRY, [id, at, i, at, i % 4 === 3 ? at : null]);
    for (let i = 0; i < 12; i++) await harness.execute(INSERT_TASK, [`t${i}`, `T${i}`, i === 7 ? "[{" : "[]", at, at]);
    // Rows removed outright leave gaps in the rowids.
    await harness.execute("DELETE FROM ledger WHERE id IN ('e20', 'e19', 'e18', 'e17', 'e16')");
    const errors: unknown[][] = [];
    vi.spyOn(console, "error").mockImplementation((...args: unknown[]) => void errors.push(args));

    const tables = await readLiveTables(4);

    const live = ids.filter((id, i) => i % 4 !== 3 && !["e20", "e19", "e18", "e17", "e16"].includes(id));
    expect(tables.ledger.map((e) => e.id)).toEqual(live);
    expect(tables.tasks.map((t) => [t.id, t.subtasks])).toEqual(Array.from({ length: 12 }, (_, i) => [`t${i}`, []]));
    expect(errors).toEqual([["[db] bad json", { table: "tasks", id: "t7", column: "subtasks" }]]);
  });
});

const INSERT_HABIT =
  "INSERT INTO habits (id, title, sphere_id, polarity, cadence, xp_per_check_in, coin_penalty, current_streak, best_streak, freezes_left, check_ins, is_archived, created_at, updated_at) VALUES (?, 'Stretch', ?, 'positive', ?, 5, 0, 0, 0, 1, ?, 0, ?, ?)";
const INSERT_SETTINGS =
  "INSERT INTO settings (id, theme, penalties_enabled, penalty_daily_cap, hardcore_balance, escrow, quality_prompt_enabled, pause_mode, pause_ranges, day_start_hour, daily_norm_weight, quest_count, updated_at, dirty) VALUES ('singleton', 'system', 0, 100, 0, ?, 1, 0, '[]', 4, 15, ?, ?, 0)";

describe("cells of the wrong kind", () => {
  it("cost only that cell: it counts as the column's empty value, logged, and the rest of the row loads", async () => {
    harness = await openHarness();
    const at = "2026-12-01T10:00:00.000Z";
    const habits: [id: string, cadence: string, checkIns: string][] = [
      ["ok", '{"type":"weekdays"}', '["2026-11-30"]'],
      ["object-check-ins", '{"type":"daily"}', "{}"],
      ["number-check-ins", '{"type":"daily"}', "[1, 2]"],
      ["list-cadence", "[]", "[]"],
      ["text-cadence", '"daily"', "[]"],
    ];
    for (const [id, cadence, checkIns] of habits) await harness.execute(INSERT_HABIT, [id, "s", cadence, checkIns, at, at]);
    await harness.execute(INSERT_ENTRY, ["good", at, 20, at, null]);
    await harness.execute(INSERT_ENTRY, ["text-xp", at, "abc", at, null]);
    await harness.execute(INSERT_SETTINGS, ["[1]", '{"daily":5,"weekly":1}', at]);
    const errors: unknown[][] = [];
    vi.spyOn(console, "error").mockImplementation((...args: unknown[]) => void errors.push(args));

    const tables = await readLiveTables();

    expect(tables.habits.map((h) => [h.id, h.cadence, h.checkIns, h.title])).toEqual([
      ["ok", { type: "weekdays" }, ["2026-11-30"], "Stretch"],
      ["object-check-ins", { type: "daily" }, [], "Stretch"],
      ["number-check-ins", { type: "daily" }, [], "Stretch"],
      ["list-cadence", { type: "daily" }, [], "Stretch"],
      ["text-cadence", { type: "daily" }, [], "Stretch"],
    ]);
    expect(tables.ledger.map((e) => [e.id, e.xpDelta])).toEqual([
      ["good", 20],
      ["text-xp", 0],
    ]);
    expect(ledgerTotals(tables.ledger).totalXp).toBe(20);
    expect(tables.settings.map((s) => [s.escrow, s.questCount])).toEqual([[{ enabled: false, payoutPercent: 50 }, { daily: 5, weekly: 1 }]]);
    expect(errors).toEqual([
      ["[db] bad cell", { table: "settings", id: "singleton", column: "escrow" }],
      ["[db] bad cell", { table: "habits", id: "object-check-ins", column: "check_ins" }],
      ["[db] bad cell", { table: "habits", id: "number-check-ins", column: "check_ins" }],
      ["[db] bad cell", { table: "habits", id: "list-cadence", column: "cadence" }],
      ["[db] bad cell", { table: "habits", id: "text-cadence", column: "cadence" }],
      ["[db] bad cell", { table: "ledger", id: "text-xp", column: "xp_delta" }],
    ]);
  });

  it("a habit whose check-ins were not a list can be checked in after a load", async () => {
    harness = await openHarness();
    const store = harness.newStore();
    await store.getState().hydrate();
    const sphere = store.getState().spheres[0].id;
    const at = new Date().toISOString();
    await harness.execute(INSERT_HABIT, ["h", sphere, '{"type":"daily"}', "{}", at, at]);
    vi.spyOn(console, "error").mockImplementation(() => {});
    await store.getState().hydrate();
    expect(store.getState().checkInHabit("h")).toMatchObject({ streak: 1 });
  });
});

describe("slices sized by rows", () => {
  it("a row far past the others costs no empty slices, and every row is read once in order", async () => {
    let queries = 0;
    const counting = (inner: NativeInvoke): NativeInvoke => (cmd, args) => {
      if (cmd === "db_query" && String(args.sql).includes('FROM "tasks"')) queries++;
      return inner(cmd, args);
    };
    harness = await openHarness({ invoke: counting });
    const at = "2026-12-01T10:00:00.000Z";
    for (let i = 0; i < 9; i++) await harness.execute(INSERT_TASK, [`t${i}`, `T${i}`, "[]", at, at]);
    await harness.execute("UPDATE tasks SET rowid = 100000000 WHERE id = 't4'");
    await harness.execute("UPDATE tasks SET rowid = 9007199254740993 WHERE id = 't6'");

    const tables = await readLiveTables(4);

    expect(tables.tasks.map((t) => t.id)).toEqual(["t0", "t1", "t2", "t3", "t5", "t7", "t8", "t4", "t6"]);
    // Slices of 4, 4 and 1 rows.
    expect(queries).toBe(3);
  });
});

describe("a large read keeps the page answering", () => {
  it("decoding a slice pauses for the tasks queued since its reply, before the read is done", async () => {
    let markerRan = false;
    harness = await openHarness({
      invoke: (inner) => async (cmd, args) => {
        const reply = await inner(cmd, args);
        // Queued as the last reply lands; a decode that never pauses finishes the read first.
        if (cmd === "db_query" && String(args.sql).includes('FROM "ledger"')) void nextTask().then(() => (markerRan = true));
        return reply;
      },
    });
    await harness.execute(
      `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
       INSERT INTO ledger (id, occurred_at, source_type, source_id, xp_delta, coin_delta, status, updated_at, dirty)
       SELECT 'e' || i, '2026-12-01T10:00:00.000Z', 'task', 't', 5, 0, 'paid', '2026-12-01T10:00:00.000Z', 0 FROM n`,
    );
    // A slow page: every reading of the clock finds 10 ms gone, so a turn ends every few hundred rows.
    let clock = 0;
    vi.spyOn(performance, "now").mockImplementation(() => (clock += 10));

    let markerBeforeDone: boolean | null = null;
    const tables = await readLiveTables().then((t) => ((markerBeforeDone = markerRan), t));

    expect(markerBeforeDone).toBe(true);
    expect(tables.ledger).toHaveLength(3000);
    expect(tables.ledger.map((e) => e.id)).toEqual(Array.from({ length: 3000 }, (_, i) => `e${i + 1}`));
  });
});
