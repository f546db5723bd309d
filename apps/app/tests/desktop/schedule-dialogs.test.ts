// The schedule's dialogs in the real program on the real encrypted database,
// in Berlin across the end of summer time (25 October 2026): a weekly busy
// block made from a slot press, one occurrence moved ("This event"), the
// series split ("This and following events"), one occurrence deleted; the
// occurrences read back after a restart; a task dragged from the side panel
// onto a rest block, both answers; a day template made and applied.
// Screenshots of every dialog, light and dark.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import type { Block, Task } from "@/types/records";
import { makeBlock } from "../support/schedule";
import { realisticPlanner, SEED } from "../support/seed";
import { retypeKeys, startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";
import { WINDOW_RECT_SCRIPT, type Rect } from "../support/window-rect";

const outDir = fileURLToPath(new URL("../../test-output/desktop/schedule-dialogs/", import.meta.url));
const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-schedule-dialogs-"));
const dataDir = path.join(dataHome, "com.hestrovale.morvanith", "morvanith");
const env = { TZ: "Europe/Berlin" };
let app: ProgramSession;

// Mondays around the change; summer time ends on Sunday 25 October at 03:00.
const MON = ["2026-10-19", "2026-10-26", "2026-11-02", "2026-11-09", "2026-11-16", "2026-11-23"];
const TUE = "2026-10-20";
// 09:00 in Berlin: UTC+2 before the change, UTC+1 after it.
const nineUtc = (day: string) => `${day}T${day < "2026-10-25" ? "07" : "08"}:00:00.000Z`;
const TASK_ID = "task-dialogs-drop";

function plannerText(): string {
  const doc = realisticPlanner();
  doc.routines = [];
  doc.blocks = [];
  const base = doc.tasks.find((t: Task) => t.id === SEED.tasks.shoes)!;
  doc.tasks.push({ ...base, id: TASK_ID, title: "Sketch the offsite plan", stageId: null, deadline: null, scheduledStart: null, estimatedMinutes: 60 });
  const at = "2026-10-01T08:00:00.000Z";
  const block = (id: string, start: string, end: string, extra: Partial<Block>): Block =>
    makeBlock({ id, start, end, allDay: null, importedFromGoogle: null, createdAt: at, updatedAt: at, ...extra });
  doc.blocks.push(
    // Tuesday 18:30–22:00 Berlin.
    block("rest-evening", "2026-10-20T16:30:00.000Z", "2026-10-20T20:00:00.000Z", { type: "rest", title: "Quiet evening" }),
    // A rule from outside the app's subset: shown, not changeable.
    block("google-series", "2026-10-21T10:00:00.000Z", "2026-10-21T11:00:00.000Z", {
      title: "Board call",
      isRecurring: true,
      recurrenceRule: "RRULE:FREQ=WEEKLY;BYDAY=WE;BYHOUR=12",
      timeZone: "Europe/Berlin",
      googleEventId: "evt-1",
    }),
  );
  return JSON.stringify(doc);
}

async function importPlanner(text: string): Promise<void> {
  const file = path.join(dataDir, "dialogs-seed.json");
  writeFileSync(file, text);
  const r = await app.executeAsync<{ ok: boolean; value?: { result: string }; error?: string }>(
    `const [file, done] = arguments;
     window.__MORVANITH_AUTOMATION__.importFromPath(file).then((value) => done({ ok: true, value }), (e) => done({ ok: false, error: String(e) }));`,
    [file],
  );
  if (!r.ok || r.value?.result !== "ok") throw new Error(`import failed: ${r.error ?? r.value?.result}`);
}

const push = (url: string) => app.executeSync(`history.pushState(null, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate"));`, [url]);

async function go(url: string) {
  await push("/today");
  await app.waitFor(`return !document.querySelector("[data-schedule-screen]")`, [], 10_000);
  await push(url);
  await app.waitFor(`return !!document.querySelector("[data-schedule-screen]")`, [], 10_000);
}

async function rows<T = unknown[]>(sql: string, params: unknown[] = []): Promise<T[]> {
  const r = await app.invoke("db_query", { sql, params });
  if (!r.ok) throw new Error(String(r.error));
  return r.value as T[];
}

/** Polls a query until its rows satisfy the check (writes reach the disk in the background). */
async function eventually<T = unknown[]>(sql: string, params: unknown[], check: (rows: T[]) => boolean): Promise<T[]> {
  const until = Date.now() + 10_000;
  let last: T[] = [];
  while (Date.now() < until) {
    last = await rows<T>(sql, params);
    if (check(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  return last;
}

const click = (selector: string) => app.click(selector);
const clickText = (scope: string, text: string) => app.clickText(scope, text);
const shown = (selector: string) => app.waitFor(`return !!document.querySelector(arguments[0])`, [selector], 5_000);
const gone = (selector: string) => app.waitFor(`return !document.querySelector(arguments[0])`, [selector], 5_000);

/** Replaces a field's text by typing, as a user would. */
async function typeInto(selector: string, text: string) {
  await app.executeSync(`const el = document.querySelector(arguments[0]); el.focus(); el.select();`, [selector]);
  await app.performActions(retypeKeys(text));
}

async function still() {
  await app.waitFor(`return document.getAnimations().every((a) => a.playState !== "running")`, [], 3_000).catch(() => undefined);
  await new Promise((r) => setTimeout(r, 150));
}

const themeScript = `const [theme, done] = arguments; window.__MORVANITH_AUTOMATION__.setTheme(theme).then(() => done(true));`;

/** The screen as it is now, light and dark. */
async function shots(name: string) {
  mkdirSync(outDir, { recursive: true });
  for (const theme of ["light", "dark"] as const) {
    await app.executeAsync(themeScript, [theme]);
    await still();
    writeFileSync(path.join(outDir, `${name}-${theme}.png`), await app.screenshot());
  }
  await app.executeAsync(themeScript, ["light"]);
}

/** The Standup chips of the shown week: day column and item key, in order. */
const standups = () =>
  app.executeSync<string[]>(
    `return [...document.querySelectorAll("[data-day-col] [data-item-key]")].filter((c) => c.getAttribute("aria-label").includes("Standup")).map((c) => c.closest("[data-day-col]").dataset.dayCol + " " + c.dataset.itemKey);`,
  );

async function weekOf(day: string): Promise<string[]> {
  await go(`/schedule?view=week&day=${day}`);
  await app.waitFor(`return document.querySelector("[data-schedule-screen]")?.dataset.anchor === arguments[0]`, [day], 5_000);
  await new Promise((r) => setTimeout(r, 200));
  return standups();
}

/** Opens the Standup occurrence of a Monday. */
async function openOccurrence(day: string) {
  await go(`/schedule?view=week&day=${day}`);
  const sel = `[data-day-col="${day}"] [data-item-key^="b-"]`;
  await app.waitFor(`return [...document.querySelectorAll(arguments[0])].some((c) => c.getAttribute("aria-label").includes("Standup"))`, [sel], 5_000);
  await app.clickFound(`return [...document.querySelectorAll(arguments[0])].find((c) => c.getAttribute("aria-label").includes("Standup"))`, [sel]);
  await shown("[data-block-edit]");
}

async function setTimes(from: string, to: string) {
  await typeInto(`[data-block-edit] input[aria-label="Start"]`, from);
  await typeInto(`[data-block-edit] input[aria-label="End"]`, to);
}

async function answerScope(scope: "this" | "following" | "all") {
  await shown("[data-scope-dialog]");
  await click(`[data-scope="${scope}"]`);
  await click("[data-scope-ok]");
  await gone("[data-scope-dialog]");
  await gone("[data-block-edit]");
}

let seriesId = "";
const series = () =>
  rows<[string, string, string, number, string | null, string | null]>(
    `SELECT "id", "start", COALESCE("recurrence_rule", ''), "is_recurring", "series_id", "original_start" FROM "blocks" WHERE "title" = 'Standup' AND "deleted_at" IS NULL ORDER BY "start"`,
  );

beforeAll(async () => {
  app = await startProgram({ xdgDataHome: dataHome, env });
  await app.setWindowRect({ width: 1100, height: 720 });
  await passWelcome(app);
  await app.executeSync(`localStorage.removeItem("schedule-view-mode"); localStorage.removeItem("schedule-hour-height");`);
  await importPlanner(plannerText());
});

afterAll(async () => {
  await app?.close();
  rmSync(dataHome, { recursive: true, force: true, maxRetries: 10 });
});

describe("a weekly series across the end of summer time", () => {
  it("a pressed slot makes a busy block every Monday at 09:00 local", async () => {
    await go(`/schedule?view=week&day=${MON[0]}`);
    await click(`[data-slot="${MON[0]}@9"]`);
    await shown("[data-new-block]");
    await clickText("[data-new-block] [role=tab]", "Busy");
    await typeInto("[data-block-name]", "Standup");
    await click('[data-new-block] button[aria-label^="Repeat"]');
    await clickText("[data-new-block] [role=option]", "Every week on Mon");
    await shots("new-block");
    await click("[data-block-add]");
    await gone("[data-new-block]");
    const [row] = await eventually(`SELECT "id", "start", "recurrence_rule", "time_zone" FROM "blocks" WHERE "title" = 'Standup'`, [], (r) => r.length === 1);
    expect(row.slice(1)).toEqual([nineUtc(MON[0]), "RRULE:FREQ=WEEKLY;BYDAY=MO", "Europe/Berlin"]);
    seriesId = String(row[0]);
    // After the change the same wall-clock hour is an hour later in UTC.
    expect(await weekOf(MON[1])).toEqual([`${MON[1]} b-${seriesId}@${nineUtc(MON[1])}`]);
  });

  it('"This event" moves only the third occurrence: an override row', async () => {
    await openOccurrence(MON[2]);
    await setTimes("10:00", "11:00");
    await shots("edit-occurrence");
    await click("[data-edit-save]");
    await shown("[data-scope-dialog]");
    await shots("scope-edit");
    await answerScope("this");
    const r = await eventually<unknown[]>(
      `SELECT "start", "end", "original_start" FROM "blocks" WHERE "series_id" = ? AND "deleted_at" IS NULL`,
      [seriesId],
      (x) => x.length === 1,
    );
    expect(r).toEqual([["2026-11-02T09:00:00.000Z", "2026-11-02T10:00:00.000Z", nineUtc(MON[2])]]);
    expect(await weekOf(MON[3])).toEqual([`${MON[3]} b-${seriesId}@${nineUtc(MON[3])}`]);
  });

  it('"This and following events" ends the series with UNTIL and starts a new one', async () => {
    await openOccurrence(MON[4]);
    await setTimes("11:00", "12:00");
    await click("[data-edit-save]");
    await answerScope("following");
    const all = await eventually(
      `SELECT "id", "start", "recurrence_rule" FROM "blocks" WHERE "title" = 'Standup' AND "is_recurring" = 1 AND "deleted_at" IS NULL ORDER BY "start"`,
      [],
      (x) => x.length === 2,
    );
    expect(all).toHaveLength(2);
    expect(all[0][0]).toBe(seriesId);
    expect(String(all[0][2])).toMatch(/UNTIL=/);
    expect(all[1][1]).toBe("2026-11-16T10:00:00.000Z");
  });

  it('deleting one occurrence with "This event" stores an exception date and the chip goes', async () => {
    await openOccurrence(MON[1]);
    await click("[data-edit-delete]");
    await shown("[data-scope-dialog]");
    await shots("scope-delete");
    await answerScope("this");
    const [[rule]] = await eventually<[string]>(`SELECT "recurrence_rule" FROM "blocks" WHERE "id" = ?`, [seriesId], (x) => /EXDATE/.test(String(x[0]?.[0])));
    expect(rule).toMatch(/EXDATE/);
    expect(await weekOf(MON[1])).toEqual([]);
  });

  it("the same occurrences come back after a restart", async () => {
    const before: string[][] = [];
    for (const day of MON) before.push(await weekOf(day));
    const stored = await series();
    await app.close();
    app = await startProgram({ xdgDataHome: dataHome, env });
    await app.setWindowRect({ width: 1100, height: 720 });
    await passWelcome(app);
    const after: string[][] = [];
    for (const day of MON) after.push(await weekOf(day));
    expect(await series()).toEqual(stored);
    expect(after).toEqual(before);
    // Mondays at 09:00 (UTC+2, then UTC+1), none on 26 October, 10:00 on 2 November, 11:00 from 16 November.
    const starts = after.map((w) => w.map((s) => s.split(" ")[0]));
    expect(starts).toEqual([[MON[0]], [], [MON[2]], [MON[3]], [MON[4]], [MON[5]]]);
    const newSeries = stored.find((r) => r[3] === 1 && r[0] !== seriesId)![0];
    expect(after[0][0]).toBe(`${MON[0]} b-${seriesId}@${nineUtc(MON[0])}`);
    expect(after[3][0]).toBe(`${MON[3]} b-${seriesId}@${nineUtc(MON[3])}`);
    expect(after[4][0]).toBe(`${MON[4]} b-${newSeries}@2026-11-16T10:00:00.000Z`);
    expect(after[5][0]).toBe(`${MON[5]} b-${newSeries}@2026-11-23T10:00:00.000Z`);
  }, 180_000);

  it("a series with a rule from outside shows its times as text and offers only Close", async () => {
    await go(`/schedule?view=week&day=2026-10-21`);
    await app.waitFor(`return !!document.querySelector('[data-item-key="b-google-series"]')`, [], 5_000);
    await click('[data-item-key="b-google-series"]');
    await shown("[data-block-edit]");
    expect(await app.executeSync(`return document.querySelector("[data-edit-fixed-time]").textContent`)).toBe("21 October, 12:00-13:00");
    expect(await app.executeSync(`return !!document.querySelector("[data-edit-save]") || !!document.querySelector("[data-edit-delete]")`)).toBe(false);
    await shots("edit-read-only");
    await clickText("[data-block-edit] button", "Close");
    await gone("[data-block-edit]");
  });
});

describe("side panel", () => {
  async function dragTaskTo(day: string, hour: number) {
    const row = await app.waitFor<Rect>(
      `${WINDOW_RECT_SCRIPT} const el = document.querySelector(arguments[0]); return el ? windowRect(el) : null;`,
      [`[data-panel-task="${TASK_ID}"]`],
      5_000,
    );
    await app.executeSync(
      `const el = document.querySelector("[data-grid-scroll]"); const body = document.querySelector("[data-grid-body]"); el.scrollTop = ((arguments[0] - 4 + 24) % 24) * (body.offsetHeight / 24) - 40;`,
      [hour],
    );
    await new Promise((r) => setTimeout(r, 300));
    const col = await app.executeSync<Rect>(`${WINDOW_RECT_SCRIPT} return windowRect(document.querySelector(arguments[0]));`, [`[data-day-col="${day}"]`]);
    const to = { x: (col.left + col.right) / 2, y: col.top + ((col.bottom - col.top) * ((hour - 4) * 60 + 3)) / 1440 };
    const from = { x: (row.left + row.right) / 2, y: (row.top + row.bottom) / 2 };
    await app.performActions([
      {
        type: "pointer",
        id: "mouse",
        parameters: { pointerType: "mouse" },
        actions: [
          { type: "pointerMove", x: Math.round(from.x), y: Math.round(from.y), origin: "viewport" },
          { type: "pointerDown", button: 0 },
          { type: "pointerMove", x: Math.round(from.x) - 10, y: Math.round(from.y) + 4, origin: "viewport", duration: 60 },
          { type: "pointerMove", x: Math.round((from.x + to.x) / 2), y: Math.round((from.y + to.y) / 2), origin: "viewport", duration: 150 },
          { type: "pointerMove", x: Math.round(to.x), y: Math.round(to.y), origin: "viewport", duration: 150 },
          { type: "pause", duration: 80 },
          { type: "pointerUp", button: 0 },
        ],
      },
    ]);
  }
  const scheduled = () => rows<[string | null]>(`SELECT "scheduled_start" FROM "tasks" WHERE "id" = ?`, [TASK_ID]);

  it("a task dropped onto a rest block asks: Cancel leaves it unscheduled, Place anyway schedules it", async () => {
    await go(`/schedule?view=week&day=${TUE}`);
    await shots("panel");
    await dragTaskTo(TUE, 18);
    await shown("[data-rest-confirm]");
    await shots("rest-confirm");
    await clickText("[data-rest-confirm] button", "Cancel");
    await gone("[data-rest-confirm]");
    await new Promise((r) => setTimeout(r, 300));
    expect(await scheduled()).toEqual([[null]]);
    expect(await app.executeSync(`return !!document.querySelector(arguments[0])`, [`[data-panel-task="${TASK_ID}"]`])).toBe(true);
    await dragTaskTo(TUE, 18);
    await shown("[data-rest-confirm]");
    await click("[data-place-anyway]");
    expect(await eventually(`SELECT "scheduled_start" FROM "tasks" WHERE "id" = ?`, [TASK_ID], (r) => r[0]?.[0] !== null)).toEqual([["2026-10-20T16:00:00.000Z"]]);
  });

  it("the placed task opens its dialog; Delete takes it off the schedule and back into the panel", async () => {
    await go(`/schedule?view=week&day=${TUE}`);
    await click(`[data-item-key="t-${TASK_ID}"]`);
    await shown("[data-block-edit]");
    expect(await app.executeSync(`return document.querySelector('[data-block-edit] input[aria-label="End"]').disabled`)).toBe(true);
    await shots("edit-task");
    await click("[data-edit-delete]");
    await gone("[data-block-edit]");
    expect(await eventually(`SELECT "scheduled_start", "status" FROM "tasks" WHERE "id" = ?`, [TASK_ID], (r) => r[0]?.[0] === null)).toEqual([[null, "open"]]);
    await shown(`[data-panel-task="${TASK_ID}"]`);
  });

  it('a day template "Workday" is made and applied to the shown day, 23:00–07:00 running into the next date', async () => {
    await go(`/schedule?view=week&day=${TUE}`);
    await click("[data-routine-new]");
    await shown("[data-routine-modal]");
    expect(await app.executeSync(`return document.querySelector("[data-routine-create]").disabled`)).toBe(true);
    await typeInto("[data-routine-name]", "Workday");
    await click("[data-routine-add-block]");
    await app.waitFor(`return document.querySelectorAll("[data-routine-entry]").length === 2`, [], 5_000);
    // The second entry: its name and its two time fields.
    await app.executeSync(
      `const e = document.querySelectorAll("[data-routine-entry]")[1];
       e.querySelector("[data-routine-block-title]").setAttribute("data-second-title", "");
       e.querySelectorAll("input[aria-label]").forEach((el, i) => el.setAttribute("data-second-time", String(i)));`,
    );
    await typeInto("[data-second-title]", "Sleep");
    await typeInto(`[data-second-time="0"]`, "23:00");
    await typeInto(`[data-second-time="1"]`, "07:00");
    await shots("routine-modal");
    await click("[data-routine-create]");
    await gone("[data-routine-modal]");
    await shown('[data-routine="Workday"]');
    await click('[data-routine="Workday"] [data-routine-apply]');
    await still();
    await shots("panel-templates");
    const made = await eventually(
      `SELECT "title", "type", "start", "end" FROM "blocks" WHERE "title" IN ('Work', 'Sleep') AND "deleted_at" IS NULL ORDER BY "start"`,
      [],
      (r) => r.length === 2,
    );
    expect(made).toEqual([
      ["Work", "free", "2026-10-20T07:00:00.000Z", "2026-10-20T16:00:00.000Z"],
      ["Sleep", "rest", "2026-10-20T21:00:00.000Z", "2026-10-21T05:00:00.000Z"],
    ]);
  });
});
