// The first-run welcome in the real program on a fresh encrypted database,
// driven with real pointer and key events: its pages, the name reaching the
// database across a restart, the reminder permission refused (no notification
// service) and granted (a fake one on a private bus), and the tour's offer
// after it. Screenshots of every page in light and dark go to
// test-output/desktop.
import { spawn, type ChildProcess } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { buildDir, startProgram, type ProgramSession } from "../support/webdriver";

const outDir = fileURLToPath(new URL("../../test-output/desktop/", import.meta.url));
const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-welcome-"));
let app: ProgramSession;
let bus: ChildProcess | undefined;
let service: ChildProcess | undefined;

type Rect = { x: number; y: number; width: number; height: number };

/** A real click in the middle of the element `selector` names. */
async function click(selector: string) {
  const r = await app.waitFor<Rect>(`const el = document.querySelector(arguments[0]); return el && el.getBoundingClientRect().toJSON()`, [selector], 5_000);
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

async function type(text: string) {
  const actions = [...text].flatMap((ch) => [
    { type: "keyDown", value: ch },
    { type: "keyUp", value: ch },
  ]);
  await app.performActions([{ type: "key", id: "keyboard", actions }]);
}

/** Waits until `id` is the one welcome page on screen and nothing moves. */
async function onPage(id: string) {
  await app.waitFor(
    `const pages = [...document.querySelectorAll("[data-welcome-page]")]; return pages.length === 1 && pages[0].getAttribute("data-welcome-page") === arguments[0] && document.getAnimations().every((a) => a.playState !== "running")`,
    [id],
    10_000,
  );
}

const settle = () => app.executeAsync(`const done = arguments[0]; setTimeout(() => requestAnimationFrame(() => requestAnimationFrame(() => done(true))), 900)`);

async function shot(name: string) {
  await settle();
  mkdirSync(outDir, { recursive: true });
  writeFileSync(path.join(outDir, `${name}.png`), await app.screenshot());
}

const setTheme = (theme: string) => app.executeAsync(`const [t, done] = arguments; window.__MORVANITH_AUTOMATION__.setTheme(t).then(() => done(true));`, [theme]);

/** The page in light, then in dark, then light again for what follows. */
async function shots(name: string) {
  await shot(`welcome-${name}-light`);
  await setTheme("dark");
  await shot(`welcome-${name}-dark`);
  await setTheme("light");
}

const text = (selector: string) => app.executeSync<string | null>(`return document.querySelector(arguments[0])?.textContent ?? null`, [selector]);

async function profileName(): Promise<unknown> {
  const rows = await app.invoke("db_query", { sql: "SELECT name FROM profile", params: [] });
  expect(rows.ok).toBe(true);
  return (rows as { value: unknown[][] }).value[0]?.[0];
}

/** The first line a child prints, or a failure naming it after `ms`. */
function firstLine(child: ChildProcess, name: string, ms = 15_000): Promise<string> {
  return new Promise((resolve, reject) => {
    const t = setTimeout(() => reject(new Error(`${name} printed nothing`)), ms);
    createInterface({ input: child.stdout! }).once("line", (line) => {
      clearTimeout(t);
      resolve(line.trim());
    });
    child.once("exit", (code) => reject(new Error(`${name} ended with ${code}`)));
  });
}

/** A private session bus with the fake notification service on it; its address. */
async function notificationBus(): Promise<string> {
  bus = spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], { stdio: ["ignore", "pipe", "ignore"] });
  const address = await firstLine(bus, "dbus-daemon");
  service = spawn(path.join(buildDir, "tests/plugins/fake-notification-service"), [], {
    env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: address },
    stdio: ["pipe", "pipe", "inherit"],
  });
  expect(await firstLine(service, "the fake notification service")).toBe("ready");
  return address;
}

beforeAll(async () => {
  app = await startProgram({ xdgDataHome: dataHome });
  await app.setWindowRect({ width: 1100, height: 720 });
});

afterAll(async () => {
  await app?.close();
  service?.kill();
  bus?.kill();
  rmSync(dataHome, { recursive: true, force: true, maxRetries: 10 });
});

describe("the welcome on a fresh database", () => {
  it("opens on the language choice instead of the frame", async () => {
    await app.waitFor(`return !!document.querySelector("[data-welcome]") && !document.getElementById("boot")`, [], 30_000);
    await onPage("intro");
    expect(await app.executeSync(`return !!document.querySelector("[data-title-bar]")`)).toBe(false);
    expect(await app.executeSync(`return document.querySelectorAll("[data-welcome-locale]").length`)).toBe(7);
    // Everything, the credits included, fits the smallest window without scrolling.
    const fit = await app.executeSync<{ scroll: number; client: number; flags: number[] }>(
      `const el = document.querySelector("[data-welcome-intro]"); return { scroll: el.scrollHeight, client: el.clientHeight, flags: [...el.querySelectorAll("img")].map((i) => i.naturalWidth) }`,
    );
    expect(fit.scroll).toBeLessThanOrEqual(fit.client);
    expect(fit.flags.every((w) => w > 0)).toBe(true);
    await shots("intro");
  });

  it("switches every later page to the chosen language, and Back returns to the choice", async () => {
    // A build with a backend offers the account first on a device without data.
    await click('[data-welcome-locale="de"]');
    await onPage("account");
    expect(await text("[data-welcome-step-of]")).toBe("Schritt 1 von 4");
    expect(await text("[data-welcome-title]")).toBe("Willkommen bei morvanith");
    await click("[data-welcome-back]");
    await onPage("intro");
    await click('[data-welcome-locale="en"]');
    await onPage("account");
    expect(await text("[data-welcome-title]")).toBe("Welcome to morvanith");
    expect(await app.executeSync(`return !!document.getElementById("auth-email")`)).toBe(true);
    await click("[data-welcome-skip]");
    await onPage("name");
    expect(await text("[data-welcome-step-of]")).toBe("Step 2 of 4");
  });

  it("keeps a typed name, trimmed, when Next is pressed", async () => {
    await click("[data-welcome-name]");
    await type("  Ada Lovelace ");
    await shots("name");
    await click("[data-welcome-next]");
    await onPage("spheres");
    await app.waitFor(`return window.__MORVANITH_AUTOMATION__.summary().then((s) => s.name)`, [], 5_000);
    expect(await profileName()).toBe("Ada Lovelace");
  });

  it("switches a sphere off but never rest", async () => {
    const checked = (key: string) =>
      app.executeSync<string>(`return document.querySelector('[data-welcome-sphere="' + arguments[0] + '"] [role="switch"]').getAttribute("aria-checked")`, [key]);
    await click('[data-welcome-sphere="finance"] [role="switch"]');
    await app.waitFor(`return document.querySelector('[data-welcome-sphere="finance"] [role="switch"]').getAttribute("aria-checked") === "false"`, [], 5_000);
    await click('[data-welcome-sphere="rest"]');
    await settle();
    expect(await checked("rest")).toBe("true");
    await shots("spheres");
    const rows = await app.invoke("db_query", { sql: "SELECT color_key, is_archived FROM spheres WHERE color_key IN ('finance', 'rest') ORDER BY color_key", params: [] });
    expect(rows).toEqual({
      ok: true,
      value: [
        ["finance", 1],
        ["rest", 0],
      ],
    });
  });

  it("without a notification service refuses reminders and leaves the preferences alone", async () => {
    await click("[data-welcome-next]");
    await onPage("reminders");
    expect(await text("[data-welcome-step-of]")).toBe("Step 4 of 4");
    await shots("reminders");
    await click("[data-welcome-turn-on]");
    await app.waitFor(`return !!document.querySelector('[data-welcome-reminders="denied"]')`, [], 10_000);
    expect(await text('[data-welcome-reminders="denied"] span:last-child')).toBe("Notifications are not allowed. You can turn them on later in Settings.");
    expect(await app.executeSync(`return localStorage.getItem("morvanith-notification-prefs")`)).toBeNull();
    await shots("reminders-denied");
  });

  it("closes on Next from the last page and offers the tour", async () => {
    await click("[data-welcome-next]");
    await app.waitFor(`return !document.querySelector("[data-welcome]") && !!document.querySelector("[data-tour-start-not-now]")`, [], 10_000);
    expect(await app.executeSync(`return localStorage.getItem("morvanith-onboarding-seen")`)).toBe("1");
    await shots("tour-start");
    await click("[data-tour-start-not-now]");
    await app.waitFor(`return !document.querySelector("[data-dialog-card]") && !!document.querySelector("[data-title-bar]")`, [], 10_000);
  });
});

describe("after a restart", () => {
  it("keeps the name in the database and opens the frame, not the welcome", async () => {
    // A second start while the first copy is still going hands over to it, so wait for it to end.
    const pid = app.programPid();
    await app.close();
    for (const until = Date.now() + 30_000; existsSync(`/proc/${pid}`) && Date.now() < until;) await new Promise((r) => setTimeout(r, 100));
    const address = await notificationBus();
    app = await startProgram({ xdgDataHome: dataHome, env: { DBUS_SESSION_BUS_ADDRESS: address, NO_AT_BRIDGE: "1" } });
    await app.waitFor(`return !!document.querySelector("[data-title-bar]") && !document.getElementById("boot")`, [], 30_000);
    expect(await app.executeSync(`return !!document.querySelector("[data-welcome]")`)).toBe(false);
    expect(await profileName()).toBe("Ada Lovelace");
  }, 120_000);

  it("with a notification service turns reminders on", async () => {
    // Shown again as on a device that never saw it: still no goals and no tasks.
    await app.executeSync(`localStorage.removeItem("morvanith-onboarding-seen"); location.reload();`);
    await app.waitFor(`return !!document.querySelector("[data-welcome]") && !document.getElementById("boot")`, [], 30_000);
    await click('[data-welcome-locale="en"]');
    // The account step comes first only while the device holds no data of its own.
    const page = () => app.executeSync<string | null>(`return document.querySelector("[data-welcome-page]")?.getAttribute("data-welcome-page") ?? null`);
    await app.waitFor(
      `return !!document.querySelector("[data-welcome-page]") && document.querySelector("[data-welcome-page]").getAttribute("data-welcome-page") !== "intro"`,
      [],
      10_000,
    );
    for (let i = 0; i < 4 && (await page()) !== "reminders"; i++) {
      const from = await page();
      await click("[data-welcome-skip]");
      await app.waitFor(
        `const p = document.querySelectorAll("[data-welcome-page]"); return p.length === 1 && p[0].getAttribute("data-welcome-page") !== arguments[0]`,
        [from],
        10_000,
      );
    }
    await onPage("reminders");
    await click("[data-welcome-turn-on]");
    await app.waitFor(`return !!document.querySelector('[data-welcome-reminders="on"]')`, [], 10_000);
    expect(await text('[data-welcome-reminders="on"] span:last-child')).toBe("Reminders are on.");
    expect(await app.executeSync(`return JSON.parse(localStorage.getItem("morvanith-notification-prefs")).enabled`)).toBe(true);
    await shots("reminders-on");
    await click("[data-welcome-close]");
    await app.waitFor(`return !!document.querySelector("[data-tour-start-not-now]")`, [], 10_000);
  }, 120_000);
});
