/**
 * The Google Calendar pieces of the real program on its encrypted database.
 * The ordinary build, without a Google account on this device: the
 * schedule's calendar list (hide and show, the default calendar, the options
 * dialog and removal) and the settings section's signed-out state. The Google
 * test build, signed in to the backend stand-in: the whole link, from the
 * consent in the desktop's browser to a disconnect, with a weekly block kept
 * in step with the Google stand-in both ways, and blocks that stay one event
 * when an insert's answer is lost, a block moves to another calendar, or an
 * insert goes out with the retry timer. Screenshots, light and dark, go
 * to test-output/desktop/google-calendar.
 */
import "../support/node-websocket";

import { chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import type { Server } from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, beforeAll, describe, expect, it } from "vitest";

import type { Calendar } from "@/types/records";

import { startCluster } from "../../../../backend/stand-in/cluster.mjs";
import { createDatabase, migrate, startStandIn, type StandIn } from "../../../../backend/stand-in/server.mjs";
import { startAccountFront } from "../support/account-front";
import { startGoogleStandIn, type GoogleStandIn } from "../support/google-stand-in";
import { realisticPlanner } from "../support/seed";
import { createAccount, type Account } from "../support/sync-device";
import { buildDir, retypeKeys, startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";
import { WINDOW_RECT_SCRIPT } from "../support/window-rect";

const outDir = fileURLToPath(new URL("../../test-output/desktop/google-calendar/", import.meta.url));
const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-gcal-"));
const dataDir = path.join(dataHome, "com.hestrovale.morvanith", "morvanith");
let app: ProgramSession;

function calendar(id: string, name: string): Calendar {
  const at = "2026-12-01T08:00:00.000Z";
  return {
    id,
    name,
    colorKey: "#4285F4",
    googleCalendarId: `${id}@group.calendar.example`,
    createdAt: at,
    updatedAt: at,
    deletedAt: null,
    syncedAt: null,
    dirty: false,
    userId: null,
  } as Calendar;
}

const shot = async (name: string) => writeFileSync(path.join(outDir, `${name}.png`), await app.screenshot());
const push = (url: string) => app.executeSync(`history.pushState(null, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate"));`, [url]);
/** Waits until the element is there, then presses it through WebDriver's hit-tested element click. */
const click = async (selector: string, timeout = 10_000) => {
  await app.waitFor(`const el = document.querySelector(arguments[0]); return !!el && !el.disabled;`, [selector], timeout);
  await app.click(selector);
};
const local = (key: string) => app.executeSync<string | null>(`return localStorage.getItem(arguments[0]);`, [key]);
const setTheme = (theme: string) => app.executeAsync(`const [t, done] = arguments; window.__MORVANITH_AUTOMATION__.setTheme(t).then(() => done(true));`, [theme]);

describe("the ordinary build, no Google account on this device", () => {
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
    rmSync(dataHome, { recursive: true, force: true, maxRetries: 10 });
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
});

/*
 * The whole link in the Google test build (scripts/build-google-test.sh): the
 * backend with its token broker and Google are the local stand-ins on the
 * build's two fixed loopback ports, and the desktop's default browser is a
 * stand-in on PATH that loads the consent address in headless Chromium, whose
 * redirect reaches the program's own loopback listener.
 */
describe("the Google test build, signed in", () => {
  const googleBinary = path.join(`${buildDir}-google`, "src/lib/morvanith");
  const BACKEND_PORT = Number(process.env.MORVANITH_GOOGLE_TEST_BACKEND_PORT ?? 47816);
  const GOOGLE_PORT = Number(process.env.MORVANITH_GOOGLE_TEST_PORT ?? 47817);
  const TEAM = "team-blocks@group.calendar.example";
  const home = mkdtempSync(path.join(tmpdir(), "morvanith-gcal-link-"));
  const configHome = path.join(home, "config");
  const opened = path.join(home, "opened.txt");
  let cluster: { url(db?: string): string; stop(): void } | undefined;
  let backend: StandIn | undefined;
  let front: Server | undefined;
  let google: GoogleStandIn | undefined;
  let account: Account;
  let calendarId = "";
  let masterEventId = "";
  // The Monday after next at 09:00 UTC (the program runs in UTC here), and the one after it.
  const monday = (() => {
    const d = new Date();
    d.setUTCDate(d.getUTCDate() + ((8 - d.getUTCDay()) % 7 || 7) + 7);
    return d.toISOString().slice(0, 10);
  })();
  const nextMonday = new Date(Date.parse(monday) + 7 * 86_400_000).toISOString().slice(0, 10);

  /** The browser launcher the desktop's opener finds: it notes the address and loads it headless. */
  function installBrowserStandIn(): string {
    const bin = path.join(home, "bin");
    const apps = path.join(home, "applications");
    for (const dir of [bin, apps, configHome]) mkdirSync(dir, { recursive: true });
    const script = path.join(bin, "morvanith-test-browser");
    writeFileSync(
      script,
      `#!/bin/sh
printf '%s\\n' "$1" >> '${opened}'
exec chromium --headless --no-sandbox --disable-gpu --disable-background-networking --disable-component-update --no-first-run \\
  --user-data-dir='${path.join(home, "chromium")}' --dump-dom "$1" >/dev/null 2>&1
`,
    );
    chmodSync(script, 0o755);
    writeFileSync(
      path.join(apps, "morvanith-test-browser.desktop"),
      "[Desktop Entry]\nType=Application\nName=Test browser\nExec=morvanith-test-browser %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n",
    );
    writeFileSync(
      path.join(configHome, "mimeapps.list"),
      "[Default Applications]\nx-scheme-handler/http=morvanith-test-browser.desktop\nx-scheme-handler/https=morvanith-test-browser.desktop\n",
    );
    return bin;
  }

  const clickText = async (scope: string, text: string) => {
    const find = `return [...document.querySelectorAll(arguments[0])].find((e) => !e.disabled && e.textContent.trim() === arguments[1]) ?? null;`;
    await app.waitFor(`return !!(() => { ${find} })()`, [scope, text], 15_000);
    await app.clickFound(find, [scope, text]);
  };
  const shown = (selector: string, timeout = 15_000) => app.waitFor(`return !!document.querySelector(arguments[0])`, [selector], timeout);
  const gone = (selector: string, timeout = 15_000) => app.waitFor(`return !document.querySelector(arguments[0])`, [selector], timeout);
  const sectionSays = (text: string, timeout = 20_000) =>
    app.waitFor(`return !!document.querySelector("[data-google-section]")?.textContent.includes(arguments[0])`, [text], timeout);

  async function typeInto(selector: string, text: string) {
    await app.waitFor(
      `const el = document.querySelector(arguments[0]); if (!el) return false; el.focus(); el.select?.(); return document.activeElement === el;`,
      [selector],
      15_000,
    );
    await app.performActions(retypeKeys(text));
  }

  /** The window light and dark, once animations have settled. */
  async function shots(name: string) {
    for (const theme of ["light", "dark"] as const) {
      await setTheme(theme);
      await app.waitFor(`return document.getAnimations().every((a) => a.playState !== "running")`, [], 3_000).catch(() => undefined);
      await new Promise((r) => setTimeout(r, 200));
      await shot(`${name}-${theme}`);
    }
    await setTheme("light");
  }

  async function rows<T = unknown[]>(sql: string, params: unknown[] = []): Promise<T[]> {
    const r = await app.invoke("db_query", { sql, params });
    if (!r.ok) throw new Error(String(r.error));
    return r.value as T[];
  }

  /** Polls until `check` holds: pushes and pulls run in the background. */
  async function until(what: string, check: () => boolean | Promise<boolean>, timeoutMs = 20_000) {
    for (const end = Date.now() + timeoutMs; Date.now() < end;) {
      if (await check()) return;
      await new Promise((r) => setTimeout(r, 200));
    }
    throw new Error(`timed out waiting for ${what}`);
  }

  async function openSettingsAt(selector: string) {
    await push("/today");
    await push("/settings");
    await shown(selector);
    await app.executeSync(`document.querySelector(arguments[0]).scrollIntoView({ block: "center" });`, [selector]);
  }

  async function openWeek(day: string) {
    await push("/today");
    await gone("[data-schedule-screen]");
    await push(`/schedule?view=week&day=${day}`);
    await app.waitFor(`return document.querySelector("[data-schedule-screen]")?.dataset.anchor === arguments[0]`, [day], 15_000);
  }

  /** A real pointer press in the middle of the element. */
  async function pressOn(selector: string): Promise<void> {
    const r = await app.waitFor<{ left: number; top: number; right: number; bottom: number }>(
      `${WINDOW_RECT_SCRIPT} const el = document.querySelector(arguments[0]); if (!el) return null; el.scrollIntoView({ block: "nearest" }); const r = windowRect(el); return r.right > r.left ? r : null;`,
      [selector],
      15_000,
    );
    const x = Math.round((r.left + r.right) / 2);
    const y = Math.round((r.top + r.bottom) / 2);
    await app.performActions([
      {
        type: "pointer",
        id: "mouse",
        parameters: { pointerType: "mouse" },
        actions: [
          { type: "pointerMove", x, y, duration: 0 },
          { type: "pointerDown", button: 0 },
          { type: "pointerUp", button: 0 },
        ],
      },
    ]);
  }

  const chipTitles = (day: string) =>
    app.executeSync<string[]>(`return [...document.querySelectorAll(arguments[0])].map((c) => c.getAttribute("aria-label"))`, [`[data-day-col="${day}"] [data-item-key^="b-"]`]);

  const teamEvents = () => [...google!.calendars.get(TEAM)!.events.values()];

  beforeAll(async () => {
    mkdirSync(outDir, { recursive: true });
    cluster = await startCluster();
    const databaseUrl = await createDatabase(cluster.url(), "google_link");
    await migrate(databaseUrl);
    google = await startGoogleStandIn({ port: GOOGLE_PORT });
    google.addCalendar({ id: google.email, summary: google.email, primary: true });
    google.addCalendar({ id: TEAM, summary: "Team blocks" });
    backend = await startStandIn({ databaseUrl, functions: { "google-calendar": (call) => google!.broker(call) } });
    front = await startAccountFront(backend.url, BACKEND_PORT);
    account = await createAccount(backend);
    const bin = installBrowserStandIn();
    app = await startProgram({
      xdgDataHome: home,
      binary: googleBinary,
      env: { TZ: "UTC", XDG_CONFIG_HOME: configHome, PATH: `${bin}:${process.env.PATH ?? ""}` },
    });
    await passWelcome(app);
    await app.setWindowRect({ width: 1100, height: 720 });
  }, 180_000);

  afterAll(async () => {
    await app?.close().catch(() => undefined);
    await new Promise((r) => (front ? front.close(() => r(undefined)) : r(undefined)));
    await backend?.close().catch(() => undefined);
    await google?.close().catch(() => undefined);
    cluster?.stop();
    rmSync(home, { recursive: true, force: true, maxRetries: 10 });
  });

  it("signs in, connects through the loopback consent and adds a calendar", async () => {
    await push("/account");
    await click('[data-auth-mode="signin"]', 15_000);
    await typeInto("#auth-email", account.email);
    await typeInto("#auth-password", account.password);
    await click("[data-primary-action]", 15_000);
    await shown("[data-account-email]", 30_000);

    await openSettingsAt("[data-google-section]");
    await sectionSays("Not connected");
    await shots("settings-not-connected");
    await clickText("[data-google-section] button", "Connect");
    await sectionSays(`Connected as ${google!.email}`, 40_000);

    // The consent address went to the desktop's browser, with PKCE and a loopback redirect; the code came back and was exchanged.
    const consent = new URL(readFileSync(opened, "utf8").trim().split("\n")[0]);
    expect(consent.origin + consent.pathname).toBe(`${google!.origin}/o/oauth2/v2/auth`);
    expect(consent.searchParams.get("code_challenge_method")).toBe("S256");
    expect(consent.searchParams.get("redirect_uri")).toMatch(/^http:\/\/127\.0\.0\.1:\d+$/);
    expect(google!.brokerCalls[0]).toBe("exchange");
    expect(await rows(`SELECT "google_email", "client" FROM "google_links" WHERE "deleted_at" IS NULL`)).toEqual([[google!.email, "desktop"]]);

    await app.waitFor(`return document.querySelectorAll("[data-google-calendar-row]").length === 2`, [], 20_000);
    // Opened afresh, the section reads the link back and lists the calendars again.
    await openSettingsAt("[data-google-calendars]");
    await app.waitFor(`return document.querySelectorAll("[data-google-calendar-row]").length === 2`, [], 20_000);
    await app.executeSync(`document.querySelector("[data-google-calendars]").scrollIntoView({ block: "center" });`);
    await shots("settings-connected");

    await clickText(`[data-google-calendar-row="${TEAM}"] button`, "Add to app");
    await app.waitFor(`return document.querySelector(arguments[0])?.textContent.includes("Remove")`, [`[data-google-calendar-row="${TEAM}"]`], 10_000);
    const [[id]] = await rows<[string]>(`SELECT "id" FROM "calendars" WHERE "google_calendar_id" = ? AND "deleted_at" IS NULL`, [TEAM]);
    calendarId = id;
    await app.executeSync(`document.querySelector("[data-google-calendars]").scrollIntoView({ block: "center" });`);
    await shots("settings-with-calendars");
  }, 150_000);

  it('a weekly busy block is one recurring event; one occurrence changed with "This event" patches its instance', async () => {
    await openWeek(monday);
    await shown(`[data-calendar-row="${calendarId}"]`);
    await click(`[data-calendar-default="${calendarId}"]`);
    expect(await local("morvanith-active-calendar")).toBe(calendarId);

    await click(`[data-slot="${monday}@9"]`);
    await shown("[data-new-block]");
    await clickText("[data-new-block] [role=tab]", "Busy");
    await typeInto("[data-block-name]", "Planning");
    await click('[data-new-block] button[aria-label^="Repeat"]');
    await clickText("[data-new-block] [role=option]", "Every week on Mon");
    await click("[data-block-add]");
    await gone("[data-new-block]");

    await until("the event in Google", () => teamEvents().length === 1);
    const [event] = teamEvents();
    masterEventId = event.id;
    expect(event.summary).toBe("Planning");
    expect(event.start?.dateTime && Date.parse(event.start.dateTime)).toBe(Date.parse(`${monday}T09:00:00Z`));
    expect(event.recurrence).toEqual(["RRULE:FREQ=WEEKLY;BYDAY=MO"]);
    const inserts = google!.requests.filter((r) => r.method === "POST" && r.path === `/calendar/v3/calendars/${encodeURIComponent(TEAM)}/events`);
    expect(inserts).toHaveLength(1);

    // The second Monday moves an hour later, this occurrence only.
    await openWeek(nextMonday);
    const chip = `[data-day-col="${nextMonday}"] [data-item-key^="b-"]`;
    await click(chip);
    await shown("[data-block-edit]");
    await typeInto(`[data-block-edit] input[aria-label="Start"]`, "10:00");
    await typeInto(`[data-block-edit] input[aria-label="End"]`, "11:00");
    await click("[data-edit-save]");
    await shown("[data-scope-dialog]");
    await click('[data-scope="this"]');
    await click("[data-scope-ok]");
    await gone("[data-scope-dialog]");

    const instanceId = `${masterEventId}_${nextMonday.replace(/-/g, "")}T090000Z`;
    const patchPath = `/calendar/v3/calendars/${encodeURIComponent(TEAM)}/events/${instanceId}`;
    await until("the instance patch", () => google!.requests.some((r) => r.method === "PATCH" && r.path === patchPath && r.status === 200));
    const patch = google!.requests.find((r) => r.method === "PATCH" && r.path === patchPath)!.body as { start: { dateTime: string } };
    expect(Date.parse(patch.start.dateTime)).toBe(Date.parse(`${nextMonday}T10:00:00Z`));
    // The series itself was not rewritten.
    expect(google!.requests.filter((r) => r.method === "PATCH" && r.path.endsWith(`/events/${masterEventId}`))).toEqual([]);
  }, 90_000);

  it('a change made in Google by another client shows after "Refresh from Google Calendar"', async () => {
    google!.patchEvent(TEAM, masterEventId, { summary: "Planning with the design team" });
    await openWeek(monday);
    await app.waitFor(`return document.querySelector("[data-schedule-refresh]")?.getAttribute("aria-label") === "Refresh from Google Calendar"`, [], 15_000);
    const before = google!.requests.length;
    await click("[data-schedule-refresh]");
    await app.waitFor(
      `return [...document.querySelectorAll(arguments[0])].some((c) => c.textContent.includes("Planning with the design team"))`,
      [`[data-day-col="${monday}"] [data-item-key^="b-"]`],
      20_000,
    );
    expect((await chipTitles(monday)).join(" ")).toContain("Planning with the design team");
    // The button pulled: the calendar's events were listed again from its sync token.
    expect(google!.requests.slice(before).some((r) => r.method === "GET" && r.path.endsWith(`${encodeURIComponent(TEAM)}/events`) && !!r.query.syncToken)).toBe(true);
    await app.executeSync(`document.querySelector("[data-schedule-calendars]").scrollIntoView({ block: "end" });`);
    await shots("calendar-list-connected");
    // Connected: the options offer deleting the calendar in Google too.
    await click(`[data-calendar-options="${calendarId}"]`);
    await shown("[data-dialog-card] [data-calendar-dialog-button=delete-in-google]", 10_000);
    await shots("calendar-options-connected");
    await clickText("[data-dialog-card] button", "Cancel");
    await gone("[data-dialog-card]");
  }, 90_000);

  it("an edit whose push Google refuses with 503 reaches Google after the next refresh", async () => {
    const masterPath = `/calendar/v3/calendars/${encodeURIComponent(TEAM)}/events/${masterEventId}`;
    // Refused twice: the push itself and the first retry after its backoff.
    google!.failNext({ method: "PATCH", path: new RegExp(`/events/${masterEventId}$`), status: 503, times: 2 });
    await openWeek(monday);
    await pressOn(`[data-day-col="${monday}"] [data-item-key^="b-"]`);
    await shown("[data-block-edit]");
    await typeInto("[data-block-edit] [data-edit-name]", "Planning, agenda first");
    await pressOn("[data-edit-save]");
    await shown("[data-scope-dialog]");
    await pressOn('[data-scope="all"]');
    await pressOn("[data-scope-ok]");
    await gone("[data-scope-dialog]");
    await until("the refused push", () => google!.requests.some((r) => r.method === "PATCH" && r.path === masterPath && r.status === 503));
    expect(google!.calendars.get(TEAM)!.events.get(masterEventId)!.summary).toBe("Planning with the design team");
    // Owed, in the database, until Google takes it.
    expect((await rows(`SELECT count(*) FROM "google_calendar_state" WHERE "key" LIKE 'owed:%'`))[0]).toEqual([1]);

    await app.waitFor(`return document.querySelector("[data-schedule-refresh]")?.getAttribute("aria-label") === "Refresh from Google Calendar"`, [], 15_000);
    await pressOn("[data-schedule-refresh]");
    await until("the edit in Google", () => google!.calendars.get(TEAM)!.events.get(masterEventId)!.summary === "Planning, agenda first");
    await until("nothing owed", async () => (await rows(`SELECT count(*) FROM "google_calendar_state" WHERE "key" LIKE 'owed:%'`))[0][0] === 0);
    expect((await chipTitles(monday)).join(" ")).toContain("Planning, agenda first");
  }, 90_000);

  /** A one-off busy block made on the grid at 14:00 of the day, in the default calendar. */
  async function addBusyBlock(day: string, name: string) {
    await openWeek(day);
    await pressOn(`[data-slot="${day}@14"]`);
    await shown("[data-new-block]");
    await clickText("[data-new-block] [role=tab]", "Busy");
    await typeInto("[data-block-name]", name);
    await pressOn("[data-block-add]");
    await gone("[data-new-block]");
  }

  const liveTeamEvents = (summary: string) => teamEvents().filter((e) => e.status !== "cancelled" && e.summary === summary);
  const chipsNamed = async (day: string, name: string) => (await chipTitles(day)).filter((t) => t?.includes(name)).length;

  async function refreshFromGoogle() {
    await app.waitFor(`return document.querySelector("[data-schedule-refresh]")?.getAttribute("aria-label") === "Refresh from Google Calendar"`, [], 15_000);
    await pressOn("[data-schedule-refresh]");
  }

  /** Google forgets its sync tokens; refreshes until the program has read the calendars afresh and shown the result. */
  async function fullReRead() {
    const refused = () => google!.requests.filter((r) => r.method === "GET" && r.status === 410).length;
    const before = refused();
    google!.invalidateSyncTokens();
    // A refresh pressed while an automatic pull runs joins that pull: press again until one reads afresh.
    for (let i = 0; i < 5 && refused() === before; i++) {
      await refreshFromGoogle();
      await until("a pull", () => refused() > before, 5_000).catch(() => undefined);
    }
    expect(refused()).toBeGreaterThan(before);
    await app.waitFor(`return !document.querySelector("[data-schedule-refresh]")?.getAttribute("aria-label")?.startsWith("Refreshing")`, [], 15_000);
    await new Promise((r) => setTimeout(r, 1_000));
  }

  it("an insert Google carried out whose answer was lost is one event and one chip after it is sent again", async () => {
    const day = monday;
    // Google stores the event, then the connection closes before the answer.
    google!.failNext({ method: "POST", path: new RegExp(`/calendars/${encodeURIComponent(TEAM)}/events$`), carriedOut: true, drop: true });
    await addBusyBlock(day, "Dentist");
    await until("the insert carried out", () => liveTeamEvents("Dentist").length === 1);
    await until("the lost answer", () => google!.requests.some((r) => r.method === "POST" && r.status === 0));
    await refreshFromGoogle();
    await until("the resend", () => google!.requests.some((r) => r.method === "POST" && r.status === 409));
    await until("nothing owed", async () => (await rows(`SELECT count(*) FROM "google_calendar_state" WHERE "key" LIKE 'owed:%'`))[0][0] === 0);
    expect(liveTeamEvents("Dentist")).toHaveLength(1);
    // A full re-read brings nothing in twice.
    await fullReRead();
    expect(await chipsNamed(day, "Dentist")).toBe(1);
    expect(await rows(`SELECT count(*) FROM "blocks" WHERE "title" = 'Dentist' AND "deleted_at" IS NULL`)).toEqual([[1]]);
  }, 90_000);

  it("a block moved to another connected calendar leaves the first one; a full re-read shows it once", async () => {
    const HOME = "home-blocks@group.calendar.example";
    google!.addCalendar({ id: HOME, summary: "Home blocks" });
    await openSettingsAt("[data-google-calendars]");
    await app.waitFor(`return !!document.querySelector(arguments[0])`, [`[data-google-calendar-row="${HOME}"]`], 20_000);
    await clickText(`[data-google-calendar-row="${HOME}"] button`, "Add to app");
    await app.waitFor(`return document.querySelector(arguments[0])?.textContent.includes("Remove")`, [`[data-google-calendar-row="${HOME}"]`], 10_000);

    await openWeek(monday);
    await pressOn(`[data-day-col="${monday}"] [data-item-key^="b-"][aria-label*="Dentist"]`);
    await shown("[data-block-edit]");
    await pressOn('[data-block-edit] button[aria-label^="Calendar"]');
    await clickText("[data-block-edit] [role=option]", "Home blocks");
    await pressOn("[data-edit-save]");
    await gone("[data-block-edit]");

    const homeEvents = () => [...google!.calendars.get(HOME)!.events.values()].filter((e) => e.status !== "cancelled" && e.summary === "Dentist");
    await until("the event in the second calendar", () => homeEvents().length === 1);
    await until("the event gone from the first", () => liveTeamEvents("Dentist").length === 0);
    await fullReRead();
    expect(await chipsNamed(monday, "Dentist")).toBe(1);
    expect(await rows(`SELECT count(*) FROM "blocks" WHERE "title" = 'Dentist' AND "deleted_at" IS NULL`)).toEqual([[1]]);
  }, 90_000);

  it("a block whose insert the retry timer sent is deleted in Google when the user deletes it before any reload", async () => {
    const day = nextMonday;
    google!.failNext({ method: "POST", path: new RegExp(`/calendars/${encodeURIComponent(TEAM)}/events$`), status: 503 });
    await addBusyBlock(day, "Physio");
    await until("the refused insert", () => google!.requests.some((r) => r.method === "POST" && r.status === 503));
    // No refresh: the retry timer sends it after its backoff.
    await until("the retried insert", () => liveTeamEvents("Physio").length === 1);
    await openWeek(day);
    await pressOn(`[data-day-col="${day}"] [data-item-key^="b-"][aria-label*="Physio"]`);
    await shown("[data-block-edit]");
    await pressOn("[data-edit-delete]");
    await gone("[data-block-edit]");
    await until("the event deleted in Google", () => liveTeamEvents("Physio").length === 0);
    await fullReRead();
    expect(await chipsNamed(day, "Physio")).toBe(0);
    expect(await rows(`SELECT count(*) FROM "blocks" WHERE "title" = 'Physio' AND "deleted_at" IS NULL`)).toEqual([[0]]);
  }, 90_000);

  it("disconnects: the link ends, the grant is revoked, the section offers Connect again", async () => {
    await openSettingsAt("[data-google-section]");
    await sectionSays(`Connected as ${google!.email}`);
    await clickText("[data-google-section] button", "Disconnect");
    await sectionSays("Not connected");
    await gone("[data-google-calendars]");
    await until("the revocation", () => google!.requests.some((r) => r.method === "POST" && r.path === "/revoke" && r.status === 200));
    expect(await rows(`SELECT "deleted_at" IS NOT NULL FROM "google_links"`)).toEqual([[1]]);
    await shots("settings-disconnected");
  }, 60_000);
});
