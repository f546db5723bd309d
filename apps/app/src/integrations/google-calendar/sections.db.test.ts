// @vitest-environment jsdom
// The settings screen's Google sections on the real database with Google
// and the token broker played by the stand-in: which row shows in which
// state, the calendar list with add, remove and create, pulling now, and a
// disconnect that fails.
import { cleanup, configure, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { createElement } from "react";
import { MemoryRouter } from "react-router";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

import { useAuthStore } from "@/auth";
import { flushDb } from "@/db/persist";
import { useAppStore } from "@/store";

import { standInEnvironment, type TestGoogleEnvironment } from "../../../tests/support/google-env";
import { startGoogleStandIn, type GoogleStandIn } from "../../../tests/support/google-stand-in";
import { openHarness, type StoreHarness } from "../../../tests/support/store-harness";
import { forgetGoogleCalendarOnSwitch } from "./auth";
import { setGoogleEnvironment } from "./config";
import { GoogleCalendarSections } from "./GoogleCalendarSections";
import { writeGoogleLink } from "./state";

// Each step here is a few round trips to the database harness and the stand-in.
configure({ asyncUtilTimeout: 5_000 });

let h: StoreHarness;
let g: GoogleStandIn;
let env: TestGoogleEnvironment;
let notices: string[];
let failStateWrites = false;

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
  env = standInEnvironment(g);
  setGoogleEnvironment(env);
  await useAppStore.getState().hydrate();
  useAuthStore.setState({ status: "signed-in" } as never);
  notices = [];
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function show() {
  return render(createElement(MemoryRouter, null, createElement(GoogleCalendarSections, { notify: (text: string) => void notices.push(text) })));
}

async function connected() {
  await writeGoogleLink(g.email, "desktop", g.issueGrant().refreshToken);
  g.addCalendar({ id: g.email, summary: g.email, primary: true });
  g.addCalendar({ id: "team@group.calendar.example", summary: "Team" });
}

const section = () => document.querySelector("[data-google-section]")!.textContent;

describe("connection row", () => {
  it.each([
    [false, "Sign in to use Google Calendar"],
    [true, "Sign in to keep Google Calendar"],
  ])("signed out, connection on record %s: %s", async (onRecord, title) => {
    env.signedIn = false;
    useAuthStore.setState({ status: "signed-out" } as never);
    if (onRecord) await writeGoogleLink(g.email, "desktop", "rt-old");
    show();
    await waitFor(() => expect(section()).toContain(title));
    expect(section()).toContain("Google Calendar connects to your morvanith account");
    expect(document.querySelector("[data-google-calendars]")).toBeNull();
  });

  it("not connected offers Connect; an expired grant offers Reconnect and Disconnect and keeps the calendars section", async () => {
    show();
    await waitFor(() => expect(section()).toContain("Not connected"));
    expect(screen.getByRole("button", { name: "Connect" })).toBeTruthy();
    cleanup();

    const refreshToken = (await connected(), (await h.query(`SELECT refresh_token FROM google_links`))[0][0] as string);
    g.revokeGrant(refreshToken);
    show();
    await waitFor(() => expect(section()).toContain("Google Calendar access expired"));
    expect(section()).toContain(`Connected as ${g.email}`);
    expect(screen.getByRole("button", { name: "Reconnect" })).toBeTruthy();
    expect(document.querySelector("[data-google-calendars]")).not.toBeNull();
  });
});

describe("calendars", () => {
  it("lists Google's calendars with the primary one labelled, adds one at once, and creates a new one", async () => {
    await connected();
    show();
    await waitFor(() => expect(document.querySelectorAll("[data-google-calendar-row]")).toHaveLength(2));
    const primary = document.querySelector(`[data-google-calendar-row="${g.email}"]`)!;
    expect(primary.textContent).toContain("Primary calendar");
    expect(primary.textContent).toContain(g.email);

    fireEvent.click(screen.getAllByRole("button", { name: "Add to app" })[1]);
    expect(notices).toEqual(["Team added"]);
    await waitFor(() => expect(document.querySelector('[data-google-calendar-row="team@group.calendar.example"]')!.textContent).toContain("Remove"));
    expect(useAppStore.getState().calendars.map((c) => [c.name, c.googleCalendarId, c.colorKey])).toEqual([["Team", "team@group.calendar.example", "#4285F4"]]);

    const field = document.querySelector("[data-google-new-calendar]") as HTMLInputElement;
    const create = screen.getByRole("button", { name: "Create" }) as HTMLButtonElement;
    fireEvent.change(field, { target: { value: "   " } });
    expect(create.disabled).toBe(true);
    fireEvent.change(field, { target: { value: "  Trips " } });
    expect(create.disabled).toBe(false);
    fireEvent.click(create);
    await waitFor(() => expect(document.querySelectorAll("[data-google-calendar-row]")).toHaveLength(3));
    expect(notices).toEqual(["Team added", "Trips added"]);
    expect(field.value).toBe("");
    expect(useAppStore.getState().calendars.map((c) => c.name)).toEqual(["Team", "Trips"]);

    fireEvent.click(screen.getAllByRole("button", { name: "Remove" })[0]);
    await waitFor(() => expect(useAppStore.getState().calendars.map((c) => c.name)).toEqual(["Trips"]));
  });

  it("pulls now and says so; a failing disconnect says Google did not respond and keeps everything", async () => {
    await connected();
    useAppStore.getState().addCalendar({ name: "Team", colorKey: "#4285F4", googleCalendarId: "team@group.calendar.example" });
    await flushDb();
    g.putEvent("team@group.calendar.example", { summary: "Offsite", start: { dateTime: "2026-12-20T09:00:00.000Z" }, end: { dateTime: "2026-12-20T17:00:00.000Z" } });
    show();
    await waitFor(() => expect(screen.getByRole("button", { name: "Sync now" })).toBeTruthy());
    fireEvent.click(screen.getByRole("button", { name: "Sync now" }));
    await waitFor(() => expect(notices).toContain("Synced with Google Calendar"));
    await waitFor(() => expect(useAppStore.getState().blocks.map((b) => b.title)).toContain("Offsite"));

    vi.spyOn(console, "error").mockImplementation(() => {});
    failStateWrites = true;
    fireEvent.click(screen.getByRole("button", { name: "Disconnect" }));
    await waitFor(() => expect(notices).toContain("Google Calendar did not respond. Try reconnecting it"));
    failStateWrites = false;
    expect(section()).toContain(`Connected as ${g.email}`);
    expect(useAppStore.getState().calendars).toHaveLength(1);

    fireEvent.click(screen.getByRole("button", { name: "Disconnect" }));
    await waitFor(() => expect(section()).toContain("Not connected"));
    expect(useAppStore.getState().calendars).toEqual([]);
    expect(document.querySelector("[data-google-calendars]")).toBeNull();
  });
});
