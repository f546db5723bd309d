// The schedule in the real program on the real encrypted database, with real
// pointer and key events through WebKitWebDriver: a block dragged across the
// week lands exactly where it was dropped (read back from the database), also
// at interface scale 1.25; a resize; a recurring chip stays put; view keys and
// paging. Screenshots of every view, light and dark, empty and seeded.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { addDaysKey, isoAt, weekStartKey } from "@/lib/day";
import type { Block } from "@/types/records";
import { realisticPlanner } from "../support/seed";
import { startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";
import { WINDOW_RECT_SCRIPT, type Rect } from "../support/window-rect";

const outDir = fileURLToPath(new URL("../../test-output/desktop/schedule/", import.meta.url));
const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-schedule-"));
const dataDir = path.join(dataHome, "com.hestrovale.morvanith", "morvanith");
let app: ProgramSession;

const DSH = 4;
function localToday(): string {
  const now = new Date(Date.now() - DSH * 3_600_000);
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, "0")}-${String(now.getDate()).padStart(2, "0")}`;
}
const today = localToday();
const monday = weekStartKey(today);
const tuesday = addDaysKey(monday, 1);
const thursday = addDaysKey(monday, 3);
const friday = addDaysKey(monday, 4);

function block(id: string, day: string, from: [number, number], to: [number, number], extra: Partial<Block> = {}): Block {
  const at = isoAt(day, 8, 0, DSH);
  return {
    id,
    start: isoAt(day, from[0], from[1], DSH),
    end: isoAt(day, to[0], to[1], DSH),
    type: "free",
    taskId: null,
    habitId: null,
    title: null,
    isRecurring: false,
    recurrenceRule: null,
    xpAwardedFor: null,
    googleEventId: null,
    googleUpdatedAt: null,
    calendarId: null,
    timeZone: null,
    allDay: null,
    seriesId: null,
    originalStart: null,
    importedFromGoogle: null,
    createdAt: at,
    updatedAt: at,
    deletedAt: null,
    syncedAt: null,
    dirty: false,
    userId: null,
    ...extra,
  };
}

/** The seed set plus the blocks these tests move, all in the current week. */
function plannerText(): string {
  const doc = realisticPlanner({ today, dayStartHour: DSH });
  doc.blocks.push(
    block("drag-busy", tuesday, [10, 0], [11, 0], { title: "Client call" }),
    block("drag-scaled", friday, [10, 0], [11, 0], { title: "Planning" }),
    block("resize-me", monday, [13, 0], [14, 0], { title: "Review", type: "rest" }),
    block("overlap-me", monday, [17, 0], [18, 0], { title: "Errands" }),
    block("weekly-sync", monday, [16, 0], [17, 0], { title: "Weekly sync", isRecurring: true, recurrenceRule: "RRULE:FREQ=WEEKLY;BYDAY=MO" }),
  );
  return JSON.stringify(doc);
}

async function importPlanner(text: string): Promise<void> {
  const file = path.join(dataDir, "schedule-seed.json");
  writeFileSync(file, text);
  const r = await app.executeAsync<{ ok: boolean; value?: { result: string }; error?: string }>(
    `const [file, done] = arguments;
     window.__MORVANITH_AUTOMATION__.importFromPath(file).then((value) => done({ ok: true, value }), (e) => done({ ok: false, error: String(e) }));`,
    [file],
  );
  if (!r.ok || r.value?.result !== "ok") throw new Error(`import failed: ${r.error ?? r.value?.result}`);
}

const push = (url: string) => app.executeSync(`history.pushState(null, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate"));`, [url]);

/** Opens a route afresh: the schedule reads its view and day only when it is created. */
async function go(url: string) {
  await push("/today");
  await app.waitFor(`return !document.querySelector("[data-schedule-screen]")`, [], 10_000);
  if (!url.startsWith("/schedule")) return;
  await push(url);
  await app.waitFor(`return !!document.querySelector("[data-schedule-screen]")`, [], 10_000);
}

const setScale = (scale: number) => app.executeAsync(`const [s, done] = arguments; window.__MORVANITH_AUTOMATION__.setUiScale(s).then(() => done(true));`, [scale]);

async function rectOf(selector: string): Promise<Rect> {
  return app.waitFor<Rect>(`${WINDOW_RECT_SCRIPT} const el = document.querySelector(arguments[0]); return el ? windowRect(el) : null;`, [selector], 10_000);
}

/** Stored start and end of a block, read through the program's own database command. */
async function stored(id: string): Promise<{ start: string; end: string }> {
  const r = await app.invoke("db_query", { sql: `SELECT "start", "end" FROM "blocks" WHERE "id" = ?`, params: [id] });
  if (!r.ok) throw new Error(String(r.error));
  const rows = r.value as [string, string][];
  return { start: rows[0][0], end: rows[0][1] };
}

async function waitStored(id: string, start: string, end: string): Promise<void> {
  const until = Date.now() + 10_000;
  let last: { start: string; end: string } | null = null;
  while (Date.now() < until) {
    last = await stored(id);
    if (Date.parse(last.start) === Date.parse(start) && Date.parse(last.end) === Date.parse(end)) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  expect(last).toEqual({ start, end });
}

async function drag(from: { x: number; y: number }, to: { x: number; y: number }) {
  const mid = { x: Math.round((from.x + to.x) / 2), y: Math.round((from.y + to.y) / 2) };
  await app.performActions([
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", x: Math.round(from.x), y: Math.round(from.y), origin: "viewport" },
        { type: "pointerDown", button: 0 },
        { type: "pointerMove", x: Math.round(from.x) + 6, y: Math.round(from.y) + 6, origin: "viewport", duration: 50 },
        { type: "pointerMove", x: mid.x, y: mid.y, origin: "viewport", duration: 120 },
        { type: "pointerMove", x: Math.round(to.x), y: Math.round(to.y), origin: "viewport", duration: 120 },
        { type: "pause", duration: 60 },
        { type: "pointerUp", button: 0 },
      ],
    },
  ]);
}

/** Scrolls the grid so that the given clock hour is the first visible row. */
async function scrollToHour(hour: number) {
  const set = () =>
    app.executeSync<number>(
      `const el = document.querySelector("[data-grid-scroll]"); const body = document.querySelector("[data-grid-body]");
       el.scrollTop = ((arguments[0] - ${DSH} + 24) % 24) * (body.offsetHeight / 24); return el.scrollTop;`,
      [hour],
    );
  // The grid may still scroll itself to the current hour right after it is laid out: set the
  // position until it holds, so that what is measured next is where the pointer lands.
  let last = await set();
  for (let i = 0; i < 20; i++) {
    await new Promise((r) => setTimeout(r, 150));
    const now = await app.executeSync<number>(`return document.querySelector("[data-grid-scroll]").scrollTop`);
    if (now === last) return;
    last = await set();
  }
}

/** Window pixels of a grid minute's line, and of the middle of a day's column. */
async function gridPoint(day: string, hour: number, minute = 0): Promise<{ x: number; y: number }> {
  const col = await rectOf(`[data-day-col="${day}"]`);
  const m = ((hour - DSH + 24) % 24) * 60 + minute;
  return { x: (col.left + col.right) / 2, y: col.top + ((col.bottom - col.top) * m) / 1440 };
}

async function shot(name: string) {
  await app.waitFor(`return document.getAnimations().every((a) => a.playState !== "running")`, [], 3_000).catch(() => undefined);
  await new Promise((r) => setTimeout(r, 150));
  mkdirSync(outDir, { recursive: true });
  writeFileSync(path.join(outDir, `${name}.png`), await app.screenshot());
}

beforeAll(async () => {
  app = await startProgram({ xdgDataHome: dataHome });
  await app.setWindowRect({ width: 1100, height: 720 });
  await passWelcome(app);
  await app.executeSync(`localStorage.removeItem("schedule-view-mode"); localStorage.removeItem("schedule-hour-height");`);
});

afterAll(async () => {
  await app?.close();
  rmSync(dataHome, { recursive: true, force: true, maxRetries: 10 });
});

const themeScript = `const [theme, done] = arguments; window.__MORVANITH_AUTOMATION__.setTheme(theme).then(() => done(true));`;

async function screenshots(label: string) {
  for (const [width, height] of [
    [1100, 720],
    [1440, 900],
  ]) {
    await app.setWindowRect({ width, height });
    await app.waitFor(`return innerWidth === arguments[0]`, [width], 5_000).catch(() => undefined);
    for (const theme of ["light", "dark"] as const) {
      await app.executeAsync(themeScript, [theme]);
      for (const view of ["week", "day", "month", "year"] as const) {
        await go(`/schedule?view=${view}&day=${today}`);
        await app.waitFor(`return document.querySelector("[data-schedule-screen]")?.dataset.view === arguments[0]`, [view], 5_000);
        if (view === "week" || view === "day") await scrollToHour(8);
        await shot(`${label}-${view}-${theme}-${width}x${height}`);
      }
    }
  }
  await app.setWindowRect({ width: 1100, height: 720 });
  await app.executeAsync(themeScript, ["light"]);
}

describe("empty planner", () => {
  it("opens on the week of today and shows the empty state", async () => {
    await go("/schedule");
    expect(await app.executeSync(`return document.querySelector("[data-schedule-screen]").dataset.view`)).toBe("week");
    await app.waitFor(`return !!document.querySelector("[data-schedule-empty]")`, [], 5_000);
    // The view came from the default, and nothing was written for it.
    expect(await app.executeSync(`return localStorage.getItem("schedule-view-mode")`)).toBeNull();
    await screenshots("empty");
  });
});

describe("seeded planner", () => {
  beforeAll(async () => {
    await importPlanner(plannerText());
    await go(`/today`);
  });

  it("drags a busy block from Tuesday 10:00 to Thursday 14:00 in the week view", async () => {
    await go(`/schedule?view=week&day=${tuesday}`);
    await scrollToHour(9);
    const chip = await rectOf(`[data-item-key="b-drag-busy"]`);
    const grab = { x: (chip.left + chip.right) / 2, y: chip.top + 10 };
    const from = await gridPoint(tuesday, 10);
    const to = await gridPoint(thursday, 14);
    await drag(grab, { x: to.x, y: grab.y + (to.y - from.y) });
    await waitStored("drag-busy", isoAt(thursday, 14, 0, DSH), isoAt(thursday, 15, 0, DSH));
  });

  it("lands under the pointer at interface scale 1.25 too", async () => {
    await setScale(1.25);
    try {
      await go(`/schedule?view=week&day=${friday}`);
      await app.waitFor(`return !!document.querySelector('[data-item-key="b-drag-scaled"]')`, [], 5_000);
      await new Promise((r) => setTimeout(r, 400));
      await scrollToHour(9);
      const chip = await rectOf(`[data-item-key="b-drag-scaled"]`);
      const grab = { x: (chip.left + chip.right) / 2, y: chip.top + 12 };
      const from = await gridPoint(friday, 10);
      const to = await gridPoint(thursday, 11, 30);
      await drag(grab, { x: to.x, y: grab.y + (to.y - from.y) });
      await waitStored("drag-scaled", isoAt(thursday, 11, 30, DSH), isoAt(thursday, 12, 30, DSH));
    } finally {
      await setScale(1);
    }
  });

  it("resizes a block by its bottom strip in 15-minute steps", async () => {
    await go(`/schedule?view=week&day=${monday}`);
    await scrollToHour(9);
    const chip = await rectOf(`[data-item-key="b-resize-me"]`);
    const edge = { x: (chip.left + chip.right) / 2, y: chip.bottom - 2 };
    const from = await gridPoint(monday, 14);
    const to = await gridPoint(monday, 15, 30);
    await drag(edge, { x: edge.x, y: edge.y + (to.y - from.y) });
    await waitStored("resize-me", isoAt(monday, 13, 0, DSH), isoAt(monday, 15, 30, DSH));
  });

  it("asks before moving a block onto a rest block: Cancel keeps it, Place anyway moves it", async () => {
    await go(`/schedule?view=week&day=${monday}`);
    await scrollToHour(12);
    for (const answer of ["cancel", "place"] as const) {
      const chip = await rectOf(`[data-item-key="b-overlap-me"]`);
      const grab = { x: (chip.left + chip.right) / 2, y: chip.top + 10 };
      const from = await gridPoint(monday, 17);
      const to = await gridPoint(monday, 14);
      await drag(grab, { x: grab.x, y: grab.y + (to.y - from.y) });
      await app.waitFor(`return !!document.querySelector("[data-rest-confirm]")`, [], 5_000);
      if (answer === "cancel") {
        await shot("rest-overlap-confirm");
        await app.clickFound(`return [...document.querySelectorAll("[data-rest-confirm] button")].find((b) => !b.hasAttribute("data-place-anyway"))`);
        await app.waitFor(`return !document.querySelector("[data-rest-confirm]")`, [], 5_000);
        await new Promise((r) => setTimeout(r, 300));
        await waitStored("overlap-me", isoAt(monday, 17, 0, DSH), isoAt(monday, 18, 0, DSH));
      } else {
        await app.click("[data-place-anyway]");
        await waitStored("overlap-me", isoAt(monday, 14, 0, DSH), isoAt(monday, 15, 0, DSH));
      }
    }
  });

  it("leaves a recurring chip where it is and shows it cannot move", async () => {
    await go(`/schedule?view=week&day=${monday}`);
    await scrollToHour(12);
    const sel = `[data-item-key^="b-weekly-sync@"]`;
    const chip = await rectOf(sel);
    const grab = { x: (chip.left + chip.right) / 2, y: chip.top + 10 };
    const before = await stored("weekly-sync");
    await app.performActions([
      {
        type: "pointer",
        id: "mouse",
        parameters: { pointerType: "mouse" },
        actions: [
          { type: "pointerMove", x: Math.round(grab.x), y: Math.round(grab.y), origin: "viewport" },
          { type: "pointerDown", button: 0 },
          { type: "pointerMove", x: Math.round(grab.x) + 40, y: Math.round(grab.y) + 60, origin: "viewport", duration: 100 },
        ],
      },
    ]);
    expect(await app.executeSync(`return getComputedStyle(document.querySelector(arguments[0])).cursor`, [sel])).toBe("not-allowed");
    expect(await app.executeSync(`return !!document.querySelector("[data-drag-ghost]")`)).toBe(false);
    await app.performActions([{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions: [{ type: "pointerUp", button: 0 }] }]);
    await new Promise((r) => setTimeout(r, 300));
    expect(await stored("weekly-sync")).toEqual(before);
  });

  it("switches views with d 3 4 w m y and pages with [ ] and t", async () => {
    await go(`/schedule?view=week&day=${today}`);
    await app.executeSync(`document.activeElement?.blur?.()`);
    const viewIs = (v: string) => app.waitFor(`return document.querySelector("[data-schedule-screen]")?.dataset.view === arguments[0]`, [v], 5_000);
    const anchor = () => app.executeSync<string>(`return document.querySelector("[data-schedule-screen]").dataset.anchor`);
    const press = (k: string) =>
      app.performActions([
        {
          type: "key",
          id: "keyboard",
          actions: [
            { type: "keyDown", value: k },
            { type: "keyUp", value: k },
          ],
        },
      ]);
    for (const [key, view] of [
      ["d", "day"],
      ["3", "3day"],
      ["4", "4day"],
      ["m", "month"],
      ["y", "year"],
      ["w", "week"],
    ] as const) {
      await press(key);
      await viewIs(view);
    }
    expect(await app.executeSync(`return localStorage.getItem("schedule-view-mode")`)).toBe("week");
    await press("]");
    await app.waitFor(`return document.querySelector("[data-schedule-screen]").dataset.anchor === arguments[0]`, [addDaysKey(today, 7)], 5_000);
    await press("[");
    await press("[");
    await app.waitFor(`return document.querySelector("[data-schedule-screen]").dataset.anchor === arguments[0]`, [addDaysKey(today, -7)], 5_000);
    await press("t");
    await app.waitFor(`return document.querySelector("[data-schedule-screen]").dataset.anchor === arguments[0]`, [today], 5_000);
    expect(await anchor()).toBe(today);
    await app.click("[data-schedule-next]");
    await app.waitFor(`return document.querySelector("[data-schedule-screen]").dataset.anchor === arguments[0]`, [addDaysKey(today, 7)], 5_000);
  });

  it("jumps to a day picked from the title's calendar", async () => {
    await go(`/schedule?view=week&day=${today}`);
    await app.click("[data-period-title]");
    await app.waitFor(`return !!document.querySelector("[data-day-picker]")`, [], 5_000);
    await shot("day-picker");
    await app.click("[data-day-picker-today]");
    await app.waitFor(`return !document.querySelector("[data-day-picker]")`, [], 5_000);
    expect(await app.executeSync(`return document.querySelector("[data-schedule-screen]").dataset.anchor`)).toBe(today);
  });

  it("a pressed slot opens the new-block dialog; a weekly busy block shows on the following Mondays", async () => {
    await go(`/schedule?view=week&day=${monday}`);
    await scrollToHour(8);
    await app.click(`[data-slot="${monday}@9"]`);
    await app.waitFor(`return !!document.querySelector("[data-new-block]")`, [], 5_000);
    await app.clickFound(`return [...document.querySelectorAll("[data-new-block] [role=tab]")].find((b) => b.textContent === "Busy")`);
    await app.waitFor(`return !!document.querySelector("[data-block-name]")`, [], 5_000);
    await app.executeSync(`document.querySelector("[data-block-name]").focus()`);
    await app.performActions([
      {
        type: "key",
        id: "keyboard",
        actions: [..."Gym"].flatMap((c) => [
          { type: "keyDown", value: c },
          { type: "keyUp", value: c },
        ]),
      },
    ]);
    await app.click('[data-new-block] button[aria-label^="Repeat"]');
    await app.clickFound(`return [...document.querySelectorAll("[data-new-block] [role=option]")].find((b) => b.textContent === "Every week on Mon")`);
    await shot("new-block-light");
    await app.click("[data-block-add]");
    await app.waitFor(`return !document.querySelector("[data-new-block]")`, [], 5_000);
    const next = addDaysKey(monday, 7);
    await push(`/today`);
    await go(`/schedule?view=week&day=${next}`);
    await app.waitFor(`return [...document.querySelectorAll('[data-day-col="${next}"] [data-item-key]')].some((c) => c.getAttribute("aria-label").includes("Gym"))`, [], 5_000);
    const r = await app.invoke("db_query", { sql: `SELECT "title", "recurrence_rule", "type" FROM "blocks" WHERE "title" = ?`, params: ["Gym"] });
    expect(r.ok && r.value).toEqual([["Gym", "RRULE:FREQ=WEEKLY;BYDAY=MO", "free"]]);
  });

  it("shows every view, light and dark", async () => {
    await screenshots("seeded");
  });
});
