// How a screen makes a control pointable by the guided tour: `useCoachTarget`
// or `CoachView` under a fixed target id, inside the host of the nearest
// `CoachScope` (a modal) or the root. Shared widgets (dialogs, the page header,
// the overlay slot) register targets too, and they may not import a feature,
// so the tour's store reaches this module through `installCoachRegistry`,
// which the composition root calls before the first render. Without one
// (widget tests, a build without the tour) nothing registers and no step runs.
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useId,
  useRef,
  useState,
  type ComponentType,
  type CSSProperties,
  type HTMLAttributes,
  type ReactNode,
  type RefCallback,
} from "react";
import { createStore, useStore, type StoreApi } from "zustand";

import { hasDom } from "@/lib/platform";
import { windowRect } from "@/platform/geometry";

import { useIsMobileShell } from "./hooks";

export type Shell = "desktop" | "mobile";
export type CoachRect = { x: number; y: number; width: number; height: number };
export type RevealMode = "center" | "nearest";
export type CoachTargetEntry = { hostId: string; measure: () => CoachRect | null; reveal: (mode: RevealMode) => void };

/** What this module needs of the tour store. */
export type CoachRegistryState = {
  run: { status: "running" | "paused"; stepId: string; ctx: Partial<Record<string, string>> } | null;
  register: (id: string, target: CoachTargetEntry) => void;
  unregister: (id: string, target: CoachTargetEntry) => void;
};

const idle = createStore<CoachRegistryState>()(() => ({ run: null, register: () => {}, unregister: () => {} }));
let registry: StoreApi<CoachRegistryState> = idle;
let CoachLayer: ComponentType<{ hostId: string }> | null = null;

/** Called once by the composition root; `layer` draws a host's highlight and bubble. */
export function installCoachRegistry(store: StoreApi<CoachRegistryState> | null, layer?: ComponentType<{ hostId: string }> | null): void {
  registry = store ?? idle;
  CoachLayer = layer ?? null;
}

export const ROOT_HOST = "root";
/** The attribute a registered control carries, holding its target id. */
export const TARGET_ATTR = "data-coach-target";
const HostContext = createContext(ROOT_HOST);

/** "desktop" from the tablet width up with a DOM; the phone layout plays the mobile variants. */
export function useShell(): Shell {
  return useIsMobileShell() ? "mobile" : "desktop";
}

/** The current step's id while a run is running; null when paused or without a run. */
export function useTourStepId(): string | null {
  return useStore(registry, (s) => (s.run?.status === "running" ? s.run.stepId : null));
}

/** An id the tour captured (`taskId`, `goalId`, …), so a list marks only the tour's own record. */
export function useTourContextId(key: "taskId" | "goalId" | "habitId" | "blockId" | "rewardId"): string | null {
  return useStore(registry, (s) => s.run?.ctx[key] ?? null);
}

/** Whether any run exists, paused or not. */
export function useTourActive(): boolean {
  return useStore(registry, (s) => s.run !== null);
}

/** Window pixels on every engine: the overlay divides by the interface scale itself. */
function measureElement(el: HTMLElement | null): CoachRect | null {
  if (!el || !el.isConnected) return null;
  const r = windowRect(el);
  if (r.width === 0 || r.height === 0) return null;
  return { x: r.left, y: r.top, width: r.width, height: r.height };
}

/** Room the guided tour leaves between a control it scrolls to and the edge of the scroll container. */
export const REVEAL_MARGIN = 16;

/**
 * The one rule for scrolling a tour target into a container's view: where
 * the container must stand (`top` is the control's offset in the content,
 * `scrollY` the container's offset) so the control shows whole with the
 * margin beside it; null when it already shows whole.
 */
export function nearestScrollY(top: number, height: number, scrollY: number, viewport: number): number | null {
  if (top < scrollY) return Math.max(0, top - REVEAL_MARGIN);
  if (top + height > scrollY + viewport) return Math.max(0, top + height + REVEAL_MARGIN - viewport);
  return null;
}

function revealElement(el: HTMLElement | null, mode: RevealMode, container: HTMLElement | null | undefined): void {
  if (!el) return;
  if (hasDom && typeof el.scrollIntoView === "function") {
    el.scrollIntoView({ block: mode, inline: "nearest" });
    return;
  }
  if (!container) return;
  const top = el.offsetTop - container.offsetTop;
  if (mode === "center") container.scrollTop = Math.max(0, top - 120);
  else {
    const y = nearestScrollY(top, el.offsetHeight, container.scrollTop, container.clientHeight);
    if (y !== null) container.scrollTop = y;
  }
}

/**
 * Registers the element the returned ref is attached to as target `id` while
 * `enabled`; re-registers on a change of id, host or scroll container, and
 * unregisters when the element goes away.
 */
export function useCoachTarget<T extends HTMLElement = HTMLElement>(id: string | null | undefined, enabled = true, scrollContainer?: HTMLElement | null): RefCallback<T> {
  const hostId = useContext(HostContext);
  const elRef = useRef<T | null>(null);
  const [el, setEl] = useState<T | null>(null);
  const ref = useCallback<RefCallback<T>>((node) => {
    elRef.current = node;
    setEl(node);
  }, []);
  const register = useStore(registry, (s) => s.register);
  const unregister = useStore(registry, (s) => s.unregister);
  useEffect(() => {
    if (!id || !enabled || !el) return;
    const entry: CoachTargetEntry = {
      hostId,
      measure: () => measureElement(elRef.current),
      reveal: (mode) => revealElement(elRef.current, mode, scrollContainer),
    };
    register(id, entry);
    // Named in the document too, so a test or a style can find the control the ring frames.
    el.setAttribute(TARGET_ATTR, id);
    return () => {
      unregister(id, entry);
      if (el.getAttribute(TARGET_ATTR) === id) el.removeAttribute(TARGET_ATTR);
    };
  }, [id, enabled, el, hostId, scrollContainer, register, unregister]);
  return ref;
}

export type CoachViewProps = HTMLAttributes<HTMLDivElement> & {
  target: string | null | undefined;
  enabled?: boolean;
  scrollContainer?: HTMLElement | null;
  style?: CSSProperties;
};

export function CoachView({ target, enabled = true, scrollContainer, children, ...rest }: CoachViewProps) {
  const ref = useCoachTarget<HTMLDivElement>(target, enabled, scrollContainer);
  return (
    <div ref={ref} {...rest}>
      {children}
    </div>
  );
}

/**
 * A target registered under the host it is rendered in. A dialog's owner
 * renders the dialog's controls from outside the dialog's scope, so a hook
 * there would put them on the root layer, under the dialog's scrim.
 */
export function CoachTarget<T extends HTMLElement = HTMLElement>({
  id,
  enabled = true,
  scrollContainer,
  children,
}: {
  id: string;
  enabled?: boolean;
  scrollContainer?: HTMLElement | null;
  children: (ref: RefCallback<T>) => ReactNode;
}) {
  const ref = useCoachTarget<T>(id, enabled, scrollContainer);
  return <>{children(ref)}</>;
}

/** A host for a modal layer: controls inside are highlighted above the modal, by the layer placed after them. */
export function CoachScope({ children }: { children?: ReactNode }) {
  const hostId = `scope-${useId()}`;
  const Layer = CoachLayer;
  return (
    <HostContext.Provider value={hostId}>
      {children}
      {Layer ? <Layer hostId={hostId} /> : null}
    </HostContext.Provider>
  );
}

/** The host id the surrounding views register under. */
export function useCoachHost(): string {
  return useContext(HostContext);
}
