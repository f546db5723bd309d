// The page's close-time flush: a page that is going away may not run another
// line after the flush is called, so every change still waiting for its turn
// must be on its way to the database by the time the call returns, and the
// flush resolves once all of them are on disk.
import { afterEach, beforeEach, expect, it, vi } from "vitest";

import { flushDb } from "@/db/persist";
import type { NativeInvoke } from "@/db/runner";
import type { AppStore } from "@/store/create";

import { openHarness, type StoreHarness } from "../../tests/support/store-harness";
import { flushBeforeClose } from "./close-flush";

vi.setConfig({ testTimeout: 30_000 });

let harness: StoreHarness;
let store: AppStore;
let sent = 0;

beforeEach(async () => {
  // Each change takes a while to come back, as on a slow disk.
  const slow = (inner: NativeInvoke): NativeInvoke => async (cmd, args) => {
    if (cmd === "db_execute_batch" && args.transaction === true) {
      sent++;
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
});

afterEach(async () => {
  await harness.close();
});

it("sends every waiting change at once and resolves when all of them are on disk", async () => {
  sent = 0;
  const titles = Array.from({ length: 12 }, (_, i) => `Quick ${i}`);
  for (const title of titles) store.getState().addTask({ title, difficulty: "easy" });
  expect(sent).toBe(1); // the others wait for their turn
  const flushed = flushBeforeClose();
  expect(sent).toBe(titles.length);
  await flushed;
  const rows = (await harness.query("SELECT title FROM tasks ORDER BY title")) as [string][];
  expect(rows.map(([t]) => t)).toEqual([...titles].sort());
});
