// The central store of the page. Loading this module creates it and starts
// loading the planner from the database, then the account-session restore;
// the root layout waits for `ready` or shows `dbError`.
import { errorDetail, WebStorageUnavailableError } from "@/db/errors";

import { createAppStore } from "./create";
import { startAccountSession } from "./seams";

export const useAppStore = createAppStore();

useAppStore
  .getState()
  .hydrate()
  .catch((error: unknown) => {
    // Only the detail: a statement error's own text carries every bound value.
    console.error("[store] hydrate failed", errorDetail(error));
    useAppStore.setState({
      dbError: error instanceof WebStorageUnavailableError ? error.reason : "unknown",
      dbErrorDetail: errorDetail(error),
    });
  });
void startAccountSession().catch((error: unknown) => console.error("[store] account session start failed", errorDetail(error)));

export { addDaysKey, dayKeyOf, todayKey, weekStartKey } from "@/lib/day";
export { createAppStore, initialData } from "./create";
export { selectQuestsWithProgress } from "./quests";
export { selectCoinBalance, selectGoalProgress, selectLevel, selectTaskSections } from "./selectors";
export * from "./types";
