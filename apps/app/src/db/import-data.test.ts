// The import acceptance rules: a document is taken whole or refused whole,
// and a refusal covers every value the tables or the rules could not hold.
import { describe, expect, it } from "vitest";

import { IMPORT_MAX_ROWS, IMPORT_TABLE_KEYS, linksResolve, pickImportData, type ImportTableKey } from "./import-data";

const AT = "2025-03-12T09:00:00.000Z";

const entry = (id: string) => ({ id, occurredAt: AT, sourceType: "task", sourceId: "t", xpDelta: 5, coinDelta: 1, status: "paid", updatedAt: AT });
const task = (id: string, extra: Record<string, unknown> = {}) => ({
  id,
  title: "Write",
  kind: "single",
  difficulty: "easy",
  xp: 15,
  status: "open",
  subtasks: [],
  currentCount: 0,
  checkIns: [],
  createdAt: AT,
  updatedAt: AT,
  ...extra,
});
const habit = (extra: Record<string, unknown> = {}) => ({
  id: "h",
  title: "Run",
  sphereId: "s",
  polarity: "positive",
  cadence: { type: "xPerWeek", n: 3 },
  xpPerCheckIn: 5,
  coinPenalty: 10,
  currentStreak: 0,
  bestStreak: 0,
  freezesLeft: 1,
  checkIns: ["2025-03-10"],
  isArchived: false,
  createdAt: AT,
  updatedAt: AT,
  ...extra,
});
const sphere = { id: "s", name: "Health", colorKey: "health", icon: "heart", description: null, isArchived: false, order: 0, createdAt: AT, updatedAt: AT };

describe("pickImportData", () => {
  it.each([
    { name: "an array", doc: [] },
    { name: "null", doc: null },
    { name: "an object without ledger", doc: { tasks: [] } },
    {
      name: "an object made by a class",
      doc: new (class {
        ledger = [];
      })(),
    },
    { name: "a list that is not an array", doc: { ledger: {} } },
    { name: "a row without a text id", doc: { ledger: [{ ...entry("a"), id: 7 }] } },
    { name: "a repeated id", doc: { ledger: [], tasks: [task("a"), task("a")] } },
    // The sync server holds ids of 1 to 200 characters.
    { name: "an empty id", doc: { ledger: [entry("")] } },
    { name: "an id of 201 characters", doc: { ledger: [], tasks: [task("x".repeat(201))] } },
    { name: "an id of 201 characters outside the basic plane", doc: { ledger: [entry("🦊".repeat(201))] } },
    { name: "an empty sphere list", doc: { ledger: [], spheres: [] } },
    { name: "a missing required field", doc: { ledger: [], tasks: [{ ...task("a"), title: undefined }] } },
    { name: "null in a required field", doc: { ledger: [], tasks: [task("a", { xp: null })] } },
    { name: "text in an integer column", doc: { ledger: [], tasks: [task("a", { xp: "15" })] } },
    { name: "a fraction in an integer column", doc: { ledger: [], tasks: [task("a", { xp: 1.5 })] } },
    { name: "a number in a boolean column", doc: { ledger: [], habits: [habit({ isArchived: 0 })] } },
    { name: "a status outside its set", doc: { ledger: [], tasks: [task("a", { status: "finished" })] } },
    { name: "a source type outside its set", doc: { ledger: [{ ...entry("a"), sourceType: "gift" }] } },
    { name: "a deleted row", doc: { ledger: [{ ...entry("a"), deletedAt: AT }] } },
    { name: "a time that is no time", doc: { ledger: [{ ...entry("a"), occurredAt: "yesterday" }] } },
    { name: "a cadence of another shape", doc: { ledger: [], habits: [habit({ cadence: { type: "xPerWeek", n: 9 } })] } },
    { name: "check-ins that are not day keys", doc: { ledger: [], habits: [habit({ checkIns: ["2025-02-30"] })] } },
    {
      name: "a routine block outside the day",
      doc: { ledger: [], routines: [{ id: "r", title: "R", blocks: [{ id: "b", title: "x", type: "rest", startMinute: -5, endMinute: 60 }], createdAt: AT, updatedAt: AT }] },
    },
    { name: "a profile without createdAt", doc: { ledger: [], profile: { name: "A" } } },
    { name: "settings that are not an object", doc: { ledger: [], settings: [] } },
    { name: "day start hour 25", doc: { ledger: [], settings: { dayStartHour: 25 } } },
    { name: "day start hour 4.5", doc: { ledger: [], settings: { dayStartHour: 4.5 } } },
    { name: "payout percent 1000", doc: { ledger: [], settings: { escrow: { enabled: true, payoutPercent: 1000 } } } },
    { name: "a negative penalty cap", doc: { ledger: [], settings: { penaltyDailyCap: -1 } } },
    { name: "negative quest counts", doc: { ledger: [], settings: { questCount: { daily: -1, weekly: 2 } } } },
    { name: "an unknown theme", doc: { ledger: [], settings: { theme: "neon" } } },
    { name: "a pause range without a start", doc: { ledger: [], settings: { pauseRanges: [{ to: null }] } } },
    { name: "a pause range that ends before it starts", doc: { ledger: [], settings: { pauseRanges: [{ from: "2025-03-12", to: "2025-03-10" }] } } },
    { name: "a deadline on no day", doc: { ledger: [], tasks: [task("a", { deadline: "2025-13-45" })] } },
    { name: "a deadline in the year 9999", doc: { ledger: [], tasks: [task("a", { deadline: "9999-01-01" })] } },
    { name: "a scheduled start that is no time", doc: { ledger: [], tasks: [task("a", { scheduledStart: "soon" })] } },
    { name: "a task worth -500 XP", doc: { ledger: [], tasks: [task("a", { xp: -500 })] } },
    { name: "a habit paying negative XP", doc: { ledger: [], habits: [habit({ xpPerCheckIn: -5 })] } },
    { name: "a title of 5 MB", doc: { ledger: [], tasks: [task("a", { title: "x".repeat(5_000_000) })] } },
    { name: "a title one character too long", doc: { ledger: [], tasks: [task("a", { title: "🦊".repeat(201) })] } },
    { name: "a sphere name one character too long", doc: { ledger: [], spheres: [{ ...sphere, name: "x".repeat(41) }] } },
  ])("refuses $name", ({ doc }) => {
    expect(pickImportData(doc)).toBeNull();
  });

  it("takes texts at their limit, deadlines as day keys or instants, and negative ledger amounts", () => {
    const doc = {
      ledger: [{ ...entry("r"), xpDelta: -15, coinDelta: -3 }],
      tasks: [task("a", { title: "🦊".repeat(200), deadline: "2025-03-14" }), task("b", { deadline: AT, scheduledStart: AT, notes: "n".repeat(80_000) })],
    };
    expect(pickImportData(doc)?.tables.tasks).toHaveLength(2);
  });

  it("takes a bare ledger and nothing else", () => {
    expect(pickImportData({ ledger: [] })).toEqual({ tables: { ledger: [] } });
  });

  it("takes the same id in two tables, a legacy task without subtasks, and valid rows whole", () => {
    const legacy = { ...task("x") } as Record<string, unknown>;
    delete legacy.subtasks;
    const picked = pickImportData({ ledger: [entry("x".repeat(200))], tasks: [legacy], habits: [habit({ id: "🦊".repeat(200) })], spheres: [sphere] })!;
    expect(picked.tables.tasks![0].subtasks).toEqual([]);
    expect(picked.tables.habits![0]).toEqual(habit({ id: "🦊".repeat(200) }));
    expect(picked.tables.spheres).toEqual([sphere]);
  });

  it("drops keys the table has no column for, own keys named like Object's members included", () => {
    const doc = JSON.parse(JSON.stringify({ ledger: [], habits: [habit({ extra: 1, constructor: "x", toString: 2 })] }).replace('"extra":1', '"extra":1,"__proto__":{"polluted":true}'));
    const [taken] = pickImportData(doc)!.tables.habits!;
    expect(Object.keys(taken).sort()).toEqual(Object.keys(habit()).sort());
    expect(taken).toEqual(habit());
  });

  it("gives every record its keys in the columns' order, whatever order the file wrote them in", () => {
    const columns = Object.keys(pickImportData({ ledger: [], habits: [habit()] })!.tables.habits![0]);
    const shuffled = Object.fromEntries(Object.entries(habit()).reverse());
    const extra = { ...habit(), extra: 1 };
    for (const record of [habit(), shuffled, extra]) {
      const [taken] = pickImportData({ ledger: [], habits: [record] })!.tables.habits!;
      expect(Object.keys(taken)).toEqual(columns);
      expect(taken).toEqual(habit());
    }
  });

  it("drops settings of another kind and a language it does not know, without refusing", () => {
    const picked = pickImportData({ ledger: [], settings: { dayStartHour: "4", theme: "dark", unknown: 1 }, locale: "it", profile: { name: "A", createdAt: AT, extra: 1 } })!;
    expect(picked.settings).toEqual({ theme: "dark" });
    expect(picked.locale).toBeUndefined();
    expect(picked.profile).toEqual({ name: "A", createdAt: AT });
    expect(pickImportData({ ledger: [], locale: "fr" })!.locale).toBe("fr");
  });

  it("takes the most rows a table may have and refuses one more", { timeout: 120_000 }, () => {
    const rows = Array.from({ length: IMPORT_MAX_ROWS }, (_, i) => entry(`e${i}`));
    expect(pickImportData({ ledger: rows })!.tables.ledger).toHaveLength(IMPORT_MAX_ROWS);
    rows.push(entry("one-more"));
    expect(pickImportData({ ledger: rows })).toBeNull();
  });
});

describe("linksResolve", () => {
  const AT2 = AT;
  const base = (): Record<ImportTableKey, Record<string, unknown>[]> => {
    const tables = Object.fromEntries(IMPORT_TABLE_KEYS.map((k) => [k, []])) as unknown as Record<ImportTableKey, Record<string, unknown>[]>;
    tables.spheres = [{ id: "s" }];
    tables.goals = [{ id: "g", primarySphereId: "s", secondarySphereIds: ["s"] }];
    tables.plans = [{ id: "p", goalId: "g" }];
    tables.stages = [{ id: "st", planId: "p" }];
    tables.tasks = [{ id: "t", stageId: "st", goalId: null, sphereId: "s", parentTaskId: null }, { id: "sub", parentTaskId: "t" }];
    tables.habits = [{ id: "h", sphereId: "s", goalId: "g" }];
    tables.ledger = [
      { id: "held", status: "held", sourceType: "task", sourceId: "t", note: "stage:st", occurredAt: AT2 },
      // A release names the held entry it replaced, which is gone once released.
      { id: "rel", status: "paid", sourceType: "escrow_release", sourceId: "t", releaseOf: "gone-held" },
      // History may name what was deleted since.
      { id: "old", status: "paid", sourceType: "task", sourceId: "deleted-task", goalId: "deleted-goal", sphereId: "s" },
    ];
    return tables;
  };
  const all = new Set(IMPORT_TABLE_KEYS);

  it("takes a planner whose links all resolve, history naming deleted records included", () => {
    expect(linksResolve(base(), all)).toBe(true);
  });

  it.each<[string, (t: Record<ImportTableKey, Record<string, unknown>[]>) => void]>([
    ["a task in a missing stage", (t) => (t.tasks[0].stageId = "nope")],
    ["a task in a missing sphere", (t) => (t.tasks[0].sphereId = "nope")],
    ["a subtask of a missing task", (t) => (t.tasks[1].parentTaskId = "nope")],
    ["a goal with a missing second sphere", (t) => (t.goals[0].secondarySphereIds = ["s", "nope"])],
    ["a stage of a missing plan", (t) => (t.stages[0].planId = "nope")],
    ["a plan of a missing goal", (t) => (t.plans[0].goalId = "nope")],
    ["a habit of a missing goal", (t) => (t.habits[0].goalId = "nope")],
    ["escrow held for a missing stage", (t) => (t.ledger[0].note = "stage:nope")],
    ["escrow held without a stage", (t) => (t.ledger[0].note = null)],
    ["a release that names nothing", (t) => (t.ledger[1].releaseOf = null)],
    ["two releases of one held entry", (t) => t.ledger.push({ ...t.ledger[1], id: "rel2" })],
    ["a release of an entry that is still held", (t) => (t.ledger[1].releaseOf = "held")],
    ["escrow held for a completed stage", (t) => (t.stages[0].status = "completed")],
    ["escrow held for a stage of an archived plan", (t) => (t.plans[0].status = "archived")],
    ["escrow held for a stage of an abandoned goal", (t) => (t.goals[0].status = "abandoned")],
  ])("refuses %s", (_name, damage) => {
    const tables = base();
    damage(tables);
    expect(linksResolve(tables, all)).toBe(false);
  });

  it("checks a link where either end comes from the file, and leaves links among kept tables alone", () => {
    const tables = base();
    tables.tasks[0].sphereId = "gone";
    // Only the sphere list is replaced: the kept tasks would point at a sphere it drops.
    expect(linksResolve(tables, new Set(["spheres", "ledger"]))).toBe(false);
    // Neither the tasks nor the spheres come from the file: not the file's fault.
    expect(linksResolve(tables, new Set(["ledger"]))).toBe(true);
  });
});
