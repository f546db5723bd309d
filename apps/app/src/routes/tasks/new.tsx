export { default } from "@/tasks/NewTaskScreen";
