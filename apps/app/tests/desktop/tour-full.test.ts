// The whole guided tour in the real program on a fresh encrypted database, by
// real clicks and typing: welcome, the tour's offer with every section, then
// each step done the way its bubble asks, until the closing bubble. The
// bubble's title is checked against the step table at every step, and a
// screenshot of a bubble on each screen goes to test-output/desktop.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { TOUR_COPY } from "@/onboarding/tour/copy";

import { startProgram, type ProgramSession } from "../support/webdriver";

const outDir = fileURLToPath(new URL("../../test-output/desktop/", import.meta.url));
const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-tour-full-"));
let app: ProgramSession;

type Point = { x: number; y: number };

async function pointerClick({ x, y }: Point) {
  await app.performActions([
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport" },
        { type: "pointerDown", button: 0 },
        { type: "pointerUp", button: 0 },
      ],
    },
  ]);
}

async function typeText(text: string, enter = false) {
  const actions: { type: "keyDown" | "keyUp"; value: string }[] = [];
  for (const ch of text) actions.push({ type: "keyDown", value: ch }, { type: "keyUp", value: ch });
  if (enter) actions.push({ type: "keyDown", value: "\uE007" }, { type: "keyUp", value: "\uE007" });
  await app.performActions([{ type: "key", id: "keyboard", actions }]);
}

async function shot(name: string) {
  await app.executeAsync(`const done = arguments[0]; setTimeout(() => requestAnimationFrame(() => done(true)), 500)`);
  mkdirSync(outDir, { recursive: true });
  writeFileSync(path.join(outDir, `${name}.png`), await app.screenshot());
}

/** The ring's centre once it has stopped moving, in window pixels. */
async function ringCentre(): Promise<Point> {
  let last = "";
  for (let i = 0; i < 20; i++) {
    const now = await app.executeSync<string>(
      `const r = document.querySelector("[data-coach-ring]")?.getBoundingClientRect(); return r ? JSON.stringify([r.x, r.y, r.width, r.height]) : ""`,
    );
    if (now && now === last) break;
    last = now;
    await new Promise((r) => setTimeout(r, 150));
  }
  const [x, y, w, h] = JSON.parse(last) as number[];
  return { x: x + w / 2, y: y + h / 2 };
}

/** Focuses the text field under the ring (beneath the overlay's cover) and selects what it holds. */
async function focusFieldUnderRing(): Promise<boolean> {
  const c = await ringCentre();
  return app.executeSync<boolean>(
    `const [x, y] = arguments;
     const field = document.elementsFromPoint(x, y).map((e) => e.closest("input, textarea") ?? e.querySelector?.("input, textarea")).find((e) => e && !e.closest("[data-coach-layer]"));
     if (!field) return false;
     field.focus(); field.select?.();
     return document.activeElement === field;`,
    [c.x, c.y],
  );
}

/** Types a title into the first empty text field of the page, if there is one. */
async function fillEmptyTitle(text: string) {
  const found = await app.executeSync<boolean>(
    `const fields = (root) => [...root.querySelectorAll('input[type="text"], input:not([type]), textarea')].filter((e) => e.offsetParent && !e.value && !e.closest("[data-coach-layer]"));
     const modal = [...document.querySelectorAll('[aria-modal="true"], [data-dialog-card]')].reverse().find((m) => fields(m).length > 0);
     const f = modal ? fields(modal)[0] : fields(document)[0];
     if (!f) return false; f.focus(); return document.activeElement === f;`,
  );
  if (found) await typeText(text);
}

const bubble = () => app.executeSync<string | null>(`return document.querySelector("[data-coach-bubble]")?.getAttribute("data-coach-bubble") ?? null`);

/** Waits for the bubble to leave `from`; the next step's id, or null when the tour has ended. */
async function nextBubble(from: string | null, timeoutMs = 15_000): Promise<string | null> {
  return app
    .waitFor<string | null>(
      `const b = document.querySelector("[data-coach-bubble]")?.getAttribute("data-coach-bubble") ?? null;
     if (JSON.parse(localStorage.getItem("morvanith-tour") ?? "null") === null) return "(ended)";
     return b && b !== arguments[0] ? b : null;`,
      [from],
      timeoutMs,
    )
    .then((b) => (b === "(ended)" ? null : b));
}

const TITLES: Record<string, string> = {
  "tasks.form.title": "Write the cover letter",
  "goals.form.title": "Run a half marathon",
  "goals.edit.title": " in spring",
  "habits.form.name": "Morning stretch",
  "habits.edit.name": " for ten minutes",
};

beforeAll(async () => {
  app = await startProgram({ xdgDataHome: dataHome });
  await app.setWindowRect({ width: 1100, height: 720 });
  await app.waitFor(`return !!document.querySelector("[data-welcome]") && !document.getElementById("boot")`, [], 30_000);
});

afterAll(async () => {
  await app?.close();
  rmSync(dataHome, { recursive: true, force: true, maxRetries: 10 });
});

describe("the whole guided tour", () => {
  it("runs every section from the welcome to the closing bubble", async () => {
    await app.clickWhenShown('[data-welcome-locale="en"]');
    await app.clickWhenShown("[data-welcome-close]");
    await app.waitFor(`return !!document.querySelector("[data-tour-start-start]")`, [], 10_000);
    // Every section is on by default.
    expect(await app.executeSync(`return [...document.querySelectorAll('[data-dialog-card] [role="switch"]')].every((s) => s.getAttribute("aria-checked") === "true")`)).toBe(true);
    await app.waitFor(`return document.getAnimations().every((a) => a.playState !== "running")`, [], 10_000);
    await pointerClick(
      await app.executeSync<Point>(`const r = document.querySelector("[data-tour-start-start]").getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }`),
    );

    await shot("tour-full-start");
    await app.waitFor(`return !!document.querySelector("[data-coach-layer]")`, [], 30_000);
    const seen: string[] = [];
    const shotScreens = new Set<string>();
    let step = await nextBubble(null, 30_000);
    for (let guard = 0; step && guard < 80; guard++) {
      seen.push(step);
      console.log("step", step);
      const copy = (TOUR_COPY.en.steps as Record<string, { title: string }>)[step];
      expect(await app.executeSync(`return document.querySelector("[data-coach-title]")?.textContent`), step).toBe(copy.title);
      // The bubble stands above whatever the step opened (a dialog's layer included), so its buttons take the clicks.
      const onTop = await app
        .waitFor<boolean>(
          `const b = document.querySelector("[data-coach-bubble]"); if (!b) return false; const r = b.getBoundingClientRect();
           return b.contains(document.elementFromPoint(r.x + r.width / 2, r.y + r.height - 24));`,
          [],
          3_000,
        )
        .catch(() => false);
      expect(onTop, `${step}: the bubble is on top`).toBe(true);
      const screen = step.split(".")[0];
      if (!shotScreens.has(screen)) {
        shotScreens.add(screen);
        await shot(`tour-full-${screen}`);
      }
      if (step === "finish.done") break;

      let retry = false;
      const hasNext = await app.executeSync<boolean>(`return !!document.querySelector("[data-coach-next]")`);
      if (TITLES[step] && (await focusFieldUnderRing())) {
        if (step.includes(".edit.")) await app.executeSync(`const f = document.activeElement; f.setSelectionRange?.(f.value.length, f.value.length)`);
        await typeText(TITLES[step]);
      }
      if (hasNext) {
        await app.click("[data-coach-next]");
      } else if (step === "today.add") {
        await pointerClick(await ringCentre());
        await typeText("Buy stamps", true);
      } else if (step === "goals.firstStep") {
        await pointerClick(await ringCentre());
        await typeText("Book a 10 km race");
        await pointerClick(
          await app.executeSync<Point>(
            `const b = [...document.querySelectorAll("button")].find((e) => e.textContent.trim() === "Create task"); const r = b.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 };`,
          ),
        );
      } else if (step === "today.tick") {
        const c = await ringCentre();
        const box = await app.executeSync<Point | null>(
          `const [x, y] = arguments; const row = document.elementsFromPoint(x, y).find((e) => e.querySelector?.('[role="checkbox"]') && !e.closest("[data-coach-layer]"));
           const r = row?.querySelector('[role="checkbox"]').getBoundingClientRect(); return r ? { x: r.x + r.width / 2, y: r.y + r.height / 2 } : null;`,
          [c.x, c.y],
        );
        await pointerClick(box ?? c);
      } else if (step === "tasks.edit") {
        const field = await app.executeSync<Point>(
          `const r = document.querySelector("[data-coach-ring]").getBoundingClientRect(); return { x: r.right - 50, y: r.y + r.height / 2 };`,
        );
        await pointerClick(field);
        // The date dialog: the 28th of the month shown, then Done.
        const at = (text: string) =>
          app.waitFor<Point>(
            `const b = [...document.querySelectorAll("[data-dialog-card] button")].find((e) => e.textContent.trim() === arguments[0] && !e.disabled); if (!b) return null; const r = b.getBoundingClientRect(); return r.width ? { x: r.x + r.width / 2, y: r.y + r.height / 2 } : null;`,
            [text],
            10_000,
          );
        await app.waitFor(`return document.getAnimations().every((a) => a.playState !== "running")`, [], 10_000);
        await pointerClick(await at("28"));
        await pointerClick(await at("Done"));
      } else {
        if (step.endsWith(".save")) await fillEmptyTitle("Film night");
        await pointerClick(await ringCentre());
        retry = true;
      }
      // A medium task asks how it went before it counts as done.
      const great = await app
        .waitFor<Point>(
          `const b = [...document.querySelectorAll("[data-dialog-card] button")].find((e) => e.textContent.trim() === "Great"); if (!b) return null; const r = b.getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 };`,
          [],
          step === "today.tick" ? 3_000 : 1,
        )
        .catch(() => null);
      if (great) await pointerClick(great);
      const from = step;
      // A press that lands while the page is still settling is pressed again, as a user would.
      if (retry) step = await nextBubble(from, 6_000).catch(async () => (await pointerClick(await ringCentre()), from));
      if (step === from)
        step = await nextBubble(from).catch(async (e: unknown) => {
          await shot("tour-full-stuck");
          throw e;
        });
    }
    console.log("tour steps:", seen.join(" "));
    expect(seen.at(-1)).toBe("finish.done");
    for (const s of [
      "today.add",
      "today.tick",
      "tasks.form.save",
      "goals.form.save",
      "goals.firstStep",
      "goals.edit.save",
      "goals.stage.save",
      "habits.form.save",
      "habits.checkIn",
      "habits.edit.save",
      "schedule.form.save",
      "rewards.form.save",
      "progress.period",
      "agent.entry",
    ])
      expect(seen, s).toContain(s);
    await app.click("[data-coach-next]");
    await app.waitFor(`return !document.querySelector("[data-coach-layer]")`, [], 5_000);
    expect(await app.executeSync(`return localStorage.getItem("morvanith-tour")`)).toBe("null");
    // What the steps made is in the store: two tasks from the today screen and the task form, the goal's first step, one habit.
    const made = await app.executeAsync<{ tasks: number; habits: number }>(`const done = arguments[0]; window.__MORVANITH_AUTOMATION__.summary().then(done);`);
    expect(made.tasks).toBeGreaterThanOrEqual(3);
    expect(made.habits).toBe(1);
  }, 240_000);
});
