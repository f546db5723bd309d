// One complete record per local table, every optional field filled, with
// values that catch encoding slips: booleans both ways, JSON lists and
// objects, a real number inside JSON, non-ASCII text and the `order` key.
import type {
  AgentConversation,
  AgentMessage,
  Block,
  Calendar,
  Goal,
  GoogleLink,
  Habit,
  KeyValueRow,
  LedgerEntry,
  LifeSphere,
  Plan,
  Profile,
  Quest,
  Redemption,
  Reward,
  Routine,
  SettingsRow,
  Stage,
  SyncFields,
  Task,
} from "@/types/records";

const at = "2026-12-17T08:30:00.000Z";
const sync = (): SyncFields => ({ updatedAt: at, deletedAt: null, syncedAt: "2026-12-16T20:00:00.000Z", dirty: false, userId: "user-1" });

export function recordFixtures(id: string) {
  const profile: Profile = { id, name: "Ana «Ärger» 🦊", createdAt: at, ...sync() };
  const settings: SettingsRow = {
    id,
    theme: "amber",
    penaltiesEnabled: true,
    penaltyDailyCap: 120,
    hardcoreBalance: false,
    escrow: { enabled: true, payoutPercent: 37.5 },
    qualityPromptEnabled: false,
    pauseMode: true,
    pauseRanges: [{ from: "2026-11-01", to: "2026-11-03" }, { from: "2026-12-10", to: null }],
    dayStartHour: 5,
    dailyNormWeight: 18,
    questCount: { daily: 4, weekly: 1 },
    ...sync(),
  };
  const spheres: LifeSphere = { id, name: "Health", colorKey: "health", icon: "favorite", description: "body & mind", isArchived: true, order: 7, createdAt: at, ...sync() };
  const calendars: Calendar = { id, name: "Work", colorKey: "career", googleCalendarId: "abc@group.calendar.google.com", createdAt: at, ...sync() };
  const googleLinks: GoogleLink = { id, googleEmail: "ana@example.com", client: "desktop", refreshToken: "1//refresh-token", createdAt: at, ...sync() };
  const goals: Goal = {
    id, title: "Run a marathon", description: "in under 4 h", primarySphereId: "sp-health", secondarySphereIds: ["sp-growth", "sp-rest"],
    difficulty: "epic", bonusXp: 500, deadline: "2027-04-30", status: "active", progressMode: "manual", manualProgress: 35,
    completedAt: "2026-12-01T00:00:00.000Z", createdAt: at, ...sync(),
  };
  const plans: Plan = { id, title: "Base training", description: "12 weeks", goalId: "goal-1", deadline: "2027-02-01", bonusXp: 120, status: "completed", createdAt: at, ...sync() };
  const stages: Stage = {
    id, title: "Weeks 1-4", description: "easy runs", planId: "plan-1", order: 3, deadline: "2027-01-01", bonusXp: 40,
    status: "active", gating: "sequential", createdAt: at, ...sync(),
  };
  const tasks: Task = {
    id, title: "Long run", notes: "slow pace", kind: "streak", stageId: "stage-1", goalId: "goal-1", sphereId: "sp-health",
    parentTaskId: "task-0", difficulty: "hard", xp: 40, deadline: "2026-12-20", scheduledStart: "2026-12-18T07:00:00.000Z",
    estimatedMinutes: 90, priority: "high", status: "done", completedAt: "2026-12-18T09:00:00.000Z", actualMinutes: 95,
    quality: "great", subtasks: [{ title: "stretch", done: true }, { title: "hydrate", done: false }],
    recurrenceRule: "FREQ=WEEKLY;BYDAY=SA", lastOccurrenceAt: "2026-12-13T07:00:00.000Z", targetCount: 5,
    windowStart: "2026-12-01", windowEnd: "2026-12-31", streakMode: "consecutive", currentCount: 2,
    checkIns: ["2026-12-16", "2026-12-17"], createdAt: at, ...sync(),
  };
  const habits: Habit = {
    id, title: "Read", description: "20 pages", sphereId: "sp-growth", goalId: "goal-2", polarity: "positive",
    cadence: { type: "custom", days: [0, 2, 4] }, xpPerCheckIn: 7, coinPenalty: 10, currentStreak: 3, bestStreak: 9,
    freezesLeft: 1, checkIns: ["2026-12-14", "2026-12-16"], isArchived: true, createdAt: at, ...sync(),
  };
  const quests: Quest = {
    id, scope: "weekly", title: "Close 10 tasks", kind: "closeTasks", target: 10, bonusXp: 50, bonusCoins: 20, status: "expired",
    periodStart: "2026-12-14T04:00:00", periodEnd: "2026-12-21T04:00:00", rewardClaimed: true, createdAt: at, ...sync(),
  };
  const rewards: Reward = { id, title: "Cinema", category: "bonus", cost: 150, icon: "movie", isRepeatable: true, timesRedeemed: 2, createdAt: at, ...sync() };
  const redemptions: Redemption = { id, rewardId: "reward-1", rewardTitle: "Cinema", category: "recovery", coinsSpent: 150, xpEarned: 8, occurredAt: at, ...sync() };
  const blocks: Block = {
    id, start: "2026-12-18T07:00:00.000Z", end: "2026-12-18T08:30:00.000Z", type: "task", taskId: "task-1", habitId: "habit-1",
    title: "Run", isRecurring: true, recurrenceRule: "FREQ=DAILY;COUNT=3", xpAwardedFor: "2026-12-18", googleEventId: "evt-1",
    googleUpdatedAt: "2026-12-17T00:00:00.000Z", calendarId: "cal-1", timeZone: "Europe/Berlin", allDay: false,
    seriesId: "series-1", originalStart: "2026-12-18T06:00:00.000Z", importedFromGoogle: true, createdAt: at, ...sync(),
  };
  const routines: Routine = {
    id, title: "Workday", blocks: [{ id: "rb1", title: "Lunch", type: "rest", startMinute: 720, endMinute: 780 }, { id: "rb2", title: "Night", type: "free", startMinute: 1380, endMinute: 60 }],
    createdAt: at, ...sync(),
  };
  const ledger: LedgerEntry = {
    id, occurredAt: at, sourceType: "escrow_release", sourceId: "task-1", xpDelta: -25, coinDelta: -5, status: "held",
    releaseOf: "ledger-0", sphereId: "sp-health", goalId: "goal-1", note: "stage:stage-1", ...sync(),
  };
  const keyValue = (): KeyValueRow => ({ key: id, value: '{"cursor":42,"text":"ü"}' });
  const agentConversations: AgentConversation = { id, title: "Plan my week", createdAt: at, updatedAt: "2026-12-17T09:00:00.000Z" };
  const agentMessages: AgentMessage = {
    id, conversationId: "conv-1", role: "assistant", content: "Done.", toolCalls: '[{"id":"c1","name":"navigate"}]', toolCallId: "c0", createdAt: at,
  };
  return {
    profile, settings, spheres, calendars, googleLinks, goals, plans, stages, tasks, habits, quests, rewards, redemptions,
    blocks, routines, ledger, syncState: keyValue(), agentState: keyValue(), googleCalendarState: keyValue(),
    agentConversations, agentMessages,
  };
}
