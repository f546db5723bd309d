// Reminders are delivered by the running page: one timer per upcoming
// reminder, re-planned whenever the data, the preferences or the time format
// change, when the app comes to the front and once an hour. A plan equal to
// the one in force leaves the timers alone; a timer that fires late (the
// machine slept) still shows its reminder within five minutes, never later.
import { readLocal, writeLocal, StorageKey, getNotificationPrefs, useDevicePrefs, useNotificationPrefs, type NotificationPrefs } from "@/lib/prefs";

import { isDesktopShell } from "@/platform/shell";

import { planKey, planNotifications, type PlannerInput, type Reminder } from "./planner";
import type { Fire, NotificationAdapter } from "./adapter";
import { createWebNotificationAdapter } from "./web-delivery";

export type { Fire, NotificationAdapter } from "./adapter";

export const MAX_DELAY_MS = 2_147_483_647;
export const GRACE_MS = 300_000;
export const WATCHDOG_MS = 60_000;
export const JUMP_MS = 120_000;
export const DEBOUNCE_MS = 1_500;
export const HOURLY_MS = 3_600_000;

/** The armed timers of one page, with the watchdog that re-arms them after a clock jump. */
export function createTimerArm(clock: () => number = Date.now) {
  let armed: Reminder[] = [];
  let handles: ReturnType<typeof setTimeout>[] = [];
  let lastPlan: readonly Reminder[] = [];
  let lastFire: Fire = () => {};
  let lastTick = 0;
  let watchdog: ReturnType<typeof setInterval> | null = null;

  function arm(plan: readonly Reminder[], fire: Fire, now: number = clock()): void {
    for (const h of handles) clearTimeout(h);
    handles = [];
    const kept = armed.filter((r) => {
      const late = now - Date.parse(r.at);
      return late >= 0 && late <= GRACE_MS;
    });
    const taken = plan.filter((r) => {
      const ahead = Date.parse(r.at) - now;
      return ahead > 0 && ahead <= MAX_DELAY_MS;
    });
    armed = [...kept, ...taken];
    lastPlan = plan;
    lastFire = fire;
    for (const reminder of armed) {
      handles.push(
        setTimeout(
          () => {
            armed = armed.filter((r) => r !== reminder);
            if (clock() - Date.parse(reminder.at) <= GRACE_MS) fire(reminder);
          },
          Math.max(0, Date.parse(reminder.at) - now),
        ),
      );
    }
    lastTick = now;
    if (armed.length === 0) {
      if (watchdog !== null) clearInterval(watchdog);
      watchdog = null;
      return;
    }
    watchdog ??= setInterval(() => {
      const at = clock();
      if (at - lastTick > JUMP_MS) arm(lastPlan, lastFire, at);
      lastTick = at;
    }, WATCHDOG_MS);
  }

  return {
    arm,
    armed: (): readonly Reminder[] => armed,
    stop(): void {
      for (const h of handles) clearTimeout(h);
      if (watchdog !== null) clearInterval(watchdog);
      handles = [];
      armed = [];
      watchdog = null;
    },
  };
}

export type ReconcileDeps = {
  adapter: NotificationAdapter;
  /** The planner's lists, or null while the store is not loaded. */
  input: () => Omit<PlannerInput, "timeFormat" | "lastOpenedAt"> | null;
  subscribeStore: (onChange: () => void) => () => void;
  prefs: () => NotificationPrefs;
  subscribePrefs: (onChange: () => void) => () => void;
  timeFormat: () => PlannerInput["timeFormat"];
  subscribeTimeFormat: (onChange: () => void) => () => void;
  foreground: () => boolean;
  subscribeForeground: (onActive: () => void) => () => void;
  lastOpenedAt: { read: () => string | null; write: (iso: string) => void };
  now: () => number;
  /** Whether exact timers are allowed ("true" on the desktop). */
  exactAlarms?: () => boolean;
};

/** One reconciler: single flight with one rerun, the applied fingerprint, and the triggers. */
export function createReconciler(deps: ReconcileDeps) {
  let running = false;
  let rerun = false;
  let current: Promise<void> = Promise.resolve();
  let applied: string | null = null;

  /** Whether the data as it is now still plans this reminder (a task completed a second ago does not). */
  function stillDue(reminder: Reminder): boolean {
    try {
      const base = deps.input();
      if (!base) return true;
      const input: PlannerInput = { ...base, timeFormat: deps.timeFormat(), lastOpenedAt: deps.lastOpenedAt.read() };
      return planNotifications(input, deps.prefs(), Date.parse(reminder.at) - 1).some((r) => r.id === reminder.id);
    } catch (error) {
      console.error("[notifications] due check failed", error);
      return true;
    }
  }

  async function pass(): Promise<void> {
    try {
      const base = deps.input();
      if (!base) return;
      const input: PlannerInput = { ...base, timeFormat: deps.timeFormat(), lastOpenedAt: deps.lastOpenedAt.read() };
      const plan = planNotifications(input, deps.prefs(), deps.now());
      const key = `${String(deps.exactAlarms?.() ?? true)}:${planKey(plan)}`;
      if (key === applied) return;
      await deps.adapter.replaceAll(plan, stillDue);
      applied = key;
    } catch (error) {
      applied = null;
      console.error("[notifications] reconcile failed", error);
    }
  }

  function reconcileNow(): void {
    if (!deps.adapter.supported) return;
    if (running) {
      rerun = true;
      return;
    }
    running = true;
    current = (async () => {
      do {
        rerun = false;
        await pass();
      } while (rerun);
      running = false;
    })();
  }

  function start(): () => void {
    if (!deps.adapter.supported) return () => {};
    const stamp = () => deps.lastOpenedAt.write(new Date(deps.now()).toISOString());
    let debounce: ReturnType<typeof setTimeout> | null = null;
    const offStore = deps.subscribeStore(() => {
      if (debounce !== null) clearTimeout(debounce);
      debounce = setTimeout(() => {
        debounce = null;
        reconcileNow();
      }, DEBOUNCE_MS);
    });
    const offPrefs = deps.subscribePrefs(reconcileNow);
    const offFormat = deps.subscribeTimeFormat(reconcileNow);
    if (deps.foreground()) stamp();
    const offActive = deps.subscribeForeground(() => {
      stamp();
      reconcileNow();
    });
    const hourly = setInterval(() => {
      if (deps.foreground()) stamp();
      reconcileNow();
    }, HOURLY_MS);
    reconcileNow();
    return () => {
      if (debounce !== null) clearTimeout(debounce);
      clearInterval(hourly);
      offStore();
      offPrefs();
      offFormat();
      offActive();
    };
  }

  return { start, reconcileNow, stillDue, settled: () => current };
}

// ---- The page's instance

const pageArm = createTimerArm();

/** Desktop delivery through the notification plugin; a tap focuses the window and opens the route. */
const desktopNotificationAdapter: NotificationAdapter = {
  supported: true,
  async permission() {
    const { isPermissionGranted } = await import("@/platform/plugins/notification");
    return (await isPermissionGranted()) ? "granted" : "undetermined";
  },
  async requestPermission() {
    const { isPermissionGranted, requestPermission } = await import("@/platform/plugins/notification");
    if (await isPermissionGranted()) return true;
    return (await requestPermission()) === "granted";
  },
  async replaceAll(plan, stillDue) {
    const { sendNotification } = await import("@/platform/plugins/notification");
    pageArm.arm(plan, (reminder) => {
      if (stillDue && !stillDue(reminder)) return;
      void sendNotification({ title: reminder.title, body: reminder.body, extra: { url: reminder.url } }).catch(() => undefined);
    });
  },
  async listenForTaps(onTap) {
    const { onAction } = await import("@/platform/plugins/notification");
    const { setFocus } = await import("@/platform/plugins/window");
    let callback: ((url: string) => void) | null = onTap;
    const unlisten = await onAction((action) => {
      const url = (action.notification.extra as { url?: unknown } | undefined)?.url;
      if (typeof url !== "string" || !callback) return;
      void setFocus().catch(() => undefined);
      callback(url);
    });
    return () => {
      callback = null;
      unlisten();
    };
  },
};

/** The program's plugin on the desktop, the browser's notifications in a tab. */
export const notificationAdapter: NotificationAdapter = isDesktopShell() ? desktopNotificationAdapter : createWebNotificationAdapter((plan, fire) => pageArm.arm(plan, fire));

function foreground(): boolean {
  return typeof document === "undefined" || (document.visibilityState === "visible" && document.hasFocus());
}

/** Starts the page's reconciler once the store is ready; the stop function undoes every subscription. */
export function startNotificationReconcile(): () => void {
  let off: (() => void) | null = null;
  let stopped = false;
  void import("@/store").then(({ useAppStore }) => {
    if (stopped) return;
    const reconciler = createReconciler({
      adapter: notificationAdapter,
      input: () => {
        const s = useAppStore.getState();
        if (!s.ready) return null;
        return {
          tasks: s.tasks,
          blocks: s.blocks,
          habits: s.habits,
          goals: s.goals,
          stages: s.stages,
          plans: s.plans,
          dayStartHour: s.settings.dayStartHour,
          locale: s.locale,
          paused: s.settings.pauseMode,
        };
      },
      subscribeStore: (onChange) => useAppStore.subscribe(onChange),
      prefs: () => useNotificationPrefs.getState().prefs ?? getNotificationPrefs(),
      subscribePrefs: (onChange) => useNotificationPrefs.subscribe(onChange),
      timeFormat: () => useDevicePrefs.getState().timeFormat,
      subscribeTimeFormat: (onChange) => useDevicePrefs.subscribe((s, prev) => s.timeFormat !== prev.timeFormat && onChange()),
      foreground,
      subscribeForeground: (onActive) => {
        const listener = () => foreground() && onActive();
        document.addEventListener("visibilitychange", listener);
        window.addEventListener("focus", listener);
        return () => {
          document.removeEventListener("visibilitychange", listener);
          window.removeEventListener("focus", listener);
        };
      },
      lastOpenedAt: { read: () => readLocal(StorageKey.lastOpenedAt), write: (iso) => writeLocal(StorageKey.lastOpenedAt, iso) },
      now: Date.now,
    });
    off = reconciler.start();
  });
  return () => {
    stopped = true;
    off?.();
    pageArm.stop();
  };
}

/** Routes a tapped reminder with the callback the root layout gives. */
export function listenForTaps(onTap: (url: string) => void): Promise<() => void> {
  return notificationAdapter.listenForTaps(onTap);
}
