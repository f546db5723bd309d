export { default } from "@/habits/NewHabitScreen";
