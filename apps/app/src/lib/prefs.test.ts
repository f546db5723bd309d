import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { normalizeTabConfig } from "@/lib/tab-config";

class MemoryStorage {
  map = new Map<string, string>();
  getItem(k: string) {
    return this.map.has(k) ? this.map.get(k)! : null;
  }
  setItem(k: string, v: string) {
    this.map.set(k, String(v));
  }
  removeItem(k: string) {
    this.map.delete(k);
  }
}

let storage: MemoryStorage;

beforeEach(() => {
  storage = new MemoryStorage();
  vi.stubGlobal("localStorage", storage);
  vi.resetModules();
});
afterEach(() => vi.unstubAllGlobals());

/** The module as a fresh page load would see it, after `stored` was written. */
async function load(stored: Record<string, string> = {}) {
  for (const [k, v] of Object.entries(stored)) storage.setItem(k, v);
  return import("@/lib/prefs");
}

describe("device preferences read on load", () => {
  it.each<[Record<string, string>, object]>([
    [{}, { timeFormat: "24h", crashReports: true, font: "geist" }],
    [
      { "time-format": "12h", "crash-reports": "off", "font-preset": "rubik" },
      { timeFormat: "12h", crashReports: false, font: "rubik" },
    ],
    [
      { "time-format": "12H", "crash-reports": "false", "font-preset": "comic" },
      { timeFormat: "24h", crashReports: true, font: "geist" },
    ],
  ])("%j", async (stored, want) => {
    const { useDevicePrefs } = await load(stored);
    expect(useDevicePrefs.getState()).toMatchObject(want);
  });

  it("normalises a damaged tab bar", async () => {
    for (const text of ["{not json", "null", '"tasks"', "[1,2]"]) {
      vi.resetModules();
      storage.map.clear();
      const { useDevicePrefs } = await load({ "tab-bar": text });
      expect(useDevicePrefs.getState().tabBar).toEqual({ tabs: ["tasks", "schedule", "today", "habits", "progress"], start: "today" });
    }
    vi.resetModules();
    storage.map.clear();
    const { useDevicePrefs } = await load({ "tab-bar": JSON.stringify({ tabs: ["agent", "stats", "agent", "nope"], start: "habits" }) });
    expect(useDevicePrefs.getState().tabBar).toEqual({ tabs: ["agent", "stats", "tasks", "schedule", "today"], start: "today" });
  });

  it("writes through on every change", async () => {
    const { useDevicePrefs } = await load();
    const s = useDevicePrefs.getState();
    s.setTimeFormat("12h");
    s.setCrashReports(false);
    s.setFont("manrope");
    s.setTabBar({ tabs: ["agent", "agent"] as never, start: "agent" });
    expect(storage.map.get("time-format")).toBe("12h");
    expect(storage.map.get("crash-reports")).toBe("off");
    expect(storage.map.get("font-preset")).toBe("manrope");
    expect(JSON.parse(storage.map.get("tab-bar")!)).toEqual({ tabs: ["agent", "tasks", "schedule", "today", "habits"], start: "agent" });
    expect(useDevicePrefs.getState()).toMatchObject({ timeFormat: "12h", crashReports: false, font: "manrope" });
  });
});

describe("tab configuration", () => {
  it("fills and picks a start", () => {
    expect(normalizeTabConfig({ tabs: ["agent", "stats", "goals", "rewards", "tasks"], start: "nope" })).toEqual({
      tabs: ["agent", "stats", "goals", "rewards", "tasks"],
      start: "agent",
    });
    expect(normalizeTabConfig({})).toEqual({ tabs: ["tasks", "schedule", "today", "habits", "progress"], start: "today" });
  });
});

describe("application state keys", () => {
  it("reads the locale strictly", async () => {
    for (const [stored, want] of [
      ["pt", "en"],
      ["EN", "en"],
      ["uk", "uk"],
      ["ro", "ro"],
    ]) {
      storage.map.set("morvanith-locale", stored);
      const { getStoredLocale } = await load();
      expect(getStoredLocale()).toBe(want);
    }
  });

  it("keeps flags, calendars and the last-opened time", async () => {
    const p = await load({ "morvanith-onboarding-seen": "true", "morvanith-tour": "{}", "morvanith-coach-seen": "1" });
    expect(p.getOnboardingSeen()).toBe(false); // only "1" counts
    p.setFirstStepsDismissed(true);
    expect(p.getFirstStepsDismissed()).toBe(true);
    p.clearOnboardingFlags();
    expect([...storage.map.keys()]).toEqual([]);

    p.setActiveCalendarId("cal-1");
    expect(p.getActiveCalendarId()).toBe("cal-1");
    p.setActiveCalendarId("");
    expect(storage.map.has("morvanith-active-calendar")).toBe(false);

    expect(p.getHiddenCalendarIds()).toBeNull();
    storage.map.set("morvanith-visible-calendars", "[]");
    expect(p.getHiddenCalendarIds()).toEqual([]);
    for (const damaged of ["", "{", '{"a":1}', "7"]) {
      storage.map.set("morvanith-visible-calendars", damaged);
      expect(p.getHiddenCalendarIds(), damaged).toBeNull();
    }
    p.setHiddenCalendarIds(["a", "b"]);
    expect(p.getHiddenCalendarIds()).toEqual(["a", "b"]);

    storage.map.set("morvanith-last-opened-at", "yesterday");
    expect(p.getLastOpenedAt()).toBeNull();
    p.setLastOpenedAt("2025-03-01T10:00:00.000Z");
    expect(p.getLastOpenedAt()).toBe("2025-03-01T10:00:00.000Z");

    expect(p.getCustomDataDir()).toBeNull();
    storage.map.set("morvanith-custom-data-dir", "");
    expect(p.getCustomDataDir()).toBeNull();
  });

  it("remembers scroll offsets in memory only", async () => {
    const p = await load();
    expect(p.getScrollOffset("/tasks")).toBe(0);
    p.setScrollOffset("/tasks", 320);
    expect(p.getScrollOffset("/tasks")).toBe(320);
    expect(storage.map.size).toBe(0);
  });

  it("survives storage that throws", async () => {
    vi.stubGlobal("localStorage", {
      getItem: () => {
        throw new Error("blocked");
      },
      setItem: () => {
        throw new Error("quota");
      },
      removeItem: () => {
        throw new Error("blocked");
      },
    });
    const p = await import("@/lib/prefs");
    expect(p.getStoredLocale()).toBe("en");
    expect(p.getNotificationPrefs()).toEqual(p.DEFAULT_NOTIFICATION_PREFS);
    expect(p.useDevicePrefs.getState().crashReports).toBe(true);
    expect(() => p.useDevicePrefs.getState().setTimeFormat("12h")).not.toThrow();
    expect(() => p.clearOnboardingFlags()).not.toThrow();
  });
});

describe("reminder preferences", () => {
  it("repairs each damaged field on its own", async () => {
    const { parseNotificationPrefs, DEFAULT_NOTIFICATION_PREFS: D } = await load();
    expect(parseNotificationPrefs(null)).toEqual(D);
    expect(parseNotificationPrefs("not json")).toEqual(D);
    expect(parseNotificationPrefs("[true]")).toEqual(D);
    expect(parseNotificationPrefs("null")).toEqual(D);
    const stored = {
      enabled: true,
      task: { before: "yes", beforeMinutes: 20, atStart: false },
      deadline: { enabled: false, time: "9:00" },
      streak: [1, 2],
      dailyPlan: { enabled: true, time: "07:45" },
      dailyReview: { time: "24:00" },
      finishLine: null,
      comeback: { enabled: 0 },
      extra: "dropped",
    };
    expect(parseNotificationPrefs(JSON.stringify(stored))).toEqual({
      enabled: true,
      task: { before: true, beforeMinutes: 10, atStart: false },
      deadline: { enabled: false, time: "10:00" },
      streak: { enabled: true, time: "21:00" },
      dailyPlan: { enabled: true, time: "07:45" },
      dailyReview: { enabled: true, time: "21:30" },
      finishLine: { enabled: true, time: "18:00" },
      comeback: { enabled: true },
    });
    expect(parseNotificationPrefs(JSON.stringify({ task: { beforeMinutes: 60 } })).task.beforeMinutes).toBe(60);
  });

  it("stores then publishes a new record", async () => {
    const { useNotificationPrefs, DEFAULT_NOTIFICATION_PREFS } = await load({ "morvanith-notification-prefs": '{"enabled":true}' });
    expect(useNotificationPrefs.getState().prefs.enabled).toBe(true);
    const seen: boolean[] = [];
    useNotificationPrefs.subscribe((s) => seen.push(JSON.parse(storage.map.get("morvanith-notification-prefs")!).enabled === s.prefs.enabled));
    useNotificationPrefs.getState().setPrefs({ ...DEFAULT_NOTIFICATION_PREFS, enabled: false });
    expect(seen).toEqual([true]);
    expect(useNotificationPrefs.getState().prefs.enabled).toBe(false);
  });

  it("checks and normalises clock times", async () => {
    const { isHm, normalizeHm } = await load();
    expect(["00:00", "23:59", "09:05"].every(isHm)).toBe(true);
    expect(["9:00", "24:00", "12:60", "12:5", " 12:00", 1200, null].some(isHm)).toBe(false);
    const cases: [string, string][] = [
      ["930", "09:30"],
      ["2599", "23:59"],
      ["12:5", "01:25"],
      ["7", "FB"],
      ["12345", "FB"],
      ["1230", "12:30"],
      ["a1b2c3", "01:23"],
    ];
    for (const [typed, want] of cases) expect(normalizeHm(typed, "FB"), typed).toBe(want);
  });
});
