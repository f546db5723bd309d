// List hooks the screens share: completed items that stay in a filtered list,
// and the scroll position a list returns to.
import { useCallback, useEffect, useMemo, useRef } from "react";
import { useLocation } from "react-router";

import { getScrollOffset, setScrollOffset } from "@/lib/prefs";

import { isOverlayRoute } from "@/lib/overlay-routes";

type Item = { id: string; status?: string | null };

/**
 * What a filtered list remembers between renders: the ids that were ever in
 * it, and the current record of each, kept from the changes of the whole
 * list. A completion replaces one record among a hundred thousand; finding
 * the records that left the list by reading every record again would make
 * each completion cost as much as the whole planner.
 */
export class StickyMemory<T extends Item> {
  /** Every id ever in the list, with the order it was first seen in. */
  readonly seen = new Map<string, number>();
  /** The ids seen that are not in the list now. */
  readonly left = new Set<string>();
  /** The list and the result of the last call. */
  lastList: readonly T[] | null = null;
  lastResult: T[] | null = null;
  private all: readonly T[] | null = null;
  private readonly current = new Map<string, T>();

  /** The current records of the ids seen, as of `all`. */
  records(all: readonly T[]): Map<string, T> {
    const prev = this.all;
    let patched = prev !== null && prev.length <= all.length;
    if (patched && prev !== all) {
      for (let i = 0; i < prev!.length; i++) {
        const item = all[i];
        if (prev![i] === item) continue;
        // Records only replaced in place: anything that moves them means a removal, read whole below.
        if (prev![i].id !== item.id) {
          patched = false;
          break;
        }
        if (this.seen.has(item.id)) this.current.set(item.id, item);
      }
      if (patched) for (let i = prev!.length; i < all.length; i++) if (this.seen.has(all[i].id)) this.current.set(all[i].id, all[i]);
    }
    if (!patched) {
      this.current.clear();
      for (const item of all) if (this.seen.has(item.id)) this.current.set(item.id, item);
    }
    this.all = all;
    return this.current;
  }

  /** Items newly in the list: their records are the list's own. */
  see(items: readonly T[]): void {
    for (const item of items) {
      if (!this.seen.has(item.id)) this.seen.set(item.id, this.seen.size);
      this.left.delete(item.id);
      this.current.set(item.id, item);
    }
  }

  /** Ids no longer in the list. */
  leave(ids: Iterable<string>): void {
    for (const id of ids) this.left.add(id);
  }
}

/**
 * How `next` differs from `prev`: the items of `prev` not matched in `next`
 * and the items of `next` not matched in `prev`, walking both in step, where
 * a match is the same object. Every item is matched or listed once, so the
 * ids of `next` are those of `prev` less the removed plus the added, however
 * the lists were reordered; a list changed in one place costs one walk with
 * no lookups.
 */
export function listChange<T>(prev: readonly T[], next: readonly T[]): { removed: T[]; added: T[] } {
  const removed: T[] = [];
  const added: T[] = [];
  let i = 0;
  let j = 0;
  while (i < prev.length && j < next.length) {
    if (prev[i] === next[j]) {
      i++;
      j++;
    } else if (prev[i + 1] === next[j]) removed.push(prev[i++]);
    else if (prev[i] === next[j + 1]) added.push(next[j++]);
    else {
      removed.push(prev[i++]);
      added.push(next[j++]);
    }
  }
  while (i < prev.length) removed.push(prev[i++]);
  while (j < next.length) added.push(next[j++]);
  return { removed, added };
}

/**
 * The list followed by the items that were in it once, have left it and are
 * done now, in the order first seen. `memory` is the caller's, kept across
 * renders.
 */
export function stickyCompleted<T extends Item>(list: readonly T[], all: readonly T[], memory: StickyMemory<T>): T[] {
  const records = memory.records(all);
  const prev = memory.lastList;
  // Only what changed in the list is seen: a list of thousands changed in
  // one row costs one walk, and an unchanged one nothing.
  if (prev === null) memory.see(list);
  else if (prev !== list) {
    const { removed, added } = listChange(prev, list);
    // Left first: a row that moved or was replaced is among both, and is back.
    memory.leave(removed.map((i) => i.id));
    memory.see(added);
  }
  const extra: T[] = [];
  for (const id of memory.left) {
    const item = records.get(id);
    if (item && item.status === "done") extra.push(item);
  }
  // In the order first seen.
  if (extra.length > 1) extra.sort((a, b) => memory.seen.get(a.id)! - memory.seen.get(b.id)!);
  if (prev === list && extra.length === 0 && memory.lastResult?.length === list.length) return memory.lastResult;
  let out = extra.length ? [...list, ...extra] : [...list];
  // The same rows as last time keep the same array, so what is drawn from it is not drawn again.
  if (memory.lastResult && sameItems(out, memory.lastResult)) out = memory.lastResult;
  memory.lastList = list;
  memory.lastResult = out;
  return out;
}

function sameItems<T>(a: readonly T[], b: readonly T[]): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

/** A task completed while its list is filtered to open tasks stays at the end until the screen is left. */
export function useStickyCompleted<T extends Item>(list: readonly T[], all: readonly T[]): T[] {
  const memory = useRef(new StickyMemory<T>());
  return useMemo(() => stickyCompleted(list, all, memory.current), [list, all]);
}

/** The key a list's scroll position is remembered by: a creation form shares its list's. */
export function scrollKey(path: string): string {
  return isOverlayRoute(path) ? path.replace(/\/new\/?$/, "") : path;
}

const GIVE_UP_MS = 1000;

/**
 * The pending return to a remembered offset. Sizes arrive in any order and
 * more than once; the first attempt starts a one-second allowance after
 * which a list that never grew tall enough stays where it is.
 */
export class ScrollRestore {
  private target: number | null;
  private firstTry: number | null = null;

  constructor(offset: number) {
    this.target = offset > 0 ? offset : null;
  }

  get pending(): boolean {
    return this.target !== null;
  }

  /** After a size change: the offset to scroll to now, or null. */
  sizes(viewHeight: number, contentHeight: number, now: number): number | null {
    const wanted = this.target;
    if (wanted === null || viewHeight === 0 || contentHeight === 0) return null;
    this.firstTry ??= now;
    if (contentHeight - viewHeight >= wanted - 1) {
      this.target = null;
      return wanted;
    }
    if (now - this.firstTry > GIVE_UP_MS) this.target = null;
    return null;
  }

  /** A scroll event; says whether its offset is the user's to remember. */
  scrolled(y: number): boolean {
    if (this.target === null) return true;
    // The view reports 0 while it waits for content; that is not the user.
    if (y <= 0) return false;
    this.target = null;
    return true;
  }

  /** The user took hold of the list. */
  drag(): void {
    this.target = null;
  }
}

/**
 * Props for a scrolling element that remembers its offset per path and
 * returns to it once the content is tall enough, giving up after a second.
 */
export function useScrollMemory(ref?: React.RefObject<HTMLElement | null>) {
  const { pathname } = useLocation();
  const key = scrollKey(pathname);
  const own = useRef<HTMLElement | null>(null);
  const element = ref ?? own;
  const restore = useRef(new ScrollRestore(0));
  const lastEvent = useRef(0);

  useEffect(() => {
    restore.current = new ScrollRestore(getScrollOffset(key));
  }, [key]);

  const tryRestore = useCallback(() => {
    const el = element.current;
    if (!el || !restore.current.pending) return;
    const y = restore.current.sizes(el.clientHeight, el.scrollHeight, Date.now());
    if (y !== null) el.scrollTop = y;
  }, [element]);

  useEffect(() => {
    const el = element.current;
    if (!el || typeof ResizeObserver === "undefined") return;
    const resize = new ResizeObserver(tryRestore);
    const watch = () => {
      resize.observe(el);
      for (const child of Array.from(el.children)) resize.observe(child);
    };
    watch();
    // Rows that arrive later change the content height without resizing the view.
    const mutations = typeof MutationObserver === "undefined" ? null : new MutationObserver(() => (watch(), tryRestore()));
    mutations?.observe(el, { childList: true });
    tryRestore();
    const timer = setTimeout(tryRestore, GIVE_UP_MS + 10);
    return () => {
      resize.disconnect();
      mutations?.disconnect();
      clearTimeout(timer);
    };
  }, [element, tryRestore, key]);

  const onScroll = useCallback(
    (event: React.UIEvent<HTMLElement>) => {
      const now = Date.now();
      if (now - lastEvent.current < 32) return;
      lastEvent.current = now;
      const y = event.currentTarget.scrollTop;
      if (restore.current.scrolled(y)) setScrollOffset(key, y);
    },
    [key],
  );
  const onPointerDown = useCallback(() => restore.current.drag(), []);

  return { ref: element as React.RefObject<HTMLElement | null>, onScroll, onPointerDown, onWheel: onPointerDown };
}
