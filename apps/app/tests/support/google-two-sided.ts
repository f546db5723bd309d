// A seeded random run of the Calendar link on both sides at once: the
// program's store and another Google client edit the same calendar, pushes
// and pulls interleave, and some of Google's answers fail, drop or come late.
// The oracle: once what is owed has been sent and one pull has run, the
// program and Google show the same occurrences in the same places, no event
// is linked twice, and the newest edit the program made to a block survives.
// The zone is the process's own (TZ, set before anything reads it); the days
// lie around both of that zone's daylight-saving changes of 2027.
import { isNull } from "drizzle-orm";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { blocks as blocksTable, flushDb, getDb } from "@/db";
import { writeGoogleLink } from "@/integrations/google-calendar/state";
import { drainOwedPushes, pullGoogleCalendarEvents, pushesIdle } from "@/integrations/google-calendar/sync";
import { deviceZone, expandBlocks } from "@/schedule";
import type { AppStore } from "@/store/create";
import type { Block, Calendar } from "@/types/records";

import { useGoogleDbHarness } from "./google-db-harness";
import type { GoogleStandIn } from "./google-stand-in";
import type { StoreHarness } from "./store-harness";

const CAL = "shared@group.calendar.example";
const FROM = Date.parse("2027-02-01T00:00:00Z");
const TO = Date.parse("2027-12-01T00:00:00Z");
const DAY = 86_400_000;
const DAY_CODES = ["SU", "MO", "TU", "WE", "TH", "FR", "SA"];

/** mulberry32: small, fast and the same on every machine. */
function random(seed: number) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    next,
    int: (n: number) => Math.floor(next() * n),
    pick: <T>(list: readonly T[]): T | undefined => (list.length ? list[Math.floor(next() * list.length)] : undefined),
    chance: (p: number) => next() < p,
  };
}

/** The instant of a wall-clock time in the process's zone. */
function local(day: number, hour: number): string {
  const d = new Date(FROM + day * DAY);
  return new Date(d.getUTCFullYear(), d.getUTCMonth(), d.getUTCDate(), hour, 0, 0).toISOString();
}

/** Days (from FROM) that lie near the zone's spring and autumn changes. */
function nearChange(r: ReturnType<typeof random>, springDay: number, autumnDay: number): number {
  return (r.chance(0.5) ? springDay : autumnDay) + r.int(15) - 7;
}

/** First day (from FROM) on which the process's zone has another offset than the day before, after `after`. */
function changeAfter(after: number): number {
  for (let d = after + 1; d < 330; d++)
    if (new Date(FROM + d * DAY + 12 * 3_600_000).getTimezoneOffset() !== new Date(FROM + (d - 1) * DAY + 12 * 3_600_000).getTimezoneOffset()) return d;
  return after + 60;
}

export function defineTwoSidedRun(zone: string, seeds: readonly number[], steps: number): void {
  let h: StoreHarness;
  let g: GoogleStandIn;
  let store: AppStore;
  let calendar: Calendar;

  describe(`two sides editing one calendar in ${zone}`, () => {
    const harness = useGoogleDbHarness(["blocks", "calendars", "google_links", "google_calendar_state"]);
    beforeEach(async () => {
      ({ h, g, store } = harness);
      await writeGoogleLink(g.email, "desktop", g.issueGrant().refreshToken);
      g.addCalendar({ id: CAL, summary: "Shared" });
      calendar = store.getState().addCalendar({ name: "Shared", colorKey: "#4285F4", googleCalendarId: CAL });
      await flushDb();
      vi.spyOn(console, "warn").mockImplementation(() => {});
    });
    afterEach(() => vi.restoreAllMocks());

    it("runs in the zone it names", () => {
      expect(deviceZone()).toBe(zone);
    });

    it.each(seeds)("seed %i: both sides agree after the owed pushes and one pull", async (seed) => {
      const r = random(seed);
      const spring = changeAfter(20);
      const autumn = changeAfter(spring + 30);
      let n = 0;
      const title = () => `s${seed}-${++n}`;
      // The newest title the program gave each block, and the step of the newest edit of either side.
      const appTitle = new Map<string, { title: string; step: number }>();
      const googleEdit = new Map<string, number>();
      const log: string[] = [];
      const blocks = () => store.getState().blocks.filter((b) => b.calendarId === calendar.id);
      const events = () => [...g.calendars.get(CAL)!.events.values()].filter((e) => e.status !== "cancelled" && !e.recurringEventId);

      for (let step = 0; step < steps; step++) {
        const roll = r.int(100);
        const singles = blocks().filter((b) => !b.isRecurring && !b.seriesId);
        const series = blocks().filter((b) => b.isRecurring);
        if (roll < 12) {
          const day = nearChange(r, spring, autumn);
          const hour = 7 + r.int(10);
          const t = title();
          const b = store.getState().addBlock({ start: local(day, hour), end: local(day, hour + 1), type: "free", title: t, calendarId: calendar.id });
          appTitle.set(b.id, { title: t, step });
          log.push(`app add ${t} day ${day} ${hour}h`);
        } else if (roll < 18) {
          const day = spring - 20 + r.int(10);
          const hour = 7 + r.int(10);
          const t = title();
          const count = r.chance(0.5) ? `;COUNT=${20 + r.int(30)}` : "";
          // The series starts on one of its own weekdays, as the program's dialogs make it.
          const code = DAY_CODES[new Date(local(day, hour)).getDay()];
          const b = store
            .getState()
            .addBlock({
              start: local(day, hour),
              end: local(day, hour + 1),
              type: "free",
              title: t,
              calendarId: calendar.id,
              recurrenceRule: `RRULE:FREQ=WEEKLY;BYDAY=${code}${count}`,
            });
          appTitle.set(b.id, { title: t, step });
          log.push(`app series ${t} ${code}${count} from day ${day}`);
        } else if (roll < 30) {
          const b = r.pick([...singles, ...series]);
          if (!b) continue;
          const t = title();
          store.getState().updateBlock(b.id, { title: t });
          appTitle.set(b.id, { title: t, step });
          log.push(`app title ${b.title} -> ${t}`);
        } else if (roll < 36) {
          const b = r.pick(singles);
          if (!b) continue;
          const day = nearChange(r, spring, autumn);
          const hour = 7 + r.int(10);
          store.getState().updateBlock(b.id, { start: local(day, hour), end: local(day, hour + 1 + r.int(2)) });
          appTitle.set(b.id, { title: b.title ?? "", step });
          log.push(`app move ${b.title} day ${day} ${hour}h`);
        } else if (roll < 41) {
          const b = r.pick([...singles, ...series]);
          if (!b) continue;
          // A series goes the way the schedule removes it: with its edited occurrences.
          if (b.isRecurring) store.getState().deleteOccurrence({ seriesId: b.id, originalStart: b.start, start: b.start, end: b.end }, "all");
          else store.getState().deleteBlock(b.id);
          appTitle.delete(b.id);
          log.push(`app delete ${b.title}`);
        } else if (roll < 44) {
          // The whole series an hour or two later (or earlier), from its first occurrence.
          const m = r.pick(series);
          if (!m) continue;
          const by = (r.chance(0.5) ? 1 : -1) * (1 + r.int(2)) * 3_600_000;
          store.getState().editOccurrence({ seriesId: m.id, originalStart: m.start, start: m.start, end: m.end }, "all", {
            start: new Date(Date.parse(m.start) + by).toISOString(),
            end: new Date(Date.parse(m.end) + by).toISOString(),
          });
          appTitle.set(m.id, { title: m.title ?? "", step });
          log.push(`app move series ${m.title} by ${by / 3_600_000}h`);
        } else if (roll < 47) {
          const m = r.pick(series);
          if (!m) continue;
          const occ = expandBlocks([m], Date.parse(m.start) + (5 + r.int(20)) * 7 * DAY - DAY, Date.parse(m.start) + (5 + r.int(20)) * 7 * DAY + 6 * DAY)[0];
          if (!occ?.originalStart) continue;
          if (r.chance(0.5)) {
            const t = title();
            store.getState().editOccurrence({ seriesId: m.id, originalStart: occ.originalStart, start: occ.start, end: occ.end }, "this", {
              title: t,
              start: new Date(Date.parse(occ.start) + 3_600_000).toISOString(),
              end: new Date(Date.parse(occ.end) + 3_600_000).toISOString(),
            });
            log.push(`app edit occurrence ${occ.originalStart} of ${m.title} -> ${t}`);
          } else {
            store.getState().deleteOccurrence({ seriesId: m.id, originalStart: occ.originalStart, start: occ.start, end: occ.end }, "this");
            log.push(`app delete occurrence ${occ.originalStart} of ${m.title}`);
          }
        } else if (roll < 57) {
          const e = r.pick(events());
          if (!e) continue;
          const t = title();
          g.patchEvent(CAL, e.id, { summary: t });
          googleEdit.set(e.id, step);
          log.push(`google title ${e.summary} -> ${t}`);
        } else if (roll < 61) {
          const e = r.pick(events().filter((x) => !x.recurrence?.length && !!x.start?.dateTime));
          if (!e) continue;
          const at = Date.parse(e.start!.dateTime!) + (r.int(5) - 2) * 3_600_000;
          g.patchEvent(CAL, e.id, { start: { dateTime: new Date(at).toISOString(), timeZone: zone }, end: { dateTime: new Date(at + 3_600_000).toISOString(), timeZone: zone } });
          googleEdit.set(e.id, step);
          log.push(`google move ${e.summary}`);
        } else if (roll < 65) {
          const e = r.pick(events());
          if (!e) continue;
          g.cancelEvent(CAL, e.id);
          googleEdit.set(e.id, step);
          log.push(`google cancel ${e.summary}`);
        } else if (roll < 71) {
          const day = nearChange(r, spring, autumn);
          const hour = 7 + r.int(10);
          const t = title();
          const weekly = r.chance(0.4);
          const start = weekly ? spring - 20 + r.int(7) : day;
          const first = new Date(local(start, hour));
          g.putEvent(CAL, {
            summary: t,
            start: { dateTime: first.toISOString(), timeZone: zone },
            end: { dateTime: new Date(first.getTime() + 3_600_000).toISOString(), timeZone: zone },
            ...(weekly ? { recurrence: [`RRULE:FREQ=WEEKLY;BYDAY=${DAY_CODES[first.getDay()]}`] } : {}),
          });
          log.push(`google add ${t}${weekly ? " weekly" : ""}`);
        } else if (roll < 75) {
          const e = r.pick(events().filter((x) => x.recurrence?.length));
          if (!e) continue;
          const stored = g.calendars.get(CAL)!.events;
          const at = g.occurrences(CAL, FROM, TO).filter((o) => o.eventId.startsWith(`${e.id}_`) && !stored.has(o.eventId));
          const o = r.pick(at);
          if (!o) continue;
          g.cancelInstance(CAL, e.id, { dateTime: o.start, timeZone: zone });
          log.push(`google cancel occurrence ${o.start} of ${e.summary}`);
        } else if (roll < 85) {
          await pullGoogleCalendarEvents().catch(() => undefined);
          await store.getState().hydrate();
          log.push("pull");
        } else if (roll < 95) {
          const method = r.pick(["POST", "PATCH", "DELETE"])!;
          const fault = r.pick([
            { status: 429, reason: "rateLimitExceeded" },
            { status: 403, reason: "rateLimitExceeded" },
            { status: 500 },
            { status: 503 },
            { drop: true },
            { delayMs: 150 },
          ])!;
          g.failNext({ method, path: /\/events/, ...fault });
          log.push(`fault ${method} ${JSON.stringify(fault)}`);
        } else {
          await pushesIdle();
          log.push("settle");
        }
        if (r.chance(0.3)) await new Promise((resolve) => setTimeout(resolve, r.int(30)));
      }

      g.clearFailures();
      await pushesIdle();
      await drainOwedPushes();
      await pullGoogleCalendarEvents();
      await store.getState().hydrate();
      await flushDb();

      const rows = (await getDb().select().from(blocksTable).where(isNull(blocksTable.deletedAt))) as Block[];
      const linked = rows.filter((b) => b.calendarId === calendar.id);
      const context = `\n${log.join("\n")}`;
      // Both sides show the same occurrences at the same instants.
      const appSide = expandBlocks(linked, FROM, TO)
        .filter((b) => Date.parse(b.start) >= FROM && Date.parse(b.start) < TO)
        .map((b) => `${b.start} ${b.end} ${b.title?.trim() || b.type}`)
        .sort();
      const googleSide = g
        .occurrences(CAL, FROM, TO)
        .map((o) => `${o.start} ${o.end} ${o.summary}`)
        .sort();
      expect(appSide, context).toEqual(googleSide);
      // No event is linked twice, and every link names a live event or instance.
      const ids = linked.map((b) => b.googleEventId);
      expect(
        ids.filter((id) => !id),
        context,
      ).toEqual([]);
      expect(new Set(ids).size, context).toBe(ids.length);
      // The newest edit the program made survives where Google did not change that event afterwards.
      for (const [id, edit] of appTitle) {
        const b = rows.find((x) => x.id === id);
        if (!b?.googleEventId || b.calendarId !== calendar.id) continue;
        if ((googleEdit.get(b.googleEventId) ?? -1) > edit.step) continue;
        expect(b.title, `${b.id}${context}`).toBe(edit.title);
      }
    });
  });
}

/** `count` seeds from `first` on, or as many as MORVANITH_GCAL_SEEDS asks for (the longer run). */
export function twoSidedSeeds(count: number, first: number): number[] {
  const asked = Number(process.env.MORVANITH_GCAL_SEEDS ?? "");
  const n = Number.isInteger(asked) && asked > 0 ? asked : count;
  return Array.from({ length: n }, (_, i) => first + i);
}
