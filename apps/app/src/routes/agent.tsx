export { default } from "@/agent/ui/AgentScreen";
