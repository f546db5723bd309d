import { describe, expect, it } from "vitest";

import type { Goal, LedgerEntry, Plan, Stage, Task } from "@/types/records";

import { stageReadiness } from "./stage-readiness";

const stage = (id: string, status: Stage["status"] = "active", planId = "p") => ({ id, planId, status }) as Stage;
const plan = (id: string, status: Plan["status"] = "active", goalId = "g") => ({ id, goalId, status }) as Plan;
const goal = (status: Goal["status"] = "active") => ({ id: "g", status }) as Goal;
const task = (id: string, stageId: string, status: Task["status"], kind: Task["kind"] = "single") => ({ id, stageId, status, kind }) as Task;
const held = (xp: number, stageId: string) => ({ status: "held", xpDelta: xp, note: `stage:${stageId}` }) as LedgerEntry;

describe("stageReadiness", () => {
  it.each([
    // name                                     | stages                         | plans                      | goal      | tasks                                                           | ready (stage, plan, goal)
    {
      name: "an open task keeps the stage shut",
      stages: [stage("s")],
      plans: [plan("p")],
      g: goal(),
      tasks: [task("a", "s", "done"), task("b", "s", "open")],
      want: [false, false, false],
    },
    {
      name: "skipped and archived count as finished",
      stages: [stage("s")],
      plans: [plan("p")],
      g: goal(),
      tasks: [task("a", "s", "done"), task("b", "s", "skipped"), task("c", "s", "archived")],
      want: [true, true, true],
    },
    {
      name: "a stage of recurring tasks only is ready at once",
      stages: [stage("s")],
      plans: [plan("p")],
      g: goal(),
      tasks: [task("a", "s", "open", "recurring")],
      want: [true, true, true],
    },
    { name: "a completed stage is never reported", stages: [stage("s", "completed")], plans: [plan("p")], g: goal(), tasks: [task("a", "s", "done")], want: [false, false, false] },
    {
      name: "another open stage keeps the plan shut",
      stages: [stage("s"), stage("t", "pending")],
      plans: [plan("p")],
      g: goal(),
      tasks: [task("a", "s", "done")],
      want: [true, false, false],
    },
    {
      name: "an open task in a completed sibling stage keeps the plan shut",
      stages: [stage("s"), stage("t", "completed")],
      plans: [plan("p")],
      g: goal(),
      tasks: [task("a", "s", "done"), task("b", "t", "open")],
      want: [true, false, false],
    },
    {
      name: "a second active plan keeps the goal shut",
      stages: [stage("s")],
      plans: [plan("p"), plan("q")],
      g: goal(),
      tasks: [task("a", "s", "done")],
      want: [true, true, false],
    },
    {
      name: "an archived plan is not offered, nor its goal",
      stages: [stage("s")],
      plans: [plan("p", "archived")],
      g: goal(),
      tasks: [task("a", "s", "done")],
      want: [true, false, false],
    },
    { name: "a completed goal is not offered", stages: [stage("s")], plans: [plan("p")], g: goal("completed"), tasks: [task("a", "s", "done")], want: [true, true, false] },
  ])("$name", ({ stages, plans, g, tasks, want }) => {
    const r = stageReadiness({ stages, plans, goals: [g], ledger: [] }, tasks, stages[0], []);
    expect([!!r.stageReadyToComplete, !!r.planReadyToComplete, !!r.goalReadyToComplete]).toEqual(want);
  });

  it("counts the stage's held XP in the ledger and in this completion's new entries", () => {
    const s = stage("s");
    const r = stageReadiness({ stages: [s], plans: [], goals: [], ledger: [held(12, "s"), held(7, "other")] }, [task("a", "s", "done")], s, [held(5, "s")]);
    expect(r.stageReadyToComplete).toEqual({ stage: s, heldToRelease: 17 });
  });

  it("reports nothing without a stage", () => {
    expect(stageReadiness({ stages: [], plans: [], goals: [], ledger: [] }, [], undefined, [])).toEqual({});
  });
});
