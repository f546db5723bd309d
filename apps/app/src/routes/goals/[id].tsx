export { default } from "@/goals/GoalDetailScreen";
