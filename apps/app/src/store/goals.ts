// Goal, plan and stage actions: create and edit the three levels, close them
// with their bonus XP (a stage also releases the escrow held for it), restore
// closed or archived items, and delete with a choice for their tasks.
import { editablePatch } from "@/db/persist";
import * as T from "@/db/schema";
import { nowIso, uid } from "@/lib/day";
import { joinLabel, type Locale } from "@/lib/languages";
import { wellFormed, wellFormedValue } from "@/lib/well-formed";
import { burnEscrow, ledgerTotals, makeEntry, makeReversalEntry, releaseEscrow, stageOfNote, suggestCoins, unreversedEntries } from "@/rules/ledger";
import { levelFromTotalXp } from "@/rules/levels";
import { canRestorePlan, deletionScope } from "@/rules/progress";
import type { Block, Goal, Habit, LedgerEntry, Plan, Stage, Task } from "@/types/records";

import { write, type Write } from "./commit";
import { pushChangedBlocks } from "./google-push";
import { asRecord, type StoreContext } from "./context";
import type { AddGoalInput, AddPlanInput, AddStageInput, DeletionMode, StageResult } from "./types";

export interface GoalActions {
  addGoal(input: AddGoalInput): Goal;
  updateGoal(id: string, patch: Partial<Goal>): void;
  completeGoal(id: string): { bonusXp: number; levelAfter: number };
  archiveGoal(id: string): void;
  restoreGoal(id: string): void;
  abandonGoal(id: string): void;
  deleteGoal(id: string, mode: DeletionMode): void;

  addPlan(input: AddPlanInput): Plan;
  updatePlan(id: string, patch: Partial<Plan>): void;
  completePlan(id: string): { bonusXp: number };
  restorePlan(id: string): boolean;
  archivePlan(id: string): void;
  deletePlan(id: string, mode: DeletionMode): void;

  addStage(input: AddStageInput): Stage;
  updateStage(id: string, patch: Partial<Stage>): void;
  completeStage(id: string): StageResult | null;
  deleteStage(id: string, mode: DeletionMode): void;
}

/** The word before an automatic plan title ("Plan: Run"). */
export const PLAN_WORD: Readonly<Record<Locale, string>> = {
  en: "Plan",
  ru: "План",
  uk: "План",
  ro: "Plan",
  de: "Plan",
  fr: "Plan",
  es: "Plan",
};

function levelOfLedger(ledger: readonly LedgerEntry[]): number {
  return levelFromTotalXp(ledgerTotals(ledger).totalXp).level;
}

/**
 * Escrow of stages that close without their own completion (with their plan or
 * goal): every held entry becomes a release, as when the stage itself closes,
 * so that no XP stays held for a stage that can no longer be closed.
 */
function releaseStagesEscrow(ledger: readonly LedgerEntry[], stageIds: readonly string[], at: string): { releases: LedgerEntry[]; heldIds: string[] } {
  const ids = new Set(stageIds);
  const held = heldOfStage(ledger, ids).filter((e) => e.sourceType === "task");
  const releases = stageIds.flatMap((id) => releaseEscrow(held, id, at));
  return { releases, heldIds: held.filter((e) => releases.some((r) => r.releaseOf === e.id)).map((e) => e.id) };
}

function heldOfStage(ledger: readonly LedgerEntry[], stageIds: ReadonlySet<string>): LedgerEntry[] {
  return ledger.filter((e) => {
    if (e.status !== "held") return false;
    const stageId = stageOfNote(e.note);
    return stageId !== null && stageIds.has(stageId);
  });
}

export function goalActions(ctx: StoreContext): GoalActions {
  /** Memory of one record patched, committed with the given write. */
  function patchOne<K extends "goals" | "plans" | "stages">(key: K, id: string, patch: object, at: string, writes: Write[]) {
    const state = ctx.get();
    const list = state[key] as Array<{ id: string }>;
    ctx.commit({ [key]: list.map((r) => (r.id === id ? { ...r, ...patch, updatedAt: at } : r)) } as never, writes);
  }

  function editWith<K extends "goals" | "plans" | "stages">(key: K, id: string, patch: object): void {
    const at = nowIso();
    const table = T[key];
    // What the row cannot hold never reaches memory either.
    const edit = editablePatch(table, patch as never);
    patchOne(key, id, edit, at, [write.patch(table, id, { ...edit, updatedAt: at } as never)]);
  }

  /**
   * Archives or abandons a goal or plan. Its open stages can no longer be
   * closed, so what they hold in escrow is released now, as when they close.
   */
  function setStatus<K extends "goals" | "plans">(key: K, id: string, status: "archived" | "abandoned"): void {
    const state = ctx.get();
    const at = nowIso();
    const planIds = new Set(key === "plans" ? [id] : state.plans.filter((p) => p.goalId === id).map((p) => p.id));
    const stuck = state.stages.filter((s) => planIds.has(s.planId) && s.status !== "completed").map((s) => s.id);
    const escrow = releaseStagesEscrow(state.ledger, stuck, at);
    const writes: Write[] = [write.patch(T[key], id, { status, updatedAt: at } as never)];
    if (escrow.releases.length > 0) {
      const released = new Set(escrow.heldIds);
      writes.push(write.insertMany(T.ledger, escrow.releases), write.deleteMany(T.ledger, escrow.heldIds));
      const list = state[key] as Array<{ id: string }>;
      ctx.commit(
        {
          [key]: list.map((r) => (r.id === id ? { ...r, status, updatedAt: at } : r)),
          ledger: [...state.ledger.filter((e) => !released.has(e.id)), ...escrow.releases],
        } as never,
        writes,
      );
      return;
    }
    patchOne(key, id, { status }, at, writes);
  }

  const actions: GoalActions = {
    addGoal(input: AddGoalInput): Goal {
      const at = nowIso();
      const goal = asRecord<Goal>({
        id: uid(),
        title: wellFormed(input.title),
        description: wellFormedValue(input.description ?? null),
        primarySphereId: input.primarySphereId,
        secondarySphereIds: input.secondarySphereIds ?? [],
        difficulty: input.difficulty,
        bonusXp: input.bonusXp ?? 0,
        deadline: input.deadline ?? null,
        status: "active",
        progressMode: "auto",
        manualProgress: null,
        completedAt: null,
        createdAt: at,
        updatedAt: at,
      });
      ctx.commit({ goals: [...ctx.get().goals, goal] }, [write.insert(T.goals, goal)]);
      if (input.createPlan) {
        const locale = ctx.get().locale;
        actions.addPlan({
          goalId: goal.id,
          title: joinLabel(PLAN_WORD[locale] ?? PLAN_WORD.en, goal.title, locale),
          stageTitles: input.planStages ?? [],
        });
      }
      return goal;
    },

    updateGoal(id: string, patch: Partial<Goal>): void {
      editWith("goals", id, patch);
    },
    archiveGoal(id: string): void {
      setStatus("goals", id, "archived");
    },
    abandonGoal(id: string): void {
      setStatus("goals", id, "abandoned");
    },

    completeGoal(id: string): { bonusXp: number; levelAfter: number } {
      const state = ctx.get();
      const goal = state.goals.find((g) => g.id === id);
      if (!goal || goal.status !== "active") return { bonusXp: 0, levelAfter: levelOfLedger(state.ledger) };
      const at = nowIso();
      const paidBefore = unreversedEntries(state.ledger, "goal", id).length > 0;
      const bonus = paidBefore ? 0 : goal.bonusXp;
      const entry = paidBefore
        ? null
        : makeEntry({ sourceType: "goal", sourceId: id, xpDelta: bonus, coinDelta: suggestCoins(bonus), sphereId: goal.primarySphereId, goalId: id }, at);
      const closed: string[] = [];
      const plans = state.plans.map((p) => {
        if (p.goalId !== id || p.status !== "active") return p;
        closed.push(p.id);
        return { ...p, status: "completed" as const, updatedAt: at };
      });
      // The stages of the plans closed here are never closed by hand any more.
      const openStages = state.stages.filter((s) => closed.includes(s.planId) && s.status !== "completed").map((s) => s.id);
      const escrow = releaseStagesEscrow(state.ledger, openStages, at);
      const released = new Set(escrow.heldIds);
      const kept = released.size ? state.ledger.filter((e) => !released.has(e.id)) : state.ledger;
      const ledger = [...kept, ...escrow.releases, ...(entry ? [entry] : [])];
      const writes = [
        write.patch(T.goals, id, { status: "completed", completedAt: at, updatedAt: at }),
        write.patchMany(T.plans, closed, { status: "completed", updatedAt: at }),
        write.insertMany(T.ledger, escrow.releases),
        write.deleteMany(T.ledger, escrow.heldIds),
      ];
      if (entry) writes.push(write.insert(T.ledger, entry));
      ctx.commit(
        {
          goals: state.goals.map((g) => (g.id === id ? { ...g, status: "completed", completedAt: at, updatedAt: at } : g)),
          plans,
          ledger,
        },
        writes,
      );
      return { bonusXp: bonus, levelAfter: levelOfLedger(ledger) };
    },

    restoreGoal(id: string): void {
      const state = ctx.get();
      const goal = state.goals.find((g) => g.id === id);
      if (!goal) return;
      const at = nowIso();
      const reversals = unreversedEntries(state.ledger, "goal", id).map((e) => makeReversalEntry(e, at));
      // Plans closed along with the goal (not by their own completion, so without a bonus entry) reopen with it.
      const reopened: string[] = [];
      const plans = state.plans.map((p) => {
        if (p.goalId !== id || p.status !== "completed") return p;
        if (unreversedEntries(state.ledger, "plan", p.id).length > 0) return p;
        reopened.push(p.id);
        return { ...p, status: "active" as const, updatedAt: at };
      });
      ctx.commit(
        {
          goals: state.goals.map((g) => (g.id === id ? { ...g, status: "active", completedAt: null, updatedAt: at } : g)),
          plans,
          ledger: reversals.length ? [...state.ledger, ...reversals] : state.ledger,
        },
        [
          write.patch(T.goals, id, { status: "active", completedAt: null, updatedAt: at }),
          write.patchMany(T.plans, reopened, { status: "active", updatedAt: at }),
          write.insertMany(T.ledger, reversals),
        ],
      );
    },

    deleteGoal(id: string, mode: DeletionMode): void {
      cascadeDelete({ goalId: id }, mode);
    },

    addPlan(input: AddPlanInput): Plan {
      const at = nowIso();
      const plan = asRecord<Plan>({
        id: uid(),
        title: wellFormed(input.title),
        description: wellFormedValue(input.description ?? null),
        goalId: input.goalId,
        deadline: input.deadline ?? null,
        bonusXp: input.bonusXp ?? 0,
        status: "active",
        createdAt: at,
        updatedAt: at,
      });
      const stages = (input.stageTitles ?? []).map((title, i) =>
        asRecord<Stage>({
          id: uid(),
          title: wellFormed(title),
          description: null,
          planId: plan.id,
          order: i,
          deadline: null,
          bonusXp: 0,
          status: i === 0 ? "active" : "pending",
          gating: "parallel",
          createdAt: at,
          updatedAt: at,
        }),
      );
      const state = ctx.get();
      ctx.commit({ plans: [...state.plans, plan], stages: stages.length ? [...state.stages, ...stages] : state.stages }, [
        write.insert(T.plans, plan),
        write.insertMany(T.stages, stages),
      ]);
      return plan;
    },

    updatePlan(id: string, patch: Partial<Plan>): void {
      editWith("plans", id, patch);
    },
    archivePlan(id: string): void {
      setStatus("plans", id, "archived");
    },

    completePlan(id: string): { bonusXp: number } {
      const state = ctx.get();
      const plan = state.plans.find((p) => p.id === id);
      if (!plan || plan.status !== "active") return { bonusXp: 0 };
      const at = nowIso();
      const paidBefore = unreversedEntries(state.ledger, "plan", id).length > 0;
      const bonus = paidBefore ? 0 : plan.bonusXp;
      const entry = paidBefore ? null : makeEntry({ sourceType: "plan", sourceId: id, xpDelta: bonus, coinDelta: suggestCoins(bonus) }, at);
      const closed: string[] = [];
      const stages = state.stages.map((s) => {
        if (s.planId !== id || s.status === "completed") return s;
        closed.push(s.id);
        return { ...s, status: "completed" as const, updatedAt: at };
      });
      // Stages closed with their plan release what they hold, without their own bonus.
      const escrow = releaseStagesEscrow(state.ledger, closed, at);
      const released = new Set(escrow.heldIds);
      const kept = released.size ? state.ledger.filter((e) => !released.has(e.id)) : state.ledger;
      const writes = [
        write.patch(T.plans, id, { status: "completed", updatedAt: at }),
        write.patchMany(T.stages, closed, { status: "completed", updatedAt: at }),
        write.insertMany(T.ledger, escrow.releases),
        write.deleteMany(T.ledger, escrow.heldIds),
      ];
      if (entry) writes.push(write.insert(T.ledger, entry));
      ctx.commit(
        {
          plans: state.plans.map((p) => (p.id === id ? { ...p, status: "completed", updatedAt: at } : p)),
          stages,
          ledger: [...kept, ...escrow.releases, ...(entry ? [entry] : [])],
        },
        writes,
      );
      return { bonusXp: bonus };
    },

    restorePlan(id: string): boolean {
      const state = ctx.get();
      const plan = state.plans.find((p) => p.id === id);
      const goal = plan ? state.goals.find((g) => g.id === plan.goalId) : undefined;
      if (!plan || !goal || !canRestorePlan(plan, goal)) return false;
      const at = nowIso();
      patchOne("plans", id, { status: "active" }, at, [write.patch(T.plans, id, { status: "active", updatedAt: at })]);
      if (goal.status !== "active") actions.restoreGoal(goal.id);
      return true;
    },

    deletePlan(id: string, mode: DeletionMode): void {
      cascadeDelete({ planId: id }, mode);
    },

    addStage(input: AddStageInput): Stage {
      const at = nowIso();
      const state = ctx.get();
      const stage = asRecord<Stage>({
        id: uid(),
        title: wellFormed(input.title),
        description: null,
        planId: input.planId,
        order: state.stages.filter((s) => s.planId === input.planId).length,
        deadline: input.deadline ?? null,
        bonusXp: input.bonusXp ?? 0,
        status: "pending",
        gating: "parallel",
        createdAt: at,
        updatedAt: at,
      });
      ctx.commit({ stages: [...state.stages, stage] }, [write.insert(T.stages, stage)]);
      return stage;
    },

    updateStage(id: string, patch: Partial<Stage>): void {
      editWith("stages", id, patch);
    },

    completeStage(id: string): StageResult | null {
      const state = ctx.get();
      const stage = state.stages.find((s) => s.id === id);
      if (!stage || stage.status === "completed") return null;
      const at = nowIso();
      const releases = releaseEscrow(state.ledger, id, at);
      const stageEntry = makeEntry({ sourceType: "stage", sourceId: id, xpDelta: stage.bonusXp, coinDelta: suggestCoins(stage.bonusXp) }, at);
      const burned = heldOfStage(state.ledger, new Set([id]));
      const ledger = [...burnEscrow(state.ledger, id), ...releases, stageEntry];

      // The pending stages with the lowest order open once this one closes;
      // a stage still pending before it (this one included) keeps later ones shut.
      const siblings = state.stages.filter((s) => s.planId === stage.planId);
      const pendingOrders = siblings.filter((s) => s.status === "pending").map((s) => s.order);
      const opened: string[] = [];
      const stages = state.stages.map((s) => {
        if (s.id === id) return { ...s, status: "completed" as const, updatedAt: at };
        if (s.planId !== stage.planId || s.status !== "pending") return s;
        if (pendingOrders.some((o) => o < s.order)) return s;
        opened.push(s.id);
        return { ...s, status: "active" as const, updatedAt: at };
      });
      const plan = state.plans.find((p) => p.id === stage.planId);
      const planDone = plan && plan.status === "active" && stages.filter((s) => s.planId === plan.id).every((s) => s.status === "completed");
      ctx.commit({ stages, ledger }, [
        write.patch(T.stages, id, { status: "completed", updatedAt: at }),
        write.patchMany(T.stages, opened, { status: "active", updatedAt: at }),
        write.insertMany(T.ledger, releases),
        write.insert(T.ledger, stageEntry),
        write.deleteMany(
          T.ledger,
          burned.map((e) => e.id),
        ),
      ]);
      const result: StageResult = {
        bonusXp: stage.bonusXp,
        escrowReleased: releases.reduce((sum, e) => sum + e.xpDelta, 0),
        levelAfter: levelOfLedger(ledger),
      };
      if (planDone) result.planReadyToComplete = plan;
      return result;
    },

    deleteStage(id: string, mode: DeletionMode): void {
      const state = ctx.get();
      const at = nowIso();
      const burned = heldOfStage(state.ledger, new Set([id]));
      const inStage = state.tasks.filter((t) => t.stageId === id).map((t) => t.id);
      const ids = new Set(inStage);
      const tasks = mode === "delete" ? state.tasks.filter((t) => !ids.has(t.id)) : state.tasks.map((t) => (ids.has(t.id) ? { ...t, stageId: null, updatedAt: at } : t));
      ctx.commit({ stages: state.stages.filter((s) => s.id !== id), ledger: burnEscrow(state.ledger, id), tasks }, [
        write.delete(T.stages, id),
        write.deleteMany(
          T.ledger,
          burned.map((e) => e.id),
        ),
        mode === "delete" ? write.deleteMany(T.tasks, inStage) : write.patchMany(T.tasks, inStage, { stageId: null, updatedAt: at }),
      ]);
    },
  };

  function cascadeDelete(target: { goalId: string } | { planId: string }, mode: DeletionMode): void {
    const state = ctx.get();
    const at = nowIso();
    const scope = deletionScope(state, target);
    const planIds = new Set(scope.planIds);
    const stageIds = new Set(scope.stageIds);
    const scopeTasks = new Set(scope.taskIds);
    const goalId = "goalId" in target ? target.goalId : null;
    const planGoal = "planId" in target ? (state.plans.find((p) => p.id === target.planId)?.goalId ?? null) : null;

    const deleted = new Set<string>();
    if (mode === "delete") {
      for (const id of scopeTasks) deleted.add(id);
      for (const t of state.tasks) if (t.parentTaskId && scopeTasks.has(t.parentTaskId)) deleted.add(t.id);
    }
    let tasks: Task[];
    if (mode === "delete") tasks = state.tasks.filter((t) => !deleted.has(t.id));
    else {
      tasks = state.tasks.map((t) => (scopeTasks.has(t.id) ? { ...t, stageId: null, goalId: planGoal, updatedAt: at } : t));
    }
    const freed: string[] = [];
    const blocks: Block[] =
      deleted.size === 0
        ? state.blocks
        : state.blocks.map((b) => {
            if (!b.taskId || !deleted.has(b.taskId)) return b;
            freed.push(b.id);
            return { ...b, taskId: null, type: "free" as const, updatedAt: at };
          });
    const detached: string[] = [];
    const habits: Habit[] = goalId
      ? state.habits.map((h) => {
          if (h.goalId !== goalId) return h;
          detached.push(h.id);
          return { ...h, goalId: null, updatedAt: at };
        })
      : state.habits;
    const burned = heldOfStage(state.ledger, stageIds);
    const burnedIds = new Set(burned.map((e) => e.id));

    const writes: Write[] = [];
    if (goalId) writes.push(write.delete(T.goals, goalId));
    writes.push(
      write.patchMany(T.habits, detached, { goalId: null, updatedAt: at }),
      write.deleteMany(T.plans, [...planIds]),
      write.deleteMany(T.stages, [...stageIds]),
      write.deleteMany(T.ledger, [...burnedIds]),
      write.deleteMany(T.tasks, [...deleted]),
      write.patchMany(T.blocks, freed, { taskId: null, type: "free", updatedAt: at }),
    );
    if (mode === "unlink") writes.push(write.patchMany(T.tasks, [...scopeTasks], { stageId: null, goalId: planGoal, updatedAt: at }));
    ctx.commit(
      {
        goals: goalId ? state.goals.filter((g) => g.id !== goalId) : state.goals,
        plans: state.plans.filter((p) => !planIds.has(p.id)),
        stages: state.stages.filter((s) => !stageIds.has(s.id)),
        tasks,
        habits,
        blocks,
        ledger: burnedIds.size ? state.ledger.filter((e) => !burnedIds.has(e.id)) : state.ledger,
      },
      writes,
    );
    pushChangedBlocks(ctx, freed);
  }

  return actions;
}
