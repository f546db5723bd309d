import { describe, expect, it } from "vitest";

import { dropdownShift } from "./DropdownLayer";

describe("drop-down shift into the screen", () => {
  it.each([
    ["fits", 100, 50, 8, 400, 0],
    ["overflows the end", 380, 50, 8, 400, -30],
    ["starts before the start", 2, 50, 8, 400, 6],
    ["taller than the room keeps its start visible", 100, 500, 8, 400, -92],
  ])("%s", (_name, start, size, lo, hi, shift) => {
    expect(dropdownShift(start, size, lo, hi)).toBe(shift);
  });
});
