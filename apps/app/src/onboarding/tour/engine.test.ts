import { describe, expect, it } from "vitest";

import {
  advance,
  advanceByRoute,
  capture,
  EMPTY_SNAPSHOT,
  fixed,
  isDone,
  isOnPath,
  normalizePath,
  onTargetMissing,
  only,
  sectionProgress,
  selectSteps,
  skipSection,
  snapshotOf,
  startRun,
  STEPS,
  tourSections,
  withId,
  type Shell,
  type TourCtx,
  type TourRun,
  type TourSnapshot,
  type TourStep,
} from "./engine";

const ALL = ["today", "tasks", "goals", "habits", "schedule", "rewards", "progress", "agent", "finish"];

const run = (stepId: string, ctx: TourCtx = {}, sections = ALL): TourRun => ({ status: "running", sections, stepId, ctx, baseline: EMPTY_SNAPSHOT });
const snap = (patch: Partial<TourSnapshot>): TourSnapshot => ({ ...EMPTY_SNAPSHOT, ...patch });
const step = (id: string) => STEPS.find((s) => s.id === id)!;

describe("the step tables", () => {
  it("hold 54 steps with unique ids, each section's steps together in tour order", () => {
    expect(STEPS).toHaveLength(54);
    expect(new Set(STEPS.map((s) => s.id)).size).toBe(54);
    const counts = ALL.map((sec) => STEPS.filter((s) => s.section === sec).length);
    expect(counts).toEqual([3, 9, 14, 11, 7, 5, 3, 1, 1]);
    const order = STEPS.map((s) => ALL.indexOf(s.section));
    expect(order).toEqual([...order].sort((a, b) => a - b));
    for (const s of STEPS) expect(s.id.startsWith(`${s.section}.`)).toBe(true);
  });

  it("leave only the finish step without a target", () => {
    expect(STEPS.filter((s) => s.target === null).map((s) => s.id)).toEqual(["finish.done"]);
  });

  it("count per section and shell as the bubble's caption shows it", () => {
    // header: section, desktop total, mobile total
    const table: [string, number, number][] = [
      ["today", 3, 3],
      ["tasks", 8, 8],
      ["goals", 13, 13],
      ["habits", 10, 10],
      ["schedule", 7, 7],
      ["rewards", 4, 4],
      ["progress", 2, 2],
      ["agent", 1, 1],
      ["finish", 1, 1],
    ];
    for (const [section, desktop, mobile] of table) {
      for (const [shell, total] of [
        ["desktop", desktop],
        ["mobile", mobile],
      ] as const) {
        const shown = STEPS.filter((s) => s.section === section && s.route({ taskId: "_", goalId: "_", habitId: "_", blockId: "_", rewardId: "_" }, shell) !== null);
        expect(
          shown.map((s, i) => sectionProgress(run(s.id), STEPS, shell)).map((p) => p.total),
          `${section} ${shell}`,
        ).toEqual(shown.map(() => total));
        expect(shown.map((s) => sectionProgress(run(s.id), STEPS, shell).index)).toEqual(shown.map((_, i) => i + 1));
      }
    }
  });

  it("offer every section but finish at the start", () => {
    expect(tourSections()).toEqual(ALL.slice(0, -1));
  });
});

describe("the small rules", () => {
  it("normalizes the home path only", () => {
    expect([normalizePath("/"), normalizePath(""), normalizePath("/tasks")]).toEqual(["/today", "/today", "/tasks"]);
  });

  it("selects steps in tour order whatever the order of the sections", () => {
    const ids = selectSteps(["habits", "today", "finish"]).map((s) => s.section);
    expect(ids).toEqual([...Array(3).fill("today"), ...Array(11).fill("habits"), "finish"]);
  });

  it("builds a snapshot of live records only, tasks with done and habits with their check-in count", () => {
    const rec = (id: string, deletedAt: string | null = null) => ({ id, updatedAt: `u-${id}`, deletedAt });
    const s = snapshotOf({
      tasks: [
        { ...rec("t1"), status: "done" },
        { ...rec("t2", "2026-01-01T00:00:00.000Z"), status: "open" },
      ],
      goals: [rec("g1")],
      habits: [{ ...rec("h1"), checkIns: ["2026-01-01", "2026-01-02"] }],
      blocks: [],
      rewards: [rec("r1", "x")],
      stages: [rec("s1")],
    });
    expect(s).toEqual({
      tasks: { t1: { updatedAt: "u-t1", done: true } },
      goals: { g1: { updatedAt: "u-g1" } },
      habits: { h1: { updatedAt: "u-h1", checkIns: 2 } },
      blocks: {},
      rewards: {},
      stages: { s1: { updatedAt: "u-s1" } },
    });
  });
});

describe("isDone and capture", () => {
  const cases: { name: string; until: TourStep["until"]; snapshot: TourSnapshot; baseline: TourSnapshot; ctx?: TourCtx; targets?: string[]; done: boolean }[] = [
    { name: "next is never done by itself", until: { type: "next" }, snapshot: EMPTY_SNAPSHOT, baseline: EMPTY_SNAPSHOT, targets: ["x"], done: false },
    { name: "target registered", until: { type: "target", id: "form.title" }, snapshot: EMPTY_SNAPSHOT, baseline: EMPTY_SNAPSHOT, targets: ["form.title"], done: true },
    { name: "target not registered", until: { type: "target", id: "form.title" }, snapshot: EMPTY_SNAPSHOT, baseline: EMPTY_SNAPSHOT, targets: ["other"], done: false },
    {
      name: "created: a new id",
      until: { type: "created", entity: "goals" },
      snapshot: snap({ goals: { a: { updatedAt: "1" }, b: { updatedAt: "1" } } }),
      baseline: snap({ goals: { a: { updatedAt: "1" } } }),
      done: true,
    },
    {
      name: "created: only other entities new",
      until: { type: "created", entity: "goals" },
      snapshot: snap({ tasks: { t: { updatedAt: "1", done: false } } }),
      baseline: EMPTY_SNAPSHOT,
      done: false,
    },
    {
      name: "updated: updatedAt moved",
      until: { type: "updated", entity: "tasks", key: "taskId" },
      snapshot: snap({ tasks: { t: { updatedAt: "2", done: false } } }),
      baseline: snap({ tasks: { t: { updatedAt: "1", done: false } } }),
      ctx: { taskId: "t" },
      done: true,
    },
    {
      name: "updated: unchanged",
      until: { type: "updated", entity: "tasks", key: "taskId" },
      snapshot: snap({ tasks: { t: { updatedAt: "1", done: false } } }),
      baseline: snap({ tasks: { t: { updatedAt: "1", done: false } } }),
      ctx: { taskId: "t" },
      done: false,
    },
    {
      name: "updated: record deleted since",
      until: { type: "updated", entity: "tasks", key: "taskId" },
      snapshot: EMPTY_SNAPSHOT,
      baseline: snap({ tasks: { t: { updatedAt: "1", done: false } } }),
      ctx: { taskId: "t" },
      done: false,
    },
    {
      name: "updated: key unset",
      until: { type: "updated", entity: "tasks", key: "taskId" },
      snapshot: snap({ tasks: { t: { updatedAt: "2", done: false } } }),
      baseline: snap({ tasks: { t: { updatedAt: "1", done: false } } }),
      done: false,
    },
    {
      name: "taskDone: open to done",
      until: { type: "taskDone", key: "taskId" },
      snapshot: snap({ tasks: { t: { updatedAt: "2", done: true } } }),
      baseline: snap({ tasks: { t: { updatedAt: "1", done: false } } }),
      ctx: { taskId: "t" },
      done: true,
    },
    {
      name: "taskDone: done already at the start",
      until: { type: "taskDone", key: "taskId" },
      snapshot: snap({ tasks: { t: { updatedAt: "2", done: true } } }),
      baseline: snap({ tasks: { t: { updatedAt: "1", done: true } } }),
      ctx: { taskId: "t" },
      done: false,
    },
    {
      name: "taskDone: absent from the baseline counts as open",
      until: { type: "taskDone", key: "taskId" },
      snapshot: snap({ tasks: { t: { updatedAt: "2", done: true } } }),
      baseline: EMPTY_SNAPSHOT,
      ctx: { taskId: "t" },
      done: true,
    },
    {
      name: "taskDone: another task done",
      until: { type: "taskDone", key: "taskId" },
      snapshot: snap({ tasks: { t: { updatedAt: "1", done: false }, u: { updatedAt: "2", done: true } } }),
      baseline: snap({ tasks: { t: { updatedAt: "1", done: false }, u: { updatedAt: "1", done: false } } }),
      ctx: { taskId: "t" },
      done: false,
    },
    {
      name: "checkedIn: one more check-in",
      until: { type: "checkedIn", key: "habitId" },
      snapshot: snap({ habits: { h: { updatedAt: "2", checkIns: 3 } } }),
      baseline: snap({ habits: { h: { updatedAt: "1", checkIns: 2 } } }),
      ctx: { habitId: "h" },
      done: true,
    },
    {
      name: "checkedIn: one taken back",
      until: { type: "checkedIn", key: "habitId" },
      snapshot: snap({ habits: { h: { updatedAt: "2", checkIns: 1 } } }),
      baseline: snap({ habits: { h: { updatedAt: "1", checkIns: 2 } } }),
      ctx: { habitId: "h" },
      done: false,
    },
    {
      name: "checkedIn: new habit counts from 0",
      until: { type: "checkedIn", key: "habitId" },
      snapshot: snap({ habits: { h: { updatedAt: "2", checkIns: 1 } } }),
      baseline: EMPTY_SNAPSHOT,
      ctx: { habitId: "h" },
      done: true,
    },
  ];
  it.each(cases)("$name", ({ until, snapshot, baseline, ctx = {}, targets = [], done }) => {
    const s: TourStep = { id: "x.y", section: "today", target: "t", kind: "do", until, route: fixed("/today") };
    expect(isDone(s, snapshot, baseline, ctx, targets)).toBe(done);
  });

  it("is not done when the only new record was deleted before the snapshot", () => {
    const state = { tasks: [], goals: [{ id: "g", updatedAt: "1", deletedAt: "2" }], habits: [], blocks: [], rewards: [], stages: [] };
    expect(isDone(step("goals.form.save"), snapshotOf(state), EMPTY_SNAPSHOT, {}, [])).toBe(false);
  });

  it("captures the newest of several new records, and nothing without a capture key", () => {
    const s = snap({ tasks: { old: { updatedAt: "1", done: false }, n1: { updatedAt: "1", done: false }, n2: { updatedAt: "1", done: false } } });
    const b = snap({ tasks: { old: { updatedAt: "1", done: false } } });
    expect(capture(step("tasks.form.save"), s, b)).toEqual({ taskId: "n2" });
    expect(capture(step("goals.firstStep"), s, b)).toEqual({});
    expect(capture(step("tasks.form.save"), b, b)).toEqual({});
  });
});

describe("moving a run", () => {
  const later = snap({ goals: { g: { updatedAt: "9" } } });

  it("starts at the first available step, or at a section, or not at all", () => {
    expect(startRun(STEPS, ALL, EMPTY_SNAPSHOT, "desktop")?.stepId).toBe("today.add");
    expect(startRun(STEPS, ALL, EMPTY_SNAPSHOT, "mobile", "tasks")?.stepId).toBe("tasks.create");
    expect(startRun(STEPS, ALL, EMPTY_SNAPSHOT, "desktop", "progress")?.stepId).toBe("progress.level");
    expect(startRun(STEPS, ALL, EMPTY_SNAPSHOT, "mobile", "progress")?.stepId).toBe("progress.hub");
    expect(startRun(selectSteps(["agent", "finish"]), ["agent", "finish"], EMPTY_SNAPSHOT, "desktop", "goals")).toBeNull();
    const started = startRun(STEPS, ALL, later, "desktop")!;
    expect(started).toEqual({ status: "running", sections: ALL, stepId: "today.add", ctx: {}, baseline: later });
  });

  it("advances with the captured ids and a fresh baseline, passing over steps that need a record never made", () => {
    const r = advance(run("goals.form.save"), STEPS, later, "desktop", { goalId: "g" })!;
    expect(r).toMatchObject({ stepId: "goals.firstStep", ctx: { goalId: "g" }, baseline: later });
    // Skipping the save captures nothing: every later goal step needs goalId.
    expect(advance(run("goals.form.save"), STEPS, later, "desktop")?.stepId).toBe("habits.new");
    expect(advance(run("today.add"), STEPS, later, "desktop")?.stepId).toBe("today.quests");
    expect(advance(run("finish.done"), STEPS, later, "desktop")).toBeNull();
    expect(advance(run("nope"), STEPS, later, "desktop")).toBeNull();
  });

  it("skips to the first available step of a later section, capturing nothing", () => {
    expect(skipSection(run("tasks.form.title", { taskId: "t" }), STEPS, later, "mobile")).toMatchObject({ stepId: "goals.create", ctx: { taskId: "t" }, baseline: later });
    expect(skipSection(run("agent.entry"), STEPS, later, "desktop")?.stepId).toBe("finish.done");
    expect(skipSection(run("finish.done"), STEPS, later, "desktop")).toBeNull();
  });

  it("goes back to the group's entry when a later group step loses its control", () => {
    const r = onTargetMissing(run("goals.form.check", { taskId: "t" }), STEPS, later, "desktop")!;
    expect(r).toMatchObject({ stepId: "goals.new", ctx: { taskId: "t" }, baseline: later });
    expect(onTargetMissing(run("goals.form.check"), STEPS, later, "mobile")?.stepId).toBe("goals.create");
    expect(onTargetMissing(run("goals.edit.save", { goalId: "g" }), STEPS, later, "desktop")?.stepId).toBe("goals.edit");
  });

  it("moves forward when a step without a group loses its control", () => {
    expect(onTargetMissing(run("habits.form.cadence"), STEPS, later, "desktop")?.stepId).toBe("habits.form.save");
    expect(onTargetMissing(run("today.tick", { taskId: "t" }), STEPS, later, "desktop")?.stepId).toBe("today.quests");
  });

  it("switches to the other shell's opening step when the running one has no route", () => {
    expect(onTargetMissing(run("tasks.new"), STEPS, later, "mobile")?.stepId).toBe("tasks.create");
    expect(onTargetMissing(run("progress.level"), STEPS, later, "mobile")?.stepId).toBe("progress.hub");
  });

  it("leaves the whole group behind when the group's entry has no control, instead of bouncing back to it", () => {
    // The form's later steps live inside what the entry would open; advancing
    // into them would send the run straight back here, forever.
    expect(onTargetMissing(run("tasks.new"), STEPS, later, "desktop")?.stepId).toBe("goals.new");
    expect(onTargetMissing(run("tasks.new", { taskId: "t" }), STEPS, later, "desktop")?.stepId).toBe("tasks.open");
    expect(onTargetMissing(run("schedule.slot"), STEPS, later, "desktop")?.stepId).toBe("rewards.new");
    expect(onTargetMissing(run("schedule.block", { blockId: "b" }), STEPS, later, "mobile")?.stepId).toBe("rewards.create");
    expect(onTargetMissing(run("goals.firstStep", { goalId: "g" }), STEPS, later, "desktop")?.stepId).toBe("goals.open");
    expect(onTargetMissing(run("rewards.new"), selectSteps(["rewards"]), later, "desktop")).toBeNull();
  });

  it("settles after a bounded number of missing controls, whatever step it starts on", () => {
    // Nothing is ever registered: every step with a target goes missing. The
    // run must reach the finish within as many moves as there are steps.
    for (const shell of ["desktop", "mobile"] as Shell[]) {
      for (const start of STEPS) {
        let r: TourRun | null = run(start.id, { taskId: "t", goalId: "g", habitId: "h", blockId: "b", rewardId: "r" });
        let moves = 0;
        while (r && r.stepId !== "finish.done" && moves <= STEPS.length) {
          r = onTargetMissing(r, STEPS, later, shell);
          moves++;
        }
        expect(r?.stepId, `${start.id} on ${shell}`).toBe("finish.done");
      }
    }
  });
});

describe("following the user's navigation", () => {
  it("counts the group entry, the step and the next step's screens as on the way", () => {
    const r = run("tasks.form.difficulty");
    expect(isOnPath(r, STEPS, "/tasks/new", "desktop")).toBe(true);
    expect(isOnPath(r, STEPS, "/tasks", "desktop")).toBe(true);
    expect(isOnPath(r, STEPS, "/habits", "desktop")).toBe(false);
    expect(isOnPath(run("today.quests"), STEPS, "/", "desktop")).toBe(true);
    expect(isOnPath(run("gone"), STEPS, "/today", "desktop")).toBe(false);
  });

  it("advances by route only for a step whose control is gone, not inside a group, reaching the next step's screen", () => {
    const firstStep = run("goals.firstStep", { goalId: "g" });
    expect(advanceByRoute(firstStep, STEPS, "/goals", "desktop", [])).toBe(true);
    expect(advanceByRoute(firstStep, STEPS, "/goals", "desktop", ["taskForm.title"])).toBe(false);
    expect(advanceByRoute(firstStep, STEPS, "/tasks/new", "desktop", [])).toBe(false);
    expect(advanceByRoute(firstStep, STEPS, "/habits", "desktop", [])).toBe(false);
    // A later step of a group never advances this way.
    expect(advanceByRoute(run("goals.edit.title", { goalId: "g" }), STEPS, "/goals/g", "desktop", [])).toBe(false);
    // No target, or nothing after: no.
    expect(advanceByRoute(run("finish.done"), STEPS, "/today", "desktop", [])).toBe(false);
    expect(advanceByRoute(run("tasks.open", { taskId: "t" }), STEPS, "/tasks/t", "desktop", [])).toBe(true);
  });
});

describe("the engine over a small list of its own", () => {
  const S = (id: string, extra: Partial<TourStep> = {}): TourStep => ({ id, section: "today", target: id, kind: "do", until: { type: "next" }, route: fixed("/a"), ...extra });
  const list: TourStep[] = [
    S("today.open", { group: "g", route: only("desktop", "/a") }),
    S("today.openM", { group: "g", route: only("mobile", "/a") }),
    S("today.field", { group: "g", route: fixed("/a/new") }),
    S("today.save", { group: "g", route: fixed("/a/new"), until: { type: "created", entity: "tasks", capture: "taskId" } }),
    S("today.row", { route: withId("/a/", "taskId"), requires: "taskId" }),
    S("finish.done", { section: "finish", target: null }),
  ];
  const sections = ["today", "finish"];

  it("walks each shell's own variant and counts it", () => {
    expect(startRun(list, sections, EMPTY_SNAPSHOT, "mobile")?.stepId).toBe("today.openM");
    expect(sectionProgress(run("today.field", {}, sections), list, "desktop")).toEqual({ index: 2, total: 4 });
    expect(sectionProgress(run("nope", {}, sections), list, "desktop")).toEqual({ index: 0, total: 0 });
  });

  it("passes over a step whose record was never captured", () => {
    expect(advance(run("today.save", {}, sections), list, EMPTY_SNAPSHOT, "desktop")?.stepId).toBe("finish.done");
    expect(advance(run("today.save", {}, sections), list, EMPTY_SNAPSHOT, "desktop", { taskId: "t" })?.stepId).toBe("today.row");
  });

  it("recovers from a missing control by the group's rules", () => {
    expect(onTargetMissing(run("today.save", {}, sections), list, EMPTY_SNAPSHOT, "desktop")?.stepId).toBe("today.open");
    expect(onTargetMissing(run("today.open", {}, sections), list, EMPTY_SNAPSHOT, "desktop")?.stepId).toBe("finish.done");
    expect(onTargetMissing(run("today.open", { taskId: "t" }, sections), list, EMPTY_SNAPSHOT, "desktop")?.stepId).toBe("today.row");
    expect(onTargetMissing(run("today.row", { taskId: "t" }, sections), list, EMPTY_SNAPSHOT, "desktop")?.stepId).toBe("finish.done");
  });
});
