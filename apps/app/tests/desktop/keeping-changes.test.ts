// The real program keeps what the user did: changes made just before the
// window is closed are all there at the next start, and a database the
// program cannot write is said so at start instead of showing a planner that
// would lose every change.
import { chmodSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, describe, expect, it } from "vitest";

import { closeWindowAndWait, hasVisibleWindow, processRunning, requestWindowClose, waitUntil } from "../support/close-window";
import { programPath, startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";
import { WINDOW_RECT_SCRIPT } from "../support/window-rect";

const ENTER = "\uE007";
const BACKSPACE = "\uE003";
const homes: string[] = [];

afterAll(() => {
  for (const home of homes) {
    try {
      chmodSync(path.join(home, "com.hestrovale.morvanith", "morvanith"), 0o700);
    } catch {
      // never made
    }
    rmSync(home, { recursive: true, force: true, maxRetries: 10 });
  }
});

function newHome(): string {
  const home = mkdtempSync(path.join(tmpdir(), "morvanith-keep-"));
  homes.push(home);
  return home;
}

const dataDirOf = (home: string) => path.join(home, "com.hestrovale.morvanith", "morvanith");

async function started(home: string, binary?: string): Promise<ProgramSession> {
  const app = await startProgram({ xdgDataHome: home, env: { GTK_THEME: "Adwaita" }, ...(binary ? { binary } : {}) });
  await app.waitFor("return !!window.__MORVANITH_AUTOMATION__", [], 30_000);
  return app;
}

async function taskTitles(app: ProgramSession): Promise<string[]> {
  const reply = await app.invoke("db_query", { sql: "SELECT title FROM tasks WHERE deleted_at IS NULL ORDER BY title", params: [] });
  if (!reply.ok) throw new Error(`query failed: ${JSON.stringify(reply.error)}`);
  return (reply.value as [string][]).map(([t]) => t);
}

/** A real pointer press in the middle of the element. */
async function press(app: ProgramSession, selector: string): Promise<void> {
  const r = await app.waitFor<{ left: number; top: number; right: number; bottom: number }>(
    `${WINDOW_RECT_SCRIPT} const el = document.querySelector(arguments[0]); if (!el) return null; const r = windowRect(el); return r.right > r.left ? r : null;`,
    [selector],
    15_000,
  );
  const x = Math.round((r.left + r.right) / 2);
  const y = Math.round((r.top + r.bottom) / 2);
  await app.performActions([
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", x, y, duration: 0 },
        { type: "pointerDown", button: 0 },
        { type: "pointerUp", button: 0 },
      ],
    },
  ]);
}

describe("closing the window", () => {
  it("right after many quick changes keeps every one of them", async () => {
    const home = newHome();
    let app = await started(home);
    await passWelcome(app);
    await app.executeSync(`history.pushState({ idx: (history.state?.idx ?? 0) + 1 }, "", "/today"); dispatchEvent(new PopStateEvent("popstate", { state: history.state }));`);
    await press(app, '[data-add-target="today"]');
    await press(app, "[data-quick-add] input");
    const titles = Array.from({ length: 50 }, (_, i) => `Quick ${String(i).padStart(2, "0")}`);
    const keys: unknown[] = [];
    for (const title of titles) for (const ch of title + ENTER) keys.push({ type: "keyDown", value: ch }, { type: "keyUp", value: ch });
    await app.performActions([{ type: "key", id: "keyboard", actions: keys }]);
    // Closed at once, as soon as the last key is in.
    const pid = app.programPid();
    expect(await closeWindowAndWait(pid)).toBe(true);
    await app.close();

    app = await started(home);
    try {
      await app.waitFor(`return !!document.querySelector("[data-title-bar]")`, [], 30_000);
      expect(await taskTitles(app)).toEqual(titles);
    } finally {
      await app.close();
    }
  }, 180_000);
});

describe("closing the window after a burst of changes", () => {
  it("keeps the last of 3,000 name changes, and the program ends soon after its window", async () => {
    const home = newHome();
    let app = await started(home);
    await passWelcome(app);
    await app.executeSync(`history.pushState({ idx: (history.state?.idx ?? 0) + 1 }, "", "/settings"); dispatchEvent(new PopStateEvent("popstate", { state: history.state }));`);
    await press(app, 'input[aria-label="Name"]');
    // Every key is one change of the name: typing and taking back, then the name the user means.
    const keys: unknown[] = [];
    const stroke = (value: string) => keys.push({ type: "keyDown", value }, { type: "keyUp", value });
    for (let round = 0; round < 166; round++) {
      for (const ch of "abcdefghi") stroke(ch);
      for (let i = 0; i < 9; i++) stroke(BACKSPACE);
    }
    for (const ch of "Final Name!!") stroke(ch);
    expect(keys.length).toBe(2 * 3000);
    await app.performActions([{ type: "key", id: "keyboard", actions: keys }]);
    const pid = app.programPid();
    requestWindowClose(pid);
    const windowGone = await waitUntil(() => !hasVisibleWindow(pid), 30_000);
    const processGone = await waitUntil(() => !processRunning(pid), 30_000);
    expect(processRunning(pid)).toBe(false);
    console.info(`[keeping-changes] the program ended ${processGone - windowGone} ms after its window went`);
    await app.close();

    app = await started(home);
    try {
      const reply = await app.invoke("db_query", { sql: "SELECT name FROM profile", params: [] });
      expect(reply).toEqual({ ok: true, value: [["Final Name!!"]] });
    } finally {
      await app.close();
    }
  }, 240_000);

  it("never lands an undo built on a completion the database refused while the window closed", async () => {
    const home = newHome();
    let app = await started(home);
    await passWelcome(app);
    await app.executeSync(`history.pushState({ idx: (history.state?.idx ?? 0) + 1 }, "", "/today"); dispatchEvent(new PopStateEvent("popstate", { state: history.state }));`);
    await press(app, "[data-quick-add] input");
    const keys: unknown[] = [];
    for (const ch of "Write report" + ENTER) keys.push({ type: "keyDown", value: ch }, { type: "keyUp", value: ch });
    await app.performActions([{ type: "key", id: "keyboard", actions: keys }]);
    const row = `[data-task-row]`;
    await app.waitFor(`return [...document.querySelectorAll(arguments[0])].some((r) => r.textContent.includes("Write report"))`, [row], 15_000);
    // The program's own connection refuses payments, slowly: the completion is still on its way when Undo is pressed.
    for (const sql of [
      "CREATE TEMP TABLE slow(x)",
      "INSERT INTO temp.slow WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 130) SELECT x FROM c",
      // Some seconds of counting: longer than a person takes to press Undo and close.
      "CREATE TEMP TRIGGER refuse_pay BEFORE INSERT ON ledger WHEN NEW.xp_delta > 0 BEGIN SELECT count(*) FROM temp.slow a, temp.slow b, temp.slow c, temp.slow d; SELECT RAISE(ABORT, 'refused for the test'); END",
    ]) {
      expect(await app.invoke("db_execute", { sql, params: [] })).toMatchObject({ ok: true });
    }
    await app.clickFound(`return [...document.querySelectorAll(arguments[0])].find((r) => r.textContent.includes("Write report"))?.querySelector('[role="checkbox"]') ?? null`, [
      row,
    ]);
    // A task of medium difficulty asks for its quality first.
    await app.waitFor(`return !!document.querySelector("[data-quality-dialog] button")`, [], 10_000);
    await app.clickText("[data-quality-dialog] button", "Great");
    await app.waitFor(`return !![...document.querySelectorAll('[role="status"] button')].find((x) => x.textContent === "Undo")`, [], 5_000);
    await app.clickFound(`return [...document.querySelectorAll('[role="status"] button')].find((x) => x.textContent === "Undo") ?? null`);
    expect(await closeWindowAndWait(app.programPid())).toBe(true);
    await app.close();

    app = await started(home);
    try {
      const reply = await app.invoke("db_query", { sql: "SELECT source_type, xp_delta FROM ledger WHERE deleted_at IS NULL", params: [] });
      expect(reply).toEqual({ ok: true, value: [] });
    } finally {
      await app.close();
    }
  }, 180_000);
});

describe("a database the program cannot write", () => {
  // The tests run as root, whom file modes do not stop: the program runs
  // without the capabilities that override them, as any user's program would.
  function unprivileged(home: string): string {
    const wrapper = path.join(home, "morvanith-unprivileged");
    writeFileSync(wrapper, `#!/bin/sh\nexec setpriv --bounding-set=-dac_override,-dac_read_search,-fowner -- "${programPath}" "$@"\n`, { mode: 0o755 });
    return wrapper;
  }

  it.each([
    { name: "a write-protected file", protect: (dir: string) => chmodSync(path.join(dir, "morvanith.db"), 0o444), where: "morvanith.db is write-protected" },
    { name: "a write-protected folder", protect: (dir: string) => chmodSync(dir, 0o555), where: "/com.hestrovale.morvanith/morvanith is write-protected" },
  ])(
    "in $name shows the error screen that says so and where",
    async ({ protect, where }) => {
      const home = newHome();
      let app = await started(home);
      await passWelcome(app);
      await app.close();
      protect(dataDirOf(home));
      app = await started(home, unprivileged(home));
      try {
        await app.waitFor(`return document.querySelector("[data-db-error]")?.getAttribute("data-db-error") === "read-only"`, [], 30_000);
        const shown = await app.executeSync<{ text: string; detail: string }>(
          `return { text: document.querySelector("[data-db-error]").textContent, detail: document.querySelector("[data-db-error-detail]")?.textContent ?? "" }`,
        );
        expect(shown.text).toContain("write-protected");
        expect(shown.detail).toContain(where);
        expect(shown.detail).toContain(home);
        expect(await app.executeSync("return !!document.querySelector('[data-title-bar]')")).toBe(false);
      } finally {
        await app.close();
      }
    },
    120_000,
  );
});
