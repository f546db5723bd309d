// Whether this device may show notifications and asking for it: the shell's
// notification service inside the desktop program, the web permission in a
// browser. The reminder planner will offer the same adapter; until then the
// settings screen asks the platform itself.
import { hasDom } from "@/lib/platform";
import { isPermissionGranted, requestPermission } from "@/platform/plugins/notification";
import { isDesktopShell } from "@/platform/shell";

export type PermissionState = "granted" | "denied" | "undetermined";

function webNotification(): typeof Notification | null {
  return hasDom && typeof window.Notification === "function" ? window.Notification : null;
}

export const notificationAdapter = {
  get supported(): boolean {
    return isDesktopShell() || webNotification() !== null;
  },
  async permission(): Promise<PermissionState> {
    if (isDesktopShell()) return (await isPermissionGranted()) ? "granted" : "undetermined";
    const web = webNotification();
    if (!web) return "undetermined";
    return web.permission === "default" ? "undetermined" : web.permission;
  },
  async requestPermission(): Promise<boolean> {
    if (isDesktopShell()) return (await isPermissionGranted()) || (await requestPermission()) === "granted";
    const web = webNotification();
    return web ? (await web.requestPermission()) === "granted" : false;
  },
};
