import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { DEFAULT_NOTIFICATION_PREFS } from "@/lib/prefs";
import type { Task } from "@/types/records";

import { recordFixtures } from "../../tests/support/record-fixtures";
import type { Reminder } from "./planner";
import { createReconciler, createTimerArm, type NotificationAdapter, type ReconcileDeps } from "./reconciler";

const T0 = Date.parse("2026-03-02T08:55:00.000Z");
beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(T0);
});
afterEach(() => vi.useRealTimers());

const reminder = (at: number, id = `r${at}`): Reminder => ({ id, kind: "taskStart", at: new Date(at).toISOString(), title: id, body: "", url: "/today" });

describe("the timers", () => {
  it.each([
    ["wakes at 09:03: shown three minutes late", 8, ["r"]],
    ["wakes at 09:06: dropped", 11, []],
  ])("a machine asleep from 08:55 that %s", (_name, sleptMinutes, shown) => {
    const fired: string[] = [];
    const arm = createTimerArm();
    arm.arm([reminder(T0 + 5 * 60_000, "r")], (r) => fired.push(r.id));
    // Sleep: the clock jumps, the timers did not run meanwhile.
    vi.setSystemTime(T0 + sleptMinutes * 60_000);
    // Within a minute of waking the watchdog sees the jump and re-arms.
    vi.advanceTimersByTime(60_000);
    vi.advanceTimersByTime(1);
    expect(fired).toEqual(shown);
    arm.stop();
  });

  it("a re-plan just after a reminder's moment keeps it and shows it at once; an empty plan stops the watchdog", () => {
    const fired: string[] = [];
    const arm = createTimerArm();
    const due = reminder(T0 + 60_000, "due");
    arm.arm([due], (r) => fired.push(r.id));
    vi.setSystemTime(T0 + 60_200);
    arm.arm([], (r) => fired.push(r.id));
    expect(arm.armed().map((r) => r.id)).toEqual(["due"]);
    vi.advanceTimersByTime(0);
    expect(fired).toEqual(["due"]);
    expect(vi.getTimerCount()).toBe(1); // the watchdog, until an arming leaves nothing
    arm.arm([], () => {});
    expect(vi.getTimerCount()).toBe(0);
  });
});

function harness(plan: () => Reminder[]) {
  let storeListener = () => {};
  let prefsListener = () => {};
  let applied = 0;
  let release: (() => void) | null = null;
  const adapter: NotificationAdapter = {
    supported: true,
    permission: async () => "granted",
    requestPermission: async () => true,
    replaceAll: vi.fn(async () => {
      applied++;
      if (release === null) return;
      await new Promise<void>((r) => (release = r));
    }),
    listenForTaps: async () => () => {},
  };
  let tasks = plan();
  const deps: ReconcileDeps = {
    adapter,
    input: () => ({ tasks: [], blocks: [], habits: [], goals: [], stages: [], plans: [], dayStartHour: 4, locale: "en", paused: false }),
    subscribeStore: (f) => ((storeListener = f), () => {}),
    prefs: () => ({ ...DEFAULT_NOTIFICATION_PREFS, enabled: true, dailyPlan: { enabled: true, time: tasks.length ? "08:00" : "09:00" } }),
    subscribePrefs: (f) => ((prefsListener = f), () => {}),
    timeFormat: () => "24h",
    subscribeTimeFormat: () => () => {},
    foreground: () => true,
    subscribeForeground: () => () => {},
    lastOpenedAt: { read: () => null, write: () => {} },
    now: () => Date.now(),
  };
  const r = createReconciler(deps);
  return {
    r,
    adapter,
    applied: () => applied,
    changeStore: () => storeListener(),
    changePrefs: (next: Reminder[]) => {
      tasks = next;
      prefsListener();
    },
    hold: () => (release = () => {}),
    release: () => {
      const go = release;
      release = null;
      go?.();
    },
  };
}

describe("the reconciler", () => {
  it("debounces store changes: changes at t and t + 1 s make one pass at t + 2.5 s", async () => {
    const h = harness(() => []);
    const stop = h.r.start();
    await vi.advanceTimersByTimeAsync(0);
    expect(h.applied()).toBe(1);
    h.changePrefs([reminder(1)]); // a new plan is applied at once
    await vi.advanceTimersByTimeAsync(0);
    expect(h.applied()).toBe(2);
    const replan = vi.spyOn(h.r, "reconcileNow");
    h.changeStore();
    await vi.advanceTimersByTimeAsync(1_000);
    h.changeStore();
    await vi.advanceTimersByTimeAsync(1_499);
    expect(h.adapter.replaceAll).toHaveBeenCalledTimes(2);
    await vi.advanceTimersByTimeAsync(1);
    // The plan did not change, so nothing is re-armed.
    expect(h.applied()).toBe(2);
    replan.mockRestore();
    stop();
  });

  it("runs one pass at a time and exactly one more for requests made meanwhile; the hourly pass leaves an unchanged plan alone", async () => {
    const h = harness(() => []);
    h.hold();
    const stop = h.r.start();
    await vi.advanceTimersByTimeAsync(0);
    h.changePrefs([reminder(1)]);
    h.changePrefs([]);
    h.changePrefs([reminder(2)]);
    expect(h.adapter.replaceAll).toHaveBeenCalledTimes(1);
    h.release();
    await h.r.settled();
    expect(h.adapter.replaceAll).toHaveBeenCalledTimes(2);
    await vi.advanceTimersByTimeAsync(3_600_000);
    await h.r.settled();
    expect(h.adapter.replaceAll).toHaveBeenCalledTimes(2);
    stop();
  });
});

describe("the moment of showing", () => {
  const at = T0 + 5 * 60_000;
  const open = (): Task => ({
    ...recordFixtures("t1").tasks,
    id: "t1",
    title: "Call the bank",
    kind: "single",
    status: "open",
    parentTaskId: null,
    stageId: null,
    goalId: null,
    deadline: null,
    scheduledStart: new Date(at).toISOString(),
    completedAt: null,
    checkIns: [],
    windowStart: null,
    windowEnd: null,
    deletedAt: null,
  });

  // The re-plan waits for the store to settle; a change inside that wait must still stop the reminder.
  it.each([
    ["left open", (t: Task[]) => t, ["Call the bank"]],
    ["completed a second before", (t: Task[]) => t.map((x) => ({ ...x, status: "done" as const })), []],
    ["deleted a second before", () => [], []],
  ])("a task %s its start", async (_name, change, shown) => {
    let tasks: Task[] = [open()];
    let storeListener = () => {};
    const arm = createTimerArm();
    const fired: string[] = [];
    const adapter: NotificationAdapter = {
      supported: true,
      permission: async () => "granted",
      requestPermission: async () => true,
      replaceAll: async (plan, stillDue) => arm.arm(plan, (r) => (!stillDue || stillDue(r)) && fired.push(r.title)),
      listenForTaps: async () => () => {},
    };
    const r = createReconciler({
      adapter,
      input: () => ({ tasks, blocks: [], habits: [], goals: [], stages: [], plans: [], dayStartHour: 4, locale: "en", paused: false }),
      subscribeStore: (f) => ((storeListener = f), () => {}),
      prefs: () => ({ ...DEFAULT_NOTIFICATION_PREFS, enabled: true, task: { before: false, beforeMinutes: 10, atStart: true } }),
      subscribePrefs: () => () => {},
      timeFormat: () => "24h",
      subscribeTimeFormat: () => () => {},
      foreground: () => true,
      subscribeForeground: () => () => {},
      lastOpenedAt: { read: () => null, write: () => {} },
      now: () => Date.now(),
    });
    const stop = r.start();
    await vi.advanceTimersByTimeAsync(at - T0 - 1_000);
    tasks = change(tasks);
    storeListener();
    await vi.advanceTimersByTimeAsync(1_100);
    expect(fired).toEqual(shown);
    stop();
    arm.stop();
  });
});
