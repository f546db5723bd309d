// Sphere, calendar, block and routine actions on the real database, with the
// Google Calendar push replaced by recorders: which block is sent when, and
// what is stored around it. Every case ends with memory and disk in agreement.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { flushDb } from "@/db/persist";
import { deviceZone } from "@/schedule/wall-time";
import type { Block } from "@/types/records";

import type { AppStore } from "./create";
import { openHarness, reloadSides, type StoreHarness } from "../../tests/support/store-harness";

const google = vi.hoisted(() => ({ calls: [] as { kind: "push" | "delete"; block: Block; onLinked?: (link: { googleEventId: string; googleUpdatedAt: string }) => void }[] }));

vi.mock("./seams", async (importOriginal) => ({
  ...(await importOriginal<typeof import("./seams")>()),
  pushBlockChange: (block: Block, onLinked: (link: { googleEventId: string; googleUpdatedAt: string }) => void) => {
    google.calls.push({ kind: "push", block, onLinked });
  },
  pushBlockRemoval: (block: Block) => {
    google.calls.push({ kind: "delete", block });
  },
}));

let harness: StoreHarness;
let store: AppStore;

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date(2025, 2, 12, 10, 0)); // Wednesday 12 March 2025, 10:00 local
  google.calls.length = 0;
  harness = await openHarness();
  store = harness.newStore("en");
  await store.getState().hydrate();
});

afterEach(async () => {
  vi.useRealTimers();
  await harness.close();
});

async function expectMemoryOnDisk(): Promise<void> {
  const { memory, disk } = await reloadSides(harness, store);
  expect(disk).toEqual(memory);
}

const HOUR = { start: "2025-03-12T09:00:00.000Z", end: "2025-03-12T10:00:00.000Z" };

function blockOf(id: string): Block {
  return store.getState().blocks.find((b) => b.id === id)!;
}

describe("spheres", () => {
  it("adding a preset by its name in another language returns the existing sphere and writes nothing", async () => {
    await store.getState().setLocale("ru");
    const ru = store;
    const health = ru.getState().spheres.find((s) => s.colorKey === "health")!;
    expect(health.name).toBe("Здоровье");
    const [[rowsBefore]] = await harness.query("SELECT COUNT(*) FROM spheres");
    expect(ru.getState().addSphere({ name: "Health", colorKey: "health" })).toBe(health);
    expect(ru.getState().spheres).toHaveLength(6);
    await flushDb();
    const [[rowsAfter]] = await harness.query("SELECT COUNT(*) FROM spheres");
    expect(rowsAfter).toBe(rowsBefore);
    const blank = ru.getState().addSphere({ name: "  ", colorKey: "health" });
    expect(blank).toMatchObject({ icon: "heart", isArchived: false, order: 6 });
    await expectMemoryOnDisk();
  });

  it("a refused sphere patch changes and writes nothing; an allowed one is stored", async () => {
    const rest = store.getState().spheres.find((s) => s.colorKey === "rest")!;
    const [[before]] = await harness.query("SELECT updated_at FROM spheres WHERE id = ?", [rest.id]);
    store.getState().updateSphere(rest.id, { isArchived: true });
    expect(store.getState().spheres.find((s) => s.id === rest.id)).toBe(rest);
    await flushDb();
    const [[after]] = await harness.query("SELECT updated_at, dirty FROM spheres WHERE id = ?", [rest.id]);
    expect(after).toBe(before);
    const career = store.getState().spheres.find((s) => s.colorKey === "career")!;
    store.getState().updateSphere(career.id, { name: "Work", description: "" });
    expect(store.getState().spheres.find((s) => s.id === career.id)).toMatchObject({ name: "Work" });
    await expectMemoryOnDisk();
  });
});

describe("blocks and Google Calendar", () => {
  it("a block with a rule is recurring in the device's zone; one without is not", async () => {
    const series = store.getState().addBlock({ ...HOUR, type: "free", recurrenceRule: "RRULE:FREQ=DAILY" });
    const single = store.getState().addBlock({ ...HOUR, type: "rest" });
    expect(series).toMatchObject({ isRecurring: true, timeZone: deviceZone() || null });
    expect(single).toMatchObject({ isRecurring: false, timeZone: null, recurrenceRule: null });
    expect(google.calls.map((c) => [c.kind, c.block.id])).toEqual([
      ["push", series.id],
      ["push", single.id],
    ]);
    await expectMemoryOnDisk();
  });

  it("Google's event id lands on the pushed block in memory, edits made meanwhile kept", async () => {
    const block = store.getState().addBlock({ ...HOUR, type: "free", calendarId: "cal-a" });
    store.getState().updateBlock(block.id, { title: "Gym" });
    google.calls[0].onLinked!({ googleEventId: "ev1", googleUpdatedAt: "2025-03-12T10:00:00.000Z" });
    expect(blockOf(block.id)).toMatchObject({ title: "Gym", googleEventId: "ev1", googleUpdatedAt: "2025-03-12T10:00:00.000Z" });
  });

  it("moving a block with an event to another calendar deletes the old event first and pushes it anew under a new event id", async () => {
    const block = store.getState().addBlock({ ...HOUR, type: "free", calendarId: "cal-a" });
    store.setState({ blocks: store.getState().blocks.map((b) => ({ ...b, googleEventId: "ev1", googleUpdatedAt: b.updatedAt })) });
    await harness.execute("UPDATE blocks SET google_event_id = 'ev1', google_updated_at = updated_at WHERE id = ?", [block.id]);
    google.calls.length = 0;
    store.getState().updateBlock(block.id, { calendarId: "cal-b" });
    const moved = blockOf(block.id)!;
    expect(moved.googleEventId).toMatch(/^[0-9a-v]{32}$/);
    expect(google.calls.map((c) => [c.kind, c.block.calendarId, c.block.googleEventId])).toEqual([
      ["delete", "cal-a", "ev1"],
      ["push", "cal-b", moved.googleEventId],
    ]);
    await flushDb();
    expect(await harness.query("SELECT calendar_id, google_event_id, google_updated_at FROM blocks WHERE id = ?", [block.id])).toEqual([["cal-b", moved.googleEventId, null]]);
    await expectMemoryOnDisk();
  });

  it("a patch naming the calendar without a value stores NULL; other fields without a value stay", async () => {
    const block = store.getState().addBlock({ ...HOUR, type: "free", calendarId: "cal-a", title: "Gym" });
    store.getState().updateBlock(block.id, { calendarId: undefined, title: undefined });
    expect(blockOf(block.id)).toMatchObject({ calendarId: null, title: "Gym" });
    await expectMemoryOnDisk();
  });

  it("deleting a block tombstones it and deletes its event", async () => {
    const block = store.getState().addBlock({ ...HOUR, type: "free", calendarId: "cal-a" });
    store.getState().deleteBlock(block.id);
    store.getState().deleteBlock("missing");
    expect(google.calls.map((c) => c.kind)).toEqual(["push", "delete"]);
    await flushDb();
    expect(await harness.query("SELECT deleted_at IS NOT NULL FROM blocks WHERE id = ?", [block.id])).toEqual([[1]]);
    await expectMemoryOnDisk();
  });

  it("deleting all of a series removes it with its stored occurrences and sends one deletion", async () => {
    const series = store.getState().addBlock({ ...HOUR, type: "free", calendarId: "cal-a", recurrenceRule: "RRULE:FREQ=DAILY" });
    const occurrence = { seriesId: series.id, originalStart: "2025-03-13T09:00:00.000Z", start: "2025-03-13T09:00:00.000Z", end: "2025-03-13T10:00:00.000Z" };
    store.getState().editOccurrence(occurrence, "this", { start: "2025-03-13T11:00:00.000Z", end: "2025-03-13T12:00:00.000Z" });
    const override = store.getState().blocks.find((b) => b.seriesId === series.id)!;
    expect(override).toMatchObject({ start: "2025-03-13T11:00:00.000Z", originalStart: occurrence.originalStart });
    expect(google.calls.map((c) => [c.kind, c.block.id])).toEqual([
      ["push", series.id],
      ["push", override.id],
    ]);
    google.calls.length = 0;
    store.getState().deleteOccurrence(occurrence, "all");
    expect(store.getState().blocks).toEqual([]);
    expect(google.calls.map((c) => [c.kind, c.block.id])).toEqual([["delete", series.id]]);
    store.getState().deleteOccurrence({ ...occurrence, seriesId: "gone" }, "all");
    await expectMemoryOnDisk();
  });

  it("deleting a series' own block takes its edited occurrences with it and sends one deletion", async () => {
    const series = store.getState().addBlock({ ...HOUR, type: "free", calendarId: "cal-a", recurrenceRule: "RRULE:FREQ=DAILY" });
    const occurrence = { seriesId: series.id, originalStart: "2025-03-13T09:00:00.000Z", start: "2025-03-13T09:00:00.000Z", end: "2025-03-13T10:00:00.000Z" };
    store.getState().editOccurrence(occurrence, "this", { title: "Moved" });
    const other = store.getState().addBlock({ ...HOUR, type: "rest" });
    google.calls.length = 0;
    store.getState().deleteBlock(series.id);
    expect(store.getState().blocks.map((b) => b.id)).toEqual([other.id]);
    expect(google.calls.map((c) => [c.kind, c.block.id])).toEqual([["delete", series.id]]);
    await flushDb();
    expect(await harness.query("SELECT count(*) FROM blocks WHERE deleted_at IS NULL")).toEqual([[1]]);
    await expectMemoryOnDisk();
  });

  it("removing a calendar drops its untouched imports, keeps the rest unlinked and sends nothing", async () => {
    const cal = store.getState().addCalendar({ name: "Work", colorKey: "career", googleCalendarId: "g-work" });
    const mine = store.getState().addBlock({ ...HOUR, type: "free", calendarId: cal.id });
    const imported = store.getState().addBlock({ ...HOUR, type: "free", calendarId: cal.id });
    store.setState({
      blocks: store.getState().blocks.map((b) => (b.id === imported.id ? { ...b, importedFromGoogle: true, googleEventId: "ev", googleUpdatedAt: b.updatedAt } : b)),
    });
    await harness.execute("UPDATE blocks SET imported_from_google = 1, google_event_id = 'ev', google_updated_at = updated_at WHERE id = ?", [imported.id]);
    google.calls.length = 0;
    store.getState().deleteCalendar(cal.id);
    expect(store.getState().calendars).toEqual([]);
    expect(store.getState().blocks.map((b) => [b.id, b.calendarId])).toEqual([[mine.id, null]]);
    expect(google.calls).toEqual([]);
    await expectMemoryOnDisk();
  });
});

describe("routines", () => {
  it("a template of 22:00–06:00 applied to 12 March runs to 06:00 local on 13 March", async () => {
    const routine = store.getState().addRoutine({
      title: "Night",
      blocks: [
        { title: "Sleep", type: "rest", startMinute: 1320, endMinute: 360 },
        { title: "Walk", type: "free", startMinute: 480, endMinute: 540 },
      ],
    });
    expect(routine.blocks.every((b) => typeof b.id === "string")).toBe(true);
    const made = store.getState().applyRoutineToDay(routine.id, "2025-03-12");
    expect(made.map((b) => [b.start, b.end, b.type, b.title])).toEqual([
      [new Date(2025, 2, 12, 22, 0).toISOString(), new Date(2025, 2, 13, 6, 0).toISOString(), "rest", "Sleep"],
      [new Date(2025, 2, 12, 8, 0).toISOString(), new Date(2025, 2, 12, 9, 0).toISOString(), "free", "Walk"],
    ]);
    expect(google.calls).toEqual([]);
    expect(store.getState().applyRoutineToDay("unknown", "2025-03-12")).toEqual([]);
    store.getState().deleteRoutine(routine.id);
    expect(store.getState().routines).toEqual([]);
    await expectMemoryOnDisk();
  });

  it.each([
    // from, to (minutes after midnight) → local end date and clock time
    ["23:00–07:00 ends at 07:00 the next date", 1380, 420, [13, 7]],
    ["09:00–09:00 lasts 24 hours", 540, 540, [13, 9]],
    ["02:00–03:00 counts from the date's midnight, not the day start", 120, 180, [12, 3]],
  ] as const)("%s; applying twice adds the blocks twice", async (_name, startMinute, endMinute, [endDate, endHour]) => {
    const routine = store.getState().addRoutine({ title: "Workday", blocks: [{ title: "Sleep", type: "rest", startMinute, endMinute }] });
    const [made] = store.getState().applyRoutineToDay(routine.id, "2025-03-12");
    expect([made.start, made.end]).toEqual([new Date(2025, 2, 12, 0, startMinute).toISOString(), new Date(2025, 2, endDate, endHour, 0).toISOString()]);
    store.getState().applyRoutineToDay(routine.id, "2025-03-12");
    expect(store.getState().blocks.filter((b) => b.title === "Sleep")).toHaveLength(2);
    await expectMemoryOnDisk();
  });
});
