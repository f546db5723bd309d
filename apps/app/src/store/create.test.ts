import { describe, expect, it } from "vitest";

import { createAppStore } from "./create";
import { selectCoinBalance, selectGoalProgress, selectLevel } from "./selectors";
import { SCHEMA_VERSION } from "./types";

describe("the store before loading", () => {
  it("holds the presets in the stored language, the defaults and nothing else", () => {
    const state = createAppStore({ locale: "de" }).getState();
    expect(state.schemaVersion).toBe(SCHEMA_VERSION);
    expect(state.ready).toBe(false);
    expect(state.spheres.map((s) => [s.name, s.colorKey, s.order])).toEqual([
      ["Karriere", "career", 0],
      ["Gesundheit", "health", 1],
      ["Finanzen", "finance", 2],
      ["Beziehungen", "relations", 3],
      ["Entwicklung", "growth", 4],
      ["Erholung", "rest", 5],
    ]);
    expect(state.settings).toMatchObject({ dayStartHour: 4, uiScale: 1, escrow: { enabled: false, payoutPercent: 50 } });
    expect(selectLevel(state)).toMatchObject({ level: 1, xpIntoLevel: 0 });
    expect(selectCoinBalance(state)).toBe(0);
    expect(selectGoalProgress(state, "missing")).toBeNull();
  });

  it("gives each store its own state", () => {
    const a = createAppStore({ locale: "en" });
    const b = createAppStore({ locale: "en" });
    a.setState({ restPaidXp: 8 });
    expect(b.getState().restPaidXp).toBe(0);
    expect(a.getState().spheres[0].id).not.toBe(b.getState().spheres[0].id);
  });
});
