// Pushes Google did not take, pushes racing each other and the pull, full
// re-reads and deletions, against the Google stand-in over real HTTP and the
// real encrypted database.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { FEATURES, installFeatures } from "@/app/features";
import { flushDb } from "@/db";
import { expandBlocks } from "@/schedule";
import type { AppStore } from "@/store/create";
import type { Block, Calendar } from "@/types/records";

import type { TestGoogleEnvironment } from "../../../tests/support/google-env";
import { expandRecurrence, type GoogleStandIn } from "../../../tests/support/google-stand-in";
import { blockRow, liveBlockRows, owedKeys, useGoogleDbHarness } from "../../../tests/support/google-db-harness";
import type { StoreHarness } from "../../../tests/support/store-harness";
import { parseRetryAfter } from "./errors";
import { writeGoogleLink } from "./state";
import { pullGoogleCalendarEvents, pushesIdle, retryDelay, RETRY_MAX_MS } from "./sync";

const CAL = "work@group.calendar.example";
let h: StoreHarness;
let g: GoogleStandIn;
let store: AppStore;
let refreshToken: string;
let env: TestGoogleEnvironment;

const harness = useGoogleDbHarness(["blocks", "calendars", "google_links", "google_calendar_state", "tasks", "habits"]);
beforeEach(() => {
  ({ h, g, env, store } = harness);
  vi.spyOn(console, "warn").mockImplementation(() => {});
});
afterEach(() => {
  vi.restoreAllMocks();
});

async function linkedCalendar(): Promise<Calendar> {
  refreshToken = g.issueGrant().refreshToken;
  await writeGoogleLink(g.email, "desktop", refreshToken);
  g.addCalendar({ id: CAL, summary: "Work" });
  const calendar = store.getState().addCalendar({ name: "Work", colorKey: "#4285F4", googleCalendarId: CAL });
  await flushDb();
  return calendar;
}

const liveEvents = () => [...g.calendars.get(CAL)!.events.values()].filter((e) => e.status !== "cancelled" && !e.recurringEventId);
const calls = (method: string, path: RegExp) => g.requests.filter((r) => r.method === method && path.test(r.path));

async function pushedBlock(calendar: Calendar, title = "Plan"): Promise<Block> {
  const block = store.getState().addBlock({ start: "2026-12-18T09:00:00.000Z", end: "2026-12-18T10:00:00.000Z", type: "free", title, calendarId: calendar.id });
  await pushesIdle();
  const stored = (await blockRow(block.id))!;
  expect(stored.googleEventId).toBeTruthy();
  return stored;
}

/** A reload of the page: a new store over the same database, with nothing in flight. */
async function restart(): Promise<void> {
  await pushesIdle();
  store = h.newStore("en");
  await store.getState().hydrate();
}

describe("waiting for pushes", () => {
  it("counts a push asked for while the calendar code is still loading", async () => {
    const calendar = await linkedCalendar();
    const load = FEATURES.googleCalendarData!;
    installFeatures({ ...FEATURES, account: null, syncState: null, googleCalendarData: () => new Promise((resolve) => setTimeout(resolve, 300)).then(load) });
    try {
      await pushedBlock(calendar);
    } finally {
      installFeatures({ ...FEATURES, account: null, syncState: null });
    }
  });
});

describe("a push Google did not take", () => {
  it.each([
    ["rate limit (429)", { status: 429, reason: "rateLimitExceeded" }],
    ["rate limit (403)", { status: 403, reason: "rateLimitExceeded" }],
    ["server error (500)", { status: 500 }],
    ["server error (503)", { status: 503 }],
    ["dropped connection", { drop: true }],
  ])("is kept through a restart and reaches Google before the next pull: %s", async (_name, fault) => {
    const calendar = await linkedCalendar();
    const block = await pushedBlock(calendar);
    g.failNext({ method: "PATCH", path: /\/events\//, ...fault });
    store.getState().updateBlock(block.id, { title: "Edited" });
    await pushesIdle();
    expect(liveEvents()[0].summary).toBe("Plan");
    expect(await owedKeys()).toEqual([`owed:${block.id}`]);

    await restart();
    // Google changes nothing else; the pull first sends what is owed, then reads.
    await pullGoogleCalendarEvents();
    expect(liveEvents().map((e) => e.summary)).toEqual(["Edited"]);
    const stored = (await blockRow(block.id))!;
    expect(stored.title).toBe("Edited");
    expect(stored.googleUpdatedAt! >= stored.updatedAt).toBe(true);
    expect(await owedKeys()).toEqual([]);

    // The block matches Google again, so a later change made in Google is taken.
    g.patchEvent(CAL, block.googleEventId!, { summary: "From Google" });
    await pullGoogleCalendarEvents();
    expect((await blockRow(block.id))!.title).toBe("From Google");
  });

  it("is tried again on its own after the backoff, without waiting for a pull", async () => {
    const calendar = await linkedCalendar();
    const block = await pushedBlock(calendar);
    g.failNext({ method: "PATCH", path: /\/events\//, status: 500 });
    store.getState().updateBlock(block.id, { title: "Edited" });
    await pushesIdle();
    expect(liveEvents()[0].summary).toBe("Plan");
    const until = Date.now() + 10_000;
    while (liveEvents()[0].summary !== "Edited" && Date.now() < until) await new Promise((r) => setTimeout(r, 50));
    expect(liveEvents()[0].summary).toBe("Edited");
    await pushesIdle();
    expect(await owedKeys()).toEqual([]);
  });

  it("waits as long as Retry-After says, even before a pull", async () => {
    const calendar = await linkedCalendar();
    const block = await pushedBlock(calendar);
    g.failNext({ method: "PATCH", path: /\/events\//, status: 429, reason: "rateLimitExceeded", retryAfter: "3600" });
    store.getState().updateBlock(block.id, { title: "Edited" });
    await pushesIdle();
    await pullGoogleCalendarEvents();
    expect(calls("PATCH", /\/events\//)).toHaveLength(1);
    expect(liveEvents()[0].summary).toBe("Plan");
    // Held back, not lost: the block keeps its edit and stays owed.
    expect((await blockRow(block.id))!.title).toBe("Edited");
    expect(await owedKeys()).toEqual([`owed:${block.id}`]);
  });

  it("a 401 refreshes the access token once and sends again at once", async () => {
    const calendar = await linkedCalendar();
    const block = await pushedBlock(calendar);
    g.revokeAccessTokens();
    store.getState().updateBlock(block.id, { title: "Edited" });
    await pushesIdle();
    expect(liveEvents()[0].summary).toBe("Edited");
    expect(g.brokerCalls.filter((c) => c === "refresh")).toHaveLength(2);
    expect(await owedKeys()).toEqual([]);
  });

  it("a revoked grant keeps what is owed until the link is restored", async () => {
    const calendar = await linkedCalendar();
    const block = await pushedBlock(calendar);
    g.revokeGrant(refreshToken);
    store.getState().updateBlock(block.id, { title: "Edited" });
    await pushesIdle();
    await expect(pullGoogleCalendarEvents()).rejects.toThrow();
    expect(await owedKeys()).toEqual([`owed:${block.id}`]);

    // The user connects again: the first pull sends the edit.
    await writeGoogleLink(g.email, "desktop", g.issueGrant().refreshToken);
    await pullGoogleCalendarEvents();
    expect(liveEvents()[0].summary).toBe("Edited");
    expect(await owedKeys()).toEqual([]);
  });

  it("an edit of an event deleted in Google meanwhile leaves an app block, not a link to nothing", async () => {
    const calendar = await linkedCalendar();
    const block = await pushedBlock(calendar);
    g.cancelEvent(CAL, block.googleEventId!);
    store.getState().updateBlock(block.id, { title: "Edited" });
    await pushesIdle();
    expect(await blockRow(block.id)).toMatchObject({ deletedAt: null, title: "Edited", googleEventId: null, calendarId: null });
    expect(await owedKeys()).toEqual([]);
  });

  it("made while the account's session is away stays owed and goes with the first pull after it is back", async () => {
    const calendar = await linkedCalendar();
    const block = await pushedBlock(calendar);
    env.signedIn = false;
    store.getState().updateBlock(block.id, { title: "Edited" });
    await pushesIdle();
    expect(await owedKeys()).toEqual([`owed:${block.id}`]);
    env.signedIn = true;
    await pullGoogleCalendarEvents();
    expect(liveEvents()[0].summary).toBe("Edited");
    expect(await owedKeys()).toEqual([]);
  });

  it("a refusal that no retry can mend is given up and logged", async () => {
    const calendar = await linkedCalendar();
    const block = await pushedBlock(calendar);
    g.failNext({ method: "PATCH", path: /\/events\//, status: 400, reason: "invalid" });
    store.getState().updateBlock(block.id, { title: "Edited" });
    await pushesIdle();
    expect(await owedKeys()).toEqual([]);
    expect(console.warn).toHaveBeenCalledWith("[google-calendar] push failed", expect.anything());
  });
});

describe("retry timing", () => {
  it.each([
    [0, undefined, 1_000, 2_000],
    [1, undefined, 2_000, 4_000],
    [5, undefined, 32_000, 64_000],
    [30, undefined, RETRY_MAX_MS / 2, RETRY_MAX_MS],
    [0, 30_000, 30_000, 30_000],
  ])("try %i after a wait asked of %s ms waits between %i and %i ms", (attempts, retryAfter, low, high) => {
    for (const r of [0, 0.5, 0.999]) {
      const wait = retryDelay(attempts, retryAfter, () => r);
      expect(wait).toBeGreaterThanOrEqual(low);
      expect(wait).toBeLessThanOrEqual(high);
    }
  });

  it("reads Retry-After as seconds or as a date", () => {
    const now = Date.parse("2026-12-18T09:00:00.000Z");
    expect(parseRetryAfter("120", now)).toBe(120_000);
    expect(parseRetryAfter("Fri, 18 Dec 2026 09:01:00 GMT", now)).toBe(60_000);
    expect(parseRetryAfter("soon", now)).toBeUndefined();
    expect(parseRetryAfter(null, now)).toBeUndefined();
  });
});

describe("pushes of one block", () => {
  it("an edit made while the insert is out patches the event that insert made", async () => {
    const calendar = await linkedCalendar();
    const release = g.hold("POST", /\/events$/);
    const block = store.getState().addBlock({ start: "2026-12-18T09:00:00.000Z", end: "2026-12-18T10:00:00.000Z", type: "free", title: "First", calendarId: calendar.id });
    await release.arrived;
    store.getState().updateBlock(block.id, { title: "Second" });
    await new Promise((r) => setTimeout(r, 50));
    release();
    await pushesIdle();
    expect(calls("POST", /\/events$/)).toHaveLength(1);
    expect(liveEvents().map((e) => e.summary)).toEqual(["Second"]);
    expect((await liveBlockRows()).map((b) => b.title)).toEqual(["Second"]);
    await pullGoogleCalendarEvents();
    expect((await liveBlockRows()).map((b) => b.title)).toEqual(["Second"]);
  });

  it("deleting one occurrence while the series' insert is out leaves one series with that date excluded", async () => {
    const calendar = await linkedCalendar();
    const release = g.hold("POST", /\/events$/);
    const series = store.getState().addBlock({
      start: "2026-12-21T09:00:00.000Z",
      end: "2026-12-21T10:00:00.000Z",
      type: "free",
      title: "Standup",
      calendarId: calendar.id,
      recurrenceRule: "RRULE:FREQ=WEEKLY;BYDAY=MO",
    });
    await release.arrived;
    store
      .getState()
      .deleteOccurrence({ seriesId: series.id, originalStart: "2026-12-28T09:00:00.000Z", start: "2026-12-28T09:00:00.000Z", end: "2026-12-28T10:00:00.000Z" }, "this");
    release();
    await pushesIdle();
    expect(calls("POST", /\/events$/)).toHaveLength(1);
    const [event] = liveEvents();
    expect(event.recurrence?.some((l) => l.startsWith("EXDATE"))).toBe(true);
    await pullGoogleCalendarEvents();
    expect(await liveBlockRows()).toHaveLength(1);
  });
});

describe("an occurrence edited before its series reached Google", () => {
  it("stays owed on its own, so a refused patch of it is sent again", async () => {
    const calendar = await linkedCalendar();
    const release = g.hold("POST", /\/events$/);
    const series = store.getState().addBlock({
      start: "2026-12-21T09:00:00.000Z",
      end: "2026-12-21T10:00:00.000Z",
      type: "free",
      title: "Standup",
      calendarId: calendar.id,
      recurrenceRule: "RRULE:FREQ=WEEKLY;BYDAY=MO",
    });
    await release.arrived;
    store
      .getState()
      .editOccurrence({ seriesId: series.id, originalStart: "2026-12-28T09:00:00.000Z", start: "2026-12-28T09:00:00.000Z", end: "2026-12-28T10:00:00.000Z" }, "this", {
        title: "Standup (moved)",
        start: "2026-12-28T11:00:00.000Z",
        end: "2026-12-28T12:00:00.000Z",
      });
    await new Promise((r) => setTimeout(r, 50));
    g.failNext({ method: "PATCH", path: /_\d+T\d+Z$/, status: 503 });
    release();
    await pushesIdle();
    expect(calls("PATCH", /_\d+T\d+Z$/).map((c) => c.status)).toContain(503);
    await pullGoogleCalendarEvents();
    const instance = [...g.calendars.get(CAL)!.events.values()].find((e) => e.recurringEventId);
    expect(instance).toMatchObject({ summary: "Standup (moved)", start: { dateTime: "2026-12-28T11:00:00.000Z" } });
    expect(await owedKeys()).toEqual([]);
  });
});

describe("a whole series moved after one occurrence was edited", () => {
  it("shows the same weeks on both sides, the edited occurrence included", async () => {
    const calendar = await linkedCalendar();
    const series = store.getState().addBlock({
      start: "2026-12-21T09:00:00.000Z",
      end: "2026-12-21T10:00:00.000Z",
      type: "free",
      title: "Standup",
      calendarId: calendar.id,
      recurrenceRule: "RRULE:FREQ=WEEKLY;BYDAY=MO",
    });
    await pushesIdle();
    store
      .getState()
      .editOccurrence({ seriesId: series.id, originalStart: "2026-12-28T09:00:00.000Z", start: "2026-12-28T09:00:00.000Z", end: "2026-12-28T10:00:00.000Z" }, "this", {
        title: "Standup, long",
      });
    await pushesIdle();
    await pullGoogleCalendarEvents();
    // The whole series two hours later.
    store.getState().editOccurrence({ seriesId: series.id, originalStart: "2026-12-21T09:00:00.000Z", start: "2026-12-21T09:00:00.000Z", end: "2026-12-21T10:00:00.000Z" }, "all", {
      start: "2026-12-21T11:00:00.000Z",
      end: "2026-12-21T12:00:00.000Z",
    });
    await pushesIdle();
    await pullGoogleCalendarEvents();
    g.invalidateSyncTokens();
    await pullGoogleCalendarEvents();

    const from = Date.parse("2026-12-20T00:00:00.000Z");
    const to = Date.parse("2027-01-20T00:00:00.000Z");
    const app = expandBlocks(await liveBlockRows(), from, to)
      .map((b) => `${b.start} ${b.title}`)
      .sort();
    const google = g
      .occurrences(CAL, from, to)
      .map((o) => `${o.start} ${o.summary}`)
      .sort();
    expect(app).toEqual(google);
    expect(app).toContain("2026-12-28T09:00:00.000Z Standup, long");
    expect(app).toContain("2027-01-04T11:00:00.000Z Standup");
    expect(await owedKeys()).toEqual([]);
  });
});

describe("deleted blocks", () => {
  it("a block deleted while its insert is out is deleted in Google too and never comes back", async () => {
    const calendar = await linkedCalendar();
    const release = g.hold("POST", /\/events$/);
    const block = store.getState().addBlock({ start: "2026-12-18T09:00:00.000Z", end: "2026-12-18T10:00:00.000Z", type: "free", title: "Gone", calendarId: calendar.id });
    await release.arrived;
    store.getState().deleteBlock(block.id);
    await new Promise((r) => setTimeout(r, 50));
    release();
    await pushesIdle();
    expect(liveEvents()).toEqual([]);
    await pullGoogleCalendarEvents();
    g.invalidateSyncTokens();
    await pullGoogleCalendarEvents();
    expect(await liveBlockRows()).toEqual([]);
  });

  it("a delete Google refused stays owed, the pulls meanwhile do not import the event, and a later pull deletes it", async () => {
    const calendar = await linkedCalendar();
    const block = await pushedBlock(calendar, "Gone");
    // The delete itself and the retry before the first pull both fail.
    g.failNext({ method: "DELETE", path: /\/events\//, status: 503, times: 2 });
    store.getState().deleteBlock(block.id);
    await pushesIdle();
    await pullGoogleCalendarEvents();
    expect(liveEvents()).toHaveLength(1);
    expect(await liveBlockRows()).toEqual([]);
    g.invalidateSyncTokens();
    await restart();
    await pullGoogleCalendarEvents();
    expect(liveEvents()).toEqual([]);
    expect(await liveBlockRows()).toEqual([]);
    expect(await owedKeys()).toEqual([]);
  });
});

describe("a full re-read", () => {
  it.each([
    ["the sync token expired", () => g.invalidateSyncTokens()],
    ["the cursor is gone", () => h.execute("DELETE FROM google_calendar_state WHERE key LIKE 'pull_cursor:%'")],
  ])("ends the links of events gone from Google when %s", async (_name, forceFull) => {
    const calendar = await linkedCalendar();
    const untouched = await pushedBlock(calendar, "Untouched");
    const changed = await pushedBlock(calendar, "Changed");
    const kept = await pushedBlock(calendar, "Kept");
    const old = store.getState().addBlock({ start: "2026-01-05T09:00:00.000Z", end: "2026-01-05T10:00:00.000Z", type: "free", title: "Old", calendarId: calendar.id });
    await pushesIdle();
    await pullGoogleCalendarEvents();
    // Gone from Google without the app hearing of it; the old one is only outside the listing's window.
    const events = g.calendars.get(CAL)!.events;
    for (const b of [untouched, changed, (await blockRow(old.id))!]) events.delete(b.googleEventId!);
    // An edit Google cannot take now: the block is ahead of Google.
    g.failNext({ method: "PATCH", path: /\/events\//, status: 503, times: 2 });
    store.getState().updateBlock(changed.id, { title: "Changed here" });
    await pushesIdle();
    await forceFull();
    await pullGoogleCalendarEvents();

    expect(await blockRow(untouched.id)).toMatchObject({ deletedAt: expect.any(String) });
    expect(await blockRow(changed.id)).toMatchObject({ deletedAt: null, title: "Changed here", googleEventId: null, calendarId: null });
    expect(await blockRow(kept.id)).toMatchObject({ deletedAt: null, googleEventId: kept.googleEventId });
    expect(await blockRow(old.id)).toMatchObject({ deletedAt: null, googleEventId: expect.any(String) });
  });
});

describe("blocks freed by deleting what they were for", () => {
  it.each([
    ["task", (s: AppStore) => s.getState().addTask({ title: "Report", difficulty: "easy" }).id, (s: AppStore, id: string) => s.getState().deleteTask(id)],
    ["habit", (s: AppStore) => s.getState().addHabit({ title: "Run", sphereId: s.getState().spheres[0].id }).id, (s: AppStore, id: string) => s.getState().deleteHabit(id)],
  ])("reach Google when the %s goes, and keep following Google", async (kind, add, remove) => {
    const calendar = await linkedCalendar();
    const owner = add(store);
    const block = store.getState().addBlock({
      start: "2026-12-18T09:00:00.000Z",
      end: "2026-12-18T10:00:00.000Z",
      type: kind as "task" | "habit",
      ...(kind === "task" ? { taskId: owner } : { habitId: owner }),
      calendarId: calendar.id,
    });
    await pushesIdle();
    expect(liveEvents().map((e) => e.summary)).toEqual([kind]);
    remove(store, owner);
    await pushesIdle();
    expect(liveEvents().map((e) => e.summary)).toEqual(["free"]);
    const stored = (await blockRow(block.id))!;
    expect(stored.googleUpdatedAt! >= stored.updatedAt).toBe(true);
    g.patchEvent(CAL, stored.googleEventId!, { summary: "Renamed in Google" });
    await pullGoogleCalendarEvents();
    expect((await blockRow(block.id))!.title).toBe("Renamed in Google");
  });
});

describe("the stand-in's series", () => {
  it("keep their wall-clock time in the event's zone across both daylight-saving changes", () => {
    const starts = expandRecurrence({ dateTime: "2026-03-23T08:00:00.000Z", timeZone: "Europe/Berlin" }, ["RRULE:FREQ=WEEKLY;BYDAY=MO"], 0, Date.parse("2026-11-03T00:00:00Z"));
    const hours = new Set(starts.map((ms) => new Intl.DateTimeFormat("en-GB", { timeZone: "Europe/Berlin", hour: "2-digit", minute: "2-digit" }).format(ms)));
    expect([...hours]).toEqual(["09:00"]);
    expect(new Date(starts[1]).toISOString()).toBe("2026-03-30T07:00:00.000Z");
    expect(new Date(starts.at(-1)!).toISOString()).toBe("2026-11-02T08:00:00.000Z");
  });
});
