import { describe, expect, it } from "vitest";

import { shouldOfferAccount, welcomeMove, welcomeSteps } from "./steps";

describe("welcome steps", () => {
  it.each([
    [{ account: true, reminders: true }, ["account", "name", "spheres", "reminders"]],
    [{ account: false, reminders: true }, ["name", "spheres", "reminders"]],
    [{ account: false, reminders: false }, ["name", "spheres"]],
  ])("%j → %j", (input, steps) => {
    expect(welcomeSteps(input)).toEqual(steps);
  });

  it.each([
    [{ syncConfigured: true, signedIn: false, hasLocalData: false }, true],
    [{ syncConfigured: true, signedIn: false, hasLocalData: true }, false],
    [{ syncConfigured: true, signedIn: true, hasLocalData: false }, false],
    [{ syncConfigured: false, signedIn: false, hasLocalData: false }, false],
  ])("account offered for %j: %s", (input, offered) => {
    expect(shouldOfferAccount(input)).toBe(offered);
  });

  it("Back from the first step returns to the intro; Skip and Next on the last step close", () => {
    const steps = welcomeSteps({ account: false, reminders: false });
    expect(welcomeMove(1, steps, "back")).toEqual({ page: 0 });
    expect(welcomeMove(0, steps, "next")).toEqual({ page: 1 });
    expect(welcomeMove(1, steps, "skip")).toEqual({ page: 2 });
    expect(welcomeMove(2, steps, "skip")).toBe("close");
    expect(welcomeMove(2, steps, "next")).toBe("close");
  });
});
