import fc from "fast-check";
import { describe, expect, it } from "vitest";

import { memoLast, memoPerRecord, summedFromChanges } from "./memo";

describe("memoLast", () => {
  it("computes again exactly when an argument is a different value", () => {
    let calls = 0;
    const sum = memoLast((xs: readonly number[], k: number) => (calls++, xs.reduce((a, b) => a + b, 0) * k));
    const a = [1, 2, 3];
    expect(sum(a, 2)).toBe(12);
    expect(sum(a, 2)).toBe(12);
    expect(calls).toBe(1);
    // An equal but new array is a change: the store replaces arrays it changes.
    expect(sum([1, 2, 3], 2)).toBe(12);
    expect(calls).toBe(2);
    expect(sum(a, 3)).toBe(18);
    expect(sum(a, 3)).toBe(18);
    expect(calls).toBe(3);
  });
});

describe("memoPerRecord", () => {
  it("keeps one result per record and recomputes a replaced record only", () => {
    let calls = 0;
    const label = memoPerRecord((r: { n: number }, day: string) => (calls++, `${r.n}@${day}`));
    const x = { n: 1 };
    const y = { n: 2 };
    expect([label(x, "d1"), label(y, "d1"), label(x, "d1"), label(y, "d1")]).toEqual(["1@d1", "2@d1", "1@d1", "2@d1"]);
    expect(calls).toBe(2);
    expect(label(x, "d2")).toBe("1@d2");
    expect(label({ ...x }, "d2")).toBe("1@d2");
    expect(calls).toBe(4);
  });
});

describe("summedFromChanges", () => {
  type Item = { v: number };
  // Any sequence of the store's changes (replace, add, remove, a fresh copy) under changing keys equals the sum from scratch.
  const change = fc.oneof(
    fc.record({ op: fc.constant("replace" as const), at: fc.nat(), v: fc.integer({ min: -5, max: 5 }) }),
    fc.record({ op: fc.constant("add" as const), at: fc.nat(), v: fc.integer({ min: -5, max: 5 }) }),
    fc.record({ op: fc.constant("remove" as const), at: fc.nat(), v: fc.constant(0) }),
    fc.record({ op: fc.constant("copy" as const), at: fc.nat(), v: fc.constant(0) }),
  );
  it("equals the sum from scratch after any sequence of changes, under any key", () => {
    fc.assert(
      fc.property(fc.array(fc.tuple(change, fc.constantFrom("a", "b", "c", "d", "e"))), (steps) => {
        const sum = summedFromChanges((item: Item, key: string) => item.v * key.charCodeAt(0), 2);
        let list: Item[] = [{ v: 1 }, { v: 2 }, { v: 3 }];
        for (const [{ op, at, v }, key] of steps) {
          const i = list.length ? at % list.length : 0;
          if (op === "replace" && list.length) list = list.map((x, j) => (j === i ? { v } : x));
          else if (op === "add") list = [...list, { v }];
          else if (op === "remove") list = list.filter((_, j) => j !== i);
          else list = [...list];
          const expected = list.reduce((n, x) => n + x.v * key.charCodeAt(0), 0);
          expect(sum(list, key)).toBe(expected);
        }
      }),
    );
  });

  it("weighs only the replaced and added records after a change", () => {
    const weighed: number[] = [];
    const sum = summedFromChanges((item: Item) => (weighed.push(item.v), item.v));
    const list = Array.from({ length: 1000 }, (_, v) => ({ v }));
    expect(sum(list, "k")).toBe(499_500);
    weighed.length = 0;
    const next = [...list.slice(0, 10), { v: 1010 }, ...list.slice(11), { v: 2000 }];
    expect(sum(next, "k")).toBe(499_500 - 10 + 1010 + 2000);
    expect(weighed.sort((a, b) => a - b)).toEqual([10, 1010, 2000]);
  });
});
