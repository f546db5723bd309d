// Export, import and reset on the real database. The rewrite is one
// transaction: a refused import leaves the database files untouched, a
// failure at any statement leaves tables and memory as they were, and
// writes made while it runs land after it (or are dropped with it).
import { createHash } from "node:crypto";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";

import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { flushDb, onWriteFailure } from "@/db/persist";
import { IMPORT_MAX_BYTES, IMPORT_MAX_CHARS, IMPORT_MAX_ROWS, IMPORT_TABLE_KEYS, linksResolve, pickImportData } from "@/db/import-data";
import type { NativeInvoke } from "@/db/runner";
import { JsonStreamParser } from "@/lib/json-stream-parse";

import { GOALS, SPHERE_IDS, entryAt, goalAt, planAt, sphereAt, stageAt, taskAt } from "../../bench/store-data";
import type { AppStore } from "./create";
import { comparable, openHarness, reloadSides, type StoreHarness } from "../../tests/support/store-harness";

const seams = vi.hoisted(() => ({
  user: null as string | null,
  events: [] as string[],
  wipeFails: false,
}));

vi.mock("./seams", async (importOriginal) => ({
  ...(await importOriginal<typeof import("./seams")>()),
  signedInUserId: async () => seams.user,
  googlePullIdle: async () => void seams.events.push("pull-idle"),
  wipeGoogleCalendarState: async () => {
    seams.events.push("wipe");
    if (seams.wipeFails) throw new Error("wipe broke");
  },
  pushBlockChange: () => {},
  pushBlockRemoval: () => {},
}));

/** What the harness's shell sees: every statement, and a failure to inject. */
const wire = { sql: [] as string[], failAt: -1, sinceBegin: -1, onBegin: null as null | (() => void) };

function wrap(inner: NativeInvoke): NativeInvoke {
  return (cmd, args) => {
    if (cmd === "db_execute_batch") {
      // Counted statement by statement: a failure injected inside a batch
      // lets the statements before it run, as a real failure there would.
      const statements = args.statements as { sql: string }[];
      for (let i = 0; i < statements.length; i++) {
        wire.sql.push(statements[i].sql);
        if (wire.sinceBegin >= 0 && ++wire.sinceBegin === wire.failAt) {
          return inner(cmd, { statements: statements.slice(0, i) }).then(() => Promise.reject("injected failure"));
        }
      }
      return inner(cmd, args);
    }
    const sql = typeof args.sql === "string" ? args.sql : "";
    if (cmd === "db_execute" || cmd === "db_query") {
      wire.sql.push(sql);
      if (sql === "BEGIN IMMEDIATE") {
        wire.sinceBegin = 0;
        wire.onBegin?.();
      } else if (wire.sinceBegin >= 0 && sql !== "ROLLBACK") wire.sinceBegin++;
      if (sql === "COMMIT" || sql === "ROLLBACK") {
        const index = wire.sinceBegin;
        wire.sinceBegin = -1;
        if (sql === "COMMIT" && index === wire.failAt) return Promise.reject("injected failure");
      } else if (wire.sinceBegin >= 0 && wire.sinceBegin === wire.failAt) {
        return Promise.reject("injected failure");
      }
    }
    return inner(cmd, args);
  };
}

// One case runs an import once per statement of the rewrite; a busy machine makes that slow.
vi.setConfig({ testTimeout: 60_000, hookTimeout: 60_000 });

let harness: StoreHarness;
let store: AppStore;
const local = new Map<string, string>();

async function open(): Promise<void> {
  harness = await openHarness({ invoke: wrap });
  store = harness.newStore("en");
  await store.getState().hydrate();
  await flushDb();
}

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(2025, 2, 12, 10, 0)); // Wednesday 12 March 2025, 10:00 local
  Object.assign(seams, { user: null, events: [], wipeFails: false });
  Object.assign(wire, { sql: [], failAt: -1, sinceBegin: -1, onBegin: null });
  local.clear();
  vi.stubGlobal("localStorage", {
    getItem: (k: string) => local.get(k) ?? null,
    setItem: (k: string, v: string) => void local.set(k, v),
    removeItem: (k: string) => void local.delete(k),
  });
  await open();
});

afterEach(async () => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
  await harness.close();
});

const DATA_TABLES = ["spheres", "calendars", "goals", "plans", "stages", "tasks", "habits", "quests", "rewards", "redemptions", "blocks", "routines", "ledger"];

/** Every row of the tables an import touches, tombstones and bookkeeping included. */
async function dump(): Promise<Record<string, unknown[][]>> {
  const out: Record<string, unknown[][]> = {};
  for (const t of [...DATA_TABLES, "profile", "settings", "sync_state", "google_links", "agent_state", "agent_conversations", "agent_messages"]) {
    out[t] = await harness.query(`SELECT * FROM ${t} ORDER BY 1`);
  }
  return out;
}

/** A hash of every file in the harness's data folder. */
function filesHash(dir = harness.cli.dataHome): string {
  const hash = createHash("sha256");
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) hash.update(`${name}/${filesHash(path)}`);
    else hash.update(name).update(readFileSync(path));
  }
  return hash.digest("hex");
}

async function expectMemoryOnDisk(): Promise<void> {
  const { memory, disk } = await reloadSides(harness, store);
  expect(disk).toEqual(memory);
}

/** A planner with a row in every table and the kinds of values each holds. */
function fillPlanner(): void {
  const s = store.getState();
  const health = s.spheres.find((x) => x.colorKey === "health")!.id;
  s.setProfileName("Ana");
  s.updateSettings({ theme: "dark", penaltiesEnabled: true, escrow: { enabled: true, payoutPercent: 40 } });
  const goal = s.addGoal({ title: "Run", primarySphereId: health, difficulty: "hard", secondarySphereIds: [health], createPlan: true, planStages: ["A", "B"] });
  const stage = store.getState().stages[0];
  const t1 = s.addTask({ title: "Jog", difficulty: "medium", stageId: stage.id, deadline: "2025-03-14T10:00:00.000Z" });
  s.addTask({ title: "Stretch", difficulty: "easy", goalId: goal.id, notes: "daily" });
  s.completeTask(t1.id, "great");
  const habit = s.addHabit({ title: "Read", sphereId: health, cadence: { type: "custom", days: [0, 2, 4] } });
  s.checkInHabit(habit.id);
  const reward = s.addReward({ title: "Nap", category: "recovery" });
  s.redeemReward(reward.id);
  const cal = s.addCalendar({ name: "Work", colorKey: "career", googleCalendarId: "g" });
  s.addBlock({ start: "2025-03-12T09:00:00.000Z", end: "2025-03-12T10:00:00.000Z", type: "task", taskId: t1.id, calendarId: cal.id, recurrenceRule: "RRULE:FREQ=WEEKLY" });
  const routine = s.addRoutine({ title: "Night", blocks: [{ title: "Sleep", type: "rest", startMinute: 1320, endMinute: 360 }] });
  s.applyRoutineToDay(routine.id, "2025-03-12");
}

async function linkGoogleAndSync(): Promise<void> {
  await harness.execute("INSERT INTO google_links (id, google_email, client, refresh_token, created_at, updated_at) VALUES ('google', 'a@b.c', 'desktop', 'rt', ?, ?)", [
    "2025-03-01T00:00:00.000Z",
    "2025-03-01T00:00:00.000Z",
  ]);
  await harness.execute("INSERT INTO sync_state (key, value) VALUES ('cursor', '42'), ('user_id', 'u1'), ('other', 'kept')");
}

describe("exportState", () => {
  it("starts with schemaVersion 1, leaves out ready and carries uiScale", () => {
    const doc = JSON.parse(store.getState().exportState());
    expect(Object.keys(doc)[0]).toBe("schemaVersion");
    expect(doc.schemaVersion).toBe(1);
    expect(doc).not.toHaveProperty("ready");
    expect(doc.settings.uiScale).toBe(1);
    // Compact, so that a large planner's file stays within what an import takes; the pieces join to the same text.
    expect(store.getState().exportState()).toContain('"profile":{');
    expect(store.getState().exportState()).not.toContain("\n");
    expect([...store.getState().exportPieces()].join("")).toBe(store.getState().exportState());
  });
});

describe("importState", () => {
  it("an export imported into another database gives the same rows and the same state", async () => {
    fillPlanner();
    await flushDb();
    // As the user exports: from a planner loaded from its rows, every record with its sync fields.
    store = harness.newStore("en");
    await store.getState().hydrate();
    await flushDb();
    const text = store.getState().exportState();
    const rowsBefore = await dump();
    const stateBefore = comparable(store.getState(), store.getState());
    await harness.close();

    await open();
    expect(await store.getState().importState(text)).toBe("ok");
    await flushDb();
    const rowsAfter = await dump();
    for (const t of DATA_TABLES) expect(rowsAfter[t], t).toEqual(rowsBefore[t]);
    const { profile: _p, settings: _s, ...tablesBefore } = stateBefore;
    const { profile, settings, ...tablesAfter } = comparable(store.getState(), store.getState());
    expect(tablesAfter).toEqual(tablesBefore);
    expect(profile).toEqual(_p);
    expect({ ...(settings as object), updatedAt: null }).toEqual({ ...(_s as object), updatedAt: null });
    // And the second export reads as the first.
    expect(JSON.parse(store.getState().exportState()).tasks).toEqual(JSON.parse(text).tasks);
    await expectMemoryOnDisk();
  });

  it("a document with only a ledger replaces the ledger, keeps the rest and the settings, and ends the Google link and the sync state", async () => {
    fillPlanner();
    await linkGoogleAndSync();
    await flushDb();
    const tasks = store.getState().tasks;
    const settings = store.getState().settings;
    const entry = { id: "e1", occurredAt: "2025-03-11T09:00:00.000Z", sourceType: "quest", sourceId: "q", xpDelta: 20, coinDelta: 4, status: "paid" };
    expect(await store.getState().importState(JSON.stringify({ ledger: [entry] }))).toBe("ok");
    expect(store.getState().ledger).toEqual([{ ...entry, releaseOf: null, sphereId: null, goalId: null, note: null }]);
    expect(store.getState().tasks).toBe(tasks);
    expect({ ...store.getState().settings, updatedAt: null, dirty: null }).toEqual({ ...settings, updatedAt: null, dirty: null });
    expect(await harness.query("SELECT COUNT(*) FROM google_links")).toEqual([[0]]);
    expect(await harness.query("SELECT key FROM sync_state WHERE key NOT LIKE 'quests_seeded:%' AND key <> 'spheres_seeded' ORDER BY key")).toEqual([["other"]]);
    expect(seams.events).toEqual(["pull-idle", "wipe"]);
    await expectMemoryOnDisk();
  });

  it("takes settings of the right kind over the defaults and drops the rest", async () => {
    store.getState().updateSettings({ penaltiesEnabled: true, dayStartHour: 6 });
    expect(await store.getState().importState(JSON.stringify({ ledger: [], settings: { dayStartHour: "5", theme: "dark" } }))).toBe("ok");
    expect(store.getState().settings).toMatchObject({ theme: "dark", dayStartHour: 4, penaltiesEnabled: false });
    await expectMemoryOnDisk();
  });

  it("writes 100 tasks in four statements of 27, 27, 27 and 19 rows", async () => {
    const tasks = Array.from({ length: 100 }, (_, i) => ({
      id: `t${i}`,
      title: `T${i}`,
      kind: "single",
      difficulty: "easy",
      xp: 15,
      status: "open",
      subtasks: [],
      currentCount: 0,
      checkIns: [],
      createdAt: "2025-03-01T00:00:00.000Z",
      updatedAt: "2025-03-01T00:00:00.000Z",
    }));
    wire.sql.length = 0;
    expect(await store.getState().importState(JSON.stringify({ ledger: [], tasks }))).toBe("ok");
    const inserts = wire.sql.filter((q) => q.startsWith('insert into "tasks"'));
    expect(inserts.map((q) => q.split("), (").length)).toEqual([27, 27, 27, 19]);
  });

  it("a document in French shows French until the page reloads; the device keeps its language", async () => {
    local.set("morvanith-locale", "en");
    expect(await store.getState().importState(JSON.stringify({ ledger: [], locale: "fr" }))).toBe("ok");
    expect(store.getState().locale).toBe("fr");
    expect(local.get("morvanith-locale")).toBe("en");
  });

  it.each([
    { name: "a text over the limit", text: () => " ".repeat(50_000_001) },
    { name: "text that is not JSON", text: () => "{ledger" },
    { name: "an array", text: () => "[]" },
    { name: "no ledger", text: () => JSON.stringify({ tasks: [] }) },
    { name: "repeated task ids", text: () => JSON.stringify({ ledger: [], tasks: [{ id: "a" }, { id: "a" }] }) },
    { name: "a task without subtasks nor title", text: () => JSON.stringify({ ledger: [], tasks: [{ id: "a" }] }) },
    {
      name: "a deleted entry",
      text: () =>
        JSON.stringify({
          ledger: [
            {
              id: "e",
              occurredAt: "2025-03-11T09:00:00.000Z",
              sourceType: "quest",
              sourceId: "q",
              xpDelta: 1,
              coinDelta: 0,
              status: "paid",
              deletedAt: "2025-03-11T09:00:00.000Z",
            },
          ],
        }),
    },
    { name: "day start hour 25", text: () => JSON.stringify({ ledger: [], settings: { dayStartHour: 25 } }) },
    { name: "an empty sphere list", text: () => JSON.stringify({ ledger: [], spheres: [] }) },
  ])("refuses $name with the database files byte for byte unchanged", async ({ text }) => {
    fillPlanner();
    await flushDb();
    const before = filesHash();
    const memory = comparable(store.getState(), store.getState());
    wire.sql.length = 0;
    expect(await store.getState().importState(text())).toBe("invalid");
    await flushDb();
    expect(wire.sql).toEqual([]);
    expect(filesHash()).toBe(before);
    expect(comparable(store.getState(), store.getState())).toEqual(memory);
    expect(seams.events).toEqual([]);
  });

  it("refuses while an account is signed in, and so does the reset", async () => {
    seams.user = "u1";
    const before = await dump();
    expect(await store.getState().importState(JSON.stringify({ ledger: [] }))).toBe("signed-in");
    expect(await store.getState().resetAll()).toBe(false);
    expect(await dump()).toEqual(before);
  });

  it("a failure at any statement of the rewrite leaves tables and memory as they were, Google link included", async () => {
    fillPlanner();
    await linkGoogleAndSync();
    await flushDb();
    const doc = JSON.parse(store.getState().exportState());
    doc.tasks = doc.tasks.map((t: { title: string }) => ({ ...t, title: `${t.title}!` }));
    const text = JSON.stringify(doc);
    const tables = await dump();
    const memory = comparable(store.getState(), store.getState());

    // Fail the first statement after BEGIN, then the second, and so on
    // (COMMIT included), until the failure lies past the last statement.
    // Nothing is told to the user as a failed write: memory and disk agree.
    const writeFailures: unknown[] = [];
    const stopListening = onWriteFailure((error) => writeFailures.push(error));
    let failed = 0;
    for (wire.failAt = 0; wire.failAt < 500; wire.failAt++) {
      const result = await store.getState().importState(text);
      await flushDb();
      if (result === "ok") break;
      expect(result, `statement ${wire.failAt}`).toBe("write-failed");
      expect(await dump(), `statement ${wire.failAt}`).toEqual(tables);
      expect(comparable(store.getState(), store.getState()), `statement ${wire.failAt}`).toEqual(memory);
      failed++;
    }
    stopListening();
    expect(writeFailures).toEqual([]);
    expect(failed).toBeGreaterThan(25);
    expect(seams.events.filter((e) => e === "wipe")).toHaveLength(1);
    expect(store.getState().tasks.every((t) => t.title.endsWith("!"))).toBe(true);
    await expectMemoryOnDisk();
  });

  it("an action taken while the rewrite runs lands after it; when the rewrite fails it is dropped with the imported state", async () => {
    const imported = JSON.stringify({ ledger: [] });
    let made = "";
    wire.onBegin = () => {
      wire.onBegin = null;
      made = store.getState().addTask({ title: "meanwhile", difficulty: "easy" }).id;
    };
    expect(await store.getState().importState(imported)).toBe("ok");
    await flushDb();
    expect(await harness.query("SELECT title FROM tasks WHERE id = ?", [made])).toEqual([["meanwhile"]]);
    await expectMemoryOnDisk();

    wire.failAt = 3;
    wire.onBegin = () => {
      wire.onBegin = null;
      made = store.getState().addTask({ title: "lost", difficulty: "easy" }).id;
    };
    expect(await store.getState().importState(imported)).toBe("write-failed");
    await flushDb();
    expect(await harness.query("SELECT COUNT(*) FROM tasks WHERE id = ?", [made])).toEqual([[0]]);
    expect(store.getState().tasks.some((t) => t.id === made)).toBe(false);
    wire.failAt = -1;
    await expectMemoryOnDisk();
  });
});

describe("import refusals", () => {
  const AT = "2025-03-11T09:00:00.000Z";
  const paid = { id: "e1", occurredAt: AT, sourceType: "quest", sourceId: "q", xpDelta: 20, coinDelta: 4, status: "paid" };
  const held = (stageId: string) => ({ id: "h1", occurredAt: AT, sourceType: "task", sourceId: "t", xpDelta: 500, coinDelta: 0, status: "held", note: `stage:${stageId}` });
  const release = { id: "r1", occurredAt: AT, sourceType: "escrow_release", sourceId: "t", xpDelta: 9000, coinDelta: 0, status: "paid", releaseOf: null };
  const sphere = { id: "only", name: "Only", colorKey: "career", icon: "star", isArchived: false, order: 0, createdAt: AT, updatedAt: AT };

  it.each<[string, () => string, string]>([
    ["a file from a newer version", () => JSON.stringify({ schemaVersion: 2, ledger: [paid], tasks: [{ id: "t", shape: "unknown to this version" }] }), "newer-version"],
    ["a text longer than an import may be", () => "x".repeat(IMPORT_MAX_CHARS + 1), "too-large"],
    ["escrow held for a stage neither the file nor the planner has", () => JSON.stringify({ ledger: [held("nope")] }), "broken-links"],
    ["a release that names no held entry", () => JSON.stringify({ ledger: [paid, release] }), "broken-links"],
    ["a sphere list that drops the spheres goals and habits are in", () => JSON.stringify({ ledger: [], spheres: [sphere] }), "broken-links"],
    ["an id the sync server cannot hold", () => JSON.stringify({ ledger: [{ ...paid, id: "x".repeat(201) }] }), "invalid"],
  ])("refuses %s, changing nothing in memory or on disk", async (_name, text, result) => {
    fillPlanner();
    await linkGoogleAndSync();
    await flushDb();
    const rows = await dump();
    const before = store.getState();
    expect(await store.getState().importState(text())).toBe(result);
    for (const key of ["ledger", "spheres", "tasks", "habits", "goals", "settings", "profile"] as const) expect(store.getState()[key], key).toBe(before[key]);
    expect(await dump()).toEqual(rows);
    expect(seams.events).not.toContain("wipe");
  });

  it("a file with only some tables replaces those, its links resolved against the tables it keeps", async () => {
    fillPlanner();
    await flushDb();
    const stage = store.getState().stages[0];
    const spheres = store.getState().spheres;
    expect(await store.getState().importState(JSON.stringify({ ledger: [paid, held(stage.id)] }))).toBe("ok");
    expect(store.getState().ledger.map((e) => e.id)).toEqual(["e1", "h1"]);
    expect(store.getState().spheres).toBe(spheres);
    await expectMemoryOnDisk();
  });

  it("drops fields no column holds, in memory as on disk, so the next export does not carry them", async () => {
    const text = JSON.stringify({ ledger: [{ ...paid, colour: "red", constructor: 1 }] }).replace('"colour"', '"__proto__":{"x":1},"colour"');
    expect(await store.getState().importState(text)).toBe("ok");
    const [entry] = store.getState().ledger as unknown as Record<string, unknown>[];
    expect(Object.keys(entry).sort()).toEqual(["coinDelta", "goalId", "id", "note", "occurredAt", "releaseOf", "sourceId", "sourceType", "sphereId", "status", "xpDelta"]);
    expect(store.getState().exportState()).not.toMatch(/colour|constructor|__proto__/);
    await expectMemoryOnDisk();
  });
});

describe("the import's limits and the export", () => {
  it("a planner of 100,000 tasks and 500,000 ledger entries exports within them and is taken back whole", { timeout: 300_000 }, () => {
    const sphereList = SPHERE_IDS.map(sphereAt);
    store.setState({
      spheres: sphereList,
      goals: Array.from({ length: GOALS }, (_, i) => goalAt(i)),
      plans: Array.from({ length: GOALS }, (_, i) => planAt(i)),
      stages: Array.from({ length: GOALS }, (_, i) => stageAt(i)),
      tasks: Array.from({ length: 100_000 }, (_, i) => taskAt(i)),
      ledger: Array.from({ length: 500_000 }, (_, i) => entryAt(i)),
    });
    const text = store.getState().exportState();
    expect(text.length).toBeLessThanOrEqual(IMPORT_MAX_CHARS);
    expect(Buffer.byteLength(text)).toBeLessThanOrEqual(IMPORT_MAX_BYTES);
    expect(IMPORT_MAX_ROWS).toBeGreaterThanOrEqual(500_000);
    // Read from a file, it is parsed as its pieces arrive, to the same value.
    const parser = new JsonStreamParser();
    for (const piece of store.getState().exportPieces()) parser.push(piece);
    expect(JSON.stringify(parser.end()) === text).toBe(true);
    const picked = pickImportData(JSON.parse(text))!;
    expect(picked.tables.tasks).toHaveLength(100_000);
    expect(picked.tables.ledger).toHaveLength(500_000);
    const tables = Object.fromEntries(IMPORT_TABLE_KEYS.map((k) => [k, picked.tables[k] ?? []])) as unknown as Parameters<typeof linksResolve>[0];
    expect(linksResolve(tables, new Set(IMPORT_TABLE_KEYS))).toBe(true);
  });
});

describe("resetAll", () => {
  it("keeps the name, seeds the presets in the current language, empties the rest and forgets flags, agent and Google", async () => {
    fillPlanner();
    await linkGoogleAndSync();
    await harness.execute("INSERT INTO agent_conversations (id, title, created_at, updated_at) VALUES ('c', 'Hi', 'x', 'x')");
    await harness.execute("INSERT INTO agent_state (key, value) VALUES ('api_key', 'k')");
    local.set("morvanith-onboarding-seen", "1");
    local.set("morvanith-tour", "{}");
    store.setState({ locale: "de" });
    await flushDb();
    expect(await store.getState().resetAll()).toBe(true);
    const s = store.getState();
    expect(s.profile.name).toBe("Ana");
    expect(s.spheres.map((x) => x.name)).toEqual(["Karriere", "Gesundheit", "Finanzen", "Beziehungen", "Entwicklung", "Erholung"]);
    for (const key of ["goals", "plans", "stages", "tasks", "habits", "quests", "rewards", "redemptions", "blocks", "routines", "ledger", "calendars"] as const) {
      expect(s[key], key).toEqual([]);
    }
    expect(s.settings.theme).toBe("system");
    expect([...local.keys()]).toEqual([]);
    expect(await harness.query("SELECT COUNT(*) FROM agent_conversations")).toEqual([[0]]);
    expect(await harness.query("SELECT COUNT(*) FROM agent_state")).toEqual([[0]]);
    expect(await harness.query("SELECT COUNT(*) FROM google_links")).toEqual([[0]]);
    expect(await harness.query("SELECT COUNT(*) FROM spheres WHERE dirty = 0 AND synced_at IS NULL")).toEqual([[6]]);
    expect(await harness.query("SELECT updated_at, dirty FROM settings")).toEqual([["1970-01-01T00:00:00.000Z", 0]]);
    expect(seams.events).toEqual(["pull-idle", "wipe"]);
    await store.getState().init();
    expect(store.getState().quests).toHaveLength(5);
    await expectMemoryOnDisk();
  });

  it("a failed reset leaves the old data in memory and on disk, and a failed Google wipe does not fail it", async () => {
    fillPlanner();
    await flushDb();
    const before = await dump();
    const memory = comparable(store.getState(), store.getState());
    wire.failAt = 20;
    expect(await store.getState().resetAll()).toBe(false);
    await flushDb();
    expect(await dump()).toEqual(before);
    expect(comparable(store.getState(), store.getState())).toEqual(memory);
    wire.failAt = -1;
    seams.wipeFails = true;
    const errors = vi.spyOn(console, "error").mockImplementation(() => {});
    expect(await store.getState().resetAll()).toBe(true);
    expect(errors).toHaveBeenCalledWith("[google-calendar] wipe failed", expect.anything());
    errors.mockRestore();
  });
});
