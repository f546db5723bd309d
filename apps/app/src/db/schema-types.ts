// Compile-time proof that each drizzle table reads and writes exactly the
// record type the rest of the app uses. A field added, renamed or retyped on
// one side only fails `tsc` here instead of surfacing as an undefined field.
import type { InferSelectModel } from "drizzle-orm";

import type * as S from "@/db/schema";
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
  Task,
} from "@/types/records";

type Same<A, B> = (<T>() => T extends A ? 1 : 2) extends <T>() => T extends B ? 1 : 2 ? true : false;
/** Flattens interfaces and intersections so that the comparison is by members. */
type Flat<T> = { [K in keyof T]: T[K] };
type Check<T, R> = Same<Flat<InferSelectModel<T & S.AnyTable>>, Flat<R>>;
type Assert<T extends true> = T;

export type RecordTypesMatchTables = [
  Assert<Check<typeof S.profile, Profile>>,
  Assert<Check<typeof S.settings, SettingsRow>>,
  Assert<Check<typeof S.spheres, LifeSphere>>,
  Assert<Check<typeof S.calendars, Calendar>>,
  Assert<Check<typeof S.googleLinks, GoogleLink>>,
  Assert<Check<typeof S.goals, Goal>>,
  Assert<Check<typeof S.plans, Plan>>,
  Assert<Check<typeof S.stages, Stage>>,
  Assert<Check<typeof S.tasks, Task>>,
  Assert<Check<typeof S.habits, Habit>>,
  Assert<Check<typeof S.quests, Quest>>,
  Assert<Check<typeof S.rewards, Reward>>,
  Assert<Check<typeof S.redemptions, Redemption>>,
  Assert<Check<typeof S.blocks, Block>>,
  Assert<Check<typeof S.routines, Routine>>,
  Assert<Check<typeof S.ledger, LedgerEntry>>,
  Assert<Check<typeof S.syncState, KeyValueRow>>,
  Assert<Check<typeof S.agentState, KeyValueRow>>,
  Assert<Check<typeof S.googleCalendarState, KeyValueRow>>,
  Assert<Check<typeof S.agentConversations, AgentConversation>>,
  Assert<Check<typeof S.agentMessages, AgentMessage>>,
];
