// Every step of the tour, the sections in tour order, each table in its own
// order: a step's place here is its place in the tour.
import type { TourStep } from "./model";
import { STEPS_AGENT, STEPS_FINISH } from "./sections/agent";
import { STEPS_GOALS } from "./sections/goals";
import { STEPS_HABITS } from "./sections/habits";
import { STEPS_PROGRESS } from "./sections/progress";
import { STEPS_REWARDS } from "./sections/rewards";
import { STEPS_SCHEDULE } from "./sections/schedule";
import { STEPS_TASKS } from "./sections/tasks";
import { STEPS_TODAY } from "./sections/today";

export { STEPS_AGENT, STEPS_FINISH, STEPS_GOALS, STEPS_HABITS, STEPS_PROGRESS, STEPS_REWARDS, STEPS_SCHEDULE, STEPS_TASKS, STEPS_TODAY };

export const STEPS: readonly TourStep[] = Object.freeze([
  ...STEPS_TODAY,
  ...STEPS_TASKS,
  ...STEPS_GOALS,
  ...STEPS_HABITS,
  ...STEPS_SCHEDULE,
  ...STEPS_REWARDS,
  ...STEPS_PROGRESS,
  ...STEPS_AGENT,
  ...STEPS_FINISH,
]);
