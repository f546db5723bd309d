import { describe, expect, it } from "vitest";

import { jsonPieces } from "./json-pieces";

// Values where an indented text is easy to get wrong: empty and nested
// containers, rows JSON writes as null, escapes, lone surrogates, numbers
// without a plain decimal form, dates, a text that looks like the stand-in
// for a long array, and keys that need escaping or sort first.
const awkward = {
  schemaVersion: 1,
  "2": "an index-like key comes first",
  'quote"key\n': { nested: { deeper: [[], {}, [[1, [2]]]] } },
  profile: { name: "Zoë ✓ 😀 \ud800 \u2028 \u0000", createdAt: new Date(Date.UTC(2026, 11, 17)) },
  empty: [],
  gone: undefined,
  fn: () => 1,
  mark: "\u0000piece-abc-1:0",
  tasks: Array.from({ length: 300 }, (_, i) => ({
    id: `t${i}`,
    title: i % 7 === 0 ? `"${"\\".repeat(i % 5)}" \t tab` : `Task ${i} — ünïcødé`,
    subtasks: i % 3 === 0 ? [] : [{ id: `s${i}`, done: i % 2 === 0, title: null }],
    xp: [0, -0, 1e21, 1e-7, NaN, Infinity, 2 ** 53][i % 7],
    skipped: undefined,
  })),
  holes: [undefined, () => 0, null, Symbol("s"), 1],
  ledger: [{ id: "e1", at: new Date(0) }],
  last: null,
};

describe("jsonPieces", () => {
  it.each([1, 40, 1_000, 1 << 20])("joins to exactly JSON.stringify(value) with pieces of about %i characters", (size) => {
    const pieces = [...jsonPieces(awkward as Record<string, unknown>, size)];
    expect(pieces.join("")).toBe(JSON.stringify(awkward));
    if (size === 40) expect(pieces.length).toBeGreaterThan(100);
  });

  it("gives the same text for objects without long arrays, and for an empty object", () => {
    for (const value of [{}, { a: [], b: { c: [1] } }, { only: [{ x: 1 }] }]) {
      expect([...jsonPieces(value, 10)].join("")).toBe(JSON.stringify(value));
    }
  });

  it("builds each slice only when it is taken", () => {
    let built = 0;
    const rows = Array.from({ length: 100 }, (_, i) => ({ toJSON: () => (built++, { i }) }));
    const pieces = jsonPieces({ rows }, 50)[Symbol.iterator]();
    pieces.next();
    pieces.next();
    expect(built).toBeLessThan(100);
  });
});
