// The completion flow of a task row, as a small state machine: the quality
// question for medium and harder tasks, the toast (with Undo where undoing is
// safe), and the follow-up chain that offers to close the stage, then its
// plan, then the goal that the completion finished. Screens differ only in
// their texts; the store actions come in through `FlowActions`, so the
// machine runs the same against the real store and a test's recorder.
import { formatXpAmount } from "@/rules/ledger";
import type { CompletionResult, StageResult } from "@/store/types";
import type { DifficultyLevel, Goal, Plan, Stage, Task, TaskQuality } from "@/types/records";

/** The follow-up dialog after a completion that made a stage ready. */
export type CompletionFollowUp =
  { kind: "stage"; stage: Stage; heldToRelease: number; plan?: Plan; goal?: Goal } | { kind: "plan"; plan: Plan; goal?: Goal } | { kind: "goal"; goal: Goal };

/** What is open: the quality question for one task, or one follow-up dialog, or nothing. */
export type FlowState = { asking: Task | null; followUp: CompletionFollowUp | null };

export const IDLE: FlowState = Object.freeze({ asking: null, followUp: null });

export type FlowEvent =
  /** The row's check was pressed. */
  | { type: "toggle"; task: Task }
  /** The quality dialog closed: with a rating, or without one ("Skip", backdrop, Escape). */
  | { type: "answer"; quality?: TaskQuality }
  /** The follow-up's confirming button: "Close stage", "Close plan" or "Finish goal". */
  | { type: "confirm" }
  /** "Later", backdrop or Escape on a follow-up dialog. */
  | { type: "later" };

/** A toast to show; `undoTaskId` names the task whose reopening the toast's Undo does. */
export type FlowToast = { text: string; undoTaskId?: string };

export type FlowStep = { state: FlowState; toast?: FlowToast };

/** The store actions the flow calls (the central store's own). */
export interface FlowActions {
  completeTask(id: string, quality?: TaskQuality): CompletionResult | null;
  reopenTask(id: string): { reversed: boolean } | null;
  completeStage(id: string): StageResult | null;
  completePlan(id: string): unknown;
  completeGoal(id: string): { bonusXp: number };
}

/** The texts a screen gives the flow; the screens word some of them differently. */
export interface CompletionTexts {
  howDidItGo: string;
  skip: string;
  levelUp: (level: number) => string;
  reopenedNote: string;
  goalClosed: (xpText: string) => string;
  stageCanClose: (title: string) => string;
  stagePaysOut: (xp: number) => string;
  stageAllDone: string;
  later: string;
  closeStage: string;
  planFinished: (title: string) => string;
  closePlanAndGoal: (goalTitle: string) => string;
  closePlanPrompt: string;
  closePlan: string;
  finishGoalPrompt: (title: string) => string;
  goalAllPlansClosed: string;
  finishGoal: string;
}

export type FlowContext = { actions: FlowActions; qualityPromptEnabled: boolean; texts: CompletionTexts };

/** Difficulties whose completion asks how it went. */
export const QUALITY_DIFFICULTIES: readonly DifficultyLevel[] = Object.freeze(["medium", "hard", "epic"]);

/** What a press on a row's check does. */
export function toggleAction(task: Pick<Task, "status" | "difficulty">, qualityPromptEnabled: boolean): "reopen" | "ask" | "complete" {
  if (task.status === "done") return "reopen";
  if (qualityPromptEnabled && QUALITY_DIFFICULTIES.includes(task.difficulty)) return "ask";
  return "complete";
}

/**
 * The toast of a completion. Undo is left out where reopening would not
 * restore what was there: a recurring task has already spawned its next
 * occurrence, and a stage made ready is about to be offered for closing.
 */
export function completionToast(task: Pick<Task, "id" | "kind">, result: CompletionResult, texts: Pick<CompletionTexts, "levelUp">): FlowToast {
  const text = result.leveledUp ? texts.levelUp(result.levelAfter) : formatXpAmount(result.xpPaid + result.xpHeld);
  const undo = task.kind !== "recurring" && !result.stageReadyToComplete;
  return undo ? { text, undoTaskId: task.id } : { text };
}

/** The stage dialog a completion opens, carrying the plan and goal it reported ready. */
export function followUpOf(result: CompletionResult): CompletionFollowUp | null {
  const ready = result.stageReadyToComplete;
  if (!ready) return null;
  return { kind: "stage", stage: ready.stage, heldToRelease: ready.heldToRelease, plan: result.planReadyToComplete, goal: result.goalReadyToComplete };
}

function complete(state: FlowState, task: Task, quality: TaskQuality | undefined, ctx: FlowContext): FlowStep {
  const result = ctx.actions.completeTask(task.id, quality);
  if (!result) return { state };
  return { state: { ...state, followUp: followUpOf(result) ?? state.followUp }, toast: completionToast(task, result, ctx.texts) };
}

function confirm(followUp: CompletionFollowUp, ctx: FlowContext): FlowStep {
  switch (followUp.kind) {
    case "stage": {
      const result = ctx.actions.completeStage(followUp.stage.id);
      // The plan offered next is the one closing the stage reports; the goal is the completion's.
      const plan = result?.planReadyToComplete;
      return { state: { asking: null, followUp: plan ? { kind: "plan", plan, goal: followUp.goal } : null } };
    }
    case "plan":
      ctx.actions.completePlan(followUp.plan.id);
      return { state: { asking: null, followUp: followUp.goal ? { kind: "goal", goal: followUp.goal } : null } };
    case "goal": {
      const { bonusXp } = ctx.actions.completeGoal(followUp.goal.id);
      return { state: IDLE, toast: { text: ctx.texts.goalClosed(formatXpAmount(bonusXp)) } };
    }
  }
}

/** One event through the machine: the next state and the toast to show, if any. */
export function flowStep(state: FlowState, event: FlowEvent, ctx: FlowContext): FlowStep {
  switch (event.type) {
    case "toggle": {
      // The two dialogs are never open together; a press behind an open one is not taken.
      if (state.asking || state.followUp) return { state };
      const action = toggleAction(event.task, ctx.qualityPromptEnabled);
      if (action === "reopen") {
        const result = ctx.actions.reopenTask(event.task.id);
        return result && !result.reversed ? { state, toast: { text: ctx.texts.reopenedNote } } : { state };
      }
      if (action === "ask") return { state: { ...state, asking: event.task } };
      return complete(state, event.task, undefined, ctx);
    }
    case "answer": {
      // Once asked, the task is completed whichever way the dialog closes.
      if (!state.asking) return { state };
      return complete({ ...state, asking: null }, state.asking, event.quality, ctx);
    }
    case "confirm":
      return state.followUp ? confirm(state.followUp, ctx) : { state };
    case "later":
      return { state: { ...state, followUp: null } };
  }
}

/** Text of a closed stage's toast: the released escrow first, else the bonus, else plain. */
export function stageClosedText(
  result: Pick<StageResult, "bonusXp" | "escrowReleased">,
  texts: { escrow: (xpText: string) => string; bonus: (xpText: string) => string; plain: string },
): string {
  if (result.escrowReleased > 0) return texts.escrow(formatXpAmount(result.escrowReleased));
  if (result.bonusXp > 0) return texts.bonus(formatXpAmount(result.bonusXp));
  return texts.plain;
}
