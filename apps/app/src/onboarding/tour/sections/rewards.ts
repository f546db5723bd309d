import { fixed, only, type TourStep } from "../model";

const form = fixed("/rewards/new");

export const STEPS_REWARDS: readonly TourStep[] = [
  {
    id: "rewards.new",
    section: "rewards",
    target: "rewards.new",
    kind: "do",
    group: "rewardForm",
    until: { type: "target", id: "rewardForm.category" },
    route: only("desktop", "/rewards"),
  },
  {
    id: "rewards.create",
    section: "rewards",
    target: "create",
    kind: "do",
    group: "rewardForm",
    until: { type: "target", id: "rewardForm.category" },
    route: only("mobile", "/rewards"),
  },
  { id: "rewards.form.category", section: "rewards", target: "rewardForm.category", kind: "show", group: "rewardForm", until: { type: "next" }, route: form },
  {
    id: "rewards.form.save",
    section: "rewards",
    target: "rewardForm.save",
    kind: "do",
    group: "rewardForm",
    until: { type: "created", entity: "rewards", capture: "rewardId" },
    route: form,
  },
  { id: "rewards.row", section: "rewards", target: "rewards.row", kind: "show", until: { type: "next" }, route: fixed("/rewards"), requires: "rewardId" },
];
