// The loading actions: `hydrate` reads the planner from the local database
// into the store and runs the start-up repairs, then `init`.
import { initDb } from "@/db/adapter";
import { flushDb } from "@/db/persist";

import type { StoreContext } from "./context";
import { initPeriod } from "./init";
import { loadOnce } from "./load";
import { mergeDuplicateSpheres, repairOrphans } from "./repairs";
import type { AppData } from "./types";

export interface LoadActions {
  init(): Promise<void>;
  hydrate(): Promise<void>;
}

/** A load gives up waiting for a quiet moment after this many rereads and takes what it read last. */
const MAX_REREADS = 20;

export function hydrateActions(ctx: StoreContext): LoadActions {
  const actions: LoadActions = {
    async hydrate(): Promise<void> {
      await initDb();
      let loaded: Partial<AppData> | null = null;
      for (let attempt = 0; ; attempt++) {
        const before = ctx.actionCount();
        loaded = await loadOnce(ctx);
        // An action that ran while the rows were read changed memory the rows
        // do not show yet: setting them would undo it in memory (and let the
        // user pay twice). Its writes are issued, so wait for them and read again.
        if (ctx.actionCount() === before || attempt >= MAX_REREADS) break;
        await flushDb();
      }
      ctx.commitLoaded(loaded);
      if (!loaded.pendingFirstSync) {
        await repairOrphans(ctx);
        await mergeDuplicateSpheres(ctx);
      }
      await actions.init();
    },

    init: () => initPeriod(ctx),
  };
  return actions;
}
