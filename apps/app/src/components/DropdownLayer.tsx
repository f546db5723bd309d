// A drop-down hung under its anchor. In a page the caller positions the child
// and the layer only takes part in the Escape order and marks itself so that
// single-key shortcuts stay off while it is open.
import type { ReactElement, RefObject } from "react";

import { useLayer } from "./layers";

export type DropdownLayerProps = {
  anchor?: RefObject<Element | null>;
  onClose: () => void;
  children: ReactElement;
};

export function DropdownLayer({ onClose, children }: DropdownLayerProps) {
  useLayer("dropdown", true, onClose);
  return (
    <>
      {children}
      <span data-shortcuts-block="" hidden />
    </>
  );
}

/**
 * How far to shift a drop-down that starts at `start` with size `size` so it
 * stays within [lo, hi]. Used where there is no page to position it in.
 */
export function dropdownShift(start: number, size: number, lo: number, hi: number): number {
  if (start + size > hi) return Math.max(lo - start, hi - start - size);
  if (start < lo) return lo - start;
  return 0;
}

/** Closes an overlay on the system back action; the web build has none. */
export function useBackToClose(_open: boolean, _onClose: () => void): void {}
