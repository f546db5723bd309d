export { default } from "@/progress/ArchiveScreen";
