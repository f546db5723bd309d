import { fixed, only, type TourStep } from "../model";

export const STEPS_PROGRESS: readonly TourStep[] = [
  { id: "progress.level", section: "progress", target: "today.level", kind: "show", until: { type: "next" }, route: only("desktop", "/today") },
  { id: "progress.hub", section: "progress", target: "progress.tiles", kind: "show", until: { type: "next" }, route: only("mobile", "/goals") },
  { id: "progress.period", section: "progress", target: "stats.period", kind: "show", until: { type: "next" }, route: fixed("/stats") },
];
