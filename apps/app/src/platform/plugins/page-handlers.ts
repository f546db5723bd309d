/**
 * The page-wide handlers the desktop shell relies on: link clicks that would
 * open a new browsing context go to the system's program (opener), and the
 * title bar's marked drag regions move the window. The boot installs them
 * once; outside the desktop shell this does nothing.
 */
import { isDesktopShell } from "@/platform/shell";
import { installLinkClickHandler } from "./opener";
import { installDragRegions } from "./window";

export function installDesktopPageHandlers(target: Window = window): () => void {
  if (!isDesktopShell()) return () => {};
  const removers = [installLinkClickHandler(target), installDragRegions(target)];
  return () => removers.forEach((remove) => remove());
}
