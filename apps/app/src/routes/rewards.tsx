export { default } from "@/rewards/RewardsScreen";
