// State that belongs to the device rather than to the user's synced data:
// every local-storage key with its default, the accessors, the device
// preference store and the reminder preferences.
//
// Every read falls back to the default on a missing key, unreadable storage or
// damaged text, and every write ignores storage failures: a broken preference
// must never stop the app from starting.

import { create } from "zustand";
import type { TimeFormat } from "@/lib/day";
import { clampHm } from "@/lib/day";
import { isLocale, type Locale } from "@/lib/languages";
import { readLocal, removeLocal, writeLocal } from "@/lib/platform";
import { normalizeTabConfig, type TabConfig } from "@/lib/tab-config";
import { FONT_PRESET_KEY, readFontPreset, type FontPreset } from "@/theme/fonts";

export { readLocal, writeLocal, removeLocal };

/** Local-storage keys. Application state carries the product prefix; device preferences and layout remnants do not. */
export const StorageKey = {
  locale: "morvanith-locale",
  onboardingSeen: "morvanith-onboarding-seen",
  firstStepsDismissed: "morvanith-first-steps-dismissed",
  firstStepsCollapsed: "morvanith-first-steps-collapsed",
  notificationPrefs: "morvanith-notification-prefs",
  lastOpenedAt: "morvanith-last-opened-at",
  activeCalendar: "morvanith-active-calendar",
  /** Holds the ids of the calendars hidden in the schedule, its name notwithstanding. */
  visibleCalendars: "morvanith-visible-calendars",
  customDataDir: "morvanith-custom-data-dir",
  tour: "morvanith-tour",
  coachSeen: "morvanith-coach-seen",
  tabBar: "tab-bar",
  fontPreset: FONT_PRESET_KEY,
  timeFormat: "time-format",
  crashReports: "crash-reports",
  sidebarCollapsed: "sidebar-collapsed",
  sidebarWidth: "sidebar-width",
  progressSection: "progress-section",
  scheduleViewMode: "schedule-view-mode",
  scheduleHourHeight: "schedule-hour-height",
  installOfferDismissed: "install-offer-dismissed",
  installOfferWebInstalled: "install-offer-web-installed",
  /** "1" once the website said that the browser may delete its data. */
  storageNoticeShown: "morvanith-storage-notice-shown",
} as const;

/** Per-tab session-storage keys. */
export const SessionKey = {
  chunkReloadAt: "chunk-reload-at",
  dbRetries: "morvanith-db-retries",
  dbStartFresh: "morvanith-db-start-fresh",
} as const;

// ---- application state ----

export function getStoredLocale(): Locale {
  const stored = readLocal(StorageKey.locale);
  return isLocale(stored) ? stored : "en";
}

export function setStoredLocale(locale: Locale): void {
  writeLocal(StorageKey.locale, locale);
}

const readFlag = (key: string) => readLocal(key) === "1";
const writeFlag = (key: string, flag: boolean) => writeLocal(key, flag ? "1" : "0");

export const getOnboardingSeen = () => readFlag(StorageKey.onboardingSeen);
export const setOnboardingSeen = (flag: boolean) => writeFlag(StorageKey.onboardingSeen, flag);
export const getFirstStepsDismissed = () => readFlag(StorageKey.firstStepsDismissed);
export const setFirstStepsDismissed = (flag: boolean) => writeFlag(StorageKey.firstStepsDismissed, flag);
export const getFirstStepsCollapsed = () => readFlag(StorageKey.firstStepsCollapsed);
export const setFirstStepsCollapsed = (flag: boolean) => writeFlag(StorageKey.firstStepsCollapsed, flag);

/** Forgets the welcome, first steps and tour, when all local data is reset. */
export function clearOnboardingFlags(): void {
  for (const key of [StorageKey.onboardingSeen, StorageKey.firstStepsDismissed, StorageKey.firstStepsCollapsed, StorageKey.tour, StorageKey.coachSeen]) {
    removeLocal(key);
  }
}

export function getLastOpenedAt(): string | null {
  const stored = readLocal(StorageKey.lastOpenedAt);
  return stored !== null && !Number.isNaN(Date.parse(stored)) ? stored : null;
}

export function setLastOpenedAt(iso: string): void {
  writeLocal(StorageKey.lastOpenedAt, iso);
}

export function getActiveCalendarId(): string | null {
  return readLocal(StorageKey.activeCalendar) || null;
}

export function setActiveCalendarId(id: string | null | undefined): void {
  if (id) writeLocal(StorageKey.activeCalendar, id);
  else removeLocal(StorageKey.activeCalendar);
}

/** Ids of the calendars hidden in the schedule; null when nothing usable is stored. */
export function getHiddenCalendarIds(): string[] | null {
  const stored = readLocal(StorageKey.visibleCalendars);
  if (!stored) return null;
  const parsed = parseJson(stored);
  return Array.isArray(parsed) ? parsed.filter((id): id is string => typeof id === "string") : null;
}

export function setHiddenCalendarIds(ids: readonly string[]): void {
  writeLocal(StorageKey.visibleCalendars, JSON.stringify(ids));
}

export function getCustomDataDir(): string | null {
  return readLocal(StorageKey.customDataDir) || null;
}

function parseJson(text: string | null): unknown {
  if (text === null) return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

// ---- reminder preferences ----

export type TimedReminder = { enabled: boolean; time: string };

export type NotificationPrefs = {
  enabled: boolean;
  task: { before: boolean; beforeMinutes: number; atStart: boolean };
  deadline: TimedReminder;
  streak: TimedReminder;
  dailyPlan: TimedReminder;
  dailyReview: TimedReminder;
  finishLine: TimedReminder;
  comeback: { enabled: boolean };
};

const TIMED_KINDS = ["deadline", "streak", "dailyPlan", "dailyReview", "finishLine"] as const;

export const DEFAULT_NOTIFICATION_PREFS: Readonly<NotificationPrefs> = Object.freeze({
  enabled: false,
  task: Object.freeze({ before: true, beforeMinutes: 10, atStart: true }),
  deadline: Object.freeze({ enabled: true, time: "10:00" }),
  streak: Object.freeze({ enabled: true, time: "21:00" }),
  dailyPlan: Object.freeze({ enabled: true, time: "08:00" }),
  dailyReview: Object.freeze({ enabled: true, time: "21:30" }),
  finishLine: Object.freeze({ enabled: true, time: "18:00" }),
  comeback: Object.freeze({ enabled: true }),
});

/** The lead times offered for a reminder before a task starts. */
export const BEFORE_MINUTES: readonly number[] = Object.freeze([5, 10, 15, 30, 60]);

/** "HH:MM" with two-digit hours 00–23 and minutes 00–59. */
export function isHm(value: unknown): value is string {
  return typeof value === "string" && /^([01]\d|2[0-3]):[0-5]\d$/.test(value);
}

/** A clock time from whatever digits were typed (930 → 09:30, 2599 → 23:59). */
export function normalizeHm(typed: string, fallback: string): string {
  const digits = typed.replace(/\D/g, "");
  if (digits.length < 3 || digits.length > 4) return fallback;
  return clampHm(`${digits.slice(0, -2)}:${digits.slice(-2)}`);
}

function plainObject(value: unknown): Record<string, unknown> {
  return value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
}

function bool(value: unknown, fallback: boolean): boolean {
  return typeof value === "boolean" ? value : fallback;
}

/** Stored reminder preferences with every damaged or missing field at its default. Never fails. */
export function parseNotificationPrefs(text: string | null | undefined): NotificationPrefs {
  const d = DEFAULT_NOTIFICATION_PREFS;
  const root = plainObject(parseJson(text ?? null));
  const task = plainObject(root.task);
  const timed = (kind: (typeof TIMED_KINDS)[number]): TimedReminder => {
    const stored = plainObject(root[kind]);
    return { enabled: bool(stored.enabled, d[kind].enabled), time: isHm(stored.time) ? stored.time : d[kind].time };
  };
  return {
    enabled: bool(root.enabled, d.enabled),
    task: {
      before: bool(task.before, d.task.before),
      beforeMinutes: typeof task.beforeMinutes === "number" && BEFORE_MINUTES.includes(task.beforeMinutes) ? task.beforeMinutes : d.task.beforeMinutes,
      atStart: bool(task.atStart, d.task.atStart),
    },
    deadline: timed("deadline"),
    streak: timed("streak"),
    dailyPlan: timed("dailyPlan"),
    dailyReview: timed("dailyReview"),
    finishLine: timed("finishLine"),
    comeback: { enabled: bool(plainObject(root.comeback).enabled, d.comeback.enabled) },
  };
}

export function getNotificationPrefs(): NotificationPrefs {
  return parseNotificationPrefs(readLocal(StorageKey.notificationPrefs));
}

export function setNotificationPrefs(prefs: NotificationPrefs): void {
  writeLocal(StorageKey.notificationPrefs, JSON.stringify(prefs));
}

type NotificationPrefsState = {
  prefs: NotificationPrefs;
  /** Stores the whole record, then publishes it to subscribers. */
  setPrefs: (prefs: NotificationPrefs) => void;
};

export const useNotificationPrefs = create<NotificationPrefsState>()((set) => ({
  prefs: getNotificationPrefs(),
  setPrefs: (prefs) => {
    setNotificationPrefs(prefs);
    set({ prefs });
  },
}));

// ---- device preferences ----

export function readTabBar(): TabConfig {
  return normalizeTabConfig(parseJson(readLocal(StorageKey.tabBar)));
}

export function readTimeFormat(): TimeFormat {
  return readLocal(StorageKey.timeFormat) === "12h" ? "12h" : "24h";
}

/** On unless switched off explicitly. */
export function readCrashReports(): boolean {
  return readLocal(StorageKey.crashReports) !== "off";
}

type DevicePrefsState = {
  tabBar: TabConfig;
  font: FontPreset;
  timeFormat: TimeFormat;
  crashReports: boolean;
  setTabBar: (config: TabConfig) => void;
  setFont: (id: FontPreset) => void;
  setTimeFormat: (value: TimeFormat) => void;
  setCrashReports: (on: boolean) => void;
};

export const useDevicePrefs = create<DevicePrefsState>()((set) => ({
  tabBar: readTabBar(),
  font: readFontPreset(),
  timeFormat: readTimeFormat(),
  crashReports: readCrashReports(),
  setTabBar: (config) => {
    const tabBar = normalizeTabConfig(config);
    writeLocal(StorageKey.tabBar, JSON.stringify(tabBar));
    set({ tabBar });
  },
  setFont: (font) => {
    writeLocal(StorageKey.fontPreset, font);
    set({ font });
  },
  setTimeFormat: (timeFormat) => {
    writeLocal(StorageKey.timeFormat, timeFormat);
    set({ timeFormat });
  },
  setCrashReports: (on) => {
    writeLocal(StorageKey.crashReports, on ? "on" : "off");
    set({ crashReports: on });
  },
}));

// ---- scroll memory (per page load, never stored) ----

const scrollOffsets = new Map<string, number>();

export function getScrollOffset(path: string): number {
  return scrollOffsets.get(path) ?? 0;
}

export function setScrollOffset(path: string, y: number): void {
  scrollOffsets.set(path, y);
}
