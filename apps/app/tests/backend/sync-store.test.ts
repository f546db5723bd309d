// The app store on one device's encrypted database, synced with a second
// device: a task made through the store arrives there, and an edit made
// there reaches the store's memory through the reload after the pull.
import { afterAll, beforeAll, expect, it } from "vitest";

import { setBackendTarget } from "@/auth/client";
import { getDb } from "@/db/adapter";
import { flushDb } from "@/db/persist";
import { openHarness, type StoreHarness } from "../support/store-harness";

import { startTestStandIn, type StandInHandle } from "../support/stand-in";
import { createAccount, editRow, openDevice, readOne, type Device } from "../support/sync-device";

let standIn: StandInHandle;
let harness: StoreHarness;
const devices: Device[] = [];

beforeAll(async () => {
  standIn = await startTestStandIn();
  setBackendTarget({ url: standIn.url, key: standIn.publishableKey });
  harness = await openHarness();
});

afterAll(async () => {
  for (const d of devices) await d.close();
  await harness?.close();
  setBackendTarget(null);
  await standIn?.stop();
});

it("a store's task reaches another device, and that device's edit reaches the store", async () => {
  const account = await createAccount(standIn);
  const store = harness.newStore("en");
  await store.getState().hydrate();
  const a = await openDevice("a", standIn, account, { cli: harness.cli, db: getDb() });
  a.ctx.hydrate = () => store.getState().hydrate();
  const b = await openDevice("b", standIn, account);
  devices.push(a, b);

  // Seeds alone ask nothing; the first cycle adopts the account.
  await a.engine.syncNow();
  expect(a.engine.useSyncStore.getState()).toMatchObject({ status: "idle", error: null });
  const task = store.getState().addTask({ title: "Written through the store", difficulty: "easy" });
  await flushDb();
  await a.engine.syncNow();
  await b.engine.syncNow();
  expect(await readOne(b, "tasks", task.id)).toMatchObject({ title: "Written through the store", deletedAt: null });

  await editRow(b, "tasks", task.id, { title: "Renamed on the other device" });
  await b.engine.syncNow();
  await a.engine.syncNow();
  expect(store.getState().tasks.find((t) => t.id === task.id)?.title).toBe("Renamed on the other device");

  store.getState().deleteTask(task.id);
  await flushDb();
  await a.engine.syncNow();
  await b.engine.syncNow();
  expect(await readOne(b, "tasks", task.id)).toMatchObject({ title: "" });
  expect((await readOne(b, "tasks", task.id))?.deletedAt).not.toBeNull();
});
