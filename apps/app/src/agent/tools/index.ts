import type { AgentTool } from "../types";
import { askUserTool } from "./ask-user";
import { navigateTool } from "./navigate";

/**
 * Every tool the model may call, in the order it receives them. The read and
 * data-writing groups stand ahead of these two as they are added.
 */
export const ALL_TOOLS: readonly AgentTool[] = [navigateTool, askUserTool];
