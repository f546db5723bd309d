// List hooks the screens share: completed items that stay in a filtered list,
// and the scroll position a list returns to.
import { useCallback, useEffect, useMemo, useRef } from "react";
import { useLocation } from "react-router";

import { getScrollOffset, setScrollOffset } from "@/lib/prefs";

import { isOverlayRoute } from "@/lib/overlay-routes";

type Item = { id: string; status?: string | null };

/**
 * The list followed by the items that were in it once, have left it and are
 * done now, in the order first seen. `seen` is the caller's memory of ids.
 */
export function stickyCompleted<T extends Item>(list: readonly T[], all: readonly T[], seen: Set<string>): T[] {
  const firstTime = seen.size === 0;
  for (const item of list) seen.add(item.id);
  if (firstTime) return [...list];
  const inList = new Set(list.map((i) => i.id));
  const byId = new Map(all.map((i) => [i.id, i]));
  const extra: T[] = [];
  for (const id of seen) {
    if (inList.has(id)) continue;
    const item = byId.get(id);
    if (item && item.status === "done") extra.push(item);
  }
  return extra.length ? [...list, ...extra] : [...list];
}

/** A task completed while its list is filtered to open tasks stays at the end until the screen is left. */
export function useStickyCompleted<T extends Item>(list: readonly T[], all: readonly T[]): T[] {
  const seen = useRef(new Set<string>());
  return useMemo(() => stickyCompleted(list, all, seen.current), [list, all]);
}

/** The key a list's scroll position is remembered by: a creation form shares its list's. */
export function scrollKey(path: string): string {
  return isOverlayRoute(path) ? path.replace(/\/new\/?$/, "") : path;
}

const GIVE_UP_MS = 1000;

/**
 * Props for a scrolling element that remembers its offset per path and
 * returns to it once the content is tall enough, giving up after a second.
 */
export function useScrollMemory(ref?: React.RefObject<HTMLElement | null>) {
  const { pathname } = useLocation();
  const key = scrollKey(pathname);
  const own = useRef<HTMLElement | null>(null);
  const element = ref ?? own;
  const target = useRef<number | null>(null);
  const firstTry = useRef<number | null>(null);
  const lastEvent = useRef(0);

  useEffect(() => {
    const offset = getScrollOffset(key);
    target.current = offset > 0 ? offset : null;
    firstTry.current = null;
  }, [key]);

  const tryRestore = useCallback(() => {
    const el = element.current;
    const wanted = target.current;
    if (!el || wanted === null || el.clientHeight === 0 || el.scrollHeight === 0) return;
    firstTry.current ??= Date.now();
    if (el.scrollHeight - el.clientHeight >= wanted - 1) {
      el.scrollTop = wanted;
      target.current = null;
    } else if (Date.now() - firstTry.current > GIVE_UP_MS) {
      target.current = null;
    }
  }, [element]);

  useEffect(() => {
    const el = element.current;
    if (!el || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(tryRestore);
    observer.observe(el);
    for (const child of Array.from(el.children)) observer.observe(child);
    tryRestore();
    const timer = setTimeout(tryRestore, GIVE_UP_MS + 10);
    return () => {
      observer.disconnect();
      clearTimeout(timer);
    };
  }, [element, tryRestore, key]);

  const onScroll = useCallback(
    (event: React.UIEvent<HTMLElement>) => {
      const now = Date.now();
      if (now - lastEvent.current < 32) return;
      lastEvent.current = now;
      const y = event.currentTarget.scrollTop;
      if (target.current !== null) {
        if (y <= 0) return;
        target.current = null;
      }
      setScrollOffset(key, y);
    },
    [key],
  );
  const onPointerDown = useCallback(() => {
    target.current = null;
  }, []);

  return { ref: element as React.RefObject<HTMLElement | null>, onScroll, onPointerDown, onWheel: onPointerDown };
}
