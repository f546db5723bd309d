import * as drizzleOrm from "drizzle-orm";
import { eq, getTableColumns, sql } from "drizzle-orm";
import { describe, expect, it } from "vitest";

import { createDb } from "@/db/adapter";
import { planRowMapping } from "@/db/row-mapping";
import type { StatementRunner } from "@/db/runner";
import { allTables, ledger, tasks } from "@/db/schema";

import { recordFixtures } from "../../tests/support/record-fixtures";

type Fields = Parameters<typeof planRowMapping>[0];

// The builder's own mapping: exported at run time, left out of its typings.
const { mapResultRow } = drizzleOrm as unknown as {
  mapResultRow: (fields: Fields, row: unknown[], joinsNotNullableMap: unknown) => Record<string, unknown>;
};

/** The statement's fields as the builder hands them to its row mapping. */
function fieldsOf(query: { prepare(): unknown }): Fields {
  return (query.prepare() as { fields: Fields }).fields;
}

/** A stored row of `record`: each field through its column's encoder, in statement order. */
function storedRow(table: (typeof allTables)[keyof typeof allTables], record: Record<string, unknown>): unknown[] {
  const columns = getTableColumns(table) as Record<string, { mapToDriverValue(v: unknown): unknown }>;
  return Object.keys(columns).map((key) => (record[key] == null ? null : columns[key].mapToDriverValue(record[key])));
}

const sqlOnly = createDb(async () => ({ rows: [] }));

describe("planned row mapping", () => {
  it("gives every table's record exactly as the builder's own mapping does", () => {
    const fixtures = recordFixtures("row-1") as unknown as Record<string, Record<string, unknown>>;
    let checked = 0;
    for (const [name, table] of Object.entries(allTables)) {
      const record = fixtures[name];
      if (!record) continue;
      const fields = fieldsOf(sqlOnly.select().from(table as never));
      const plan = planRowMapping(fields, undefined);
      expect(plan, name).not.toBeNull();
      const full = storedRow(table, record);
      const blank = full.map((cell, i) => (i === 0 ? cell : null));
      for (const row of [full, blank]) {
        const mine = plan!(row);
        const builders = mapResultRow(fields, row, undefined);
        expect(mine, name).toStrictEqual(builders);
        expect(Object.keys(mine), name).toEqual(Object.keys(builders));
      }
      expect(plan!(full), name).toStrictEqual(record);
      checked++;
    }
    expect(checked).toBeGreaterThanOrEqual(15);
  });

  it("leaves nested selections, computed fields and joins to the builder", () => {
    expect(planRowMapping(fieldsOf(sqlOnly.select({ task: { id: tasks.id } }).from(tasks)), undefined)).toBeNull();
    expect(planRowMapping(fieldsOf(sqlOnly.select({ n: sql<number>`count(*)` }).from(tasks)), undefined)).toBeNull();
    expect(planRowMapping(fieldsOf(sqlOnly.select().from(tasks)), { tasks: true })).toBeNull();
    expect(planRowMapping(undefined, undefined)).toBeNull();
  });

  it("reads through the query builder the same either way", async () => {
    const { tasks: task, ledger: entry } = recordFixtures("row-2");
    const rows: Record<string, unknown[][]> = {
      tasks: [storedRow(tasks, task as never), storedRow(tasks, { ...task, id: "row-3", subtasks: [] } as never)],
      ledger: [storedRow(ledger, entry as never)],
    };
    const runner: StatementRunner = async (text, _params, method) => {
      const table = text.includes('from "tasks"') ? "tasks" : "ledger";
      const found = text.includes("left join") ? rows.tasks.map((r) => [...r.slice(0, 2), ...rows.ledger[0].slice(0, 2)]) : rows[table];
      return { rows: method === "get" ? found[0] : found };
    };
    const db = createDb(runner);
    expect(await db.select().from(tasks)).toStrictEqual([task, { ...task, id: "row-3", subtasks: [] }]);
    expect(await db.select().from(ledger).where(eq(ledger.id, entry.id)).get()).toStrictEqual(entry);
    // A join keeps the builder's nesting and its null-filling of a missing side.
    const joined = await db
      .select({ id: tasks.id, title: tasks.title, entry: { id: ledger.id, occurredAt: ledger.occurredAt } })
      .from(tasks)
      .leftJoin(ledger, eq(ledger.sourceId, tasks.id));
    expect(joined[0]).toStrictEqual({ id: task.id, title: task.title, entry: { id: entry.id, occurredAt: entry.occurredAt } });
  });
});
