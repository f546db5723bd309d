// Host tests and guarded access to the window and local storage, so that code
// shared with the phone build (no DOM) and with tests (no storage) never throws
// on a missing global.

/** A window with listener functions exists: the desktop shell's web view or a browser. */
export const hasDom: boolean = typeof window !== "undefined" && typeof (window as Partial<Window>).addEventListener === "function";

export const IS_MAC: boolean = hasDom && typeof navigator !== "undefined" && /Mac|iPhone|iPad/.test(navigator.platform ?? "");

export const hasFinePointer: boolean = hasDom && typeof window.matchMedia === "function" && window.matchMedia("(any-pointer: fine)").matches;

export function addWindowListener<K extends keyof WindowEventMap>(type: K, handler: (event: WindowEventMap[K]) => void, options?: boolean | AddEventListenerOptions): void;
export function addWindowListener(type: string, handler: EventListener, options?: boolean | AddEventListenerOptions): void;
export function addWindowListener(type: string, handler: EventListener, options?: boolean | AddEventListenerOptions): void {
  if (hasDom) window.addEventListener(type, handler, options);
}

export function removeWindowListener<K extends keyof WindowEventMap>(type: K, handler: (event: WindowEventMap[K]) => void): void;
export function removeWindowListener(type: string, handler: EventListener): void;
export function removeWindowListener(type: string, handler: EventListener): void {
  if (hasDom) window.removeEventListener(type, handler);
}

function storage(): Storage | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage;
  } catch {
    // Reading the global itself throws where storage is blocked.
    return null;
  }
}

export function readLocal(key: string): string | null {
  try {
    return storage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Stores the text; a full or blocked storage is not the caller's problem. */
export function writeLocal(key: string, value: string): void {
  try {
    storage()?.setItem(key, value);
  } catch {
    /* quota or blocked storage */
  }
}

export function removeLocal(key: string): void {
  try {
    storage()?.removeItem(key);
  } catch {
    /* blocked storage */
  }
}

export type Overflow = { x: string; y: string };

type Scrollable = {
  scrollTop: number;
  scrollLeft: number;
  scrollHeight: number;
  scrollWidth: number;
  clientHeight: number;
  clientWidth: number;
  parentElement: Scrollable | null;
};

/**
 * True when no scrollable element from the wheel's target upwards can move in
 * the wheel's direction, so the root layout may swallow the wheel event.
 */
export function wheelHasNowhereToGo(target: Element | null, deltaX: number, deltaY: number, overflowOf: (el: Element) => Overflow): boolean {
  const vertical = Math.abs(deltaY) >= Math.abs(deltaX);
  const delta = vertical ? deltaY : deltaX;
  if (delta === 0) return false;
  for (let el = target as (Element & Scrollable) | null; el; el = el.parentElement as (Element & Scrollable) | null) {
    const overflow = vertical ? overflowOf(el).y : overflowOf(el).x;
    if (overflow !== "auto" && overflow !== "scroll") continue;
    const position = vertical ? el.scrollTop : el.scrollLeft;
    const room = vertical ? el.scrollHeight - el.clientHeight : el.scrollWidth - el.clientWidth;
    // One pixel short of the end counts as the end: fractional scroll sizes
    // leave a sub-pixel remainder that the user cannot scroll away.
    if (room > 0 && ((delta < 0 && position > 0) || (delta > 0 && position < room - 1))) return false;
  }
  return true;
}
