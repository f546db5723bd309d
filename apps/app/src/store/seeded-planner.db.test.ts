// The planner the benchmarks write in bulk is one the program accepts: what
// they measure is a planner a user could have, not one its own export refuses.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { afterEach, expect, it } from "vitest";

import { seedPlanner } from "../../bench/seed";
import { openHarness, type StoreHarness } from "../../tests/support/store-harness";

let harness: StoreHarness | null = null;
let home = "";
afterEach(async () => {
  await harness?.close();
  harness = null;
  rmSync(home, { recursive: true, force: true });
});

it("a seeded planner loads, and its export imports again", async () => {
  home = mkdtempSync(join(tmpdir(), "morvanith-seeded-"));
  // As a first start of the program would: the database and its preset spheres.
  harness = await openHarness({ dataHome: home });
  await harness.newStore().getState().hydrate();
  await harness.close();
  harness = null;

  await seedPlanner(home, 40);

  harness = await openHarness({ dataHome: home });
  const store = harness.newStore();
  await store.getState().hydrate();
  expect(store.getState().tasks).toHaveLength(40);
  expect(store.getState().ledger).toHaveLength(200);
  expect(await store.getState().importState(store.getState().exportState())).toBe("ok");
});
