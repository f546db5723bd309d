/**
 * The shell's opener: hands an address to the system's default program. The
 * shell allows only its own list of addresses and rejects any other with
 * "Not allowed to open url …".
 */
import { invoke } from "@/platform/shell";

export function openUrl(url: string): Promise<void> {
  return invoke<null>("plugin:opener|open_url", { url }).then(() => undefined);
}

const OPENABLE_SCHEMES = new Set(["http:", "https:", "mailto:", "tel:"]);

/**
 * Link clicks that would open a new browsing context inside the web view
 * (target "_blank", or Ctrl/Shift held) go to the system's program instead.
 * Listens in the bubble phase on the window, so a handler of the page that
 * already took the click wins. Returns the function that removes it.
 */
export function installLinkClickHandler(target: Window = window, open: (url: string) => Promise<void> = openUrl): () => void {
  const onClick = (event: MouseEvent) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const start = event.target as Element | null;
    const link = start?.closest?.("a[href]") as HTMLAnchorElement | null;
    if (!link) return;
    const newContext = link.target === "_blank" || event.ctrlKey || event.shiftKey;
    if (!newContext) return;
    let url: URL;
    try {
      url = new URL(link.href, target.location.href);
    } catch {
      return;
    }
    if (!OPENABLE_SCHEMES.has(url.protocol)) return;
    event.preventDefault();
    open(url.href).catch((error: unknown) => console.warn("[open-url] could not open", url.href, error));
  };
  target.addEventListener("click", onClick);
  return () => target.removeEventListener("click", onClick);
}
