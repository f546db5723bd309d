/**
 * The shell's desktop notifications. Linux asks no per-program permission:
 * notifications are "granted" whenever a notification service runs on the
 * session bus. A click on a shown notification arrives as an action event
 * carrying the notification as it was shown, `extra` included.
 */
import { invoke, listen, type UnlistenFn } from "@/platform/shell";

export type NotificationOptions = {
  title: string;
  body?: string;
  /** Handed back unchanged with a click, e.g. {url: "/tasks/…"}. */
  extra?: Record<string, unknown>;
};

export type NotificationPermission = "granted" | "denied";

export type ShownNotification = {
  id: number;
  title: string;
  body: string;
  extra: Record<string, unknown>;
};

export type NotificationAction = { actionId: string; notification: ShownNotification };

/** The event the shell emits for a click on one of our notifications. */
export const NOTIFICATION_ACTION_EVENT = "notification://action-performed";

export function isPermissionGranted(): Promise<boolean> {
  return invoke<boolean>("plugin:notification|is_permission_granted");
}

export function requestPermission(): Promise<NotificationPermission> {
  return invoke<NotificationPermission>("plugin:notification|request_permission");
}

export function sendNotification(options: NotificationOptions): Promise<void> {
  return invoke<null>("plugin:notification|notify", { options }).then(() => undefined);
}

export function onAction(handler: (action: NotificationAction) => void): Promise<UnlistenFn> {
  return listen<NotificationAction>(NOTIFICATION_ACTION_EVENT, (event) => handler(event.payload));
}
