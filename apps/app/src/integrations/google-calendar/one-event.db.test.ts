// One block is one event, whatever is lost, raced or refused on the way:
// moves between calendars, inserts whose answer was lost, pulls that race the
// user's edits, sign-out with changes still owed, refusals. Against the Google
// stand-in over real HTTP and the real encrypted database.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { flushDb } from "@/db";
import { expandBlocks } from "@/schedule";
import type { AppStore } from "@/store/create";
import type { Block, Calendar } from "@/types/records";

import type { TestGoogleEnvironment } from "../../../tests/support/google-env";
import { blockRow, liveBlockRows, owedKeys, useGoogleDbHarness, type GoogleDbHarness } from "../../../tests/support/google-db-harness";
import type { GoogleStandIn } from "../../../tests/support/google-stand-in";
import { forgetGoogleCalendarOnSignOut } from "./auth";
import { writeGoogleLink } from "./state";
import { onPushRefused, pullGoogleCalendarEvents, pushesIdle, type PushRefusal } from "./sync";

const WORK = "work@group.calendar.example";
const HOME = "home@group.calendar.example";
let harness: GoogleDbHarness;
let g: GoogleStandIn;
let store: AppStore;
let env: TestGoogleEnvironment;

harness = useGoogleDbHarness(["blocks", "calendars", "google_links", "google_calendar_state"]);
beforeEach(async () => {
  ({ g, env, store } = harness);
  vi.spyOn(console, "warn").mockImplementation(() => {});
  await writeGoogleLink(g.email, "desktop", g.issueGrant().refreshToken);
});
afterEach(() => {
  vi.restoreAllMocks();
});

function linkedCalendar(googleId = WORK, name = "Work"): Calendar {
  g.addCalendar({ id: googleId, summary: name });
  return store.getState().addCalendar({ name, colorKey: "#4285F4", googleCalendarId: googleId });
}

const liveEvents = (calendarId = WORK) => [...g.calendars.get(calendarId)!.events.values()].filter((e) => e.status !== "cancelled" && !e.recurringEventId);

async function until(check: () => boolean | Promise<boolean>, ms = 10_000): Promise<void> {
  const end = Date.now() + ms;
  while (!(await check())) {
    if (Date.now() > end) throw new Error("timed out");
    await new Promise((r) => setTimeout(r, 20));
  }
}

/** A full re-read of every calendar and a reload: what a later start of the program shows. */
async function reReadAll(): Promise<void> {
  await pushesIdle();
  g.invalidateSyncTokens();
  await pullGoogleCalendarEvents();
  await store.getState().hydrate();
}

async function pushedBlock(calendar: Calendar, title = "Dentist"): Promise<Block> {
  const block = store.getState().addBlock({ start: "2026-12-18T09:00:00.000Z", end: "2026-12-18T10:00:00.000Z", type: "free", title, calendarId: calendar.id });
  await pushesIdle();
  expect((await blockRow(block.id))?.googleUpdatedAt).toBeTruthy();
  return (await blockRow(block.id))!;
}

describe("a block moved to another connected calendar", () => {
  it("leaves the first calendar and is one event in the second, also after a full re-read", async () => {
    const work = linkedCalendar(WORK, "Work");
    const home = linkedCalendar(HOME, "Home");
    const block = await pushedBlock(work);
    store.getState().updateBlock(block.id, { calendarId: home.id });
    await pushesIdle();
    expect(liveEvents(WORK)).toEqual([]);
    expect(liveEvents(HOME).map((e) => e.summary)).toEqual(["Dentist"]);

    await reReadAll();
    const from = Date.parse("2026-12-18T00:00:00.000Z");
    expect(expandBlocks(store.getState().blocks, from, from + 86_400_000).map((b) => [b.title, b.calendarId])).toEqual([["Dentist", home.id]]);
    expect(await owedKeys()).toEqual([]);
  });
});

describe("an insert Google carried out whose answer was lost", () => {
  it("is one event on both sides once it is sent again", async () => {
    const calendar = linkedCalendar();
    g.failNext({ method: "POST", path: /\/events$/, carriedOut: true, drop: true });
    const block = store.getState().addBlock({ start: "2026-12-18T09:00:00.000Z", end: "2026-12-18T10:00:00.000Z", type: "free", title: "Dentist", calendarId: calendar.id });
    await pushesIdle();
    expect(liveEvents()).toHaveLength(1);
    expect(await owedKeys()).toEqual([`owed:${block.id}`]);

    // The pull sends what is owed first: the insert again, which finds the event it made.
    await pullGoogleCalendarEvents();
    expect(liveEvents().map((e) => e.id)).toEqual([(await blockRow(block.id))!.googleEventId]);
    expect(g.requests.filter((r) => r.method === "POST" && /\/events$/.test(r.path)).map((r) => r.status)).toEqual([0, 409]);
    await reReadAll();
    expect((await liveBlockRows()).map((b) => b.title)).toEqual(["Dentist"]);
    expect(liveEvents()).toHaveLength(1);
    expect(await owedKeys()).toEqual([]);
  });
});

describe("a pull that races an edit of the block it is writing", () => {
  it.each([
    ["renamed", (id: string) => g.patchEvent(WORK, id, { summary: "From Google" }), { deletedAt: null, title: "Edited", calendarId: expect.any(String) }, ["Edited"]],
    ["deleted", (id: string) => g.cancelEvent(WORK, id), { deletedAt: null, title: "Edited", calendarId: null }, []],
  ] as const)("keeps the edit when Google %s the event meanwhile", async (_name, inGoogle, expected, googleTitles) => {
    const calendar = linkedCalendar();
    const block = await pushedBlock(calendar, "Plan");
    await pullGoogleCalendarEvents();
    inGoogle(block.googleEventId!);

    // The pull has read the row and is about to write Google's version into it; the user edits first.
    const write = harness.holdStatement((sql, params) => /^update "blocks"/i.test(sql) && params.includes(block.id));
    const pulling = pullGoogleCalendarEvents();
    await write.arrived;
    store.getState().updateBlock(block.id, { title: "Edited" });
    await flushDb();
    write();
    await pulling;
    await pushesIdle();

    expect(await blockRow(block.id)).toMatchObject(expected);
    expect(liveEvents().map((e) => e.summary)).toEqual(googleTitles);
    await store.getState().hydrate();
    expect(store.getState().blocks.find((b) => b.id === block.id)?.title).toBe("Edited");
    // Nothing left for a later pull to settle differently.
    await pullGoogleCalendarEvents();
    expect((await blockRow(block.id))?.title).toBe("Edited");
    expect(liveEvents().map((e) => e.summary)).toEqual(googleTitles);
  });
});

describe("signing out with a change Google has not confirmed", () => {
  it("keeps the change, which reaches Google once the account is back", async () => {
    const calendar = linkedCalendar();
    const block = await pushedBlock(calendar, "Plan");
    g.failNext({ method: "PATCH", path: /\/events\//, status: 503 });
    store.getState().updateBlock(block.id, { title: "Edited" });
    await pushesIdle();
    env.signedIn = false;
    await forgetGoogleCalendarOnSignOut();
    expect(await owedKeys()).toEqual([`owed:${block.id}`]);

    env.signedIn = true;
    await pullGoogleCalendarEvents();
    expect(liveEvents().map((e) => e.summary)).toEqual(["Edited"]);
    expect(await owedKeys()).toEqual([]);
    // Matching Google again, the block follows Google's later changes.
    g.patchEvent(WORK, block.googleEventId!, { summary: "From Google" });
    await pullGoogleCalendarEvents();
    expect((await blockRow(block.id))?.title).toBe("From Google");
  });
});

describe("a block whose insert the retry timer sent", () => {
  it("knows its event in memory, so deleting it before any reload deletes the event", async () => {
    const calendar = linkedCalendar();
    g.failNext({ method: "POST", path: /\/events$/, status: 503 });
    const block = store.getState().addBlock({ start: "2026-12-18T09:00:00.000Z", end: "2026-12-18T10:00:00.000Z", type: "free", title: "Dentist", calendarId: calendar.id });
    await pushesIdle();
    expect(liveEvents()).toEqual([]);
    await until(() => liveEvents().length === 1);
    await pushesIdle();

    store.getState().deleteBlock(block.id);
    await pushesIdle();
    expect(liveEvents()).toEqual([]);
    await reReadAll();
    expect(await liveBlockRows()).toEqual([]);
  });
});

describe("a change Google refuses for good", () => {
  let told: PushRefusal[];
  let stop: () => void;
  beforeEach(() => {
    told = [];
    stop = onPushRefused((r) => told.push(r));
  });
  afterEach(() => stop());

  it("of an event: the block takes Google's version at the next pull, follows Google after, and the user is told once", async () => {
    const calendar = linkedCalendar();
    const block = await pushedBlock(calendar, "Plan");
    g.failNext({ method: "PATCH", path: /\/events\//, status: 403, reason: "forbidden" });
    store.getState().updateBlock(block.id, { title: "Edited" });
    await pushesIdle();
    expect(told).toEqual([{ title: "Edited", kind: "update" }]);
    expect(await owedKeys()).toEqual([]);

    await pullGoogleCalendarEvents();
    expect((await blockRow(block.id))?.title).toBe("Plan");
    g.patchEvent(WORK, block.googleEventId!, { summary: "From Google" });
    await pullGoogleCalendarEvents();
    expect((await blockRow(block.id))?.title).toBe("From Google");
    expect(told).toHaveLength(1);
  });

  it("of a new block: the block stays, outside the calendar, and the user is told once", async () => {
    const calendar = linkedCalendar();
    g.failNext({ method: "POST", path: /\/events$/, status: 403, reason: "forbidden" });
    const block = store.getState().addBlock({ start: "2026-12-18T09:00:00.000Z", end: "2026-12-18T10:00:00.000Z", type: "free", title: "Dentist", calendarId: calendar.id });
    await pushesIdle();
    await pullGoogleCalendarEvents();
    expect(await blockRow(block.id)).toMatchObject({ deletedAt: null, title: "Dentist", calendarId: null, googleEventId: null });
    expect(liveEvents()).toEqual([]);
    expect(told).toEqual([{ title: "Dentist", kind: "insert" }]);
    expect(await owedKeys()).toEqual([]);
  });
});

describe("a block made while a pull is listing", () => {
  it("shows once, also while its insert's answer is still on the way", async () => {
    const calendar = linkedCalendar();
    await pullGoogleCalendarEvents();
    const listing = g.hold("GET", /\/events$/);
    const pulling = pullGoogleCalendarEvents();
    await listing.arrived;
    g.failNext({ method: "POST", path: /\/events$/, carriedOut: true, delayMs: 1_000 });
    store.getState().addBlock({ start: "2026-12-18T09:00:00.000Z", end: "2026-12-18T10:00:00.000Z", type: "free", title: "Dentist", calendarId: calendar.id });
    await until(() => liveEvents().length === 1);
    listing();
    await pulling;
    await store.getState().hydrate();
    expect(store.getState().blocks.map((b) => b.title)).toEqual(["Dentist"]);
    await pushesIdle();
    await pullGoogleCalendarEvents();
    await store.getState().hydrate();
    expect(store.getState().blocks.map((b) => b.title)).toEqual(["Dentist"]);
  });
});
