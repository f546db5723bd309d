// The settings section's disconnect and calendar removal on the real
// database, including a disconnect whose database step fails.
import { afterAll, beforeAll, beforeEach, expect, it, vi } from "vitest";

import { getDb, googleLinks } from "@/db";
import { flushDb } from "@/db/persist";
import { getActiveCalendarId, setActiveCalendarId } from "@/lib/prefs";
import { useAppStore } from "@/store";

import { standInEnvironment } from "../../../tests/support/google-env";
import { startGoogleStandIn, type GoogleStandIn } from "../../../tests/support/google-stand-in";
import { openHarness, type StoreHarness } from "../../../tests/support/store-harness";
import { forgetGoogleCalendarOnSwitch, getGoogleCalendarStatus } from "./auth";
import { setGoogleEnvironment } from "./config";
import { disconnectAndForget, removeCalendar } from "./flows";
import { writeGoogleLink } from "./state";

let h: StoreHarness;
let g: GoogleStandIn;
let failStateWrites = false;

const storage = new Map<string, string>();
vi.stubGlobal("localStorage", {
  getItem: (k: string) => storage.get(k) ?? null,
  setItem: (k: string, v: string) => void storage.set(k, v),
  removeItem: (k: string) => void storage.delete(k),
});

beforeAll(async () => {
  h = await openHarness({
    invoke: (inner) => (cmd, args) => {
      if (failStateWrites && cmd === "db_execute" && /google_calendar_state/.test(String(args.sql))) return Promise.reject("disk I/O error");
      return inner(cmd, args);
    },
  });
  g = await startGoogleStandIn();
});
afterAll(async () => {
  setGoogleEnvironment(null);
  await g.close();
  await h.close();
});
beforeEach(async () => {
  failStateWrites = false;
  await forgetGoogleCalendarOnSwitch();
  for (const table of ["blocks", "calendars", "google_links", "google_calendar_state"]) await h.execute(`DELETE FROM ${table}`);
  g.reset();
  setGoogleEnvironment(standInEnvironment(g));
  storage.clear();
  await useAppStore.getState().hydrate();
  await writeGoogleLink(g.email, "desktop", g.issueGrant().refreshToken);
  for (const name of ["Work", "Home"]) useAppStore.getState().addCalendar({ name, colorKey: "#4285F4", googleCalendarId: `${name.toLowerCase()}@group.calendar.example` });
  await flushDb();
});

it("disconnecting removes every calendar of the planner and the calendar for new blocks", async () => {
  setActiveCalendarId(useAppStore.getState().calendars[0].id);
  expect(await disconnectAndForget()).toBe(true);
  expect(useAppStore.getState().calendars).toEqual([]);
  expect(getActiveCalendarId()).toBeNull();
  expect(await getGoogleCalendarStatus()).toEqual({ kind: "notConnected" });
});

it("a disconnect whose database step fails is reported, logged, and leaves the link and the calendars", async () => {
  const errors: unknown[][] = [];
  vi.spyOn(console, "error").mockImplementation((...args: unknown[]) => void errors.push(args));
  const active = useAppStore.getState().calendars[0].id;
  setActiveCalendarId(active);
  failStateWrites = true;
  expect(await disconnectAndForget()).toBe(false);
  failStateWrites = false;
  expect(errors.some((e) => e[0] === "[google-calendar] disconnect failed")).toBe(true);
  expect(useAppStore.getState().calendars.map((c) => c.name)).toEqual(["Work", "Home"]);
  expect(getActiveCalendarId()).toBe(active);
  const [link] = await getDb().select().from(googleLinks);
  expect(link.deletedAt).toBeNull();
  expect(await getGoogleCalendarStatus()).toMatchObject({ kind: "connected", email: g.email });
  vi.restoreAllMocks();
});

it("removing the default calendar clears the default; removing another keeps it", async () => {
  const [work, home] = useAppStore.getState().calendars;
  setActiveCalendarId(work.id);
  await removeCalendar(home.id);
  expect(getActiveCalendarId()).toBe(work.id);
  await removeCalendar(work.id);
  expect(getActiveCalendarId()).toBeNull();
  expect(useAppStore.getState().calendars).toEqual([]);
});
