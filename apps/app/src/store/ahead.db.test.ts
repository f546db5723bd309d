// A start works out the first screen's figures ahead, in turns, and the
// screen then finds them remembered: they must be the figures a pass over
// the whole planner in one go gives.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { afterEach, expect, it, vi } from "vitest";

import { flushDb } from "@/db/persist";
import type { Task } from "@/types/records";

import { seedPlanner } from "../../bench/seed";
import { openHarness, type StoreHarness } from "../../tests/support/store-harness";
import { selectQuestsWithProgress } from "./quests";
import { selectCoinBalance, selectLevel, selectTaskSections } from "./selectors";
import type { AppData } from "./types";

let harness: StoreHarness | null = null;
let home = "";
afterEach(async () => {
  vi.restoreAllMocks();
  await harness?.close();
  harness = null;
  rmSync(home, { recursive: true, force: true });
});

type Figures = Pick<AppData, "tasks" | "ledger" | "quests" | "habits" | "settings">;

function figures(s: Figures) {
  const sections = selectTaskSections(s);
  return {
    level: selectLevel(s),
    coins: selectCoinBalance(s),
    sections: Object.fromEntries(Object.entries(sections).map(([name, list]: [string, Task[]]) => [name, list.map((t) => t.id)])),
    quests: selectQuestsWithProgress(s).map((q) => [q.id, q.kind, q.current, q.target, q.status]),
  };
}

it("the first screen's figures after a start in turns are those of a pass in one go", async () => {
  home = mkdtempSync(join(tmpdir(), "morvanith-ahead-"));
  harness = await openHarness({ dataHome: home });
  await harness.newStore().getState().hydrate();
  await harness.close();
  await seedPlanner(home, 2_000);

  harness = await openHarness({ dataHome: home });
  const first = harness.newStore();
  await first.getState().hydrate();
  // Today's share: completions the quests count, and one taken back.
  const open = first.getState().tasks.filter((t) => t.status === "open" && !t.parentTaskId);
  for (const t of open.slice(0, 6)) first.getState().completeTask(t.id);
  first.getState().reopenTask(open[2].id);
  await flushDb();

  // A slow page: every reading of the clock finds 10 ms gone, so the start pauses every few steps.
  let clock = 0;
  vi.spyOn(performance, "now").mockImplementation(() => (clock += 10));
  const store = harness.newStore();
  await store.getState().hydrate();
  vi.restoreAllMocks();
  const s = store.getState();
  expect(s.ready).toBe(true);
  expect(s.ledger.length).toBeGreaterThan(10_000);
  expect(s.quests.some((q) => q.kind === "earnXp")).toBe(true);

  // Fresh copies of every record: nothing about them is remembered, so each figure is a whole pass.
  const whole = figures(structuredClone({ tasks: s.tasks, ledger: s.ledger, quests: s.quests, habits: s.habits, settings: s.settings }));
  const remembered = figures(s);
  expect(remembered).toEqual(whole);
  expect(remembered.quests.some(([, kind, current]) => kind === "earnXp" && (current as number) > 0)).toBe(true);
});
