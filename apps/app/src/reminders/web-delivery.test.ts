// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";

import type { Reminder } from "./planner";
import { createWebNotificationAdapter } from "./web-delivery";

const reminder: Reminder = { id: "dailyPlan:2026-12-18:x", kind: "dailyPlan", at: "2026-12-18T08:00:00.000Z", title: "Plan", body: "3 tasks", url: "/today" };

type Shown = { title: string; options: NotificationOptions };

/** The browser's notifications and service worker, as far as the adapter reaches them. */
function browser(permission: NotificationPermission, worker: "active" | "none") {
  const shown: Shown[] = [];
  const pageNotes: { title: string; options: NotificationOptions; onclick: (() => void) | null; closed: boolean }[] = [];
  const workerEvents = new EventTarget();
  class FakeNotification {
    static permission = permission;
    static requestPermission = vi.fn(async () => permission);
    onclick: (() => void) | null = null;
    closed = false;
    constructor(
      public title: string,
      public options: NotificationOptions,
    ) {
      pageNotes.push(this);
    }
    close() {
      this.closed = true;
    }
  }
  vi.stubGlobal("Notification", FakeNotification);
  const registration =
    worker === "active" ? { active: {}, showNotification: async (title: string, options: NotificationOptions) => void shown.push({ title, options }) } : undefined;
  Object.defineProperty(navigator, "serviceWorker", {
    configurable: true,
    value: Object.assign(workerEvents, { getRegistration: async () => registration }),
  });
  return { shown, pageNotes, workerEvents };
}

/** An adapter whose timers fire at once. */
function adapter() {
  return createWebNotificationAdapter((plan, fire) => plan.forEach(fire), { supported: true });
}

const settle = () => new Promise((r) => setTimeout(r, 0));

afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  delete (navigator as unknown as Record<string, unknown>).serviceWorker;
});

describe("reminders in a browser tab", () => {
  it.each([
    ["granted", "granted"],
    ["denied", "denied"],
    ["default", "undetermined"],
  ] as const)("permission %s reads as %s", async (browserValue, ours) => {
    browser(browserValue, "none");
    expect(await adapter().permission()).toBe(ours);
  });

  it("shows a due reminder through the service worker, tagged with its id and carrying its route", async () => {
    const { shown, pageNotes } = browser("granted", "active");
    await adapter().replaceAll([reminder]);
    await settle();
    expect(shown).toEqual([{ title: "Plan", options: { body: "3 tasks", tag: reminder.id, icon: "/icons/icon-192.png", data: { url: "/today" } } }]);
    expect(pageNotes).toHaveLength(0);
  });

  it("without a worker, a page notification whose click closes it and opens the route", async () => {
    const { pageNotes } = browser("granted", "none");
    const focus = vi.spyOn(window, "focus").mockImplementation(() => {});
    const a = adapter();
    const taps: string[] = [];
    await a.listenForTaps((url) => taps.push(url));
    await a.replaceAll([reminder]);
    await settle();
    expect(pageNotes).toHaveLength(1);
    pageNotes[0].onclick?.();
    expect(pageNotes[0].closed).toBe(true);
    expect(taps).toEqual(["/today"]);
    expect(focus).toHaveBeenCalled();
  });

  it("shows nothing once the permission is withdrawn", async () => {
    const { shown, pageNotes } = browser("denied", "active");
    await adapter().replaceAll([reminder]);
    await settle();
    expect(shown).toEqual([]);
    expect(pageNotes).toEqual([]);
  });

  it("routes the worker's click messages that carry an in-app path, and stops after unsubscribing", async () => {
    const { workerEvents } = browser("granted", "active");
    const taps: string[] = [];
    const stop = await adapter().listenForTaps((url) => taps.push(url));
    const send = (data: unknown) => workerEvents.dispatchEvent(new MessageEvent("message", { data }));
    send({ type: "notification-click", url: "/tasks/t1" });
    send({ type: "notification-click", url: "https://elsewhere.example/" });
    send({ type: "something-else", url: "/today" });
    send(null);
    stop();
    send({ type: "notification-click", url: "/habits" });
    expect(taps).toEqual(["/tasks/t1"]);
  });
});
