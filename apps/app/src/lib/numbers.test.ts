import { describe, expect, it } from "vitest";

import { groupThousands } from "./numbers";

describe("groupThousands", () => {
  it.each([
    [0, "0"],
    [999, "999"],
    [1000, "1\u2009000"],
    [12_345, "12\u2009345"],
    [1_234_567, "1\u2009234\u2009567"],
    [-45_000, "-45\u2009000"],
  ])("%d → %s", (n, text) => {
    expect(groupThousands(n)).toBe(text);
  });
});
