// The onboarding store: whether the welcome flow and the tour's start dialog
// are showing. In memory only; the one lasting fact, that the welcome was
// seen, goes to local storage when the welcome closes.
import { create } from "zustand";

import { setOnboardingSeen, StorageKey } from "@/lib/prefs";
import { writeLocal } from "@/lib/platform";

const TOUR_KEY = StorageKey.tour;

export type OnboardingState = {
  welcomeOpen: boolean;
  tourStartOpen: boolean;
  openWelcome: () => void;
  closeWelcome: () => void;
  openTourStart: () => void;
  closeTourStart: () => void;
};

/** Ends a running guided tour; the tour registers it once it is loaded. */
let endTour: (() => void) | null = null;
/** Until the tour is loaded its run is only the stored copy, which then must not restore. */
const forgetStoredTour = () => writeLocal(TOUR_KEY, "null");
export function registerTourEnd(end: (() => void) | null): void {
  endTour = end;
}

export const useOnboardingStore = create<OnboardingState>()((set) => ({
  welcomeOpen: false,
  tourStartOpen: false,
  openWelcome: () => {
    (endTour ?? forgetStoredTour)();
    set({ welcomeOpen: true });
  },
  closeWelcome: () => {
    setOnboardingSeen(true);
    set({ welcomeOpen: false, tourStartOpen: true });
  },
  openTourStart: () => set({ tourStartOpen: true }),
  closeTourStart: () => set({ tourStartOpen: false }),
}));

export { deriveFirstSteps, shouldOfferAccount, shouldShowWelcome, welcomeSteps } from "./rules";
