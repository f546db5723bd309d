export { default } from "@/habits/HabitsScreen";
