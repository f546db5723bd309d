// Opening an address outside the application. Never fails to its caller:
// there is nothing a screen could do about it, so a failure is a warning.
import { openUrl } from "@/platform/plugins/opener";
import { isDesktopShell } from "@/platform/shell";

export function openExternalUrl(url: string): void {
  try {
    if (isDesktopShell()) {
      openUrl(url).catch((error: unknown) => console.warn("[open-url] could not open", url, error));
      return;
    }
    // The browser hands a mail address to the mail program only through the location.
    if (url.startsWith("mailto:")) window.location.assign(url);
    else window.open(url, "_blank", "noopener,noreferrer");
  } catch (error) {
    console.warn("[open-url] could not open", url, error);
  }
}
