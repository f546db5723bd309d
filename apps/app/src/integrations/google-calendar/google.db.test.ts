// The Calendar integration against the Google stand-in over real HTTP and
// the real encrypted database: tokens and the broker, the consent flow, the
// push of blocks from the store, and the pull with its paging, sync tokens,
// cancellations and conflicts.
import { eq, isNull } from "drizzle-orm";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { blocks as blocksTable, flushDb, getDb, googleCalendarState, googleLinks } from "@/db";
import type { AppStore } from "@/store/create";
import type { Block, Calendar } from "@/types/records";

import type { TestGoogleEnvironment } from "../../../tests/support/google-env";
import type { GoogleStandIn } from "../../../tests/support/google-stand-in";
import { useGoogleDbHarness } from "../../../tests/support/google-db-harness";
import type { StoreHarness } from "../../../tests/support/store-harness";
import { listGoogleCalendars } from "./api";
import { connectGoogleCalendar, disconnectGoogleCalendar, forgetGoogleCalendarOnSignOut, getGoogleCalendarStatus, getValidGoogleAccessToken, GoogleAuthExpiredError } from "./auth";
import { deleteCalendarInGoogle } from "./calendar-delete";
import { importedBlockId } from "./rules";
import { writeGoogleLink } from "./state";
import { MAX_STORED_INSTANCES, pullGoogleCalendarEvents, pushesIdle } from "./sync";

let h: StoreHarness;
let g: GoogleStandIn;
let env: TestGoogleEnvironment;
let store: AppStore;
let warnings: unknown[][];

const harness = useGoogleDbHarness(["blocks", "calendars", "google_links", "google_calendar_state"]);
beforeEach(() => {
  ({ h, g, env, store } = harness);
  warnings = [];
  vi.spyOn(console, "warn").mockImplementation((...args: unknown[]) => void warnings.push(args));
});
afterEach(() => {
  vi.restoreAllMocks();
});

/** A linked account whose grant the stand-in knows, as a finished consent leaves it. */
async function link(): Promise<string> {
  const grant = g.issueGrant();
  await writeGoogleLink(g.email, "desktop", grant.refreshToken);
  return grant.refreshToken;
}

async function linkedCalendar(googleId = "work@group.calendar.example"): Promise<Calendar> {
  await link();
  g.addCalendar({ id: googleId, summary: "Work" });
  const calendar = store.getState().addCalendar({ name: "Work", colorKey: "#4285F4", googleCalendarId: googleId });
  await flushDb();
  return calendar;
}

async function rows(): Promise<Block[]> {
  return (await getDb().select().from(blocksTable).where(isNull(blocksTable.deletedAt))) as Block[];
}

async function row(id: string): Promise<Block | undefined> {
  return (await getDb().select().from(blocksTable).where(eq(blocksTable.id, id)))[0] as Block | undefined;
}

/** Waits until the background pushes the store started have landed. */
async function settled(check: () => Promise<boolean> | boolean, ms = 5_000): Promise<void> {
  const until = Date.now() + ms;
  while (!(await check())) {
    if (Date.now() > until) throw new Error("timed out waiting for the push");
    await new Promise((r) => setTimeout(r, 10));
  }
  await flushDb();
}

const apiCalls = (method: string, path: RegExp) => g.requests.filter((r) => r.method === method && path.test(r.path));

describe("connection and tokens", () => {
  it("connects through the loopback consent, and refuses before any browser opens while signed out", async () => {
    env.signedIn = false;
    await expect(connectGoogleCalendar()).rejects.toThrow("Sign in to connect Google Calendar");
    expect(env.platform.opened).toEqual([]);

    env.signedIn = true;
    expect(await connectGoogleCalendar()).toBe(g.email);
    const consent = new URL(env.platform.opened[0]);
    expect(consent.pathname).toBe("/o/oauth2/v2/auth");
    expect(consent.searchParams.get("code_challenge_method")).toBe("S256");
    expect(consent.searchParams.get("access_type")).toBe("offline");
    expect(consent.searchParams.get("prompt")).toBe("consent");
    expect(consent.searchParams.get("scope")?.split(" ").slice(0, 2)).toEqual(["openid", "email"]);
    expect(await getGoogleCalendarStatus()).toEqual({ kind: "connected", email: g.email, expired: false });
    expect(env.syncRequests).toBe(1);
    // The exchange handed over a usable access token: no refresh is needed.
    expect(await getValidGoogleAccessToken()).toMatch(/^at-/);
    expect(g.brokerCalls).toEqual(["exchange"]);
  });

  it.each([
    ["deny", "access_denied"],
    ["wrongState", "loopback callback state mismatch"],
  ] as const)("a consent answered with %s links nothing", async (mode, message) => {
    g.consentMode = mode;
    await expect(connectGoogleCalendar()).rejects.toThrow(message);
    expect(g.brokerCalls).toEqual([]);
    expect(await getGoogleCalendarStatus()).toEqual({ kind: "notConnected" });
  });

  it("shares one refresh among concurrent callers and refreshes only inside the 60 s margin", async () => {
    await link();
    g.accessTokenSeconds = 120;
    const tokens = await Promise.all([getValidGoogleAccessToken(), getValidGoogleAccessToken(), getValidGoogleAccessToken()]);
    expect(new Set(tokens).size).toBe(1);
    expect(g.brokerCalls).toEqual(["refresh"]);

    env.clock.offsetMs = 120_000 - 61_000; // 61 s before expiry: reused
    expect(await getValidGoogleAccessToken()).toBe(tokens[0]);
    expect(g.brokerCalls).toHaveLength(1);
    env.clock.offsetMs = 120_000 - 59_000; // 59 s before expiry: refreshed
    expect(await getValidGoogleAccessToken()).not.toBe(tokens[0]);
    expect(g.brokerCalls).toHaveLength(2);
  });

  it("stays expired after a 410 without asking the broker again, until the link is written anew", async () => {
    const refreshToken = await link();
    g.revokeGrant(refreshToken);
    await expect(getValidGoogleAccessToken()).rejects.toBeInstanceOf(GoogleAuthExpiredError);
    await expect(getValidGoogleAccessToken()).rejects.toBeInstanceOf(GoogleAuthExpiredError);
    expect(g.brokerCalls).toEqual(["refresh"]);
    expect(await getGoogleCalendarStatus()).toMatchObject({ kind: "connected", expired: true });

    // A newer link row (a reconnect here or on another device) ends the expired state.
    await new Promise((r) => setTimeout(r, 5));
    await link();
    expect(await getValidGoogleAccessToken()).toMatch(/^at-/);
    expect(await getGoogleCalendarStatus()).toMatchObject({ kind: "connected", expired: false });
  });

  it("drops an access token Google refuses with 401 before it expired, so the next call refreshes", async () => {
    await link();
    const first = await getValidGoogleAccessToken();
    g.revokeAccessTokens();
    await expect(listGoogleCalendars(first!)).rejects.toMatchObject({ status: 401 });
    const second = await getValidGoogleAccessToken();
    expect(second).not.toBe(first);
    await expect(listGoogleCalendars(second!)).resolves.toEqual([]);
    expect(g.brokerCalls).toEqual(["refresh", "refresh"]);
  });

  it("sign-out keeps the legacy record and the link but forgets the cursors; disconnect tombstones the link and revokes", async () => {
    const refreshToken = await link();
    await getDb()
      .insert(googleCalendarState)
      .values([
        { key: "tokens", value: JSON.stringify({ email: "old@example.com", native: true }) },
        { key: "pull_cursor:cal", value: JSON.stringify({ syncToken: "x", version: 2 }) },
      ])
      .run();
    await forgetGoogleCalendarOnSignOut();
    expect((await getDb().select().from(googleCalendarState)).map((r) => r.key)).toEqual(["tokens"]);

    await disconnectGoogleCalendar();
    const [linkRow] = await getDb().select().from(googleLinks);
    expect(linkRow.deletedAt).not.toBeNull();
    expect(linkRow.refreshToken).toBe("");
    expect(await getDb().select().from(googleCalendarState)).toEqual([]);
    expect(apiCalls("POST", /^\/revoke$/).map((r) => r.status)).toEqual([200]);
    expect(g.brokerCalls).toEqual([]);
    await expect(g.broker({ userId: "u", body: { action: "refresh", refreshToken } })).resolves.toMatchObject({ status: 410 });
  });
});

describe("push", () => {
  it("inserts a new block once and patches the same event on edit; the next pull changes nothing back", async () => {
    const calendar = await linkedCalendar();
    const block = store.getState().addBlock({ start: "2026-12-18T09:00:00.000Z", end: "2026-12-18T10:00:00.000Z", type: "free", title: "Deep work", calendarId: calendar.id });
    await settled(async () => !!(await row(block.id))?.googleUpdatedAt);
    const eventId = (await row(block.id))!.googleEventId!;
    expect(store.getState().blocks.find((b) => b.id === block.id)?.googleEventId).toBe(eventId);

    store.getState().updateBlock(block.id, { title: "Deeper work" });
    await settled(() => apiCalls("PATCH", /\/events\//).length === 1);
    await settled(async () => (await row(block.id))!.googleUpdatedAt === (await row(block.id))!.updatedAt);
    expect(g.calendars.get("work@group.calendar.example")!.events.get(eventId)!.summary).toBe("Deeper work");
    expect(apiCalls("POST", /\/events$/)).toHaveLength(1);

    await pullGoogleCalendarEvents();
    const after = (await row(block.id))!;
    expect(after.googleUpdatedAt).toBe(after.updatedAt);
    expect(after.title).toBe("Deeper work");
  });

  it("a newer edit waits for the push still out and then sends its own text, so both sides end on it", async () => {
    const calendar = await linkedCalendar();
    const block = store.getState().addBlock({ start: "2026-12-18T09:00:00.000Z", end: "2026-12-18T10:00:00.000Z", type: "free", title: "First", calendarId: calendar.id });
    await settled(async () => !!(await row(block.id))?.googleUpdatedAt);
    const eventId = (await row(block.id))!.googleEventId!;

    const release = g.hold("PATCH", /\/events\//);
    store.getState().updateBlock(block.id, { title: "Second" });
    await release.arrived;
    store.getState().updateBlock(block.id, { title: "Third" });
    await new Promise((r) => setTimeout(r, 100));
    // The second patch has not overtaken the first one.
    expect(apiCalls("PATCH", /\/events\//)).toHaveLength(0);
    const newest = store.getState().blocks.find((b) => b.id === block.id)!.updatedAt;
    release();
    await settled(() => apiCalls("PATCH", /\/events\//).length === 2);
    await pushesIdle();
    await flushDb();
    expect(await row(block.id)).toMatchObject({ title: "Third", updatedAt: newest, googleUpdatedAt: newest, googleEventId: eventId });
    expect(g.calendars.get("work@group.calendar.example")!.events.get(eventId)!.summary).toBe("Third");
  });

  it("pushes a weekly series as one recurring event and an occurrence edited with scope this as an instance patch", async () => {
    const calendar = await linkedCalendar();
    const series = store.getState().addBlock({
      start: "2026-12-21T09:00:00.000Z",
      end: "2026-12-21T10:00:00.000Z",
      type: "free",
      title: "Standup",
      calendarId: calendar.id,
      recurrenceRule: "RRULE:FREQ=WEEKLY;BYDAY=MO",
    });
    await settled(async () => !!(await row(series.id))?.googleUpdatedAt);
    const events = [...g.calendars.get("work@group.calendar.example")!.events.values()];
    expect(events).toHaveLength(1);
    expect(events[0].recurrence).toEqual(["RRULE:FREQ=WEEKLY;BYDAY=MO"]);

    const master = store.getState().blocks.find((b) => b.id === series.id)!;
    store
      .getState()
      .editOccurrence({ seriesId: master.id, originalStart: "2026-12-28T09:00:00.000Z", start: "2026-12-28T09:00:00.000Z", end: "2026-12-28T10:00:00.000Z" }, "this", {
        title: "Standup (moved)",
        start: "2026-12-28T11:00:00.000Z",
        end: "2026-12-28T12:00:00.000Z",
      });
    await settled(() => apiCalls("PATCH", /\/events\/[^/]+_\d+T\d+Z$/).length === 1);
    expect(apiCalls("GET", /\/instances$/)[0].query.originalStart).toBe("2026-12-28T09:00:00.000Z");
    const instance = [...g.calendars.get("work@group.calendar.example")!.events.values()].find((e) => e.recurringEventId === events[0].id)!;
    expect(instance.summary).toBe("Standup (moved)");
    expect(instance.start?.dateTime).toBe("2026-12-28T11:00:00.000Z");
  });
});

describe("pull", () => {
  const cal = "work@group.calendar.example";
  const timed = (day: string, summary: string) => ({ summary, start: { dateTime: `${day}T09:00:00.000Z` }, end: { dateTime: `${day}T10:00:00.000Z` } });

  it("reads every page, keeps the sync token given only on the last page, and then asks only for changes", async () => {
    const calendar = await linkedCalendar();
    g.pageSize = 2;
    for (let i = 0; i < 5; i++) g.putEvent(cal, timed(`2026-12-2${i}`, `Event ${i}`));
    expect(await pullGoogleCalendarEvents()).toBe(5);
    const lists = apiCalls("GET", /\/events$/);
    expect(lists.map((r) => !!r.query.pageToken)).toEqual([false, true, true]);
    expect(lists.every((r) => r.query.singleEvents === "false" && r.query.maxResults === "250")).toBe(true);
    expect((await rows()).map((b) => b.title).sort()).toEqual(["Event 0", "Event 1", "Event 2", "Event 3", "Event 4"]);
    const cursor = await getDb()
      .select()
      .from(googleCalendarState)
      .where(eq(googleCalendarState.key, `pull_cursor:${calendar.id}`));
    expect(JSON.parse(cursor[0].value)).toMatchObject({ version: 2 });

    g.requests.length = 0;
    g.putEvent(cal, timed("2026-12-26", "Later"));
    expect(await pullGoogleCalendarEvents()).toBe(1);
    expect(apiCalls("GET", /\/events$/).map((r) => !!r.query.syncToken)).toEqual([true]);
  });

  it("an invalidated sync token leads to exactly one full re-read", async () => {
    await linkedCalendar();
    g.putEvent(cal, timed("2026-12-20", "One"));
    await pullGoogleCalendarEvents();
    g.invalidateSyncTokens();
    g.requests.length = 0;
    expect(await pullGoogleCalendarEvents()).toBe(1);
    const lists = apiCalls("GET", /\/events$/);
    expect(lists.map((r) => [r.status, !!r.query.syncToken, !!r.query.timeMin])).toEqual([
      [410, true, false],
      [200, false, true],
    ]);
    expect(await rows()).toHaveLength(1);
  });

  it("gives an imported event the same id on two devices and revives a deleted import in place", async () => {
    const calendar = await linkedCalendar();
    const event = g.putEvent(cal, timed("2026-12-20", "Shared"));
    await pullGoogleCalendarEvents();
    const id = importedBlockId(calendar.id, event.id);
    expect((await rows()).map((b) => b.id)).toEqual([id]);

    // A second device: same calendar row (synced), a fresh local state.
    await h.execute("DELETE FROM google_calendar_state");
    await h.execute("UPDATE blocks SET deleted_at = ?, updated_at = ? WHERE id = ?", [new Date().toISOString(), new Date().toISOString(), id]);
    await pullGoogleCalendarEvents();
    const all = await getDb().select().from(blocksTable);
    expect(all.map((b) => [b.id, b.deletedAt])).toEqual([[id, null]]);
  });

  it("turns a cancelled instance into an exception date of the series and keeps the app's exception dates when Google updates it", async () => {
    await linkedCalendar();
    const master = g.putEvent(cal, {
      summary: "Gym",
      start: { dateTime: "2026-12-21T18:00:00.000Z", timeZone: "UTC" },
      end: { dateTime: "2026-12-21T19:00:00.000Z", timeZone: "UTC" },
      recurrence: ["RRULE:FREQ=WEEKLY;BYDAY=MO"],
    });
    await pullGoogleCalendarEvents();
    const [series] = await rows();
    expect(series.recurrenceRule).toBe("RRULE:FREQ=WEEKLY;BYDAY=MO");

    g.cancelInstance(cal, master.id, { dateTime: "2026-12-28T18:00:00.000Z" });
    await pullGoogleCalendarEvents();
    expect((await row(series.id))!.recurrenceRule).toBe("RRULE:FREQ=WEEKLY;BYDAY=MO\nEXDATE:20261228T180000Z");

    g.patchEvent(cal, master.id, { summary: "Gym (new time)", recurrence: ["RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=10"] });
    await pullGoogleCalendarEvents();
    const updated = (await row(series.id))!;
    expect(updated.title).toBe("Gym (new time)");
    expect(updated.recurrenceRule).toBe("RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=10\nEXDATE:20261228T180000Z");
    expect(updated.googleUpdatedAt).toBe(updated.updatedAt);
  });

  it("a series deleted in Google tombstones the untouched series and detaches the occurrence the user edited", async () => {
    await linkedCalendar();
    const master = g.putEvent(cal, {
      summary: "Class",
      start: { dateTime: "2026-12-21T08:00:00.000Z", timeZone: "UTC" },
      end: { dateTime: "2026-12-21T09:00:00.000Z", timeZone: "UTC" },
      recurrence: ["RRULE:FREQ=WEEKLY;BYDAY=MO"],
    });
    for (const [day, room] of [
      ["2026-12-28", "2"],
      ["2027-01-04", "3"],
    ]) {
      const at = { dateTime: `${day}T08:00:00.000Z` };
      g.putEvent(cal, {
        id: `${master.id}_${day.replace(/-/g, "")}T080000Z`,
        summary: `Class (room ${room})`,
        recurringEventId: master.id,
        originalStartTime: at,
        start: at,
        end: { dateTime: `${day}T09:00:00.000Z` },
      });
    }
    await pullGoogleCalendarEvents();
    const imported = await rows();
    expect(imported).toHaveLength(3);
    const series = imported.find((b) => b.isRecurring)!;
    const edited = imported.find((b) => b.title === "Class (room 2)")!;
    const untouched = imported.find((b) => b.title === "Class (room 3)")!;
    expect([edited.seriesId, edited.originalStart]).toEqual([series.id, "2026-12-28T08:00:00.000Z"]);
    // The user edits one occurrence in the app.
    await new Promise((r) => setTimeout(r, 5));
    await h.execute("UPDATE blocks SET title = ?, updated_at = ? WHERE id = ?", ["Class (my notes)", new Date().toISOString(), edited.id]);

    g.cancelEvent(cal, master.id);
    await pullGoogleCalendarEvents();
    const left = await rows();
    expect(left.map((b) => b.id)).toEqual([edited.id]);
    expect(left[0]).toMatchObject({ title: "Class (my notes)", seriesId: null, originalStart: null, googleEventId: null, calendarId: null });
    expect((await row(untouched.id))!.deletedAt).not.toBeNull();
    expect((await row(series.id))!.deletedAt).not.toBeNull();
  });

  it("stops within 50 events when the calendar is removed mid-pull and stores no cursor", async () => {
    const calendar = await linkedCalendar();
    for (let i = 0; i < 160; i++) g.putEvent(cal, timed(`2026-12-${String(10 + (i % 20)).padStart(2, "0")}`, `E${i}`));
    const pull = pullGoogleCalendarEvents();
    // The calendar goes while the pull walks the events.
    await settled(async () => Number((await h.query("SELECT count(*) FROM blocks"))[0][0]) >= 10, 10_000);
    await h.execute("UPDATE calendars SET deleted_at = ?, updated_at = ? WHERE id = ?", [new Date().toISOString(), new Date().toISOString(), calendar.id]);
    const count = await pull;
    const stored = Number((await h.query("SELECT count(*) FROM blocks"))[0][0]);
    expect(stored).toBeLessThan(160);
    expect(count).toBe(stored);
    expect(count % 50).toBe(0);
    expect(
      await getDb()
        .select()
        .from(googleCalendarState)
        .where(eq(googleCalendarState.key, `pull_cursor:${calendar.id}`)),
    ).toEqual([]);
  });

  it("stores an unbounded hourly series with a capped instance list and says so", async () => {
    await linkedCalendar();
    g.putEvent(cal, {
      summary: "Ping",
      start: { dateTime: "2026-12-01T00:00:00.000Z", timeZone: "UTC" },
      end: { dateTime: "2026-12-01T00:10:00.000Z", timeZone: "UTC" },
      recurrence: ["RRULE:FREQ=HOURLY"],
    });
    await pullGoogleCalendarEvents();
    const [series] = await rows();
    const list = series.recurrenceRule!.split("\n").find((l) => l.startsWith("X-MORVANITH-INSTANCES"))!;
    expect(list.slice(list.indexOf(":") + 1).split(",")).toHaveLength(MAX_STORED_INSTANCES);
    expect(warnings.some((w) => String(w[0]).startsWith("[google-calendar] instance list of") && String(w[0]).includes("capped"))).toBe(true);
    // Never pushed: the rule is outside what the app can expand.
    store = h.newStore("en");
    await store.getState().hydrate();
    g.requests.length = 0;
    store.getState().updateBlock(series.id, { title: "Ping!" });
    await new Promise((r) => setTimeout(r, 100));
    expect(apiCalls("PATCH", /./)).toEqual([]);
  });

  it("reports a failing calendar by name after trying the others, and skips one gone from Google", async () => {
    await linkedCalendar();
    g.addCalendar({ id: "home@group.calendar.example", summary: "Home" });
    store.getState().addCalendar({ name: "Home", colorKey: "#4285F4", googleCalendarId: "home@group.calendar.example" });
    store.getState().addCalendar({ name: "Gone", colorKey: "#4285F4", googleCalendarId: "gone@group.calendar.example" });
    await flushDb();
    g.putEvent("home@group.calendar.example", timed("2026-12-20", "Home event"));
    g.failNext({ method: "GET", path: /work%40group|work@group/, status: 500 });
    await expect(pullGoogleCalendarEvents()).rejects.toThrow("Google Calendar pull failed for: Work");
    expect((await rows()).map((b) => b.title)).toEqual(["Home event"]);
  });
});

describe("deleting a calendar in Google", () => {
  const id = "team@group.calendar.example";
  const DELETE = /\/calendars\/team/;
  const LOOKUP = /calendarList\/team/;
  it.each([
    ["deleted", [], null],
    ["already gone", [{ method: "DELETE", path: DELETE, status: 404 }], null],
    [
      "server error, then not listed",
      [
        { method: "DELETE", path: DELETE, status: 503 },
        { method: "GET", path: LOOKUP, status: 404, skip: 1 },
      ],
      null,
    ],
    ["server error, still listed", [{ method: "DELETE", path: DELETE, status: 503 }], "unknown"],
    [
      "server error, re-check fails",
      [
        { method: "DELETE", path: DELETE, status: 503 },
        { method: "GET", path: LOOKUP, status: 500, skip: 1 },
      ],
      "unknown",
    ],
    ["rate limit on delete", [{ method: "DELETE", path: DELETE, status: 403, reason: "rateLimitExceeded" }], "rateLimited"],
    ["forbidden on delete", [{ method: "DELETE", path: DELETE, status: 403, reason: "forbidden" }], "notOwner"],
    ["lookup answered 429", [{ method: "GET", path: LOOKUP, status: 429 }], "rateLimited"],
    ["lookup answered 404", [{ method: "GET", path: LOOKUP, status: 404 }], "notFound"],
  ] as const)("%s", async (_name, failures, outcome) => {
    await link();
    g.addCalendar({ id, summary: "Team" });
    for (const f of failures) g.failNext({ ...f });
    expect(await deleteCalendarInGoogle(id)).toBe(outcome);
    if (outcome === null && !failures.some((f) => f.method === "DELETE")) expect(g.calendars.has(id)).toBe(false);
  });

  it.each([
    ["primary calendar", { primary: true }, "primary"],
    ["reader access", { accessRole: "reader" }, "notOwner"],
    ["someone else's", { dataOwner: "other@example.com" }, "notOwner"],
    ["owner with different case", { dataOwner: "Planner.User@Example.com" }, null],
  ] as const)("%s", async (_name, entry, outcome) => {
    await link();
    g.addCalendar({ id, summary: "Team", ...entry });
    expect(await deleteCalendarInGoogle(id)).toBe(outcome);
  });

  it("an expired grant yields expired", async () => {
    g.revokeGrant(await link());
    expect(await deleteCalendarInGoogle(id)).toBe("expired");
  });
});

it("the stand-in's own ids and the app's stay apart: a calendar id with # and @ is encoded in the path", async () => {
  await link();
  g.addCalendar({ id: "en.usa#holiday@group.v.calendar.example", summary: "Holidays" });
  const token = (await getValidGoogleAccessToken())!;
  const { getGoogleCalendarListEntry } = await import("./api");
  await expect(getGoogleCalendarListEntry(token, "en.usa#holiday@group.v.calendar.example")).resolves.toMatchObject({ summary: "Holidays" });
  expect(g.requests.at(-1)!.path).toBe("/calendar/v3/users/me/calendarList/en.usa%23holiday%40group.v.calendar.example");
});
