// The page's close-time flush: every change still waiting for its turn goes
// to the database together, right after the one on its way answers, and the
// flush resolves once all of them are settled. A change built on one the
// disk refuses never lands, on this path either.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { flushDb } from "@/db/persist";
import type { NativeInvoke } from "@/db/runner";
import { ledgerTotals } from "@/rules/ledger";
import type { AppStore } from "@/store/create";
import { useUnsavedChanges } from "@/store/unsaved";

import { openHarness, type StoreHarness } from "../../tests/support/store-harness";
import { flushBeforeClose } from "./close-flush";

vi.setConfig({ testTimeout: 30_000 });

let harness: StoreHarness;
let store: AppStore;
/** The statements of each change transaction, in the order they reached the database. */
let transactions: number[] = [];

beforeEach(async () => {
  // Each change takes a while to come back, as on a slow disk.
  const slow =
    (inner: NativeInvoke): NativeInvoke =>
    async (cmd, args) => {
      if (cmd === "db_execute_batch" && args.transaction === true) {
        transactions.push((args.statements as unknown[]).length);
        const reply = await inner(cmd, args);
        await new Promise((r) => setTimeout(r, 30));
        return reply;
      }
      return inner(cmd, args);
    };
  harness = await openHarness({ invoke: slow });
  store = harness.newStore("en");
  await store.getState().hydrate();
  await flushDb();
  useUnsavedChanges.setState({ undone: 0, refusing: false, storageFull: false });
  transactions = [];
});

afterEach(async () => {
  vi.restoreAllMocks();
  await harness.close();
});

describe("a burst of changes", () => {
  it("costs one transaction for the first and one for all the rest, and every one is on disk when the flush resolves", async () => {
    for (let i = 1; i <= 3000; i++) store.getState().setProfileName(`Name ${i}`);
    const titles = Array.from({ length: 12 }, (_, i) => `Quick ${String(i).padStart(2, "0")}`);
    for (const title of titles) store.getState().addTask({ title, difficulty: "easy" });
    expect(transactions).toEqual([1]); // the others wait for their turn
    await flushBeforeClose();
    expect(transactions).toEqual([1, 3000 - 1 + titles.length]);
    expect(await harness.query("SELECT name FROM profile")).toEqual([["Name 3000"]]);
    const rows = (await harness.query("SELECT title FROM tasks ORDER BY title")) as [string][];
    expect(rows.map(([t]) => t)).toEqual(titles);
  });
});

describe("a change refused while the close waits", () => {
  it("takes back the undo built on it instead of landing the undo alone", async () => {
    const warmUp = store.getState().addTask({ title: "Warm up", difficulty: "easy" });
    store.getState().completeTask(warmUp.id);
    const task = store.getState().addTask({ title: "Write report", difficulty: "hard" });
    await flushDb();
    const before = ledgerTotals(store.getState().ledger).totalXp;
    vi.spyOn(console, "error").mockImplementation(() => {});
    // Payments are refused, reversals are not: alone, the undo would land.
    await harness.execute("CREATE TEMP TRIGGER refuse_pay BEFORE INSERT ON ledger WHEN NEW.xp_delta > 0 BEGIN SELECT RAISE(ABORT, 'refused for the test'); END");
    store.getState().completeTask(task.id);
    expect(store.getState().reopenTask(task.id)).toMatchObject({ reversed: true });
    await flushBeforeClose();
    await vi.waitFor(() => expect(useUnsavedChanges.getState().undone).toBe(2));
    await flushDb();

    const restarted = harness.newStore("en");
    await restarted.getState().hydrate();
    expect(ledgerTotals(restarted.getState().ledger).totalXp).toBe(before);
    expect(restarted.getState().ledger.filter((e) => e.xpDelta < 0)).toEqual([]);
    await vi.waitFor(() => expect(ledgerTotals(store.getState().ledger).totalXp).toBe(before));
  });

  it("takes back the whole group a refused change is part of, counting each change", async () => {
    store.getState().addTask({ title: "In flight", difficulty: "easy" });
    vi.spyOn(console, "error").mockImplementation(() => {});
    await harness.execute("CREATE TEMP TRIGGER refuse_bad BEFORE INSERT ON tasks WHEN NEW.title = 'Bad' BEGIN SELECT RAISE(ABORT, 'refused for the test'); END");
    for (const title of ["Before bad", "Bad", "After bad"]) store.getState().addTask({ title, difficulty: "easy" });
    await flushBeforeClose();
    await vi.waitFor(() => expect(useUnsavedChanges.getState().undone).toBe(3));
    await flushDb();
    expect(await harness.query("SELECT title FROM tasks")).toEqual([["In flight"]]);
    await vi.waitFor(() => expect(store.getState().tasks.map((t) => t.title)).toEqual(["In flight"]));
  });
});
