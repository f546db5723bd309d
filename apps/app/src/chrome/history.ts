// The app's own Back/Forward history. The browser does not say which way a
// traversal went, so every push and replace is recorded as it happens and a
// path change without a record is read as Back or Forward.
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

let recordedKind: NavKind = "none";
let wrapped = false;

/** Wraps the browser's push and replace once per page so that each call records its kind. */
export function installHistoryRecorder(target: History | undefined = hasDom ? window.history : undefined): void {
  if (wrapped || !target) return;
  wrapped = true;
  const push = target.pushState.bind(target);
  const replace = target.replaceState.bind(target);
  target.pushState = (...args: Parameters<History["pushState"]>) => {
    recordedKind = "push";
    push(...args);
  };
  target.replaceState = (...args: Parameters<History["replaceState"]>) => {
    recordedKind = "replace";
    replace(...args);
  };
}

/** Reads and clears the kind of the last history change. */
export function takeRecordedKind(): NavKind {
  const kind = recordedKind;
  recordedKind = "none";
  return kind;
}

export type NavHistory = { canGoBack: boolean; canGoForward: boolean; goBack: () => void; goForward: () => void };

export function useNavHistory(): NavHistory {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const [state, setState] = useState<NavStack>(() => ({ stack: [pathname], position: 0 }));
  const latest = useRef(state);
  latest.current = state;

  useEffect(() => {
    installHistoryRecorder();
  }, []);

  useEffect(() => {
    const kind = takeRecordedKind();
    const next = resolveNavStep(latest.current.stack, latest.current.position, pathname, kind);
    if (next.position !== latest.current.position || next.stack.length !== latest.current.stack.length || next.stack.some((p, i) => p !== latest.current.stack[i])) {
      latest.current = next;
      setState(next);
    }
  }, [pathname]);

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
