// The seed set the screenshots and end-to-end tests load must stay a valid
// import as the records grow fields: a refused seed would leave every screen
// test looking at an empty planner.
import { flushDb } from "@/db/persist";
import { afterEach, describe, expect, it, vi } from "vitest";

import { SEED, realisticPlanner, realisticPlannerText } from "../../tests/support/seed";
import { openHarness, type StoreHarness } from "../../tests/support/store-harness";
import { selectCoinBalance, selectGoalProgress, selectLevel } from "./selectors";

let harness: StoreHarness | null = null;
afterEach(async () => {
  vi.useRealTimers();
  await harness?.close();
  harness = null;
});

describe("the realistic seed set", () => {
  it("imports whole and reads back from the database with a history to show", async () => {
    // The morning of the seed's day: once its lunch rest block is over, loading
    // the planner rightly pays the rest out, which would add a ledger entry.
    vi.useFakeTimers({ toFake: ["Date"], now: new Date(2026, 11, 17, 8, 0) });
    harness = await openHarness();
    const store = harness.newStore("en");
    await store.getState().hydrate();
    const doc = realisticPlanner({ today: "2026-12-17" });
    expect(await store.getState().importState(realisticPlannerText({ today: "2026-12-17" }))).toBe("ok");
    await flushDb();

    const again = harness.newStore("en");
    await again.getState().hydrate();
    const s = again.getState();
    for (const key of ["goals", "plans", "stages", "tasks", "habits", "rewards", "redemptions", "blocks", "routines", "ledger"] as const) {
      expect(s[key].length, key).toBe(doc[key].length);
    }
    expect(s.profile.name).toBe("Alex");
    expect(selectLevel(s).level).toBeGreaterThan(1);
    expect(selectCoinBalance(s)).toBeGreaterThan(0);
    expect(selectGoalProgress(s, SEED.goals.marathon)).not.toBeNull();
  });
});
