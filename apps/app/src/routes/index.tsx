export { default } from "@/app/StartRedirect";
