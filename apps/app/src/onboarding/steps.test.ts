import { describe, expect, it } from "vitest";

import { welcomeSteps } from "./rules";
import { welcomeMove } from "./steps";

describe("welcome pages", () => {
  it("Back from the first step returns to the intro; Skip and Next on the last step close", () => {
    const steps = welcomeSteps({ account: false, reminders: false });
    expect(welcomeMove(1, steps, "back")).toEqual({ page: 0 });
    expect(welcomeMove(0, steps, "next")).toEqual({ page: 1 });
    expect(welcomeMove(1, steps, "skip")).toEqual({ page: 2 });
    expect(welcomeMove(2, steps, "skip")).toBe("close");
    expect(welcomeMove(2, steps, "next")).toBe("close");
  });
});
