import type { Written } from "@/db/persist";
import { wellFormedDeep } from "@/lib/well-formed";

import type { Write } from "./commit";
import type { AppData } from "./types";

/** What the action modules get from the store they are part of. */
export interface StoreContext {
  get(): AppData;
  /**
   * The commit path of a user action: sets the keys in memory, then issues
   * the writes in the order given. Every commit is counted, so that a load
   * whose reads were in flight meanwhile knows its rows are stale. The writes
   * land as one transaction after the changes before it; when the disk
   * refuses them, memory is loaded again from the disk. The result says
   * whether they reached the disk; actions do not wait for it.
   */
  commit(partial: Partial<AppData> | null, writes?: readonly Write[]): Written;
  /**
   * The same on behalf of loading and its repairs; not counted as a user
   * change. When the disk refuses the writes, the user is told and memory
   * takes back what `partial` set (see `loaded-writes`).
   */
  commitLoaded(partial: Partial<AppData> | null, writes?: readonly Write[]): Written;
  /** How many action commits have happened so far. */
  actionCount(): number;
  /**
   * Memory has just been set from what the disk holds (the load calls it):
   * changes made from here on no longer build on a change the disk refused.
   */
  loadedFromDisk(): void;
}

/**
 * A record made by an action carries only the fields the action sets; the
 * database fills the absent sync columns with their defaults on insert.
 */
export type NewRecord<T> = Omit<T, "deletedAt" | "syncedAt" | "dirty" | "userId">;

export function asRecord<T>(record: NewRecord<T>): T {
  // The disk takes text only well-formed (a lone half of an emoji becomes
  // U+FFFD on the way); memory takes it so too, or the two would differ.
  return wellFormedDeep(record) as T;
}
