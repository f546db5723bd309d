// The real program keeps what the user did: changes made just before the
// window is closed are all there at the next start, and a database the
// program cannot write is said so at start instead of showing a planner that
// would lose every change.
import { chmodSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterAll, describe, expect, it } from "vitest";

import { closeWindowAndWait } from "../support/close-window";
import { programPath, startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";
import { WINDOW_RECT_SCRIPT } from "../support/window-rect";

const ENTER = "\uE007";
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
    await app.executeSync(
      `history.pushState({ idx: (history.state?.idx ?? 0) + 1 }, "", "/today"); dispatchEvent(new PopStateEvent("popstate", { state: history.state }));`,
    );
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
  ])("in $name shows the error screen that says so and where", async ({ protect, where }) => {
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
  }, 120_000);
});
