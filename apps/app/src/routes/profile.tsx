export { default } from "@/progress/ProfileScreen";
