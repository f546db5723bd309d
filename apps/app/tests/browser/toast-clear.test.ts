// Toasts and notices float clear of every control: in the Today tour, the
// "+25 XP · Undo" toast that follows the tick must not lie over the bubble's
// Next, and on a phone it must not lie over the tab bar. Pressed as a person
// does, with the mouse on a wide window and a finger on a phone, while the
// toast shows; an Undo pressed by mistake would reopen the task and book a
// reversal.
import type { Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";

import { distDir, openProfile, waitForApp, websiteOutDir, type Profile } from "../support/website-browser";
import { startWebsiteServer, type WebsiteServer } from "../support/website-server";

let server: WebsiteServer;

beforeAll(async () => {
  server = await startWebsiteServer(distDir);
});

afterAll(async () => {
  await server?.close();
});

const TOAST_UNDO = '[role="status"][aria-live="polite"] button';

type Box = { x: number; y: number; width: number; height: number };
type Doc = { tasks: { title: string; status: string }[]; ledger: { amount?: number; xp?: number }[] };

/**
 * Controls a press inside the toast's box would reach if the toast were not
 * there: points across the box whose topmost element, the toast and the
 * tour's dimming left out, lies in a control.
 */
const CONTROLS_UNDER_TOAST = () => {
  const toast = [...document.querySelectorAll('[role="status"][aria-live="polite"]')].find((e) => e.querySelector("button"));
  if (!toast) return null;
  const r = toast.getBoundingClientRect();
  const found = new Set<string>();
  for (let i = 0; i <= 8; i++)
    for (let j = 0; j <= 4; j++) {
      const x = r.left + 1 + ((r.width - 2) * i) / 8;
      const y = r.top + 1 + ((r.height - 2) * j) / 4;
      const hit = document
        .elementsFromPoint(x, y)
        .find((e) => !toast.contains(e) && !e.closest("[data-coach-pane], [data-coach-ring], [data-coach-cover]") && e !== toast.parentElement);
      const control = hit?.closest("button, a, input, textarea, select, [role=button], [role=tab], [role=checkbox], [role=switch], [role=link]");
      if (control) found.add(control.outerHTML.slice(0, 100));
    }
  return [...found];
};

async function exported(page: Page): Promise<Doc> {
  const text = await page.evaluate(() => (window as unknown as { __MORVANITH_AUTOMATION__: { exportText: () => Promise<string> } }).__MORVANITH_AUTOMATION__.exportText());
  return JSON.parse(text) as Doc;
}

describe.each([
  { name: "a wide window, by mouse", width: 1100, height: 720, touch: false },
  { name: "a phone, by finger", width: 390, height: 844, touch: true },
])("the Undo toast on $name", ({ width, height, touch }) => {
  let profile: Profile;
  let page: Page;

  // A profile of its own for every try: a second try starts from the welcome too.
  beforeEach(async () => {
    profile = await openProfile({ width, height, touch });
    page = await profile.context.newPage();
  });

  afterEach(async () => {
    await profile?.close();
  });

  const press = async (b: Box) => {
    const [x, y] = [b.x + b.width / 2, b.y + b.height / 2];
    if (touch) await page.touchscreen.tap(x, y);
    else await page.mouse.click(x, y);
  };
  const boxOf = async (selector: string): Promise<Box> => {
    const handle = await page.waitForFunction((sel) => {
      const el = [...document.querySelectorAll(sel)].find((e) => e.getBoundingClientRect().width > 0);
      if (!el) return null;
      const r = el.getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    }, selector);
    return (await handle.jsonValue()) as Box;
  };
  /** The rectangle of `selector` once it has held still for a few frames, as the eye waits for it. */
  const stillBox = async (selector: string): Promise<Box> => {
    let last = "";
    for (let i = 0; i < 40; i++) {
      const now = JSON.stringify(await boxOf(selector));
      if (now === last) return JSON.parse(now) as Box;
      last = now;
      await page.waitForTimeout(150);
    }
    throw new Error(`${selector} did not come to rest`);
  };
  const settle = () => page.waitForFunction(() => document.getAnimations().every((a) => a.playState !== "running"), undefined, { timeout: 5_000 }).catch(() => undefined);
  const bubble = (id: string) => page.waitForSelector(`[data-coach-bubble="${id}"]`, { timeout: 15_000 });

  /** Ticks the task, answering the quality prompt with Skip when it asks. */
  const tick = async (title: string) => {
    await page.getByRole("checkbox", { name: title }).first().waitFor();
    await press((await page.getByRole("checkbox", { name: title }).first().boundingBox())!);
    const asked = await page.waitForSelector("[data-quality-dialog]", { timeout: 1_500 }).catch(() => null);
    if (asked) {
      await settle();
      await press((await page.locator("[data-modal-layer]").getByRole("button", { name: "Skip", exact: true }).boundingBox())!);
    }
    await page.waitForSelector(TOAST_UNDO, { timeout: 5_000 });
    await settle();
  };

  it("leaves the tour's Next to the tour, and the tab bar to its tabs", async () => {
    await page.goto(server.base + "/");
    expect(await waitForApp(page)).toBe("welcome");
    const act = (selector: string) => (touch ? page.locator(selector).tap() : page.locator(selector).click());
    await act('[data-welcome-locale="en"]');
    await act("[data-welcome-close]");
    await page.waitForSelector("[data-tour-start-start]");
    await settle();
    for (const name of ["Tasks", "Goals", "Habits", "Schedule", "Rewards", "Progress", "Agent"]) await act(`[data-modal-layer] [role="switch"][aria-label="${name}"]`);
    await act("[data-tour-start-start]");

    await bubble("today.add");
    await press(await boxOf("[data-quick-add] input"));
    await page.keyboard.type("Water the plants");
    await page.keyboard.press("Enter");
    await bubble("today.tick");
    await settle();
    await tick("Water the plants");

    // Today 3/3 with the toast up: the press on Next reaches Next.
    await bubble("today.quests");
    await settle();
    expect(await page.$(TOAST_UNDO)).not.toBeNull();
    await page.screenshot({ path: `${websiteOutDir}/toast-tour-${touch ? "phone" : "wide"}.png` });
    expect(JSON.stringify(await page.evaluate(CONTROLS_UNDER_TOAST))).toBe("[]");
    const next = await stillBox("[data-coach-next]");
    await press(next);
    // Should the press not reach Next, the failure says what lay under it and where Next had gone.
    if (!(await page.waitForSelector('[data-coach-bubble="finish.done"]', { timeout: 5_000 }).catch(() => null))) {
      const seen = await page.evaluate(
        ({ x, y }) => ({
          hit: document.elementFromPoint(x, y)?.outerHTML.slice(0, 160),
          next: document.querySelector("[data-coach-next]")?.getBoundingClientRect().toJSON(),
          bubble: document.querySelector("[data-coach-bubble]")?.getAttribute("data-coach-bubble"),
        }),
        { x: next.x + next.width / 2, y: next.y + next.height / 2 },
      );
      await page.screenshot({ path: `${websiteOutDir}/toast-tour-missed-${touch ? "phone" : "wide"}.png` });
      expect.fail(`the press on Next at ${JSON.stringify(next)} did not end the step: ${JSON.stringify(seen)}`);
    }
    const afterNext = await exported(page);
    expect(afterNext.tasks.map((t) => t.status)).toEqual(["done"]);
    await press(await boxOf("[data-coach-next]"));
    await page.waitForSelector("[data-coach-layer]", { state: "detached" });

    // Outside the tour: a second task ticked, and the next press, on a tab or the sidebar, goes where it is aimed.
    await page.locator("[data-quick-add] input").scrollIntoViewIfNeeded();
    await press(await boxOf("[data-quick-add] input"));
    await page.keyboard.type("Call the plumber");
    await page.keyboard.press("Enter");
    await tick("Call the plumber");
    await page.screenshot({ path: `${websiteOutDir}/toast-after-${touch ? "phone" : "wide"}.png` });
    expect(JSON.stringify(await page.evaluate(CONTROLS_UNDER_TOAST))).toBe("[]");
    await press(await stillBox(touch ? '[data-tab-bar] [aria-label="Progress"]' : '[data-nav-href="/stats"]'));
    await page.waitForFunction(() => !location.pathname.startsWith("/today"));
    expect((await exported(page)).tasks.map((t) => t.status)).toEqual(["done", "done"]);
  }, 120_000);
});
