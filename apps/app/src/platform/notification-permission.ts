// Whether this page can show desktop notifications, and asking for leave to:
// the shell's notification plugin in the desktop program, the browser's own
// notifications elsewhere.
import { isPermissionGranted, requestPermission } from "./plugins/notification";
import { isDesktopShell } from "./shell";

export function notificationsSupported(): boolean {
  return isDesktopShell() || (typeof window !== "undefined" && "Notification" in window);
}

/** True when notifications may be shown; asks only when leave is not already given. */
export async function requestNotificationPermission(): Promise<boolean> {
  if (isDesktopShell()) {
    if (await isPermissionGranted()) return true;
    return (await requestPermission()) === "granted";
  }
  if (typeof Notification === "undefined") return false;
  if (Notification.permission === "granted") return true;
  return (await Notification.requestPermission()) === "granted";
}
