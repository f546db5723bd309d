/**
 * How long texts may be and which years dates may fall in, for every way
 * data enters the planner: the forms and the agent's writing tools read the
 * same numbers, so neither can store what the other would refuse.
 */

export const SPHERE_NAME_MAX = 40;
export const SPHERE_DESCRIPTION_MAX = 140;
/** Titles of tasks, goals, plans, stages, habits, blocks, routines and rewards. */
export const TITLE_MAX = 200;
/** Descriptions and short notes (goals, plans, habits, rewards, penalties). */
export const LONG_TEXT_MAX = 10_000;
/**
 * A task's notes. The limit keeps the whole task, encrypted, within the
 * largest row the cloud stores (1 MiB): even text made only of characters
 * that JSON writes as six bytes each ("\u0001") stays near half of it,
 * leaving room for every other field.
 */
export const TASK_NOTES_MAX = 80_000;

/** Dates before or after these years are typing errors, not plans. */
export const YEAR_MIN = 1970;
export const YEAR_MAX = 2199;

/** Whether an instant or a "YYYY-MM-DD" day key falls in the years above. */
export function inYearRange(value: string): boolean {
  const year = Number(value.slice(0, 4));
  return /^\d{4}-/.test(value) && year >= YEAR_MIN && year <= YEAR_MAX;
}
