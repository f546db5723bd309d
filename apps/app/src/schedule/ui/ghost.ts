// The drag ghost lives outside React state so that a drag redraws only the
// ghost views, never the grid.
import { useSyncExternalStore } from "react";

import { isoAtGridMinute } from "@/schedule/grid";

export type DragGhost = { dayKey: string; startIso: string; endIso: string; title: string; color: string };

export type GhostStore = {
  get: () => DragGhost | null;
  set: (ghost: DragGhost | null) => void;
  subscribe: (listener: () => void) => () => void;
};

export function createGhostStore(): GhostStore {
  let ghost: DragGhost | null = null;
  const listeners = new Set<() => void>();
  return {
    get: () => ghost,
    set: (next) => {
      ghost = next;
      for (const l of [...listeners]) l();
    },
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

export function makeGhost(dayKey: string, minute: number, duration: number, dayStartHour: number, title: string, color: string): DragGhost {
  const startIso = isoAtGridMinute(dayKey, minute, dayStartHour);
  return { dayKey, startIso, endIso: new Date(Date.parse(startIso) + duration * 60_000).toISOString(), title, color };
}

/** The ghost when it belongs to this column, else null. */
export function useColumnGhost(store: GhostStore, dayKey: string): DragGhost | null {
  return useSyncExternalStore(
    store.subscribe,
    () => {
      const g = store.get();
      return g && g.dayKey === dayKey ? g : null;
    },
    () => null,
  );
}
