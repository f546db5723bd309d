/**
 * The fourteen tools that change data only after the user approved the one
 * call: deletions, abandoning and restoring a goal, spending coins, slips,
 * manual penalties and settings. The summary the user approves reads the
 * store before the question; `run` reads it again after.
 */
import { penaltyAllowance } from "@/rules/ledger";
import { deletionScope } from "@/rules/progress";
import { isSeriesRow } from "@/schedule";
import type { Settings } from "@/types/records";

import { blockName, cardSpan } from "../card-text";
import { fail, ok, type AgentTool, type ToolArgs, type ToolResult } from "../types";
import type { ObjectSchema, Schema } from "../validation";
import { checkForm, findRecord, type RecordKind, type WriteState } from "./shared";

const ID: ObjectSchema = { type: "object", properties: { id: { type: "string" } }, required: ["id"] };
const ID_MODE: ObjectSchema = {
  type: "object",
  properties: { id: { type: "string" }, mode: { type: "string", enum: ["unlink", "delete"] } },
  required: ["id", "mode"],
};

const SETTINGS_PROPERTIES = {
  theme: { type: "string", enum: ["system", "light", "dark", "morvanith", "amber", "cool", "violet"] },
  penaltiesEnabled: { type: "boolean" },
  penaltyDailyCap: { type: "number", minimum: 0 },
  hardcoreBalance: { type: "boolean" },
  qualityPromptEnabled: { type: "boolean" },
  pauseMode: { type: "boolean" },
  dayStartHour: { type: "number", minimum: 0, maximum: 23 },
  dailyNormWeight: { type: "number", minimum: 1 },
  escrow: {
    type: "object",
    properties: { enabled: { type: "boolean" }, payoutPercent: { type: "number", minimum: 50, maximum: 70 } },
    required: ["enabled", "payoutPercent"],
  },
} as const satisfies Record<string, Schema>;

type SettingsField = keyof typeof SETTINGS_PROPERTIES;
const SETTINGS_FIELDS = Object.keys(SETTINGS_PROPERTIES) as SettingsField[];

type Run = (state: WriteState, args: ToolArgs) => ToolResult;

/** The settings summary: each passed field as current → new, in schema order. */
export function settingsSummary(settings: Settings, args: ToolArgs): string {
  const items = SETTINGS_FIELDS.filter((f) => args[f] !== undefined).map((f) => `${f}: ${JSON.stringify(settings[f])} -> ${JSON.stringify(args[f])}`);
  return `Change settings: ${items.join("; ")}`;
}

export function makeConfirmWriteTools(get: () => WriteState): AgentTool[] {
  const tool = (
    name: string,
    description: string,
    schema: ObjectSchema,
    summarize: (state: WriteState, args: ToolArgs) => string,
    run: Run,
    extra: Partial<AgentTool> = {},
  ): AgentTool => ({
    name,
    description,
    schema,
    risk: "confirm",
    summarize: (args) => summarize(get(), args),
    run: (args) => run(get(), args),
    ...extra,
  });

  /** `Delete ⟨kind⟩ "title"` when the record is there, else with the id. */
  const titled =
    (verb: string, kind: RecordKind, word: string = kind, suffix: (args: ToolArgs) => string = () => "") =>
    (state: WriteState, args: ToolArgs) => {
      const found = findRecord(state, kind, args.id);
      if ("error" in found) return `${verb} ${word} ${String(args.id)}`;
      const record = found.record as { title: string };
      return `${verb} ${word} "${record.title}"${suffix(args)}`;
    };
  /** The mode, and how many tasks go with the record or stay behind: the user is asked before they are lost. */
  const modeSuffix = (tasksOf: (state: WriteState, id: string) => number) => (args: ToolArgs) => {
    const n = tasksOf(get(), String(args.id));
    const tasks = `${n} task${n === 1 ? "" : "s"}`;
    return args.mode === "delete" ? ` and its ${tasks} with it` : args.mode === "unlink" ? ` (its ${tasks} ${n === 1 ? "stays" : "stay"})` : ` (${String(args.mode)} its tasks)`;
  };
  const stageTasks = (state: WriteState, id: string) => state.tasks.filter((t) => t.stageId === id).length;
  const goalTasks = (state: WriteState, id: string) => deletionScope(state, { goalId: id }).taskIds.length;
  const planTasks = (state: WriteState, id: string) => (state.plans.some((p) => p.id === id) ? deletionScope(state, { planId: id }).taskIds.length : 0);

  const deletion = (kind: RecordKind, remove: (state: WriteState, id: string, mode?: "unlink" | "delete") => void, withMode = false): Run => {
    return (state, args) => {
      const found = findRecord(state, kind, args.id);
      if ("error" in found) return fail(found.error);
      remove(state, args.id as string, args.mode as "unlink" | "delete" | undefined);
      return ok(withMode ? { deleted: args.id, mode: args.mode } : { deleted: args.id });
    };
  };

  return [
    tool(
      "delete_task",
      "Permanently delete a task. Prefer completing or archiving unless the user asked for deletion.",
      ID,
      titled("Delete", "task"),
      deletion("task", (s, id) => s.deleteTask(id)),
    ),
    tool(
      "delete_stage",
      'Permanently delete a stage. mode "unlink" detaches its tasks (they survive), mode "delete" removes them too.',
      ID_MODE,
      titled("Delete", "stage", "stage", modeSuffix(stageTasks)),
      deletion("stage", (s, id, mode) => s.deleteStage(id, mode!), true),
      { affects: (args) => 1 + get().tasks.filter((t) => t.stageId === args.id).length },
    ),
    tool(
      "delete_goal",
      'Permanently delete a goal with its plans and stages. mode "unlink" keeps their tasks as loose tasks, mode "delete" removes them too. Prefer abandon_goal unless the user asked for deletion.',
      ID_MODE,
      titled("Delete", "goal", "goal", modeSuffix(goalTasks)),
      deletion("goal", (s, id, mode) => s.deleteGoal(id, mode!), true),
      {
        affects: (args) => {
          const scope = deletionScope(get(), { goalId: args.id as string });
          return 1 + scope.planIds.length + scope.stageIds.length + scope.taskIds.length;
        },
      },
    ),
    tool(
      "delete_plan",
      'Permanently delete a plan and its stages. mode "unlink" keeps their tasks on the goal as direct tasks, mode "delete" removes them too.',
      ID_MODE,
      titled("Delete", "plan", "plan", modeSuffix(planTasks)),
      deletion("plan", (s, id, mode) => s.deletePlan(id, mode!), true),
      {
        affects: (args) => {
          const state = get();
          if (!state.plans.some((p) => p.id === args.id)) return 0;
          const scope = deletionScope(state, { planId: args.id as string });
          return scope.planIds.length + scope.stageIds.length + scope.taskIds.length;
        },
      },
    ),
    tool(
      "delete_habit",
      "Permanently delete a habit.",
      ID,
      titled("Delete", "habit"),
      deletion("habit", (s, id) => s.deleteHabit(id)),
    ),
    tool(
      "delete_reward",
      "Permanently delete a reward.",
      ID,
      titled("Delete", "reward"),
      deletion("reward", (s, id) => s.deleteReward(id)),
    ),
    tool(
      "delete_routine",
      "Permanently delete a routine template. Blocks already applied to a day are unaffected.",
      ID,
      titled("Delete", "routine"),
      deletion("routine", (s, id) => s.deleteRoutine(id)),
    ),
    tool(
      "delete_block",
      "Permanently delete a schedule block.",
      ID,
      (state, args) => {
        const block = state.blocks.find((b) => b.id === args.id);
        if (!block) return `Delete schedule block ${String(args.id)}`;
        // Without a title, its time is what tells the user which block goes.
        return (block.title ?? "").trim() === "" ? `Delete ${blockName(block, "schedule block")} (${cardSpan(block.start, block.end)})` : `Delete schedule block "${block.title}"`;
      },
      (state, args) => {
        const found = findRecord(state, "block", args.id);
        if ("error" in found) return fail(found.error);
        if (isSeriesRow(found.record, state.blocks)) return fail("a repeating event is deleted from the Schedule screen");
        state.deleteBlock(found.record.id);
        return ok({ deleted: args.id });
      },
    ),
    tool("abandon_goal", "Abandon a goal without completing it. Unlike delete, the goal record is kept with status abandoned.", ID, titled("Abandon", "goal"), (state, args) => {
      const found = findRecord(state, "goal", args.id);
      if ("error" in found) return fail(found.error);
      if (found.record.status !== "active") return fail(`goal is ${found.record.status}, not active, cannot abandon it`);
      state.abandonGoal(found.record.id);
      return ok({ id: args.id });
    }),
    tool(
      "restore_goal",
      "Restore an archived, abandoned or completed goal back to active. A completed goal loses its bonus XP and coins (the coin balance can go negative), which are paid again when it is completed again.",
      ID,
      (state, args) => {
        const found = findRecord(state, "goal", args.id);
        if ("error" in found) return `Restore goal ${String(args.id)}`;
        const goal = found.record;
        return goal.status === "completed" ? `Restore goal "${goal.title}" (takes back its +${goal.bonusXp} XP bonus and coins)` : `Restore goal "${goal.title}"`;
      },
      (state, args) => {
        const found = findRecord(state, "goal", args.id);
        if ("error" in found) return fail(found.error);
        state.restoreGoal(found.record.id);
        return ok({ id: args.id });
      },
    ),
    tool(
      "redeem_reward",
      "Spend coins on a reward.",
      ID,
      (state, args) => {
        const reward = state.rewards.find((r) => r.id === args.id);
        return reward ? `Redeem "${reward.title}" for ${reward.cost} coins` : `Redeem reward ${String(args.id)}`;
      },
      (state, args) => {
        const result = state.redeemReward(args.id as string);
        return result.ok ? ok(result) : fail(result.reason ?? "the reward could not be redeemed");
      },
    ),
    tool(
      "slip_habit",
      "Record a slip on a negative habit and apply its coin penalty.",
      ID,
      (state, args) => {
        const habit = state.habits.find((h) => h.id === args.id);
        if (!habit) return `Record a slip on habit ${String(args.id)}`;
        const n = Math.min(habit.coinPenalty, penaltyAllowance(state.ledger, state.settings.penaltyDailyCap, state.settings.dayStartHour));
        return `Record a slip on "${habit.title}" (costs ${n} coins)`;
      },
      (state, args) => {
        const found = findRecord(state, "habit", args.id);
        if ("error" in found) return fail(found.error);
        const result = state.slipHabit(found.record.id);
        if (!result) return fail("habit is not negative-polarity, or penalties are disabled");
        if (!(result.coins > 0)) return fail("no coins left to deduct, or today's penalty cap is used up");
        return ok({ coins: result.coins });
      },
    ),
    tool(
      "apply_manual_penalty",
      "Charge a manual coin penalty not tied to any habit.",
      { type: "object", properties: { coins: { type: "number", minimum: 1 }, note: { type: "string" } }, required: ["coins"] },
      (_state, args) => `Charge ${String(args.coins)} coins`,
      (state, args) => {
        const error = checkForm(args, { coins: "whole" });
        if (error) return fail(error);
        const { applied } = state.applyManualPenalty(args.coins as number, args.note as string | undefined);
        return applied > 0 ? ok({ applied }) : fail("penalties are disabled, there are no coins left to charge, or today's penalty cap is used up");
      },
    ),
    tool(
      "update_settings",
      "Change one or more app settings. Only the fields you pass are changed.",
      { type: "object", properties: SETTINGS_PROPERTIES },
      (state, args) => settingsSummary(state.settings, args),
      (state, args) => {
        const changed = SETTINGS_FIELDS.filter((f) => args[f] !== undefined);
        if (changed.length === 0) return fail("the patch must not be empty");
        const escrow = args.escrow as { enabled: boolean; payoutPercent: number } | undefined;
        if (escrow && escrow.payoutPercent !== 50 && escrow.payoutPercent !== 70) return fail("escrow.payoutPercent must be 50 or 70");
        const error = checkForm(args, { penaltyDailyCap: "whole", dayStartHour: "whole" });
        if (error) return fail(error);
        const patch: Record<string, unknown> = {};
        for (const f of changed) patch[f] = args[f];
        state.updateSettings(patch);
        return ok({ changed });
      },
    ),
  ];
}
