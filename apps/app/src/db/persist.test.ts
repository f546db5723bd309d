import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { initDb, setDbHost } from "@/db/adapter";
import { fakeNative, type FakeNative } from "../../tests/support/fake-native";
import {
  blankContent,
  flushDb,
  nullCleared,
  pendingWrites,
  persistDelete,
  persistDeleteMany,
  persistInsert,
  persistInsertMany,
  persistPatch,
  persistPatchMany,
  persistUpsert,
  tombstonePatch,
  track,
} from "@/db/persist";
import * as schema from "@/db/schema";
import type { Task } from "@/types/records";

let native: FakeNative;
let logged: unknown[][];

beforeEach(async () => {
  native = fakeNative();
  setDbHost({ kind: "native", invoke: native.invoke, customDataDir: () => null });
  await initDb();
  native.sent.length = 0;
  logged = [];
  vi.spyOn(console, "error").mockImplementation((...args: unknown[]) => void logged.push(args));
});

afterEach(async () => {
  native.release();
  await flushDb();
  vi.restoreAllMocks();
  setDbHost(null);
});

/** The SQL and bound values of the statements sent so far. */
function statements() {
  return native.sent.map(({ cmd, args }) => ({ cmd, sql: args.sql as string, params: args.params as unknown[] }));
}

const task: Task = {
  id: "t1",
  title: "Write report",
  notes: "draft first",
  kind: "single",
  stageId: "s1",
  goalId: "g1",
  sphereId: "sp1",
  parentTaskId: "p1",
  difficulty: "medium",
  xp: 25,
  deadline: "2026-12-20",
  scheduledStart: null,
  estimatedMinutes: 30,
  priority: "high",
  status: "open",
  completedAt: null,
  actualMinutes: null,
  quality: null,
  subtasks: [{ title: "outline", done: true }],
  recurrenceRule: null,
  lastOccurrenceAt: null,
  targetCount: null,
  windowStart: null,
  windowEnd: null,
  streakMode: null,
  currentCount: 0,
  checkIns: ["2026-12-01"],
  createdAt: "2026-12-01T10:00:00.000Z",
  updatedAt: "2026-12-01T10:00:00.000Z",
  deletedAt: null,
  syncedAt: null,
  dirty: true,
  userId: null,
};

describe("writers issue one statement at once", () => {
  it("insert encodes booleans, JSON and nulls and lets dirty take its default", () => {
    const { dirty: _dirty, ...withoutDirty } = task;
    persistInsert(schema.tasks, withoutDirty);
    const [s] = statements();
    expect(s.cmd).toBe("db_execute");
    expect(s.sql).toMatch(/^insert into "tasks" \("id", "title", .*"user_id"\) values \(/);
    const columns = s.sql
      .slice(s.sql.indexOf("(") + 1, s.sql.indexOf(")"))
      .split(", ")
      .map((c) => c.replaceAll('"', ""));
    const bound = Object.fromEntries(columns.map((c, i) => [c, s.params[i]]));
    expect(bound).toMatchObject({ subtasks: '[{"title":"outline","done":true}]', check_ins: '["2026-12-01"]', dirty: 1, scheduled_start: null, parent_task_id: "p1" });
  });

  it("settings insert without pauseRanges writes the empty list", () => {
    persistInsert(schema.settings, {
      id: "singleton",
      theme: "system",
      penaltiesEnabled: false,
      penaltyDailyCap: 100,
      hardcoreBalance: false,
      escrow: { enabled: false, payoutPercent: 50 },
      qualityPromptEnabled: true,
      pauseMode: false,
      dayStartHour: 4,
      dailyNormWeight: 15,
      questCount: { daily: 3, weekly: 2 },
      updatedAt: "2026-01-01T00:00:00.000Z",
    });
    const [s] = statements();
    expect(s.params).toContain("[]");
    expect(s.params.filter((p) => p === false || p === true)).toEqual([]);
  });

  it("insertMany sends one statement with a row per record; empty lists send nothing", () => {
    persistInsertMany(schema.tasks, []);
    persistPatchMany(schema.tasks, [], { title: "x" });
    persistDeleteMany(schema.tasks, []);
    expect(native.sent).toEqual([]);
    expect(pendingWrites.size).toBe(0);
    persistInsertMany(schema.tasks, [task, { ...task, id: "t2" }]);
    expect(statements()).toHaveLength(1);
    expect(statements()[0].sql.match(/\), \(/g)).toHaveLength(1);
  });

  it("upsert updates on a key conflict, keyed by id or by key", () => {
    persistUpsert(schema.tasks, task);
    persistUpsert(schema.syncState, { key: "cursor", value: "42" });
    const [a, b] = statements();
    expect(a.sql).toMatch(/on conflict \("tasks"."id"\) do update set .*"title" = \?/);
    expect(b.sql).toMatch(/on conflict \("sync_state"."key"\) do update set "key" = \?, "value" = \?$/);
  });

  it.each([
    ["a patch without updatedAt gets now", { title: "B" }, "now"],
    ["a patch with updatedAt keeps it", { title: "B", updatedAt: "2020-01-01T00:00:00.000Z" }, "2020-01-01T00:00:00.000Z"],
    ["dirty false in a patch still writes dirty", { title: "B", dirty: false }, "now"],
    ["a patch of an unmapped field only touches dirty and updatedAt", { uiScale: 1.2 } as never, "now"],
  ])("patch: %s", (_name, patch, stamp) => {
    vi.useFakeTimers({ now: new Date("2026-12-17T01:02:03.004Z"), toFake: ["Date"] });
    persistPatch(schema.tasks, "t1", patch);
    vi.useRealTimers();
    const [s] = statements();
    const expected = stamp === "now" ? "2026-12-17T01:02:03.004Z" : stamp;
    const setClause = s.sql.slice(s.sql.indexOf(" set ") + 5, s.sql.indexOf(" where "));
    const fields = setClause.split(", ").map((f) => f.split(" = ")[0].replaceAll('"', ""));
    const bound = Object.fromEntries(fields.map((f, i) => [f, s.params[i]]));
    expect(bound.dirty).toBe(1);
    expect(bound.updated_at).toBe(expected);
    expect(fields).not.toContain("ui_scale");
    expect(s.params.at(-1)).toBe("t1");
  });

  it("patchMany and deleteMany address every listed row in one statement", () => {
    persistPatchMany(schema.tasks, ["a", "b"], { status: "done" });
    persistDeleteMany(schema.ledger, ["l1", "l2", "l3"]);
    const [p, d] = statements();
    // Only live rows: a patch never writes into a tombstone.
    expect(p.sql).toMatch(/where \("tasks"."id" in \(\?, \?\) and "tasks"."deleted_at" is null\)$/);
    expect(p.params.slice(-2)).toEqual(["a", "b"]);
    expect(d.sql).toMatch(/where \("ledger"."id" in \(\?, \?, \?\) and "ledger"."deleted_at" is null\)$/);
  });

  it("writers throw to the caller when the database is not open, and send nothing", () => {
    setDbHost({ kind: "native", invoke: native.invoke, customDataDir: () => null });
    expect(() => persistInsert(schema.tasks, task)).toThrow("db not initialized - call initDb() first");
    expect(native.sent).toEqual([]);
    expect(pendingWrites.size).toBe(0);
  });
});

describe("tombstones", () => {
  it("a task keeps identity and links and blanks the rest", () => {
    expect(tombstonePatch(schema.tasks, "2026-12-17T00:00:00.000Z")).toEqual({
      title: "",
      notes: null,
      kind: "",
      difficulty: "",
      xp: 0,
      deadline: null,
      scheduledStart: null,
      estimatedMinutes: null,
      priority: null,
      status: "",
      completedAt: null,
      actualMinutes: null,
      quality: null,
      subtasks: [],
      recurrenceRule: null,
      lastOccurrenceAt: null,
      targetCount: null,
      windowStart: null,
      windowEnd: null,
      streakMode: null,
      currentCount: 0,
      checkIns: [],
      deletedAt: "2026-12-17T00:00:00.000Z",
      updatedAt: "2026-12-17T00:00:00.000Z",
      dirty: true,
    });
  });

  it.each([
    ["calendars", schema.calendars, { name: "", colorKey: "", googleCalendarId: "" }],
    ["google_links", schema.googleLinks, { googleEmail: "", client: "", refreshToken: "" }],
    ["habits", schema.habits, { cadence: [], checkIns: [], isArchived: false, description: null, title: "" }],
    ["spheres", schema.spheres, { icon: "", description: null, isArchived: false, order: 0 }],
    ["settings", schema.settings, { escrow: [], pauseRanges: [], questCount: [], penaltiesEnabled: false, theme: "" }],
  ] as const)("%s", (_name, table, expected) => {
    expect(blankContent(table)).toEqual(expect.objectContaining(expected));
  });

  it.each(Object.entries(schema.syncedTables))("%s never blanks a fixed or link field", (_name, table) => {
    const blanked = Object.keys(blankContent(table));
    for (const field of ["id", "createdAt", "updatedAt", "deletedAt", "syncedAt", "dirty", "userId"]) expect(blanked).not.toContain(field);
  });

  it("persistDelete writes the tombstone of that table", () => {
    persistDelete(schema.blocks, "b1");
    const [s] = statements();
    expect(s.sql).toMatch(/^update "blocks" set /);
    expect(s.sql).not.toMatch(/"task_id"|"habit_id"|"calendar_id"|"created_at"/);
    expect(s.sql).toMatch(/"google_event_id" = \?.*"deleted_at" = \?/);
  });
});

it("nullCleared turns undefined optional fields into null and leaves the rest", () => {
  expect(nullCleared(schema.tasks, { deadline: undefined, notes: "x", title: undefined, xp: 3 })).toEqual({
    deadline: null,
    notes: "x",
    title: undefined,
    xp: 3,
  });
});

describe("pending writes", () => {
  it("flushDb resolves at once with nothing pending", async () => {
    expect(pendingWrites.size).toBe(0);
    await flushDb();
  });

  it("flushDb waits for a slow write and survives a failed one, which is logged once without its values", async () => {
    native.failWhen('"ledger"', "NOT NULL constraint failed: ledger.status");
    persistInsert(schema.ledger, {
      id: "l1",
      occurredAt: "x",
      sourceType: "task",
      sourceId: "secret-source",
      xpDelta: 1,
      coinDelta: 0,
      status: null as never,
      updatedAt: "x",
    });
    native.hold();
    persistPatch(schema.tasks, "t1", { title: "slow" });
    let flushed = false;
    const flush = flushDb().then(() => (flushed = true));
    await new Promise((r) => setTimeout(r, 10));
    expect(flushed).toBe(false);
    expect(pendingWrites.size).toBe(1);
    native.release();
    await flush;
    expect(pendingWrites.size).toBe(0);
    expect(logged).toHaveLength(1);
    expect(logged[0][0]).toBe("[db] write failed");
    expect(String(logged[0][1])).toContain("NOT NULL constraint failed: ledger.status");
    expect(JSON.stringify(logged)).not.toContain("secret-source");
  });

  it("flushDb does not wait for writes issued after it was called", async () => {
    const flush = flushDb();
    native.hold();
    persistPatch(schema.tasks, "t1", { title: "later" });
    await flush;
    expect(pendingWrites.size).toBe(1);
  });

  it("track adds the caller's own operation and logs its failure", async () => {
    let fail!: (e: unknown) => void;
    track(new Promise((_, reject) => (fail = reject)));
    expect(pendingWrites.size).toBe(1);
    fail("disk I/O error");
    await flushDb();
    expect(logged).toEqual([["[db] write failed", "disk I/O error"]]);
  });

  it("statements are sent in the order the writers were called, also for tracked builders", async () => {
    const { getDb } = await import("@/db/adapter");
    persistInsert(schema.tasks, task);
    track(getDb().update(schema.tasks).set({ xp: 1 }));
    persistPatch(schema.tasks, "t1", { title: "B" });
    persistDelete(schema.tasks, "t1");
    expect(statements().map((s) => s.sql.split(" ")[0])).toEqual(["insert", "update", "update", "update"]);
    expect(statements()[1].sql).toMatch(/set "xp" = \?$/);
    expect(statements()[3].sql).toContain('"deleted_at"');
    await flushDb();
  });
});
