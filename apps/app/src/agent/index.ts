// What other features use of the agent: its store (the settings' reset starts a fresh conversation).
export { useAgentStore } from "./store";
