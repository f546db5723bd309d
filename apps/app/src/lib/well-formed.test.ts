import { describe, expect, it } from "vitest";

import { wellFormed } from "./well-formed";

describe("wellFormed", () => {
  it.each([
    ["plain text", "Buy milk", "Buy milk"],
    ["a whole emoji", "ok \uD83D\uDE00", "ok \uD83D\uDE00"],
    ["a lone high half at the end", "Call \uD83D", "Call \uFFFD"],
    ["a lone low half at the start", "\uDE00 x", "\uFFFD x"],
    ["two high halves before a low one", "\uD83D\uD83D\uDE00", "\uFFFD\uD83D\uDE00"],
  ])("%s", (_, text, expected) => {
    expect(wellFormed(text)).toBe(expected);
  });
});
