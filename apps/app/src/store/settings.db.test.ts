// Profile, language and settings actions on the real database: a language
// change renames only what the device made up and nobody touched, pause
// ranges follow pause mode, and escrow switched off pays out what it held.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { flushDb } from "@/db/persist";
import { makeEntry } from "@/rules/ledger";

import type { AppStore } from "./create";
import { openHarness, reloadSides, type StoreHarness } from "../../tests/support/store-harness";

let harness: StoreHarness;
let store: AppStore;
const local = new Map<string, string>();

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(2025, 2, 12, 10, 0)); // Wednesday 12 March 2025, 10:00 local
  local.clear();
  vi.stubGlobal("localStorage", {
    getItem: (k: string) => local.get(k) ?? null,
    setItem: (k: string, v: string) => void local.set(k, v),
    removeItem: (k: string) => void local.delete(k),
  });
  harness = await openHarness();
  store = harness.newStore("en");
  await store.getState().hydrate();
  await flushDb();
});

afterEach(async () => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
  await harness.close();
});

async function expectMemoryOnDisk(): Promise<void> {
  const { memory, disk } = await reloadSides(harness, store);
  expect(disk).toEqual(memory);
}

function sphere(colorKey: string) {
  return store.getState().spheres.find((s) => s.colorKey === colorKey)!;
}

function quest(scope: string, kind: string) {
  return store.getState().quests.find((q) => q.scope === scope && q.kind === kind)!;
}

describe("setLocale", () => {
  it("renames preset spheres that are still local seeds, and leaves their rows clean", async () => {
    const health = sphere("health");
    const [[stampBefore]] = await harness.query("SELECT updated_at FROM spheres WHERE id = ?", [health.id]);
    // Touched on this device, synced from an account, renamed by the user: each keeps its name.
    await harness.execute("UPDATE spheres SET dirty = 1 WHERE color_key = 'career'");
    await harness.execute("UPDATE spheres SET synced_at = '2025-03-01T00:00:00.000Z' WHERE color_key = 'finance'");
    store.getState().updateSphere(sphere("growth").id, { name: "Learning" });
    await store.getState().setLocale("de");
    expect(store.getState().spheres.map((s) => s.name)).toEqual(["Career", "Gesundheit", "Finance", "Beziehungen", "Learning", "Erholung"]);
    await flushDb();
    expect(await harness.query("SELECT name, dirty, updated_at FROM spheres WHERE id = ?", [health.id])).toEqual([["Gesundheit", 0, stampBefore]]);
    expect(store.getState().locale).toBe("de");
    expect(local.get("morvanith-locale")).toBe("de");
    await expectMemoryOnDisk();
  });

  it("retitles this period's unclaimed, unexpired quests still carrying the device's title", async () => {
    const close = quest("daily", "closeTasks");
    const earn = quest("daily", "earnXp");
    const week = quest("weekly", "noOverdueWeek");
    // A claimed quest and one from an earlier day keep their titles.
    store.setState({ quests: store.getState().quests.map((q) => (q.id === earn.id ? { ...q, rewardClaimed: true } : q)) });
    await harness.execute("UPDATE quests SET reward_claimed = 1 WHERE id = ?", [earn.id]);
    const old = { ...close, id: "old", periodStart: "2025-03-11T04:00:00", periodEnd: "2025-03-12T04:00:00", status: "expired" as const };
    store.setState({ quests: [...store.getState().quests, old] });
    await harness.execute(
      "INSERT INTO quests (id, scope, title, kind, target, bonus_xp, bonus_coins, status, period_start, period_end, reward_claimed, created_at, updated_at, dirty) VALUES ('old', 'daily', ?, 'closeTasks', ?, 20, 4, 'expired', ?, ?, 0, ?, ?, 0)",
      [old.title, old.target, old.periodStart, old.periodEnd, old.createdAt, old.createdAt],
    );
    await store.getState().setLocale("ru");
    const titles = new Map(store.getState().quests.map((q) => [q.id, q.title]));
    expect(titles.get(close.id)).not.toBe(close.title);
    expect(titles.get(close.id)).toMatch(/[а-я]/);
    expect(titles.get(week.id)).toMatch(/[а-я]/);
    expect(titles.get(earn.id)).toBe(earn.title);
    expect(titles.get("old")).toBe(close.title);
    await flushDb();
    expect(await harness.query("SELECT title, dirty FROM quests WHERE id = ?", [close.id])).toEqual([[titles.get(close.id), 0]]);
    await expectMemoryOnDisk();
  });

  it("the current language is still stored as the device's", async () => {
    await store.getState().setLocale("en");
    expect(local.get("morvanith-locale")).toBe("en");
  });
});

describe("updateSettings", () => {
  it("pause on and off on the same day leaves no pause range; on one day and off the next leaves one", async () => {
    store.getState().updateSettings({ pauseMode: true });
    expect(store.getState().settings.pauseRanges).toEqual([{ from: "2025-03-12", to: null }]);
    store.getState().updateSettings({ pauseMode: false });
    expect(store.getState().settings.pauseRanges).toEqual([]);
    store.getState().updateSettings({ pauseMode: true });
    vi.setSystemTime(new Date(2025, 2, 13, 10, 0));
    store.getState().updateSettings({ pauseMode: false });
    expect(store.getState().settings.pauseRanges).toEqual([{ from: "2025-03-12", to: "2025-03-13" }]);
    await expectMemoryOnDisk();
  });

  it("escrow switched off with 12 and 8 XP held pays two releases and tombstones the held entries", async () => {
    const held = [12, 8].map((xp, i) =>
      makeEntry({ sourceType: "task", sourceId: `t${i}`, xpDelta: xp, status: "held", sphereId: sphere("health").id, goalId: "g", note: "stage:s" }),
    );
    store.setState({ ledger: [...store.getState().ledger, ...held] });
    for (const e of held) {
      await harness.execute(
        "INSERT INTO ledger (id, occurred_at, source_type, source_id, xp_delta, coin_delta, status, sphere_id, goal_id, note, updated_at) VALUES (?, ?, 'task', ?, ?, 0, 'held', ?, 'g', 'stage:s', ?)",
        [e.id, e.occurredAt, e.sourceId, e.xpDelta, e.sphereId, e.updatedAt],
      );
    }
    store.getState().updateSettings({ escrow: { enabled: false, payoutPercent: 50 } });
    const ledger = store.getState().ledger;
    expect(ledger.some((e) => e.status === "held")).toBe(false);
    expect(ledger.map((e) => [e.sourceType, e.sourceId, e.xpDelta, e.coinDelta, e.releaseOf, e.sphereId, e.goalId])).toEqual(
      held.map((e) => ["escrow_release", e.sourceId, e.xpDelta, 0, e.id, e.sphereId, "g"]),
    );
    await flushDb();
    expect(
      await harness.query(
        `SELECT COUNT(*) FROM ledger WHERE id IN (?, ?) AND deleted_at IS NOT NULL`,
        held.map((e) => e.id),
      ),
    ).toEqual([[2]]);
    await expectMemoryOnDisk();
  });

  it("a scale change lives in memory only; the row is still stamped", async () => {
    const [[before]] = await harness.query("SELECT updated_at FROM settings");
    store.getState().updateSettings({ uiScale: 1.2 });
    expect(store.getState().settings.uiScale).toBe(1.2);
    await flushDb();
    const [[after, dirty]] = await harness.query("SELECT updated_at, dirty FROM settings");
    expect([after === before, dirty]).toEqual([false, 1]);
    const reloaded = harness.newStore("en");
    await reloaded.getState().hydrate();
    expect(reloaded.getState().settings.uiScale).toBe(1);
  });

  it("a reload of the same page keeps the scale, a refused change's reload too", async () => {
    store.getState().updateSettings({ uiScale: 1.2 });
    await store.getState().hydrate();
    expect(store.getState().settings.uiScale).toBe(1.2);

    vi.spyOn(console, "error").mockImplementation(() => {});
    await harness.execute("CREATE TEMP TRIGGER refuse_tasks BEFORE INSERT ON tasks BEGIN SELECT RAISE(ABORT, 'refused for the test'); END");
    store.getState().addTask({ title: "Refused", difficulty: "easy" });
    await vi.waitFor(() => expect(store.getState().tasks.map((t) => t.title)).not.toContain("Refused"));
    await flushDb();
    expect(store.getState().settings.uiScale).toBe(1.2);
  });

  it("the profile name is stored as given", async () => {
    store.getState().setProfileName("Ana ");
    expect(store.getState().profile.name).toBe("Ana ");
    await expectMemoryOnDisk();
  });
});
