// What other features use of onboarding: the store that opens the welcome
// and the tour's start dialog, and the tour's texts.
export { useOnboardingStore } from "./state";
export { TOUR_COPY } from "./tour/copy";
