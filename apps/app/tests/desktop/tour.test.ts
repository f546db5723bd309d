// The guided tour's overlay in the real program, from a fresh database by
// real clicks: welcome, the tour's offer with one section chosen, steps whose
// controls never appear giving way, the finish bubble, a pause by leaving the
// tour's way, the resume pill across a reload, and the stored run cleared at
// the end. Screenshots go to test-output/desktop.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { startProgram, type ProgramSession } from "../support/webdriver";
import { WINDOW_RECT_SCRIPT, type Rect } from "../support/window-rect";

const outDir = fileURLToPath(new URL("../../test-output/desktop/", import.meta.url));
const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-tour-"));
let app: ProgramSession;

type Box = { x: number; y: number; width: number; height: number };

async function clickAt(r: Box) {
  const x = Math.round(r.x + r.width / 2);
  const y = Math.round(r.y + r.height / 2);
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

async function click(selector: string) {
  await clickAt(await app.waitFor<Box>(`const el = document.querySelector(arguments[0]); return el && el.getBoundingClientRect().toJSON()`, [selector], 10_000));
}

async function shot(name: string) {
  await app.executeAsync(`const done = arguments[0]; setTimeout(() => requestAnimationFrame(() => done(true)), 600)`);
  mkdirSync(outDir, { recursive: true });
  writeFileSync(path.join(outDir, `${name}.png`), await app.screenshot());
}

const setTheme = (theme: string) => app.executeAsync(`const [t, done] = arguments; window.__MORVANITH_AUTOMATION__.setTheme(t).then(() => done(true));`, [theme]);
const storedRun = () => app.executeSync<unknown>(`return JSON.parse(localStorage.getItem("morvanith-tour") ?? "null")`);

beforeAll(async () => {
  app = await startProgram({ xdgDataHome: dataHome });
  await app.setWindowRect({ width: 1100, height: 720 });
  await app.waitFor(`return !!document.querySelector("[data-welcome]") && !document.getElementById("boot")`, [], 30_000);
});

afterAll(async () => {
  await app?.close();
  rmSync(dataHome, { recursive: true, force: true, maxRetries: 10 });
});

describe("the guided tour", () => {
  it("is offered when the welcome closes and starts with the chosen section", async () => {
    await click('[data-welcome-locale="en"]');
    await click("[data-welcome-close]");
    await app.waitFor(`return !!document.querySelector("[data-tour-start-start]")`, [], 10_000);
    // Every section but Today off, each by its own switch, once the dialog has stopped moving.
    await app.waitFor(`return document.getAnimations().every((a) => a.playState !== "running")`, [], 10_000);
    const switches = await app.executeSync<Box[]>(
      `return [...document.querySelectorAll('[data-dialog-card] [role="switch"]')].filter((s) => s.getAttribute("aria-label") !== "Today").map((s) => s.getBoundingClientRect().toJSON())`,
    );
    expect(switches.length).toBeGreaterThan(3);
    for (const r of switches) await clickAt(r);
    expect(
      await app.executeSync(`return [...document.querySelectorAll('[data-dialog-card] [role="switch"][aria-checked="true"]')].map((s) => s.getAttribute("aria-label"))`),
    ).toEqual(["Today"]);
    await click("[data-tour-start-start]");
    await app.waitFor(`return JSON.parse(localStorage.getItem("morvanith-tour") ?? "null")?.status === "running"`, [], 5_000);
    expect(await storedRun()).toMatchObject({ sections: ["today", "finish"] });
  });

  it("frames the step's control with a bubble, skips step by step and ends on the centred finish bubble", async () => {
    await app.waitFor(`return !!document.querySelector("[data-coach-bubble]")`, [], 30_000);
    await shot("tour-bubble-today");
    // The pointer pauses as Escape does (More options, Pause tour), and the pill takes it up again.
    await click('[data-coach-bubble] button[aria-label="More options"]');
    await click("[data-coach-pause]");
    await app.waitFor(`return !!document.querySelector("[data-coach-continue]") && !document.querySelector("[data-coach-bubble]")`, [], 10_000);
    expect(await storedRun()).toMatchObject({ status: "paused" });
    await click("[data-coach-continue]");
    await app.waitFor(`return !!document.querySelector("[data-coach-bubble]")`, [], 10_000);
    // Skip step by step (a step whose control never appears gives way by itself).
    for (let i = 0; i < 10; i++) {
      const at = await app.waitFor<string>(`return document.querySelector("[data-coach-bubble]")?.getAttribute("data-coach-bubble")`, [], 15_000);
      if (at === "finish.done") break;
      await click("[data-coach-skip-step]");
      await app.waitFor(`return document.querySelector("[data-coach-bubble]")?.getAttribute("data-coach-bubble") !== arguments[0]`, [at], 15_000);
    }
    await app.waitFor(`return !!document.querySelector('[data-coach-bubble="finish.done"]')`, [], 30_000);
    expect(await app.executeSync(`return location.pathname`)).toBe("/today");
    expect(await app.executeSync(`return document.querySelector("[data-coach-title]").textContent`)).toBeTruthy();
    expect(await app.executeSync(`return [...document.querySelectorAll("[data-coach-bubble] button")].map((b) => b.textContent)`)).toEqual(["Finish"]);
    await shot("tour-finish-light");
    await setTheme("dark");
    await shot("tour-finish-dark");
    await setTheme("light");
  });

  it("pauses when the user leaves, offers to continue after a reload, and returns to the step's screen", async () => {
    // The dim pane catches every click; the page behind answers only to the keyboard's go command.
    await app.performActions([
      {
        type: "key",
        id: "keyboard",
        actions: [
          { type: "keyDown", value: "g" },
          { type: "keyUp", value: "g" },
          { type: "keyDown", value: "s" },
          { type: "keyUp", value: "s" },
        ],
      },
    ]);
    await app.waitFor(`return location.pathname === "/stats" && !!document.querySelector("[data-coach-resume]")`, [], 10_000);
    expect(await storedRun()).toMatchObject({ status: "paused" });
    await shot("tour-paused");
    await app.executeSync(`location.reload()`);
    await app.waitFor(`return !!document.querySelector("[data-coach-continue]") && !document.getElementById("boot")`, [], 30_000);
    await click("[data-coach-continue]");
    await app.waitFor(`return location.pathname === "/today" && !!document.querySelector('[data-coach-bubble="finish.done"]')`, [], 10_000);
  });

  it("Finish ends the tour and clears the stored run", async () => {
    await click("[data-coach-next]");
    await app.waitFor(`return !document.querySelector("[data-coach-layer]")`, [], 5_000);
    expect(await storedRun()).toBeNull();
    expect(await app.executeSync(`return localStorage.getItem("morvanith-tour")`)).toBe("null");
  });

  it("starts again from the guide's Show me at the section it explains", async () => {
    await app.click('[data-nav-href="/settings"]');
    await app.waitFor(`return !!document.querySelector("[data-settings-screen]")`, [], 10_000);
    await app.clickFound(
      `const r = [...document.querySelectorAll("[data-settings-screen] *")].find((e) => e.textContent === "How this works" && e.closest("[role=button], button")); return r ? r.closest("[role=button], button") : null;`,
    );
    await app.waitFor(`return location.pathname === "/guide" && !!document.querySelector("[data-guide-showcase]")`, [], 10_000);
    await app.waitFor(`return document.title.startsWith("Guide · ")`, [], 5_000);
    await shot("guide-light");
    await app.executeSync(`document.querySelector('[data-guide-section="repeats"]').scrollIntoView({ block: "center" })`);
    await shot("guide-table-light");
    await setTheme("dark");
    await shot("guide-table-dark");
    await setTheme("light");
    await click('[data-show-me="repeats"]');
    await app.waitFor(
      `return location.pathname.startsWith("/habits") && (document.querySelector("[data-coach-bubble]")?.getAttribute("data-coach-bubble") ?? "").startsWith("habits.")`,
      [],
      15_000,
    );
    expect(await storedRun()).toMatchObject({ status: "running" });
    await shot("guide-show-me-habits");
    // Under the interface scale the ring still frames the control: the point
    // at the ring's centre is the control itself, and the edges agree.
    await app.executeAsync(`const done = arguments[0]; window.__MORVANITH_AUTOMATION__.setUiScale(1.25).then(() => done(true));`, []);
    const framed = async () =>
      app.executeSync<{ hit: string; ring: Rect; button: Rect }>(
        `${WINDOW_RECT_SCRIPT} const ring = windowRect(document.querySelector("[data-coach-ring]"));
         const x = (ring.left + ring.right) / 2, y = (ring.top + ring.bottom) / 2;
         const hit = document.elementFromPoint(x, y)?.closest("button");
         return { hit: hit ? hit.textContent : "", ring, button: hit ? windowRect(hit) : ring };`,
      );
    let last = await framed();
    // The ring follows the scale's re-layout a moment later: wait until it has settled on all four edges.
    const settled = (f: typeof last) => f.hit === "New habit" && (["left", "right", "top", "bottom"] as const).every((edge) => Math.abs(f.ring[edge] - f.button[edge]) < 12);
    for (let i = 0; i < 30 && !settled(last); i++) {
      await new Promise((r) => setTimeout(r, 200));
      last = await framed();
    }
    expect(last.hit).toBe("New habit");
    expect(Math.abs(last.ring.left - last.button.left)).toBeLessThan(12);
    expect(Math.abs(last.ring.bottom - last.button.bottom)).toBeLessThan(12);
    await shot("guide-show-me-habits-scale-125");
    await app.executeAsync(`const done = arguments[0]; window.__MORVANITH_AUTOMATION__.setUiScale(1).then(() => done(true));`, []);
  });
});
