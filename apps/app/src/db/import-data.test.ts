// The import acceptance rules: a document is taken whole or refused whole,
// and a refusal covers every value the tables or the rules could not hold.
import { describe, expect, it } from "vitest";

import { IMPORT_MAX_ROWS, pickImportData } from "./import-data";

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
  ])("refuses $name", ({ doc }) => {
    expect(pickImportData(doc)).toBeNull();
  });

  it("takes a bare ledger and nothing else", () => {
    expect(pickImportData({ ledger: [] })).toEqual({ tables: { ledger: [] } });
  });

  it("takes the same id in two tables, a legacy task without subtasks, and valid rows whole", () => {
    const legacy = { ...task("x") } as Record<string, unknown>;
    delete legacy.subtasks;
    const picked = pickImportData({ ledger: [entry("x")], tasks: [legacy], habits: [habit({ id: "x", extra: 1 })], spheres: [sphere] })!;
    expect(picked.tables.tasks![0].subtasks).toEqual([]);
    expect(picked.tables.habits![0]).toMatchObject({ id: "x", extra: 1 });
    expect(picked.tables.spheres).toEqual([sphere]);
  });

  it("drops settings of another kind and a language it does not know, without refusing", () => {
    const picked = pickImportData({ ledger: [], settings: { dayStartHour: "4", theme: "dark", unknown: 1 }, locale: "it", profile: { name: "A", createdAt: AT, extra: 1 } })!;
    expect(picked.settings).toEqual({ theme: "dark" });
    expect(picked.locale).toBeUndefined();
    expect(picked.profile).toEqual({ name: "A", createdAt: AT });
    expect(pickImportData({ ledger: [], locale: "fr" })!.locale).toBe("fr");
  });

  it("takes 100,000 rows of a table and refuses 100,001", { timeout: 60_000 }, () => {
    const rows = Array.from({ length: IMPORT_MAX_ROWS }, (_, i) => entry(`e${i}`));
    expect(pickImportData({ ledger: rows })!.tables.ledger).toHaveLength(IMPORT_MAX_ROWS);
    rows.push(entry("one-more"));
    expect(pickImportData({ ledger: rows })).toBeNull();
  });
});
