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

// Group commit: while one transaction is on its way, the changes made
// meanwhile wait, and when it comes back every change waiting goes together
// as the next transaction (each change whole, the group whole). A burst of
// a thousand keystrokes then costs two writes, not a thousand; and a close
// hands everything still waiting to the database in one message, right after
// the one on its way answers. Nothing is ever sent before the change it was
// built on has answered: sent early, it could land although that one was
// refused (a reversal of a payment the disk never got).

export interface Landing {
  /** Sends one change after those before it; resolves whether it is on disk. */
  land(statements: readonly WriteStatement[]): Written;
  /** Memory has just been set from what the disk holds. */
  reloaded(): void;
}

interface Waiting {
  statements: readonly WriteStatement[];
  /** The memory the change was computed from. */
  from: number;
  settle: (landed: boolean) => void;
  /**
   * The write barrier this change was made before (0: none). It must land
   * before that barrier takes the database, and with nothing made after the
   * barrier began, which belongs after it.
   */
  barrier: number;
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

  function send(group: Waiting[]): void {
    let refusal: unknown;
    let sent: Written;
    const statements = group.length === 1 ? group[0]!.statements : group.flatMap((c) => c.statements);
    try {
      sent = persistTogether(statements, (error) => (refusal = error), group[0]!.barrier);
    } catch (error) {
      // The database went away while the changes waited (a reset, a test's
      // harness closing): they count as refused, and the ones after them still get their turn.
      console.error("[db] write failed", errorDetail(error));
      refusal = error;
      sent = Promise.resolve(false);
    }
    void sent.then((ok) => {
      if (ok) noteLanded();
      else {
        // The group was refused whole: every change in it is taken back, with
        // every change built on any of them.
        for (const change of group) refusedIn = Math.max(refusedIn, change.from);
        for (let i = 0; i < group.length; i++) noteUndone(refusal);
        takeBack();
      }
      for (const change of group) change.settle(ok);
      sending = false;
      next();
    });
  }

  function next(): void {
    if (sending) return;
    // Built on a change the disk refused: it goes with that change.
    while (waiting.length > 0 && waiting[0]!.from <= refusedIn) {
      noteUndone();
      takeBack();
      waiting.shift()!.settle(false);
    }
    if (waiting.length === 0) return;
    const barrier = waiting[0]!.barrier;
    let n = 1;
    while (n < waiting.length && waiting[n]!.barrier === barrier && waiting[n]!.from > refusedIn) n++;
    sending = true;
    send(waiting.splice(0, n));
  }

  const landing: Landing = {
    land(statements) {
      // A change of memory alone has nothing to land; a reload replaces it anyway.
      if (statements.length === 0) return Promise.resolve(true);
      getDb(); // throws to the action's caller when the database is not open, before anything waits

      const landed = new Promise<boolean>((settle) => waiting.push({ statements, from: memory, settle, barrier: 0 }));
      // `flushDb` (and so a close) waits for a change still waiting for its turn, too.
      track(landed);
      next();
      return landed;
    },
    reloaded() {
      memory++;
    },
  };
  // The changes made before a barrier land before it (the barrier waits for
  // them); the changes made after it wait until it has ended.
  onWriteBarrier((barrier) => {
    for (const change of waiting) if (change.barrier === 0) change.barrier = barrier;
  });
  return landing;
}
