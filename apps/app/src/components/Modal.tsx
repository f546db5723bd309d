// The modal layer every dialog, sheet and overlay route is drawn in: a portal
// outside the page's zoomed root, marked modal, registered with the layer
// stack so Escape closes only the topmost one.
import { useEffect, useState, type ReactNode } from "react";
import { createPortal } from "react-dom";

import { useLayer } from "./layers";

export const MODAL_ATTR = "data-modal-layer";

export function ModalLayer({ onClose, children, zIndex = 1000 }: { onClose: () => void; children: ReactNode; zIndex?: number }) {
  useLayer("modal", true, onClose);
  const [host] = useState(() => (typeof document === "undefined" ? null : document.createElement("div")));
  useEffect(() => {
    if (!host) return;
    host.setAttribute(MODAL_ATTR, "");
    host.setAttribute("aria-modal", "true");
    host.setAttribute("role", "dialog");
    host.style.cssText = `position:fixed;inset:0;z-index:${zIndex};`;
    document.body.appendChild(host);
    return () => host.remove();
  }, [host, zIndex]);
  if (!host) return null;
  return createPortal(children, host);
}
