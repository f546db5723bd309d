// Shortcuts and the command palette in the real program, with real key
// events through WebKitWebDriver. Screenshots go to test-output/desktop.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { loadSeedIntoProgram } from "../support/seed";
import { startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";
import { WINDOW_RECT_SCRIPT, type Rect } from "../support/window-rect";

const outDir = fileURLToPath(new URL("../../test-output/desktop/", import.meta.url));
const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-keys-"));
let app: ProgramSession;

const CTRL = "\uE009";
const ENTER = "\uE007";
const ESC = "\uE00C";

/** Presses keys: plain strings type each character; a chord holds its modifiers. */
async function keys(...presses: (string | [string, string])[]) {
  const actions: unknown[] = [];
  for (const p of presses) {
    if (typeof p === "string") {
      for (const ch of p) actions.push({ type: "keyDown", value: ch }, { type: "keyUp", value: ch });
    } else {
      const [mod, key] = p;
      actions.push({ type: "keyDown", value: mod }, { type: "keyDown", value: key }, { type: "keyUp", value: key }, { type: "keyUp", value: mod });
    }
  }
  await app.performActions([{ type: "key", id: "keyboard", actions }]);
}

async function shot(name: string) {
  // Let opening animations settle, so the picture shows what a user sees once the layer is up.
  await app
    .waitFor(
      `return document.getAnimations().every((a) => a.playState !== "running") && [...document.querySelectorAll("[data-shortcuts-sheet], [data-palette]")].every((el) => { for (let e = el; e; e = e.parentElement) if (getComputedStyle(e).opacity !== "1") return false; return true; })`,
      [],
      3_000,
    )
    .catch(() => undefined);
  mkdirSync(outDir, { recursive: true });
  writeFileSync(path.join(outDir, `${name}.png`), await app.screenshot());
}

const setTheme = (theme: string) => app.executeAsync(`const [t, done] = arguments; window.__MORVANITH_AUTOMATION__.setTheme(t).then(() => done(true));`, [theme]);

/** The layer in light, then in dark, then light again for what follows. */
async function shots(name: string) {
  await shot(name);
  await setTheme("dark");
  await shot(`${name}-dark`);
  await setTheme("light");
}

const pathname = () => app.executeSync<string>(`return location.pathname`);

beforeAll(async () => {
  app = await startProgram({ xdgDataHome: dataHome });
  await passWelcome(app);
  await loadSeedIntoProgram(app, path.join(dataHome, "com.hestrovale.morvanith", "morvanith"));
  await app.waitFor(`return window.__MORVANITH_AUTOMATION__.summary().then((s) => s.tasks > 0)`, [], 10_000);
  // Keys go to the page, not to a field.
  await app.executeSync(`document.activeElement?.blur?.()`);
});

afterAll(async () => {
  await app?.close();
  rmSync(dataHome, { recursive: true, force: true, maxRetries: 10 });
});

describe("shortcuts", () => {
  it("Ctrl+K finds a seeded task by a word inside its title", async () => {
    await keys([CTRL, "k"]);
    await app.waitFor(`return document.activeElement?.hasAttribute("data-palette-input")`, [], 5_000);
    await keys("shoes");
    await app.waitFor(`return [...document.querySelectorAll('[data-palette-row^="t-"]')].some((r) => r.textContent.includes("Buy new running shoes"))`, [], 5_000);
    await shots("palette-seeded");
    await keys(ESC);
    await app.waitFor(`return !document.querySelector("[data-palette]")`, [], 5_000);
  });

  it("Ctrl+K opens the palette, Ctrl+Enter creates a task, a new search finds it", async () => {
    // The shortcut host is a chunk of its own that loads just after the frame: a first press may come before it.
    for (let i = 0; ; i++) {
      await keys([CTRL, "k"]);
      if (
        await app.waitFor(`return document.activeElement?.hasAttribute("data-palette-input")`, [], 2_000).then(
          () => true,
          () => i >= 4,
        )
      )
        break;
    }
    await app.waitFor(`return document.activeElement?.hasAttribute("data-palette-input")`, [], 5_000);
    await keys("Buy oat milk");
    await app.waitFor(`return !!document.querySelector('[data-palette-row="a-create"]')`, [], 5_000);
    await shot("palette-create");
    await keys([CTRL, ENTER]);
    await app.waitFor(`return !document.querySelector("[data-palette]")`, [], 5_000);
    await keys([CTRL, "k"]);
    await app.waitFor(`return document.activeElement?.hasAttribute("data-palette-input")`, [], 5_000);
    await keys("oat");
    await app.waitFor(`return [...document.querySelectorAll('[data-palette-row^="t-"]')].some((r) => r.textContent.includes("Buy oat milk"))`, [], 5_000);
    await shot("palette-search");
    await keys(ESC);
    await app.waitFor(`return !document.querySelector("[data-palette]")`, [], 5_000);
  });

  it("g s then g t go to Stats and back to Today", async () => {
    await keys("gs");
    await app.waitFor(`return location.pathname === "/stats"`, [], 5_000);
    // The statistics screen is drawn and its entry has finished before the next sequence starts.
    await app.waitFor(`return !!document.querySelector("[data-progress-page=stats]") && document.getAnimations().every((a) => a.playState !== "running")`, [], 10_000);
    await keys("gt");
    await app.waitFor(`return location.pathname === "/today"`, [], 5_000);
  });

  it("Ctrl+/ opens the help sheet; over it Ctrl+K opens the palette alone, and Escape closes one layer at a time", async () => {
    await keys([CTRL, "/"]);
    await app.waitFor(`return !!document.querySelector("[data-shortcuts-sheet]")`, [], 5_000);
    await shots("help-sheet");
    // Ctrl+K switches: the palette opens and the help closes.
    await keys([CTRL, "k"]);
    await app.waitFor(`return !!document.querySelector("[data-palette]") && !document.querySelector("[data-shortcuts-sheet]")`, [], 5_000);
    await keys(ESC);
    await app.waitFor(`return !document.querySelector("[data-palette]")`, [], 5_000);
    expect(await pathname()).toBe("/today");
  });

  it("Ctrl+= steps the zoom up to its limit and the palette keeps the window's size", async () => {
    // Twelve steps of 0.05 from 1 would pass 1.4; the zoom stays there.
    for (let i = 0; i < 12; i++) await keys([CTRL, "="]);
    await app.waitFor(`return getComputedStyle(document.querySelector("[data-root]")).zoom === "1.4"`, [], 5_000);
    await keys([CTRL, "="]);
    await new Promise((r) => setTimeout(r, 300));
    expect(await app.executeSync(`return getComputedStyle(document.querySelector("[data-root]")).zoom`)).toBe("1.4");
    await keys([CTRL, "k"]);
    await app.waitFor(`return !!document.querySelector("[data-palette]")`, [], 5_000);
    const got = await app.executeSync<{ scrim: Rect; card: Rect; w: number; h: number }>(
      `${WINDOW_RECT_SCRIPT} return { scrim: windowRect(document.querySelector("[data-palette-scrim]")), card: windowRect(document.querySelector("[data-palette]")), w: innerWidth, h: innerHeight };`,
    );
    expect(Math.abs(got.scrim.right - got.w)).toBeLessThan(1.5);
    expect(Math.abs(got.scrim.bottom - got.h)).toBeLessThan(1.5);
    // The card is 640 layout pixels wide at most, 1.4 times that on screen.
    expect(got.card.right - got.card.left).toBeCloseTo(Math.min(640 * 1.4, got.w - 32 * 1.4), 0);
    await shot("palette-zoom-1.4");
    await keys(ESC);
    await keys([CTRL, "0"]);
    await app.waitFor(`return getComputedStyle(document.querySelector("[data-root]")).zoom === "1"`, [], 5_000);
  });
});
