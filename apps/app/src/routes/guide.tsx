export { default } from "@/onboarding/GuideScreen";
