/**
 * The Google Calendar pieces of the real program on its encrypted database,
 * without a Google account signed in on this device: the schedule's calendar
 * list (hide and show, the default calendar, the options dialog and removal)
 * and the settings section's signed-out state. Screenshots, light and dark,
 * go to test-output/desktop/google-calendar.
 */
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, beforeAll, expect, it } from "vitest";

import type { Calendar } from "@/types/records";

import { realisticPlanner } from "../support/seed";
import { startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";

const outDir = fileURLToPath(new URL("../../test-output/desktop/google-calendar/", import.meta.url));
const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-gcal-"));
const dataDir = path.join(dataHome, "com.hestrovale.morvanith", "morvanith");
let app: ProgramSession;

function calendar(id: string, name: string): Calendar {
  const at = "2026-12-01T08:00:00.000Z";
  return { id, name, colorKey: "#4285F4", googleCalendarId: `${id}@group.calendar.example`, createdAt: at, updatedAt: at, deletedAt: null, syncedAt: null, dirty: false, userId: null } as Calendar;
}

const shot = async (name: string) => writeFileSync(path.join(outDir, `${name}.png`), await app.screenshot());
const push = (url: string) => app.executeSync(`history.pushState(null, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate"));`, [url]);
const click = (selector: string) => app.waitFor(`const el = document.querySelector(arguments[0]); if (el) el.click(); return !!el;`, [selector], 10_000);
const local = (key: string) => app.executeSync<string | null>(`return localStorage.getItem(arguments[0]);`, [key]);
const setTheme = (theme: string) => app.executeAsync(`const [t, done] = arguments; window.__MORVANITH_AUTOMATION__.setTheme(t).then(() => done(true));`, [theme]);

beforeAll(async () => {
  mkdirSync(outDir, { recursive: true });
  app = await startProgram({ xdgDataHome: dataHome });
  await passWelcome(app);
  await app.setWindowRect({ width: 1100, height: 720 });
  const doc = { ...realisticPlanner(), calendars: [calendar("cal-work", "Work"), calendar("cal-family", "Family and friends — shared")] };
  const file = path.join(dataDir, "gcal-seed.json");
  writeFileSync(file, JSON.stringify(doc));
  const r = await app.executeAsync<{ ok: boolean; value?: { result: string }; error?: string }>(
    `const [file, done] = arguments;
     window.__MORVANITH_AUTOMATION__.importFromPath(file).then((value) => done({ ok: true, value }), (e) => done({ ok: false, error: String(e) }));`,
    [file],
  );
  if (!r.ok || r.value?.result !== "ok") throw new Error(`import failed: ${r.error ?? r.value?.result}`);
});

afterAll(async () => {
  await app?.close();
  rmSync(dataHome, { recursive: true, force: true });
});

it("lists the calendars on the schedule: hide, make default, and remove through the options dialog", async () => {
  await push("/schedule?view=week");
  await app.waitFor(`return document.querySelectorAll("[data-calendar-row]").length === 2`, [], 15_000);
  await app.executeSync(`document.querySelector("[data-schedule-calendars]").scrollIntoView({ block: "end" });`);
  await shot("calendar-list-light");

  await click('[data-calendar-row="cal-work"] [role=checkbox]');
  expect(JSON.parse((await local("morvanith-visible-calendars")) ?? "null")).toEqual(["cal-work"]);
  expect(await app.executeSync(`return document.querySelector('[data-calendar-row="cal-work"] [role=checkbox]').getAttribute("aria-checked")`)).toBe("false");
  await click('[data-calendar-default="cal-family"]');
  expect(await local("morvanith-active-calendar")).toBe("cal-family");
  await app.waitFor(`return document.querySelector('[data-calendar-default="cal-family"]').textContent === "Default"`, [], 5_000);
  await shot("calendar-list-hidden-and-default");

  await setTheme("dark");
  await shot("calendar-list-dark");

  // No Google account on this device: the dialog offers removal only.
  await click('[data-calendar-options="cal-family"]');
  await app.waitFor(`return !!document.querySelector("[data-dialog-card] [data-calendar-dialog-button=remove]")`, [], 5_000);
  expect(await app.executeSync(`return !!document.querySelector("[data-calendar-dialog-button=delete-in-google]")`)).toBe(false);
  await shot("calendar-options-dark");
  await setTheme("light");
  await shot("calendar-options-light");
  await click("[data-dialog-card] [data-calendar-dialog-button=remove]");
  await app.waitFor(`return !document.querySelector("[data-dialog-card]") && document.querySelectorAll("[data-calendar-row]").length === 1`, [], 10_000);
  // The removed calendar was the default one: the default goes with it.
  expect(await local("morvanith-active-calendar")).toBeNull();
  const rows = await app.invoke("db_query", { sql: `SELECT "id" FROM "calendars" WHERE "deleted_at" IS NULL`, params: [] });
  expect(rows.ok && rows.value).toEqual([["cal-work"]]);
});

it("shows the signed-out state of the Google section in the settings", async () => {
  await push("/settings");
  await app.waitFor(`return !!document.querySelector("[data-google-section]")`, [], 15_000);
  await app.waitFor(`return document.querySelector("[data-google-section]").textContent.includes("Sign in to use Google Calendar")`, [], 10_000);
  expect(await app.executeSync(`return document.querySelector("[data-google-section]").textContent`)).toContain(
    "Google Calendar connects to your morvanith account, so one connection works on all your devices.",
  );
  expect(await app.executeSync(`return !!document.querySelector("[data-google-calendars]")`)).toBe(false);
  await app.executeSync(`document.querySelector("[data-google-section]").scrollIntoView({ block: "center" });`);
  await shot("settings-signed-out-light");
  await setTheme("dark");
  await shot("settings-signed-out-dark");
  await setTheme("light");

  await click("[data-google-section] button");
  await app.waitFor(`return location.pathname === "/account"`, [], 5_000);
});
