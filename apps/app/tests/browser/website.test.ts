// The website build in headless Chromium, served as the static host serves
// it (its header rules and security policy included): the database in the
// origin-private file system, one tab at a time, start fresh after damage,
// the database worker's batches, and the service worker's offline start.
import { readdirSync } from "node:fs";
import path from "node:path";

import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { distDir, openProfile, skipWelcome, waitForApp, websiteOutDir, type Profile } from "../support/website-browser";
import { startWebsiteServer, type WebsiteServer } from "../support/website-server";

let server: WebsiteServer;

beforeAll(async () => {
  server = await startWebsiteServer(distDir);
});

afterAll(async () => {
  await server?.close();
});

async function passWelcome(page: Page): Promise<void> {
  await page.click('[data-welcome-locale="en"]');
  await page.click("[data-welcome-close]");
  await page.click("[data-tour-start-not-now]");
  await page.waitForSelector("[data-dialog-card]", { state: "detached" });
}

async function createRecurringTask(page: Page, title: string): Promise<void> {
  await page.goto(`${server.base}/tasks/new`);
  await page.waitForSelector('[data-screen="task-new"] [data-field="title"]');
  await page.fill('[data-field="title"]', title);
  await page.click('[data-screen="task-new"] button:text-is("Recurring")');
  await page.waitForSelector("[data-first-on]");
  await page.click("[data-create]");
  await page.waitForSelector('[data-screen="task-new"]', { state: "detached" });
}

const taskTitles = (page: Page) => page.$$eval("[data-task-row]", (rows) => rows.map((r) => r.textContent ?? ""));

/** The paths the engine's pool files hold, and the names of the backups, as the page's origin sees them. */
async function storageListing(page: Page): Promise<{ pool: string[]; backups: string[] }> {
  return page.evaluate(async () => {
    const root = await navigator.storage.getDirectory();
    const names = async (dir: FileSystemDirectoryHandle, byHeader = true) => {
      const out: string[] = [];
      for await (const [name, handle] of (dir as unknown as { entries(): AsyncIterable<[string, FileSystemHandle]> }).entries()) {
        if (handle.kind !== "file") continue;
        if (!byHeader) {
          out.push(name);
          continue;
        }
        const head = new Uint8Array(await (await (handle as FileSystemFileHandle).getFile()).slice(0, 64).arrayBuffer());
        const end = head.indexOf(0);
        out.push(end > 0 ? new TextDecoder().decode(head.subarray(0, end)) : name);
      }
      return out.sort();
    };
    const pool = await (await root.getDirectoryHandle(".opfs-sahpool")).getDirectoryHandle(".opaque");
    let backups: string[] = [];
    try {
      backups = await names(await root.getDirectoryHandle("morvanith-backups"), false);
    } catch {
      /* none yet */
    }
    return { pool: (await names(pool)).filter((n) => n.startsWith("/")), backups };
  });
}

describe("the website on a fresh profile", () => {
  let profile: Profile;

  beforeAll(async () => {
    profile = await openProfile();
  });

  afterAll(async () => {
    await profile?.close();
  });

  it("opens with the welcome, and a task created survives a reload", async () => {
    const page = await profile.context.newPage();
    await page.goto(server.base + "/");
    expect(await waitForApp(page)).toBe("welcome");
    await page.screenshot({ path: `${websiteOutDir}/fresh-welcome.png` });
    await passWelcome(page);
    await createRecurringTask(page, "Water the plants");
    await page.goto(`${server.base}/tasks`);
    expect(await waitForApp(page)).toBe("frame");
    await page.waitForSelector("[data-task-row]");
    expect((await taskTitles(page)).some((t) => t.includes("Water the plants"))).toBe(true);
    await page.reload();
    expect(await waitForApp(page)).toBe("frame");
    await page.waitForSelector("[data-task-row]");
    expect((await taskTitles(page)).some((t) => t.includes("Water the plants"))).toBe(true);
    await page.screenshot({ path: `${websiteOutDir}/tasks-after-reload.png` });
    expect((await storageListing(page)).pool).toContain("/morvanith.db");
    await page.close();
  });

  it("a second tab is told the app is open in another one, and opens by itself once that one closes", async () => {
    const first = await profile.context.newPage();
    await first.goto(server.base + "/today");
    expect(await waitForApp(first)).toBe("frame");
    const second = await profile.context.newPage();
    await second.goto(server.base + "/today");
    expect(await waitForApp(second)).toBe("error:open-in-another-tab");
    expect(await second.textContent("[data-db-error]")).toContain("morvanith is open in another tab or window");
    expect(await second.$$eval("[data-db-error] button", (bs) => bs.map((b) => b.textContent))).toEqual(["Try again"]);
    await second.screenshot({ path: `${websiteOutDir}/open-in-another-tab.png` });
    const reloaded = second.waitForEvent("load", { timeout: 20_000 });
    await first.close();
    await reloaded;
    expect(await waitForApp(second)).toBe("frame");
    // A successful open clears the count of automatic reloads.
    expect(await second.evaluate(() => sessionStorage.getItem("morvanith-db-retries"))).toBeNull();
    await second.close();
  });

  it("a damaged database offers Start fresh, which keeps the damaged files as a backup", async () => {
    // A page of the same origin that is not the app (so nothing holds the database) damages the file.
    const page = await profile.context.newPage();
    await page.goto(server.base + "/robots.txt");
    // The tab the previous case closed lets go of the database a moment later;
    // opening before that would first meet "open in another tab" and its reload.
    await page.evaluate(() => navigator.locks.request("morvanith-db", () => undefined));
    await page.evaluate(async () => {
      const pool = await (await (await navigator.storage.getDirectory()).getDirectoryHandle(".opfs-sahpool")).getDirectoryHandle(".opaque");
      for await (const [, handle] of (pool as unknown as { entries(): AsyncIterable<[string, FileSystemHandle]> }).entries()) {
        if (handle.kind !== "file") continue;
        const file = handle as FileSystemFileHandle;
        const head = new TextDecoder().decode(new Uint8Array(await (await file.getFile()).slice(0, 13).arrayBuffer()));
        if (head !== "/morvanith.db") continue;
        const writable = await file.createWritable({ keepExistingData: true });
        await writable.write({ type: "write", position: 4096, data: new TextEncoder().encode("this is not a database at all, not even close") });
        await writable.close();
      }
    });
    await page.goto(server.base + "/today");
    expect(await waitForApp(page)).toBe("error:database-unreadable");
    expect(await page.$$eval("[data-db-error] button", (bs) => bs.map((b) => b.textContent))).toEqual(["Start fresh"]);
    await page.click('[data-db-error] button:text-is("Start fresh")');
    await page.waitForSelector("[data-dialog-card]");
    await page.screenshot({ path: `${websiteOutDir}/start-fresh-confirm.png` });
    const reloaded = page.waitForEvent("load");
    await page.click('[data-dialog-card] button:text-is("Start fresh")');
    await reloaded;
    // The welcome was passed on this device already; the planner is empty again.
    expect(await waitForApp(page)).toBe("frame");
    await page.goto(`${server.base}/tasks`);
    expect(await waitForApp(page)).toBe("frame");
    expect(await page.$$("[data-task-row]")).toHaveLength(0);
    const { pool, backups } = await storageListing(page);
    expect(pool).toContain("/morvanith.db");
    expect(backups.filter((b) => /^\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d-\d{3}Z-morvanith\.db$/.test(b))).toHaveLength(1);
    await page.close();
  });
});

describe("the database worker's batches", () => {
  let profile: Profile;
  let page: Page;
  type Reply = { ok: true; rows: unknown[][] } | { ok: false; error: { name: string; message: string } };
  const ask = (message: Record<string, unknown>) => page.evaluate((m) => (window as unknown as { ask(m: unknown): Promise<Reply> }).ask(m), message);
  const run = (sql: string, params: unknown[] = []) => ask({ op: "run", sql, params, method: "all" });
  const rowsOf = async (sql: string) => {
    const reply = await run(sql);
    if (!reply.ok) throw new Error(reply.error.message);
    return reply.rows;
  };

  beforeAll(async () => {
    profile = await openProfile({ serviceWorkers: "block" });
    page = await profile.context.newPage();
    // A page of the same origin that is not the app talks to the worker the app uses, on a database of its own.
    await page.goto(server.base + "/robots.txt");
    const worker = readdirSync(path.join(distDir, "assets")).find((f) => /^sqlite-worker-.*\.js$/.test(f));
    expect(worker).toBeDefined();
    await page.evaluate((url) => {
      const w = new Worker(url, { type: "module" });
      const waiting = new Map<number, (reply: unknown) => void>();
      let next = 1;
      w.addEventListener("message", (e: MessageEvent<{ id: number }>) => waiting.get(e.data.id)?.(e.data));
      (window as unknown as { ask(m: object): Promise<unknown> }).ask = (m) =>
        new Promise((resolve) => {
          const id = next++;
          waiting.set(id, resolve);
          w.postMessage({ id, ...m });
        });
    }, `/assets/${worker}`);
    expect(await ask({ op: "open", name: "batches.db" })).toEqual({ id: 1, ok: true, rows: [] });
    expect((await run("CREATE TABLE t (v TEXT NOT NULL)")).ok).toBe(true);
  });

  afterAll(async () => {
    await profile?.close();
  });

  // A statement that ended the transaction half-way would commit the batch's
  // first part and answer with an error for the rest: whatever begins, ends
  // or marks a transaction is refused before any entry runs, in either kind
  // of batch, with the desktop shell's words.
  it("refuses transaction control before running any entry", async () => {
    const refused = "db_execute_batch refuses statements that begin, end or mark a transaction (BEGIN, COMMIT, END, ROLLBACK, SAVEPOINT, RELEASE); nothing of the batch ran";
    const insert = (v: string) => ({ sql: "INSERT INTO t (v) VALUES (?)", params: [v] });
    for (const control of ["COMMIT", "END", "end transaction", " /* c */ COMMIT;", "ROLLBACK", "BEGIN", "SAVEPOINT s", "RELEASE s", "ROLLBACK TO s"]) {
      const entries = [insert("a"), { sql: control, params: [] }, insert("b")];
      expect((await run("BEGIN")).ok).toBe(true);
      expect(await ask({ op: "batch", statements: entries, transaction: false }), control).toMatchObject({ ok: false, error: { message: refused } });
      // The page's transaction is still open, and ending it leaves nothing of the batch.
      expect(await run("BEGIN"), control).toMatchObject({ ok: false, error: { message: expect.stringContaining("cannot start a transaction within a transaction") } });
      expect((await run("ROLLBACK")).ok).toBe(true);
      expect(await rowsOf("SELECT count(*) FROM t"), control).toEqual([[0]]);

      expect(await ask({ op: "batch", statements: entries, transaction: true }), control).toMatchObject({ ok: false, error: { message: refused } });
      expect(await rowsOf("SELECT count(*) FROM t"), control).toEqual([[0]]);
      // The batch left no transaction of its own open.
      expect((await run("BEGIN")).ok, control).toBe(true);
      expect((await run("ROLLBACK")).ok).toBe(true);
    }
    // Outside a batch the page still runs its own transactions, and a batch without control statements lands.
    for (const sql of ["BEGIN", "SAVEPOINT s", "RELEASE s", "COMMIT"]) expect((await run(sql)).ok, sql).toBe(true);
    expect((await ask({ op: "batch", statements: [insert("kept"), insert("kept")], transaction: true })).ok).toBe(true);
    expect(await rowsOf("SELECT count(*) FROM t")).toEqual([[2]]);
  });
});

describe("the service worker with the app", () => {
  it("installs, takes over, and answers an offline start from its caches", async () => {
    const profile = await openProfile();
    try {
      await skipWelcome(profile.context);
      const page = await profile.context.newPage();
      await page.goto(server.base + "/today");
      expect(await waitForApp(page)).toBe("frame");
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(() => !!navigator.serviceWorker.controller);
      // Online once under the worker, so the start's files pass through it.
      await page.reload();
      expect(await waitForApp(page)).toBe("frame");
      const names: string[] = await page.evaluate(() => caches.keys());
      expect(names[0]).toBe("morvanith-v2");
      expect(names.filter((c) => c.startsWith("morvanith-build-1-index-"))).toHaveLength(1);
      await profile.context.setOffline(true);
      await page.reload();
      expect(await waitForApp(page)).toBe("frame");
      expect(await page.evaluate(() => navigator.onLine)).toBe(false);
      await page.screenshot({ path: `${websiteOutDir}/offline-start.png` });
      await profile.context.setOffline(false);
    } finally {
      await profile.close();
    }
  });
});
