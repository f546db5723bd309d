// Rest payouts, day load and free slots, on local wall-clock times of the zone
// the suite runs under.
import { describe, expect, it } from "vitest";
import type { Block, LedgerEntry, Task } from "@/types/records";
import { makeEntry } from "@/rules/ledger";
import { blockOverlaps, blocksOnDay, dayLoad, findFreeSlots, hasRestConflict, honoredRestBlocks, rangeOverview, restPayoutId } from "@/rules/rest";

function local(y: number, mo: number, d: number, h = 0, mi = 0): string {
  return new Date(y, mo - 1, d, h, mi).toISOString();
}
const MIN = 60_000;
const plus = (iso: string, ms: number) => new Date(Date.parse(iso) + ms).toISOString();

type B = Pick<Block, "id" | "type" | "allDay" | "start" | "end" | "createdAt" | "updatedAt">;
function block(partial: Partial<B> & Pick<B, "start" | "end">): B {
  return { id: "b1", type: "rest", allDay: false, createdAt: "2025-01-01T00:00:00.000Z", updatedAt: "2025-01-01T00:00:00.000Z", ...partial };
}
type T = Pick<Task, "status" | "difficulty" | "scheduledStart" | "estimatedMinutes" | "completedAt">;
function task(partial: Partial<T> = {}): T {
  return { status: "open", difficulty: "medium", scheduledStart: null, estimatedMinutes: null, completedAt: null, ...partial };
}

describe("honoredRestBlocks", () => {
  const start = local(2025, 7, 8, 14, 0);
  const end = local(2025, 7, 8, 15, 0);
  const rest = block({ start, end });
  const pay = (blocks: B[], now: string | number, tasks: T[] = [], ledger: Pick<LedgerEntry, "id" | "sourceType" | "sourceId">[] = []) =>
    honoredRestBlocks(blocks, tasks, ledger, now, 4).map((r) => [r.block.id, r.dayKey]);

  it.each([
    ["ended exactly now", end, true],
    ["ended exactly 7 days ago", plus(end, 7 * 86_400_000), true],
    ["ended 7 days and 1 ms ago", plus(end, 7 * 86_400_000 + 1), false],
    ["ends a minute from now", plus(end, -MIN), false],
  ])("a block that %s", (_, now, paid) => {
    expect(pay([rest], now)).toEqual(paid ? [["b1", "2025-07-08"]] : []);
  });

  it.each([
    ["created during its first half", { createdAt: plus(start, 29 * MIN), updatedAt: plus(start, 29 * MIN) }, true],
    ["changed exactly at its midpoint", { updatedAt: plus(start, 30 * MIN) }, true],
    ["changed after its midpoint", { updatedAt: plus(start, 31 * MIN) }, false],
    ["created after its midpoint", { createdAt: plus(start, 45 * MIN) }, false],
    ["all day", { allDay: true }, false],
    ["not a rest block", { type: "free" as const }, false],
    ["with its end not after its start", { end: start }, false],
    ["with an unreadable end", { end: "soon" }, false],
  ])("a block %s", (_, partial, paid) => {
    expect(pay([block({ start, end, ...partial })], plus(end, MIN)).length).toBe(paid ? 1 : 0);
  });

  it("pays a logical day once, and a block after midnight for the day before", () => {
    const late = block({ id: "late", start: local(2025, 7, 9, 1, 0), end: local(2025, 7, 9, 2, 0) });
    const second = block({ id: "second", start: local(2025, 7, 8, 18, 0), end: local(2025, 7, 8, 19, 0) });
    const nextDay = block({ id: "next", start: local(2025, 7, 9, 10, 0), end: local(2025, 7, 9, 11, 0) });
    expect(pay([late, rest, second, nextDay], local(2025, 7, 9, 12, 0))).toEqual([
      ["late", "2025-07-08"],
      ["next", "2025-07-09"],
    ]);
  });

  it("a task completed during the block forfeits it, and a later block of the day can pay instead", () => {
    const later = block({ id: "later", start: local(2025, 7, 8, 18, 0), end: local(2025, 7, 8, 19, 0) });
    const now = local(2025, 7, 8, 20, 0);
    expect(pay([rest, later], now, [task({ completedAt: start })])).toEqual([["later", "2025-07-08"]]);
    expect(pay([rest, later], now, [task({ completedAt: end })])).toEqual([["b1", "2025-07-08"]]);
  });

  it("the ledger already paying the day or the block stops it", () => {
    const now = plus(end, MIN);
    const dayPaid = { ...makeEntry({ sourceType: "rest", sourceId: "other", xpDelta: 8 }), id: restPayoutId("2025-07-08") };
    const blockPaid = makeEntry({ sourceType: "rest", sourceId: "b1", xpDelta: 8 });
    expect(pay([rest], now, [], [dayPaid])).toEqual([]);
    expect(pay([rest], now, [], [blockPaid])).toEqual([]);
    // A non-rest entry naming the block is no payout.
    expect(pay([rest], now, [], [makeEntry({ sourceType: "task", sourceId: "b1" })])).toEqual([["b1", "2025-07-08"]]);
  });
});

describe("dayLoad", () => {
  const at = (h: number, day = 8) => local(2025, 7, day, h, 0);
  const weighing = (weight: number): T[] => {
    // epic 8, hard 5, medium 3, easy 2, trivial 1
    const out: T[] = [];
    let left = weight;
    for (const [difficulty, w] of [
      ["epic", 8],
      ["hard", 5],
      ["medium", 3],
      ["easy", 2],
      ["trivial", 1],
    ] as const) {
      while (left >= w) {
        out.push(task({ difficulty, scheduledStart: at(10) }));
        left -= w;
      }
    }
    return out;
  };

  it.each([
    [15, 15, "normal"],
    [16, 15, "over"],
    [8, 15, "normal"],
    [7, 15, "under"],
    [0, 15, "under"],
    [1, 0, "over"],
    [0, 0, "normal"],
  ])("weight %d against norm %d is %s", (weight, norm, state) => {
    const load = dayLoad("2025-07-08", weighing(weight), [], norm, 4);
    expect(load).toMatchObject({ weight, norm, state });
  });

  it("counts only open tasks planned in the logical day", () => {
    const tasks = [
      task({ difficulty: "hard", scheduledStart: at(10) }),
      task({ difficulty: "epic", scheduledStart: at(10), status: "done" }),
      task({ difficulty: "easy", scheduledStart: local(2025, 7, 9, 3, 59) }), // still the 8th
      task({ difficulty: "easy", scheduledStart: local(2025, 7, 8, 3, 59) }), // the 7th
      task({ difficulty: "easy", scheduledStart: null }),
    ];
    expect(dayLoad("2025-07-08", tasks, [], 15, 4)).toMatchObject({ weight: 7, taskCount: 2 });
  });

  it.each([
    ["a timed rest block of the day", { start: local(2025, 7, 8, 14), end: local(2025, 7, 8, 15) }, true],
    ["a rest block after midnight before the day start", { start: local(2025, 7, 9, 2), end: local(2025, 7, 9, 3) }, true],
    ["a rest block of the next day", { start: local(2025, 7, 9, 10), end: local(2025, 7, 9, 11) }, false],
    // All-day blocks store UTC midnight of their date; they belong to that date in every zone.
    ["an all-day rest block of the date", { allDay: true, start: "2025-07-08T00:00:00.000Z", end: "2025-07-09T00:00:00.000Z" }, true],
    ["an all-day rest block of the next date", { allDay: true, start: "2025-07-09T00:00:00.000Z", end: "2025-07-10T00:00:00.000Z" }, false],
    ["an all-day rest block of the date before", { allDay: true, start: "2025-07-07T00:00:00.000Z", end: "2025-07-08T00:00:00.000Z" }, false],
  ])("restPresent with %s", (_, partial, present) => {
    expect(dayLoad("2025-07-08", [], [block(partial)], 15, 4).restPresent).toBe(present);
  });

  it("rangeOverview gives one load per consecutive day", () => {
    const r = rangeOverview("2025-07-07", 3, [task({ scheduledStart: at(10) })], [], 15, 4);
    expect(r.map((x) => [x.key, x.load.weight])).toEqual([
      ["2025-07-07", 0],
      ["2025-07-08", 3],
      ["2025-07-09", 0],
    ]);
  });
});

describe("blocks of a day and rest conflicts", () => {
  const a = block({ id: "a", type: "task", start: local(2025, 7, 8, 15), end: local(2025, 7, 8, 16) });
  const r = block({ id: "r", start: local(2025, 7, 8, 12), end: local(2025, 7, 8, 13) });
  const night = block({ id: "n", type: "free", start: local(2025, 7, 9, 1), end: local(2025, 7, 9, 2) });
  const allDay = block({ id: "d", allDay: true, start: "2025-07-08T00:00:00.000Z", end: "2025-07-09T00:00:00.000Z" });

  it("lists the timed blocks of the logical day by start", () => {
    expect(blocksOnDay([a, night, allDay, r], "2025-07-08", 4).map((b) => b.id)).toEqual(["r", "a", "n"]);
    expect(blocksOnDay([a, night, allDay, r], "2025-07-08", 0).map((b) => b.id)).toEqual(["r", "a"]);
  });

  it.each([
    [12, 13, true],
    [11, 12, false], // touches only
    [13, 14, false],
    [12.5, 14, true],
    [11, 14, true],
  ])("a range %d–%d against rest 12–13", (from, to, conflict) => {
    const s = local(2025, 7, 8, Math.floor(from), (from % 1) * 60);
    const e = local(2025, 7, 8, Math.floor(to), (to % 1) * 60);
    expect(hasRestConflict(s, e, [a, r, allDay], "2025-07-08", 4)).toBe(conflict);
    expect(blockOverlaps(s, e, r.start, r.end)).toBe(conflict);
  });
});

describe("findFreeSlots", () => {
  const key = "2025-07-08";
  const slots = (minutes: number, earliest: number, latest: number, avoidRest: boolean, tasks: T[], blocks: B[], to = key, dayStartHour = 4) =>
    findFreeSlots(key, to, minutes, dayStartHour, earliest, latest, avoidRest, tasks, blocks).map((s) => [s.dayKey, s.minutes, s.start, s.end]);
  const at = (h: number, mi = 0, day = 8) => local(2025, 7, day, h, mi);
  const busy12 = block({ id: "x", type: "task", start: at(12), end: at(13) });

  it.each([
    ["an empty day", 30, 9, 17, [], [], [[key, 480, at(9), at(17)]]],
    [
      "a block from 12 to 13 splits it",
      30,
      9,
      17,
      [],
      [busy12],
      [
        [key, 180, at(9), at(12)],
        [key, 240, at(13), at(17)],
      ],
    ],
    ["with 200 minutes asked only the long gap remains", 200, 9, 17, [], [busy12], [[key, 240, at(13), at(17)]]],
    [
      "a gap exactly as long as asked counts",
      180,
      9,
      17,
      [],
      [busy12],
      [
        [key, 180, at(9), at(12)],
        [key, 240, at(13), at(17)],
      ],
    ],
    ["a latest hour not after the earliest gives nothing", 30, 17, 17, [], [], []],
    ["the window never opens before the day start", 30, 2, 6, [], [], [[key, 120, at(4), at(6)]]],
    ["fractional hours count as the hour below", 30, 9.7, 10.9, [], [], [[key, 60, at(9), at(10)]]],
    [
      "a planned task is busy for its estimate",
      30,
      9,
      17,
      [task({ scheduledStart: at(10), estimatedMinutes: 90 })],
      [],
      [
        [key, 60, at(9), at(10)],
        [key, 330, at(11, 30), at(17)],
      ],
    ],
    [
      "a planned task without estimate is busy for an hour",
      30,
      9,
      17,
      [task({ scheduledStart: at(10), estimatedMinutes: 0 })],
      [],
      [
        [key, 60, at(9), at(10)],
        [key, 360, at(11), at(17)],
      ],
    ],
    ["done tasks are not busy", 30, 9, 17, [task({ scheduledStart: at(10), status: "done" })], [], [[key, 480, at(9), at(17)]]],
    [
      "overlapping intervals do not rewind the cursor",
      30,
      9,
      17,
      [],
      [block({ id: "l", type: "task", start: at(10), end: at(14) }), block({ id: "s", type: "task", start: at(11), end: at(12) })],
      [
        [key, 60, at(9), at(10)],
        [key, 180, at(14), at(17)],
      ],
    ],
    ["busy time before the window only moves the cursor", 30, 9, 17, [], [block({ id: "e", type: "task", start: at(8), end: at(9, 30) })], [[key, 450, at(9, 30), at(17)]]],
    ["busy time past the window end closes the day", 30, 9, 17, [], [block({ id: "e", type: "task", start: at(16), end: at(23) })], [[key, 420, at(9), at(16)]]],
    [
      "a block with an unreadable end does not hide the rest of the day",
      30,
      9,
      17,
      [],
      [block({ id: "u", type: "task", start: at(12), end: "later" })],
      [[key, 480, at(9), at(17)]],
    ],
  ] as [string, number, number, number, T[], B[], unknown[]][])("%s", (_, minutes, earliest, latest, tasks, blocks, expected) => {
    expect(slots(minutes, earliest, latest, true, tasks, blocks)).toEqual(expected);
  });

  it("rest blocks are busy only when rest is avoided", () => {
    const rest = block({ start: at(12), end: at(13) });
    expect(slots(30, 9, 17, true, [], [rest]).length).toBe(2);
    expect(slots(30, 9, 17, false, [], [rest])).toEqual([[key, 480, at(9), at(17)]]);
  });

  it("covers every day of the range and none when it is reversed", () => {
    expect(slots(30, 9, 17, true, [], [], "2025-07-10").map((s) => s[0])).toEqual(["2025-07-08", "2025-07-09", "2025-07-10"]);
    expect(findFreeSlots("2025-07-10", key, 30, 4, 9, 17, true, [], [])).toEqual([]);
  });

  it("a window over a clock change is as long as the wall clock says", () => {
    // 0–12 with day start 0 on the spring-change days of Europe and the Americas.
    for (const [y, m, d] of [
      [2025, 3, 30],
      [2025, 3, 9],
      [2025, 11, 2],
      [2025, 10, 26],
    ]) {
      const dayKey = `${y}-${String(m).padStart(2, "0")}-${String(d).padStart(2, "0")}`;
      const [slot] = findFreeSlots(dayKey, dayKey, 30, 0, 0, 12, true, [], []);
      const from = new Date(y, m - 1, d, 0, 0);
      const to = new Date(y, m - 1, d, 12, 0);
      expect(slot).toEqual({ dayKey, start: from.toISOString(), end: to.toISOString(), minutes: (to.getTime() - from.getTime()) / MIN });
    }
  });
});
