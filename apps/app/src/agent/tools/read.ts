/**
 * The fifteen read tools: the model's view of the planner. None changes
 * anything; each reads the state afresh when it runs, so a read after a write
 * of the same turn sees the change.
 *
 * They read through `ReadState`, a closed list of the planner's lists. The
 * Google link, the sync state and the agent's own key are not on it, so no
 * tool result can carry a refresh token, a session or the gateway key.
 */
import { addDaysKey, dateFromKey, dayKeyOf, daysBetweenKeys, parseDayKey, todayKey } from "@/lib/day";
import { ledgerTotals } from "@/rules/ledger";
import { habitStreakState } from "@/rules/habits";
import { levelFromTotalXp } from "@/rules/levels";
import { findFreeSlots, rangeOverview } from "@/rules/rest";
import { allDayKey, expandBlocks } from "@/schedule";
import { selectQuestsWithProgress } from "@/store/quests";
import type { AppData } from "@/store/types";
import type { Block, Habit } from "@/types/records";

import { fail, ok, type AgentTool, type ToolArgs, type ToolResult } from "../types";
import type { NumberSchema, ObjectSchema, StringSchema } from "../validation";

export const DEFAULT_LIMIT = 50;
export const MAX_LIMIT = 200;
export const MAX_RANGE_DAYS = 60;

export type ReadState = Pick<
  AppData,
  "tasks" | "goals" | "plans" | "stages" | "habits" | "blocks" | "rewards" | "routines" | "spheres" | "ledger" | "settings" | "locale" | "quests"
>;

export const LIMIT_SCHEMA: NumberSchema = { type: "number", minimum: 1, maximum: MAX_LIMIT, description: "Max rows to return, default 50." };
const QUERY_SCHEMA: StringSchema = { type: "string", description: "Case-insensitive substring of the title." };
const FROM_SCHEMA: StringSchema = { type: "string", description: "YYYY-MM-DD." };
const TO_SCHEMA: StringSchema = { type: "string", description: "YYYY-MM-DD, defaults to fromDayKey." };
const TO_CAPPED_SCHEMA: StringSchema = { type: "string", description: "YYYY-MM-DD, defaults to fromDayKey. Range capped at 60 days." };

export function pageResult<T>(list: readonly T[], args: ToolArgs): { items: T[]; total: number } {
  const asked = typeof args.limit === "number" ? args.limit : DEFAULT_LIMIT;
  const limit = Math.min(MAX_LIMIT, Math.max(1, Math.floor(asked)));
  return { items: list.slice(0, limit), total: list.length };
}

/** The habit with the streak figures of today, not the ones last stored. */
export function withLiveStreak(habit: Habit, settings: ReadState["settings"]): Habit {
  const state = habitStreakState(habit, habit.checkIns, todayKey(settings.dayStartHour), settings.pauseRanges);
  return { ...habit, currentStreak: state.streak, freezesLeft: state.freezesLeft };
}

/** Series expanded over the range with a day's margin each side (two after: a night block may end there). */
export function expandForRange(blocks: readonly Block[], fromKey: string, toKey: string): Block[] {
  const from = dateFromKey(fromKey);
  from.setDate(from.getDate() - 1);
  const to = dateFromKey(toKey);
  to.setDate(to.getDate() + 2);
  if (Number.isNaN(from.getTime()) || Number.isNaN(to.getTime())) return [...blocks];
  return expandBlocks(blocks, from.getTime(), to.getTime());
}

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

function titleMatches(title: string, query: unknown): boolean {
  const q = text(query);
  return q === "" || title.toLowerCase().includes(q.toLowerCase());
}

function equalsIfGiven(value: unknown, wanted: unknown): boolean {
  const w = text(wanted);
  return w === "" || value === w;
}

type DayRange = { from: string; to: string } | { error: string };

function dayKeyArgs(args: ToolArgs): DayRange {
  const from = parseDayKey(args.fromDayKey);
  if (from === null) return { error: "fromDayKey must be YYYY-MM-DD" };
  if (args.toDayKey === undefined) return { from, to: from };
  const to = parseDayKey(args.toDayKey);
  if (to === null) return { error: "toDayKey must be YYYY-MM-DD" };
  return { from, to };
}

function cappedRange(args: ToolArgs): DayRange & { days?: number } {
  const range = dayKeyArgs(args);
  if ("error" in range) return range;
  const days = daysBetweenKeys(range.from, range.to) + 1;
  if (days < 1) return { error: "toDayKey must not be before fromDayKey" };
  if (days > MAX_RANGE_DAYS) return { error: `range too wide: ${days} days, max ${MAX_RANGE_DAYS}` };
  return { ...range, days };
}

function schema(properties: ObjectSchema["properties"], required: string[] = []): ObjectSchema {
  return { type: "object", properties, required };
}

function tool(name: string, description: string, s: ObjectSchema, run: (args: ToolArgs) => ToolResult): AgentTool {
  return { name, description, schema: s, risk: "safe", run };
}

export function makeReadTools(read: () => ReadState): AgentTool[] {
  return [
    tool(
      "list_tasks",
      "List tasks, optionally filtered. Use this before changing or completing anything, to get real ids. fromDayKey/toDayKey filter on deadline or scheduledStart falling in that range (inclusive).",
      schema({
        status: { type: "string", enum: ["open", "done", "skipped", "archived"] },
        goalId: { type: "string" },
        stageId: { type: "string" },
        sphereId: { type: "string" },
        query: QUERY_SCHEMA,
        fromDayKey: FROM_SCHEMA,
        toDayKey: TO_SCHEMA,
        limit: LIMIT_SCHEMA,
      }),
      (args) => {
        let from: string | null = null;
        let to: string | null = null;
        if (args.fromDayKey !== undefined) {
          from = parseDayKey(args.fromDayKey);
          if (from === null) return fail("fromDayKey must be YYYY-MM-DD");
        }
        if (args.toDayKey !== undefined) {
          to = parseDayKey(args.toDayKey);
          if (to === null) return fail("toDayKey must be YYYY-MM-DD");
        }
        const state = read();
        const hour = state.settings.dayStartHour;
        const inRange = (instant: string | null): boolean => {
          if (!instant || Number.isNaN(Date.parse(instant))) return false;
          const key = dayKeyOf(instant, hour);
          return key >= (from as string) && key <= (to ?? (from as string));
        };
        const list = state.tasks.filter(
          (t) =>
            equalsIfGiven(t.status, args.status) &&
            equalsIfGiven(t.goalId, args.goalId) &&
            equalsIfGiven(t.stageId, args.stageId) &&
            equalsIfGiven(t.sphereId, args.sphereId) &&
            titleMatches(t.title, args.query) &&
            (from === null || inRange(t.deadline) || inRange(t.scheduledStart)),
        );
        return ok(pageResult(list, args));
      },
    ),
    tool("get_task", "Fetch one task by id, including its subtasks.", schema({ id: { type: "string" } }, ["id"]), (args) => {
      const { tasks } = read();
      const task = tasks.find((t) => t.id === args.id);
      if (!task) return fail(`no task with id ${text(args.id)}`);
      // The record's own list is an emptied legacy field: the subtasks are the tasks that name it as parent.
      return ok({ ...task, subtasks: tasks.filter((t) => t.parentTaskId === task.id && !t.deletedAt) });
    }),
    tool(
      "list_goals",
      "List goals, optionally filtered. Use this before changing or completing anything, to get real ids.",
      schema({
        status: { type: "string", enum: ["active", "completed", "archived", "abandoned"] },
        sphereId: { type: "string" },
        query: QUERY_SCHEMA,
        limit: LIMIT_SCHEMA,
      }),
      (args) => {
        const list = read().goals.filter((g) => equalsIfGiven(g.status, args.status) && equalsIfGiven(g.primarySphereId, args.sphereId) && titleMatches(g.title, args.query));
        return ok(pageResult(list, args));
      },
    ),
    tool("get_goal", "Fetch one goal by id, including its plans and their stages.", schema({ id: { type: "string" } }, ["id"]), (args) => {
      const state = read();
      const goal = state.goals.find((g) => g.id === args.id);
      if (!goal) return fail(`no goal with id ${text(args.id)}`);
      const plans = state.plans.filter((p) => p.goalId === goal.id);
      const planIds = new Set(plans.map((p) => p.id));
      // Array.prototype.sort is stable: equal orders keep the store's order.
      const stages = state.stages.filter((s) => planIds.has(s.planId)).sort((a, b) => a.order - b.order);
      return ok({ ...goal, plans, stages });
    }),
    tool(
      "list_habits",
      "List habits, optionally filtered. Use this before changing anything, to get real ids.",
      schema({
        sphereId: { type: "string" },
        archived: { type: "boolean", description: "Defaults to false (active habits only)." },
        query: QUERY_SCHEMA,
        limit: LIMIT_SCHEMA,
      }),
      (args) => {
        const state = read();
        const archived = args.archived === true;
        const list = state.habits
          .filter((h) => h.isArchived === archived && equalsIfGiven(h.sphereId, args.sphereId) && titleMatches(h.title, args.query))
          .map((h) => withLiveStreak(h, state.settings));
        return ok(pageResult(list, args));
      },
    ),
    tool("get_habit", "Fetch one habit by id.", schema({ id: { type: "string" } }, ["id"]), (args) => {
      const state = read();
      const habit = state.habits.find((h) => h.id === args.id);
      if (!habit) return fail(`no habit with id ${text(args.id)}`);
      return ok(withLiveStreak(habit, state.settings));
    }),
    tool(
      "list_schedule",
      "List schedule blocks whose start day falls within a day-key range (inclusive).",
      schema({ fromDayKey: FROM_SCHEMA, toDayKey: TO_SCHEMA, limit: LIMIT_SCHEMA }, ["fromDayKey"]),
      (args) => {
        const state = read();
        const from = text(args.fromDayKey);
        const to = args.toDayKey === undefined ? from : text(args.toDayKey);
        const hour = state.settings.dayStartHour;
        const list = expandForRange(state.blocks, from, to)
          .filter((b) => {
            const key = b.allDay ? allDayKey(b.start) : Number.isNaN(Date.parse(b.start)) ? "" : dayKeyOf(b.start, hour);
            return key !== "" && key >= from && key <= to;
          })
          .sort((a, b) => Date.parse(a.start) - Date.parse(b.start));
        return ok(pageResult(list, args));
      },
    ),
    tool(
      "get_day_load",
      "Load (weight vs norm) for each day in a day-key range (inclusive). Use before proposing new work on a day, to see whether it is already over the norm.",
      schema({ fromDayKey: FROM_SCHEMA, toDayKey: TO_CAPPED_SCHEMA }, ["fromDayKey"]),
      (args) => {
        const range = cappedRange(args);
        if ("error" in range) return fail(range.error);
        const state = read();
        const days = rangeOverview(range.from, range.days as number, state.tasks, state.blocks, state.settings.dailyNormWeight, state.settings.dayStartHour);
        return ok({ items: days.map(({ key, load }) => ({ dayKey: key, ...load })) });
      },
    ),
    tool(
      "list_free_slots",
      "Find gaps of at least `minutes` between existing blocks and scheduled tasks, over a day-key range. Busy time includes rest blocks unless avoidRest is set to false.",
      schema(
        {
          fromDayKey: FROM_SCHEMA,
          toDayKey: TO_CAPPED_SCHEMA,
          minutes: { type: "number", minimum: 1, description: "Minimum gap length to return." },
          earliestHour: { type: "number", minimum: 0, maximum: 23, description: "Search window start, defaults to the day-start hour." },
          latestHour: { type: "number", minimum: 1, maximum: 23, description: "Search window end, defaults to 22 (10 PM)." },
          avoidRest: { type: "boolean", description: "Treat rest blocks as busy. Defaults to true." },
          limit: LIMIT_SCHEMA,
        },
        ["fromDayKey", "minutes"],
      ),
      (args) => {
        const range = cappedRange(args);
        if ("error" in range) return fail(range.error);
        const state = read();
        const hour = state.settings.dayStartHour;
        const slots = findFreeSlots(
          range.from,
          range.to,
          args.minutes as number,
          hour,
          typeof args.earliestHour === "number" ? args.earliestHour : hour,
          typeof args.latestHour === "number" ? args.latestHour : 22,
          args.avoidRest !== false,
          state.tasks,
          expandForRange(state.blocks, range.from, range.to),
        );
        return ok(pageResult(slots, args));
      },
    ),
    tool("list_rewards", "List rewards, optionally filtered by category.", schema({ category: { type: "string", enum: ["recovery", "bonus"] }, limit: LIMIT_SCHEMA }), (args) =>
      ok(
        pageResult(
          read().rewards.filter((r) => equalsIfGiven(r.category, args.category)),
          args,
        ),
      ),
    ),
    tool(
      "list_routines",
      "List routine day-templates with their blocks. Use this to get a real id before applying or deleting a routine.",
      schema({ query: QUERY_SCHEMA, limit: LIMIT_SCHEMA }),
      (args) =>
        ok(
          pageResult(
            read().routines.filter((r) => titleMatches(r.title, args.query)),
            args,
          ),
        ),
    ),
    tool(
      "list_quests",
      "List quests, optionally filtered by scope and status.",
      schema({ scope: { type: "string", enum: ["daily", "weekly"] }, status: { type: "string", enum: ["active", "done", "expired"] }, limit: LIMIT_SCHEMA }),
      (args) => {
        const list = selectQuestsWithProgress(read()).filter((q) => equalsIfGiven(q.scope, args.scope) && equalsIfGiven(q.status, args.status));
        return ok(pageResult(list, args));
      },
    ),
    tool(
      "list_spheres",
      "List spheres, optionally including archived ones.",
      schema({ archived: { type: "boolean", description: "Defaults to false (active spheres only)." }, limit: LIMIT_SCHEMA }),
      (args) => {
        const archived = args.archived === true;
        return ok(
          pageResult(
            read().spheres.filter((s) => s.isArchived === archived),
            args,
          ),
        );
      },
    ),
    tool(
      "get_stats",
      "XP and coin totals. totalXp, totalCoinsEarned, coinsSpent, coinsInWindow and heldXp are scoped to the optional fromIso/toIso window (the whole ledger if omitted). level and coinBalanceTotal are lifetime figures over the entire ledger, not the window, matching what the profile screen shows.",
      schema({
        fromIso: { type: "string", description: "Inclusive ISO timestamp, defaults to the start of the ledger." },
        toIso: { type: "string", description: "Exclusive ISO timestamp, defaults to now." },
      }),
      (args) => {
        const { ledger } = read();
        const from = typeof args.fromIso === "string" ? args.fromIso : null;
        const to = typeof args.toIso === "string" ? args.toIso : null;
        const window = ledger.filter((e) => (from === null || e.occurredAt >= from) && (to === null || e.occurredAt < to));
        const part = ledgerTotals(window);
        const all = ledgerTotals(ledger);
        return ok({
          totalXp: part.totalXp,
          totalCoinsEarned: part.totalCoinsEarned,
          coinsSpent: part.coinsSpent,
          coinsInWindow: part.coinBalance,
          heldXp: part.heldXp,
          level: levelFromTotalXp(all.totalXp).level,
          coinBalanceTotal: all.coinBalance,
        });
      },
    ),
    tool("get_settings", "Fetch the current settings and locale.", schema({}), () => {
      const { settings, locale } = read();
      return ok({ ...settings, locale });
    }),
  ];
}
