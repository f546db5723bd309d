export { default } from "@/goals/NewGoalScreen";
