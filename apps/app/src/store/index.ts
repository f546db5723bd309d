// The central store of the page. Importing this module creates it and
// nothing more; the page's entry starts the load (`bootStore` in `./boot`).
import { createAppStore } from "./create";

export const useAppStore = createAppStore();

export { addDaysKey, dayKeyOf, todayKey, weekStartKey } from "@/lib/day";
export { createAppStore, initialData } from "./create";
export { coinPenaltyOf } from "./habits";
export { selectQuestsWithProgress } from "./quests";
export { selectCoinBalance, selectGoalProgress, selectLevel, selectTaskSections } from "./selectors";
export type { AppActions, AppState } from "./state";
export * from "./types";
