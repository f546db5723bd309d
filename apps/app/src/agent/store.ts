// The page's agent store, on the central store and every tool.
import { useAppStore } from "@/store";

import { createAgentStore } from "./state";
import { ALL_TOOLS } from "./tools";

export const useAgentStore = createAgentStore({ planner: () => useAppStore.getState(), tools: ALL_TOOLS });
