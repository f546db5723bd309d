import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { capture, EMPTY_SNAPSHOT, isDone, selectSteps, snapshotOf, STEPS, type Shell, type TourRun } from "./engine";
import { createTourStore, loadRun, TOUR_KEY, type CoachTarget } from "./store";

let mem: Map<string, string>;
beforeEach(() => {
  mem = new Map();
  vi.stubGlobal("localStorage", {
    getItem: (k: string) => mem.get(k) ?? null,
    setItem: (k: string, v: string) => void mem.set(k, v),
    removeItem: (k: string) => void mem.delete(k),
  });
});
afterEach(() => vi.unstubAllGlobals());

const ALL = ["today", "tasks", "goals", "habits", "schedule", "rewards", "progress", "agent", "finish"];
const stored = (run: unknown) => JSON.stringify(run);
const valid: TourRun = {
  status: "running",
  sections: ["goals", "finish"],
  stepId: "goals.edit.title",
  ctx: { goalId: "g1" },
  baseline: {
    ...EMPTY_SNAPSHOT,
    goals: { g1: { updatedAt: "2026-01-01T00:00:00.000Z" } },
    tasks: { t: { updatedAt: "x", done: false } },
    habits: { h: { updatedAt: "x", checkIns: 2 } },
  },
};

describe("restoring a stored run", () => {
  it("brings a sound run back paused, with its step, context and baseline", () => {
    expect(loadRun(stored(valid))).toEqual({ ...valid, status: "paused" });
  });

  const dropped: [string, string | null][] = [
    ["no key", null],
    ["the text null", "null"],
    ["not JSON", "{nope"],
    ["a list", "[]"],
    ["no sections", stored({ ...valid, sections: undefined })],
    ["a step id that no longer exists", stored({ ...valid, stepId: "goals.removed" })],
    ["a step outside its own sections", stored({ ...valid, stepId: "habits.checkIn" })],
    ["a context that is not a record", stored({ ...valid, ctx: "g1" })],
    ["a context id that is not text", stored({ ...valid, ctx: { goalId: 7 } })],
    ["a context key the tour never writes", stored({ ...valid, ctx: { planId: "p" } })],
    ["no baseline", stored({ ...valid, baseline: undefined })],
    ["a baseline missing a map", stored({ ...valid, baseline: { tasks: {}, goals: {} } })],
    ["a baseline entry without updatedAt", stored({ ...valid, baseline: { ...valid.baseline, goals: { g1: {} } } })],
    ["a task entry without done", stored({ ...valid, baseline: { ...valid.baseline, tasks: { t: { updatedAt: "x" } } } })],
    ["a habit entry without a count", stored({ ...valid, baseline: { ...valid.baseline, habits: { h: { updatedAt: "x" } } } })],
  ];
  it.each(dropped)("drops %s", (_name, text) => {
    expect(loadRun(text)).toBeNull();
  });

  it("restores what was stored when the store is created", () => {
    mem.set(TOUR_KEY, stored(valid));
    expect(createTourStore().getState().run?.status).toBe("paused");
  });
});

describe("the store's actions", () => {
  it("stores every change, and the text null once the tour ends", () => {
    const store = createTourStore(null);
    store.getState().start(["habits", "finish"], EMPTY_SNAPSHOT, "desktop");
    expect(JSON.parse(mem.get(TOUR_KEY)!)).toMatchObject({ status: "running", stepId: "habits.new" });
    store.getState().end();
    expect(mem.get(TOUR_KEY)).toBe("null");
    expect(loadRun()).toBeNull();
  });

  it("ends any tour when a start finds no step", () => {
    const store = createTourStore(valid);
    store.getState().start(["agent", "finish"], EMPTY_SNAPSHOT, "desktop", "goals");
    expect(store.getState().run).toBeNull();
  });

  it("ignores a step action for a step the run has left", () => {
    const store = createTourStore(valid);
    for (const act of ["complete", "skipStep", "skipSection", "missing"] as const) store.getState()[act]("goals.edit", EMPTY_SNAPSHOT, "desktop");
    expect(store.getState().run).toBe(valid);
    store.getState().complete("goals.edit.title", EMPTY_SNAPSHOT, "desktop");
    expect(store.getState().run?.stepId).toBe("goals.edit.save");
  });

  it("pauses, resumes and does nothing without a run", () => {
    const store = createTourStore({ ...valid, status: "paused" });
    store.getState().pause();
    expect(store.getState().run?.status).toBe("paused");
    store.getState().resume();
    expect(store.getState().run?.status).toBe("running");
    const none = createTourStore(null);
    none.getState().pause();
    none.getState().resume();
    expect(none.getState().run).toBeNull();
  });

  it("keeps a newer registration when an older one goes away", () => {
    const store = createTourStore(null);
    const a: CoachTarget = { hostId: "root", measure: () => null, reveal: () => {} };
    const b: CoachTarget = { ...a };
    store.getState().register("tasks.new", a);
    store.getState().register("tasks.new", b);
    store.getState().unregister("tasks.new", a);
    expect(store.getState().targets["tasks.new"]).toBe(b);
    store.getState().unregister("tasks.new", b);
    expect(store.getState().targets).toEqual({});
  });

  it("publishes a shown rectangle only when it differs, and clears it with the run", () => {
    const store = createTourStore(valid);
    const shown = { stepId: "goals.edit.title", hostId: "root", rect: { x: 1, y: 2, width: 3, height: 4 } };
    store.getState().setShown(shown);
    const listener = vi.fn();
    const stop = store.subscribe(listener);
    store.getState().setShown({ ...shown, rect: { ...shown.rect } });
    expect(listener).not.toHaveBeenCalled();
    store.getState().setShown({ ...shown, rect: { ...shown.rect, y: 3 } });
    expect(listener).toHaveBeenCalledTimes(1);
    stop();
    store.getState().end();
    expect(store.getState().shown).toBeNull();
  });
});

describe("a headless walk through the whole tour", () => {
  type Rec = { id: string; updatedAt: string; deletedAt: null; status: string; checkIns: string[] };
  type World = Record<"tasks" | "goals" | "habits" | "blocks" | "rewards" | "stages", Rec[]>;

  // What the screens would register while a step is current: its own control,
  // and for a step that waits on a control, that control too.
  const targetsFor = (id: string) => {
    const s = STEPS.find((x) => x.id === id)!;
    return [s.target, s.until.type === "target" ? s.until.id : null].filter((t): t is string => t !== null);
  };

  function walk(shell: Shell): string[] {
    const store = createTourStore(null);
    const world: World = { tasks: [], goals: [], habits: [], blocks: [], rewards: [], stages: [] };
    let clock = 0;
    const stamp = () => `2026-01-01T00:00:${String(clock++).padStart(2, "0")}.000Z`;
    store.getState().start(ALL, snapshotOf(world), shell);
    const seen: string[] = [];
    while (store.getState().run && seen.length <= STEPS.length) {
      const run = store.getState().run!;
      const step = selectSteps(run.sections).find((s) => s.id === run.stepId)!;
      seen.push(step.id);
      expect(step.route(run.ctx, shell), step.id).not.toBeNull();
      if (step.id === "finish.done") break;
      const entry: CoachTarget = { hostId: "root", measure: () => ({ x: 0, y: 0, width: 10, height: 10 }), reveal: () => {} };
      for (const t of targetsFor(step.id)) store.getState().register(t, entry);
      const u = step.until;
      if (u.type === "created") world[u.entity].push({ id: `${u.entity}-${clock}`, updatedAt: stamp(), deletedAt: null, status: "open", checkIns: [] });
      if (u.type === "updated") world[u.entity].find((r) => r.id === run.ctx[u.key])!.updatedAt = stamp();
      if (u.type === "taskDone") world.tasks.find((r) => r.id === run.ctx[u.key])!.status = "done";
      if (u.type === "checkedIn") world.habits.find((r) => r.id === run.ctx[u.key])!.checkIns.push("2026-01-01");
      const snapshot = snapshotOf(world);
      const ids = Object.keys(store.getState().targets);
      if (u.type !== "next") expect(isDone(step, snapshot, run.baseline, run.ctx, ids), step.id).toBe(true);
      store.getState().complete(step.id, snapshot, shell, capture(step, snapshot, run.baseline));
      for (const t of targetsFor(step.id)) store.getState().unregister(t, entry);
    }
    return seen;
  }

  it.each(["desktop", "mobile"] as Shell[])("plays every step of the %s shell once and reaches the finish", (shell) => {
    const expected = STEPS.filter((s) => s.route({ taskId: "_", goalId: "_", habitId: "_", blockId: "_", rewardId: "_" }, shell) !== null).map((s) => s.id);
    const seen = walk(shell);
    expect(seen).toEqual(expected);
    expect(seen).toHaveLength(49);
    expect(seen.at(-1)).toBe("finish.done");
  });
});
