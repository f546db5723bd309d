// Follows the running tour step across the screens: opens the step's screen,
// notices when the step is done, pauses when the user wanders off, recovers
// when the step's control never shows up or goes away, and measures the
// control for the overlay. It keeps no tour state of its own; each watcher is
// set up anew when one of its inputs changes, which cancels its timers.
import { useEffect, useRef } from "react";
import { useLocation, useNavigate } from "react-router";

import { useShell } from "@/components/coach";
import { useBreakpoint } from "@/components/use-breakpoint";
import { useAppStore } from "@/store";

import { advanceByRoute, capture, isDone, isOnPath, normalizePath, runStep, selectSteps, snapshotOf } from "./engine";
import { useTourStore } from "./store";

/** A step's screen opens this long after the step starts, unless the user gets there first. */
export const ROUTE_DELAY_MS = 450;
/** How long a control may take to appear on its own screen before the step is given up. */
export const MISSING_DELAY_MS = 2_500;
/** How often the step's control is measured, so the ring follows it when it moves. */
export const MEASURE_MS = 400;

const snapshot = () => snapshotOf(useAppStore.getState());

export function TourDriver() {
  const run = useTourStore((s) => s.run);
  const targets = useTourStore((s) => s.targets);
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const shell = useShell();
  const { height: winH } = useBreakpoint();

  const step = run && run.status === "running" ? runStep(run) : undefined;
  const stepId = step?.id ?? null;
  const route = step && run ? step.route(run.ctx, shell) : null;
  const onRoute = route !== null && route === normalizePath(pathname);
  const targetId = step?.target ?? null;
  const entry = targetId ? targets[targetId] : undefined;
  const registered = entry !== undefined;

  const latestPath = useRef(pathname);
  latestPath.current = pathname;

  // 1. Completion: at once, then on every change of the planner data or of the registered controls.
  useEffect(() => {
    if (!stepId) return;
    const check = () => {
      const tour = useTourStore.getState();
      const current = tour.run;
      if (!current || current.status !== "running") return;
      const now = runStep(current);
      if (!now) return;
      const snap = snapshot();
      const ids = Object.keys(tour.targets);
      if (isDone(now, snap, current.baseline, current.ctx, ids)) tour.complete(now.id, snap, shell, capture(now, snap, current.baseline));
      else if (advanceByRoute(current, selectSteps(current.sections), latestPath.current, shell, ids)) tour.complete(now.id, snap, shell);
    };
    check();
    const offData = useAppStore.subscribe(check);
    const offTargets = useTourStore.subscribe((s, prev) => {
      if (s.targets !== prev.targets) check();
    });
    return () => {
      offData();
      offTargets();
    };
  }, [stepId, shell, pathname]);

  // 2. The step's own screen.
  useEffect(() => {
    if (route === null) return;
    const t = setTimeout(() => {
      if (normalizePath(latestPath.current) !== route) void navigate(route);
    }, ROUTE_DELAY_MS);
    return () => clearTimeout(t);
  }, [stepId, route, navigate]);

  // 3. Leaving the tour's way pauses it; a change of shell alone does not.
  const lastPath = useRef(pathname);
  useEffect(() => {
    if (pathname === lastPath.current) return;
    lastPath.current = pathname;
    const tour = useTourStore.getState();
    const current = tour.run;
    if (current && current.status === "running" && !isOnPath(current, selectSteps(current.sections), pathname, shell)) tour.pause();
  }, [pathname, shell]);

  // 4. A control that went away, or never came on its own screen.
  const seen = useRef<{ stepId: string | null; seen: boolean }>({ stepId, seen: false });
  useEffect(() => {
    if (seen.current.stepId !== stepId) seen.current = { stepId, seen: false };
    if (!stepId || !targetId) return;
    const missing = () => useTourStore.getState().missing(stepId, snapshot(), shell);
    if (registered) {
      seen.current.seen = true;
      return;
    }
    if (seen.current.seen) {
      seen.current.seen = false;
      missing();
      return;
    }
    if (!onRoute) return;
    const t = setTimeout(missing, MISSING_DELAY_MS);
    return () => clearTimeout(t);
  }, [stepId, targetId, onRoute, registered, shell]);

  // 5. A step with no screen on this shell (the window crossed the phone width).
  useEffect(() => {
    if (stepId && route === null) useTourStore.getState().missing(stepId, snapshot(), shell);
  }, [stepId, step, route, shell]);

  // 6. Measuring: the first rectangle decides the scrolling, then every interval publishes.
  useEffect(() => {
    const tour = useTourStore.getState();
    if (!stepId || !entry) {
      tour.setShown(null);
      return;
    }
    let live = true;
    let decided = false;
    const measure = () => {
      if (!live) return;
      const rect = entry.measure();
      if (rect && !decided) {
        decided = true;
        if (rect.y < 0 || rect.y + rect.height > winH) {
          entry.reveal("center");
          return;
        }
        entry.reveal("nearest");
      }
      useTourStore.getState().setShown(rect ? { stepId, rect, hostId: entry.hostId } : null);
    };
    measure();
    const timer = setInterval(measure, MEASURE_MS);
    return () => {
      live = false;
      clearInterval(timer);
    };
  }, [stepId, entry, winH]);

  return null;
}
