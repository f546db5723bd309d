// Reminders in a browser tab: the browser's own notifications, shown through
// the service worker when one is active (its click handler focuses the tab
// and sends the route back) and as a page notification otherwise. Like the
// desktop program's, they arrive only while a tab is open: the timers are the
// page's.
import type { Fire, NotificationAdapter } from "./adapter";
import type { Reminder } from "./planner";

export const REMINDER_ICON = "/icons/icon-192.png";

type Arm = (plan: readonly Reminder[], fire: Fire) => void;

function browserPermission(): "granted" | "denied" | "undetermined" {
  const value = Notification.permission;
  return value === "default" ? "undetermined" : value;
}

export function createWebNotificationAdapter(
  arm: Arm,
  env: { supported: boolean } = { supported: typeof window !== "undefined" && "Notification" in window },
): NotificationAdapter {
  let onTap: ((url: string) => void) | null = null;

  async function show(reminder: Reminder): Promise<void> {
    if (browserPermission() !== "granted") return;
    const options: NotificationOptions = { body: reminder.body, tag: reminder.id, icon: REMINDER_ICON, data: { url: reminder.url } };
    try {
      const registration = "serviceWorker" in navigator ? await navigator.serviceWorker.getRegistration() : undefined;
      if (registration?.active) {
        await registration.showNotification(reminder.title, options);
        return;
      }
      const shown = new Notification(reminder.title, options);
      shown.onclick = () => {
        window.focus();
        shown.close();
        onTap?.(reminder.url);
      };
    } catch (error) {
      console.error("[notifications] show failed", error);
    }
  }

  return {
    supported: env.supported,
    permission: async () => browserPermission(),
    requestPermission: async () => browserPermission() === "granted" || (await Notification.requestPermission()) === "granted",
    replaceAll: async (plan, stillDue) => arm(plan, (reminder) => void ((!stillDue || stillDue(reminder)) && show(reminder))),
    listenForTaps: async (tap) => {
      onTap = tap;
      // The worker routes a click on its notification to an open tab by message.
      const onMessage = (event: MessageEvent) => {
        const data = event.data as { type?: unknown; url?: unknown } | null;
        if (data?.type === "notification-click" && typeof data.url === "string" && data.url.startsWith("/")) onTap?.(data.url);
      };
      const worker = "serviceWorker" in navigator ? navigator.serviceWorker : null;
      worker?.addEventListener("message", onMessage);
      return () => {
        onTap = null;
        worker?.removeEventListener("message", onMessage);
      };
    },
  };
}
