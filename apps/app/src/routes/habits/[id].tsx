export { default } from "@/habits/HabitDetailScreen";
