import { createHash } from "node:crypto";

import { afterEach, describe, expect, it, vi } from "vitest";

import type { Block } from "@/types/records";

import { GoogleApiError } from "./errors";
import { createPullGate } from "./gated-pull";
import { decidePullAction, decidePushAction, fromGoogleEvent, importedBlockId, occurrenceKey, remindersFromPrefs, toGoogleEventInput } from "./rules";

const block = (over: Partial<Block> = {}): Block =>
  ({
    id: "b1",
    start: "2026-12-18T09:00:00.000Z",
    end: "2026-12-18T10:00:00.000Z",
    type: "free",
    taskId: null,
    habitId: null,
    title: null,
    isRecurring: false,
    recurrenceRule: null,
    xpAwardedFor: null,
    googleEventId: null,
    googleUpdatedAt: null,
    calendarId: "c1",
    timeZone: null,
    allDay: null,
    seriesId: null,
    originalStart: null,
    importedFromGoogle: null,
    createdAt: "2026-12-01T00:00:00.000Z",
    updatedAt: "2026-12-10T00:00:00.000Z",
    ...over,
  }) as Block;

describe("push decision", () => {
  it.each([
    ["unlinked block", {}, "create"],
    ["linked, unchanged since", { googleEventId: "e", googleUpdatedAt: "2026-12-10T00:00:00.000Z" }, "skip"],
    ["linked, matched later than the edit", { googleEventId: "e", googleUpdatedAt: "2026-12-11T00:00:00.000Z" }, "skip"],
    ["linked, edited since", { googleEventId: "e", googleUpdatedAt: "2026-12-09T00:00:00.000Z" }, "update"],
    ["event id chosen, never confirmed by Google", { googleEventId: "e" }, "create"],
    ["series the app can expand", { isRecurring: true, recurrenceRule: "RRULE:FREQ=WEEKLY;BYDAY=MO" }, "create"],
    ["series outside the subset (hourly)", { isRecurring: true, recurrenceRule: "RRULE:FREQ=HOURLY", googleEventId: "e" }, "skip"],
  ] as const)("%s → %s", (_name, over, action) => {
    expect(decidePushAction(block(over))).toBe(action);
  });
});

describe("pull decision", () => {
  const timed = { start: { dateTime: "2026-12-18T09:00:00Z" }, end: { dateTime: "2026-12-18T10:00:00Z" } };
  it.each([
    // event, local block mapped, locally changed, decision
    [{ status: "cancelled", recurringEventId: "m" }, false, false, "cancelOccurrence"],
    [{ status: "cancelled", recurringEventId: "m" }, true, true, "cancelOccurrence"],
    [{ status: "cancelled" }, false, false, "skip"],
    [{ status: "cancelled" }, true, false, "delete"],
    [{ status: "cancelled" }, true, true, "unlink"],
    [{ status: "confirmed", ...timed }, false, false, "create"],
    [{ status: "confirmed", ...timed }, true, false, "update"],
    [{ status: "confirmed", ...timed }, true, true, "skip"],
    [{ status: "confirmed", start: timed.start }, false, false, "skip"],
    [{ status: "confirmed", end: timed.end }, true, false, "skip"],
  ] as const)("%j, local %s, changed %s → %s", (event, local, changed, action) => {
    expect(decidePullAction({ id: "e", ...event }, local, changed)).toBe(action);
  });
});

describe("imported block id", () => {
  // An independent reading of the rule: SHA-256 of the labelled text, version and variant bits set.
  const reference = (calendarId: string, eventId: string) => {
    const b = createHash("sha256").update(`morvanith-import\n${calendarId}\n${eventId}`, "utf8").digest().subarray(0, 16);
    b[6] = (b[6] & 0x0f) | 0x50;
    b[8] = (b[8] & 0x3f) | 0x80;
    const h = b.toString("hex");
    return `${h.slice(0, 8)}-${h.slice(8, 12)}-${h.slice(12, 16)}-${h.slice(16, 20)}-${h.slice(20)}`;
  };

  it.each([
    ["cal-1", "evt-1"],
    ["3f2a", "abc123_20261228T080000Z"],
    ["календарь", "événement"],
    ["", ""],
  ])("(%j, %j)", (calendarId, eventId) => {
    const id = importedBlockId(calendarId, eventId);
    expect(id).toBe(reference(calendarId, eventId));
    expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-5[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });

  it("keeps a fixed value across versions and devices", () => {
    expect(importedBlockId("cal-1", "evt-1")).toBe("54d28bd4-d116-5f28-89b7-66de67005168");
    expect(importedBlockId("cal-1", "evt-1")).not.toBe(importedBlockId("cal-2", "evt-1"));
  });
});

describe("event bodies", () => {
  it("sends a timed series in its own zone, without the app's X- lines, titled by type when untitled", () => {
    const body = toGoogleEventInput(
      block({ isRecurring: true, timeZone: "Europe/Berlin", recurrenceRule: "RRULE:FREQ=WEEKLY;BYDAY=MO\nEXDATE:20261221T080000Z\nX-MORVANITH-DTSTART:20261214T090000", type: "rest", title: "  " }),
      "America/New_York",
    );
    expect(body).toEqual({
      summary: "rest",
      recurrence: ["RRULE:FREQ=WEEKLY;BYDAY=MO", "EXDATE:20261221T080000Z"],
      start: { dateTime: "2026-12-18T09:00:00.000Z", timeZone: "Europe/Berlin" },
      end: { dateTime: "2026-12-18T10:00:00.000Z", timeZone: "Europe/Berlin" },
    });
  });

  it("sends an all-day block as dates with the end exclusive, and reads it back as UTC midnights", () => {
    const body = toGoogleEventInput(block({ allDay: true, start: "2026-12-18T00:00:00.000Z", end: "2026-12-20T00:00:00.000Z", title: "Trip" }), "UTC");
    expect(body.start).toEqual({ date: "2026-12-18", dateTime: null });
    expect(body.end).toEqual({ date: "2026-12-20", dateTime: null });
    expect(fromGoogleEvent({ id: "e", start: { date: "2026-12-18" }, end: { date: "2026-12-20" } })).toMatchObject({
      allDay: true,
      start: "2026-12-18T00:00:00.000Z",
      end: "2026-12-20T00:00:00.000Z",
      timeZone: null,
    });
  });

  it("reads occurrence keys as instants with milliseconds or as dates", () => {
    expect(occurrenceKey({ dateTime: "2026-12-28T09:00:00+01:00" })).toBe("2026-12-28T08:00:00.000Z");
    expect(occurrenceKey({ date: "2026-12-28" })).toBe("2026-12-28");
    expect(occurrenceKey(undefined)).toBeNull();
  });

  it.each([
    [{ enabled: false, task: { before: true, beforeMinutes: 10, atStart: true } }, undefined],
    [{ enabled: true, task: { before: true, beforeMinutes: 15, atStart: false } }, { useDefault: false, overrides: [{ method: "popup", minutes: 15 }] }],
    [{ enabled: true, task: { before: true, beforeMinutes: 5, atStart: true } }, { useDefault: false, overrides: [{ method: "popup", minutes: 5 }, { method: "popup", minutes: 0 }] }],
    [{ enabled: true, task: { before: false, beforeMinutes: 5, atStart: false } }, undefined],
  ])("reminders from %j", (prefs, reminders) => {
    expect(remindersFromPrefs(prefs)).toEqual(reminders);
  });
});

describe("API errors", () => {
  it.each([
    [429, "{}", true, undefined],
    [403, JSON.stringify({ error: { errors: [{ reason: "quotaExceeded" }] } }), true, "quotaExceeded"],
    [403, JSON.stringify({ error: { errors: [{ reason: "userRateLimitExceeded" }] } }), true, "userRateLimitExceeded"],
    [403, JSON.stringify({ error: { errors: [{ reason: "forbidden" }] } }), false, "forbidden"],
    [500, "<html>oops</html>", false, undefined],
  ])("%i %s", (status, body, rateLimit, reason) => {
    const error = new GoogleApiError("DELETE", "/calendars/x", status, body);
    expect([error.isRateLimit, error.reason, error.name]).toEqual([rateLimit, reason, "GoogleApiError"]);
    expect(error.message).toBe(`Google Calendar API DELETE /calendars/x returned ${status}: ${body}`);
  });
});

describe("pull gate", () => {
  afterEach(() => vi.useRealTimers());

  it("lets one pull run at a time and unforced starts through at most once per interval", async () => {
    vi.useFakeTimers();
    let now = 0;
    const finish: (() => void)[] = [];
    const run = vi.fn(() => new Promise<number>((resolve) => finish.push(() => resolve(1))));
    const gate = createPullGate(run, 30_000, () => now);

    const first = gate();
    expect(first).not.toBeNull();
    // Focus and return to the foreground in the same second, and a forced refresh: all join the running pull.
    expect(gate()).toBe(first);
    expect(gate(true)).toBe(first);
    finish.shift()!();
    await first;
    await Promise.resolve();

    now = 5_000;
    expect(gate()).toBeNull();
    const forced = gate(true);
    expect(forced).not.toBeNull();
    expect(run).toHaveBeenCalledTimes(2);
    finish.shift()!();
    await forced;
    await Promise.resolve();

    now = 5_000 + 29_999;
    expect(gate()).toBeNull();
    now = 5_000 + 30_000;
    expect(gate()).not.toBeNull();
    expect(run).toHaveBeenCalledTimes(3);
  });

  it("idle resolves at once without a pull, waits for a running one and ignores its failure", async () => {
    let fail!: (error: Error) => void;
    const gate = createPullGate(() => new Promise<number>((_resolve, reject) => (fail = reject)), 30_000, () => 0);
    await expect(gate.idle()).resolves.toBeUndefined();
    const pull = gate()!;
    pull.catch(() => undefined);
    let idle = false;
    const waiting = gate.idle().then(() => (idle = true));
    await Promise.resolve();
    expect(idle).toBe(false);
    fail(new Error("network"));
    await waiting;
    expect(idle).toBe(true);
  });
});
