// Starting the page's store: the load of the planner from the database, then
// the account-session restore. Called once by the page's entry; importing the
// store, a selector or a widget starts nothing.
import { dbErrorReason, errorDetail } from "@/db/errors";

import { useAppStore } from "./index";
import { startAccountSession } from "./seams";

let booted = false;

/** Starts loading the store; the root layout waits for `ready` or shows `dbError`. Idempotent. */
export function bootStore(): void {
  if (booted) return;
  booted = true;
  useAppStore
    .getState()
    .hydrate()
    .catch((error: unknown) => {
      // Only the detail: a statement error's own text carries every bound value.
      console.error("[store] hydrate failed", errorDetail(error));
      useAppStore.setState({
        dbError: dbErrorReason(error),
        dbErrorDetail: errorDetail(error),
      });
    });
  void startAccountSession().catch((error: unknown) => console.error("[store] account session start failed", errorDetail(error)));
}
