// The guided tour's phone variants in headless Chromium at 390 × 844 with
// touch, on the website build's real in-browser database: a fresh start, the
// welcome, the tour's offer with only the tasks, goals, habits and rewards
// sections on, and every step done by taps and typing the way its bubble
// asks, until the closing bubble and the stored run cleared. At each step the
// bubble's title is the step table's, and the ring frames the control: the
// point at the ring's centre is the control itself. A bubble on each of the
// four screens is shot light and dark.
import path from "node:path";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { TOUR_COPY } from "@/onboarding/tour/copy";
import { PLACEHOLDER_CTX, selectSteps } from "@/onboarding/tour/engine";

import { distDir, openProfile, waitForApp, websiteOutDir, type Profile } from "../support/website-browser";
import { startWebsiteServer, type WebsiteServer } from "../support/website-server";

const SECTIONS = ["tasks", "goals", "habits", "rewards"] as const;
/** The steps the phone plays, in order: the step table less the desktop-only variants. */
const EXPECTED = selectSteps([...SECTIONS, "finish"])
  .filter((s) => s.route(PLACEHOLDER_CTX, "mobile") !== null)
  .map((s) => s.id);

/** What is typed into the ringed field before Next (edit steps add to what the field holds). */
const TYPED: Record<string, string> = {
  "tasks.form.title": "Write the cover letter",
  "goals.form.title": "Run a half marathon",
  "goals.edit.title": " in spring",
  "habits.form.name": "Morning stretch",
  "habits.edit.name": " for ten minutes",
};
/** Save steps whose name field is not ringed earlier: the name goes in first. */
const NAMED: Record<string, string> = {
  "goals.stage.save": "Run 10 km without stopping",
  "rewards.form.save": "Film night",
};
/** Where a create-menu step leads. */
const CREATE_KIND: Record<string, string> = { "tasks.create": "task", "goals.create": "goal", "habits.create": "habit", "rewards.create": "reward" };

let server: WebsiteServer;
let profile: Profile;
let page: Page;

beforeAll(async () => {
  server = await startWebsiteServer(distDir);
  profile = await openProfile({ width: 390, height: 844, touch: true });
  page = await profile.context.newPage();
});

afterAll(async () => {
  await profile?.close();
  await server?.close();
});

type Box = { x: number; y: number; width: number; height: number };
const centre = (b: Box) => [b.x + b.width / 2, b.y + b.height / 2] as const;

async function tap(b: Box) {
  await page.touchscreen.tap(...centre(b));
}

async function settle() {
  await page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== "running"), undefined, { timeout: 5_000 }).catch(() => undefined);
}

/** The ring's rectangle once it has stopped moving. */
async function ring(): Promise<Box> {
  let last = "";
  for (let i = 0; i < 30; i++) {
    const now = await page.evaluate(() => {
      const r = document.querySelector("[data-coach-ring]")?.getBoundingClientRect();
      return r ? JSON.stringify({ x: r.x, y: r.y, width: r.width, height: r.height }) : "";
    });
    if (now && now === last) return JSON.parse(now) as Box;
    last = now;
    await page.waitForTimeout(120);
  }
  throw new Error(`the ring did not come to rest (${last})`);
}

/** The registered control of `id` and what is hit at the ring's centre, for the framing check. */
async function framing(id: string) {
  const r = await ring();
  return page.evaluate(
    ({ id, r }) => {
      const el = [...document.querySelectorAll(`[data-coach-target="${id}"]`)].find((e) => e.getBoundingClientRect().width > 0);
      if (!el) return { found: false, hitInside: false, edges: [] as number[], rects: [] as unknown[], hit: null };
      const t = el.getBoundingClientRect();
      const [x, y] = [r.x + r.width / 2, r.y + r.height / 2];
      const hit = document.elementsFromPoint(x, y).find((e) => !e.closest("[data-coach-layer]"));
      return {
        found: true,
        hitInside: !!hit && el.contains(hit),
        hit: hit ? hit.outerHTML.slice(0, 120) : null,
        // The hole is the control grown by 6 px on every side.
        rects: [r, { x: t.x, y: t.y, width: t.width, height: t.height }],
        edges: [r.x - (t.left - 6), r.y - (t.top - 6), r.x + r.width - (t.right + 6), r.y + r.height - (t.bottom + 6)].map((d) => Math.round(Math.abs(d))),
      };
    },
    { id, r },
  );
}

/** The rectangle of the first element matching `selector` with an area, waiting for it. */
async function boxOf(selector: string, timeout = 10_000): Promise<Box> {
  const handle = await page.waitForFunction(
    (sel) => {
      const el = [...document.querySelectorAll(sel)].find((e) => {
        const r = e.getBoundingClientRect();
        return r.width > 0 && r.height > 0 && !(e as HTMLButtonElement).disabled;
      });
      if (!el) return null;
      const r = el.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    },
    selector,
    { timeout },
  );
  return (await handle.jsonValue()) as Box;
}

/** A button by its text inside the topmost dialog (or the page). */
const buttonIn = (text: string) =>
  page
    .waitForFunction(
      (t) => {
        const scopes = [...document.querySelectorAll("[data-modal-layer]")].reverse();
        const roots = [...scopes, document];
        for (const root of roots) {
          const b = [...root.querySelectorAll("button")].find((e) => e.textContent?.trim() === t && !e.disabled && !e.closest("[data-coach-layer]") && e.getBoundingClientRect().width > 0);
          if (b) {
            const r = b.getBoundingClientRect();
            return { x: r.x, y: r.y, width: r.width, height: r.height };
          }
        }
        return null;
      },
      text,
      { timeout: 10_000 },
    )
    .then((h) => h.jsonValue() as Promise<Box>);

const bubbleId = () => page.evaluate(() => document.querySelector("[data-coach-bubble]")?.getAttribute("data-coach-bubble") ?? null);
const storedRun = () => page.evaluate(() => JSON.parse(localStorage.getItem("morvanith-tour") ?? "null") as { status: string; stepId: string } | null);

/** Waits for the bubble of another step than `from`; null once the stored run is gone. */
async function nextBubble(from: string | null, timeout = 15_000): Promise<string | null> {
  const handle = await page.waitForFunction(
    (f) => {
      if (JSON.parse(localStorage.getItem("morvanith-tour") ?? "null") === null) return "(ended)";
      const b = document.querySelector("[data-coach-bubble]")?.getAttribute("data-coach-bubble") ?? null;
      return b && b !== f ? b : null;
    },
    from,
    { timeout },
  );
  const id = (await handle.jsonValue()) as string;
  return id === "(ended)" ? null : id;
}

/** Taps the first empty text field of the topmost dialog (or the screen) and types `text`. */
async function typeIntoEmptyField(text: string) {
  const box = await page.evaluate(() => {
    const fields = (root: ParentNode) =>
      [...root.querySelectorAll<HTMLInputElement | HTMLTextAreaElement>('input[type="text"], input:not([type]), textarea')].filter(
        (e) => !e.value && e.getBoundingClientRect().width > 0 && !e.closest("[data-coach-layer]"),
      );
    const modal = [...document.querySelectorAll("[data-modal-layer]")].reverse().find((m) => fields(m).length > 0);
    const f = (modal ? fields(modal) : fields(document))[0];
    if (!f) return null;
    const r = f.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  if (!box) throw new Error("no empty field to type into");
  await tap(box);
  await page.keyboard.type(text);
}

/** Taps the text field inside the ringed control and types at its end. */
async function typeIntoRinged(id: string, text: string) {
  const field = await boxOf(`[data-coach-target="${id}"] input, [data-coach-target="${id}"] textarea, input[data-coach-target="${id}"]`);
  await tap(field);
  await page.evaluate(() => {
    const f = document.activeElement as HTMLInputElement | null;
    f?.setSelectionRange?.(f.value.length, f.value.length);
  });
  await page.keyboard.type(text);
}

async function shot(name: string) {
  await settle();
  await page.waitForTimeout(250);
  await page.emulateMedia({ colorScheme: "light" });
  await page.waitForTimeout(150);
  await page.screenshot({ path: path.join(websiteOutDir, `tour-phone-${name}-light.png`) });
  await page.emulateMedia({ colorScheme: "dark" });
  await page.waitForTimeout(150);
  await page.screenshot({ path: path.join(websiteOutDir, `tour-phone-${name}-dark.png`) });
  await page.emulateMedia({ colorScheme: "light" });
}

/** Does what step `id` asks, the way a user of the phone would. */
async function perform(id: string, target: string | null) {
  if (TYPED[id]) await typeIntoRinged(target!, TYPED[id]);
  if (NAMED[id]) await typeIntoEmptyField(NAMED[id]);
  const next = await page.$("[data-coach-next]");
  if (next) {
    await tap((await next.boundingBox())!);
    return;
  }
  if (CREATE_KIND[id]) {
    await tap(await ring());
    await settle();
    await tap(await boxOf(`[data-create-kind="${CREATE_KIND[id]}"]`));
    return;
  }
  if (id === "goals.firstStep") {
    await typeIntoRinged(target!, "Book a 10 km race");
    await tap(await buttonIn("Create task"));
    return;
  }
  if (id === "habits.checkIn") {
    await tap(await boxOf('[data-coach-target="habits.checkIn"] [role="checkbox"], [data-coach-target="habits.checkIn"]'));
    return;
  }
  if (id === "tasks.edit") {
    // The deadline's date sheet: the 28th of the month shown, then Done.
    await tap(await boxOf('[data-coach-target="taskDetail.deadline"] button, [data-coach-target="taskDetail.deadline"] [role="button"]'));
    await settle();
    await tap(await buttonIn("28"));
    await tap(await buttonIn("Done"));
    return;
  }
  await tap(await ring());
}

describe("the guided tour on a phone", () => {
  it("plays the tasks, goals, habits and rewards sections by taps and typing, to the closing bubble", async () => {
    await page.goto(server.base + "/");
    expect(await waitForApp(page)).toBe("welcome");
    await page.tap('[data-welcome-locale="en"]');
    await page.tap("[data-welcome-close]");
    await page.waitForSelector("[data-tour-start-start]");
    await settle();
    // Only the four sections this test plays stay on.
    for (const name of ["Today", "Schedule", "Progress", "Agent"]) await page.tap(`[data-modal-layer] [role="switch"][aria-label="${name}"]`);
    expect(await page.$$eval('[data-modal-layer] [role="switch"][aria-checked="true"]', (els) => els.map((e) => e.getAttribute("aria-label")))).toEqual([
      "Tasks",
      "Goals",
      "Habits",
      "Rewards",
    ]);
    await page.tap("[data-tour-start-start]");
    expect(await storedRun()).toMatchObject({ status: "running", stepId: "tasks.create" });

    const steps = new Map(selectSteps([...SECTIONS, "finish"]).map((s) => [s.id, s]));
    const seen: string[] = [];
    const shotSections = new Set<string>();
    let id = await nextBubble(null, 30_000);
    for (let guard = 0; id && guard < 60; guard++) {
      seen.push(id);
      const step = steps.get(id)!;
      const title = TOUR_COPY.en.steps[id]?.title;
      expect(await page.textContent("[data-coach-title]"), id).toBe(title);
      // The bubble stands above whatever the step opened, so its buttons take the taps.
      await settle();
      expect(
        await page.evaluate(() => {
          const b = document.querySelector("[data-coach-bubble]")!;
          const r = b.getBoundingClientRect();
          return [0.2, 0.5, 0.8].every((f) => b.contains(document.elementFromPoint(r.x + r.width * f, r.y + r.height - 24)));
        }),
        `${id}: the bubble is on top`,
      ).toBe(true);
      if (step.target) {
        // The ring follows a control that is still sliding or scrolling in within a measuring interval.
        let f = await framing(step.target);
        for (let i = 0; i < 20 && !(f.hitInside && Math.max(...f.edges) <= 2); i++) {
          await page.waitForTimeout(200);
          f = await framing(step.target);
        }
        expect(f.found, `${id}: control ${step.target} carries its target id`).toBe(true);
        expect(f.hitInside, `${id}: the ring's centre hits ${f.hit}`).toBe(true);
        expect(Math.max(...f.edges), `${id}: ring edges off by ${f.edges.join(",")}: ${JSON.stringify(f.rects)}`).toBeLessThanOrEqual(2);
      }
      // A bubble on each screen: the list, the new-record form and the edit dialog.
      const section = id.split(".")[0];
      const part = id.includes(".form.") ? "-form" : id.includes(".edit.") ? "-edit" : "";
      if (!shotSections.has(section + part)) {
        shotSections.add(section + part);
        await shot(section + part);
      }
      if (id === "finish.done") break;
      await perform(id, step.target);
      const from = id;
      id = await nextBubble(from).catch(async (e: unknown) => {
        await page.screenshot({ path: path.join(websiteOutDir, `tour-phone-stuck-${from}.png`) });
        throw e;
      });
    }
    console.log("tour steps:", seen.join(" "));
    expect(seen).toEqual(EXPECTED);
    await tap((await (await page.$("[data-coach-next]"))!.boundingBox())!);
    await page.waitForSelector("[data-coach-layer]", { state: "detached", timeout: 5_000 });
    expect(await page.evaluate(() => localStorage.getItem("morvanith-tour"))).toBe("null");
    // What the steps made is in the store: the form's task and the goal's first step, one habit checked in.
    const made = await page.evaluate(() =>
      (window as unknown as { __MORVANITH_AUTOMATION__: { summary: () => Promise<{ tasks: number; habits: number }> } }).__MORVANITH_AUTOMATION__.summary(),
    );
    expect(made).toMatchObject({ tasks: 2, habits: 1 });
  }, 240_000);
});
