// The one guided-tour run, the coach targets the screens have mounted, and the
// rectangle the overlay draws. Every change of the run goes through the engine
// and is written to local storage at once, so a tour survives a restart; it
// comes back paused, since the screen it was on is gone.
import { create } from "zustand";

import type { CoachRect, CoachTargetEntry } from "@/components/coach";
import { StorageKey } from "@/lib/prefs";
import { readLocal, writeLocal } from "@/lib/platform";

import { registerTourEnd } from "../state";

import * as engine from "./engine";
import { CTX_KEYS, ENTITIES, STEPS, type Shell, type TourCtx, type TourRun, type TourSnapshot } from "./engine";

export const TOUR_KEY = StorageKey.tour;

export type Rect = CoachRect;
export type CoachTarget = CoachTargetEntry;

export type ShownTarget = { stepId: string; rect: Rect; hostId: string };

export type TourState = {
  run: TourRun | null;
  targets: Readonly<Record<string, CoachTarget>>;
  shown: ShownTarget | null;
  start: (sections: string[], snapshot: TourSnapshot, shell: Shell, section?: string) => void;
  complete: (stepId: string, snapshot: TourSnapshot, shell: Shell, captured?: TourCtx) => void;
  skipStep: (stepId: string, snapshot: TourSnapshot, shell: Shell) => void;
  skipSection: (stepId: string, snapshot: TourSnapshot, shell: Shell) => void;
  missing: (stepId: string, snapshot: TourSnapshot, shell: Shell) => void;
  pause: () => void;
  resume: () => void;
  end: () => void;
  register: (id: string, target: CoachTarget) => void;
  unregister: (id: string, target: CoachTarget) => void;
  setShown: (shown: ShownTarget | null) => void;
};

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);

function isCtx(v: unknown): v is TourCtx {
  return isRecord(v) && Object.entries(v).every(([k, id]) => (CTX_KEYS as readonly string[]).includes(k) && typeof id === "string");
}

function isSnapshot(v: unknown): v is TourSnapshot {
  if (!isRecord(v)) return false;
  return ENTITIES.every((entity) => {
    const map = v[entity];
    if (!isRecord(map)) return false;
    return Object.values(map).every(
      (e) =>
        isRecord(e) &&
        typeof e.updatedAt === "string" &&
        (entity !== "tasks" || typeof e.done === "boolean") &&
        (entity !== "habits" || (typeof e.checkIns === "number" && Number.isFinite(e.checkIns))),
    );
  });
}

/**
 * The run stored under `TOUR_KEY`, restored paused. Anything the engine could
 * trip over is dropped instead: a context or baseline of the wrong shape would
 * throw on every store change, and a step outside the run's own sections could
 * never be shown nor left.
 */
export function loadRun(text: string | null = readLocal(TOUR_KEY)): TourRun | null {
  let value: unknown;
  try {
    value = JSON.parse(text ?? "null");
  } catch {
    return null;
  }
  if (!isRecord(value)) return null;
  const { sections, stepId, ctx, baseline } = value;
  if (!Array.isArray(sections) || !sections.every((s) => typeof s === "string")) return null;
  const step = STEPS.find((s) => s.id === stepId);
  if (!step || !sections.includes(step.section)) return null;
  if (!isCtx(ctx) || !isSnapshot(baseline)) return null;
  return { status: "paused", sections: sections as string[], stepId: step.id, ctx, baseline };
}

const sameShown = (a: ShownTarget | null, b: ShownTarget | null) =>
  a === b ||
  (!!a &&
    !!b &&
    a.stepId === b.stepId &&
    a.hostId === b.hostId &&
    a.rect.x === b.rect.x &&
    a.rect.y === b.rect.y &&
    a.rect.width === b.rect.width &&
    a.rect.height === b.rect.height);

export function createTourStore(initial: TourRun | null = loadRun()) {
  return create<TourState>()((set, get) => {
    const save = (run: TourRun | null) => {
      writeLocal(TOUR_KEY, JSON.stringify(run));
      set(run ? { run } : { run: null, shown: null });
    };
    /** A step action applies only while the run is still on that step, so a late call is dropped. */
    const step = (stepId: string, move: (run: TourRun, steps: engine.TourStep[]) => TourRun | null) => {
      const run = get().run;
      if (!run || run.stepId !== stepId) return;
      save(move(run, engine.selectSteps(run.sections)));
    };
    return {
      run: initial,
      targets: {},
      shown: null,
      start: (sections, snapshot, shell, section) => save(engine.startRun(engine.selectSteps(sections), sections, snapshot, shell, section)),
      complete: (stepId, snapshot, shell, captured = {}) => step(stepId, (run, steps) => engine.advance(run, steps, snapshot, shell, captured)),
      skipStep: (stepId, snapshot, shell) => step(stepId, (run, steps) => engine.advance(run, steps, snapshot, shell)),
      skipSection: (stepId, snapshot, shell) => step(stepId, (run, steps) => engine.skipSection(run, steps, snapshot, shell)),
      missing: (stepId, snapshot, shell) => step(stepId, (run, steps) => engine.onTargetMissing(run, steps, snapshot, shell)),
      pause: () => {
        const run = get().run;
        if (run && run.status !== "paused") save({ ...run, status: "paused" });
      },
      resume: () => {
        const run = get().run;
        if (run) save({ ...run, status: "running" });
      },
      end: () => save(null),
      register: (id, target) => set((s) => ({ targets: { ...s.targets, [id]: target } })),
      unregister: (id, target) =>
        set((s) => {
          if (s.targets[id] !== target) return s;
          const { [id]: _gone, ...rest } = s.targets;
          return { targets: rest };
        }),
      setShown: (shown) => {
        if (!sameShown(get().shown, shown)) set({ shown });
      },
    };
  });
}

export const useTourStore = createTourStore();

// Opening the welcome ends any tour.
registerTourEnd(() => useTourStore.getState().end());
