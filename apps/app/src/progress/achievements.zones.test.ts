// The achievements table. Early bird reads the local clock, so this file runs
// once per time zone.
import { describe, expect, it } from "vitest";

import type { LedgerLike } from "@/rules/ledger";

import { deriveAchievements, sortAchievements, type AchievementInput } from "./achievements";

const empty: AchievementInput = { goals: [], plans: [], stages: [], tasks: [], habits: [], ledger: [] };

function entry(over: Partial<LedgerLike>): LedgerLike {
  return { id: "e", occurredAt: "2026-12-01T10:00:00.000Z", sourceType: "task", sourceId: "t", xpDelta: 0, coinDelta: 0, status: "paid", note: null, ...over };
}

/** A done task closed at a local wall-clock time on 10 Dec 2026. */
function doneAt(hour: number, minute: number, over: Partial<AchievementInput["tasks"][number]> = {}) {
  return { id: `t${hour}${minute}`, status: "done" as const, completedAt: new Date(2026, 11, 10, hour, minute).toISOString(), quality: null, stageId: null, ...over };
}

const byId = (input: Partial<AchievementInput>) => Object.fromEntries(deriveAchievements({ ...empty, ...input }).map((a) => [a.id, a]));

describe("deriveAchievements", () => {
  it("gives eight unearned items at 0 for an empty store, in the fixed order", () => {
    const list = deriveAchievements(empty);
    expect(list.map((a) => [a.id, a.earned, a.progress, a.target])).toEqual([
      ["first-goal", false, 0, 1],
      ["marathoner", false, 0, 30],
      ["early-bird", false, 0, 20],
      ["perfectionist", false, 0, 50],
      ["strategist", false, 0, 5],
      ["collector", false, 0, 1000],
      ["iron-will", false, 0, 100],
      ["master-of-focus", false, 0, 10],
    ]);
  });

  it.each([
    // local hour, minute, counts as early
    [8, 59, true],
    [9, 0, false],
    [0, 30, true],
    [3, 0, true], // before any day-start hour: still the clock hour that counts
    [23, 59, false],
  ])("a task closed at %i:%i counts as early: %s", (h, m, early) => {
    expect(byId({ tasks: [doneAt(h, m)] })["early-bird"].progress).toBe(early ? 1 : 0);
  });

  it("counts only done tasks for early bird and perfectionist", () => {
    const tasks = [doneAt(7, 0, { quality: "great" }), doneAt(7, 1, { status: "open", quality: "great" }), doneAt(10, 0, { quality: "great" }), doneAt(10, 1, { quality: "ok" })];
    const a = byId({ tasks });
    expect(a["early-bird"].progress).toBe(1);
    expect(a.perfectionist.progress).toBe(2);
  });

  it("earns strategist for an archived plan with five pending stages", () => {
    const stages = Array.from({ length: 5 }, (_, i) => ({ id: `s${i}`, planId: "p1", status: "pending" as const }));
    const a = byId({ plans: [{ id: "p1" }, { id: "p2" }], stages: [...stages, { id: "x", planId: "p2", status: "completed" }, { id: "y", planId: "gone", status: "completed" }] });
    expect(a.strategist).toMatchObject({ earned: true, progress: 5 });
    // Stages of a plan that is not in the store do not count.
    expect(byId({ plans: [], stages }).strategist.progress).toBe(0);
  });

  it("shows the collector as not earned again once coins are spent below 1000", () => {
    const earned = [entry({ id: "a", coinDelta: 600 }), entry({ id: "b", coinDelta: 400 })];
    expect(byId({ ledger: earned }).collector).toMatchObject({ earned: true, progress: 1000 });
    const spent = [...earned, entry({ id: "c", sourceType: "reward", coinDelta: -1 })];
    expect(byId({ ledger: spent }).collector).toMatchObject({ earned: false, progress: 999 });
    // Held entries do not count toward the balance; a negative balance holds at 0.
    expect(byId({ ledger: [entry({ coinDelta: 2000, status: "held" })] }).collector.progress).toBe(0);
    expect(byId({ ledger: [entry({ coinDelta: -50 })] }).collector.progress).toBe(0);
  });

  it("counts a completed stage for master of focus only when one of its tasks had held XP released", () => {
    const stages = [
      { id: "released", planId: "p", status: "completed" as const },
      { id: "plain", planId: "p", status: "completed" as const },
      { id: "open", planId: "p", status: "active" as const },
    ];
    const tasks = [
      doneAt(12, 0, { id: "t1", stageId: "released" }),
      doneAt(12, 1, { id: "t2", stageId: "plain" }),
      doneAt(12, 2, { id: "t3", stageId: "open" }),
      doneAt(12, 3, { id: "t4", stageId: "released" }),
    ];
    const ledger = [
      entry({ id: "r1", sourceType: "escrow_release", sourceId: "t1", xpDelta: 10 }),
      entry({ id: "r4", sourceType: "escrow_release", sourceId: "t4", xpDelta: 10 }),
      entry({ id: "p2", sourceType: "task", sourceId: "t2", xpDelta: 10 }),
      entry({ id: "r3", sourceType: "escrow_release", sourceId: "t3", xpDelta: 10 }),
    ];
    expect(byId({ stages, tasks, ledger })["master-of-focus"].progress).toBe(1);
  });

  it("takes the best streak of every habit, archived ones included, for both streak achievements", () => {
    const a = byId({ habits: [{ bestStreak: 12 }, { bestStreak: 30 }] });
    expect(a.marathoner).toMatchObject({ earned: true, progress: 30 });
    expect(a["iron-will"]).toMatchObject({ earned: false, progress: 30 });
    expect(byId({ habits: [{ bestStreak: 140 }] })["iron-will"]).toMatchObject({ earned: true, progress: 100 });
  });

  it("counts completed goals only", () => {
    expect(byId({ goals: [{ status: "archived" }, { status: "abandoned" }, { status: "active" }] })["first-goal"].earned).toBe(false);
    expect(byId({ goals: [{ status: "completed" }, { status: "completed" }] })["first-goal"]).toMatchObject({ earned: true, progress: 1 });
  });
});

describe("sortAchievements", () => {
  it("puts earned ones first and keeps the list order within each group", () => {
    const list = deriveAchievements({ ...empty, goals: [{ status: "completed" }], habits: [{ bestStreak: 100 }] });
    expect(sortAchievements(list).map((a) => a.id)).toEqual(["first-goal", "marathoner", "iron-will", "early-bird", "perfectionist", "strategist", "collector", "master-of-focus"]);
  });
});
