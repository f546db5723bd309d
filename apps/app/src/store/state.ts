// The whole store: its data and the actions of every action module.
import type { BlockActions } from "./blocks";
import type { GoalActions } from "./goals";
import type { HabitActions } from "./habits";
import type { LoadActions } from "./hydrate";
import type { PenaltyActions } from "./penalties";
import type { QuestActions } from "./quests";
import type { RewardActions } from "./rewards";
import type { SettingsActions } from "./settings";
import type { SphereActions } from "./spheres";
import type { TaskActions } from "./tasks";
import type { TransferActions } from "./transfer";
import type { AppData } from "./types";

export type AppActions = LoadActions &
  QuestActions &
  TaskActions &
  GoalActions &
  HabitActions &
  RewardActions &
  PenaltyActions &
  SphereActions &
  BlockActions &
  TransferActions &
  SettingsActions;

export type AppState = AppData & AppActions;
