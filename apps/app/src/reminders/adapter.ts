// How reminders reach the person: one adapter per host (the desktop
// program's plugin, the browser's notifications), the same to the reconciler.
import type { Reminder } from "./planner";

export type Fire = (reminder: Reminder) => void;

export interface NotificationAdapter {
  supported: boolean;
  permission(): Promise<"granted" | "undetermined" | "denied">;
  requestPermission(): Promise<boolean>;
  /**
   * Arms `plan` in place of what is armed. `stillDue`, when given, is asked
   * right before a reminder is shown: the plan may be up to the re-plan
   * delay older than the data.
   */
  replaceAll(plan: readonly Reminder[], stillDue?: (reminder: Reminder) => boolean): Promise<void>;
  listenForTaps(onTap: (url: string) => void): Promise<() => void>;
}
