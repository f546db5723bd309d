export { default } from "@/app/ProgressRedirect";
