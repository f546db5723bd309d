/**
 * How pages and the program end, in the real program: a page that goes away
 * (reloaded, or its process killed during an import) in the middle of its
 * own transaction leaves nothing open for the next page, which opens the
 * database at once and writes on its own; after the window closes the
 * process ends without waiting for a read nobody will read; and a start
 * while the previous copy is still finishing its writes waits for it and
 * then opens, instead of giving up.
 */
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

import { afterAll, afterEach, describe, expect, it } from "vitest";

import { closeWindowAndWait, processDescendants, processRunning, requestWindowClose } from "../support/close-window";
import { heavyPlannerText } from "../support/heavy-planner";
import { startProgram, type ProgramSession } from "../support/webdriver";

const homes: string[] = [];
let app: ProgramSession | null = null;

function newHome(): { home: string; dataDir: string } {
  const home = mkdtempSync(path.join(tmpdir(), "morvanith-ends-"));
  homes.push(home);
  return { home, dataDir: path.join(home, "com.hestrovale.morvanith", "morvanith") };
}

afterEach(async () => {
  await app?.close();
  app = null;
});

afterAll(() => {
  for (const home of homes) rmSync(home, { recursive: true, force: true, maxRetries: 10 });
});

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

type Summary = { ready: boolean; name: string; tasks: number; ledger: number; habits: number };

/** Calls an automation hook and waits for its result. */
async function hook<T>(name: string, ...args: unknown[]): Promise<T> {
  const r = await app!.executeAsync<{ ok: boolean; value?: T; error?: string }>(
    `const args = Array.from(arguments); const done = args.pop(); const [name, ...rest] = args;
     window.__MORVANITH_AUTOMATION__[name](...rest).then((value) => done({ ok: true, value }), (e) => done({ ok: false, error: String(e) }));`,
    [name, ...args],
  );
  if (!r.ok) throw new Error(`${name}: ${r.error}`);
  return r.value as T;
}

/** Waits until the page now shown (not one marked as gone) has its store ready. */
async function ready(ms = 30_000): Promise<Summary> {
  await app!.waitFor("return !window.__goneSoon && !!window.__MORVANITH_AUTOMATION__", [], ms);
  const until = Date.now() + ms;
  for (;;) {
    const summary = await hook<Summary>("summary");
    if (summary.ready) return summary;
    if (Date.now() > until) {
      const screen = await app!.executeSync<string>("return document.body.innerText.slice(0, 400)");
      throw new Error(`the store did not become ready; the page shows: ${screen}`);
    }
    await sleep(100);
  }
}

async function profileName(): Promise<unknown> {
  return app!.invoke("db_query", { sql: "SELECT name FROM profile", params: [] });
}

async function waitForProfileName(name: string): Promise<void> {
  const until = Date.now() + 10_000;
  while (JSON.stringify(await profileName()) !== JSON.stringify({ ok: true, value: [[name]] })) {
    if (Date.now() > until) throw new Error(`the profile name never became ${name}: ${JSON.stringify(await profileName())}`);
    await sleep(50);
  }
}

/** The engine's page processes of the program. */
function pageProcesses(programPid: number): number[] {
  return processDescendants(programPid)
    .map((p) => p.pid)
    .filter((pid) => {
      try {
        return readFileSync(`/proc/${pid}/comm`, "utf8").trim() === "WebKitWebProces";
      } catch {
        return false;
      }
    });
}

describe("a page that goes away in the middle of its own transaction", () => {
  it("a reload rolls it back: the next page opens at once, and its writes are its own", async () => {
    const { home } = newHome();
    app = await startProgram({ xdgDataHome: home });
    await ready();
    await hook("setProfileName", "Before");
    await waitForProfileName("Before");

    // The page's own transaction, as an import opens it, with a write inside.
    expect(await app.invoke("db_execute", { sql: "BEGIN IMMEDIATE", params: [] })).toEqual({ ok: true, value: null });
    expect(await app.invoke("db_execute", { sql: "UPDATE profile SET name = 'Inside the dead transaction'", params: [] })).toEqual({ ok: true, value: null });
    await app.executeSync("window.__goneSoon = true; location.reload(); return 1;");

    // Without the rollback the new page's open waits 5 s on the old lock and fails.
    const summary = await ready(15_000);
    expect(summary.name).toBe("Before");
    expect(app.stderr.join("")).toContain("[db] the page went away in the middle of a transaction; it was rolled back");
    // No transaction is open on the connection: the new page's write lands on its own.
    await hook("setProfileName", "After");
    await waitForProfileName("After");
    expect(await app.invoke("db_execute", { sql: "BEGIN IMMEDIATE", params: [] })).toEqual({ ok: true, value: null });
    expect(await app.invoke("db_execute", { sql: "ROLLBACK", params: [] })).toEqual({ ok: true, value: null });
  }, 120_000);

  it("a page process killed during an import: its transaction is rolled back while the program runs, and the import leaves nothing behind", async () => {
    const { home, dataDir } = newHome();
    app = await startProgram({ xdgDataHome: home });
    await ready();
    await hook("setProfileName", "Old");
    await waitForProfileName("Old");

    const heavy = path.join(dataDir, "heavy.json");
    writeFileSync(heavy, heavyPlannerText());
    const journal = path.join(dataDir, "morvanith.db-journal");
    await app.executeSync(`const [file] = arguments; window.__MORVANITH_AUTOMATION__.importFromPath(file).catch(() => {}); return 1;`, [heavy]);
    // The rollback journal exists exactly while the rewrite's transaction is open.
    const until = Date.now() + 120_000;
    while (!existsSync(journal)) {
      if (Date.now() > until) throw new Error("the import never began writing");
      await sleep(5);
    }
    const program = app.programPid();
    const pages = pageProcesses(program);
    expect(pages.length).toBeGreaterThan(0);
    for (const pid of pages) process.kill(pid, "SIGKILL");

    // The shell reloads the page; the dead page's transaction is rolled back
    // (its journal goes), and the new page reads the data as it was.
    const gone = Date.now() + 30_000;
    while (existsSync(journal) && Date.now() < gone) await sleep(50);
    expect(existsSync(journal)).toBe(false);
    expect(app.stderr.join("")).toContain("[shell] the page's process crashed; reloading the app page");
    expect(app.stderr.join("")).toContain("[db] the page went away in the middle of a transaction; it was rolled back");
    expect(processRunning(program)).toBe(true);

    // WebKitWebDriver ends its session with the page's process, so the rest
    // is seen from outside: the program closes as the close button closes
    // it, and starts again on the data it had.
    expect(await closeWindowAndWait(program)).toBe(true);
    await app.close();
    app = await startProgram({ xdgDataHome: home });
    expect(await ready()).toMatchObject({ name: "Old", tasks: 0 });
  }, 300_000);
});

/** Whether process `pid` still shows a window. */
function hasWindow(pid: number): boolean {
  try {
    return execFileSync("xdotool", ["search", "--onlyvisible", "--pid", String(pid)], { encoding: "utf8" }).trim() !== "";
  } catch {
    return false;
  }
}

describe("after the window closes", () => {
  it("the process ends without waiting for a read nobody will read", async () => {
    const { home } = newHome();
    app = await startProgram({ xdgDataHome: home });
    await ready();
    const pid = app.programPid();
    // A read that would run for many minutes.
    await app.executeSync(
      `window.__MORVANITH_INTERNALS__.invoke("db_query", { sql: "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 4000000000) SELECT count(*) FROM c", params: [] }).catch(() => {}); return 1;`,
    );
    await sleep(300);
    const closedAt = Date.now();
    requestWindowClose(pid);
    while (processRunning(pid) && Date.now() - closedAt < 20_000) await sleep(50);
    expect(processRunning(pid)).toBe(false);
  }, 120_000);

  it("a start while the previous copy finishes its last write waits for it, then opens with that write on disk", async () => {
    const { home } = newHome();
    const first = await startProgram({ xdgDataHome: home });
    app = first;
    await ready();
    const pid = first.programPid();
    // A write of several seconds sent just before the close: it must land,
    // so the copy is still finishing it after its window went.
    const rows = 70_000_000;
    await first.executeSync(
      `const [rows] = arguments;
       window.__MORVANITH_INTERNALS__.invoke("db_execute", {
         sql: "INSERT INTO sync_state (key, value) SELECT 'slow-write', count(*) FROM (WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < ?) SELECT i FROM c)",
         params: [rows] }).catch(() => {});
       return 1;`,
      [rows],
    );
    requestWindowClose(pid);
    const closing = Date.now() + 20_000;
    while (hasWindow(pid) && Date.now() < closing) await sleep(50);
    expect(hasWindow(pid)).toBe(false);
    expect(processRunning(pid), "the previous copy ended before the second start: the write was too short to test the wait").toBe(true);

    // The launcher's start: before, it printed "could not be reached" and ended.
    app = await startProgram({ xdgDataHome: home });
    await first.close();
    expect(processRunning(pid)).toBe(false);
    await ready();
    expect(await app.invoke("db_query", { sql: "SELECT value FROM sync_state WHERE key = 'slow-write'", params: [] })).toEqual({ ok: true, value: [[String(rows)]] });
    expect(app.stderr.join("")).toContain("[shell] another copy holds the instance lock and does not answer; waiting for it to end");
  }, 180_000);
});
