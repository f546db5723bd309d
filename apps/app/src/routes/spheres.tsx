export { default } from "@/progress/SpheresScreen";
