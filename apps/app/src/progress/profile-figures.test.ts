import { describe, expect, it } from "vitest";

import { profileLedgerFigures } from "./profile-figures";

describe("profile figures", () => {
  it("sum spheres whose ids are names of an object's members as numbers", () => {
    const at = "2025-07-08T10:00:00.000Z";
    const ledger = ["constructor", "__proto__", "constructor"].map((sphereId, i) => ({
      id: `e${i}`,
      sourceType: "task" as const,
      sourceId: "t",
      xpDelta: 5,
      coinDelta: 0,
      status: "paid" as const,
      occurredAt: at,
      note: null,
      sphereId,
    }));
    const { xpBySphere } = profileLedgerFigures(ledger, "2025-07-08", 4);
    expect(Object.entries(xpBySphere)).toEqual([
      ["constructor", 10],
      ["__proto__", 5],
    ]);
  });
});
