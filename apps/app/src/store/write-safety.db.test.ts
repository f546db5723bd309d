// Edits that memory applies must land on disk as memory shows them, and only
// on live rows.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { flushDb } from "@/db/persist";
import type { Task } from "@/types/records";

import type { AppStore } from "./create";
import { openHarness, reloadSides, type StoreHarness } from "../../tests/support/store-harness";

// Each case loads the real database more than once: room for a busy machine.
vi.setConfig({ testTimeout: 30_000 });

let harness: StoreHarness;
let store: AppStore;

beforeEach(async () => {
  harness = await openHarness();
  store = harness.newStore("en");
  await store.getState().hydrate();
});

afterEach(async () => {
  vi.restoreAllMocks();
  await harness.close();
});

async function expectMemoryOnDisk(): Promise<void> {
  const { memory, disk } = await reloadSides(harness, store);
  expect(disk).toEqual(memory);
}

describe("patches", () => {
  it("an edit issued after the delete leaves the tombstone blank", async () => {
    const task = store.getState().addTask({ title: "Plan trip", difficulty: "easy", notes: "visa" });
    store.getState().deleteTask(task.id);
    store.getState().updateTask(task.id, { title: "Plan trip (edited)", notes: "passport" });
    store.getState().updateGoal("no-such-goal", { title: "x" });
    await flushDb();
    const rows = await harness.query("SELECT title, notes, deleted_at IS NOT NULL FROM tasks WHERE id = ?", [task.id]);
    expect(rows).toEqual([["", null, 1]]);
  });

  it.each([
    { name: "null in a required column", patch: { title: null }, memory: { title: "Read", notes: "ch. 1" } },
    { name: "undefined in a required column", patch: { title: undefined }, memory: { title: "Read", notes: "ch. 1" } },
    { name: "undefined in an optional column", patch: { notes: undefined }, memory: { title: "Read", notes: null } },
    { name: "a number that is not finite", patch: { estimatedMinutes: Number.NaN, xp: Number.POSITIVE_INFINITY }, memory: { estimatedMinutes: null, xp: 25 } },
    { name: "a field the table has no column for, and the key", patch: { colour: "red", id: "other" }, memory: { id: "KEEP", title: "Read" } },
  ])("refuses $name, keeping memory and disk equal", async ({ patch, memory }) => {
    const task = store.getState().addTask({ title: "Read", difficulty: "medium", notes: "ch. 1", estimatedMinutes: 20 });
    store.getState().updateTask(task.id, { ...(patch as Partial<Task>), priority: "high" });
    const shown = store.getState().tasks.find((t) => t.id === task.id) as unknown as Record<string, unknown>;
    expect(shown).toMatchObject({ ...memory, ...(memory.id ? { id: task.id } : {}), priority: "high" });
    expect(shown).not.toHaveProperty("colour");
    await expectMemoryOnDisk();
  });
});

describe("broken text", () => {
  it("a title holding half an emoji is stored with the half replaced, and survives a restart", async () => {
    const broken = "Call mum \uD83D";
    const task = store.getState().addTask({ title: broken, difficulty: "easy" });
    store.getState().completeTask(task.id);
    const goal = store.getState().addGoal({ title: "Run \uDE00", primarySphereId: store.getState().spheres[0].id, difficulty: "easy" });
    store.getState().updateTask(task.id, { notes: "\uD83D\uDE00 ok \uD83D" });
    await flushDb();
    const reloaded = harness.newStore("en");
    await reloaded.getState().hydrate();
    expect(reloaded.getState().tasks.find((t) => t.id === task.id)).toMatchObject({ title: "Call mum \uFFFD", notes: "\uD83D\uDE00 ok \uFFFD" });
    expect(reloaded.getState().goals.find((g) => g.id === goal.id)?.title).toBe("Run \uFFFD");
    await expectMemoryOnDisk();
  });
});
