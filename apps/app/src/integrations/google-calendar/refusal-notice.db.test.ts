// @vitest-environment jsdom
// The page tells the user, once and in their language, of a change Google
// refused for good, by the block's name: the root layout's Google piece on the
// real database, with Google played by the stand-in.
import { cleanup, render, waitFor } from "@testing-library/react";
import { createElement } from "react";
import { MemoryRouter } from "react-router";
import { afterAll, afterEach, beforeAll, expect, it, vi } from "vitest";

import { FEATURES, installFeatures } from "@/app/features";
import { useAuthStore } from "@/auth";
import { useToast } from "@/chrome";
import { flushDb } from "@/db/persist";
import { useAppStore } from "@/store";

import { standInEnvironment } from "../../../tests/support/google-env";
import { startGoogleStandIn, type GoogleStandIn } from "../../../tests/support/google-stand-in";
import { openHarness, type StoreHarness } from "../../../tests/support/store-harness";
import { GoogleAutoPull } from "./auto-pull";
import { setGoogleEnvironment } from "./config";
import { writeGoogleLink } from "./state";
import { pushesIdle } from "./sync";
import { GOOGLE_REFUSAL_TEXT } from "./texts";

const CAL = "work@group.calendar.example";
let h: StoreHarness;
let g: GoogleStandIn;

beforeAll(async () => {
  installFeatures({ ...FEATURES, account: null, syncState: null });
  h = await openHarness();
  g = await startGoogleStandIn();
  setGoogleEnvironment(standInEnvironment(g));
});
afterAll(async () => {
  setGoogleEnvironment(null);
  await g.close();
  await h.close();
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

it("names the block whose change Google refused, once, in the interface language", async () => {
  vi.spyOn(console, "warn").mockImplementation(() => {});
  await writeGoogleLink(g.email, "desktop", g.issueGrant().refreshToken);
  g.addCalendar({ id: CAL, summary: "Work" });
  await useAppStore.getState().hydrate();
  useAppStore.setState({ locale: "de" });
  useAuthStore.setState({ status: "signed-in" } as never);
  const calendar = useAppStore.getState().addCalendar({ name: "Work", colorKey: "#4285F4", googleCalendarId: CAL });
  const block = useAppStore.getState().addBlock({ start: "2026-12-18T09:00:00.000Z", end: "2026-12-18T10:00:00.000Z", type: "free", title: "Plan", calendarId: calendar.id });
  await pushesIdle();
  await flushDb();

  const shown: string[] = [];
  const stop = useToast.subscribe((s) => s.toast && shown.push(s.toast.text));
  render(createElement(MemoryRouter, null, createElement(GoogleAutoPull)));
  g.failNext({ method: "PATCH", path: /\/events\//, status: 403, reason: "forbidden" });
  useAppStore.getState().updateBlock(block.id, { title: "Zahnarzt" });
  await pushesIdle();
  const expected = GOOGLE_REFUSAL_TEXT.de.update("Zahnarzt");
  await waitFor(() => expect(shown).toContain(expected));
  await new Promise((r) => setTimeout(r, 200));
  expect(shown.filter((t) => t === expected)).toHaveLength(1);
  stop();
});
