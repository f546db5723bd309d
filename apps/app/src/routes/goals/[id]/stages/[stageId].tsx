export { default } from "@/goals/StageScreen";
