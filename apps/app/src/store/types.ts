// Shapes of the central store: its data and the inputs and results of its
// actions. The action signatures live with each action module (`state.ts`
// puts them together).
import type { Locale } from "@/lib/languages";
import type { StageReadiness } from "@/rules/stage-readiness";
import type {
  Block,
  BlockType,
  Calendar,
  HabitCadence,
  HabitPolarity,
  RewardCategory,
  RoutineBlockTemplate,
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

export type { StageReadiness };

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

export interface AddHabitInput {
  title: string;
  sphereId: string;
  description?: string | null;
  goalId?: string | null;
  polarity?: HabitPolarity;
  cadence?: HabitCadence;
  xpPerCheckIn?: number;
  coinPenalty?: number;
}

export interface AddRewardInput {
  title: string;
  category: RewardCategory;
  cost?: number;
  icon?: string;
  isRepeatable?: boolean;
}

export interface RedeemResult {
  ok: boolean;
  reason?: "not-found" | "already-redeemed" | "not-enough-coins";
  coinsSpent: number;
  xpEarned: number;
}

export interface AddSphereInput {
  name: string;
  colorKey: string;
  icon?: string;
  description?: string | null;
}

export interface AddCalendarInput {
  name: string;
  colorKey: string;
  googleCalendarId: string;
}

export interface AddBlockInput {
  start: string;
  end: string;
  type: BlockType;
  taskId?: string | null;
  habitId?: string | null;
  calendarId?: string | null;
  title?: string | null;
  isRecurring?: boolean;
  recurrenceRule?: string | null;
}

export interface AddRoutineInput {
  title: string;
  blocks: Omit<RoutineBlockTemplate, "id">[];
}

/**
 * "signed-in": refused because an account is signed in (its sync would carry
 * the rewrite to every device); "invalid": not a planner file; "too-large":
 * longer than an import may be; "newer-version": written by a later version
 * of the program; "broken-links": its records name records that neither it
 * nor the kept planner holds. None of these changed anything.
 * "write-failed": the tables could not be written and hold the previous data,
 * as memory does again; "storage-full": the same, because the disk or the
 * browser's share of it is full; "rollback-failed": in addition the
 * transaction could not be rolled back, so the tables are in doubt until the
 * next start.
 */
export type ImportResult = "ok" | "invalid" | "too-large" | "newer-version" | "broken-links" | "signed-in" | "write-failed" | "storage-full" | "rollback-failed";
