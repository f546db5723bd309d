// Whole-table reads in slices, against the real encrypted database.
import { afterEach, describe, expect, it, vi } from "vitest";

import { readLiveTables, sliceRanges } from "@/db/reads";

import { openHarness, type StoreHarness } from "../../tests/support/store-harness";

let harness: StoreHarness | null = null;
afterEach(async () => {
  vi.restoreAllMocks();
  await harness?.close();
  harness = null;
});

describe("slice ranges", () => {
  it.each([
    ["an empty table", null, null, 5, [[Number.MIN_SAFE_INTEGER, null]]],
    ["fewer rows than a slice", 1, 4, 5, [[Number.MIN_SAFE_INTEGER, null]]],
    ["exactly two slices", 1, 10, 5, [[1, 5], [6, null]]],
    ["a last slice with one row", 3, 13, 5, [[3, 7], [8, 12], [13, null]]],
  ] as const)("%s", (_, lo, hi, size, expected) => {
    expect(sliceRanges(lo, hi, size).map((r) => [r.from, r.to])).toEqual(expected);
  });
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
