// Task actions: create, edit, complete (with escrow and the next occurrence
// of a recurring task), reopen within the undo window, delete, and the
// check-ins of streak tasks.
import { editablePatch } from "@/db/persist";
import * as T from "@/db/schema";
import { nowIso, uid } from "@/lib/day";
import { wellFormed, wellFormedValue } from "@/lib/well-formed";
import { checkInStreakTask, STREAK_CHECKIN_XP } from "@/rules/habits";
import { ledgerTotals, makeEntry, makeReversalEntry, payoutForTask, reversalWindowOpen, stageNote, suggestXp, type TaskPayout } from "@/rules/ledger";
import { levelFromTotalXp } from "@/rules/levels";
import { earlierCopyOf, nextOccurrenceOf } from "@/rules/next-occurrence";
import { reopenBooking } from "@/rules/reopen";
import { stageReadiness, type StageReadiness } from "@/rules/stage-readiness";
import { resolveTaskLinks, type TaskLinks } from "@/rules/task-links";
import { alignToRule } from "@/rules/task-recurrence";
import type { LedgerEntry, Task, TaskQuality } from "@/types/records";

import { write, type Write } from "./commit";
import { pushChangedBlocks } from "./google-push";
import { asRecord, type StoreContext } from "./context";
import { carryLedgerBySource, ledgerOfSource } from "./ledger-by-source";
import type { AddTaskInput, AppData, CompletionResult } from "./types";

export interface TaskActions {
  addTask(input: AddTaskInput): Task;
  updateTask(id: string, patch: Partial<Task>): void;
  completeTask(id: string, quality?: TaskQuality): CompletionResult | null;
  reopenTask(id: string): { reversed: boolean } | null;
  deleteTask(id: string): void;
  checkInStreak(id: string): CompletionResult | null;
}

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
  carryLedgerBySource(ledger, next, entries);
  return next;
}

/** XP the new entries add to the total (held entries count only once released). */
function paidXp(entries: readonly LedgerEntry[]): number {
  let sum = 0;
  for (const e of entries) if (e.status !== "held") sum += e.xpDelta;
  return sum;
}

/**
 * Whether the stage can still be closed and so release what it would hold:
 * not when it is closed already, nor when its plan or goal is no longer
 * active (archived or abandoned), since nothing closes it then.
 */
function stageCanClose(state: Pick<AppData, "plans" | "goals">, stage: TaskLinks["stage"]): boolean {
  if (!stage || stage.status === "completed") return false;
  const plan = state.plans.find((p) => p.id === stage.planId);
  if (!plan || plan.status !== "active") return false;
  const goal = state.goals.find((g) => g.id === plan.goalId);
  return !!goal && goal.status === "active";
}

function taskPayout(state: Pick<AppData, "settings" | "plans" | "goals">, task: Task, links: TaskLinks, at: string): TaskPayout {
  return payoutForTask(
    {
      sourceType: "task",
      sourceId: task.id,
      xp: task.xp,
      sphereId: links.sphereId,
      goalId: links.goalId,
      // A stage that cannot close releases nothing: what would be held is paid.
      inStage: stageCanClose(state, links.stage),
      escrowEnabled: !!state.settings.escrow?.enabled,
      payoutPercent: state.settings.escrow?.payoutPercent ?? 50,
      note: links.stage ? stageNote(links.stage.id) : null,
    },
    at,
  );
}

/**
 * The writes of what a completion books beside its own task row — the touch
 * on a stage it made ready and its ledger entries.
 */
function bookingWrites(readiness: StageReadiness, entries: readonly LedgerEntry[], at: string): Write[] {
  const writes: Write[] = [];
  if (readiness.stageReadyToComplete) writes.push(write.patch(T.stages, readiness.stageReadyToComplete.stage.id, { updatedAt: at }));
  writes.push(write.insertMany(T.ledger, entries));
  return writes;
}

/**
 * The stages with the one a completion made ready touched at `at`, as its row
 * is, and the readiness naming that touched stage.
 */
function touchReadyStage(stages: AppData["stages"], readiness: StageReadiness, at: string): { stages: AppData["stages"]; readiness: StageReadiness } {
  const ready = readiness.stageReadyToComplete;
  if (!ready) return { stages, readiness };
  const stage = { ...ready.stage, updatedAt: at };
  return {
    stages: stages.map((s) => (s.id === stage.id ? stage : s)),
    readiness: { ...readiness, stageReadyToComplete: { ...ready, stage } },
  };
}

/** The level change the new entries bring. */
function levelChange(totalBefore: number, entries: readonly LedgerEntry[]): Pick<CompletionResult, "levelBefore" | "levelAfter" | "leveledUp"> {
  const levelBefore = levelOf(totalBefore);
  const levelAfter = levelOf(totalBefore + paidXp(entries));
  return { levelBefore, levelAfter, leveledUp: levelAfter > levelBefore };
}

export function taskActions(ctx: StoreContext): TaskActions {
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
        title: wellFormed(input.title),
        notes: wellFormedValue(input.notes ?? null),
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
      ctx.commit({ tasks: [...ctx.get().tasks, task] }, [write.insert(T.tasks, task)]);
      return task;
    },

    updateTask(id: string, patch: Partial<Task>): void {
      const at = nowIso();
      const state = ctx.get();
      // What the row cannot hold never reaches memory either.
      const edit = editablePatch(T.tasks, patch);
      ctx.commit({ tasks: state.tasks.map((t) => (t.id === id ? { ...t, ...edit, updatedAt: at } : t)) }, [write.patch(T.tasks, id, { ...edit, updatedAt: at })]);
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
        // While the copy of an earlier completion is still there, the instant
        // it was made stays the last occurrence: that is how it is recognised.
        lastOccurrenceAt: task.kind === "recurring" && !earlierCopyOf(state.tasks, task) ? at : task.lastOccurrenceAt,
        updatedAt: at,
      };
      const next = nextOccurrenceOf(state.tasks, task, at);
      // The copy stands right after the completed task.
      const index = state.tasks.indexOf(task);
      const tasks = state.tasks.slice();
      tasks[index] = done;
      if (next) tasks.splice(index + 1, 0, next);
      const touched = touchReadyStage(state.stages, stageReadiness(state, tasks, links.stage, entries), at);
      const readiness = touched.readiness;
      const writes: Write[] = [];
      if (next) writes.push(write.insert(T.tasks, next));
      writes.push(
        write.patch(T.tasks, id, {
          status: "done",
          completedAt: at,
          quality: done.quality ?? null,
          lastOccurrenceAt: done.lastOccurrenceAt ?? null,
          updatedAt: at,
        }),
        ...bookingWrites(readiness, entries, at),
      );
      ctx.commit({ tasks, stages: touched.stages, ledger: appended(state.ledger, totalBefore, entries) }, writes);
      const levels = levelChange(totalBefore, entries);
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
      let releaseReversal: LedgerEntry | null = null;
      let held: LedgerEntry | undefined;
      if (open) {
        // Undo takes back what the completion being undone booked.
        const booking = reopenBooking(ledgerOfSource(ledger, id), id);
        held = booking.held;
        if (booking.paid) reversal = makeReversalEntry(booking.paid, at);
        if (booking.release) releaseReversal = makeReversalEntry(booking.release, at);
        if (held || reversal) {
          const added = [reversal, releaseReversal].filter((e): e is LedgerEntry => e !== null);
          // One copy of the ledger, not one per step: at hundreds of thousands
          // of entries the copies are what an undo costs. The held entry of a
          // completion being undone is near the end.
          const heldAt = held ? ledger.lastIndexOf(held) : -1;
          const next = heldAt < 0 ? ledger.concat(added) : ledger.toSpliced(heldAt, 1).concat(added);
          carryLedgerBySource(ledger, next, added, held ? [held] : []);
          ledger = next;
        }
      }
      const writes: Write[] = [write.patch(T.tasks, id, { status: "open", completedAt: null, updatedAt: at })];
      if (reversal) writes.push(write.insert(T.ledger, reversal));
      if (releaseReversal) writes.push(write.insert(T.ledger, releaseReversal));
      if (held) writes.push(write.delete(T.ledger, held.id));
      ctx.commit(
        {
          tasks: state.tasks.map((t) => (t.id === id ? { ...t, status: "open", completedAt: null, updatedAt: at } : t)),
          ledger,
        },
        writes,
      );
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
      ctx.commit({ tasks: state.tasks.filter((t) => !gone.has(t.id)), blocks }, [
        write.deleteMany(T.tasks, [...gone]),
        write.patchMany(T.blocks, freed, { taskId: null, type: "free", updatedAt: at }),
      ]);
      pushChangedBlocks(ctx, freed);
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
        entries = [makeEntry({ sourceType: "task", sourceId: id, xpDelta: STREAK_CHECKIN_XP, coinDelta: 0, sphereId: task.sphereId ?? null }, at)];
      }
      const tasks = state.tasks.map((t) => (t.id === id ? updated : t));
      const touched = touchReadyStage(state.stages, checked.completed ? stageReadiness(state, tasks, links.stage, entries) : {}, at);
      const readiness = touched.readiness;
      ctx.commit({ tasks, stages: touched.stages, ledger: appended(state.ledger, totalBefore, entries) }, [
        write.patch(T.tasks, id, {
          currentCount: updated.currentCount,
          checkIns: updated.checkIns,
          status: updated.status,
          completedAt: updated.completedAt ?? null,
          updatedAt: at,
        }),
        ...bookingWrites(readiness, entries, at),
      ]);
      const levels = levelChange(totalBefore, entries);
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
