import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { deriveFirstSteps, shouldOfferAccount, shouldShowWelcome, welcomeSteps } from "./rules";

describe("onboarding rules", () => {
  it("opens the welcome only on an unseen device with no goals and no tasks", () => {
    // seen, goals, tasks → shown
    const table: [boolean, number, number, boolean][] = [
      [false, 0, 0, true],
      [false, 0, 1, false],
      [false, 1, 0, false],
      [true, 0, 0, false],
    ];
    for (const [seen, goalCount, taskCount, shown] of table) expect(shouldShowWelcome({ seen, goalCount, taskCount })).toBe(shown);
  });

  it("lists the welcome pages by account and reminders", () => {
    expect(welcomeSteps({ account: false, reminders: false })).toEqual(["name", "spheres"]);
    expect(welcomeSteps({ account: true, reminders: false })).toEqual(["account", "name", "spheres"]);
    expect(welcomeSteps({ account: false, reminders: true })).toEqual(["name", "spheres", "reminders"]);
    expect(welcomeSteps({ account: true, reminders: true })).toEqual(["account", "name", "spheres", "reminders"]);
  });

  it("offers an account only with sync configured, signed out and nothing local yet", () => {
    const all = [true, false];
    for (const syncConfigured of all)
      for (const signedIn of all)
        for (const hasLocalData of all) expect(shouldOfferAccount({ syncConfigured, signedIn, hasLocalData })).toBe(syncConfigured && !signedIn && !hasLocalData);
  });

  it("derives the seven first steps in order", () => {
    const empty = { goals: [], stages: [], tasks: [], habits: [], rewards: [], blocks: [] };
    expect(deriveFirstSteps(empty)).toEqual(["goal", "stages", "taskDone", "habit", "habitCheckIn", "reward", "block"].map((id) => ({ id, done: false })));
    const some = deriveFirstSteps({
      ...empty,
      tasks: [{ status: "open" }, { status: "done" }],
      habits: [{ checkIns: [] }, { checkIns: ["2026-01-01"] }],
      goals: [{ status: "archived" }],
    });
    expect(some.filter((s) => s.done).map((s) => s.id)).toEqual(["goal", "taskDone", "habit", "habitCheckIn"]);
    expect(
      deriveFirstSteps({ ...empty, tasks: [{ status: "open" }], habits: [{ checkIns: [] }] })
        .filter((s) => s.done)
        .map((s) => s.id),
    ).toEqual(["habit"]);
  });
});

describe("the onboarding store", () => {
  let mem: Map<string, string>;
  beforeEach(() => {
    mem = new Map();
    vi.stubGlobal("localStorage", {
      getItem: (k: string) => mem.get(k) ?? null,
      setItem: (k: string, v: string) => void mem.set(k, v),
      removeItem: (k: string) => void mem.delete(k),
    });
    vi.resetModules();
  });
  afterEach(() => vi.unstubAllGlobals());

  it("closing the welcome marks it seen and offers the tour in one update", async () => {
    const { useOnboardingStore } = await import("./state");
    useOnboardingStore.getState().openWelcome();
    const seenStates: [boolean, boolean][] = [];
    const stop = useOnboardingStore.subscribe((s) => seenStates.push([s.welcomeOpen, s.tourStartOpen]));
    useOnboardingStore.getState().closeWelcome();
    stop();
    expect(mem.get("morvanith-onboarding-seen")).toBe("1");
    expect(seenStates).toEqual([[false, true]]);
    useOnboardingStore.getState().closeTourStart();
    expect(useOnboardingStore.getState().tourStartOpen).toBe(false);
  });

  it("opening the welcome ends a running tour, and the stored one no longer restores", async () => {
    const { useTourStore, loadRun } = await import("./tour/store");
    const { EMPTY_SNAPSHOT } = await import("./tour/engine");
    const { useOnboardingStore } = await import("./state");
    useTourStore.getState().start(["today", "finish"], EMPTY_SNAPSHOT, "desktop");
    expect(useTourStore.getState().run).not.toBeNull();
    useOnboardingStore.getState().openWelcome();
    expect(useTourStore.getState().run).toBeNull();
    expect(loadRun()).toBeNull();
    expect(useOnboardingStore.getState().welcomeOpen).toBe(true);
  });

  it("opening the welcome before the tour is loaded still forgets a stored run", async () => {
    mem.set(
      "morvanith-tour",
      JSON.stringify({ status: "running", sections: ["today"], stepId: "today.add", ctx: {}, baseline: { tasks: {}, goals: {}, habits: {}, blocks: {}, rewards: {}, stages: {} } }),
    );
    const { useOnboardingStore } = await import("./state");
    useOnboardingStore.getState().openWelcome();
    expect(mem.get("morvanith-tour")).toBe("null");
  });
});
