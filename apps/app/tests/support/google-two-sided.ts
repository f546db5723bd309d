// A seeded random run of the Calendar link on both sides at once: the
// program's store and another Google client edit the same two calendars,
// pushes and pulls interleave (pulls also run in the background while the
// user edits, edits come 0 to 15 ms apart without waiting for their pushes),
// some of Google's answers fail, drop or come late (also after Google carried
// the request out), Google is down for a while, the user signs out and in,
// and blocks move between the calendars. Series sit at the wall times the
// daylight-saving changes skip or double, in the device's zone and in a zone
// on the other side of UTC.
// The oracle: once what is owed has been sent and one pull has run, the
// program and Google show the same occurrences in the same places, no event
// is linked twice, nothing is owed, the newest edit the program made to a
// block survives, and while Google was down the requests stayed few.
// The zone is the process's own (TZ, set before anything reads it); the days
// lie around both of that zone's daylight-saving changes of 2027.
import { isNull } from "drizzle-orm";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { like } from "drizzle-orm";

import { blocks as blocksTable, flushDb, getDb, googleCalendarState } from "@/db";
import { forgetGoogleCalendarOnSignOut } from "@/integrations/google-calendar/auth";
import { writeGoogleLink } from "@/integrations/google-calendar/state";
import { drainOwedPushes, pullGoogleCalendarEvents, pushesIdle } from "@/integrations/google-calendar/sync";
import { deviceZone, expandBlocks, wallToMs } from "@/schedule";
import type { AppStore } from "@/store/create";
import type { Block, Calendar } from "@/types/records";

import { useGoogleDbHarness } from "./google-db-harness";
import type { TestGoogleEnvironment } from "./google-env";
import type { GoogleStandIn } from "./google-stand-in";
import type { StoreHarness } from "./store-harness";
import { seededRandom } from "./seeded-random";

const CAL = "shared@group.calendar.example";
const HOME = "home@group.calendar.example";
const FROM = Date.parse("2027-02-01T00:00:00Z");
const TO = Date.parse("2027-12-01T00:00:00Z");
const DAY = 86_400_000;
const DAY_CODES = ["SU", "MO", "TU", "WE", "TH", "FR", "SA"];

/** Draws from a seeded sequence, as numbers, whole numbers below n and picks. */
function random(seed: number) {
  const next = seededRandom(seed);
  return {
    next,
    int: (n: number) => Math.floor(next() * n),
    pick: <T>(list: readonly T[]): T | undefined => (list.length ? list[Math.floor(next() * list.length)] : undefined),
    chance: (p: number) => next() < p,
  };
}

/** The instant of a wall-clock time in the process's zone. */
function local(day: number, hour: number, minute = 0): string {
  const d = new Date(FROM + day * DAY);
  return new Date(d.getUTCFullYear(), d.getUTCMonth(), d.getUTCDate(), hour, minute, 0).toISOString();
}

/**
 * The 2027 changes of the two zones, and the wall times they skip (spring)
 * and double (autumn): what a series must keep its place across.
 */
const CHANGES: Record<string, { spring: string; autumn: string; skipped: [number, number]; doubled: [number, number] }> = {
  "Europe/Berlin": { spring: "2027-03-28", autumn: "2027-10-31", skipped: [2, 30], doubled: [2, 30] },
  "America/New_York": { spring: "2027-03-14", autumn: "2027-11-07", skipped: [2, 30], doubled: [1, 30] },
};

/** The zone on the other side of UTC from `zone`. */
const otherZone = (zone: string) => (zone === "Europe/Berlin" ? "America/New_York" : "Europe/Berlin");

/** A daily series' first start a week or so before one of the zone's changes, at the wall time that change skips or doubles. */
function criticalStart(r: ReturnType<typeof random>, zone: string): number {
  const c = CHANGES[zone];
  const autumn = r.chance(0.5);
  const [y, m, d] = (autumn ? c.autumn : c.spring).split("-").map(Number);
  const [h, mi] = autumn ? c.doubled : c.skipped;
  return wallToMs({ y, m, d: d - 4 - r.int(6), h, mi, s: 0 }, zone);
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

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
  let env: TestGoogleEnvironment;
  let store: AppStore;
  let calendar: Calendar;
  let home: Calendar;

  describe(`two sides editing two calendars in ${zone}`, () => {
    const harness = useGoogleDbHarness(["blocks", "calendars", "google_links", "google_calendar_state"]);
    beforeEach(async () => {
      ({ h, g, env, store } = harness);
      await writeGoogleLink(g.email, "desktop", g.issueGrant().refreshToken);
      g.addCalendar({ id: CAL, summary: "Shared" });
      g.addCalendar({ id: HOME, summary: "Home" });
      calendar = store.getState().addCalendar({ name: "Shared", colorKey: "#4285F4", googleCalendarId: CAL });
      home = store.getState().addCalendar({ name: "Home", colorKey: "#0B8043", googleCalendarId: HOME });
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
      const touched = new Set<string>();
      const log: string[] = [];
      const cals = () => [calendar, home];
      const googleOf = (c: Calendar) => (c.id === calendar.id ? CAL : HOME);
      const blocks = () => store.getState().blocks.filter((b) => b.calendarId === calendar.id || b.calendarId === home.id);
      const events = () =>
        [CAL, HOME].flatMap((cal) => [...g.calendars.get(cal)!.events.values()].filter((e) => e.status !== "cancelled" && !e.recurringEventId).map((e) => ({ cal, e })));

      // One pull at a time, as the program's gate allows; a background one is not awaited by the step that starts it.
      let running: Promise<void> | null = null;
      const startPull = (): Promise<void> => {
        const p: Promise<void> = pullGoogleCalendarEvents().then(
          () => undefined,
          () => undefined,
        );
        running = p;
        void p.then(() => {
          if (running === p) running = null;
        });
        return p;
      };
      const awaitedPull = async () => {
        while (running) await running;
        await startPull();
        await store.getState().hydrate();
      };

      let signedOutUntil = -1;
      let down: { until: number; requests: number; pulls: number; changes: number } | null = null;
      const outages: string[] = [];

      for (let step = 0; step < steps; step++) {
        if (signedOutUntil >= 0 && step >= signedOutUntil) {
          env.signedIn = true;
          signedOutUntil = -1;
          log.push("sign in");
        }
        if (down && step >= down.until) {
          const sent = g.requests.length - down.requests;
          // Every owed change once per pull and once per retry, the listings, and each change's own try: no loop.
          const bound = (down.pulls + 2) * (touched.size + 4) + 2 * down.changes;
          if (sent > bound) outages.push(`${sent} requests while Google was down (bound ${bound}) before step ${step}`);
          g.clearFailures();
          down = null;
          log.push("Google back");
        }
        const roll = r.int(100);
        const singles = blocks().filter((b) => !b.isRecurring && !b.seriesId);
        const series = blocks().filter((b) => b.isRecurring);
        const appChange = (id: string) => {
          touched.add(id);
          if (down) down.changes++;
        };
        const target = r.chance(0.75) ? calendar : home;
        if (roll < 10) {
          const day = nearChange(r, spring, autumn);
          const hour = 7 + r.int(10);
          const t = title();
          const b = store.getState().addBlock({ start: local(day, hour), end: local(day, hour + 1), type: "free", title: t, calendarId: target.id });
          appTitle.set(b.id, { title: t, step });
          appChange(b.id);
          log.push(`app add ${t} day ${day} ${hour}h in ${target.name}`);
        } else if (roll < 15) {
          const critical = r.chance(0.5);
          const day = spring - 20 + r.int(10);
          const hour = 7 + r.int(10);
          const t = title();
          let start: string;
          let rule: string;
          if (critical) {
            // Daily at the wall time the device zone's next change skips or doubles.
            start = new Date(criticalStart(r, zone)).toISOString();
            rule = `RRULE:FREQ=DAILY;COUNT=${10 + r.int(10)}`;
          } else {
            const count = r.chance(0.5) ? `;COUNT=${20 + r.int(30)}` : "";
            // The series starts on one of its own weekdays, as the program's dialogs make it.
            start = local(day, hour);
            rule = `RRULE:FREQ=WEEKLY;BYDAY=${DAY_CODES[new Date(start).getDay()]}${count}`;
          }
          const b = store
            .getState()
            .addBlock({ start, end: new Date(Date.parse(start) + 3_600_000).toISOString(), type: "free", title: t, calendarId: target.id, recurrenceRule: rule });
          appTitle.set(b.id, { title: t, step });
          appChange(b.id);
          log.push(`app series ${t} ${rule} from ${start} in ${target.name}`);
        } else if (roll < 25) {
          const b = r.pick([...singles, ...series]);
          if (!b) continue;
          const t = title();
          store.getState().updateBlock(b.id, { title: t });
          appTitle.set(b.id, { title: t, step });
          appChange(b.id);
          log.push(`app title ${b.title} -> ${t}`);
        } else if (roll < 30) {
          const b = r.pick(singles);
          if (!b) continue;
          const day = nearChange(r, spring, autumn);
          const hour = 7 + r.int(10);
          store.getState().updateBlock(b.id, { start: local(day, hour), end: local(day, hour + 1 + r.int(2)) });
          appTitle.set(b.id, { title: b.title ?? "", step });
          appChange(b.id);
          log.push(`app move ${b.title} day ${day} ${hour}h`);
        } else if (roll < 34) {
          const b = r.pick(singles);
          if (!b) continue;
          const to = b.calendarId === calendar.id ? home : calendar;
          store.getState().updateBlock(b.id, { calendarId: to.id });
          appTitle.set(b.id, { title: b.title ?? "", step });
          appChange(b.id);
          log.push(`app move ${b.title} to ${to.name}`);
        } else if (roll < 38) {
          const b = r.pick([...singles, ...series]);
          if (!b) continue;
          // A series goes the way the schedule removes it: with its edited occurrences.
          if (b.isRecurring) store.getState().deleteOccurrence({ seriesId: b.id, originalStart: b.start, start: b.start, end: b.end }, "all");
          else store.getState().deleteBlock(b.id);
          appTitle.delete(b.id);
          appChange(b.id);
          log.push(`app delete ${b.title}`);
        } else if (roll < 41) {
          // The whole series an hour or two later (or earlier), from its first occurrence.
          const m = r.pick(series);
          if (!m) continue;
          const by = (r.chance(0.5) ? 1 : -1) * (1 + r.int(2)) * 3_600_000;
          store.getState().editOccurrence({ seriesId: m.id, originalStart: m.start, start: m.start, end: m.end }, "all", {
            start: new Date(Date.parse(m.start) + by).toISOString(),
            end: new Date(Date.parse(m.end) + by).toISOString(),
          });
          appTitle.set(m.id, { title: m.title ?? "", step });
          appChange(m.id);
          log.push(`app move series ${m.title} by ${by / 3_600_000}h`);
        } else if (roll < 44) {
          const m = r.pick(series);
          if (!m) continue;
          const occ = r.pick(expandBlocks([m], Date.parse(m.start) + DAY, Date.parse(m.start) + 60 * DAY));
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
          appChange(m.id);
        } else if (roll < 52) {
          const picked = r.pick(events());
          if (!picked) continue;
          const t = title();
          g.patchEvent(picked.cal, picked.e.id, { summary: t });
          googleEdit.set(picked.e.id, step);
          log.push(`google title ${picked.e.summary} -> ${t}`);
        } else if (roll < 55) {
          const picked = r.pick(events().filter((x) => !x.e.recurrence?.length && !!x.e.start?.dateTime));
          if (!picked) continue;
          const at = Date.parse(picked.e.start!.dateTime!) + (r.int(5) - 2) * 3_600_000;
          g.patchEvent(picked.cal, picked.e.id, {
            start: { dateTime: new Date(at).toISOString(), timeZone: zone },
            end: { dateTime: new Date(at + 3_600_000).toISOString(), timeZone: zone },
          });
          googleEdit.set(picked.e.id, step);
          log.push(`google move ${picked.e.summary}`);
        } else if (roll < 58) {
          const picked = r.pick(events());
          if (!picked) continue;
          g.cancelEvent(picked.cal, picked.e.id);
          googleEdit.set(picked.e.id, step);
          log.push(`google cancel ${picked.e.summary}`);
        } else if (roll < 64) {
          const t = title();
          const cal = r.chance(0.75) ? CAL : HOME;
          const kind = r.int(3);
          if (kind === 2) {
            // A daily series at the wall time a change skips or doubles, in the zone on the other side of UTC.
            const z = otherZone(zone);
            const first = criticalStart(r, z);
            const rule = `RRULE:FREQ=DAILY;COUNT=${10 + r.int(10)}`;
            g.putEvent(cal, {
              summary: t,
              start: { dateTime: new Date(first).toISOString(), timeZone: z },
              end: { dateTime: new Date(first + 3_600_000).toISOString(), timeZone: z },
              recurrence: [rule],
            });
            log.push(`google add ${t} ${rule} from ${new Date(first).toISOString()} in ${z}`);
          } else {
            const weekly = kind === 1;
            const day = weekly ? spring - 20 + r.int(7) : nearChange(r, spring, autumn);
            const first = new Date(local(day, 7 + r.int(10)));
            g.putEvent(cal, {
              summary: t,
              start: { dateTime: first.toISOString(), timeZone: zone },
              end: { dateTime: new Date(first.getTime() + 3_600_000).toISOString(), timeZone: zone },
              ...(weekly ? { recurrence: [`RRULE:FREQ=WEEKLY;BYDAY=${DAY_CODES[first.getDay()]}`] } : {}),
            });
            log.push(`google add ${t}${weekly ? " weekly" : ""}`);
          }
        } else if (roll < 67) {
          const picked = r.pick(events().filter((x) => x.e.recurrence?.length));
          if (!picked) continue;
          const stored = g.calendars.get(picked.cal)!.events;
          const at = g.occurrences(picked.cal, FROM, TO).filter((o) => o.eventId.startsWith(`${picked.e.id}_`) && !stored.has(o.eventId));
          const o = r.pick(at);
          if (!o) continue;
          g.cancelInstance(picked.cal, picked.e.id, { dateTime: o.start, timeZone: picked.e.start?.timeZone });
          log.push(`google cancel occurrence ${o.start} of ${picked.e.summary}`);
        } else if (roll < 75) {
          if (down) down.pulls++;
          await awaitedPull();
          log.push("pull");
        } else if (roll < 79) {
          // A pull the user does not wait for: the edits of the next steps race it.
          if (!running) {
            if (down) down.pulls++;
            void startPull();
          }
          log.push("background pull");
        } else if (roll < 89) {
          const method = r.pick(["POST", "PATCH", "DELETE"])!;
          const fault = r.pick([
            { status: 429, reason: "rateLimitExceeded" },
            { status: 403, reason: "rateLimitExceeded" },
            { status: 500 },
            { status: 503 },
            { drop: true },
            { delayMs: 150 },
            { carriedOut: true, drop: true },
            { carriedOut: true, delayMs: 200 },
          ])!;
          g.failNext({ method, path: /\/events/, ...fault });
          log.push(`fault ${method} ${JSON.stringify(fault)}`);
        } else if (roll < 92) {
          if (down) continue;
          // Google down for a few steps: every Calendar request fails.
          down = { until: step + 2 + r.int(6), requests: g.requests.length, pulls: 0, changes: 0 };
          g.failNext({ path: /^\/calendar\/v3\//, status: 503, times: 1_000_000 });
          log.push(`Google down until step ${down.until}`);
        } else if (roll < 94) {
          if (signedOutUntil >= 0) continue;
          // Signed out of the account (the link stays with it) for a few steps.
          env.signedIn = false;
          signedOutUntil = step + 1 + r.int(5);
          await forgetGoogleCalendarOnSignOut();
          log.push(`sign out until step ${signedOutUntil}`);
        } else {
          await pushesIdle();
          log.push("settle");
        }
        // Racy steps: the next one comes 0 to 15 ms later, without waiting for the pushes.
        if (r.chance(0.5)) await sleep(r.int(16));
      }

      env.signedIn = true;
      g.clearFailures();
      while (running) await running;
      await pushesIdle();
      await drainOwedPushes();
      await pullGoogleCalendarEvents();
      await store.getState().hydrate();
      await flushDb();

      const rows = (await getDb().select().from(blocksTable).where(isNull(blocksTable.deletedAt))) as Block[];
      const context = `\n${log.join("\n")}`;
      expect(outages, context).toEqual([]);
      const owed = await getDb().select().from(googleCalendarState).where(like(googleCalendarState.key, "owed:%"));
      expect(
        owed.map((o) => o.key),
        context,
      ).toEqual([]);
      for (const c of cals()) {
        const linked = rows.filter((b) => b.calendarId === c.id);
        // Both sides show the same occurrences at the same instants.
        const appSide = expandBlocks(linked, FROM, TO)
          .filter((b) => Date.parse(b.start) >= FROM && Date.parse(b.start) < TO)
          .map((b) => `${b.start} ${b.end} ${b.title?.trim() || b.type}`)
          .sort();
        const googleSide = g
          .occurrences(googleOf(c), FROM, TO)
          .map((o) => `${o.start} ${o.end} ${o.summary}`)
          .sort();
        expect(appSide, `${c.name}${context}`).toEqual(googleSide);
        // No event is linked twice, and every link names a live event or instance.
        const ids = linked.map((b) => b.googleEventId);
        expect(
          ids.filter((id) => !id),
          context,
        ).toEqual([]);
        expect(new Set(ids).size, context).toBe(ids.length);
      }
      // The newest edit the program made survives where Google did not change that event afterwards.
      for (const [id, edit] of appTitle) {
        const b = rows.find((x) => x.id === id);
        if (!b?.googleEventId || (b.calendarId !== calendar.id && b.calendarId !== home.id)) continue;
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
