// A data reset ends a running guided tour: the store reaches the tour through
// the port the composition root wires at start, as the page does.
import { afterEach, beforeEach, expect, it, vi } from "vitest";

import { FEATURES, installFeatures } from "@/app/features";
import { flushDb } from "@/db/persist";
import { tourPort } from "@/onboarding/tour";

import { openHarness, type StoreHarness } from "../../tests/support/store-harness";

let harness: StoreHarness;
const local = new Map<string, string>();

beforeEach(async () => {
  local.clear();
  vi.stubGlobal("localStorage", {
    getItem: (k: string) => local.get(k) ?? null,
    setItem: (k: string, v: string) => void local.set(k, v),
    removeItem: (k: string) => void local.delete(k),
  });
  harness = await openHarness();
});

afterEach(async () => {
  vi.unstubAllGlobals();
  await harness.close();
});

it("a data reset ends a running guided tour", async () => {
  // The root's own wiring; the account and calendar features stay out, as in a build without a backend.
  installFeatures({ ...FEATURES, account: null, syncState: null, googleCalendarData: null, syncData: null });
  const store = harness.newStore("en");
  await store.getState().hydrate();
  await flushDb();
  const tour = tourPort.useTourStore;
  tour.getState().start(tourPort.tourSections(), tourPort.snapshotOf(store.getState()), "desktop");
  expect(tour.getState().run).not.toBeNull();
  expect(await store.getState().resetAll()).toBe(true);
  expect(tour.getState().run).toBeNull();
  expect(local.get("morvanith-tour") ?? "null").toBe("null");
});
