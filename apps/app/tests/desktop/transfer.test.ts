/**
 * Data transfer in the real program: the user moves the database to a folder
 * picked in the real GTK folder dialog, exports to a JSON file and imports it
 * back through the real save and open dialogs, and a program killed in the
 * middle of an import starts again with its previous data.
 */
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { answerDialog as answerProgramDialog, typePath, windowsOf } from "../support/gtk-dialogs";
import { heavyPlannerText } from "../support/heavy-planner";
import { startProgram, type ProgramSession } from "../support/webdriver";

type Summary = { ready: boolean; name: string; tasks: number; ledger: number; habits: number };

let home: string;
let dataDir: string;
let app: ProgramSession | null = null;

async function start(): Promise<ProgramSession> {
  app = await startProgram({ xdgDataHome: home });
  await app.waitFor("return !!window.__MORVANITH_AUTOMATION__", [], 30_000);
  const until = Date.now() + 30_000;
  while (!(await summary()).ready) {
    if (Date.now() > until) throw new Error("the store did not become ready");
    await new Promise((r) => setTimeout(r, 100));
  }
  return app;
}

/** Calls an automation hook and waits for its result. */
function hook<T>(name: string, ...args: unknown[]): Promise<T> {
  return app!
    .executeAsync<{ ok: boolean; value?: T; error?: string }>(
      `const args = Array.from(arguments); const done = args.pop(); const [name, ...rest] = args;
     window.__MORVANITH_AUTOMATION__[name](...rest).then((value) => done({ ok: true, value }), (e) => done({ ok: false, error: String(e) }));`,
      [name, ...args],
    )
    .then((r) => {
      if (!r.ok) throw new Error(`${name}: ${r.error}`);
      return r.value as T;
    });
}

/** Starts a hook without waiting; its result lands in window.__hook. */
async function startHook(name: string, ...args: unknown[]): Promise<void> {
  await app!.executeSync(
    `const [name, ...rest] = arguments; window.__hook = undefined;
     window.__MORVANITH_AUTOMATION__[name](...rest).then((value) => (window.__hook = { ok: true, value }), (e) => (window.__hook = { ok: false, error: String(e) }));`,
    [name, ...args],
  );
}

function summary(): Promise<Summary> {
  return hook<Summary>("summary");
}

/** The program's windows on the X server. */
function windows(): string[] {
  return windowsOf(app!.programPid());
}

function answerDialog(before: string[], keys: string[][]): Promise<void> {
  return answerProgramDialog(app!.programPid(), before, keys);
}

beforeAll(async () => {
  home = mkdtempSync(path.join(tmpdir(), "morvanith-transfer-"));
  dataDir = path.join(home, "com.hestrovale.morvanith", "morvanith");
  await start();
}, 120_000);

afterAll(async () => {
  await app?.close();
  rmSync(home, { recursive: true, force: true, maxRetries: 10 });
});

const smallPlanner = (name: string) =>
  JSON.stringify({
    profile: { name, createdAt: "2026-12-01T08:00:00.000Z" },
    ledger: [{ id: "e1", occurredAt: "2026-12-01T09:00:00.000Z", sourceType: "quest", sourceId: "q", xpDelta: 20, coinDelta: 4, status: "paid" }],
    tasks: [1, 2, 3].map((i) => ({
      id: `t${i}`,
      title: `Task ${i}`,
      kind: "single",
      difficulty: "easy",
      xp: 15,
      status: "open",
      subtasks: [],
      currentCount: 0,
      checkIns: [],
      createdAt: "2026-12-01T08:00:00.000Z",
      updatedAt: "2026-12-01T08:00:00.000Z",
    })),
  });

const AWKWARD_TASKS = 4000;
const awkwardTitles = ['Zoë ✓ 😀 "quoted" \\ back', "Задача\u2028line", "tab\tand \u0000 nul", "lone \ud800 half", "日本語のタスク"];

const awkwardPlanner = () => {
  const doc = JSON.parse(smallPlanner("Awkward")) as { tasks: Record<string, unknown>[] };
  const [task] = doc.tasks;
  doc.tasks = Array.from({ length: AWKWARD_TASKS }, (_, i) => ({
    ...task,
    id: `a${i}`,
    title: awkwardTitles[i % awkwardTitles.length],
    subtasks: i % 2 ? [] : [{ id: `s${i}`, title: "😀", done: false }],
  }));
  return JSON.stringify(doc);
};

describe("an import cut off", () => {
  it("a program killed in the middle of an import starts again with its previous data", async () => {
    const small = path.join(dataDir, "small.json");
    writeFileSync(small, smallPlanner("Old"));
    expect(await hook("importFromPath", small)).toMatchObject({ result: "ok" });
    expect(await summary()).toMatchObject({ name: "Old", tasks: 3, ledger: 1 });

    const heavy = path.join(dataDir, "heavy.json");
    writeFileSync(heavy, heavyPlannerText());
    const journal = path.join(dataDir, "morvanith.db-journal");
    await startHook("importFromPath", heavy);
    // The rollback journal exists exactly while the rewrite's transaction is open.
    // Reading 38 MB through the file plugin alone can take half a minute on a busy machine.
    const until = Date.now() + 120_000;
    while (!existsSync(journal)) {
      if (Date.now() > until) throw new Error("the import never began writing");
      await new Promise((r) => setTimeout(r, 5));
    }
    process.kill(app!.programPid(), "SIGKILL");
    await app!.close();
    app = null;

    await start();
    expect(await summary()).toMatchObject({ name: "Old", tasks: 3, ledger: 1 });
    expect(await app!.invoke("db_query", { sql: "SELECT COUNT(*) FROM ledger", params: [] })).toEqual({ ok: true, value: [[1]] });
  }, 300_000);
});

describe("the data folder", () => {
  it("moves the database to the folder picked in the folder dialog, and the program keeps working there", async () => {
    const target = path.join(home, "Synced");
    mkdirSync(target);
    await hook("setProfileName", "Before the move");
    const before = windows();
    await startHook("chooseDataDir");
    await answerDialog(before, [...typePath(`${target}/`), ["sleep", "1"], ["key", "Return"]]);
    const result = await app!.waitFor<{ ok: boolean; value: string }>("return window.__hook");
    expect(result).toEqual({ ok: true, value: target });
    expect(existsSync(path.join(target, "morvanith.db"))).toBe(true);
    await hook("setProfileName", "After the move");
    await new Promise((r) => setTimeout(r, 500));
    expect(await app!.invoke("db_query", { sql: "SELECT name FROM profile", params: [] })).toEqual({ ok: true, value: [["After the move"]] });
    expect(await app!.executeSync("return localStorage.getItem('morvanith-custom-data-dir')")).toBe(target);
  });
});

describe("JSON files through the real dialogs", () => {
  it("exports to the file picked in the save dialog and imports it back through the open dialog", async () => {
    // Enough rows for the file to go in several pieces, with texts that are easy to write wrong.
    const awkward = path.join(dataDir, "awkward.json");
    writeFileSync(awkward, awkwardPlanner());
    expect(await hook("importFromPath", awkward)).toMatchObject({ result: "ok" });
    await hook("setProfileName", "Exported");
    const file = path.join(home, "exports", "planner.json");
    mkdirSync(path.dirname(file), { recursive: true });
    let before = windows();
    await startHook("exportToFile", "morvanith.json");
    await answerDialog(before, [["key", "ctrl+a"], ...typePath(file), ["sleep", "1"], ["key", "Return"]]);
    expect(await app!.waitFor("return window.__hook", [], 30_000)).toEqual({ ok: true, value: true });
    const text = readFileSync(file, "utf8");
    expect(text).toBe(Buffer.from(await hook<string>("exportText"), "utf8").toString("utf8"));
    const saved = JSON.parse(text);
    expect(saved.profile.name).toBe("Exported");
    expect(saved.tasks).toHaveLength(AWKWARD_TASKS);

    await hook("setProfileName", "Changed since");
    before = windows();
    await startHook("importFromFile");
    await answerDialog(before, [...typePath(file), ["sleep", "1"], ["key", "Return"]]);
    expect(await app!.waitFor("return window.__hook", [], 30_000)).toEqual({ ok: true, value: "ok" });
    expect(await summary()).toMatchObject({ name: "Exported", tasks: AWKWARD_TASKS });
  }, 150_000);
});
