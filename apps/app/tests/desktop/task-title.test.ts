// The task screen's title in the real program: the field is exactly as tall
// as its text for every kind of title and at every window width, a key press
// writes the field's height only when the text gained or lost a line (writing
// it on every key made the engine lay out and repaint the whole field twice a
// key), what is typed is on disk even when the window closes right after, and
// Enter ends editing.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";

import { closeWindowAndWait } from "../support/close-window";
import { realisticPlanner } from "../support/seed";
import { startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";

const home = mkdtempSync(path.join(tmpdir(), "morvanith-title-"));
const dataDir = path.join(home, "com.hestrovale.morvanith", "morvanith");
let app: ProgramSession;

vi.setConfig({ testTimeout: 180_000, hookTimeout: 120_000 });

const outDir = fileURLToPath(new URL("../../test-output/desktop/task-title/", import.meta.url));

const BACKSPACE = "\uE003";
const ENTER = "\uE007";
const CONTROL = "\uE009";
const END = "\uE010";

// The line height of the title's type style.
const LINE = 34;

const words = "plan the week and write down what matters ";
const TITLES: Record<string, string> = {
  short: "Call the plumber",
  "two lines": "Call the plumber about the kitchen sink, then book the boiler check for Friday morning",
  "one unbroken word": "x".repeat(180),
  "runs of spaces at the breaks": Array.from({ length: 12 }, (_, i) => "word".repeat(i + 1)).join("      "),
  "mixed scripts": "Позвонить сантехнику 🔧 über die Küche — réserver la révision ".repeat(4),
  "line breaks from an import": "first line\nsecond line\n",
  "5000 characters": words.repeat(Math.ceil(5000 / words.length)).slice(0, 5000),
};

beforeAll(async () => {
  app = await startProgram({ xdgDataHome: home, env: { GTK_THEME: "Adwaita" } });
  await app.resizeWindow({ width: 1100, height: 720 });
  await passWelcome(app);
  const base = realisticPlanner();
  const task = (id: string, title: string) => ({ ...base.tasks[0], id, title, parentTaskId: null, syncedAt: null, dirty: false });
  mkdirSync(dataDir, { recursive: true });
  const file = path.join(dataDir, "titles.json");
  // An import refuses titles past the forms' limit, but a database an older
  // build wrote may hold them: the tasks arrive with short titles, which are
  // then replaced in the database itself, and the page reads them afresh.
  const names = Object.keys(TITLES);
  writeFileSync(file, JSON.stringify({ ...base, tasks: [...base.tasks, ...names.map((name, i) => task(`title-${i}`, `title ${i}`))] }));
  const r = await app.executeAsync<string>(
    `const [file, done] = arguments; window.__MORVANITH_AUTOMATION__.importFromPath(file).then((v) => done(v.result), (e) => done(String(e)));`,
    [file],
  );
  expect(r).toBe("ok");
  for (const [i, name] of names.entries()) {
    const written = await app.invoke("db_execute", { sql: "UPDATE tasks SET title = ? WHERE id = ?", params: [TITLES[name], `title-${i}`] });
    expect(written.ok).toBe(true);
  }
  // The old page is marked: until the reload replaces it, it would pass the wait below.
  await app.executeSync("window.__oldPage = true; location.reload(); return 1;");
  await app.waitFor(`return !window.__oldPage && !!window.__MORVANITH_AUTOMATION__ && !!document.querySelector("[data-title-bar]")`, [], 30_000);
});

afterAll(async () => {
  await app?.close();
  rmSync(home, { recursive: true, force: true, maxRetries: 10 });
});

const idOf = (name: string) => `title-${Object.keys(TITLES).indexOf(name)}`;

/** Opens the task's screen from the task list, as a person comes to it, once the list has gone. */
async function open(id: string): Promise<void> {
  const go = (to: string) => app.executeSync(`history.pushState({ idx: 1 }, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate", { state: { idx: 1 } }));`, [to]);
  await go("/tasks");
  await app.waitFor(`return !document.querySelector('[data-screen="task-detail"]')`, [], 10_000);
  await go(`/tasks/${id}`);
  await app.waitFor(`return document.querySelectorAll('[data-screen="task-detail"]').length === 1 && !!document.querySelector("[data-title-field]")`, [], 10_000);
}

/**
 * The field's height beside the height its text needs, measured the plain
 * way (height auto, then the scroll height), once the screen holds still.
 * After a change of width the layout takes more than one frame to settle
 * (the field first follows the window, then the screen's width tier, read
 * on the resize event, lays it out again), and the field takes its copy's
 * height in the frame's resize observations, which come after the frame's
 * animation callbacks: a look taken inside such a callback can find the
 * copy re-wrapped and the field not yet following. So each look is taken
 * in a task after a whole frame, and it counts once the sizes were the
 * same in three frames in a row with no animation running.
 */
async function heights(): Promise<{ shown: number; needed: number }> {
  return app.executeAsync(
    `const done = arguments[0];
     const moving = () =>
       document.getAnimations().some((a) => a.playState === "running" && a.effect?.getComputedTiming().endTime !== Infinity);
     let last = "";
     let same = 0;
     const afterFrame = () => requestAnimationFrame(() => setTimeout(look, 0));
     const look = () => {
       const f = document.querySelector("[data-title-field]");
       const copy = document.querySelector("[data-title-size]");
       const sizes = [innerWidth, f.clientWidth, copy.offsetHeight, f.offsetHeight].join();
       same = sizes === last ? same + 1 : 0;
       last = sizes;
       if (same < 2 || moving()) return afterFrame();
       const shown = f.offsetHeight;
       const kept = f.style.height;
       f.style.height = "auto";
       const needed = f.scrollHeight;
       f.style.height = kept;
       done({ shown, needed });
     };
     afterFrame();`,
  );
}

/**
 * Sizes the window and waits until the page has the width the window took
 * (never less than the window's least width, 1100 px): the view learns its
 * new size from the window a moment after the driver answers.
 */

async function storedTitle(id: string): Promise<string> {
  const reply = await app.invoke("db_query", { sql: "SELECT title FROM tasks WHERE id = ?", params: [id] });
  if (!reply.ok) throw new Error(`query failed: ${JSON.stringify(reply.error)}`);
  return (reply.value as [string][])[0][0];
}

const keys = (values: string[]) =>
  app.performActions([
    {
      type: "key",
      id: "keyboard",
      actions: values.flatMap((value) => [
        { type: "keyDown", value },
        { type: "keyUp", value },
      ]),
    },
  ]);

/** Clicks into the field as a person does and puts the caret at the end of the text. */
async function typeAtEnd(): Promise<void> {
  await app.click("[data-title-field]");
  await app.performActions([
    {
      type: "key",
      id: "keyboard",
      actions: [
        { type: "keyDown", value: CONTROL },
        { type: "keyDown", value: END },
        { type: "keyUp", value: END },
        { type: "keyUp", value: CONTROL },
      ],
    },
  ]);
}

/** Counts from now on how often the field's height is written. */
const countHeightWrites = () =>
  app.executeSync(
    `const f = document.querySelector("[data-title-field]");
     window.__heightWrites = 0;
     window.__heightWatch?.disconnect();
     window.__heightWatch = new MutationObserver((records) => (window.__heightWrites += records.length));
     window.__heightWatch.observe(f, { attributes: true, attributeFilter: ["style"] });`,
  );
const heightWrites = () => app.executeSync<number>(`window.__heightWatch.disconnect(); return window.__heightWrites`);

describe("the title field's height", () => {
  it.each(Object.keys(TITLES))("fits a title with %s at 1100 and 1400 px", async (name) => {
    for (const width of [1100, 1400]) {
      await app.resizeWindow({ width, height: 720 });
      await open(idOf(name));
      expect(await app.executeSync(`return document.querySelector("[data-title-field]").value`)).toBe(TITLES[name]);
      const h = await heights();
      expect(h.shown).toBe(h.needed);
      // The screen fades in as it opens; the picture is of the screen at rest.
      await app.waitFor(`return document.getAnimations().every((a) => a.playState !== "running")`, [], 5_000);
      mkdirSync(outDir, { recursive: true });
      writeFileSync(path.join(outDir, `${name.replaceAll(" ", "-")}-${width}x720.png`), await app.screenshot());
    }
    await app.resizeWindow({ width: 1100, height: 720 });
  });

  it("follows the window's width while the screen is open", async () => {
    await app.resizeWindow({ width: 1400, height: 720 });
    await open(idOf("mixed scripts"));
    const wide = await heights();
    await app.resizeWindow({ width: 1100, height: 720 });
    const narrow = await heights();
    await app.resizeWindow({ width: 1400, height: 720 });
    const back = await heights();
    await app.resizeWindow({ width: 1100, height: 720 });
    expect(narrow.shown).toBeGreaterThan(wide.shown);
    expect([wide.shown, narrow.shown, back.shown]).toEqual([wide.needed, narrow.needed, wide.shown]);
  });
});

describe("typing in the title", () => {
  // The field takes no more than its limit: a longer title (from an import)
  // can only lose characters, a shorter one gains them.
  it.each([
    { name: "5000 characters", typed: Array(10).fill(BACKSPACE), result: (t: string) => t.slice(0, -10) },
    { name: "two lines", typed: [..." and the gutter behind the shed too"], result: (t: string) => t + " and the gutter behind the shed too" },
  ])("with $name writes the field's height only when a line comes or goes, and stores every key", async ({ name, typed, result }) => {
    const id = idOf(name);
    await open(id);
    const before = await heights();
    await typeAtEnd();
    await countHeightWrites();
    await keys(typed);
    const expected = result(TITLES[name]);
    await app.waitFor(`return document.querySelector("[data-title-field]").value === arguments[0]`, [expected], 10_000);
    const writes = await heightWrites();
    const after = await heights();
    expect(after.shown).toBe(after.needed);
    const lines = Math.abs(after.needed - before.needed) / LINE;
    expect(writes).toBeLessThanOrEqual(lines);
    expect(writes).toBeGreaterThanOrEqual(Math.min(lines, 1));
    await app.waitFor(`return document.querySelector("[data-trail-current]")?.textContent === arguments[0]`, [expected], 10_000);
    await expect.poll(() => storedTitle(id), { timeout: 10_000 }).toBe(expected);
  });
});

describe("editing the title", () => {
  it("Enter ends editing without a line break", async () => {
    const id = idOf("short");
    await open(id);
    await typeAtEnd();
    await keys([..." today", ENTER]);
    expect(await app.executeSync(`return document.activeElement === document.querySelector("[data-title-field]")`)).toBe(false);
    await expect.poll(() => storedTitle(id), { timeout: 10_000 }).toBe("Call the plumber today");
  });

  it("what was typed right before the window closed is there at the next start", async () => {
    const id = idOf("short");
    await open(id);
    await typeAtEnd();
    await keys([..." and the gutter"]);
    const pid = app.programPid();
    expect(await closeWindowAndWait(pid)).toBe(true);
    await app.close();

    app = await startProgram({ xdgDataHome: home, env: { GTK_THEME: "Adwaita" } });
    await app.waitFor(`return !!document.querySelector("[data-title-bar]")`, [], 30_000);
    expect(await storedTitle(id)).toBe("Call the plumber today and the gutter");
  });
});
