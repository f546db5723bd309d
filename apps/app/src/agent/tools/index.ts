import { useAppStore } from "@/store";

import type { AgentTool } from "../types";
import { askUserTool } from "./ask-user";
import { navigateTool } from "./navigate";
import { makeReadTools } from "./read";

export const READ_TOOLS: readonly AgentTool[] = makeReadTools(() => useAppStore.getState());

/**
 * Every tool the model may call, in the order it receives them. The
 * data-writing group stands between the read tools and these two as it is added.
 */
export const ALL_TOOLS: readonly AgentTool[] = [...READ_TOOLS, navigateTool, askUserTool];
