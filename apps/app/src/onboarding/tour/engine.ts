// The guided tour's rules: which steps a run plays, when a step is done, and
// where a run goes next. Pure functions over plain records; the tour store
// holds the one run and the coach marks feed these functions what the user did.
// Every move of a run takes a fresh baseline, so a step only ever sees what
// happened after it became current.

import { STEPS } from "./steps";
import { PLACEHOLDER_CTX, SECTIONS, type SectionId, type Shell, type SnapshotEntry, type SnapshotMap, type TourCtx, type TourRun, type TourSnapshot, type TourStep } from "./model";

export * from "./model";
export { STEPS };

type Live = { id: string; updatedAt: string; deletedAt?: string | null };
type SnapshotSource = {
  tasks: readonly (Live & { status: string })[];
  goals: readonly Live[];
  habits: readonly (Live & { checkIns: readonly string[] })[];
  blocks: readonly Live[];
  rewards: readonly Live[];
  stages: readonly Live[];
};

function mapOf<T extends Live>(list: readonly T[], entry: (r: T) => SnapshotEntry): SnapshotMap {
  const out: SnapshotMap = {};
  for (const r of list) if (!r.deletedAt) out[r.id] = entry(r);
  return out;
}

export function snapshotOf(state: SnapshotSource): TourSnapshot {
  const plain = (r: Live) => ({ updatedAt: r.updatedAt });
  return {
    tasks: mapOf(state.tasks, (t) => ({ updatedAt: t.updatedAt, done: t.status === "done" })),
    goals: mapOf(state.goals, plain),
    habits: mapOf(state.habits, (h) => ({ updatedAt: h.updatedAt, checkIns: h.checkIns.length })),
    blocks: mapOf(state.blocks, plain),
    rewards: mapOf(state.rewards, plain),
    stages: mapOf(state.stages, plain),
  };
}

export function normalizePath(path: string): string {
  return path === "/" || path === "" ? "/today" : path;
}

export function selectSteps(sections: readonly string[], all: readonly TourStep[] = STEPS): TourStep[] {
  const chosen = new Set(sections);
  return all.filter((s) => chosen.has(s.section));
}

export function tourSections(all: readonly TourStep[] = STEPS): SectionId[] {
  return SECTIONS.filter((id) => id !== "finish" && all.some((s) => s.section === id));
}

function stepAvailable(step: TourStep, ctx: TourCtx, shell: Shell): boolean {
  return (!step.requires || !!ctx[step.requires]) && step.route(ctx, shell) !== null;
}

function firstAvailableStep(steps: readonly TourStep[], from: number, ctx: TourCtx, shell: Shell): TourStep | undefined {
  for (let i = Math.max(0, from); i < steps.length; i++) if (stepAvailable(steps[i], ctx, shell)) return steps[i];
  return undefined;
}

function groupEntryStep(steps: readonly TourStep[], step: TourStep, ctx: TourCtx, shell: Shell): TourStep | undefined {
  if (!step.group) return undefined;
  return steps.find((s) => s.group === step.group && stepAvailable(s, ctx, shell));
}

function newIds(snapshot: SnapshotMap, baseline: SnapshotMap): string[] {
  return Object.keys(snapshot).filter((id) => !(id in baseline));
}

const indexOf = (steps: readonly TourStep[], id: string) => steps.findIndex((s) => s.id === id);

export function startRun(steps: readonly TourStep[], sections: string[], baseline: TourSnapshot, shell: Shell, section?: string): TourRun | null {
  let from = 0;
  if (section !== undefined) {
    from = steps.findIndex((s) => s.section === section);
    if (from < 0) return null;
  }
  const first = firstAvailableStep(steps, from, {}, shell);
  if (!first) return null;
  return { status: "running", sections, stepId: first.id, ctx: {}, baseline };
}

export function currentStep(run: TourRun, steps: readonly TourStep[]): TourStep | undefined {
  return steps.find((s) => s.id === run.stepId);
}

export function runStep(run: TourRun): TourStep | undefined {
  return currentStep(run, selectSteps(run.sections));
}

export function isDone(step: TourStep, snapshot: TourSnapshot, baseline: TourSnapshot, ctx: TourCtx, targetIds: readonly string[]): boolean {
  const u = step.until;
  switch (u.type) {
    case "next":
      return false;
    case "target":
      return targetIds.includes(u.id);
    case "created":
      return newIds(snapshot[u.entity], baseline[u.entity]).length > 0;
    case "updated": {
      const id = ctx[u.key];
      if (!id) return false;
      const now = snapshot[u.entity][id];
      const then = baseline[u.entity][id];
      return !!now && !!then && now.updatedAt !== then.updatedAt;
    }
    case "taskDone": {
      const id = ctx[u.key];
      if (!id) return false;
      return snapshot.tasks[id]?.done === true && baseline.tasks[id]?.done !== true;
    }
    case "checkedIn": {
      const id = ctx[u.key];
      if (!id) return false;
      const now = snapshot.habits[id]?.checkIns ?? 0;
      return now > (baseline.habits[id]?.checkIns ?? 0);
    }
  }
}

export function capture(step: TourStep, snapshot: TourSnapshot, baseline: TourSnapshot): TourCtx {
  const u = step.until;
  if (u.type !== "created" || !u.capture) return {};
  const ids = newIds(snapshot[u.entity], baseline[u.entity]);
  return ids.length ? { [u.capture]: ids[ids.length - 1] } : {};
}

export function advance(run: TourRun, steps: readonly TourStep[], snapshot: TourSnapshot, shell: Shell, captured: TourCtx = {}): TourRun | null {
  const ctx = { ...run.ctx, ...captured };
  const at = indexOf(steps, run.stepId);
  if (at < 0) return null;
  const next = firstAvailableStep(steps, at + 1, ctx, shell);
  if (!next) return null;
  return { ...run, stepId: next.id, ctx, baseline: snapshot };
}

export function skipSection(run: TourRun, steps: readonly TourStep[], snapshot: TourSnapshot, shell: Shell): TourRun | null {
  const at = indexOf(steps, run.stepId);
  if (at < 0) return null;
  const section = steps[at].section;
  let from = at + 1;
  while (from < steps.length && steps[from].section === section) from++;
  if (from >= steps.length) return null;
  const next = firstAvailableStep(steps, from, run.ctx, shell);
  return next ? { ...run, stepId: next.id, baseline: snapshot } : null;
}

export function onTargetMissing(run: TourRun, steps: readonly TourStep[], snapshot: TourSnapshot, shell: Shell): TourRun | null {
  const step = currentStep(run, steps);
  if (!step) return advance(run, steps, snapshot, shell);
  const entry = groupEntryStep(steps, step, run.ctx, shell);
  if (entry && entry.id !== step.id) return { ...run, stepId: entry.id, baseline: snapshot };
  if (entry) {
    // The entry opens the group (a form, a dialog): the later steps point at
    // controls inside it, and their own missing rule would send the run back
    // here. So a missing entry leaves the whole group behind.
    let last = -1;
    steps.forEach((s, i) => {
      if (s.group === step.group) last = i;
    });
    const next = firstAvailableStep(steps, last + 1, run.ctx, shell);
    return next ? { ...run, stepId: next.id, baseline: snapshot } : null;
  }
  return advance(run, steps, snapshot, shell);
}

function nextAvailable(run: TourRun, steps: readonly TourStep[], shell: Shell): TourStep | undefined {
  const at = indexOf(steps, run.stepId);
  return at < 0 ? undefined : firstAvailableStep(steps, at + 1, run.ctx, shell);
}

export function isOnPath(run: TourRun, steps: readonly TourStep[], path: string, shell: Shell): boolean {
  const step = currentStep(run, steps);
  if (!step) return false;
  const here = normalizePath(path);
  const candidates = [step, nextAvailable(run, steps, shell), groupEntryStep(steps, step, run.ctx, shell)];
  return candidates.some((s) => s !== undefined && s.route(run.ctx, shell) === here);
}

export function advanceByRoute(run: TourRun, steps: readonly TourStep[], path: string, shell: Shell, targetIds: readonly string[]): boolean {
  const step = currentStep(run, steps);
  if (!step || step.target === null) return false;
  const next = nextAvailable(run, steps, shell);
  if (!next) return false;
  if (targetIds.includes(step.target)) return false;
  if (step.group && groupEntryStep(steps, step, run.ctx, shell)?.id !== step.id) return false;
  const here = normalizePath(path);
  return here !== step.route(run.ctx, shell) && here === next.route(run.ctx, shell);
}

export function sectionProgress(run: TourRun, steps: readonly TourStep[], shell: Shell): { index: number; total: number } {
  const step = currentStep(run, steps);
  if (!step) return { index: 0, total: 0 };
  const list = steps.filter((s) => s.section === step.section && s.route(PLACEHOLDER_CTX, shell) !== null);
  return { index: list.indexOf(step) + 1, total: list.length };
}
