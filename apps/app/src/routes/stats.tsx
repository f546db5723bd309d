export { default } from "@/progress/StatsScreen";
