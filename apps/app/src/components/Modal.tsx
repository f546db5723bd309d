// The modal layer every dialog, sheet and overlay route is drawn in: a portal
// outside the page's zoomed root, marked modal, registered with the layer
// stack so Escape closes only the topmost one.
import { useEffect, useState, type ReactNode } from "react";
import { createPortal } from "react-dom";

import { focusInto, trapTab } from "./focus-trap";
import { useLayer } from "./layers";

export const MODAL_ATTR = "data-modal-layer";

export function ModalLayer({ onClose, children, zIndex = 1000 }: { onClose: () => void; children: ReactNode; zIndex?: number }) {
  const isTop = useLayer("modal", true, onClose);
  const [host] = useState(() => (typeof document === "undefined" ? null : document.createElement("div")));
  useEffect(() => {
    if (!host) return;
    host.setAttribute(MODAL_ATTR, "");
    host.setAttribute("aria-modal", "true");
    host.setAttribute("role", "dialog");
    host.tabIndex = -1;
    host.style.cssText = `position:fixed;inset:0;z-index:${zIndex};outline:none;`;
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    document.body.appendChild(host);
    nameByHeading(host);
    focusInto(host);
    // Tab would otherwise walk the page behind the scrim.
    const onKey = (event: KeyboardEvent) => {
      if (isTop()) trapTab(event, host);
    };
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("keydown", onKey);
      const hadFocus = host.contains(document.activeElement);
      host.remove();
      if ((hadFocus || document.activeElement === document.body || !document.activeElement) && before?.isConnected) before.focus({ preventScroll: true });
    };
    // `isTop` reads the layer stack when called; it need not restart the effect.
  }, [host, zIndex]); // eslint-disable-line react-hooks/exhaustive-deps
  if (!host) return null;
  return createPortal(children, host);
}

/**
 * A dialog needs a name. The layer takes the one its content's own dialog
 * carries, else that of its first heading (an overlay route's screen title).
 */
function nameByHeading(host: HTMLElement): void {
  const inner = host.querySelector<HTMLElement>('[role="dialog"][aria-label], [role="dialog"][aria-labelledby]');
  if (inner) {
    const label = inner.getAttribute("aria-label");
    if (label) host.setAttribute("aria-label", label);
    else host.setAttribute("aria-labelledby", inner.getAttribute("aria-labelledby")!);
    return;
  }
  const heading = host.querySelector<HTMLElement>('h1, h2, h3, [role="heading"]');
  if (!heading) return;
  if (!heading.id) heading.id = `layer-heading-${Math.random().toString(36).slice(2, 10)}`;
  host.setAttribute("aria-labelledby", heading.id);
}
