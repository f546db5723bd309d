/**
 * The shell's window commands the page may use, and the drag regions of the
 * title bar: pressing on an element marked with `DRAG_REGION_ATTR` moves the
 * window, a double-click there maximises or restores it.
 */
import { invoke } from "@/platform/shell";

export type PhysicalSize = { width: number; height: number };
export type PhysicalPosition = { x: number; y: number };

export const setFocus = () => invoke<null>("plugin:window|set_focus").then(() => undefined);
export const startDragging = () => invoke<null>("plugin:window|start_dragging").then(() => undefined);
export const toggleMaximize = () => invoke<null>("plugin:window|internal_toggle_maximize").then(() => undefined);
export const isMaximized = () => invoke<boolean>("plugin:window|is_maximized");
export const isFocused = () => invoke<boolean>("plugin:window|is_focused");
export const scaleFactor = () => invoke<number>("plugin:window|scale_factor");
export const innerSize = () => invoke<PhysicalSize>("plugin:window|inner_size");
export const outerPosition = () => invoke<PhysicalPosition>("plugin:window|outer_position");
export const theme = () => invoke<"light" | "dark">("plugin:window|theme");

/** Marks an element whose press moves the window. Buttons and links inside it do not. */
export const DRAG_REGION_ATTR = "data-drag-region";

const INTERACTIVE = "a, button, input, select, textarea, label, [role=button], [contenteditable=true]";

function dragRegionOf(target: EventTarget | null): Element | null {
  const element = target instanceof Element ? target : null;
  const region = element?.closest(`[${DRAG_REGION_ATTR}]`) ?? null;
  if (!region || !element) return null;
  const control = element.closest(INTERACTIVE);
  // A control between the press and the region keeps its own click.
  if (control && region.contains(control)) return null;
  return region;
}

export function installDragRegions(
  target: Window = window,
  actions: { startDragging: () => Promise<void>; toggleMaximize: () => Promise<void> } = { startDragging, toggleMaximize },
): () => void {
  const onMouseDown = (event: MouseEvent) => {
    if (event.button !== 0 || !dragRegionOf(event.target)) return;
    // Keep the press from selecting text under the title bar.
    event.preventDefault();
    const run = event.detail === 2 ? actions.toggleMaximize : actions.startDragging;
    run().catch(() => {
      // A quick click releases before the drag can start; nothing to report.
    });
  };
  target.addEventListener("mousedown", onMouseDown);
  return () => target.removeEventListener("mousedown", onMouseDown);
}
