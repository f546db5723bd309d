// The data layer's contract with the real database, written once and run
// against every channel the page can reach it through: the command harness
// (`morvanith-dbcli`) and the real program's page bridge.
import { eq, getTableColumns, getTableName, sql } from "drizzle-orm";
import type { SQLiteColumn } from "drizzle-orm/sqlite-core";
import fc from "fast-check";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";

import { getDb, initDb, setDbHost } from "@/db/adapter";
import {
  flushDb,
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
import type { NativeInvoke } from "@/db/runner";
import { allTables, syncedTables, type AnyTable } from "@/db/schema";

import { recordFixtures } from "./record-fixtures";

export interface ContractChannel {
  invoke: (cmd: string, args?: Record<string, unknown>) => Promise<unknown>;
  close: () => Promise<void>;
}

type AnyRecord = Record<string, unknown>;

function keyOf(table: AnyTable): SQLiteColumn {
  return Object.values(getTableColumns(table) as Record<string, SQLiteColumn>).find((c) => c.primary)!;
}

async function readRow(table: AnyTable, id: string): Promise<AnyRecord | undefined> {
  return (await getDb()
    .select()
    .from(table)
    .where(eq(keyOf(table), id))
    .get()) as AnyRecord | undefined;
}

let counter = 0;
const freshId = (label: string) => `${label}-${Date.now().toString(36)}-${++counter}`;

export function defineDataLayerContract(channelName: string, open: () => Promise<ContractChannel>): void {
  describe(`data layer against the real database (${channelName})`, () => {
    let channel: ContractChannel;
    /** Statements whose SQL contains a marker wait for the matching gate. */
    const gates = new Map<string, Promise<void>>();
    const sentSql: string[] = [];

    beforeAll(async () => {
      channel = await open();
      const invoke: NativeInvoke = async (cmd, args) => {
        const text = typeof args.sql === "string" ? args.sql : "";
        sentSql.push(text);
        for (const [marker, gate] of gates) if (text.includes(marker)) await gate;
        return channel.invoke(cmd, args);
      };
      setDbHost({ kind: "native", invoke, customDataDir: () => null });
      await initDb();
    });

    afterAll(async () => {
      await flushDb();
      setDbHost(null);
      await channel?.close();
    });

    describe("every table's record survives a round trip", () => {
      it.each(Object.keys(allTables))("%s", async (name) => {
        const table = allTables[name as keyof typeof allTables];
        const full = recordFixtures(freshId(name))[name as keyof typeof allTables] as unknown as AnyRecord;
        // The same record with every optional field empty.
        const sparse: AnyRecord = { ...full, [keyOf(table).name === "key" ? "key" : "id"]: freshId(`${name}-sparse`) };
        for (const [field, column] of Object.entries(getTableColumns(table) as Record<string, SQLiteColumn>)) {
          if (!column.notNull) sparse[field] = null;
        }
        persistInsert(table, full as never);
        persistInsert(table, sparse as never);
        await flushDb();
        expect(await readRow(table, (full.id ?? full.key) as string)).toEqual(full);
        expect(await readRow(table, (sparse.id ?? sparse.key) as string)).toEqual(sparse);
      });
    });

    it("any text, whole number and JSON value comes back as it was written", async () => {
      const text = fc.string({ unit: "grapheme", maxLength: 40 });
      await fc.assert(
        fc.asyncProperty(text, fc.maxSafeInteger(), fc.array(text, { maxLength: 4 }), fc.option(text), async (title, xp, checkIns, notes) => {
          const task = { ...recordFixtures(freshId("prop")).tasks, title, xp, checkIns, notes };
          persistInsert(allTables.tasks, task);
          await flushDb();
          expect(await readRow(allTables.tasks, task.id)).toEqual(task);
        }),
        { numRuns: 40 },
      );
    });

    it("stores booleans as 1/0, JSON as text and `order` in sort_order", async () => {
      const f = recordFixtures(freshId("raw"));
      persistInsert(allTables.spheres, f.spheres);
      persistInsert(allTables.blocks, f.blocks);
      persistInsert(allTables.settings, f.settings);
      await flushDb();
      const [sphere] = (await channel.invoke("db_query", {
        sql: "SELECT is_archived, sort_order, typeof(sort_order) FROM spheres WHERE id = ?",
        params: [f.spheres.id],
      })) as unknown[][];
      expect(sphere).toEqual([1, 7, "integer"]);
      const [block] = (await channel.invoke("db_query", {
        sql: "SELECT all_day, imported_from_google, is_recurring FROM blocks WHERE id = ?",
        params: [f.blocks.id],
      })) as unknown[][];
      expect(block).toEqual([0, 1, 1]);
      const [settingsRow] = (await channel.invoke("db_query", {
        sql: "SELECT escrow, pause_ranges FROM settings WHERE id = ?",
        params: [f.settings.id],
      })) as unknown[][];
      expect(JSON.parse(settingsRow[0] as string)).toEqual({ enabled: true, payoutPercent: 37.5 });
      expect(typeof settingsRow[1]).toBe("string");
    });

    it("an insert without dirty or pauseRanges takes the column defaults", async () => {
      const { settings, tasks } = recordFixtures(freshId("defaults"));
      const { dirty: _d1, pauseRanges: _p, ...bareSettings } = settings;
      const { dirty: _d2, ...bareTask } = tasks;
      persistInsert(allTables.settings, bareSettings);
      persistInsert(allTables.tasks, bareTask);
      await flushDb();
      expect(await readRow(allTables.settings, settings.id)).toMatchObject({ dirty: true, pauseRanges: [] });
      expect(await readRow(allTables.tasks, tasks.id)).toMatchObject({ dirty: true });
      const [[stored]] = (await channel.invoke("db_query", { sql: "SELECT pause_ranges FROM settings WHERE id = ?", params: [settings.id] })) as unknown[][];
      expect(stored).toBe("[]");
    });

    describe("a deleted row becomes a tombstone", () => {
      it.each(Object.keys(syncedTables))("%s", async (name) => {
        const table = syncedTables[name as keyof typeof syncedTables];
        const record = recordFixtures(freshId(`tomb-${name}`))[name as keyof typeof syncedTables] as unknown as AnyRecord;
        persistInsert(table, record as never);
        persistDelete(table, record.id as string);
        await flushDb();
        const row = await readRow(table, record.id as string);
        const expected = { ...record, ...tombstonePatch(table, row?.deletedAt as string) };
        expect(row).toEqual(expected);
        expect(row?.deletedAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
        expect(row?.updatedAt).toBe(row?.deletedAt);
      });

      it("keeps a task's links and a block's links, and blanks a Google link's token", async () => {
        const f = recordFixtures(freshId("links"));
        persistInsertMany(allTables.tasks, [f.tasks]);
        persistInsert(allTables.googleLinks, f.googleLinks);
        persistInsert(allTables.habits, f.habits);
        persistDeleteMany(allTables.tasks, [f.tasks.id]);
        persistDelete(allTables.googleLinks, f.googleLinks.id);
        persistDelete(allTables.habits, f.habits.id);
        await flushDb();
        expect(await readRow(allTables.tasks, f.tasks.id)).toMatchObject({
          stageId: "stage-1",
          goalId: "goal-1",
          sphereId: "sp-health",
          parentTaskId: "task-0",
          title: "",
          xp: 0,
          subtasks: [],
          checkIns: [],
          notes: null,
          deadline: null,
          createdAt: f.tasks.createdAt,
        });
        expect(await readRow(allTables.googleLinks, f.googleLinks.id)).toMatchObject({ refreshToken: "", googleEmail: "", client: "" });
        expect(await readRow(allTables.habits, f.habits.id)).toMatchObject({ cadence: [], sphereId: "sp-growth", goalId: "goal-2" });
      });
    });

    it("patches set dirty and updatedAt; a patch's own updatedAt wins", async () => {
      const f = recordFixtures(freshId("patch"));
      const other = { ...f.tasks, id: freshId("patch-b") };
      persistInsertMany(allTables.tasks, [f.tasks, other]);
      persistPatch(allTables.tasks, f.tasks.id, { title: "Renamed", deadline: null, dirty: false });
      persistPatchMany(allTables.tasks, [other.id], { status: "open", updatedAt: "2030-01-01T00:00:00.000Z" });
      await flushDb();
      const a = await readRow(allTables.tasks, f.tasks.id);
      expect(a).toMatchObject({ title: "Renamed", deadline: null, dirty: true, notes: "slow pace" });
      expect(a?.updatedAt).not.toBe(f.tasks.updatedAt);
      expect(await readRow(allTables.tasks, other.id)).toMatchObject({ status: "open", dirty: true, updatedAt: "2030-01-01T00:00:00.000Z" });
    });

    it("upsert inserts, then replaces every field of the existing row", async () => {
      const { habits } = recordFixtures(freshId("upsert"));
      persistUpsert(allTables.habits, habits);
      persistUpsert(allTables.habits, { ...habits, title: "Read more", checkIns: [], isArchived: false, dirty: true });
      persistUpsert(allTables.syncState, { key: `k-${habits.id}`, value: "1" });
      persistUpsert(allTables.syncState, { key: `k-${habits.id}`, value: "2" });
      await flushDb();
      expect(await readRow(allTables.habits, habits.id)).toEqual({ ...habits, title: "Read more", checkIns: [], isArchived: false, dirty: true });
      expect(await readRow(allTables.syncState, `k-${habits.id}`)).toEqual({ key: `k-${habits.id}`, value: "2" });
    });

    it("writes land in the order they were issued", async () => {
      const f = recordFixtures(freshId("order"));
      const deleted = { ...f.tasks, id: freshId("order-deleted") };
      // Issued back to back, none awaited.
      persistInsert(allTables.tasks, f.tasks);
      persistPatch(allTables.tasks, f.tasks.id, { title: "second" });
      persistPatch(allTables.tasks, f.tasks.id, { title: "third", xp: 3 });
      persistInsert(allTables.tasks, deleted);
      persistPatch(allTables.tasks, deleted.id, { title: "patched" });
      persistDelete(allTables.tasks, deleted.id);
      await flushDb();
      expect(await readRow(allTables.tasks, f.tasks.id)).toMatchObject({ title: "third", xp: 3, deletedAt: null });
      expect(await readRow(allTables.tasks, deleted.id)).toMatchObject({ title: "", xp: 0, goalId: "goal-1" });
      expect((await readRow(allTables.tasks, deleted.id))?.deletedAt).not.toBeNull();
    });

    it("a single-row read that finds nothing gives no record; a list read gives an empty list", async () => {
      expect(await getDb().select().from(allTables.tasks).where(eq(allTables.tasks.id, "no-such-task")).get()).toBeUndefined();
      expect(await getDb().query.settings.findFirst({ where: eq(allTables.settings.id, "no-such-row") })).toBeUndefined();
      expect(await getDb().select().from(allTables.ledger).where(eq(allTables.ledger.id, "no-such-entry"))).toEqual([]);
    });

    it("passes the database's rejection text through unchanged", async () => {
      const statement = "SELECT nope FROM tasks";
      const direct = await channel.invoke("db_query", { sql: statement, params: [] }).then(
        () => "resolved",
        (e: unknown) => e,
      );
      expect(typeof direct).toBe("string");
      const viaAdapter = await getDb()
        .all(sql.raw(statement))
        .then(
          () => null,
          (e: unknown) => e as Error,
        );
      expect(viaAdapter?.cause).toBe(direct);
      // The handle stays usable after a failed statement.
      expect(await getDb().select().from(allTables.profile).where(eq(allTables.profile.id, "none"))).toEqual([]);
    });

    it("flushDb waits for a slow write, survives a failing one and logs it once", async () => {
      const f = recordFixtures(freshId("flush"));
      persistInsert(allTables.rewards, f.rewards);
      await flushDb();
      const logged: unknown[][] = [];
      const spy = vi.spyOn(console, "error").mockImplementation((...args: unknown[]) => void logged.push(args));
      try {
        let openGate!: () => void;
        gates.set(`"quests"`, new Promise<void>((r) => (openGate = r)));
        persistInsert(allTables.rewards, { ...f.rewards, title: "duplicate-secret-title" }); // same id: fails
        persistInsert(allTables.quests, f.quests); // slow
        let flushed = false;
        const flush = flushDb().then(() => (flushed = true));
        await new Promise((r) => setTimeout(r, 50));
        expect(flushed).toBe(false);
        openGate();
        await flush;
        expect(pendingWrites.size).toBe(0);
        expect(await readRow(allTables.quests, f.quests.id)).toEqual(f.quests);
        expect(logged).toHaveLength(1);
        expect(logged[0][0]).toBe("[db] write failed");
        expect(String(logged[0][1])).toMatch(/UNIQUE constraint failed: rewards\.id/);
        expect(JSON.stringify(logged)).not.toContain("duplicate-secret-title");
      } finally {
        gates.clear();
        spy.mockRestore();
      }
    });

    it("track lets flushDb wait for a statement the caller issued itself", async () => {
      const f = recordFixtures(freshId("track"));
      persistInsert(allTables.plans, f.plans);
      track(getDb().update(allTables.plans).set({ title: "tracked" }).where(eq(allTables.plans.id, f.plans.id)));
      await flushDb();
      expect(await readRow(allTables.plans, f.plans.id)).toMatchObject({ title: "tracked" });
    });

    it("the mapping declares exactly the tables, columns and index the native migrations create", async () => {
      const q = async (statement: string) => (await channel.invoke("db_query", { sql: statement, params: [] })) as unknown[][];
      const stored = (await q("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND name <> '__morvanith_migrations' ORDER BY name")).map(
        (r) => r[0],
      );
      const mapped = Object.values(allTables)
        .map((t) => getTableName(t))
        .sort();
      expect(stored).toEqual(mapped);
      for (const table of Object.values(allTables)) {
        const name = getTableName(table);
        const info = await q(`SELECT name, type, "notnull", dflt_value, pk FROM pragma_table_info('${name}') ORDER BY name`);
        const actual = info.map(([column, type, notNull, dflt, pk]) => ({
          table: name,
          column,
          type: String(type).toLowerCase(),
          notNull: notNull === 1,
          default: dflt,
          pk: pk === 1,
        }));
        const expected = Object.values(getTableColumns(table) as Record<string, SQLiteColumn>)
          .map((c) => ({
            table: name,
            column: c.name,
            type: c.getSQLType(),
            notNull: c.notNull,
            default: c.hasDefault ? (typeof c.default === "boolean" ? String(c.default) : `'${JSON.stringify(c.default)}'`) : null,
            pk: c.primary,
          }))
          .sort((a, b) => (a.column < b.column ? -1 : a.column > b.column ? 1 : 0));
        expect(actual).toEqual(expected);
      }
      const index = await q("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%'");
      expect(index).toEqual([["agent_messages_conversation_idx", "agent_messages"]]);
      const indexColumns = (await q("SELECT name FROM pragma_index_info('agent_messages_conversation_idx') ORDER BY seqno")).map((r) => r[0]);
      expect(indexColumns).toEqual(["conversation_id", "created_at"]);
    });
  });
}
