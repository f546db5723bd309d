// A seeded random run on three devices: edits, deletions, revivals, offline
// periods, equal instants, skewed clocks, batches of 450 rows, restarts, check-ins
// and un-checks of one habit, and cloud resets made on one device while the
// others hold the old key. After quiescence every device must equal the
// oracle: for each row the newest version written anywhere, nothing lost; for
// the habit (each day checked at most once), every day checked and never
// un-checked, and none of the days un-checked anywhere.
import { afterAll, beforeAll, expect, it } from "vitest";

import { setBackendTarget } from "@/auth/client";
import { tasks } from "@/db/schema";
import { resetCloud } from "@/sync/reset";

import { recordFixtures } from "../support/record-fixtures";
import { startTestStandIn, type StandInHandle } from "../support/stand-in";
import { content, createAccount, deleteRow, editRow, insertRow, openDevice, readOne, readRows, restartEngine, syncUntilQuiet, type Device } from "../support/sync-device";
import { seededRandom } from "../support/seeded-random";

let standIn: StandInHandle;
const devices: Device[] = [];

beforeAll(async () => {
  standIn = await startTestStandIn();
  setBackendTarget({ url: standIn.url, key: standIn.publishableKey });
});

afterAll(async () => {
  for (const d of devices) await d.close();
  setBackendTarget(null);
  await standIn?.stop();
});

interface Version {
  at: number;
  title: string;
  deleted: boolean;
}

const SEED = Number(process.env.SYNC_SEED ?? 20261217);
const OPERATIONS = Number(process.env.SYNC_OPS ?? 3000);

it(`converges to the newest version of every row (seed ${SEED})`, { timeout: 600_000 }, async () => {
  const random = seededRandom(SEED);
  const pick = <T>(list: readonly T[]): T => list[Math.floor(random() * list.length)];
  const account = await createAccount(standIn);
  for (const name of ["a", "b", "c"]) {
    const d = await openDevice(name, standIn, account);
    devices.push(d);
    await d.engine.syncNow();
  }
  const skew = [0, 3, -4];
  const offline = [false, false, false];
  const ids = Array.from({ length: 40 }, (_, i) => `r${i}`);
  const oracle = new Map<string, Version[]>();
  const write = (id: string, v: Version) => oracle.set(id, [...(oracle.get(id) ?? []), v]);
  let clock = Date.UTC(2026, 5, 1);
  let recent: number[] = [];
  let batches = 0;
  let counts = { edits: 0, deletes: 0, revivals: 0, syncs: 0, offline: 0, ties: 0, checks: 0, unchecks: 0, restarts: 0, resets: 0 };
  // One habit on every device; each day is checked at most once, anywhere, so
  // that an un-check is never concurrent with a check of the same day.
  await insertRow(devices[0], "habits", "h", { title: "Walk", cadence: { type: "daily" }, checkIns: [], polarity: "positive", isArchived: false }, new Date(clock).toISOString());
  await syncUntilQuiet(devices);
  const days = Array.from({ length: 120 }, (_, i) => new Date(Date.UTC(2026, 0, 1 + i)).toISOString().slice(0, 10));
  const checked = new Set<string>();
  const unchecked = new Set<string>();
  let resets = 0;

  for (let op = 0; op < OPERATIONS; op++) {
    clock += Math.floor(random() * 3);
    const di = Math.floor(random() * 3);
    const d = devices[di];
    // Equal instants across devices happen on purpose now and then.
    const tie = random() < 0.1 && recent.length > 0;
    const atMs = tie ? pick(recent) : clock + skew[di];
    if (tie) counts.ties++;
    recent = [...recent.slice(-5), atMs];
    const at = new Date(atMs).toISOString();
    const roll = random();
    if (roll < 0.5) {
      const id = pick(ids);
      const local = await readOne(d, "tasks", id);
      const title = `v${op}-${d.name}`;
      if (!local) {
        await insertRow(d, "tasks", id, { title }, at);
        counts.edits++;
      } else if (local.deletedAt) {
        await editRow(d, "tasks", id, { title, deletedAt: null }, at);
        counts.revivals++;
      } else {
        await editRow(d, "tasks", id, { title }, at);
        counts.edits++;
      }
      write(id, { at: atMs, title, deleted: false });
    } else if (roll < 0.58) {
      const habit = await readOne(d, "habits", "h");
      const held = (habit?.checkIns as string[] | undefined) ?? [];
      const fresh = days.find((day) => !checked.has(day));
      if (held.length > 0 && (random() < 0.4 || !fresh)) {
        const day = pick(held);
        await editRow(d, "habits", "h", { checkIns: held.filter((x) => x !== day) }, at);
        unchecked.add(day);
        counts.unchecks++;
      } else if (fresh) {
        await editRow(d, "habits", "h", { checkIns: [...held, fresh].sort() }, at);
        checked.add(fresh);
        counts.checks++;
      }
    } else if (roll < 0.65) {
      const id = pick(ids);
      const local = await readOne(d, "tasks", id);
      if (!local || local.deletedAt) continue;
      await deleteRow(d, "tasks", id, at);
      write(id, { at: atMs, title: "", deleted: true });
      counts.deletes++;
    } else if (roll < 0.9) {
      if (!offline[di]) {
        await d.engine.syncNow();
        counts.syncs++;
        // After a reset elsewhere, rows under the new key fail once on a device
        // still holding the old one; it recovers and reads them at the next cycle.
        const error = d.engine.useSyncStore.getState().error;
        if (!(resets > 0 && error?.endsWith("row(s) failed to apply during pull"))) expect(error).toBeNull();
      }
    } else if (roll < 0.92) {
      // The page starts again over the same database.
      restartEngine(d);
      counts.restarts++;
    } else if (roll < 0.99) {
      offline[di] = !offline[di];
      counts.offline++;
    } else if (resets < Number(process.env.SYNC_RESETS ?? 2) && batches >= 1 && !offline[di]) {
      // The cloud copy is reset here while the other devices hold the old key.
      resets++;
      await resetCloud({ password: account.password }, d.ctx);
      await d.engine.syncNow();
      counts.resets++;
    } else if (batches < 2) {
      // 450 new rows in one statement, sent in slices.
      batches++;
      const base = recordFixtures("x").tasks;
      const rows = Array.from({ length: 450 }, (_, i) => {
        const id = `batch${batches}-${d.name}-${i}`;
        write(id, { at: atMs, title: id, deleted: false });
        return { ...base, id, title: id, updatedAt: at, deletedAt: null, syncedAt: null, dirty: true, userId: null };
      });
      await d.db.insert(tasks).values(rows).run();
    }
  }

  await syncUntilQuiet(devices, 8);
  const reference = await content(devices[0], "tasks");
  for (const d of devices.slice(1)) expect(await content(d, "tasks")).toEqual(reference);
  for (const d of devices) expect((await readRows(d, "tasks")).filter((r) => r.dirty)).toEqual([]);

  const mismatches: string[] = [];
  for (const [id, versions] of oracle) {
    const newest = Math.max(...versions.map((v) => v.at));
    const candidates = versions.filter((v) => v.at === newest);
    const row = reference.find((r) => r.id === id);
    const ok = row && row.updatedAt === new Date(newest).toISOString() && candidates.some((v) => v.title === row.title && v.deleted === (row.deletedAt !== null));
    if (!ok) mismatches.push(`${id}: ${JSON.stringify(row && { title: row.title, at: row.updatedAt, del: row.deletedAt })} vs ${JSON.stringify(candidates)}`);
  }
  expect(mismatches).toEqual([]);
  expect(reference.length).toBe(oracle.size);

  const expectedDays = [...checked].filter((day) => !unchecked.has(day)).sort();
  for (const d of devices) expect({ device: d.name, days: (await readOne(d, "habits", "h"))?.checkIns }).toEqual({ device: d.name, days: expectedDays });
  console.log(`[sync random] seed ${SEED}: ${JSON.stringify(counts)}, batches ${batches}, rows ${oracle.size}`);
});
