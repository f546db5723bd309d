// Record types of the 21 local tables, as the page holds them in memory.
//
// Keys are the columns in camelCase (`sort_order` is `order`), integer flags
// are booleans and JSON columns are their decoded values. The drizzle tables
// in `@/db/schema` are checked at compile time to infer exactly these shapes,
// so a column added on one side without the other does not type-check.

// ---------------------------------------------------------------------------
// Fixed value sets of text columns

export type DifficultyLevel = "trivial" | "easy" | "medium" | "hard" | "epic";
export type TaskKind = "single" | "recurring" | "streak";
export type TaskStatus = "open" | "done" | "skipped" | "archived";
export type TaskPriority = "low" | "normal" | "high";
export type TaskQuality = "rough" | "ok" | "great";
export type StreakMode = "consecutive" | "cumulative";
export type GoalStatus = "active" | "completed" | "archived" | "abandoned";
export type ProgressMode = "auto" | "manual";
export type PlanStatus = "active" | "completed" | "archived";
export type StageStatus = "pending" | "active" | "completed";
export type StageGating = "parallel" | "sequential";
export type HabitPolarity = "positive" | "negative";
export type QuestScope = "daily" | "weekly";
export type QuestKind = "closeTasks" | "earnXp" | "checkAllHabits" | "noOverdueWeek" | "custom";
export type QuestStatus = "active" | "expired";
export type RewardCategory = "bonus" | "recovery";
export type BlockType = "task" | "habit" | "rest" | "free";
export type LedgerSourceType = "task" | "goal" | "plan" | "stage" | "habit" | "quest" | "reward" | "rest" | "penalty" | "reversal" | "escrow_release";
export type LedgerStatus = "paid" | "held";
export type ThemeId = "system" | "light" | "dark" | "morvanith" | "amber" | "cool" | "violet";
export type AgentRole = "user" | "assistant" | "tool";
export type GoogleClientKind = "desktop" | "web";

/** "YYYY-MM-DD" of a logical day. */
export type DayKey = string;
/** ISO-8601 UTC instant with milliseconds and "Z". */
export type IsoInstant = string;

// ---------------------------------------------------------------------------
// Values held in JSON columns

export interface EscrowSettings {
  enabled: boolean;
  payoutPercent: number;
}

/** Days from `from` up to but not including `to`; `to` is null while pause mode is on. */
export interface PauseRange {
  from: DayKey;
  to: DayKey | null;
}

export interface QuestCounts {
  daily: number;
  weekly: number;
}

/** Subtasks of old versions, kept only so start-up can turn them into child tasks. */
export interface LegacySubtask {
  title: string;
  done: boolean;
}

/** Weekday indexes are 0 = Monday … 6 = Sunday. */
export type HabitCadence = { type: "daily" } | { type: "weekdays" } | { type: "xPerWeek"; n: number } | { type: "custom"; days: number[] };

/** Minutes after local midnight; an end not after the start ends on the next day. */
export interface RoutineBlockTemplate {
  id: string;
  title: string;
  type: "rest" | "free";
  startMinute: number;
  endMinute: number;
}

// ---------------------------------------------------------------------------
// Records

/** The sync columns every synced table carries after its content. */
export interface SyncFields {
  updatedAt: IsoInstant;
  deletedAt: IsoInstant | null;
  syncedAt: IsoInstant | null;
  dirty: boolean;
  userId: string | null;
}

export interface Profile extends SyncFields {
  id: string;
  name: string;
  createdAt: IsoInstant;
}

/** The stored settings row. The store's in-memory settings also carry `uiScale`, which has no column. */
export interface SettingsRow extends SyncFields {
  id: string;
  theme: ThemeId;
  penaltiesEnabled: boolean;
  penaltyDailyCap: number;
  hardcoreBalance: boolean;
  escrow: EscrowSettings;
  qualityPromptEnabled: boolean;
  pauseMode: boolean;
  pauseRanges: PauseRange[];
  dayStartHour: number;
  dailyNormWeight: number;
  questCount: QuestCounts;
}

/** Settings as the store holds them: the row plus the memory-only interface scale. */
export interface Settings extends SettingsRow {
  uiScale: number;
}

/** The user-facing values of the settings, without the row's identity and sync columns (the shape of the defaults). */
export type SettingsValues = Omit<Settings, "id" | keyof SyncFields>;

export interface LifeSphere extends SyncFields {
  id: string;
  name: string;
  colorKey: string;
  icon: string;
  description: string | null;
  isArchived: boolean;
  order: number;
  createdAt: IsoInstant;
}

export interface Calendar extends SyncFields {
  id: string;
  name: string;
  colorKey: string;
  googleCalendarId: string;
  createdAt: IsoInstant;
}

export interface GoogleLink extends SyncFields {
  id: string;
  googleEmail: string;
  client: GoogleClientKind;
  refreshToken: string;
  createdAt: IsoInstant;
}

export interface Goal extends SyncFields {
  id: string;
  title: string;
  description: string | null;
  primarySphereId: string;
  secondarySphereIds: string[];
  difficulty: DifficultyLevel;
  bonusXp: number;
  deadline: string | null;
  status: GoalStatus;
  progressMode: ProgressMode;
  manualProgress: number | null;
  completedAt: IsoInstant | null;
  createdAt: IsoInstant;
}

export interface Plan extends SyncFields {
  id: string;
  title: string;
  description: string | null;
  goalId: string;
  deadline: string | null;
  bonusXp: number;
  status: PlanStatus;
  createdAt: IsoInstant;
}

export interface Stage extends SyncFields {
  id: string;
  title: string;
  description: string | null;
  planId: string;
  order: number;
  deadline: string | null;
  bonusXp: number;
  status: StageStatus;
  gating: StageGating;
  createdAt: IsoInstant;
}

export interface Task extends SyncFields {
  id: string;
  title: string;
  notes: string | null;
  kind: TaskKind;
  stageId: string | null;
  goalId: string | null;
  sphereId: string | null;
  parentTaskId: string | null;
  difficulty: DifficultyLevel;
  xp: number;
  deadline: string | null;
  scheduledStart: string | null;
  estimatedMinutes: number | null;
  priority: TaskPriority | null;
  status: TaskStatus;
  completedAt: IsoInstant | null;
  actualMinutes: number | null;
  quality: TaskQuality | null;
  subtasks: LegacySubtask[];
  recurrenceRule: string | null;
  lastOccurrenceAt: string | null;
  targetCount: number | null;
  windowStart: string | null;
  windowEnd: string | null;
  streakMode: StreakMode | null;
  currentCount: number;
  /** Day keys of a streak task's check-ins, in the order they were made. */
  checkIns: DayKey[];
  createdAt: IsoInstant;
}

export interface Habit extends SyncFields {
  id: string;
  title: string;
  description: string | null;
  sphereId: string;
  goalId: string | null;
  polarity: HabitPolarity;
  cadence: HabitCadence;
  xpPerCheckIn: number;
  coinPenalty: number;
  currentStreak: number;
  bestStreak: number;
  freezesLeft: number;
  /** Day keys, sorted ascending. */
  checkIns: DayKey[];
  isArchived: boolean;
  createdAt: IsoInstant;
}

export interface Quest extends SyncFields {
  id: string;
  scope: QuestScope;
  title: string;
  kind: QuestKind;
  target: number;
  bonusXp: number;
  bonusCoins: number;
  status: QuestStatus;
  /** Local wall-clock text without a zone: day key + "T" + hour + ":00:00". */
  periodStart: string;
  periodEnd: string;
  rewardClaimed: boolean;
  createdAt: IsoInstant;
}

export interface Reward extends SyncFields {
  id: string;
  title: string;
  category: RewardCategory;
  cost: number;
  icon: string;
  isRepeatable: boolean;
  timesRedeemed: number;
  createdAt: IsoInstant;
}

export interface Redemption extends SyncFields {
  id: string;
  rewardId: string;
  rewardTitle: string;
  category: RewardCategory;
  coinsSpent: number;
  xpEarned: number;
  occurredAt: IsoInstant;
}

export interface Block extends SyncFields {
  id: string;
  start: IsoInstant;
  end: IsoInstant;
  type: BlockType;
  taskId: string | null;
  habitId: string | null;
  title: string | null;
  isRecurring: boolean;
  recurrenceRule: string | null;
  xpAwardedFor: string | null;
  googleEventId: string | null;
  googleUpdatedAt: string | null;
  calendarId: string | null;
  timeZone: string | null;
  allDay: boolean | null;
  seriesId: string | null;
  originalStart: string | null;
  importedFromGoogle: boolean | null;
  createdAt: IsoInstant;
}

export interface Routine extends SyncFields {
  id: string;
  title: string;
  blocks: RoutineBlockTemplate[];
  createdAt: IsoInstant;
}

export interface LedgerEntry extends SyncFields {
  id: string;
  occurredAt: IsoInstant;
  sourceType: LedgerSourceType;
  sourceId: string;
  xpDelta: number;
  coinDelta: number;
  status: LedgerStatus;
  releaseOf: string | null;
  sphereId: string | null;
  goalId: string | null;
  note: string | null;
}

/** One row of the local key/value tables (`sync_state`, `agent_state`, `google_calendar_state`). */
export interface KeyValueRow {
  key: string;
  value: string;
}
export type SyncStateRow = KeyValueRow;
export type AgentStateRow = KeyValueRow;
export type GoogleCalendarStateRow = KeyValueRow;

export interface AgentConversation {
  id: string;
  title: string;
  createdAt: IsoInstant;
  updatedAt: IsoInstant;
}

export interface AgentMessage {
  id: string;
  conversationId: string;
  role: AgentRole;
  content: string | null;
  /** JSON text of the tool calls, kept as the agent wrote it. */
  toolCalls: string | null;
  toolCallId: string | null;
  createdAt: IsoInstant;
}
