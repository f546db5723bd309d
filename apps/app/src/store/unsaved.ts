// What the user must be told about changes the disk refused. Each refused
// change (and each change made on top of it before the refusal was known)
// is taken back in memory; this counts them until the user has seen it.
import { create } from "zustand";

import { isStorageFull } from "@/db/errors";

export interface UnsavedChanges {
  /** Changes taken back since the user last dismissed the notice. */
  undone: number;
  /** The last change sent was refused: the disk does not take writes now. */
  refusing: boolean;
  /** The last refusal said the disk or the browser's storage is full. */
  storageFull: boolean;
  dismiss(): void;
}

export const useUnsavedChanges = create<UnsavedChanges>()((set) => ({
  undone: 0,
  refusing: false,
  storageFull: false,
  dismiss: () => set({ undone: 0, storageFull: false }),
}));

/** A change was taken back; `error` is the refusal, when it was this change's own. */
export function noteUndone(error?: unknown): void {
  useUnsavedChanges.setState((s) => ({
    undone: s.undone + 1,
    refusing: true,
    storageFull: error === undefined ? s.storageFull : isStorageFull(error),
  }));
}

/** A change landed: the disk takes writes again. */
export function noteLanded(): void {
  if (useUnsavedChanges.getState().refusing) useUnsavedChanges.setState({ refusing: false });
}
