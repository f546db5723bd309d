// The app's own Back/Forward history. The browser does not say which way a
// traversal went, so every push, replace and traversal is recorded with its
// path as it happens, and each user of the hook replays them in order.
import { useCallback, useEffect, useRef, useState } from "react";
import { useLocation, useNavigate } from "react-router";

import { hasDom } from "@/lib/platform";

export type NavKind = "push" | "replace" | "none";

export type NavStack = { stack: string[]; position: number };

export function resolveNavStep(stack: readonly string[], position: number, path: string, kind: NavKind): NavStack {
  if (stack[position] === path) return { stack: [...stack], position };
  if (kind === "replace") {
    const next = [...stack];
    next[position] = path;
    return { stack: next, position };
  }
  if (kind !== "push") {
    if (position > 0 && stack[position - 1] === path) return { stack: [...stack], position: position - 1 };
    if (stack[position + 1] === path) return { stack: [...stack], position: position + 1 };
  }
  const next = [...stack.slice(0, position + 1), path];
  return { stack: next, position: next.length - 1 };
}

/** One change of the page's history: its kind and the path it led to. */
export type NavEvent = { seq: number; kind: NavKind; path: string };

// Every change is kept, not just the latest: the create flow pushes the list
// and the form in one tick, and a hook that saw only the form would count one
// entry where the browser has two, after which Back and Forward go astray.
const events: NavEvent[] = [];
const KEEP = 64;
let seq = 0;
let wrapped = false;

function record(kind: NavKind, path: string): void {
  events.push({ seq: ++seq, kind, path });
  if (events.length > KEEP) events.splice(0, events.length - KEEP);
}

function pathOf(url: string | URL | null | undefined): string {
  if (url === null || url === undefined) return window.location.pathname;
  return new URL(String(url), window.location.href).pathname;
}

/** Wraps the browser's push and replace once per page so that each call is recorded with its path; traversals are recorded from popstate. */
export function installHistoryRecorder(target: History | undefined = hasDom ? window.history : undefined): void {
  if (wrapped || !target) return;
  wrapped = true;
  const push = target.pushState.bind(target);
  const replace = target.replaceState.bind(target);
  target.pushState = (...args: Parameters<History["pushState"]>) => {
    push(...args);
    record("push", pathOf(args[2]));
  };
  target.replaceState = (...args: Parameters<History["replaceState"]>) => {
    replace(...args);
    record("replace", pathOf(args[2]));
  };
  window.addEventListener("popstate", () => record("none", window.location.pathname));
}

/** The number of the latest recorded change (0 before any). */
export function lastNavSeq(): number {
  return seq;
}

/** The recorded changes after `since`, oldest first. */
export function navEventsSince(since: number): NavEvent[] {
  return events.filter((e) => e.seq > since);
}

/**
 * Applies the changes recorded since the hook last looked; without a record
 * (no DOM, or changes older than the kept window) the new path is read as a
 * traversal, as before.
 */
export function applyNavEvents(state: NavStack, recorded: readonly NavEvent[], pathname: string): NavStack {
  let next = state;
  for (const e of recorded) next = resolveNavStep(next.stack, next.position, e.path, e.kind);
  if (next.stack[next.position] !== pathname) next = resolveNavStep(next.stack, next.position, pathname, "none");
  return next;
}

export type NavHistory = { canGoBack: boolean; canGoForward: boolean; goBack: () => void; goForward: () => void };

export function useNavHistory(): NavHistory {
  const location = useLocation();
  const { pathname } = location;
  const navigate = useNavigate();
  const [state, setState] = useState<NavStack>(() => ({ stack: [pathname], position: 0 }));
  const latest = useRef(state);
  latest.current = state;
  const cursor = useRef(lastNavSeq());

  useEffect(() => {
    installHistoryRecorder();
  }, []);

  useEffect(() => {
    const recorded = navEventsSince(cursor.current);
    cursor.current = lastNavSeq();
    const next = applyNavEvents(latest.current, recorded, pathname);
    if (next.position !== latest.current.position || next.stack.length !== latest.current.stack.length || next.stack.some((p, i) => p !== latest.current.stack[i])) {
      latest.current = next;
      setState(next);
    }
  }, [pathname, location.key]);

  const goBack = useCallback(() => {
    const { stack, position } = latest.current;
    if (position <= 0) return;
    if (hasDom) window.history.back();
    else void navigate(stack[position - 1], { replace: true });
  }, [navigate]);

  const goForward = useCallback(() => {
    const { stack, position } = latest.current;
    if (position >= stack.length - 1) return;
    if (hasDom) window.history.forward();
    else void navigate(stack[position + 1], { replace: true });
  }, [navigate]);

  return {
    canGoBack: state.position > 0,
    canGoForward: state.position < state.stack.length - 1,
    goBack,
    goForward,
  };
}
