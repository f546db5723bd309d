// Who handles a shortcut: mounted components register maps of handlers; the
// one registered last that defines an id runs it.
import { useEffect, useRef } from "react";

export type Handlers = Readonly<Record<string, (() => void) | undefined>>;

const registrations: { current: Handlers }[] = [];

export function useShortcutHandlers(map: Handlers): void {
  const entry = useRef<{ current: Handlers }>({ current: map });
  // Refreshed after every render so handlers see current values.
  useEffect(() => {
    entry.current.current = map;
  });
  useEffect(() => {
    const e = entry.current;
    registrations.push(e);
    return () => {
      const i = registrations.indexOf(e);
      if (i >= 0) registrations.splice(i, 1);
    };
  }, []);
}

export function hasShortcutHandler(id: string): boolean {
  return registrations.some((r) => typeof r.current[id] === "function");
}

// A menu accelerator and the key event of the same press must not both act.
const ECHO_MS = 150;
let last: { id: string; source: "key" | "menu"; at: number } | null = null;

export function runShortcut(id: string, source: "key" | "menu" = "key", now: number = Date.now()): boolean {
  if (last && last.id === id && last.source !== source && now - last.at < ECHO_MS) return false;
  last = { id, source, at: now };
  for (let i = registrations.length - 1; i >= 0; i--) {
    const fn = registrations[i].current[id];
    if (typeof fn === "function") {
      fn();
      return true;
    }
  }
  return false;
}
