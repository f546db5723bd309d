import fc from "fast-check";
import { describe, expect, it } from "vitest";

import { addDaysKey, weekdayOfKey } from "@/lib/day";
import { habitDueOnDay } from "@/rules/habits";
import type { Habit, HabitCadence, LifeSphere } from "@/types/records";

import {
  detailProgress,
  emptyHabitForm,
  habitForm,
  habitListView,
  habitPayload,
  hasEnteredText,
  historyCells,
  readWholeNumber,
  rowStreak,
  slipOutcome,
  slipShortfall,
  type HabitFormValues,
} from "./rules";
import { cadenceLabel, HABIT_TEXT } from "./texts";

// A Saturday, so weekday cadences have days on both sides.
const SAT = "2025-03-15";
const at = (key: string) => `${key}T12:00:00.000Z`;

function habit(over: Partial<Habit> = {}): Habit {
  return {
    id: over.id ?? "h",
    title: "Read",
    description: null,
    sphereId: "s1",
    goalId: null,
    polarity: "positive",
    cadence: { type: "daily" },
    xpPerCheckIn: 5,
    coinPenalty: 10,
    currentStreak: 0,
    bestStreak: 0,
    freezesLeft: 1,
    checkIns: [],
    isArchived: false,
    createdAt: at("2024-01-01"),
    updatedAt: at("2024-01-01"),
    ...over,
  } as Habit;
}

const lastDays = (today: string, n: number, keep: (key: string, i: number) => boolean = () => true) =>
  Array.from({ length: n }, (_, i) => addDaysKey(today, -(n - 1 - i))).filter((k, i) => keep(k, i));

describe("habit list sections and today's summary", () => {
  it.each([
    // name, habits, due, done
    ["daily, checked today", [habit({ checkIns: [SAT] })], 1, 1],
    ["weekday habit on a Saturday is not due, but keeps its row", [habit({ cadence: { type: "weekdays" } })], 0, 0],
    ["custom days without Saturday", [habit({ cadence: { type: "custom", days: [0, 2] } })], 0, 0],
    ["custom days with Saturday", [habit({ cadence: { type: "custom", days: [5] } })], 1, 0],
    ["x-per-week stays due once today's check-in completes the week", [habit({ cadence: { type: "xPerWeek", n: 2 }, checkIns: ["2025-03-11", SAT] })], 1, 1],
    ["x-per-week already met on other days is not due", [habit({ cadence: { type: "xPerWeek", n: 2 }, checkIns: ["2025-03-10", "2025-03-11"] })], 0, 0],
    ["negative habits never count", [habit({ polarity: "negative" })], 0, 0],
    ["archived habits never count", [habit({ isArchived: true })], 0, 0],
  ] as const)("%s", (_name, habits, due, done) => {
    const view = habitListView(habits as unknown as Habit[], SAT);
    expect([view.dueToday, view.doneToday]).toEqual([due, done]);
  });

  it("empty only when the store has no habit at all; archived habits give neither rows nor the empty state", () => {
    expect(habitListView([], SAT).empty).toBe(true);
    const archived = habitListView([habit({ isArchived: true }), habit({ id: "n", isArchived: true, polarity: "negative" })], SAT);
    expect(archived).toMatchObject({ empty: false, positive: [], negative: [] });
    const mixed = habitListView([habit({ id: "a" }), habit({ id: "b", polarity: "negative" }), habit({ id: "c" })], SAT);
    expect(mixed.positive.map((h) => h.id)).toEqual(["a", "c"]);
    expect(mixed.negative.map((h) => h.id)).toEqual(["b"]);
  });
});

describe("the 30-day cells", () => {
  it("run oldest first to today; checked, due and off days by cadence", () => {
    const weekdays = habit({ cadence: { type: "weekdays" }, checkIns: [SAT, "2025-03-14", "2025-02-01"] });
    const cells = historyCells(weekdays, SAT);
    expect(cells).toHaveLength(30);
    expect(cells[0].key).toBe(addDaysKey(SAT, -29));
    expect(cells.map((c) => c.today)).toEqual([...Array(29).fill(false), true]);
    // Saturday: checked but not due; Friday: checked and due; Sunday the 9th: neither.
    expect(cells[29]).toMatchObject({ checked: true, due: false });
    expect(cells[28]).toMatchObject({ checked: true, due: true });
    expect(cells.find((c) => c.key === "2025-03-09")).toMatchObject({ checked: false, due: false });
    expect(cells.filter((c) => c.due).length).toBe(cells.filter((c) => weekdayOfKey(c.key) < 5).length);
  });

  it("agree with the due rule on every day, whatever the cadence and check-ins", () => {
    const cadence = fc.oneof(
      fc.constant<HabitCadence>({ type: "daily" }),
      fc.constant<HabitCadence>({ type: "weekdays" }),
      fc.integer({ min: 1, max: 7 }).map((n): HabitCadence => ({ type: "xPerWeek", n })),
      fc.uniqueArray(fc.integer({ min: 0, max: 6 })).map((days): HabitCadence => ({ type: "custom", days })),
    );
    fc.assert(
      fc.property(cadence, fc.array(fc.integer({ min: -45, max: 3 }), { maxLength: 40 }), (c, offsets) => {
        const h = habit({ cadence: c, checkIns: offsets.map((o) => addDaysKey(SAT, o)) });
        for (const cell of historyCells(h, SAT)) expect(cell.due).toBe(habitDueOnDay(h, cell.key));
      }),
    );
  });

  it("leave the rest of an x-per-week week outlined once the quota is met on other days", () => {
    const h = habit({ cadence: { type: "xPerWeek", n: 2 }, checkIns: ["2025-03-10", "2025-03-11"] });
    const week = historyCells(h, SAT).filter((c) => c.key >= "2025-03-10");
    // The checked days stay due (the week's other check-ins are below n without them).
    expect(week.map((c) => [c.key.slice(8), c.checked, c.due])).toEqual([
      ["10", true, true],
      ["11", true, true],
      ["12", false, false],
      ["13", false, false],
      ["14", false, false],
      ["15", false, false],
    ]);
  });
});

describe("streak, freeze and record on a row", () => {
  it("takes the larger of the stored best and the computed streak", () => {
    const run = lastDays(SAT, 5);
    expect(rowStreak(habit({ checkIns: run, bestStreak: 2 }), SAT, [])).toMatchObject({ streak: 5, record: 5 });
    expect(rowStreak(habit({ checkIns: run, bestStreak: 9 }), SAT, [])).toMatchObject({ streak: 5, record: 9 });
    expect(rowStreak(habit(), SAT, [])).toEqual({ streak: 0, freezesLeft: 1, record: 0 });
  });

  it("spends this month's freeze on a missed day in the month, and gets it back next month", () => {
    const missedOne = lastDays(SAT, 6).filter((k) => k !== "2025-03-12");
    expect(rowStreak(habit({ checkIns: missedOne }), SAT, [])).toMatchObject({ streak: 5, freezesLeft: 0 });
    expect(rowStreak(habit({ checkIns: missedOne }), "2025-04-01", []).freezesLeft).toBe(1);
  });
});

describe("detail progress over the 30 days", () => {
  const old = at("2024-01-01");
  it.each([
    ["daily, 24 of 30", habit({ createdAt: old, checkIns: lastDays(SAT, 30, (_k, i) => i % 5 !== 0) }), { target: 30, done: 24, percent: 80 }],
    ["daily created today, unchecked", habit({ createdAt: at(SAT) }), { target: 1, done: 0, percent: 0 }],
    ["daily created today, checked", habit({ createdAt: at(SAT), checkIns: [SAT] }), { target: 1, done: 1, percent: 100 }],
    [
      "weekdays: only Monday–Friday cells count, weekend check-ins add nothing",
      habit({ createdAt: old, cadence: { type: "weekdays" }, checkIns: lastDays(SAT, 30) }),
      { target: 21, done: 21, percent: 100 },
    ],
    [
      "x-per-week 3, long ago: target 13, capped at 100 %",
      habit({ createdAt: old, cadence: { type: "xPerWeek", n: 3 }, checkIns: lastDays(SAT, 30, (_k, i) => i % 2 === 0) }),
      { target: 13, done: 15, percent: 100 },
    ],
    [
      "x-per-week 3, created 3 days ago: target 2",
      habit({ createdAt: at(addDaysKey(SAT, -3)), cadence: { type: "xPerWeek", n: 3 }, checkIns: [SAT] }),
      { target: 2, done: 1, percent: 50 },
    ],
    [
      "check-ins before the creation day show but count for nothing",
      habit({ createdAt: at(addDaysKey(SAT, -1)), checkIns: lastDays(SAT, 10) }),
      { target: 2, done: 2, percent: 100 },
    ],
  ])("%s", (_name, h, expected) => {
    expect(detailProgress(h, SAT, 4)).toMatchObject(expected);
  });

  it("reads the creation day as a logical day", () => {
    // 02:30 local on the 15th belongs to the 14th with the day starting at 04:00.
    const h = habit({ createdAt: new Date(2025, 2, 15, 2, 30).toISOString() });
    expect(detailProgress(h, SAT, 4).target).toBe(2);
    expect(detailProgress(h, SAT, 0).target).toBe(1);
  });
});

describe("cadence labels", () => {
  it.each<[HabitCadence, string, string]>([
    [{ type: "daily" }, "every day", "каждый день"],
    [{ type: "weekdays" }, "on weekdays", "по будням"],
    [{ type: "xPerWeek", n: 1 }, "1 times a week", "1 р. в неделю"],
    [{ type: "custom", days: [6, 2] }, "Sun, Wed", "Вс, Ср"],
  ])("%j", (cadence, en, ru) => {
    expect(cadenceLabel(cadence, "en")).toBe(en);
    expect(cadenceLabel(cadence, "ru")).toBe(ru);
  });

  it("words that follow a number agree with it", () => {
    expect(HABIT_TEXT.uk.cadencePerWeek(3)).toBe("3 рази на тиждень");
    expect(HABIT_TEXT.es.cadencePerWeek(1)).toBe("1 vez por semana");
    expect(HABIT_TEXT.ru.daysOf(24, 30)).toBe("24 из 30 дней");
    expect(HABIT_TEXT.ru.daysOf(0, 1)).toBe("0 из 1 дня");
    expect(HABIT_TEXT.ro.daysOf(24, 30)).toBe("24 din 30 de zile");
    expect(HABIT_TEXT.en.daysOf(0, 1)).toBe("0 of 1 day");
    expect(HABIT_TEXT.en.checkInsOf(1, 13)).toBe("1 of 13 check-ins");
    expect(HABIT_TEXT.de.coinsLost(1)).toBe("-1 Münze");
    expect(HABIT_TEXT.en.streakDay(1)).toBe("day");
  });
});

describe("the habit form's payload", () => {
  const spheres: Pick<LifeSphere, "id" | "isArchived">[] = [{ id: "s1", isArchived: false }];
  const form = (over: Partial<HabitFormValues>): HabitFormValues => ({ ...emptyHabitForm(), name: "Walk", ...over });

  it.each<[string, Partial<HabitFormValues>, object]>([
    ["trims the name and drops an empty description", { name: "  Walk  ", description: "   " }, { title: "Walk" }],
    ["keeps a trimmed description", { description: " because " }, { description: "because" }],
    ["XP 12.7 reads 12", { xp: "12.7" }, { xpPerCheckIn: 12 }],
    ["XP 15xp reads 15", { xp: "15xp" }, { xpPerCheckIn: 15 }],
    ["XP 0 is the default", { xp: "0" }, { xpPerCheckIn: 5 }],
    ["XP empty is the default", { xp: "" }, { xpPerCheckIn: 5 }],
    ["a negative XP is the default, not a loss per check-in", { xp: "-5" }, { xpPerCheckIn: 5 }],
    ["a negative penalty is the default, not a gain per slip", { penalty: " -20" }, { coinPenalty: 10 }],
    ["penalty abc is the default", { penalty: "abc" }, { coinPenalty: 10 }],
    ["penalty 9", { penalty: "9" }, { coinPenalty: 9 }],
    ["times 4", { cadenceKind: "xPerWeek", timesPerWeek: "4" }, { cadence: { type: "xPerWeek", n: 4 } }],
    ["times 9 is held at 7", { cadenceKind: "xPerWeek", timesPerWeek: "9" }, { cadence: { type: "xPerWeek", n: 7 } }],
    ["times 0 is 3", { cadenceKind: "xPerWeek", timesPerWeek: "0" }, { cadence: { type: "xPerWeek", n: 3 } }],
    ["times empty is 3", { cadenceKind: "xPerWeek", timesPerWeek: "" }, { cadence: { type: "xPerWeek", n: 3 } }],
    ["times -2 is held at 1", { cadenceKind: "xPerWeek", timesPerWeek: "-2" }, { cadence: { type: "xPerWeek", n: 1 } }],
    ["custom days in order", { cadenceKind: "custom", customDays: [6, 2] }, { cadence: { type: "custom", days: [2, 6] } }],
    ["no custom day is Monday", { cadenceKind: "custom", customDays: [] }, { cadence: { type: "custom", days: [0] } }],
    ["weekdays", { cadenceKind: "weekdays" }, { cadence: { type: "weekdays" } }],
    [
      "a negative habit keeps its hidden cadence and XP",
      { polarity: "negative", penalty: "25" },
      { polarity: "negative", cadence: { type: "daily" }, xpPerCheckIn: 5, coinPenalty: 25 },
    ],
  ])("%s", (_name, over, expected) => {
    const payload = habitPayload(form(over), spheres);
    expect(payload).not.toBeNull();
    expect(payload).toMatchObject(expected);
    if (!over.description?.trim()) expect(payload).not.toHaveProperty("description");
  });

  it("cannot save a blank name or without any sphere; falls back to the first pickable sphere", () => {
    expect(habitPayload(form({ name: "   " }), spheres)).toBeNull();
    expect(habitPayload(form({}), [])).toBeNull();
    expect(habitPayload(form({}), spheres)?.sphereId).toBe("s1");
    expect(habitPayload(form({ sphereId: "chosen" }), spheres)?.sphereId).toBe("chosen");
  });

  it("refills from a stored habit, and saving it untouched gives its own values", () => {
    const stored = habit({ title: "Stretch", description: "mornings", polarity: "negative", cadence: { type: "custom", days: [1, 3] }, xpPerCheckIn: 7, coinPenalty: 3 });
    const values = habitForm(stored);
    expect(values).toMatchObject({ name: "Stretch", cadenceKind: "custom", customDays: [1, 3], xp: "7", penalty: "3", timesPerWeek: "3" });
    expect(habitPayload(values, spheres)).toEqual({
      title: "Stretch",
      description: "mornings",
      sphereId: "s1",
      polarity: "negative",
      cadence: { type: "custom", days: [1, 3] },
      xpPerCheckIn: 7,
      coinPenalty: 3,
    });
  });

  it("reads whole numbers the way the fields are typed", () => {
    expect(["12.7", "15xp", " 007", "+4", "-2", "", "abc", "x1"].map(readWholeNumber)).toEqual([12, 15, 7, 4, -2, null, null, null]);
  });
});

describe("leaving the new-habit form", () => {
  it.each([
    [{ name: "", description: "" }, false],
    [{ name: "  ", description: " \n" }, false],
    [{ name: "Run", description: "" }, true],
    [{ name: "", description: "only why" }, true],
  ])("%j asks: %s", (values, asks) => {
    expect(hasEnteredText(values)).toBe(asks);
  });
});

describe("what a slip press leads to", () => {
  it.each([
    ["penalties off: the hint, whatever the store would do", false, { coins: 10, entryId: "e" }, { kind: "penalties-off" }],
    ["the habit vanished", true, null, { kind: "none" }],
    ["charged, with an entry to undo", true, { coins: 4, entryId: "e1" }, { kind: "charged", coins: 4, entryId: "e1" }],
    ["nothing charged", true, { coins: 0 }, { kind: "nothing-charged" }],
  ] as const)("%s", (_name, enabled, result, expected) => {
    expect(slipOutcome(enabled, result)).toEqual(expected);
  });
});

describe("why a slip took fewer coins than asked", () => {
  it.each([
    // asked, allowance left today, charged, reason
    [10, 50, 10, null],
    [10, 50, 4, "balance"],
    [10, 4, 4, "allowance"],
    [10, 6, 2, "balance"],
    [10, 0, 0, "allowance"],
  ] as const)("asked %d with %d allowed, charged %d: %s", (asked, allowance, charged, reason) => {
    expect(slipShortfall(asked, allowance, charged)).toBe(reason);
  });

  it("the toast names the reason in every language", () => {
    expect(`${HABIT_TEXT.en.coinsLost(4)} ${HABIT_TEXT.en.slipCutByBalance(10)}`).toBe("-4 coins instead of 10: the balance does not go below zero");
    for (const t of Object.values(HABIT_TEXT)) expect(t.slipCutByAllowance(10)).toContain("10");
  });
});
