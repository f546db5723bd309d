/**
 * The settings screen in the real program on the encrypted database: every
 * section on screen in light and dark and in two languages, settings written
 * to the database and read back after a restart, the interface scale and its
 * limits, export, delete-all and import through the real file dialogs, the
 * data folder (including a folder that already holds a database), the
 * tab-bar editor's drag under zoom, and About and Licences with the addresses
 * they hand to the system opener.
 */
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { PRIVACY_URL, REFUND_URL, SUPPORT_EMAIL, TERMS_URL } from "../../src/components/legal";
import { answerDialog, typePath, windowsOf } from "../support/gtk-dialogs";
import { loadSeedIntoProgram } from "../support/seed";
import { passWelcome } from "../support/welcome";
import { startProgram, type ProgramSession } from "../support/webdriver";
import { STILL_RECT_SCRIPT, WINDOW_RECT_SCRIPT, type Rect } from "../support/window-rect";

const outDir = fileURLToPath(new URL("../../test-output/desktop/settings/", import.meta.url));
const home = mkdtempSync(path.join(tmpdir(), "morvanith-settings-"));
const configHome = path.join(home, "config");
const dataDir = path.join(home, "com.hestrovale.morvanith", "morvanith");
const opened = path.join(home, "opened.txt");
let app: ProgramSession;
let seededTasks = 0;

type Summary = { ready: boolean; name: string; tasks: number; ledger: number; habits: number };

/** The system opener hands https and mailto addresses to a recorder instead of a browser. */
function installOpenerRecorder() {
  const apps = path.join(home, "applications");
  mkdirSync(apps, { recursive: true });
  mkdirSync(configHome, { recursive: true });
  const script = path.join(home, "record-open.sh");
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${opened}'\n`);
  chmodSync(script, 0o755);
  writeFileSync(
    path.join(apps, "morvanith-test-recorder.desktop"),
    `[Desktop Entry]\nType=Application\nName=Recorder\nExec=${script} %u\nMimeType=x-scheme-handler/https;x-scheme-handler/mailto;\nNoDisplay=true\n`,
  );
  writeFileSync(
    path.join(configHome, "mimeapps.list"),
    "[Default Applications]\nx-scheme-handler/https=morvanith-test-recorder.desktop\nx-scheme-handler/mailto=morvanith-test-recorder.desktop\n",
  );
}

async function start(): Promise<void> {
  app = await startProgram({ xdgDataHome: home, env: { XDG_CONFIG_HOME: configHome } });
  await passWelcome(app);
  await app.waitFor(`return !!window.__MORVANITH_AUTOMATION__ && !document.getElementById("boot")`, [], 30_000);
  await app.waitFor(`return window.__MORVANITH_AUTOMATION__.summary().then((s) => s.ready)`, [], 30_000);
  await app.setWindowRect({ width: 1100, height: 720 });
}

function summary(): Promise<Summary> {
  return app.executeAsync<Summary>(`const done = arguments[0]; window.__MORVANITH_AUTOMATION__.summary().then(done);`, []);
}

async function query<T = unknown[][]>(sql: string): Promise<T> {
  const r = (await app.invoke("db_query", { sql, params: [] })) as { ok: boolean; value: T };
  return r.value;
}

/** Settles animations, then writes the window to a PNG under the test output. */
async function shot(name: string) {
  await app.waitFor(`return document.getAnimations().every((a) => a.playState !== "running")`, [], 3_000).catch(() => undefined);
  await new Promise((r) => setTimeout(r, 150));
  mkdirSync(outDir, { recursive: true });
  writeFileSync(path.join(outDir, `${name}.png`), await app.screenshot());
}

/** The first control whose accessible name or text is `name`, inside `scope` (a selector). */
const FIND = `
  function find(name, scope, field) {
    const root = scope ? document.querySelector(scope) : document;
    if (!root) return null;
    const all = [...root.querySelectorAll(field ? "input" : 'button, [role="button"], [role="menuitem"], [role="tab"], [role="switch"], input, a')];
    const label = (e) => e.getAttribute("aria-label") ?? "";
    // Icons are ligature text: leave them out of what a control says.
    const text = (e) => {
      const copy = e.cloneNode(true);
      copy.querySelectorAll(".morvanith-icon").forEach((i) => i.remove());
      return copy.textContent.trim();
    };
    const row = (e) => ["button", "menuitem"].includes(e.getAttribute("role"));
    return (
      all.find((e) => label(e) === name) ??
      all.find((e) => text(e) === name) ??
      all.find((e) => row(e) && (text(e).startsWith(name) || text(e).endsWith(name))) ??
      null
    );
  }
`;

/**
 * Presses a control with the real pointer, at its middle on screen, once it
 * holds still: a scale step starts the engine's transitions (the sidebar's
 * width among them), and rows re-wrap while they run, so a control measured
 * at once may have moved by the time the pointer lands.
 */
async function press(name: string, scope?: string, field = false) {
  // The control comes when its screen, menu or dialog has drawn: on a busy
  // machine that can take several seconds; only one that never comes fails.
  await app.waitFor(`${FIND} return !!find(arguments[0], arguments[1], arguments[2])`, [name, scope ?? null, field], 30_000);
  const rect = await app.executeAsync<Rect>(
    `${FIND} ${WINDOW_RECT_SCRIPT} ${STILL_RECT_SCRIPT}
     const [name, scope, field, done] = arguments;
     const el = find(name, scope, field);
     el.scrollIntoView({ block: "center" });
     whenStill(el, done);`,
    [name, scope ?? null, field],
  );
  const x = Math.round((rect.left + rect.right) / 2);
  const y = Math.round((rect.top + rect.bottom) / 2);
  await app.performActions([
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", x, y, origin: "viewport" },
        { type: "pointerDown", button: 0 },
        { type: "pointerUp", button: 0 },
      ],
    },
  ]);
}

/** Replaces a field's text by typing, as the user would. */
async function typeInto(label: string, text: string) {
  await press(label, undefined, true);
  const actions: unknown[] = [
    { type: "keyDown", value: "\uE009" },
    { type: "keyDown", value: "a" },
    { type: "keyUp", value: "a" },
    { type: "keyUp", value: "\uE009" },
  ];
  actions.push({ type: "keyDown", value: "\uE003" }, { type: "keyUp", value: "\uE003" });
  for (const ch of text) actions.push({ type: "keyDown", value: ch }, { type: "keyUp", value: ch });
  await app.performActions([{ type: "key", id: "keyboard", actions }]);
}

const notice = (text: string) => app.waitFor(`return [...document.querySelectorAll("[aria-live]")].some((e) => e.textContent.includes(arguments[0]))`, [text], 30_000);

async function openSettings() {
  await app.click('[data-nav-href="/settings"]');
  await app.waitFor(`return location.pathname === "/settings" && !!document.querySelector("[data-settings-screen]")`, [], 10_000);
}

/** Screenshots of the whole settings page, top to bottom. */
async function shootScrolled(prefix: string) {
  await app.executeSync(`document.querySelector("[data-settings-screen]").scrollTop = 0`);
  for (let i = 0; i < 12; i++) {
    await shot(`${prefix}-${i + 1}`);
    const more = await app.executeSync<boolean>(
      `const el = document.querySelector("[data-settings-screen]"); const before = el.scrollTop; el.scrollTop = before + el.clientHeight - 96; return el.scrollTop > before;`,
    );
    if (!more) break;
  }
  await app.executeSync(`document.querySelector("[data-settings-screen]").scrollTop = 0`);
}

const headings = () => app.executeSync<string[]>(`return [...document.querySelectorAll("[data-settings-screen] section > div:first-child")].map((e) => e.textContent.trim())`);

beforeAll(async () => {
  installOpenerRecorder();
  await start();
  await loadSeedIntoProgram(app, dataDir, { name: "Alex" });
  seededTasks = (await summary()).tasks;
}, 120_000);

afterAll(async () => {
  await app?.close();
  rmSync(home, { recursive: true, force: true, maxRetries: 10 });
});

describe("the tab-bar editor", () => {
  it("shows in a narrow window, and a drag by half a row at scale 1.25 lands on the next slot", async () => {
    if (!(await app.url()).endsWith("/settings")) await openSettings();
    // The program's window cannot be made narrower than its minimum size, so
    // the page is told of a narrow window; the layout, the zoom, the pointer
    // and the measurements below are still the engine's own.
    // The native property is deleted before it is redefined: a redefinition
    // alone leaves functions the engine has already compiled hot (the
    // breakpoint hook's resize handler) reading the real width. The native
    // property is kept aside to be put back afterwards: deleted, the page
    // would have no window width at all for the cases that follow.
    await app.executeSync(
      `window.__nativeInnerWidth = Object.getOwnPropertyDescriptor(window, "innerWidth"); delete window.innerWidth; Object.defineProperty(window, "innerWidth", { configurable: true, get: () => 700 }); dispatchEvent(new Event("resize"));`,
    );
    await app.executeAsync(`const done = arguments[0]; window.__MORVANITH_AUTOMATION__.setUiScale(1.25).then(() => requestAnimationFrame(() => done(true)));`, []);
    await app.waitFor(`dispatchEvent(new Event("resize")); return document.querySelector("[data-root]")?.dataset.shell === "mobile"`, [], 10_000);
    await app.waitFor(`return !!document.querySelector("[data-drag-handle]")`, [], 10_000);
    await app.executeSync(`document.querySelector("[data-drag-handle]").scrollIntoView({ block: "center" })`);
    await shot("narrow-dark-tab-bar");
    const geometry = await app.executeSync<{ handle: Rect; pitch: number }>(
      `${WINDOW_RECT_SCRIPT} const h = document.querySelector('[data-drag-handle="0"]'); const row = h.closest('[data-tab-slot]').lastElementChild; return { handle: windowRect(h), pitch: row.offsetHeight + 1 };`,
    );
    const x = Math.round((geometry.handle.left + geometry.handle.right) / 2);
    const y = Math.round((geometry.handle.top + geometry.handle.bottom) / 2);
    // Half a pitch in the page's pixels is 1.25 × that on screen; round up to stay past the half.
    const dy = Math.ceil((geometry.pitch / 2) * 1.25);
    await app.performActions([
      {
        type: "pointer",
        id: "mouse",
        parameters: { pointerType: "mouse" },
        actions: [
          { type: "pointerMove", x, y, origin: "viewport" },
          { type: "pointerDown", button: 0 },
          { type: "pointerMove", x, y: y + 10, origin: "viewport", duration: 50 },
          { type: "pointerMove", x, y: y + dy, origin: "viewport", duration: 100 },
          { type: "pointerUp", button: 0 },
        ],
      },
    ]);
    await app.waitFor(`return JSON.parse(localStorage.getItem("tab-bar") ?? "null")?.tabs?.[0] === "schedule"`, [], 5_000);
    expect(await app.executeSync(`return JSON.parse(localStorage.getItem("tab-bar"))`)).toEqual({ tabs: ["schedule", "tasks", "today", "habits", "progress"], start: "today" });
    await shot("narrow-dark-tab-bar-moved");
    await app.executeSync(`delete window.innerWidth; Object.defineProperty(window, "innerWidth", window.__nativeInnerWidth); dispatchEvent(new Event("resize"));`);
    await app.executeAsync(`const done = arguments[0]; window.__MORVANITH_AUTOMATION__.setUiScale(1).then(() => done(true));`, []);
    await app.waitFor(`dispatchEvent(new Event("resize")); return document.querySelector("[data-root]")?.dataset.shell === "wide"`, [], 10_000);
    expect(await app.executeSync(`return window.innerWidth === document.documentElement.clientWidth`)).toBe(true);
  }, 60_000);
});

describe("the settings screen", () => {
  it("shows its sections in order and applies a theme at once", async () => {
    await openSettings();
    expect(await headings()).toEqual(["Profile", "Sync", "Notifications", "Gamification", "Appearance", "Data", "Google Calendar", "Updates", "Guide", "Legal"]);
    expect(await app.executeSync(`return document.querySelector("[data-version-line]").textContent`)).toMatch(/^morvanith v\d+\.\d+\.\d+ · Beta$/);
    // This build carries no release key: the updates row says so, offers no check, and none was made.
    await app.waitFor(`return document.querySelector("[data-settings-screen]").textContent.includes("Updates are not set up for this build")`, [], 5_000);
    expect(await app.executeSync(`${FIND} return find("Check for updates") === null`)).toBe(true);
    expect(app.stderr.join("")).toContain("[updater] updates are not set up for this build");

    await press("Light");
    await app.waitFor(`return getComputedStyle(document.querySelector("[data-settings-screen]")).backgroundColor === "rgb(245, 245, 247)"`, [], 5_000);
    await shootScrolled("en-light");
    await press("Dark");
    await app.waitFor(`return getComputedStyle(document.querySelector("[data-settings-screen]")).backgroundColor !== "rgb(245, 245, 247)"`, [], 5_000);
    await new Promise((r) => setTimeout(r, 300));
    expect(await query(`SELECT theme FROM settings`)).toEqual([["dark"]]);
    await shootScrolled("en-dark");

    await press("Export JSON");
    await press("Protect with password", "[role=dialog]");
    await typeInto("Protect with password", "short");
    await shot("en-dark-export-dialog");
    await press("Cancel", "[role=dialog]");

    // Another language: the page follows at once.
    await app.executeSync(`${FIND} document.querySelector("[data-settings-screen]").scrollTop = 1e6`);
    await press("Language");
    await shot("en-dark-language-open");
    await press("Русский");
    await app.waitFor(`return document.querySelector("[data-settings-screen] h1")?.textContent === "Настройки"`, [], 5_000);
    expect(await app.executeSync(`return document.querySelector("[data-settings-screen]").textContent.includes("Обновления не настроены для этой сборки")`)).toBe(true);
    await shootScrolled("ru-dark");
    await press("Светлая");
    await shootScrolled("ru-light");
    await app.executeSync(`document.querySelector("[data-settings-screen]").scrollTop = 1e6`);
    await press("Язык");
    await press("English");
    await app.waitFor(`return document.querySelector("[data-settings-screen] h1")?.textContent === "Settings"`, [], 5_000);
  }, 180_000);

  it("keeps game settings in the database across a restart", async () => {
    await press("Penalties");
    await press("Hardcore balance");
    await press("70%");
    await typeInto("Day start", "6");
    await typeInto("Daily load norm", "12");
    await press("Charge");
    await notice("coins");
    await new Promise((r) => setTimeout(r, 500));
    expect(await query(`SELECT penalties_enabled, hardcore_balance, day_start_hour, daily_norm_weight FROM settings`)).toEqual([[1, 1, 6, 12]]);

    await app.close();
    await start();
    await openSettings();
    const state = await app.executeSync<Record<string, unknown>>(`${FIND} return {
      penalties: find("Penalties").getAttribute("aria-checked"),
      hardcore: find("Hardcore balance").getAttribute("aria-checked"),
      payout: find("70%").getAttribute("aria-pressed"),
      dayStart: find("Day start").value,
      norm: find("Daily load norm").value,
    }`);
    expect(state).toEqual({ penalties: "true", hardcore: "true", payout: "true", dayStart: "06:00", norm: "12" });
    await shot("en-light-after-restart");
  }, 120_000);

  it("saves a finished day start as it is typed, a short entry on Enter or on leaving the field", async () => {
    const stored = () => query<number[][]>(`SELECT day_start_hour, daily_norm_weight FROM settings`);
    /** Waits out the write-behind until the database holds `want`. */
    const storedBecomes = async (want: number[]) => {
      let last: number[][] = [];
      for (let i = 0; i < 50; i++) {
        last = await stored();
        if (JSON.stringify(last[0]) === JSON.stringify(want)) return;
        await new Promise((r) => setTimeout(r, 100));
      }
      expect(last[0]).toEqual(want);
    };
    const field = (label: string) => app.executeSync<string>(`${FIND} return find(arguments[0], null, true).value`, [label]);
    const [before] = await stored();
    // A finished time saves as it is typed; a short entry on Enter or on leaving.
    await typeInto("Day start", "05:00");
    await storedBecomes([5, before[1]]);
    await typeInto("Daily load norm", "9");
    await app.performActions([
      {
        type: "key",
        id: "keyboard",
        actions: [
          { type: "keyDown", value: "\uE007" },
          { type: "keyUp", value: "\uE007" },
        ],
      },
    ]);
    await storedBecomes([5, 9]);
    await typeInto("Day start", "7");
    await press("Daily load norm", undefined, true);
    await storedBecomes([7, 9]);
    expect(await field("Day start")).toBe("07:00");

    await typeInto("Day start", String(before[0]));
    await typeInto("Daily load norm", String(before[1]));
    await press("Day start", undefined, true);
    await storedBecomes(before);
  }, 60_000);

  it("scales the interface with + and − and stops at 140 % and 85 %", async () => {
    const scale = () =>
      app.executeSync<{ text: string; zoom: number }>(
        `return { text: document.querySelector("[data-ui-scale]").textContent, zoom: Number(getComputedStyle(document.querySelector("[data-root]")).zoom) }`,
      );
    // Every press counts: the value moves by 5 % until the limit, where a press leaves it.
    const step = async (sign: "+" | "\u2212", times: number) => {
      for (let i = 0; i < times; i++) {
        const shown = Number.parseInt((await scale()).text, 10);
        const next = `${Math.min(140, Math.max(85, shown + (sign === "+" ? 5 : -5)))}%`;
        await press(`Interface scale ${sign}`);
        await app
          .waitFor(`return document.querySelector("[data-ui-scale]").textContent === arguments[0]`, [next], 5_000)
          .catch(async () => expect((await scale()).text, `press ${i + 1} of "${sign}" from ${shown}%`).toBe(next));
      }
    };
    await step("+", 9);
    expect(await scale()).toEqual({ text: "140%", zoom: 1.4 });
    await shot("en-light-scale-140");
    await step("\u2212", 13);
    expect(await scale()).toEqual({ text: "85%", zoom: 0.85 });
    await shot("en-light-scale-85");
    await step("+", 3);
    expect(await scale()).toEqual({ text: "100%", zoom: 1 });
  }, 120_000);

  it("lands a scale step at once: the chrome does not glide to the new size under the pointer", async () => {
    // The sidebar's width every frame from before the press until well after the new scale shows.
    await app.executeSync(
      `const samples = (window.__scaleSamples = []);
       const shown = () => document.querySelector("[data-ui-scale]").textContent;
       const before = shown();
       let changedAt = null;
       (function sample() {
         const now = performance.now();
         if (changedAt === null && shown() !== before) changedAt = now;
         if (changedAt !== null) samples.push(Math.round(document.querySelector("[data-sidebar]").getBoundingClientRect().width * 10) / 10);
         if (changedAt === null || now - changedAt < 450) requestAnimationFrame(sample);
         else window.__scaleSampled = true;
       })();`,
    );
    await press("Interface scale +");
    await app.waitFor(`return window.__scaleSampled === true`, [], 5_000);
    const samples = await app.executeSync<number[]>(`return window.__scaleSamples`);
    expect(new Set(samples).size, `sidebar widths from the new scale on: ${samples.join(", ")}`).toBe(1);
    await press("Interface scale \u2212");
    await app.waitFor(`return document.querySelector("[data-ui-scale]").textContent === "100%"`, [], 5_000);
  });

  it("exports through the save dialog, deletes everything, and imports the file back", async () => {
    const file = path.join(home, "exports", "planner.json");
    mkdirSync(path.dirname(file), { recursive: true });
    await press("Export JSON");
    let before = windowsOf(app.programPid());
    await press("Export", "[role=dialog]");
    await answerDialog(app.programPid(), before, [["key", "ctrl+a"], ...typePath(file), ["sleep", "1"], ["key", "Return"]]);
    await notice("Exported");
    expect(JSON.parse(readFileSync(file, "utf8")).tasks).toHaveLength(seededTasks);

    await press("Reset data");
    await shot("en-light-delete-all");
    await press("Delete", "[role=dialog]");
    await notice("Data reset");
    expect(await summary()).toMatchObject({ name: "Alex", tasks: 0, habits: 0 });
    expect(await query(`SELECT COUNT(*) FROM tasks`)).toEqual([[0]]);

    before = windowsOf(app.programPid());
    await press("Import");
    await answerDialog(app.programPid(), before, [...typePath(file), ["sleep", "1"], ["key", "Return"]]);
    await notice("Imported");
    expect((await summary()).tasks).toBe(seededTasks);
  }, 120_000);

  it("moves the database to a chosen folder, and shows the data of a folder whose database it adopts", async () => {
    if (!(await app.url()).endsWith("/settings")) await openSettings();
    const folder = path.join(home, "Synced");
    mkdirSync(folder);
    let before = windowsOf(app.programPid());
    await press("Choose");
    await answerDialog(app.programPid(), before, [...typePath(`${folder}/`), ["sleep", "2"], ["key", "Return"]]);
    await notice(`Folder: ${folder}`);
    expect(existsSync(path.join(folder, "morvanith.db"))).toBe(true);
    expect(await app.executeSync(`return document.querySelector("[data-data-file]").textContent`)).toBe(path.join(folder, "morvanith.db"));
    await shot("en-light-data-folder");

    // Back to the default folder, empty it, then pick the folder again: the
    // shell takes over the database there, and the screen shows its data.
    await press("Reset");
    await notice("Reset to the default folder");
    await press("Reset data");
    await press("Delete", "[role=dialog]");
    await notice("Data reset");
    expect((await summary()).tasks).toBe(0);
    before = windowsOf(app.programPid());
    await press("Choose");
    await answerDialog(app.programPid(), before, [...typePath(`${folder}/`), ["sleep", "2"], ["key", "Return"]]);
    await notice(`Folder: ${folder}`);
    expect((await summary()).tasks).toBe(seededTasks);
    // Writes land in that database, from the memory that now matches it.
    await typeInto("Name", "Adopted");
    await new Promise((r) => setTimeout(r, 500));
    expect(await query(`SELECT name FROM profile`)).toEqual([["Adopted"]]);
    expect(await query(`SELECT COUNT(*) FROM tasks`)).toEqual([[seededTasks]]);
  }, 120_000);
});

describe("About and Licences", () => {
  it("open from the legal section, and the legal and contact rows hand the opener allowed addresses", async () => {
    if (!(await app.url()).endsWith("/settings")) await openSettings();
    await press("About morvanith");
    await app.waitFor(`return location.pathname === "/about" && !!document.querySelector("[data-about-screen]")`, [], 10_000);
    expect(await app.executeSync(`return document.querySelector("[data-closing-line]").textContent`)).toMatch(new RegExp(`^© ${new Date().getFullYear()} \\S`));
    await shot("about-light");
    await app.executeSync(`document.querySelector("[data-about-screen]").scrollTop = 1e6`);
    await shot("about-light-bottom");
    await app.executeSync(`document.querySelector("[data-about-screen]").scrollTop = 0`);
    for (const row of ["Privacy Policy", "Terms of Service", "Refund Policy", SUPPORT_EMAIL]) await press(row, "[data-about-screen]");
    const wanted = [PRIVACY_URL, TERMS_URL, REFUND_URL, `mailto:${SUPPORT_EMAIL}`];
    const until = Date.now() + 10_000;
    while (Date.now() < until && !(existsSync(opened) && wanted.every((u) => readFileSync(opened, "utf8").includes(u)))) await new Promise((r) => setTimeout(r, 200));
    const got = readFileSync(opened, "utf8").trim().split("\n");
    expect(got).toEqual(wanted);
    expect(app.stderr.join("")).not.toContain("Not allowed to open url");

    await press("Licenses", "[data-about-screen]");
    await app.waitFor(`return location.pathname === "/licenses" && document.querySelectorAll("[data-license-section]").length === 3`, [], 15_000);
    expect(await app.executeSync(`return [...document.querySelectorAll("[data-license-section]")].map((e) => e.getAttribute("data-license-section"))`)).toEqual([
      "fonts",
      "webPackages",
      "desktopPackages",
    ]);
    await shot("licenses-light");
    await app.click("[data-license-row] [role=button]");
    await app.waitFor(`return !!document.querySelector("[data-license-text]")`, [], 5_000);
    await shot("licenses-light-open");
    await app.executeSync(`history.back()`);
    await app.waitFor(`return location.pathname === "/about"`, [], 5_000);

    // The same two screens in dark.
    await app.click('[data-nav-href="/settings"]');
    await app.waitFor(`return !!document.querySelector("[data-settings-screen]")`, [], 10_000);
    await press("Dark");
    await press("About morvanith");
    await app.waitFor(`return !!document.querySelector("[data-about-screen]")`, [], 10_000);
    await shot("about-dark");
    await app.executeSync(`document.querySelector("[data-about-screen]").scrollTop = 1e6`);
    await shot("about-dark-bottom");
    await press("Licenses", "[data-about-screen]");
    await app.waitFor(`return document.querySelectorAll("[data-license-section]").length === 3`, [], 15_000);
    await app.click("[data-license-row] [role=button]");
    await shot("licenses-dark-open");
  }, 120_000);
});
