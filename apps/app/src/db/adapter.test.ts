import { eq } from "drizzle-orm";
import { afterEach, describe, expect, it } from "vitest";

import { getDb, initDb, setDbHost } from "@/db/adapter";
import { fakeNative } from "../../tests/support/fake-native";
import { blocks, settings, tasks } from "@/db/schema";

afterEach(() => setDbHost(null));

function openWith(customDir: string | null = null) {
  const native = fakeNative();
  setDbHost({ kind: "native", invoke: native.invoke, customDataDir: () => customDir });
  return native;
}

describe("opening", () => {
  it("sends db_init once for concurrent opens, and getDb throws until it resolves", async () => {
    const native = openWith("/data/mine");
    native.hold();
    const a = initDb();
    const b = initDb();
    expect(a).toBe(b);
    await Promise.resolve();
    expect(() => getDb()).toThrow("db not initialized - call initDb() first");
    native.release();
    await Promise.all([a, b]);
    expect(native.sent).toEqual([{ cmd: "db_init", args: { customDir: "/data/mine" } }]);
    expect(getDb()).toBeDefined();
  });

  it("sends customDir null for an empty remembered folder", async () => {
    const native = openWith("");
    await initDb();
    expect(native.sent[0].args).toEqual({ customDir: null });
  });

  it("stays failed after a failed open and sends no statement", async () => {
    const sent: string[] = [];
    const text = "custom data dir must be an absolute path";
    setDbHost({
      kind: "native",
      invoke: async (cmd) => {
        sent.push(cmd);
        if (cmd === "db_init") throw text;
        return [];
      },
      customDataDir: () => "relative/dir",
    });
    await expect(initDb()).rejects.toBe(text);
    await expect(initDb()).rejects.toBe(text);
    expect(() => getDb()).toThrow("db not initialized - call initDb() first");
    expect(sent).toEqual(["db_init"]);
  });
});

describe("reading through the native commands", () => {
  it("names the columns in mapping order and decodes rows by position", async () => {
    const native = openWith();
    await initDb();
    native.queryReplies.push([
      [
        "singleton",
        "dark",
        1,
        50,
        0,
        '{"enabled":true,"payoutPercent":40}',
        1,
        0,
        '[{"from":"2026-01-01","to":null}]',
        4,
        15,
        '{"daily":3,"weekly":2}',
        "2026-01-01T00:00:00.000Z",
        null,
        null,
        1,
        null,
      ],
    ]);
    const rows = await getDb().select().from(settings);
    const sentSql = native.sent[1].args.sql as string;
    expect(native.sent[1].cmd).toBe("db_query");
    expect(sentSql).toMatch(/^select "id", "theme", "penalties_enabled", .*"quest_count", "updated_at", "deleted_at", "synced_at", "dirty", "user_id" from "settings"$/);
    expect(rows).toEqual([
      {
        id: "singleton",
        theme: "dark",
        penaltiesEnabled: true,
        penaltyDailyCap: 50,
        hardcoreBalance: false,
        escrow: { enabled: true, payoutPercent: 40 },
        qualityPromptEnabled: true,
        pauseMode: false,
        pauseRanges: [{ from: "2026-01-01", to: null }],
        dayStartHour: 4,
        dailyNormWeight: 15,
        questCount: { daily: 3, weekly: 2 },
        updatedAt: "2026-01-01T00:00:00.000Z",
        deletedAt: null,
        syncedAt: null,
        dirty: true,
        userId: null,
      },
    ]);
  });

  it("gives no record for a single-row read that finds nothing", async () => {
    const native = openWith();
    await initDb();
    native.queryReplies.push([]);
    expect(await getDb().select().from(tasks).where(eq(tasks.id, "missing")).get()).toBeUndefined();
    native.queryReplies.push([]);
    expect(await getDb().query.tasks.findFirst({ where: eq(tasks.id, "missing") })).toBeUndefined();
    native.queryReplies.push([]);
    expect(await getDb().select().from(tasks)).toEqual([]);
  });

  it.each([
    ["2 reads as false", 2, false],
    ["text 1 reads as true", "1", true],
    ["0 reads as false", 0, false],
    ["NULL stays null", null, null],
  ])("a boolean cell: %s", async (_name, cell, expected) => {
    const native = openWith();
    await initDb();
    native.queryReplies.push([[cell, cell]]);
    const [row] = await getDb().select({ allDay: blocks.allDay, imported: blocks.importedFromGoogle }).from(blocks);
    expect(row).toEqual({ allDay: expected, imported: expected });
  });

  it("fails the whole read on a JSON cell that is not JSON", async () => {
    const native = openWith();
    await initDb();
    native.queryReplies.push([
      ["ok", "[]"],
      ["bad", "{not json"],
    ]);
    await expect(getDb().select({ id: tasks.id, checkIns: tasks.checkIns }).from(tasks)).rejects.toThrow();
  });

  it("passes the shell's rejection text on unchanged as the cause, and keeps the handle usable", async () => {
    const native = openWith();
    await initDb();
    native.queryReplies.push("no such column: nope in select nope from tasks at offset 7");
    const error = await getDb()
      .select()
      .from(tasks)
      .then(
        () => null,
        (e: unknown) => e,
      );
    expect(error).toBeInstanceOf(Error);
    expect((error as Error).cause).toBe("no such column: nope in select nope from tasks at offset 7");
    native.queryReplies.push([]);
    await expect(getDb().select().from(tasks)).resolves.toEqual([]);
  });
});
