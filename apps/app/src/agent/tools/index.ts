import { useAppStore } from "@/store";

import type { AgentTool } from "../types";
import { askUserTool } from "./ask-user";
import { makeConfirmWriteTools } from "./confirm";
import { navigateTool } from "./navigate";
import { makeReadTools } from "./read";
import { makeSafeWriteTools } from "./write";

export const READ_TOOLS: readonly AgentTool[] = makeReadTools(() => useAppStore.getState());
export const SAFE_WRITE_TOOLS: readonly AgentTool[] = makeSafeWriteTools(() => useAppStore.getState());
export const CONFIRM_WRITE_TOOLS: readonly AgentTool[] = makeConfirmWriteTools(() => useAppStore.getState());

/** Every tool the model may call, in the order it receives them. */
export const ALL_TOOLS: readonly AgentTool[] = [...READ_TOOLS, ...SAFE_WRITE_TOOLS, ...CONFIRM_WRITE_TOOLS, navigateTool, askUserTool];
