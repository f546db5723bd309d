import type { AppData, AppState } from "./types";

/** What the action modules get from the store they are part of. */
export interface StoreContext {
  get(): AppState;
  /**
   * Sets keys on behalf of a user action. Every such set is counted, so that
   * a load whose reads were in flight meanwhile knows its rows are stale.
   */
  set(partial: Partial<AppData>): void;
  /** Sets keys on behalf of loading; not counted as a user change. */
  setLoaded(partial: Partial<AppData>): void;
  /** How many action sets have happened so far. */
  actionCount(): number;
}

/**
 * A record made by an action carries only the fields the action sets; the
 * database fills the absent sync columns with their defaults on insert.
 */
export type NewRecord<T> = Omit<T, "deletedAt" | "syncedAt" | "dirty" | "userId">;

export function asRecord<T>(record: NewRecord<T>): T {
  return record as T;
}
