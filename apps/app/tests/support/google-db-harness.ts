// The Calendar link's tests on the real database, against the Google
// stand-in: one store harness and one stand-in for the file, the store's
// calendar port wired as the page's composition root wires it, and before each
// test the named tables emptied, the stand-in reset, no push left running and
// a fresh store loaded. The hooks are registered by the call, so a file's own
// beforeEach runs after them.
import { afterAll, beforeAll, beforeEach } from "vitest";

import { FEATURES, installFeatures } from "@/app/features";
import { forgetGoogleCalendarOnSwitch } from "@/integrations/google-calendar/auth";
import { setGoogleEnvironment } from "@/integrations/google-calendar/config";
import { pushesIdle } from "@/integrations/google-calendar/sync";
import type { AppStore } from "@/store/create";

import { standInEnvironment, type TestGoogleEnvironment } from "./google-env";
import { startGoogleStandIn, type GoogleStandIn } from "./google-stand-in";
import { openHarness, type StoreHarness } from "./store-harness";

export type GoogleDbHarness = { h: StoreHarness; g: GoogleStandIn; env: TestGoogleEnvironment; store: AppStore };

export function useGoogleDbHarness(tables: readonly string[]): GoogleDbHarness {
  const s = {} as GoogleDbHarness;
  beforeAll(async () => {
    installFeatures({ ...FEATURES, account: null, syncState: null });
    s.h = await openHarness();
    s.g = await startGoogleStandIn();
  });
  afterAll(async () => {
    setGoogleEnvironment(null);
    await s.g?.close();
    await s.h?.close();
  });
  beforeEach(async () => {
    await pushesIdle();
    await forgetGoogleCalendarOnSwitch();
    for (const table of tables) await s.h.execute(`DELETE FROM ${table}`);
    s.g.reset();
    s.env = standInEnvironment(s.g);
    setGoogleEnvironment(s.env);
    s.store = s.h.newStore("en");
    await s.store.getState().hydrate();
  });
  return s;
}
