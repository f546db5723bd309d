// What other features use of onboarding: the advice on writing stages and the
// guided tour's run (its context names the goal the tour works with).
export { STAGE_METHOD } from "./help-texts";
export { useTourStore } from "./tour/store";
