// The whole store: its data and the actions of every action module.
import type { GoalActions } from "./goals";
import type { LoadActions } from "./hydrate";
import type { QuestActions } from "./quests";
import type { TaskActions } from "./tasks";
import type { AppData } from "./types";

export type AppActions = LoadActions & QuestActions & TaskActions & GoalActions;

export type AppState = AppData & AppActions;
