import { describe, expect, it, vi } from "vitest";

import { welcomeSteps } from "./rules";
import { askForReminders, holdsLocalData, nameToStore, pageDirection, sphereSwitchLocked, welcomeMove } from "./steps";

describe("welcome pages", () => {
  it("Back from the first step returns to the intro; Skip and Next on the last step close", () => {
    const steps = welcomeSteps({ account: false, reminders: false });
    expect(welcomeMove(1, steps, "back")).toEqual({ page: 0 });
    expect(welcomeMove(0, steps, "next")).toEqual({ page: 1 });
    expect(welcomeMove(1, steps, "skip")).toEqual({ page: 2 });
    expect(welcomeMove(2, steps, "skip")).toBe("close");
    expect(welcomeMove(2, steps, "next")).toBe("close");
  });

  it("without notifications the last step is spheres, and Next there closes; with them reminders comes last", () => {
    const without = welcomeSteps({ account: true, reminders: false });
    expect(without.at(-1)).toBe("spheres");
    expect(welcomeMove(without.length, without, "next")).toBe("close");
    const all = welcomeSteps({ account: true, reminders: true });
    expect(all).toEqual(["account", "name", "spheres", "reminders"]);
    expect(welcomeMove(3, all, "next")).toEqual({ page: 4 });
    expect(welcomeMove(4, all, "next")).toBe("close");
  });

  it.each<[number, number, "forward" | "back"]>([
    [2, 1, "back"],
    [1, 0, "back"],
    // A language pressed on the intro after coming back moves forward to step 1 again.
    [0, 1, "forward"],
    [3, 3, "forward"],
  ])("from page %i to %i slides %s", (from, to, way) => {
    expect(pageDirection(from, to)).toBe(way);
  });
});

describe("welcome choices", () => {
  it.each<[string, string | null]>([
    ["Ada", "Ada"],
    ["  Ada Lovelace \t", "Ada Lovelace"],
    ["   ", null],
    ["", null],
    ["\u00a0Zoë\u00a0", "Zoë"],
  ])("the typed name %j is stored as %j", (typed, stored) => {
    expect(nameToStore(typed)).toBe(stored);
  });

  const sphere = (id: string, colorKey: string, isArchived = false) => ({ id, colorKey, isArchived });

  it("locks the rest sphere and the last visible sphere, never a hidden one", () => {
    const six = [sphere("c", "career"), sphere("h", "health"), sphere("r", "rest")];
    expect(six.map((s) => sphereSwitchLocked(six, s.id))).toEqual([false, false, true]);
    // Only one other sphere still visible: it must stay, the hidden one may come back.
    const one = [sphere("c", "career"), sphere("h", "health", true), sphere("r", "rest", true)];
    expect(one.map((s) => sphereSwitchLocked(one, s.id))).toEqual([true, false, false]);
    const restAndOne = [sphere("c", "career"), sphere("h", "health", true), sphere("r", "rest")];
    expect(restAndOne.map((s) => sphereSwitchLocked(restAndOne, s.id))).toEqual([false, false, true]);
    expect(sphereSwitchLocked(six, "missing")).toBe(false);
  });

  it("counts any planner record as local data, whatever list it is in", () => {
    const empty = { goals: [], plans: [], stages: [], tasks: [], habits: [], rewards: [], blocks: [], routines: [] };
    expect(holdsLocalData(empty)).toBe(false);
    for (const key of Object.keys(empty)) expect(holdsLocalData({ ...empty, [key]: [{}] }), key).toBe(true);
  });

  it("turns reminders on only when permission is granted; a refusal or a failed request leaves the preferences alone", async () => {
    const enable = vi.fn();
    expect(await askForReminders(async () => true, enable)).toBe("on");
    expect(enable).toHaveBeenCalledTimes(1);
    enable.mockClear();
    expect(await askForReminders(async () => false, enable)).toBe("denied");
    expect(await askForReminders(() => Promise.reject(new Error("no notification service")), enable)).toBe("denied");
    expect(enable).not.toHaveBeenCalled();
  });
});
