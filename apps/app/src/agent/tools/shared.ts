/**
 * What every writing tool shares: the lookup of the record a call names, the
 * check of the sphere ids it passes, and the checks of form the store's
 * actions would pass over in silence (a deadline that is no instant, a
 * fraction in a whole-number field, a blank title). Each check gives the
 * failure text the model reads, or null when the call may go on.
 */
import { LONG_TEXT_MAX, SPHERE_NAME_MAX, TASK_NOTES_MAX, TITLE_MAX, YEAR_MAX, YEAR_MIN, inYearRange } from "@/rules/limits";
import type { AppState } from "@/store";

import type { ToolArgs } from "../types";
import { isUtcInstant } from "../validation";

export type WriteState = AppState;

const KINDS = {
  task: "tasks",
  goal: "goals",
  plan: "plans",
  stage: "stages",
  habit: "habits",
  block: "blocks",
  routine: "routines",
  reward: "rewards",
  sphere: "spheres",
  quest: "quests",
} as const;

export type RecordKind = keyof typeof KINDS;
type RecordOf<K extends RecordKind> = WriteState[(typeof KINDS)[K]][number];

/** The live record of that kind with exactly this id, or the failure text that names it. */
export function findRecord<K extends RecordKind>(state: WriteState, kind: K, id: unknown): { record: RecordOf<K> } | { error: string } {
  const list = state[KINDS[kind]] as readonly { id: string }[];
  const record = list.find((r) => r.id === id);
  return record ? { record: record as RecordOf<K> } : { error: `no ${kind} with id ${String(id)}` };
}

/** The first sphere id passed (`sphereId`, `primarySphereId`, then the secondary ones) that names no sphere. */
export function checkSphereIds(state: WriteState, args: ToolArgs): string | null {
  const ids: unknown[] = [];
  if (args.sphereId !== undefined) ids.push(args.sphereId);
  if (args.primarySphereId !== undefined) ids.push(args.primarySphereId);
  if (Array.isArray(args.secondarySphereIds)) ids.push(...args.secondarySphereIds);
  for (const id of ids) if (!state.spheres.some((s) => s.id === id)) return `no sphere with id ${String(id)}`;
  return null;
}

/** How a parameter's value must look beyond its schema type. */
export type FormRule = "instant" | "whole" | "text";

/**
 * The first passed parameter, in argument order, whose value breaks its rule:
 * instants must name a real moment (the loop has turned local times into
 * UTC already), whole-number fields take no fractions, and titles and names
 * must not be blank.
 */
export function checkForm(args: ToolArgs, rules: Readonly<Record<string, FormRule>>): string | null {
  for (const [param, value] of Object.entries(args)) {
    const tooLong = lengthError(param, value);
    if (tooLong) return tooLong;
    const rule = rules[param];
    if (rule === undefined || value === undefined) continue;
    if (rule === "instant" && !(typeof value === "string" && isUtcInstant(value))) return `${param} must be an ISO timestamp`;
    if (rule === "instant" && !inYearRange(value as string)) return `${param} must fall between the years ${YEAR_MIN} and ${YEAR_MAX}`;
    if (rule === "whole" && !(typeof value === "number" && Number.isInteger(value))) return `${param} must be a whole number`;
    if (rule === "text" && !(typeof value === "string" && value.trim() !== "")) return `${param} must not be empty`;
  }
  return null;
}

/** The longest text each named parameter takes, as the forms allow it. */
const TEXT_LIMITS: Readonly<Record<string, number>> = {
  title: TITLE_MAX,
  name: SPHERE_NAME_MAX,
  notes: TASK_NOTES_MAX,
  description: LONG_TEXT_MAX,
  note: LONG_TEXT_MAX,
  stageTitles: TITLE_MAX,
};

/** The failure text of a text, or a list of texts, longer than its parameter takes. */
export function lengthError(param: string, value: unknown): string | null {
  const max = TEXT_LIMITS[param];
  if (max === undefined) return null;
  const texts = Array.isArray(value) ? value : [value];
  for (const text of texts) if (typeof text === "string" && [...text].length > max) return `${param} must be at most ${max} characters`;
  return null;
}

/** A "YYYY-MM-DD" day key outside the planner's years, as a failure text. */
export function dayKeyError(param: string, value: unknown): string | null {
  if (typeof value !== "string") return null;
  return inYearRange(value) ? null : `${param} must fall between the years ${YEAR_MIN} and ${YEAR_MAX}`;
}

/** The fields of a patch: the arguments without the id (and any others named). */
export function patchOf(args: ToolArgs, ...without: string[]): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const [k, v] of Object.entries(args)) if (k !== "id" && !without.includes(k)) out[k] = v;
  return out;
}
