// Task actions: create, edit, complete (with escrow and the next occurrence
// of a recurring task), reopen within the undo window, delete, and the
// check-ins of streak tasks.
import {
  nullCleared,
  persistDeleteMany,
  persistDelete,
  persistInsert,
  persistInsertMany,
  persistPatch,
  persistPatchMany,
} from "@/db/persist";
import * as T from "@/db/schema";
import { nowIso, uid } from "@/lib/day";
import { checkInStreakTask, STREAK_CHECKIN_XP } from "@/rules/habits";
import {
  ledgerTotals,
  makeEntry,
  makeReversalEntry,
  payoutForTask,
  reversalNote,
  reversalWindowOpen,
  stageNote,
  suggestXp,
  type TaskPayout,
} from "@/rules/ledger";
import { levelFromTotalXp } from "@/rules/levels";
import { alignToRule, nextOccurrence } from "@/rules/task-recurrence";
import type { LedgerEntry, Stage, Task, TaskQuality } from "@/types/records";

import { asRecord, type StoreContext } from "./context";
import type { AddTaskInput, AppData, CompletionResult, StageReadiness } from "./types";

function levelOf(totalXp: number): number {
  return levelFromTotalXp(totalXp).level;
}

// Total XP per ledger array. Completions append to the ledger, so the total
// of the new array is the old one plus the new entries: a completion then
// costs no pass over tens of thousands of entries.
const totalXpCache = new WeakMap<readonly LedgerEntry[], number>();

function totalXpOf(ledger: readonly LedgerEntry[]): number {
  let total = totalXpCache.get(ledger);
  if (total === undefined) {
    total = ledgerTotals(ledger).totalXp;
    totalXpCache.set(ledger, total);
  }
  return total;
}

/** The ledger with the new entries appended, its total XP known without a pass. */
function appended(ledger: readonly LedgerEntry[], totalBefore: number, entries: readonly LedgerEntry[]): LedgerEntry[] {
  const next = ledger.concat(entries);
  totalXpCache.set(next, totalBefore + paidXp(entries));
  return next;
}

/** XP the new entries add to the total (held entries count only once released). */
function paidXp(entries: readonly LedgerEntry[]): number {
  let sum = 0;
  for (const e of entries) if (e.status !== "held") sum += e.xpDelta;
  return sum;
}

/** The stage, goal and sphere a task's payout counts for. */
export function resolveTaskLinks(
  state: Pick<AppData, "stages" | "plans" | "goals">,
  task: Task,
): { stage: Stage | undefined; goalId: string | null; sphereId: string | null } {
  const stage = task.stageId ? state.stages.find((s) => s.id === task.stageId) : undefined;
  let goalId = task.goalId ?? null;
  if (!goalId && stage) goalId = state.plans.find((p) => p.id === stage.planId)?.goalId ?? null;
  let sphereId = task.sphereId ?? null;
  if (!sphereId && goalId) sphereId = state.goals.find((g) => g.id === goalId)?.primarySphereId ?? null;
  return { stage, goalId, sphereId };
}

function taskPayout(
  state: Pick<AppData, "settings">,
  task: Task,
  links: ReturnType<typeof resolveTaskLinks>,
  at: string,
): TaskPayout {
  return payoutForTask(
    {
      sourceType: "task",
      sourceId: task.id,
      xp: task.xp,
      sphereId: links.sphereId,
      goalId: links.goalId,
      inStage: !!links.stage,
      escrowEnabled: !!state.settings.escrow?.enabled,
      payoutPercent: state.settings.escrow?.payoutPercent ?? 50,
      note: links.stage ? stageNote(links.stage.id) : null,
    },
    at,
  );
}

/**
 * Writes what a completion books beside its own task row — the touch on a
 * stage it made ready and its ledger entries — and returns the level change
 * those entries bring.
 */
function persistBooking(
  readiness: StageReadiness,
  entries: readonly LedgerEntry[],
  at: string,
  totalBefore: number,
): Pick<CompletionResult, "levelBefore" | "levelAfter" | "leveledUp"> {
  if (readiness.stageReadyToComplete) persistPatch(T.stages, readiness.stageReadyToComplete.stage.id, { updatedAt: at });
  persistInsertMany(T.ledger, entries);
  const levelBefore = levelOf(totalBefore);
  const levelAfter = levelOf(totalBefore + paidXp(entries));
  return { levelBefore, levelAfter, leveledUp: levelAfter > levelBefore };
}

/** Whether the task's stage — and with it the plan and the goal — can now be closed. */
export function stageReadiness(
  state: Pick<AppData, "stages" | "plans" | "goals" | "ledger">,
  tasks: readonly Task[],
  stage: Stage | undefined,
  newEntries: readonly LedgerEntry[],
): StageReadiness {
  if (!stage || stage.status === "completed") return {};
  const inStage = tasks.filter((t) => t.stageId === stage.id && t.status !== "archived" && t.kind !== "recurring");
  if (inStage.some((t) => t.status !== "done" && t.status !== "skipped")) return {};
  const note = stageNote(stage.id);
  let held = 0;
  for (const e of state.ledger) if (e.status === "held" && e.note === note) held += e.xpDelta;
  for (const e of newEntries) if (e.status === "held" && e.note === note) held += e.xpDelta;
  const result: StageReadiness = { stageReadyToComplete: { stage, heldToRelease: held } };
  const plan = state.plans.find((p) => p.id === stage.planId);
  if (!plan) return result;
  const otherStages = state.stages.filter((s) => s.planId === plan.id && s.id !== stage.id);
  if (otherStages.some((s) => s.status !== "completed")) return result;
  const otherIds = new Set(otherStages.map((s) => s.id));
  if (tasks.some((t) => t.stageId && otherIds.has(t.stageId) && t.kind !== "recurring" && t.status === "open")) {
    return result;
  }
  if (plan.status === "active") result.planReadyToComplete = plan;
  const goal = state.goals.find((g) => g.id === plan.goalId);
  if (goal && goal.status === "active" && state.plans.filter((p) => p.goalId === goal.id && p.status === "active").length === 1) {
    result.goalReadyToComplete = goal;
  }
  return result;
}

/**
 * The open copy that a recurring task's completion makes for its next date.
 * A task completed before (it carries `lastOccurrenceAt`) and then reopened
 * already made its copy; when that copy is still there, completing the task
 * again must not make a second one.
 */
function nextOccurrenceOf(tasks: readonly Task[], task: Task, at: string): Task | null {
  if (task.kind !== "recurring" || !task.recurrenceRule) return null;
  if (!task.deadline && !task.scheduledStart) return null;
  const rule = task.recurrenceRule;
  const deadline = task.deadline ? nextOccurrence(task.deadline, rule) : task.deadline;
  const scheduledStart = task.scheduledStart ? nextOccurrence(task.scheduledStart, rule) : task.scheduledStart;
  if (task.lastOccurrenceAt) {
    const made = tasks.some(
      (t) =>
        t.id !== task.id &&
        t.kind === "recurring" &&
        t.recurrenceRule === rule &&
        t.title === task.title &&
        (t.deadline ?? null) === (deadline ?? null) &&
        (t.scheduledStart ?? null) === (scheduledStart ?? null),
    );
    if (made) return null;
  }
  const { dirty: _dirty, syncedAt: _syncedAt, ...rest } = task;
  return asRecord<Task>({
    ...rest,
    id: uid(),
    status: "open",
    completedAt: null,
    quality: null,
    actualMinutes: null,
    lastOccurrenceAt: null,
    subtasks: (task.subtasks ?? []).map((s) => ({ ...s, done: false })),
    deadline,
    scheduledStart,
    createdAt: at,
    updatedAt: at,
  });
}

export function taskActions(ctx: StoreContext) {
  return {
    addTask(input: AddTaskInput): Task {
      const at = nowIso();
      let deadline = input.deadline ?? null;
      let scheduledStart = input.scheduledStart ?? null;
      if (input.kind === "recurring" && input.recurrenceRule) {
        const aligned = alignToRule(input.recurrenceRule, { deadline, scheduledStart });
        deadline = aligned.deadline ?? null;
        scheduledStart = aligned.scheduledStart ?? null;
      }
      const task = asRecord<Task>({
        id: uid(),
        title: input.title,
        notes: input.notes ?? null,
        kind: input.kind ?? "single",
        stageId: input.stageId ?? null,
        goalId: input.goalId ?? null,
        sphereId: input.sphereId ?? null,
        parentTaskId: input.parentTaskId ?? null,
        difficulty: input.difficulty,
        xp: input.xp ?? suggestXp(input.difficulty),
        deadline,
        scheduledStart,
        estimatedMinutes: input.estimatedMinutes ?? null,
        priority: input.priority ?? null,
        status: "open",
        completedAt: null,
        actualMinutes: null,
        quality: null,
        subtasks: [],
        recurrenceRule: input.recurrenceRule ?? null,
        lastOccurrenceAt: null,
        targetCount: input.targetCount ?? null,
        windowStart: null,
        windowEnd: null,
        streakMode: input.streakMode ?? null,
        currentCount: 0,
        checkIns: [],
        createdAt: at,
        updatedAt: at,
      });
      ctx.set({ tasks: [...ctx.get().tasks, task] });
      persistInsert(T.tasks, task);
      return task;
    },

    updateTask(id: string, patch: Partial<Task>): void {
      const at = nowIso();
      const state = ctx.get();
      ctx.set({ tasks: state.tasks.map((t) => (t.id === id ? { ...t, ...patch, updatedAt: at } : t)) });
      persistPatch(T.tasks, id, nullCleared(T.tasks, { ...patch, updatedAt: at }));
    },

    completeTask(id: string, quality?: TaskQuality): CompletionResult | null {
      const state = ctx.get();
      const task = state.tasks.find((t) => t.id === id);
      if (!task || task.status !== "open") return null;
      const at = nowIso();
      const links = resolveTaskLinks(state, task);
      const totalBefore = totalXpOf(state.ledger);
      const payout = taskPayout(state, task, links, at);
      const entries = payout.heldEntry ? [payout.paidEntry, payout.heldEntry] : [payout.paidEntry];
      const done: Task = {
        ...task,
        status: "done",
        completedAt: at,
        quality: quality ?? task.quality ?? null,
        lastOccurrenceAt: task.kind === "recurring" ? at : task.lastOccurrenceAt,
        updatedAt: at,
      };
      const next = nextOccurrenceOf(state.tasks, task, at);
      // The copy stands right after the completed task.
      const index = state.tasks.indexOf(task);
      const tasks = state.tasks.slice();
      tasks[index] = done;
      if (next) tasks.splice(index + 1, 0, next);
      const readiness = stageReadiness(state, tasks, links.stage, entries);
      ctx.set({ tasks, ledger: appended(state.ledger, totalBefore, entries) });

      if (next) persistInsert(T.tasks, next);
      persistPatch(T.tasks, id, {
        status: "done",
        completedAt: at,
        quality: done.quality ?? null,
        lastOccurrenceAt: done.lastOccurrenceAt ?? null,
        updatedAt: at,
      });
      const levels = persistBooking(readiness, entries, at, totalBefore);
      return {
        xpPaid: payout.xpPaid,
        xpHeld: payout.xpHeld,
        coinsPaid: payout.coinsPaid,
        ...levels,
        streakJustCompleted: false,
        ...readiness,
      };
    },

    reopenTask(id: string): { reversed: boolean } | null {
      const state = ctx.get();
      const task = state.tasks.find((t) => t.id === id);
      if (!task || task.status !== "done") return null;
      // A completion without a time counts as made now.
      const open = !task.completedAt || reversalWindowOpen(task.completedAt, Date.now());
      const at = nowIso();
      let ledger = state.ledger;
      let reversal: LedgerEntry | null = null;
      let held: LedgerEntry | undefined;
      if (open) {
        // Undo takes back what the completion being undone booked: the task's
        // latest unreversed paid entry and the held entry made beside it. For a
        // streak task the earliest paid entry is a small check-in instead.
        const reversedNotes = new Set<string>();
        for (const e of ledger) if (e.sourceType === "reversal" && e.sourceId === id && e.note) reversedNotes.add(e.note);
        let paid: LedgerEntry | undefined;
        for (let i = ledger.length - 1; i >= 0; i--) {
          const e = ledger[i];
          if (e.sourceType === "task" && e.sourceId === id && e.status === "paid" && !reversedNotes.has(reversalNote(e.id))) {
            paid = e;
            break;
          }
        }
        for (let i = ledger.length - 1; i >= 0; i--) {
          const e = ledger[i];
          if (e.sourceType === "task" && e.sourceId === id && e.status === "held" && (!paid || e.occurredAt === paid.occurredAt)) {
            held = e;
            break;
          }
        }
        if (paid) reversal = makeReversalEntry(paid, at);
        if (held || reversal) {
          ledger = ledger.filter((e) => e !== held);
          if (reversal) ledger = [...ledger, reversal];
        }
      }
      ctx.set({
        tasks: state.tasks.map((t) => (t.id === id ? { ...t, status: "open", completedAt: null, updatedAt: at } : t)),
        ledger,
      });
      persistPatch(T.tasks, id, { status: "open", completedAt: null, updatedAt: at });
      if (reversal) persistInsert(T.ledger, reversal);
      if (held) persistDelete(T.ledger, held.id);
      return { reversed: open };
    },

    deleteTask(id: string): void {
      const state = ctx.get();
      const gone = new Set<string>([id]);
      for (const t of state.tasks) if (t.parentTaskId === id) gone.add(t.id);
      const at = nowIso();
      const freed: string[] = [];
      const blocks = state.blocks.map((b) => {
        if (!b.taskId || !gone.has(b.taskId)) return b;
        freed.push(b.id);
        return { ...b, taskId: null, type: "free" as const, updatedAt: at };
      });
      ctx.set({ tasks: state.tasks.filter((t) => !gone.has(t.id)), blocks });
      persistDeleteMany(T.tasks, [...gone]);
      persistPatchMany(T.blocks, freed, { taskId: null, type: "free", updatedAt: at });
    },

    checkInStreak(id: string): CompletionResult | null {
      const state = ctx.get();
      const task = state.tasks.find((t) => t.id === id);
      if (!task || task.kind !== "streak") return null;
      const now = new Date();
      const checked = checkInStreakTask(task, now, state.settings.dayStartHour, state.settings.pauseRanges ?? []);
      if (!checked) return null;
      const updated = checked.task;
      const at = updated.updatedAt;
      const totalBefore = totalXpOf(state.ledger);
      const links = resolveTaskLinks(state, task);
      let entries: LedgerEntry[];
      let payout: TaskPayout | null = null;
      if (checked.completed) {
        payout = taskPayout(state, task, links, at);
        entries = payout.heldEntry ? [payout.paidEntry, payout.heldEntry] : [payout.paidEntry];
      } else {
        entries = [
          makeEntry(
            { sourceType: "task", sourceId: id, xpDelta: STREAK_CHECKIN_XP, coinDelta: 0, sphereId: task.sphereId ?? null },
            at,
          ),
        ];
      }
      const tasks = state.tasks.map((t) => (t.id === id ? updated : t));
      const readiness = checked.completed ? stageReadiness(state, tasks, links.stage, entries) : {};
      ctx.set({ tasks, ledger: appended(state.ledger, totalBefore, entries) });

      persistPatch(T.tasks, id, {
        currentCount: updated.currentCount,
        checkIns: updated.checkIns,
        status: updated.status,
        completedAt: updated.completedAt ?? null,
        updatedAt: at,
      });
      const levels = persistBooking(readiness, entries, at, totalBefore);
      return {
        xpPaid: payout ? payout.xpPaid : entries.reduce((s, e) => s + e.xpDelta, 0),
        xpHeld: payout ? payout.xpHeld : 0,
        coinsPaid: payout ? payout.coinsPaid : 0,
        ...levels,
        streakJustCompleted: checked.completed,
        ...readiness,
      };
    },
  };
}
