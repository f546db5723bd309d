// The loading actions: `hydrate` reads the planner from the local database
// into the store and runs the start-up repairs, then `init`.
import { initDb } from "@/db/adapter";
import { flushDb } from "@/db/persist";
import { nextTask, pageTurns } from "@/lib/page-turns";

import { figureFirstScreenAhead } from "./ahead";
import type { StoreContext } from "./context";
import { initPeriod } from "./init";
import { loadOnce, type Loaded } from "./load";
import { mergeDuplicateSpheres, releaseStuckEscrow, repairOrphans, settleSeedSpheres } from "./repairs";

export interface LoadActions {
  init(): Promise<void>;
  hydrate(): Promise<void>;
}

/** Marks on the page's timeline, read by the start-up benchmark to tell the phases of a start apart. */
function mark(name: string): void {
  globalThis.performance?.mark?.(name);
}

/** After this many rereads a load says that it is still waiting for a quiet moment. */
const REREADS_BEFORE_WARNING = 20;

export function hydrateActions(ctx: StoreContext): LoadActions {
  async function load(): Promise<void> {
    mark("morvanith:load-start");
    await initDb();
    mark("morvanith:db-open");
    let loaded: Loaded;
    for (let attempt = 1; ; attempt++) {
      const before = ctx.actionCount();
      loaded = await loadOnce(ctx);
      // Each pass of the load runs in a task of its own, so the launch screen
      // draws in between (the check below and the commit stay together).
      await nextTask();
      // An action that ran while the rows were read changed memory the rows
      // do not show yet: setting them would undo it in memory (and let the
      // user pay twice). Its writes are issued, so wait for them and read
      // again, for as long as it takes: a read taken anyway would leave
      // memory behind the disk.
      if (ctx.actionCount() === before) break;
      if (attempt === REREADS_BEFORE_WARNING) console.warn("[store] load still waiting for a read without an action in between");
      await flushDb();
    }
    mark("morvanith:rows-read");
    ctx.commitLoaded(loaded.data);
    ctx.loadedFromDisk();
    await nextTask();
    releaseStuckEscrow(ctx);
    if (!loaded.data.pendingFirstSync) {
      await nextTask();
      await repairOrphans(ctx);
      await nextTask();
      // Merge first, then drop the seeds nothing points at any more.
      await mergeDuplicateSpheres(ctx);
      await settleSeedSpheres(ctx, loaded.seedSphereIds);
    }
    mark("morvanith:repaired");
    await nextTask();
    // The period's quests first (the first screen shows them), ready last.
    await initPeriod(ctx, { markReady: false });
    mark("morvanith:period-ready");
    await figureFirstScreenAhead(ctx, pageTurns());
    if (!ctx.get().ready) ctx.commitLoaded({ ready: true });
    mark("morvanith:store-ready");
  }

  // One load at a time: a second call while one runs joins it. Two loads
  // side by side would each seed, convert and repair against the other's
  // half-done writes, and each one's commits would make the other reread.
  let running: Promise<void> | null = null;

  const actions: LoadActions = {
    hydrate(): Promise<void> {
      running ??= load().finally(() => {
        running = null;
      });
      return running;
    },

    init: () => initPeriod(ctx),
  };
  return actions;
}
