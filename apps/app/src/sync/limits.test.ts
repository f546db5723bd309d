import { describe, expect, it } from "vitest";

import { MAX_TASK_NOTES_LENGTH } from "@/tasks/notes-limit";

import { encryptRow, rowAad } from "./cipher";
import { packByBytes, SYNC_ROW_BYTES } from "./limits";

describe("packing rows into requests", () => {
  const sizes = (groups: number[][]) => groups.map((g) => g.length);
  // item sizes, most per group, byte budget → group lengths
  it.each([
    ["a count limit alone", [1, 1, 1, 1, 1], 2, 100, [2, 2, 1]],
    ["bytes before the count", [40, 40, 40, 40], 10, 100, [2, 2]],
    ["one item larger than the budget travels alone", [10, 500, 10], 10, 100, [1, 1, 1]],
    ["separators count", [50, 50, 1], 10, 100, [1, 2]],
    ["nothing to send", [], 10, 100, []],
  ])("%s", (_, items, max, budget, expected) => {
    const groups = packByBytes(items, (n) => n, max, budget);
    expect(sizes(groups)).toEqual(expected);
    expect(groups.flat()).toEqual(items);
  });
});

it("a task with the longest notes the field takes still fits the cloud's row limit", () => {
  // The worst case: characters JSON writes as six bytes each, and a long title beside them.
  const task = { id: "t".repeat(200), title: "\u00e9".repeat(2000), notes: "\u0001".repeat(MAX_TASK_NOTES_LENGTH), subtasks: [] };
  const cipher = encryptRow(task, new Uint8Array(32), rowAad("u".repeat(36), "tasks", task.id, "2026-01-01T00:00:00.000Z"));
  expect(cipher.length).toBeLessThan(SYNC_ROW_BYTES);
});
