// What the rest of the app uses of reminders: the page's reconciler and tap
// routing, and the planner's rules the settings explain.
export { listenForTaps, notificationAdapter, startNotificationReconcile } from "./reconciler";
export { COMEBACK_AFTER_DAYS, FINISH_LINE_AFTER_DAYS, FINISH_LINE_PERCENT, MAX_NOTIFICATIONS, WINDOW_DAYS, planKey, planNotifications, type Reminder } from "./planner";
