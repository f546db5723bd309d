// Forms and fields as a person meets them in the real program: a creation
// form opens with the cursor in its first field, Escape asks before it drops
// what was typed (and simply closes an empty form), the settings fields
// never store a value they call invalid nor show one value and store another, and a long title
// leaves the title bar's search button whole.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";

import { startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";

const home = mkdtempSync(path.join(tmpdir(), "morvanith-forms-"));
const ESCAPE = "\uE00C";
const TAB = "\uE004";
let app: ProgramSession;

vi.setConfig({ testTimeout: 180_000, hookTimeout: 120_000 });

beforeAll(async () => {
  app = await startProgram({ xdgDataHome: home, env: { GTK_THEME: "Adwaita" } });
  await app.setWindowRect({ width: 1100, height: 720 });
  await passWelcome(app);
  await app.waitFor(`return !!window.__MORVANITH_AUTOMATION__`, [], 30_000);
});

afterAll(async () => {
  await app?.close();
  rmSync(home, { recursive: true, force: true, maxRetries: 10 });
});

async function go(to: string): Promise<void> {
  await app.executeSync(`history.pushState({ idx: 1 }, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate", { state: { idx: 1 } }));`, [to]);
  await app.waitFor(`return location.pathname === arguments[0]`, [to], 10_000);
  await new Promise((r) => setTimeout(r, 500));
}

const keys = (...values: string[]) =>
  app.performActions([
    {
      type: "key",
      id: "keyboard",
      actions: values.flatMap((value) =>
        [...value].flatMap((v) => [
          { type: "keyDown", value: v },
          { type: "keyUp", value: v },
        ]),
      ),
    },
  ]);

const focused = () =>
  app.executeSync<string>(`const a = document.activeElement; return a ? a.tagName + "|" + (a.getAttribute("data-field") ?? a.getAttribute("data-goal-title") ?? "") : ""`);
const asking = () => app.executeSync<boolean>(`return !!document.querySelector("[data-discard], [data-discard-dialog]")`);
const formOpen = () => app.executeSync<boolean>(`return !!document.querySelector("[data-overlay-route]")`);

async function settings(): Promise<{ dayStartHour: number; dailyNormWeight: number }> {
  const text = await app.executeAsync<string>(`const done = arguments[0]; window.__MORVANITH_AUTOMATION__.exportText().then(done, (e) => done(String(e)));`);
  const doc = JSON.parse(text) as { settings: unknown };
  const s = Array.isArray(doc.settings) ? doc.settings[0] : doc.settings;
  return s as { dayStartHour: number; dailyNormWeight: number };
}

describe("creation forms", () => {
  it.each([
    ["/tasks", "INPUT|title"],
    ["/habits", "INPUT|name"],
    ["/rewards", "INPUT|name"],
    ["/goals", "INPUT|"],
  ])("%s/new opens on its first field, Escape asks before dropping typed text and closes an empty form", async (list, field) => {
    await go(list);
    await go(`${list}/new`);
    await app.waitFor(`return !!document.querySelector("[data-overlay-route] input")`, [], 10_000);
    expect(await focused()).toBe(field);
    // One footer layout for every form: Cancel at the left edge, save at the right.
    expect(
      await app.executeSync(
        `const f = document.querySelectorAll("[data-overlay-route] [data-form-footer]"); if (f.length !== 1) return f.length;
         const [c, s] = f[0].querySelectorAll("button"); const r = f[0].getBoundingClientRect();
         return Math.round(c.getBoundingClientRect().left - r.left) + " " + Math.round(r.right - s.getBoundingClientRect().right);`,
      ),
    ).toBe("0 0");

    // Empty: Escape closes, back to the list.
    await keys(ESCAPE);
    await app.waitFor(`return !document.querySelector("[data-overlay-route]")`, [], 10_000);
    expect(await app.executeSync(`return location.pathname`)).toBe(list);

    // Typed into: Escape asks, and the form and its text stay.
    await go(`${list}/new`);
    await app.waitFor(`return document.activeElement?.tagName === "INPUT"`, [], 10_000);
    await keys("Buy milk");
    await keys(ESCAPE);
    await app.waitFor(`return !!document.querySelector("[data-discard], [data-discard-dialog]")`, [], 10_000);
    expect(await asking()).toBe(true);
    expect(await formOpen()).toBe(true);
    expect(await app.executeSync(`return [...document.querySelectorAll("[data-overlay-route] input")].some((i) => i.value === "Buy milk")`)).toBe(true);
    // A second Escape answers the question (keep editing), not the form.
    await keys(ESCAPE);
    await app.waitFor(`return !document.querySelector("[data-discard], [data-discard-dialog]")`, [], 10_000);
    expect(await formOpen()).toBe(true);
    await app.click("[data-overlay-route] [data-form-close], [data-overlay-route] button[aria-label='Cancel'], [data-goal-cancel]");
    await app.waitFor(`return !!document.querySelector("[data-discard], [data-discard-dialog]")`, [], 10_000);
    await app.click("[data-discard-confirm], button[data-discard], [data-goal-discard]");
    await app.waitFor(`return !document.querySelector("[data-overlay-route]")`, [], 10_000);
  });
});

describe("keyboard through a form", () => {
  it("every control Tab reaches in the task form stands wholly in view, none half under the footer", async () => {
    await go("/tasks");
    await go("/tasks/new");
    await app.waitFor(`return document.activeElement?.tagName === "INPUT"`, [], 10_000);
    const cut: string[] = [];
    for (let i = 0; i < 30; i++) {
      await keys(TAB);
      // Scrolling to a control may glide: judge where it comes to rest.
      await new Promise((r) => setTimeout(r, 250));
      const out = await app.executeSync<string | null>(
        `const el = document.activeElement; const body = el?.closest("[data-form-body]");
         if (!body) return null;
         const r = el.getBoundingClientRect(), b = body.getBoundingClientRect();
         return r.top >= b.top - 1 && r.bottom <= b.bottom + 1 ? null : (el.getAttribute("aria-label") || el.textContent.trim().slice(0, 30)) + " " + Math.round(r.top) + "-" + Math.round(r.bottom) + " in " + Math.round(b.top) + "-" + Math.round(b.bottom);`,
      );
      if (out) cut.push(out);
    }
    expect(cut).toEqual([]);
    await keys(ESCAPE);
  });
});

describe("settings fields that save while typing", () => {
  it.each([
    ["Day start", "25:99", "dayStartHour", 4, "04:00", "Not a valid hour"],
    ["Daily load norm", "abc", "dailyNormWeight", null, null, "Enter a whole number above 0"],
    ["Daily load norm", "1e3", "dailyNormWeight", null, null, "Enter a whole number above 0"],
  ] as const)("%s: %j says so, stores nothing of it, and the field shows what is stored on leaving it", async (label, typed, key, _hour, _shown, message) => {
    await go("/settings");
    const before = (await settings())[key];
    const field = `input[aria-label="${label}"]`;
    await app.click(field);
    await app.executeSync(`document.querySelector(arguments[0]).select()`, [field]);
    await keys("\uE003", typed);
    // "25:99" once stored 02:00 from its first key and "1e3" a norm of 1: no prefix of a refused entry may land.
    expect((await settings())[key]).toBe(before);
    expect(await app.executeSync(`return document.querySelector(arguments[0]).getAttribute("aria-invalid")`, [field])).toBe("true");
    expect(await app.executeSync(`return document.getElementById(document.querySelector(arguments[0]).getAttribute("aria-describedby"))?.textContent`, [field])).toBe(message);
    await keys(TAB);
    expect((await settings())[key]).toBe(before);
    const shown = await app.executeSync<string>(`return document.querySelector(arguments[0]).value`, [field]);
    expect(shown).toBe(key === "dayStartHour" ? `${String(before).padStart(2, "0")}:00` : String(before));
    expect(await app.executeSync(`return document.querySelector(arguments[0]).getAttribute("aria-invalid")`, [field])).toBeNull();
    expect(typeof before).toBe("number");
  });
});

describe("title bar", () => {
  it("a long title ends in an ellipsis and the search button keeps its width", async () => {
    const title = "A very long task title that goes on and on about everything the week still holds and more";
    await go("/tasks/new");
    await app.clickWhenShown('[data-field="title"]');
    await keys(title);
    await app.clickFound(`return document.querySelector("[data-create]")`);
    await app.waitFor(`return !document.querySelector("[data-overlay-route]")`, [], 10_000);
    await go("/tasks");
    await app.clickWhenShown(`[data-task-card] [role=link]`);
    await app.waitFor(`return location.pathname.startsWith("/tasks/task") || /^\\/tasks\\/[^/]+$/.test(location.pathname)`, [], 10_000);
    await app.waitFor(`return document.querySelector("[data-trail-current]")?.textContent === arguments[0]`, [title], 10_000);
    const m = await app.executeSync<{ search: number; cut: boolean }>(
      `const s = [...document.querySelectorAll("[data-title-bar] button")].find((b) => (b.getAttribute("aria-label") ?? "").startsWith("Search"));
       const t = document.querySelector("[data-trail-current]");
       return { search: s.getBoundingClientRect().width, cut: t.scrollWidth > t.clientWidth };`,
    );
    expect(m).toEqual({ search: 240, cut: true });
  });
});

describe("screen titles", () => {
  it("the agent's title stands where the other screens' titles do", async () => {
    const titleAt = async (to: string) => {
      await go(to);
      await app.waitFor(`return !!document.querySelector("[data-page-header] h1")`, [], 10_000);
      return app.executeSync<[number, number]>(`const r = document.querySelector("[data-page-header] h1").getBoundingClientRect(); return [Math.round(r.left), Math.round(r.top)]`);
    };
    const tasks = await titleAt("/tasks");
    expect(await titleAt("/agent")).toEqual(tasks);
    expect(await titleAt("/habits")).toEqual(tasks);
  });
});

describe("screenshots", () => {
  it("the task and goal forms and a day start the field refuses, light and dark", async () => {
    const outDir = fileURLToPath(new URL("../../test-output/desktop/forms/", import.meta.url));
    mkdirSync(outDir, { recursive: true });
    const shot = async (name: string) => {
      await new Promise((r) => setTimeout(r, 600));
      writeFileSync(path.join(outDir, `${name}.png`), await app.screenshot());
    };
    for (const theme of ["light", "dark"]) {
      await app.executeAsync(`const [t, done] = arguments; window.__MORVANITH_AUTOMATION__.setTheme(t).then(() => done(true));`, [theme]);
      await go("/tasks");
      await go("/tasks/new");
      await shot(`task-form-${theme}`);
      await keys(ESCAPE);
      await go("/goals");
      await go("/goals/new");
      await shot(`goal-form-${theme}`);
      await keys(ESCAPE);
      await go("/settings");
      const field = 'input[aria-label="Day start"]';
      await app.click(field);
      await app.executeSync(`document.querySelector(arguments[0]).select(); document.querySelector(arguments[0]).scrollIntoView({ block: "center" })`, [field]);
      await keys("\uE003", "abc");
      await shot(`day-start-refused-${theme}`);
      await keys(TAB);
    }
    await app.executeAsync(`const [t, done] = arguments; window.__MORVANITH_AUTOMATION__.setTheme(t).then(() => done(true));`, ["light"]);
  });
});
