// The close request of an overlay route. Escape is handled by the layer the
// route is drawn in, but only the screen knows whether closing would drop
// what the user typed, so a screen hands the layer the same function its own
// close button calls. A screen that hands nothing is simply left.
import { createContext, useContext, useLayoutEffect, useRef, type MutableRefObject, type ReactNode } from "react";

type Slot = MutableRefObject<(() => void) | null>;

const CloseRequestContext = createContext<Slot | null>(null);

export function CloseRequestProvider({ slot, children }: { slot: Slot; children: ReactNode }) {
  return <CloseRequestContext.Provider value={slot}>{children}</CloseRequestContext.Provider>;
}

/** A holder for the close request of the screen drawn inside a provider. */
export function useCloseRequestSlot(): Slot {
  return useRef<(() => void) | null>(null);
}

/** Makes `request` what Escape (or the platform's back action) does for the layer around this screen. */
export function useCloseRequest(request: () => void): void {
  const slot = useContext(CloseRequestContext);
  const latest = useRef(request);
  latest.current = request;
  useLayoutEffect(() => {
    if (!slot) return;
    const call = () => latest.current();
    slot.current = call;
    return () => {
      if (slot.current === call) slot.current = null;
    };
  }, [slot]);
}
