import { fixed, type TourStep } from "../model";

export const STEPS_AGENT: readonly TourStep[] = [{ id: "agent.entry", section: "agent", target: "agent.entry", kind: "show", until: { type: "next" }, route: fixed("/agent") }];

/** Closes every tour; its bubble stands alone, so it points at nothing. */
export const STEPS_FINISH: readonly TourStep[] = [{ id: "finish.done", section: "finish", target: null, kind: "show", until: { type: "next" }, route: fixed("/today") }];
