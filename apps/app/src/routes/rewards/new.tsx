export { default } from "@/rewards/NewRewardScreen";
