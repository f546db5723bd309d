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

describe("broken text in every action that takes it", () => {
  const half = "\uD83D";
  const sphere = () => store.getState().spheres[0].id;
  it.each<[string, () => void]>([
    ["a habit", () => void store.getState().addHabit({ title: `Run ${half}`, description: `far ${half}`, sphereId: sphere() })],
    ["a reward", () => void store.getState().addReward({ title: `Cake ${half}`, category: "bonus", cost: 5 })],
    ["a sphere", () => void store.getState().addSphere({ name: `Music ${half}`, colorKey: "career", description: `loud ${half}` })],
    ["a calendar", () => void store.getState().addCalendar({ name: `Work ${half}`, colorKey: "career", googleCalendarId: `cal ${half}` })],
    ["a block", () => void store.getState().addBlock({ start: "2026-03-02T09:00:00.000Z", end: "2026-03-02T10:00:00.000Z", type: "rest", title: `Nap ${half}` })],
    ["a routine", () => void store.getState().addRoutine({ title: `Morning ${half}`, blocks: [{ title: `Tea ${half}`, type: "rest", startMinute: 420, endMinute: 450 }] })],
    ["the profile name", () => store.getState().setProfileName(`Ann ${half}`)],
    [
      "a penalty note",
      () => {
        store.getState().updateSettings({ penaltiesEnabled: true });
        store.getState().completeTask(store.getState().addTask({ title: "earn", difficulty: "hard" }).id);
        expect(store.getState().applyManualPenalty(3, `late ${half}`).applied).toBe(3);
      },
    ],
  ])("%s keeps it as the disk does, the half replaced", async (_name, act) => {
    act();
    // The export writes a lone half as an escape, and the replacement as it is.
    const text = store.getState().exportState();
    expect(text).not.toMatch(/\\ud83d/i);
    expect(text).toContain("\uFFFD");
    await expectMemoryOnDisk();
  });
});

describe("patches the row cannot hold", () => {
  it.each<[string, () => Record<string, unknown>, () => unknown, string[], Record<string, unknown>]>([
    [
      "settings",
      () => (store.getState().updateSettings({ theme: null, dayStartHour: Number.NaN, questCount: null, penaltiesEnabled: true, bogus: 1 } as never), {}),
      () => store.getState().settings,
      ["theme", "dayStartHour", "questCount"],
      { penaltiesEnabled: true },
    ],
    [
      "a sphere",
      () => {
        const id = store.getState().spheres[0].id;
        store.getState().updateSphere(id, { name: null, isArchived: null, order: Number.NaN, icon: "star" } as never);
        return { id };
      },
      () => store.getState().spheres[0],
      ["name", "isArchived", "order"],
      { icon: "star" },
    ],
    [
      "a block",
      () => {
        const block = store.getState().addBlock({ start: "2026-03-02T09:00:00.000Z", end: "2026-03-02T10:00:00.000Z", type: "rest", title: "Nap" });
        store.getState().updateBlock(block.id, { start: null, type: null, isAllDay: null, title: "Long nap", bogus: 1 } as never);
        return { id: block.id };
      },
      () => store.getState().blocks[0],
      ["start", "type", "isAllDay"],
      { title: "Long nap" },
    ],
  ])("leaves required fields of %s as they are and takes the rest, in memory as on disk", async (_name, act, read, required, taken) => {
    act();
    const shown = read() as Record<string, unknown>;
    for (const field of required) expect(shown[field], field).not.toBeNull();
    expect(shown).toMatchObject(taken);
    expect(shown).not.toHaveProperty("bogus");
    expect(Object.values(shown)).not.toContain(undefined);
    await expectMemoryOnDisk();
  });
});

