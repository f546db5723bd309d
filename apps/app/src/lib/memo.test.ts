import { describe, expect, it } from "vitest";

import { memoLast, memoPerRecord } from "./memo";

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
