import { describe, expect, it } from "vitest";

import { avatarInitial, tabLabelSize } from "./layout";

describe("tab label size", () => {
  it.each([
    // window width, tabs, longest label, size
    [390, 5, 8, 12], // "Schedule": the base size
    [390, 5, 12, 10], // "Estadísticas" is held to its slot
    [375, 5, 6, 11], // a smaller phone, a smaller base
    [330, 5, 6, 10],
    [320, 5, 13, 9], // never below 9, even when the label will be cut
    [390, 0, 0, 12], // nothing to divide by: still a size
  ])("%i px, %i tabs, %i characters: %i px", (width, count, longest, size) => {
    expect(tabLabelSize(width, count, longest)).toBe(size);
  });
});

describe("avatar letter", () => {
  it.each([
    ["  ada lovelace", "A"],
    ["élise", "É"],
    ["   ", null],
    ["", null],
    ["😀 smile", "😀"], // a whole character, not half of a surrogate pair
  ])("%j gives %j", (name, letter) => {
    expect(avatarInitial(name)).toBe(letter);
  });
});
