export { default } from "@/tasks/TaskListScreen";
