/**
 * The 32 writing tools that run without a question of their own (the loop
 * still asks for bulk changes). Each reads the store as the previous call of
 * the turn left it, checks what the store's actions would not, calls one
 * action (`schedule_tasks` one per item) and says what happened. A failure
 * changes nothing.
 */
import { isoAt, parseDayKey, todayKey } from "@/lib/day";
import { DIFFICULTY_LEVELS, MAX_ESTIMATE_MINUTES } from "@/lib/domain";
import { TITLE_MAX } from "@/rules/limits";
import { CUSTOM_SPHERE_COLORS, sphereKey, sphereKeyTaken } from "@/rules/spheres";
import { isSeriesRow } from "@/schedule";
import type { Block, HabitCadence } from "@/types/records";

import { blockName, cardTime, quoted, quotedChange } from "../card-text";
import { fail, ok, type AgentTool, type ToolArgs, type ToolResult } from "../types";
import { isUtcInstant, type ArraySchema, type NumberSchema, type ObjectSchema, type Schema, type StringSchema } from "../validation";
import { checkForm, checkSphereIds, dayKeyError, findRecord, lengthError, patchOf, type FormRule, type WriteState } from "./shared";

// ---- Parameter schemas: one name, one type and bounds, in every tool.

const str = (description?: string): StringSchema => (description ? { type: "string", description } : { type: "string" });
const DIFFICULTY: StringSchema = { type: "string", enum: DIFFICULTY_LEVELS };
const PRIORITY: StringSchema = { type: "string", enum: ["low", "normal", "high"] };
const ESTIMATE: NumberSchema = { type: "number", minimum: 0, maximum: MAX_ESTIMATE_MINUTES };
const NON_NEGATIVE: NumberSchema = { type: "number", minimum: 0 };
const STRINGS: ArraySchema = { type: "array", items: { type: "string" } };
const QUALITY: StringSchema = { type: "string", enum: ["rough", "ok", "great"] };
const BOOL = { type: "boolean" } as const;
const PROGRESS_MODE: StringSchema = { type: "string", enum: ["auto", "manual"] };
const MANUAL_PROGRESS: NumberSchema = { type: "number", minimum: 0, maximum: 100 };
const GATING: StringSchema = { type: "string", enum: ["sequential", "parallel"] };
const POLARITY: StringSchema = { type: "string", enum: ["positive", "negative"] };
const BLOCK_TYPE: StringSchema = { type: "string", enum: ["task", "habit", "rest", "free"] };
const CATEGORY: StringSchema = { type: "string", enum: ["recovery", "bonus"] };
const COLOR_KEY: StringSchema = { type: "string", enum: CUSTOM_SPHERE_COLORS };
const DAY_KEY = str("YYYY-MM-DD.");
const ISO = str("ISO timestamp.");

export const CADENCE_SCHEMA: ObjectSchema = {
  type: "object",
  description: "Discriminated by type. xPerWeek needs n, custom needs days (0=Monday..6=Sunday).",
  properties: {
    type: { type: "string", enum: ["daily", "weekdays", "xPerWeek", "custom"] },
    n: { type: "number", minimum: 1 },
    days: { type: "array", items: { type: "number", minimum: 0, maximum: 6 } },
  },
  required: ["type"],
};

/** The fields of a habit both `create_habit` and `update_habit` take. */
const HABIT_FIELDS: Record<string, Schema> = {
  title: str(),
  description: str(),
  sphereId: str(),
  polarity: POLARITY,
  cadence: CADENCE_SCHEMA,
  xpPerCheckIn: NON_NEGATIVE,
  coinPenalty: NON_NEGATIVE,
  goalId: str(),
};

const ITEMS: ArraySchema = {
  type: "array",
  items: { type: "object", properties: { taskId: str(), dayKey: str(), startTime: str("HH:MM.") }, required: ["taskId", "dayKey", "startTime"] },
};
const ROUTINE_BLOCKS: ArraySchema = {
  type: "array",
  items: {
    type: "object",
    properties: { title: str(), type: { type: "string", enum: ["rest", "free"] }, startMinute: NON_NEGATIVE, endMinute: NON_NEGATIVE },
    required: ["title", "type", "startMinute", "endMinute"],
  },
};

function schema(properties: Record<string, Schema>, required: string[]): ObjectSchema {
  return { type: "object", properties, required };
}

// ---- Form rules of the parameters (see `checkForm`).

const FORM: Readonly<Record<string, FormRule>> = {
  title: "text",
  name: "text",
  deadline: "instant",
  scheduledStart: "instant",
  start: "instant",
  end: "instant",
  estimatedMinutes: "whole",
  bonusXp: "whole",
  manualProgress: "whole",
  order: "whole",
  xpPerCheckIn: "whole",
  coinPenalty: "whole",
  cost: "whole",
};

const INSTANT_PARAMS = ["deadline", "scheduledStart", "start", "end"] as const;

/**
 * Instants in the one form the planner stores ("…T08:15:00.000Z"): a UTC
 * text the model wrote itself ("…T08:15:00Z") would otherwise sort apart
 * from the same moment written by the app.
 */
function canonicalInstants(args: ToolArgs): ToolArgs {
  let out = args;
  for (const p of INSTANT_PARAMS) {
    const v = args[p];
    if (typeof v === "string" && isUtcInstant(v)) {
      const canonical = new Date(Date.parse(v)).toISOString();
      if (canonical !== v) out = { ...out, [p]: canonical };
    }
  }
  return out;
}

/** Clock time "H:MM" or "HH:MM", 0:00 to 23:59, nothing around it. */
export function parseClockTime(text: unknown): { hour: number; minute: number } | null {
  if (typeof text !== "string") return null;
  const m = /^(\d{1,2}):([0-5]\d)$/.exec(text);
  if (!m) return null;
  const hour = Number(m[1]);
  return hour <= 23 ? { hour, minute: Number(m[2]) } : null;
}

/** The cadence as stored, or the failure text: a cadence the habit could never be due under is refused. */
function cadenceOf(value: unknown): { cadence: HabitCadence } | { error: string } {
  const c = value as { type: HabitCadence["type"]; n?: number; days?: number[] };
  if (c.type === "xPerWeek") {
    if (c.n === undefined) return { error: "cadence.n is required for xPerWeek" };
    if (!Number.isInteger(c.n)) return { error: "cadence.n must be a whole number" };
    if (c.n > 7) return { error: "cadence.n must be at most 7" };
    return { cadence: { type: "xPerWeek", n: c.n } };
  }
  if (c.type === "custom") {
    if (c.days === undefined || c.days.length === 0) return { error: "cadence.days is required for custom" };
    if (!c.days.every((d) => Number.isInteger(d))) return { error: "cadence.days must be whole numbers" };
    return { cadence: { type: "custom", days: [...new Set(c.days)].sort((a, b) => a - b) } };
  }
  return { cadence: { type: c.type } };
}

/** The arguments with a checked cadence, or the failure text. */
function withCadence(args: ToolArgs): { args: ToolArgs } | { error: string } {
  if (args.cadence === undefined) return { args };
  const checked = cadenceOf(args.cadence);
  return "error" in checked ? checked : { args: { ...args, cadence: checked.cadence } };
}

type Run = (state: WriteState, args: ToolArgs) => ToolResult;

/**
 * The texts a call would replace, each as "field: before → after". Nothing
 * in the program can undo such an edit, so any change to text already there
 * asks first like a deletion does, whether the new text is shorter, as long
 * or longer: a note replaced by "." and a run of zero-width spaces looks
 * like a dot, yet is as lost as an emptied one. Filling an empty field, or
 * passing the text unchanged, asks nothing.
 */
export function replacedTexts(record: object | undefined, args: ToolArgs, fields: readonly string[]): string[] {
  if (!record) return [];
  const lines: string[] = [];
  for (const field of fields) {
    const before = (record as Readonly<Record<string, unknown>>)[field];
    const after = args[field];
    if (typeof before !== "string" || before.trim() === "" || typeof after !== "string" || after === before) continue;
    const [was, will] = quotedChange(before, after);
    lines.push(`${field}: ${was} → ${after === "" ? "(empty)" : will}`);
  }
  return lines;
}

/**
 * `needsConfirm` and `summarize` of an update that may replace text the user
 * wrote. `name` is the field that names the record on the card.
 */
function replacing(kind: string, findRecordOf: (id: unknown) => object | undefined, fields: readonly string[], name = "title"): Partial<AgentTool> {
  const find = (id: unknown) => findRecordOf(id) as Readonly<Record<string, unknown>> | undefined;
  return {
    // A call its own checks refuse changes nothing: no question for it.
    needsConfirm: (args) => replacedTexts(find(args.id), args, fields).length > 0 && checkForm(args, FORM) === null,
    summarize: (args) => {
      const record = find(args.id);
      const lines = replacedTexts(record, args, fields);
      if (!record || lines.length === 0) return null;
      return [`Change ${kind} ${quoted(String(record[name] ?? ""))}:`, ...lines].join("\n");
    },
  };
}

export function makeSafeWriteTools(get: () => WriteState): AgentTool[] {
  const tool = (name: string, description: string, s: ObjectSchema, run: Run, extra: Partial<AgentTool> = {}): AgentTool => ({
    name,
    description,
    schema: s,
    risk: "safe",
    ...extra,
    ...(extra.summarize ? { summarize: (args: ToolArgs) => extra.summarize!(canonicalInstants(args)) } : {}),
    run: (args) => run(get(), canonicalInstants(args)),
  });

  /** Lookup, sphere check and form check, in that order; null when the call may go on. */
  const precheck = (state: WriteState, args: ToolArgs, kind?: Parameters<typeof findRecord>[1], idParam = "id"): string | null => {
    if (kind) {
      const found = findRecord(state, kind, args[idParam]);
      if ("error" in found) return found.error;
    }
    return checkSphereIds(state, args) ?? checkForm(args, FORM);
  };

  const update = (kind: Parameters<typeof findRecord>[1], apply: (state: WriteState, id: string, patch: Record<string, unknown>) => void): Run => {
    return (state, args) => {
      const error = precheck(state, args, kind);
      if (error) return fail(error);
      apply(state, args.id as string, patchOf(args));
      return ok({ id: args.id });
    };
  };

  const create = (add: (state: WriteState, args: ToolArgs) => unknown): Run => {
    return (state, args) => {
      const error = precheck(state, args);
      return error ? fail(error) : ok(add(state, args));
    };
  };

  const dayStart = (state: WriteState) => state.settings.dayStartHour;

  return [
    tool(
      "create_task",
      "Create a task. Attach it to a goal or stage when the user is working towards something.",
      schema(
        {
          title: str(),
          notes: str(),
          difficulty: DIFFICULTY,
          priority: PRIORITY,
          deadline: ISO,
          scheduledStart: ISO,
          estimatedMinutes: ESTIMATE,
          goalId: str(),
          stageId: str(),
          sphereId: str(),
          parentTaskId: str("Makes this a subtask. The parent must not itself be a subtask."),
        },
        ["title", "difficulty"],
      ),
      create((state, args) => state.addTask(args as never)),
    ),
    tool(
      "update_task",
      "Change fields on an existing task. Only the fields you pass are changed.",
      schema(
        {
          id: str(),
          title: str(),
          notes: str(),
          difficulty: DIFFICULTY,
          priority: PRIORITY,
          deadline: str(),
          scheduledStart: str(),
          estimatedMinutes: ESTIMATE,
          goalId: str(),
          stageId: str(),
          sphereId: str(),
        },
        ["id"],
      ),
      (state, args) => {
        const error = precheck(state, args, "task");
        if (error) return fail(error);
        const task = state.tasks.find((t) => t.id === args.id)!;
        if (args.scheduledStart !== undefined && task.status !== "open") return fail(`task ${task.id} is not open (status: ${task.status}), cannot set scheduledStart`);
        state.updateTask(task.id, patchOf(args));
        return ok({ id: args.id });
      },
      replacing("task", (id) => get().tasks.find((t) => t.id === id), ["title", "notes"]),
    ),
    tool("complete_task", "Mark a task done and pay out its XP through the ledger.", schema({ id: str(), quality: QUALITY }, ["id"]), (state, args) => {
      const error = precheck(state, args, "task");
      if (error) return fail(error);
      const result = state.completeTask(args.id as string, args.quality as never);
      return result ? ok(result) : fail("task is not open, nothing to complete");
    }),
    tool("reopen_task", "Reopen a done task, reversing its XP if still inside the reversal window.", schema({ id: str() }, ["id"]), (state, args) => {
      const error = precheck(state, args, "task");
      if (error) return fail(error);
      const result = state.reopenTask(args.id as string);
      return result ? ok({ reversed: result.reversed }) : fail("task is not done, nothing to reopen");
    }),
    tool("check_in_streak", "Check in a streak-kind task for today.", schema({ id: str() }, ["id"]), (state, args) => {
      const error = precheck(state, args, "task");
      if (error) return fail(error);
      const result = state.checkInStreak(args.id as string);
      return result ? ok(result) : fail("task is not an open streak task with a target, or already checked in today");
    }),
    tool(
      "create_goal",
      "Create a goal under a sphere.",
      schema(
        {
          title: str(),
          description: str(),
          primarySphereId: str(),
          secondarySphereIds: STRINGS,
          difficulty: DIFFICULTY,
          bonusXp: NON_NEGATIVE,
          deadline: str("ISO timestamp. Leave it out for a goal with no deadline."),
        },
        ["title", "primarySphereId", "difficulty"],
      ),
      create((state, args) => state.addGoal(args as never)),
    ),
    tool(
      "update_goal",
      "Change fields on an existing goal. Only the fields you pass are changed.",
      schema(
        {
          id: str(),
          title: str(),
          description: str(),
          deadline: ISO,
          clearDeadline: { type: "boolean", description: "true makes the goal one with no deadline." },
          bonusXp: NON_NEGATIVE,
          difficulty: DIFFICULTY,
          primarySphereId: str(),
          secondarySphereIds: STRINGS,
          progressMode: PROGRESS_MODE,
          manualProgress: MANUAL_PROGRESS,
        },
        ["id"],
      ),
      (state, args) => {
        // A deadline the same call clears is never stored, so its form does not matter.
        const checked = args.clearDeadline === true ? patchOf(args, "deadline") : args;
        const error = precheck(state, { ...checked, id: args.id }, "goal");
        if (error) return fail(error);
        const patch = patchOf(args, "clearDeadline");
        if (args.clearDeadline === true) patch.deadline = null;
        state.updateGoal(args.id as string, patch);
        return ok({ id: args.id });
      },
      replacing("goal", (id) => get().goals.find((g) => g.id === id), ["title", "description"]),
    ),
    tool("complete_goal", "Complete an active goal and pay out its bonus XP.", schema({ id: str() }, ["id"]), (state, args) => {
      const found = findRecord(state, "goal", args.id);
      if ("error" in found) return fail(found.error);
      if (found.record.status !== "active") return fail("goal is not active, nothing to complete");
      const result = state.completeGoal(found.record.id);
      return ok({ bonusXp: result.bonusXp, levelAfter: result.levelAfter });
    }),
    tool("archive_goal", "Archive a goal. Reversible with restore_goal.", schema({ id: str() }, ["id"]), (state, args) => {
      const error = precheck(state, args, "goal");
      if (error) return fail(error);
      state.archiveGoal(args.id as string);
      return ok({ id: args.id });
    }),
    tool(
      "create_plan",
      "Create a plan under a goal, optionally with initial stages.",
      schema({ goalId: str(), title: str(), description: str(), deadline: str(), bonusXp: NON_NEGATIVE, stageTitles: STRINGS }, ["goalId", "title"]),
      (state, args) => {
        const error = precheck(state, args);
        if (error) return fail(error);
        const titles = (args.stageTitles as string[] | undefined) ?? [];
        const blank = titles.findIndex((t) => t.trim() === "");
        if (blank >= 0) return fail(`stageTitles[${blank}] must not be empty`);
        return ok(state.addPlan(args as never));
      },
    ),
    tool(
      "update_plan",
      "Change fields on an existing plan. Only the fields you pass are changed.",
      schema({ id: str(), title: str(), description: str(), deadline: str(), bonusXp: NON_NEGATIVE }, ["id"]),
      update("plan", (state, id, patch) => state.updatePlan(id, patch)),
      replacing("plan", (id) => get().plans.find((p) => p.id === id), ["title", "description"]),
    ),
    tool("complete_plan", "Complete an active plan and pay out its bonus XP.", schema({ id: str() }, ["id"]), (state, args) => {
      const found = findRecord(state, "plan", args.id);
      if ("error" in found) return fail(found.error);
      if (found.record.status !== "active") return fail("plan is not active, nothing to complete");
      return ok({ bonusXp: state.completePlan(found.record.id).bonusXp });
    }),
    tool("archive_plan", "Archive a plan.", schema({ id: str() }, ["id"]), (state, args) => {
      const error = precheck(state, args, "plan");
      if (error) return fail(error);
      state.archivePlan(args.id as string);
      return ok({ id: args.id });
    }),
    tool(
      "create_stage",
      "Create a stage under a plan. Use update_stage afterwards to set gating or a description.",
      schema({ planId: str(), title: str(), deadline: str(), bonusXp: NON_NEGATIVE }, ["planId", "title"]),
      create((state, args) => state.addStage(args as never)),
    ),
    tool(
      "update_stage",
      "Change fields on an existing stage. Only the fields you pass are changed.",
      schema({ id: str(), title: str(), description: str(), deadline: str(), bonusXp: NON_NEGATIVE, order: NON_NEGATIVE, gating: GATING }, ["id"]),
      update("stage", (state, id, patch) => state.updateStage(id, patch)),
      replacing("stage", (id) => get().stages.find((s) => s.id === id), ["title", "description"]),
    ),
    tool("complete_stage", "Complete a stage, releasing its escrowed XP and paying its bonus.", schema({ id: str() }, ["id"]), (state, args) => {
      const error = precheck(state, args, "stage");
      if (error) return fail(error);
      const result = state.completeStage(args.id as string);
      return result ? ok(result) : fail("stage is already completed");
    }),

    tool("create_habit", "Create a habit under a sphere.", schema(HABIT_FIELDS, ["title", "sphereId"]), (state, args) => {
      const error = precheck(state, args);
      if (error) return fail(error);
      const checked = withCadence(args);
      if ("error" in checked) return fail(checked.error);
      return ok(state.addHabit(checked.args as never));
    }),
    tool(
      "update_habit",
      "Change fields on an existing habit. Only the fields you pass are changed.",
      schema({ id: str(), ...HABIT_FIELDS }, ["id"]),
      (state, args) => {
        const error = precheck(state, args, "habit");
        if (error) return fail(error);
        const checked = withCadence(args);
        if ("error" in checked) return fail(checked.error);
        state.updateHabit(args.id as string, patchOf(checked.args));
        return ok({ id: args.id });
      },
      replacing("habit", (id) => get().habits.find((h) => h.id === id), ["title", "description"]),
    ),
    tool("check_in_habit", "Check in a positive habit for today and pay out its XP.", schema({ id: str() }, ["id"]), (state, args) => {
      const error = precheck(state, args, "habit");
      if (error) return fail(error);
      const result = state.checkInHabit(args.id as string);
      return result ? ok({ xp: result.xp, streak: result.streak }) : fail("habit is negative-polarity, or already checked in today");
    }),
    tool(
      "uncheck_habit",
      "Undo a habit check-in for a specific day, reversing its XP.",
      schema({ id: str(), dayKey: DAY_KEY }, ["id", "dayKey"]),
      (state, args) => {
        const found = findRecord(state, "habit", args.id);
        if ("error" in found) return fail(found.error);
        if (!found.record.checkIns.includes(args.dayKey as string)) return fail(`habit was not checked in on ${String(args.dayKey)}`);
        state.uncheckHabit(found.record.id, args.dayKey as string);
        return ok({ id: args.id, dayKey: args.dayKey });
      },
      {
        // A past day's check-in cannot be made again once undone: the user decides.
        needsConfirm: (args) => {
          const state = get();
          const habit = state.habits.find((h) => h.id === args.id);
          return habit !== undefined && args.dayKey !== todayKey(dayStart(state));
        },
        summarize: (args) => {
          const habit = get().habits.find((h) => h.id === args.id);
          return habit ? `Undo the check-in of "${habit.title}" on ${String(args.dayKey)}` : null;
        },
      },
    ),
    tool(
      "create_block",
      "Create a schedule block.",
      schema({ start: ISO, end: ISO, type: BLOCK_TYPE, taskId: str(), habitId: str(), title: str(), isRecurring: BOOL }, ["start", "end", "type"]),
      (state, args) => {
        const error = checkForm(args, { start: "instant", end: "instant" });
        if (error) return fail(error);
        if (Date.parse(args.end as string) <= Date.parse(args.start as string)) return fail("end must be after start");
        return ok(state.addBlock(args as never));
      },
    ),
    tool(
      "update_block",
      "Change fields on an existing schedule block. Only the fields you pass are changed.",
      schema({ id: str(), start: ISO, end: ISO, title: str(), type: BLOCK_TYPE }, ["id"]),
      (state, args) => {
        const found = findRecord(state, "block", args.id);
        if ("error" in found) return fail(found.error);
        const block = found.record;
        if (isSeriesRow(block, state.blocks)) return fail("a repeating event is changed from the Schedule screen");
        const error = checkForm(args, { start: "instant", end: "instant" });
        if (error) return fail(error);
        const start = (args.start as string | undefined) ?? block.start;
        const end = (args.end as string | undefined) ?? block.end;
        if ((args.start !== undefined || args.end !== undefined) && Date.parse(end) <= Date.parse(start)) return fail("end must be after start");
        state.updateBlock(block.id, patchOf(args));
        return ok({ id: args.id });
      },
      {
        needsConfirm: (args) => {
          const block = get().blocks.find((b) => b.id === args.id);
          return block !== undefined && (isCalendarBlock(block) || (replacedTexts(block, args, ["title"]).length > 0 && checkForm(args, FORM) === null));
        },
        summarize: (args) =>
          updateBlockSummary(
            get().blocks.find((b) => b.id === args.id),
            args,
          ),
      },
    ),
    tool(
      "schedule_task",
      "Place a task on the calendar at a local wall-clock time on a given day.",
      schema({ taskId: str(), dayKey: DAY_KEY, startTime: str("HH:MM, local wall-clock time."), estimatedMinutes: ESTIMATE }, ["taskId", "dayKey", "startTime"]),
      (state, args) => {
        const found = findRecord(state, "task", args.taskId);
        if ("error" in found) return fail(found.error);
        const task = found.record;
        if (task.status !== "open") return fail(`task ${task.id} is not open (status: ${task.status})`);
        const day = parseDayKey(args.dayKey);
        if (day === null) return fail("dayKey must be YYYY-MM-DD");
        const outside = dayKeyError("dayKey", args.dayKey);
        if (outside) return fail(outside);
        const time = parseClockTime(args.startTime);
        if (time === null) return fail("startTime must be HH:MM");
        const error = checkForm(args, FORM);
        if (error) return fail(error);
        const scheduledStart = isoAt(day, time.hour, time.minute, dayStart(state));
        state.updateTask(task.id, args.estimatedMinutes === undefined ? { scheduledStart } : { scheduledStart, estimatedMinutes: args.estimatedMinutes as number });
        return ok({ id: task.id, scheduledStart });
      },
    ),
    tool("unschedule_task", "Remove a task from the calendar. Reverses schedule_task exactly.", schema({ taskId: str() }, ["taskId"]), (state, args) => {
      const found = findRecord(state, "task", args.taskId);
      if ("error" in found) return fail(found.error);
      state.updateTask(found.record.id, { scheduledStart: null });
      return ok({ id: found.record.id });
    }),
    tool(
      "schedule_tasks",
      "Schedule several tasks in one call, e.g. planning a week from a goal's stages.",
      schema({ items: ITEMS }, ["items"]),
      (state, args) => {
        const items = args.items as { taskId: string; dayKey: string; startTime: string }[];
        const hour = dayStart(state);
        const planned: { id: string; scheduledStart: string }[] = [];
        for (const item of items) {
          const found = findRecord(state, "task", item.taskId);
          if ("error" in found) return fail(found.error);
          if (found.record.status !== "open") return fail(`task ${item.taskId} is not open`);
          const day = parseDayKey(item.dayKey);
          if (day === null) return fail(`dayKey must be YYYY-MM-DD for task ${item.taskId}`);
          const outside = dayKeyError("dayKey", item.dayKey);
          if (outside) return fail(`${outside} for task ${item.taskId}`);
          const time = parseClockTime(item.startTime);
          if (time === null) return fail(`startTime must be HH:MM for task ${item.taskId}`);
          planned.push({ id: found.record.id, scheduledStart: isoAt(day, time.hour, time.minute, hour) });
        }
        for (const p of planned) state.updateTask(p.id, { scheduledStart: p.scheduledStart });
        return ok({ scheduled: items.map((i) => i.taskId) });
      },
      { affects: (args) => (Array.isArray(args.items) ? args.items.length : 1) },
    ),
    tool("create_routine", "Create a reusable day-template routine out of blocks.", schema({ title: str(), blocks: ROUTINE_BLOCKS }, ["title", "blocks"]), (state, args) => {
      const error = checkForm(args, FORM);
      if (error) return fail(error);
      // Each template block becomes a block of its own, titled as written.
      const blocks = args.blocks as { title: string }[];
      const long = blocks.findIndex((b) => lengthError("title", b.title) !== null);
      if (long >= 0) return fail(`blocks[${long}].title must be at most ${TITLE_MAX} characters`);
      return ok(state.addRoutine(args as never));
    }),
    tool(
      "apply_routine_to_day",
      "Materialise every block of a routine template onto one date.",
      schema({ routineId: str(), dayKey: DAY_KEY }, ["routineId", "dayKey"]),
      (state, args) => {
        const found = findRecord(state, "routine", args.routineId);
        if ("error" in found) return fail(found.error);
        const outside = dayKeyError("dayKey", args.dayKey);
        if (outside) return fail(outside);
        return ok(state.applyRoutineToDay(found.record.id, args.dayKey as string));
      },
      {
        affects: (args) => get().routines.find((r) => r.id === args.routineId)?.blocks.length ?? 1,
        summarize: (args) => {
          const routine = get().routines.find((r) => r.id === args.routineId);
          if (!routine) return `Apply routine to ${String(args.dayKey)}`;
          const n = routine.blocks.length;
          return `Apply routine "${routine.title}" to ${String(args.dayKey)}: adds ${n} block${n === 1 ? "" : "s"}`;
        },
      },
    ),
    tool(
      "create_reward",
      "Create a reward that can be redeemed with coins.",
      schema({ title: str(), category: CATEGORY, cost: NON_NEGATIVE, isRepeatable: BOOL, icon: str() }, ["title", "category"]),
      (state, args) => {
        const error = checkForm(args, FORM);
        if (error) return fail(error);
        return ok(state.addReward(args as never));
      },
    ),
    tool(
      "update_reward",
      "Change fields on an existing reward. Only the fields you pass are changed.",
      schema({ id: str(), title: str(), cost: NON_NEGATIVE, category: CATEGORY, isRepeatable: BOOL, icon: str() }, ["id"]),
      update("reward", (state, id, patch) => state.updateReward(id, patch)),
      replacing("reward", (id) => get().rewards.find((r) => r.id === id), ["title"]),
    ),
    tool("create_sphere", "Create a sphere.", schema({ name: str(), colorKey: COLOR_KEY, icon: str() }, ["name", "colorKey"]), (state, args) => {
      const error = checkForm(args, FORM);
      if (error) return fail(error);
      const candidate = { name: args.name as string, colorKey: args.colorKey as string };
      if (sphereKeyTaken(state.spheres, candidate)) {
        const key = sphereKey(candidate);
        const taken = state.spheres.find((s) => sphereKey(s) === key)!;
        return fail(`a sphere with this name and color already exists (id ${taken.id}), use it`);
      }
      return ok(state.addSphere(args as never));
    }),
    tool(
      "update_sphere",
      "Change fields on an existing sphere. Only the fields you pass are changed.",
      schema({ id: str(), name: str(), icon: str(), order: NON_NEGATIVE }, ["id"]),
      (state, args) => {
        const found = findRecord(state, "sphere", args.id);
        if ("error" in found) return fail(found.error);
        const error = checkForm(args, FORM);
        if (error) return fail(error);
        const sphere = found.record;
        if (args.name !== undefined) {
          const renamed = { name: args.name as string, colorKey: sphere.colorKey };
          if (sphereKey(renamed) !== sphereKey(sphere) && sphereKeyTaken(state.spheres, renamed, sphere.id)) return fail("another sphere already has this name and color");
        }
        const patch = patchOf(args);
        if (Object.keys(patch).length > 0) state.updateSphere(sphere.id, patch);
        return ok({ id: args.id });
      },
      replacing("sphere", (id) => get().spheres.find((s) => s.id === id), ["name"], "name"),
    ),
    tool("claim_quest", "Claim a completed quest reward.", schema({ id: str() }, ["id"]), (state, args) => {
      const found = findRecord(state, "quest", args.id);
      if ("error" in found) return fail(found.error);
      const result = state.claimQuest(found.record.id);
      return result ? ok({ xp: result.xp, coins: result.coins }) : fail("quest is not done, or its reward was already claimed");
    }),
  ];
}

/** A block that lives in a calendar or mirrors a Google event: changing it reaches Google Calendar. */
function isCalendarBlock(block: Block): boolean {
  return !!block.googleEventId || !!block.calendarId;
}

/**
 * The card of `update_block`: what the block is, then each change, instants
 * in the user's own time, and a title it replaces as before → after.
 */
export function updateBlockSummary(block: Block | undefined, args: ToolArgs): string {
  const what = blockName(block, block && isCalendarBlock(block) ? "Google Calendar event" : "block");
  const changes = (["title", "start", "end", "type"] as const)
    .filter((k) => args[k] !== undefined)
    .map((k) => {
      const value = args[k] as string;
      if (k === "start" || k === "end") return `${k} -> ${cardTime(value)}`;
      if (k === "title") return `title -> ${value === "" ? "(empty)" : quoted(value)}`;
      return `${k} -> ${JSON.stringify(value)}`;
    });
  return `Update ${what}: ${changes.length > 0 ? changes.join(", ") : "no changes"}`;
}
