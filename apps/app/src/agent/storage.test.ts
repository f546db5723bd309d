import { describe, expect, it } from "vitest";

import { maskKey, titleFrom } from "./storage";

describe("maskKey", () => {
  it.each([
    ["sk-or-v1-0123456789", "...56789"],
    ["abcdefghij", "...fghij"],
    ["abcdef", "...bcdef"],
    ["abcde", "..."],
    ["", "..."],
  ])("%j shows as %j", (key, shown) => {
    expect(maskKey(key)).toBe(shown);
  });
});

describe("titleFrom", () => {
  it.each([
    ["", "New chat"],
    [" \t\n  ", "New chat"],
    ["   plan my\nweek    please  ", "plan my week please"],
    ["x".repeat(61), "x".repeat(60)],
    ["x".repeat(60), "x".repeat(60)],
    // The emoji's two units would be units 60 and 61: the cut keeps neither.
    [`${"a".repeat(59)}😀`, "a".repeat(59)],
    // Ending exactly on a whole emoji keeps it.
    [`${"a".repeat(58)}😀b`, `${"a".repeat(58)}😀`],
  ])("%j gives %j", (text, title) => {
    expect(titleFrom(text)).toBe(title);
    // A lone surrogate half makes this throw.
    expect(() => encodeURIComponent(titleFrom(text))).not.toThrow();
  });
});
