import { describe, expect, it } from "vitest";

import type { CompletionResult, StageResult } from "@/store/types";
import type { Goal, Plan, Stage, Task, TaskQuality } from "@/types/records";

import { TASK_LIST_TEXT } from "../texts";
import { flowStep, IDLE, stageClosedText, type FlowActions, type FlowEvent, type FlowState } from "./flow";

const texts = TASK_LIST_TEXT.en;
const stage = { id: "s1", title: "Base", planId: "p1" } as Stage;
const plan = { id: "p1", title: "Spring", goalId: "g1" } as Plan;
const goal = { id: "g1", title: "Marathon" } as Goal;

const t = (over: Partial<Task> = {}) => ({ id: "t1", title: "Run", kind: "single", status: "open", difficulty: "medium", xp: 25, ...over }) as Task;

function result(over: Partial<CompletionResult> = {}): CompletionResult {
  return { xpPaid: 25, xpHeld: 0, coinsPaid: 5, levelBefore: 1, levelAfter: 1, leveledUp: false, streakJustCompleted: false, ...over };
}

/** A recorder of store calls with canned answers. */
function fakeActions(answers: { complete?: CompletionResult | null; reopen?: { reversed: boolean } | null; stage?: StageResult | null; goalBonus?: number } = {}) {
  const calls: string[] = [];
  const actions: FlowActions = {
    completeTask: (id: string, q?: TaskQuality) => (calls.push(`complete ${id} ${q ?? "-"}`), answers.complete === undefined ? result() : answers.complete),
    reopenTask: (id) => (calls.push(`reopen ${id}`), answers.reopen === undefined ? { reversed: true } : answers.reopen),
    completeStage: (id) => (calls.push(`stage ${id}`), answers.stage === undefined ? { bonusXp: 0, escrowReleased: 0, levelAfter: 1 } : answers.stage),
    completePlan: (id) => calls.push(`plan ${id}`),
    completeGoal: (id) => (calls.push(`goal ${id}`), { bonusXp: answers.goalBonus ?? 0 }),
  };
  return { calls, actions };
}

function run(events: FlowEvent[], opts: { prompt?: boolean; answers?: Parameters<typeof fakeActions>[0]; from?: FlowState } = {}) {
  const { calls, actions } = fakeActions(opts.answers);
  let state = opts.from ?? IDLE;
  const toasts: string[] = [];
  for (const e of events) {
    const step = flowStep(state, e, { actions, qualityPromptEnabled: opts.prompt ?? true, texts });
    state = step.state;
    if (step.toast) toasts.push(step.toast.text + (step.toast.undoTaskId ? " [Undo]" : ""));
  }
  const open = state.asking ? "quality" : (state.followUp?.kind ?? "none");
  return { calls, toasts, open };
}

const ready = result({ stageReadyToComplete: { stage, heldToRelease: 30 }, planReadyToComplete: plan, goalReadyToComplete: goal });
const toggle = (over: Partial<Task> = {}): FlowEvent => ({ type: "toggle", task: t(over) });

describe("completion flow", () => {
  it.each([
    // name, events, prompt, answers, calls, toasts, dialog open after
    ["easy task completes at once with the prompt on", [toggle({ difficulty: "easy" })], true, {}, ["complete t1 -"], ["+25 XP [Undo]"], "none"],
    ["medium task asks first and completes nothing yet", [toggle()], true, {}, [], [], "quality"],
    ["medium task with the prompt off completes at once", [toggle()], false, {}, ["complete t1 -"], ["+25 XP [Undo]"], "none"],
    ["a quality answer completes with it", [toggle({ difficulty: "epic" }), { type: "answer", quality: "great" }], true, {}, ["complete t1 great"], ["+25 XP [Undo]"], "none"],
    ["Skip or dismissing completes without a quality", [toggle({ difficulty: "hard" }), { type: "answer" }], true, {}, ["complete t1 -"], ["+25 XP [Undo]"], "none"],
    [
      "a level-up names the level instead of the XP",
      [toggle({ difficulty: "easy" })],
      true,
      { complete: result({ leveledUp: true, levelAfter: 3 }) },
      ["complete t1 -"],
      ["Level 3! [Undo]"],
      "none",
    ],
    ["held XP counts in the toast", [toggle({ difficulty: "easy" })], true, { complete: result({ xpPaid: 8, xpHeld: 7 }) }, ["complete t1 -"], ["+15 XP [Undo]"], "none"],
    ["a recurring task gets no Undo", [toggle({ kind: "recurring", difficulty: "easy" })], true, {}, ["complete t1 -"], ["+25 XP"], "none"],
    ["a refused completion shows nothing", [toggle({ difficulty: "easy" })], true, { complete: null }, ["complete t1 -"], [], "none"],
    ["a stage made ready: no Undo, the stage dialog opens", [toggle({ difficulty: "easy" })], true, { complete: ready }, ["complete t1 -"], ["+25 XP"], "stage"],
    ["reopen within 24 h is silent", [toggle({ status: "done" })], true, { reopen: { reversed: true } }, ["reopen t1"], [], "none"],
    ["reopen after 24 h notes that the XP stays", [toggle({ status: "done" })], true, { reopen: { reversed: false } }, ["reopen t1"], ["More than 24h later, XP stays"], "none"],
    ["reopen refused shows nothing", [toggle({ status: "done" })], true, { reopen: null }, ["reopen t1"], [], "none"],
  ] as const)("%s", (_name, events, prompt, answers, calls, toasts, open) => {
    const out = run([...events] as FlowEvent[], { prompt, answers });
    expect(out).toEqual({ calls: [...calls], toasts: [...toasts], open });
  });

  const stageReady = { complete: ready, stage: { bonusXp: 0, escrowReleased: 30, levelAfter: 2, planReadyToComplete: plan }, goalBonus: 40 };
  it.each([
    ["the whole chain closes stage, plan and goal", ["confirm", "confirm", "confirm"], stageReady, ["stage s1", "plan p1", "goal g1"], ["Goal closed · +40 XP"], "none"],
    ["Later on the stage leaves the rest open", ["later"], stageReady, [], [], "none"],
    ["Later on the plan keeps the goal open", ["confirm", "later"], stageReady, ["stage s1"], [], "none"],
    ["Later on the goal", ["confirm", "confirm", "later"], stageReady, ["stage s1", "plan p1"], [], "none"],
    ["no plan from closing the stage ends the chain", ["confirm"], { ...stageReady, stage: { bonusXp: 0, escrowReleased: 30, levelAfter: 2 } }, ["stage s1"], [], "none"],
    ["a stage already closed elsewhere ends the chain", ["confirm"], { ...stageReady, stage: null }, ["stage s1"], [], "none"],
    [
      "a goal no longer active toasts +0 XP",
      ["confirm", "confirm", "confirm"],
      { ...stageReady, goalBonus: 0 },
      ["stage s1", "plan p1", "goal g1"],
      ["Goal closed · +0 XP"],
      "none",
    ],
  ] as const)("%s", (_name, steps, answers, calls, toasts, open) => {
    const out = run([toggle({ difficulty: "easy" }), ...steps.map((type) => ({ type }) as FlowEvent)], { answers });
    expect(out).toEqual({ calls: ["complete t1 -", ...calls], toasts: ["+25 XP", ...toasts], open });
  });

  it("offers the plan closing reports and carries the completion's goal, and skips the goal step without one", () => {
    const other = { ...plan, id: "p2", title: "Other" };
    const { actions } = fakeActions({ stage: { bonusXp: 0, escrowReleased: 0, levelAfter: 1, planReadyToComplete: other } });
    let step = flowStep(IDLE, toggle({ difficulty: "easy" }), {
      actions: { ...actions, completeTask: () => result({ stageReadyToComplete: { stage, heldToRelease: 0 } }) },
      qualityPromptEnabled: true,
      texts,
    });
    step = flowStep(step.state, { type: "confirm" }, { actions, qualityPromptEnabled: true, texts });
    expect(step.state.followUp).toEqual({ kind: "plan", plan: other, goal: undefined });
    step = flowStep(step.state, { type: "confirm" }, { actions, qualityPromptEnabled: true, texts });
    expect(step.state).toEqual(IDLE);
  });

  it("takes no new press while a dialog is open", () => {
    const asking = run([toggle(), toggle({ id: "t2", difficulty: "easy" })]);
    expect(asking).toEqual({ calls: [], toasts: [], open: "quality" });
  });
});

describe("stage closed toast", () => {
  const words = { escrow: (xp: string) => `Stage closed · ${xp} released`, bonus: (xp: string) => `Stage closed · ${xp}`, plain: "Stage closed" };
  it.each([
    [12, 20, "Stage closed · +12 XP released"],
    [0, 20, "Stage closed · +20 XP"],
    [0, 0, "Stage closed"],
  ])("released %i, bonus %i → %s", (escrowReleased, bonusXp, text) => {
    expect(stageClosedText({ escrowReleased, bonusXp }, words)).toBe(text);
  });
});
