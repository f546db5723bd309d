// Shapes of the central store: its data, the results its actions hand back
// to screens, and the action signatures.
import type { Locale } from "@/lib/languages";
import type {
  Block,
  Calendar,
  DifficultyLevel,
  Goal,
  Habit,
  LedgerEntry,
  LifeSphere,
  Plan,
  Quest,
  Redemption,
  Reward,
  Routine,
  Settings,
  Stage,
  StreakMode,
  Task,
  TaskKind,
  TaskPriority,
  TaskQuality,
} from "@/types/records";

/** Version of the state layout; written into exports, ignored on import. */
export const SCHEMA_VERSION = 1;

/** Only these two fields of the profile row are held. */
export interface ProfileState {
  name: string;
  createdAt: string;
}

/** Every key the store holds besides its actions, in export order. */
export interface AppData {
  schemaVersion: number;
  profile: ProfileState;
  settings: Settings;
  locale: Locale;
  spheres: LifeSphere[];
  calendars: Calendar[];
  goals: Goal[];
  plans: Plan[];
  stages: Stage[];
  tasks: Task[];
  habits: Habit[];
  quests: Quest[];
  rewards: Reward[];
  redemptions: Redemption[];
  blocks: Block[];
  routines: Routine[];
  ledger: LedgerEntry[];
  ready: boolean;
  restPaidXp: number;
  pendingFirstSync: boolean;
  dbError: string | null;
  dbErrorDetail: string | null;
}

export interface StageReadiness {
  stageReadyToComplete?: { stage: Stage; heldToRelease: number };
  planReadyToComplete?: Plan;
  goalReadyToComplete?: Goal;
}

export interface CompletionResult extends StageReadiness {
  xpPaid: number;
  xpHeld: number;
  coinsPaid: number;
  levelBefore: number;
  levelAfter: number;
  leveledUp: boolean;
  streakJustCompleted: boolean;
}

export interface StageResult {
  bonusXp: number;
  escrowReleased: number;
  levelAfter: number;
  planReadyToComplete?: Plan;
}

/** What happens to the tasks of a deleted goal, plan or stage. */
export type DeletionMode = "unlink" | "delete";

export interface TaskSections {
  overdue: Task[];
  today: Task[];
  upcoming: Task[];
  noDate: Task[];
}

/** A quest as shown: its progress, the derived status and, for checkAllHabits, the day's habit count. */
export type QuestWithProgress = Omit<Quest, "status"> & {
  status: "active" | "expired" | "done";
  current: number;
};

export interface AddTaskInput {
  title: string;
  difficulty: DifficultyLevel;
  notes?: string | null;
  kind?: TaskKind;
  stageId?: string | null;
  goalId?: string | null;
  sphereId?: string | null;
  parentTaskId?: string | null;
  xp?: number;
  deadline?: string | null;
  scheduledStart?: string | null;
  estimatedMinutes?: number | null;
  priority?: TaskPriority | null;
  recurrenceRule?: string | null;
  targetCount?: number | null;
  streakMode?: StreakMode | null;
}

export interface AddGoalInput {
  title: string;
  primarySphereId: string;
  difficulty: DifficultyLevel;
  description?: string | null;
  secondarySphereIds?: string[];
  bonusXp?: number;
  deadline?: string | null;
  createPlan?: boolean;
  planStages?: string[];
}

export interface AddPlanInput {
  goalId: string;
  title: string;
  description?: string | null;
  deadline?: string | null;
  bonusXp?: number;
  stageTitles?: string[];
}

export interface AddStageInput {
  planId: string;
  title: string;
  deadline?: string | null;
  bonusXp?: number;
}

export interface AppActions {
  init(): Promise<void>;
  hydrate(): Promise<void>;

  claimQuest(id: string): { xp: number; coins: number } | null;

  addTask(input: AddTaskInput): Task;
  updateTask(id: string, patch: Partial<Task>): void;
  completeTask(id: string, quality?: TaskQuality): CompletionResult | null;
  reopenTask(id: string): { reversed: boolean } | null;
  deleteTask(id: string): void;
  checkInStreak(id: string): CompletionResult | null;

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

export type AppState = AppData & AppActions;
