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
