// How reminders reach the person: one adapter per host (the desktop
// program's plugin, the browser's notifications), the same to the reconciler.
import type { Reminder } from "./planner";

export type Fire = (reminder: Reminder) => void;

export interface NotificationAdapter {
  supported: boolean;
  permission(): Promise<"granted" | "undetermined" | "denied">;
  requestPermission(): Promise<boolean>;
  replaceAll(plan: readonly Reminder[]): Promise<void>;
  listenForTaps(onTap: (url: string) => void): Promise<() => void>;
}
