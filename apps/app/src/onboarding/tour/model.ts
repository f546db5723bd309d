// The guided tour's records: sections, steps, the run and the snapshot a
// step's completion is measured against, plus the three shapes of route a
// step table uses.

export const SECTIONS = ["today", "tasks", "goals", "habits", "schedule", "rewards", "progress", "agent", "finish"] as const;
export type SectionId = (typeof SECTIONS)[number];

export type Shell = "desktop" | "mobile";

export const CTX_KEYS = ["taskId", "goalId", "habitId", "blockId", "rewardId"] as const;
export type CtxKey = (typeof CTX_KEYS)[number];
export type TourCtx = Partial<Record<CtxKey, string>>;

export const ENTITIES = ["tasks", "goals", "habits", "blocks", "rewards", "stages"] as const;
export type Entity = (typeof ENTITIES)[number];

export type Until =
  | { type: "next" }
  | { type: "target"; id: string }
  | { type: "created"; entity: Entity; capture?: CtxKey }
  | { type: "updated"; entity: Entity; key: CtxKey }
  | { type: "taskDone"; key: CtxKey }
  | { type: "checkedIn"; key: CtxKey };

export type RouteFn = (ctx: TourCtx, shell: Shell) => string | null;

export type TourStep = {
  id: string;
  section: SectionId;
  target: string | null;
  kind: "do" | "show";
  until: Until;
  route: RouteFn;
  requires?: CtxKey;
  group?: string;
};

export type SnapshotEntry = { updatedAt: string; done?: boolean; checkIns?: number };
/** Record id → entry, in the order of the store's list (newest last). */
export type SnapshotMap = Record<string, SnapshotEntry>;
export type TourSnapshot = Record<Entity, SnapshotMap>;

export type TourRun = {
  status: "running" | "paused";
  sections: string[];
  stepId: string;
  ctx: TourCtx;
  baseline: TourSnapshot;
};

export const EMPTY_SNAPSHOT: TourSnapshot = Object.freeze({ tasks: {}, goals: {}, habits: {}, blocks: {}, rewards: {}, stages: {} }) as TourSnapshot;

/** Fills every id a route may need, so a section's steps can be counted before the records exist. */
export const PLACEHOLDER_CTX: TourCtx = Object.freeze({ taskId: "_", goalId: "_", habitId: "_", blockId: "_", rewardId: "_" });

/** The step's path on one shell only; the other shell passes over the step. */
export function only(shell: Shell, path: string): RouteFn {
  return (_ctx, current) => (current === shell ? path : null);
}

/** A path built from a captured id; no path (so no step) until the id exists. */
export function withId(prefix: string, key: CtxKey): RouteFn {
  return (ctx) => (ctx[key] ? prefix + ctx[key] : null);
}

export function fixed(path: string): RouteFn {
  return () => path;
}
