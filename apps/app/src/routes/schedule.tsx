export { default } from "@/schedule/ui/ScheduleScreen";
