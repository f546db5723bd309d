// The user's changes land on disk one after another, each whole (one
// transaction). When the disk refuses one, memory is taken back to what the
// disk holds: the refused change goes, and so does every change made on top
// of it before the refusal was known. Each of those was computed from memory
// that held the refused one; written alone, it would leave the disk with a
// reversal of a payment it never got, or a task paid twice.
//
// Taking back rather than keeping a queue of unsaved changes to retry: a
// change the database refuses for good (a statement it will never accept)
// would stop every later change behind it until the window closed, and a
// load, a sync pull or an import would have to wait for a disk that may not
// come back. Taken back, memory equals the disk after every refusal, and the
// next change is tried as soon as the user makes it: writing resumes by
// itself once the disk takes writes again.
import { getDb } from "@/db/adapter";
import { errorDetail } from "@/db/errors";
import { onWriteBarrier, persistTogether, track, type Written, type WriteStatement } from "@/db/persist";

import { noteLanded, noteUndone } from "./unsaved";

export interface Landing {
  /** Sends one change after those before it; resolves whether it is on disk. */
  land(statements: readonly WriteStatement[]): Written;
  /** Memory has just been set from what the disk holds. */
  reloaded(): void;
  /**
   * Sends every waiting change now, without waiting for the one before it:
   * the page is going away, and a change still waiting in the page would be
   * lost with it. The database still runs them in order.
   */
  hurry(): void;
}

interface Waiting {
  statements: readonly WriteStatement[];
  /** The memory the change was computed from. */
  from: number;
  settle: (landed: boolean) => void;
}

const landings = new Set<Landing>();

/** `hurry` on every store's landing: for the page's close-time flush. */
export function hurryAllChanges(): void {
  for (const landing of landings) landing.hurry();
}

export function createLanding(reload: () => Promise<void>): Landing {
  const waiting: Waiting[] = [];
  let sending = false;
  // Bumped each time memory is set from the disk.
  let memory = 0;
  let refusedIn = -1;
  let reloading = false;

  function takeBack(): void {
    if (reloading) return;
    reloading = true;
    void reload()
      .catch((error: unknown) => console.error("[store] reload after a refused change failed", errorDetail(error)))
      .finally(() => {
        reloading = false;
      });
  }

  function send(change: Waiting, then: () => void): void {
    let refusal: unknown;
    let sent: Written;
    try {
      sent = persistTogether(change.statements, (error) => (refusal = error));
    } catch (error) {
      // The database went away while the change waited (a reset, a test's
      // harness closing): it counts as refused, and the ones after it still get their turn.
      console.error("[db] write failed", errorDetail(error));
      refusal = error;
      sent = Promise.resolve(false);
    }
    void sent.then((ok) => {
      if (ok) noteLanded();
      else {
        refusedIn = Math.max(refusedIn, change.from);
        noteUndone(refusal);
        takeBack();
      }
      change.settle(ok);
      then();
    });
  }

  function next(): void {
    while (!sending && waiting.length > 0) {
      const change = waiting.shift()!;
      if (change.from <= refusedIn) {
        // Built on a change the disk refused: it goes with that change.
        noteUndone();
        takeBack();
        change.settle(false);
        continue;
      }
      sending = true;
      send(change, () => {
        sending = false;
        next();
      });
    }
  }

  const landing: Landing = {
    land(statements) {
      // A change of memory alone has nothing to land; a reload replaces it anyway.
      if (statements.length === 0) return Promise.resolve(true);
      getDb(); // throws to the action's caller when the database is not open, before anything waits

      const landed = new Promise<boolean>((settle) => waiting.push({ statements, from: memory, settle }));
      // `flushDb` waits for a change still waiting for its turn, too.
      track(landed);
      next();
      return landed;
    },
    reloaded() {
      memory++;
    },
    hurry() {
      for (const change of waiting.splice(0)) {
        if (change.from <= refusedIn) {
          noteUndone();
          change.settle(false);
        } else send(change, () => {});
      }
    },
  };
  landings.add(landing);
  // A bulk rewrite waits for every change made before it.
  onWriteBarrier(() => landing.hurry());
  return landing;
}
