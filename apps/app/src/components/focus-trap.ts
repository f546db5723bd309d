// Keyboard focus for modal layers: focus moves into a layer when it opens,
// Tab and Shift+Tab cycle inside it while it is the topmost layer, and focus
// goes back to where it was when the layer closes.
const FOCUSABLE = [
  "a[href]",
  "button:not([disabled])",
  "input:not([disabled]):not([type=hidden])",
  "select:not([disabled])",
  "textarea:not([disabled])",
  "[contenteditable=true]",
  '[tabindex]:not([tabindex="-1"])',
].join(",");

export function focusablesIn(root: HTMLElement): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(FOCUSABLE)].filter((el) => !el.closest("[inert],[hidden]") && el.getAttribute("aria-hidden") !== "true");
}

/**
 * Where focus lands when a layer opens: a field asking for it, else the layer
 * itself. React's `autoFocus` writes no attribute and focuses while the layer's
 * host is not yet in the document, so a layer's first field carries
 * `data-autofocus` as well.
 */
export function focusInto(root: HTMLElement): void {
  if (root.contains(document.activeElement) && document.activeElement !== root) return;
  const wanted = root.querySelector<HTMLElement>("[autofocus],[data-autofocus]");
  (wanted ?? root).focus({ preventScroll: true });
}

/** Handles a Tab press for a layer that is topmost: keeps focus inside `root`. */
export function trapTab(event: KeyboardEvent, root: HTMLElement): void {
  if (event.key !== "Tab" || event.defaultPrevented) return;
  const items = focusablesIn(root);
  const active = document.activeElement as HTMLElement | null;
  if (items.length === 0) {
    event.preventDefault();
    root.focus({ preventScroll: true });
    return;
  }
  const first = items[0];
  const last = items[items.length - 1];
  const inside = !!active && root.contains(active) && active !== root;
  if (event.shiftKey ? !inside || active === first : !inside || active === last) {
    event.preventDefault();
    (event.shiftKey ? last : first).focus({ preventScroll: true });
  }
}
