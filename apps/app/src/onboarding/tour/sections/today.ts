import { fixed, type TourStep } from "../model";

const today = fixed("/today");

export const STEPS_TODAY: readonly TourStep[] = [
  { id: "today.add", section: "today", target: "today.quickAdd", kind: "do", until: { type: "created", entity: "tasks", capture: "taskId" }, route: today },
  { id: "today.tick", section: "today", target: "today.task", kind: "do", until: { type: "taskDone", key: "taskId" }, route: today, requires: "taskId" },
  { id: "today.quests", section: "today", target: "today.quests", kind: "show", until: { type: "next" }, route: today },
];
